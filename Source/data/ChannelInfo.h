#pragma once
// One channel of the game server. The lobby fills it; the data manager keeps
// the current channel as one; the room, room list and result screens read it.
#include <cstdint>
#include <cstring>

#include "Engine/scene/BrelWString.h"

class CChannelInfo {
 public:
  static constexpr size_t kEventRoomDataSize = 84;

  uint32_t GetId() const { return m_uId; }
  const char16_t* GetName() const { return m_strName.c_str(); }
  uint16_t GetPlayerCount() const { return m_wPlayerCount; }
  uint16_t GetCapacity() const { return m_wCapacity; }
  uint32_t GetChannelNumber() const { return m_uChannelNumber; }

  uint32_t m_uId = 0;  // lobby kind 0 to 6; 6 is the event kind
  BrelWString m_strName;
  uint16_t m_wPlayerCount = 0;
  uint16_t m_wCapacity = 0;
  uint32_t m_uChannelNumber = 0;
  int32_t m_iListNumber = 0;
  float m_fStarRate = 0.0f;
  BrelWString m_strLobbyInfo;
  BrelWString m_strEventRule;
  BrelWString m_strJoinRule;
  uint8_t m_EventRoomData[kEventRoomDataSize] = {};
};
