#pragma once
// The club (guild) tables, read at start-up from four files under the
// localized data root: the rights of each club duty, the club levels, the
// power values per level, and the club uniform of each sex.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "Engine/scene/BrelWString.h"

struct SGuildLevelInfo {
  BrelWString Name;
  int32_t ReqNum = 0;
  int32_t ReqPoint = 0;
  int32_t ReqItem = 0;
  int32_t ReqItemCount = 0;
  int32_t MaxNum = 0;
  std::array<uint8_t, 8> PropMax{};  // each kept in one byte (300 reads 44)
};

struct SGuildPowerInfo {
  // Keys 0 to 10; key 0 holds 0.
  std::map<int32_t, int32_t> P;
  std::map<int32_t, int32_t> C;
};

class CGuildTables {
 public:
  static constexpr uint32_t kClubChatRight = 0x10000;
  static constexpr int kAvatarSlots = 12;

  // Loads GUILD_Duty, GUILD_Level, GUILD_Power and GUILD_Avatar from
  // "<root>/Export/". Each file empties its table first (the avatar rows
  // keep what they held); a missing file leaves its table empty.
  void Load(const std::string& dataRoot);
  bool LoadDuty(const std::string& path);
  bool LoadLevel(const std::string& path);
  bool LoadPower(const std::string& path);
  bool LoadAvatar(const std::string& path);

  // The right mask of a duty; 0 for an unknown duty.
  int32_t GetDutyRight(int32_t dutyId) const;
  // Whether the duty may use the club chat.
  bool CanUseClubChat(int32_t dutyId) const;
  // The twelve uniform item ids of a sex (0 or 1); null for another sex.
  const int32_t* GetAvatarRow(int32_t sex) const;

  std::map<int32_t, SGuildLevelInfo> m_mapGuildLevel;
  std::map<int32_t, int32_t> m_mapGuildDuty;
  std::map<int32_t, SGuildPowerInfo> m_mapGuildPower;
  int32_t m_aGuildAvatar[2][kAvatarSlots] = {};
};
