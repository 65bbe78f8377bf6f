#pragma once
// The lobby (slot 2). Not built yet: an empty screen with its layout
// root "gui_lobby".
#include <cstdint>
#include <map>

#include "data/ChannelInfo.h"
#include "gui/EmptyStage.h"

class CStageLobby : public CEmptyStage {
 public:
  CStageLobby() : CEmptyStage(2, "lobby", "CStageLobby") {}
  // A channel of the lobby's lists by id, or null.
  const CChannelInfo* FindChannel(uint32_t channelId) const {
    auto it = m_mapChannels.find(channelId);
    return it == m_mapChannels.end() ? nullptr : &it->second;
  }
  std::map<uint32_t, CChannelInfo> m_mapChannels;
};
