#pragma once
// The chat panel's services in the program: the game client's sends, the
// data manager's character, channel and tables, the notice ticker's
// countdowns, the word filter, the room screen's slots, the mailbox's name
// cache and the friend list's requests.
#include "gui/ChatPanel.h"

IChatPanelServices& ProgramChatServices();
