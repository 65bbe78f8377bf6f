#pragma once
// The single-player room's host in the shipped program: the game client,
// the game data and the loading state.
#include <memory>

class ISingleRoomHost;

std::unique_ptr<ISingleRoomHost> MakeProgramSingleRoomHost();
