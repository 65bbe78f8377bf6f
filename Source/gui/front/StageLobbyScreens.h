#pragma once
// The game's side of the lobby screens: the client and data the login,
// lobby and room-list screens use (ILobbyScreenClient over the game client
// and data manager) and the screens, states and mode the client's lobby and
// room handlers call (IRoomScreens over the GUI state's slots). Installed
// by the game's start-up.
class ILobbyScreenClient;
class IRoomScreens;

ILobbyScreenClient& GameLobbyScreenClient();
IRoomScreens& GameRoomScreens();
