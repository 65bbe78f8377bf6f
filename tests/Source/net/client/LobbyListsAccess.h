#pragma once
// The lobby records of a kept channel as the tests read them: by their
// place in the list (the lobby screen walks them in order).
#include <cstddef>
#include <iterator>

#include "net/client/MOGLobbyLists.h"

struct MOGLobbyListsTestAccess {
  // The i-th lobby in list order, or null past the end.
  static const CChannelInfo* LobbyAt(const MOGChannelEntry& channel, size_t i) {
    if (i >= channel.lobbies.size()) return nullptr;
    return &std::next(channel.lobbies.begin(), static_cast<std::ptrdiff_t>(i))->second;
  }
};
