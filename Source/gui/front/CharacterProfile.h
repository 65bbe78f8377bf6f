#pragma once
// Where the profile screens find a character's career counters, attribute
// levels and self comment in the 1096-byte character data block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/ByteOrder.h"

namespace profile {

constexpr size_t kName = 4;  // 64 bytes, UTF-16
constexpr size_t kBirthday = 68;  // narrow text, 48 bytes
constexpr size_t kGames = 116, kWins = 120, kLosses = 124, kDraws = 128;
constexpr size_t kDisconnections = 140, kGoals = 144, kAssists = 148;
constexpr size_t kCareer = 152;  // five unnamed counters
constexpr size_t kCareerLast = 172;
constexpr size_t kBestAttacker = 176, kBestAssistant = 180, kBestDefender = 184, kBestPlayer = 188;
constexpr size_t kManner = 192;
constexpr size_t kGrades = 196;  // S, A, B, C, D
constexpr size_t kExperience = 216;
constexpr size_t kDefaultParts = 220;  // 12 item ids
constexpr size_t kEquipped = 268;  // 13 owned-item ids
constexpr size_t kSelfComment = 796;  // 64 bytes, UTF-16
constexpr size_t kSelfCommentBytes = 64;
constexpr size_t kAttributes = 895;  // 13 levels
constexpr size_t kGroupPoints = 908;  // heart, brain, leg, foot
constexpr size_t kSkills = 958;  // 16 x 16-bit
constexpr size_t kClubId = 1056;
constexpr size_t kClubBonusExpiry = 1072;  // OLE automation date
constexpr size_t kClubUniformShown = 1081;  // 1: the club's uniform over the own clothes
constexpr size_t kClubBonus = 1082;  // 8 levels
constexpr int kAttributeCount = 13;

// A zero-padded UTF-16 field, up to its first terminator.
inline std::u16string Text16(const uint8_t* at, size_t bytes) {
  std::u16string s;
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    const char16_t c = yb::LoadLE<uint16_t>(at + i);
    if (!c) break;
    s += c;
  }
  return s;
}

inline int32_t I32(const uint8_t* d, size_t at) { return yb::LoadLE<int32_t>(d + at); }
inline uint32_t U32(const uint8_t* d, size_t at) { return yb::LoadLE<uint32_t>(d + at); }

}  // namespace profile
