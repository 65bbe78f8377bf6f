#pragma once
// The records that carry a match from its room into the game mode: one
// player of the match, the whole set-up, and one room slot. The room screen
// fills the normal match's set-up from its six slots, the single-player
// room the practice, mission and quest set-ups from its one slot; the
// loading state reads them and hands them to the mode.
//
// The character block is the 464-byte look block of the room slot; every
// field the match reads from it goes through bounded little-endian reads.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr size_t kMatchCharacterBlockSize = 464;
constexpr size_t kMatchResultBlockSize = 352;
constexpr int kMatchRoomSlots = 6;

// The match's view of a character block.
struct SMatchCharacterBlock {
  static constexpr size_t kNameOffset = 4;
  static constexpr size_t kNameChars = 32;
  static constexpr size_t kSexOffset = 164;
  static constexpr size_t kPartsOffset = 168;
  static constexpr size_t kUltimateOffset = 220;  // position 13 of the worn items
  static constexpr size_t kMatchItemsOffset = 236;  // positions 17 to 19: the carried match items
  static constexpr size_t kAttributesOffset = 260;        // twelve float values
  static constexpr size_t kAttributeFlagsOffset = 308;    // twelve bytes, set for each value given
  static constexpr size_t kAttributeBytesOffset = 320;    // twelve more bytes
  static constexpr size_t kCountersOffset = 332;  // matches, wins, experience, goals, assists

  uint8_t bytes[kMatchCharacterBlockSize] = {};

  // Copies a block from the wire: exactly 464 bytes, or (short, absent)
  // an all-zero block and false.
  bool Assign(const uint8_t* data, size_t size);
  void Clear();
  int32_t Int(size_t offset) const;
  void SetInt(size_t offset, int32_t value);
  int32_t CharacterNumber() const { return Int(0); }
  // The UTF-16 name from byte 4, up to its terminator, 32 characters at most.
  std::u16string Name() const;
  int32_t Sex() const { return Int(kSexOffset); }
  int32_t Part(int i) const { return i >= 0 && i < 12 ? Int(kPartsOffset + 4 * static_cast<size_t>(i)) : 0; }
  int32_t UltimateAction() const { return Int(kUltimateOffset); }
  // The match item carried in item slot i (0 to 2; 0 none).
  int32_t MatchItem(int i) const { return i >= 0 && i < 3 ? Int(kMatchItemsOffset + 4 * static_cast<size_t>(i)) : 0; }
  int32_t AttributeIndex() const { return Int(kAttributesOffset); }
  // A person's twelve attribute values (1, 3, 5 and 7 as percentages) and
  // their two byte rows; values of indexes outside 0 to 11 read as 0.
  float AttributeValue(int i) const;
  uint8_t AttributeFlag(int i) const { return i >= 0 && i < 12 ? bytes[kAttributeFlagsOffset + static_cast<size_t>(i)] : 0; }
  uint8_t AttributeByte(int i) const { return i >= 0 && i < 12 ? bytes[kAttributeBytesOffset + static_cast<size_t>(i)] : 0; }
  // The block gives attribute values when any of their flags is set.
  bool HasAttributes() const;
  int32_t Counter(int i) const { return i >= 0 && i < 5 ? Int(kCountersOffset + 4 * static_cast<size_t>(i)) : 0; }
  int32_t Experience() const { return Counter(2); }
};
static_assert(sizeof(SMatchCharacterBlock) == kMatchCharacterBlockSize, "the character block is 464 bytes");

// One player of a match; a plain value, copied member by member.
struct SMatchPlayerInfo {
  uint8_t present = 0;  // a player taken from a room slot of a normal match
  int32_t team = 0;
  int32_t slot = 0;
  int32_t playerId = -1;  // the id the match's network messages name
  int32_t position = 1;   // 0 attacker, 1 assister, 2 defender, else none
  uint8_t attackZoneOn = 0;
  uint8_t attackZoneOnInitial = 0;
  float attackZoneHeight = 0.0f;
  int32_t reserved0[2] = {};
  float attackZoneAngle = 0.0f;  // the cosine of the zone's angle
  SMatchCharacterBlock character;
  int32_t rankIcon = 0;
  int32_t emblemIds[3] = {};
  int32_t itemSlots = 3;
  int32_t reserved1[4] = {};
  uint8_t computer = 0;
  uint8_t specialFlag = 0;
  int32_t specialCount = 1;
  int32_t specialActionId = 1001;
};

