/*
 * Moves match data between raw byte blocks and the set-up records. Before a match, one of the two
 * fill functions copies room and slot data into a CMatchSetup, sharing the helpers for look and
 * attack zone. Afterwards SetResult stores the server's block, and CountMatchInRecords reads rows
 * of such a block to raise the counters inside each person's character block. Those counters exist
 * only as little-endian bytes, so they are read and written through Int and SetInt.
 */
#include "game/MatchRecord.h"

#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "game/RoomTeam.h"

bool SMatchCharacterBlock::Assign(const uint8_t* data, size_t size) {
  // A longer block is refused as well, and a refusal wipes what was held before.
  if (data == nullptr || size != kMatchCharacterBlockSize) {
    Clear();
    return false;
  }
  std::memcpy(bytes, data, kMatchCharacterBlockSize);
  return true;
}

void SMatchCharacterBlock::Clear() { std::memset(bytes, 0, sizeof bytes); }

int32_t SMatchCharacterBlock::Int(size_t offset) const {
  int32_t v = 0;
  yb::ReadFieldLE(bytes, sizeof bytes, offset, v);
  return v;
}

void SMatchCharacterBlock::SetInt(size_t offset, int32_t value) { yb::WriteFieldLE(bytes, sizeof bytes, offset, value); }

float SMatchCharacterBlock::AttributeValue(int i) const {
  if (i < 0 || i >= 12) return 0.0f;
  float v = 0.0f;
  yb::ReadFieldLE(bytes, sizeof bytes, kAttributesOffset + 4 * static_cast<size_t>(i), v);
  return v;
}

bool SMatchCharacterBlock::HasAttributes() const {
  for (int i = 0; i < 12; ++i)
    if (AttributeFlag(i) != 0) return true;
  return false;
}

std::u16string SMatchCharacterBlock::Name() const {
  std::u16string name;
  // A name that fills all 32 characters needs no terminator; the loop bound ends it.
  for (size_t i = 0; i < kNameChars; ++i) {
    uint16_t c = 0;
    if (!yb::ReadFieldLE(bytes, sizeof bytes, kNameOffset + 2 * i, c) || c == 0) break;
    name.push_back(static_cast<char16_t>(c));
  }
  return name;
}

bool CMatchSetup::SetResult(const uint8_t* data, size_t size) {
  // Unlike the character block, a longer record is accepted and its first 352 bytes kept; a
  // refusal leaves the earlier result in place.
  if (data == nullptr || size < kMatchResultBlockSize) return false;
  std::memcpy(result, data, kMatchResultBlockSize);
  return true;
}

namespace {

void ApplyZone(SMatchPlayerInfo& p, const SAttackZoneSettings& zone) {
  p.attackZoneOn = zone.enable;
  p.attackZoneOnInitial = zone.enable;
  p.attackZoneHeight = zone.height;
  p.attackZoneAngle = zone.angle;
}

void CopySlotLook(SMatchPlayerInfo& p, const SRoomAiSlot& s) {
  p.character = s.character;
  p.rankIcon = s.rankIcon;
  for (int i = 0; i < 3; ++i) p.emblemIds[i] = s.emblemIds[i];
}

}  // namespace

