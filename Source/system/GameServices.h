#pragma once
// The real services of the program, installed by start-up before the GUI
// and the data tables need them: the GUI framework's (whereabouts through
// the game client, its pending requests, invitations, the mouse cursor and
// its ticker's countdowns, screenshots, system sounds, item icons,
// attributes, the tuning table, the loading state and the single-player
// room) and the data hooks' (levels from the
// client's level table, local chat lines through the client's chat
// handler, club emblems from the club screen, sound volumes, the mission
// state request). Each reaches its object through the global pointer and
// does nothing while that object does not exist.
#include "data/DataServices.h"
#include "gui/GuiServices.h"

SGuiServices MakeGameGuiServices();
SDataServices MakeGameDataServices();
// Installs both sets, the loading states' links to the menus and the
// in-match session, the mission-state request's sender and the game
// client's GUI state, chat panel and notice bar views.
void InstallGameServices();