using MatchPlayerMap = std::map<int32_t, SMatchPlayerInfo>;

// A field player's own counts of the match just ended.
struct SMatchPlayerStats {
  int32_t playerId = -1;
  int32_t goals = 0;
  int32_t assists = 0;
};

// Counts the ended match into the character block of every person of the
// player map whose row the server's result holds (a person's row is its
// player id, 0 to 5): matches + 1, wins + 1 for a row outcome of 0,
// experience + the row's gain, goals and assists + the player's own counts
// (none when `stats` lacks the player). Records without a row keep theirs.
void CountMatchInRecords(MatchPlayerMap& players, const uint8_t (&result)[kMatchResultBlockSize],
                         const std::vector<SMatchPlayerStats>& stats);

// One room slot as the room screen keeps six and the single room one.
struct SRoomAiSlot {
  explicit SRoomAiSlot(uint8_t kindArg = 0) : kind(kindArg) {}
  uint8_t occupied = 0;
  uint8_t slotByte = 0;
  uint8_t kind = 0;  // 0 a human player, else the computer player's kind
  int32_t position = 3;
  int32_t networkId = 0;
  uint8_t stateByte = 0;
  int32_t playerId = 0;  // the signed slot byte the match uses as player id
  SMatchCharacterBlock character;
  int32_t rankIcon = 0;
  int32_t emblemIds[3] = {};
  int32_t itemSlots = 3;
  int32_t limits[2] = {30, 15};
  int32_t reserved[2] = {};
};

// The whole set-up of one match.
struct CMatchSetup {
  int32_t localTeam = -1;
  int32_t mapId = 0;  // 65535: a map drawn from the map list
  int32_t roomNumber = 0;
  std::u16string roomName;
  int32_t requestedMapId = 0;  // sign-extended: a random-map request reads -1
  MatchPlayerMap players;
  int32_t gameType = 0;  // index 0 to 21 into the game type table
  int32_t channelKind = 0;
  int32_t introFlags = 0;
  int32_t startValue = 0;
  int32_t startTime = 0;
  uint8_t flags[3] = {};
  uint8_t result[kMatchResultBlockSize] = {};
  int32_t teamScore[2] = {};
  int32_t goalkeeperLevel = -1;
  int32_t finishedType = 0;

  int32_t PlayerCount() const { return static_cast<int32_t>(players.size()); }
  // The record of a slot; a slot not yet present gets a default record.
  SMatchPlayerInfo& Player(int32_t slot) { return players[slot]; }
  bool HasValidResult() const { return result[0] != 0; }
  // Takes the server's result record: false (and nothing kept) unless it
  // holds the whole 352-byte block.
  bool SetResult(const uint8_t* data, size_t size);
};

// The game settings every player record copies.
struct SAttackZoneSettings {
  uint8_t enable = 0;
  float height = 0.0f;
  float angle = 0.0f;
};

// The room record the normal match is set up from.
struct SNormalMatchRoom {
  int32_t localTeam = -1;
  uint16_t mapId = 0;
  uint16_t roomNumber = 0;
  std::u16string name;
  int32_t gameTypeIndex = 0;
  int32_t channelKind = 0;
  int32_t goalkeeperLevel = -1;
  int32_t startValue = 0;
  int32_t seats = 0;  // the room's user limit (0 to 6)
};

// Fills the normal match's set-up and its computer-player map from the six
// room slots; slots keep their room index as key and team = slot % 2.
void FillNormalMatchSetup(CMatchSetup& setup, MatchPlayerMap& computers, const SNormalMatchRoom& room,
                          const SRoomAiSlot (&slots)[kMatchRoomSlots], const SAttackZoneSettings& zone);

// The single room's record of its server room.
struct SSingleRoomRecord {
  int32_t valid = 0;
  std::u16string name;
  uint8_t value8 = 0;
  int32_t value16 = 0;
  uint32_t value32 = 0;
  int32_t playerJoined = 0;
  uint16_t mapId = 0;
  uint16_t gameTypeIndex = 0;
  void Reset() { *this = SSingleRoomRecord(); }
};

// Fills the set-up of single play (mode kind 2 practice, 3 mission, 4
// quest) with the local player under slot 0. The mission keeps its game
// type and start value.
void FillSinglePlaySetup(CMatchSetup& setup, int modeKind, const SSingleRoomRecord& room, const SRoomAiSlot& own,
                         int32_t localTeam, int32_t startValue, const SAttackZoneSettings& zone);
