#pragma once
// Text helpers that scripts, game modes and screens share, and the rank
// icon and emblem of a player.
#include <cstdint>
#include <string_view>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelWString.h"
#include "data/GrowArray.h"

// Pieces between separators; a separator always ends a piece (empty ones
// too), the rest after the last one counts only when not empty.
CTextArray SplitTextArray(std::string_view text, char separator);
BrelWString RemoveWideChar(std::u16string_view text, char16_t ch);
// The part after the last `ch`, or the whole text without one.
BrelString GetStringAfterLast(std::string_view text, char ch);
// The part before the first `ch`, or the whole text without one.
BrelString GetStringBeforeFirst(std::string_view text, char ch);
// Number of non-empty parts between any of the separator characters.
int CountWideTokens(std::u16string_view text, std::u16string_view separators);
// Icon id of a level 1 to 50; 0 outside.
int32_t GetRankIconId(int level);

// The 464-byte character look block that room, match and friend records
// carry.
constexpr size_t kCharacterLookSize = 464;
constexpr size_t kLookClubIdOffset = 424;
// The block's own emblem: the block lists the item id worn at each position
// from byte 168 (the twelve costume parts, then 216 the emblem position 12,
// 220 the ultimate action of position 13).
constexpr size_t kLookEmblemOffset = 168 + 12 * 4;
// Kind 1 the block's own emblem, kind 2 its club's emblem as the club
// screen knows it, any other kind 0. A null block gives 0.
int32_t GetPlayerEmblemId(int kind, const uint8_t* lookBlock);