void FillNormalMatchSetup(CMatchSetup& setup, MatchPlayerMap& computers, const SNormalMatchRoom& room,
                          const SRoomAiSlot (&slots)[kMatchRoomSlots], const SAttackZoneSettings& zone) {
  setup.localTeam = room.localTeam;
  setup.mapId = room.mapId;
  setup.roomNumber = room.roomNumber;
  setup.roomName = room.name;
  // The cast makes 65535 read as -1 here, while `mapId` above keeps 65535.
  setup.requestedMapId = static_cast<int16_t>(room.mapId);
  // Both maps are emptied first, since the loop only writes occupied slots and a player of an
  // earlier match would otherwise stay.
  setup.players.clear();
  computers.clear();
  setup.gameType = room.gameTypeIndex;
  setup.startValue = room.startValue;
  setup.flags[0] = 1;
  setup.flags[2] = 1;
  setup.teamScore[0] = setup.teamScore[1] = 0;
  setup.channelKind = room.channelKind;
  setup.goalkeeperLevel = room.goalkeeperLevel;
  // With the first byte zero, HasValidResult is false until a new result is stored.
  std::memset(setup.result, 0, sizeof setup.result);
  for (int i = 0; i < kMatchRoomSlots; ++i) {
    const SRoomAiSlot& s = slots[i];
    if (!s.occupied) continue;
    const bool computer = s.kind != 0;
    SMatchPlayerInfo p;
    p.present = 1;
    p.team = TeamOfRoomPlace(i);
    p.slot = i;
    // A person's id here later serves as his row in the result block; a computer player is known
    // by his network id instead.
    p.playerId = computer ? s.networkId : s.playerId;
    p.position = s.position;
    ApplyZone(p, zone);
    CopySlotLook(p, s);
    p.itemSlots = computer ? 3 : s.itemSlots;
    p.computer = computer ? 1 : 0;
    (computer ? computers : setup.players)[i] = p;
    const std::u16string name = p.character.Name();
    std::string narrow;
    // Each UTF-16 unit outside ASCII becomes one '?', so a surrogate pair prints two; only the log
    // line uses this text.
    for (char16_t c : name) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    BREL_Print("[%d]%s:UA:%d\n", i, narrow.c_str(), p.character.UltimateAction());
  }
}

void FillSinglePlaySetup(CMatchSetup& setup, int modeKind, const SSingleRoomRecord& room, const SRoomAiSlot& own,
                         int32_t localTeam, int32_t startValue, const SAttackZoneSettings& zone) {
  setup.mapId = room.mapId;
  setup.localTeam = localTeam;
  setup.players.clear();
  // Mode 3 skips this, so its game type and start value must already be in `setup`.
  if (modeKind != 3) {
    setup.gameType = room.gameTypeIndex;
    setup.startValue = startValue;
  }
  setup.teamScore[0] = setup.teamScore[1] = 0;
  setup.finishedType = 0;
  SMatchPlayerInfo p;
  p.team = 0;
  p.slot = 0;
  p.playerId = own.playerId;
  CopySlotLook(p, own);
  // Position and item slots are fixed here, whatever the room slot holds.
  p.position = 1;
  p.itemSlots = 3;
  ApplyZone(p, zone);
  p.present = 0;
  setup.players[0] = p;
}

void CountMatchInRecords(MatchPlayerMap& players, const uint8_t (&result)[kMatchResultBlockSize],
                         const std::vector<SMatchPlayerStats>& stats) {
  constexpr size_t kExperienceGained = 244, kOutcome = 338;  // 16-bit gains, byte outcomes (0 win) by row
  for (auto& [slot, p] : players) {
    const int32_t row = p.playerId;
    // The row comes from the player id, not the map key, and this check keeps the reads below
    // inside the result block.
    if (row < 0 || row >= kMatchRoomSlots) continue;
    SMatchPlayerStats own;
    for (const SMatchPlayerStats& s : stats)
      if (s.playerId == p.playerId) own = s;
    const auto outcome = static_cast<int8_t>(result[kOutcome + static_cast<size_t>(row)]);
    // Row 2 has its gain in bytes 248 and 249 and its outcome in byte 340. The gain is signed, so
    // it can also lower the experience.
    const int16_t gained = yb::LoadLE<int16_t>(result + kExperienceGained + 2 * static_cast<size_t>(row));
    SMatchCharacterBlock& c = p.character;
    const size_t at = SMatchCharacterBlock::kCountersOffset;
    // The block's counters are the server's; they wrap as its 32-bit fields do.
    const auto add = [&](int i, int32_t v) {
      // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 plus 1 is stored
      // as -2147483648.
      c.SetInt(at + 4 * static_cast<size_t>(i),
               static_cast<int32_t>(static_cast<uint32_t>(c.Counter(i)) + static_cast<uint32_t>(v)));
    };
    add(0, 1);
    if (outcome == 0) add(1, 1);
    add(2, gained);
    add(3, own.goals);
    add(4, own.assists);
  }
}
