#pragma once
// What the match world consumes per frame: every player slot's control,
// special-action and item records of one confirmed frame, as they come off
// the in-match session's three channels (0 control records in the engine
// serializer's batch form, 1 and 2 packed lists of 8-byte records) or out
// of a replay or a matchsim input file.
//
// Decoding never trusts the bytes: a malformed batch is dropped whole and
// reported, a batch keeps at most 10 records of each kind.
#include <cstddef>
#include <cstdint>

#include "game/MatchState.h"

namespace matchinput {
constexpr int kMaxSlots = 8;
constexpr int kMaxRecords = 10;
constexpr size_t kActionRecordSize = 8;
enum Channel : int { kControl = 0, kSpecialAction = 1, kItem = 2 };
}  // namespace matchinput

// Control record kinds the input layer issues; anything else from a peer
// is rejected.
enum ECommandKind : uint8_t {
  kCmdRunTo = 0,
  kCmdStop = 2,
  kCmdHoldBall = 3,
  kCmdPassDirection = 4,
  kCmdMoveTo = 7,
  kCmdKeepRunning = 8,
  kCmdShoot = 10,
  kCmdPassToPlayer = 11,
  kCmdKick = 12,
  kCmdCallBall = 14,
  kCmdUltimate = 16,
};
bool IsIssuedCommandKind(int kind);

// A player named inside a record's point (the receiver of a pass, the
// holder asked for the ball) travels as his match index: his rank by
// ascending id (as unsigned) among the match's players, the key order of
// the match's player map, the same on every client. The
// ids themselves (persons' server ids, computer players' 0x7E0000NN) fit
// neither the packed coordinate's +-100 nor a float's 24-bit mantissa.
// The index is carried in all three coordinates.
namespace matchindex {
constexpr int32_t kMax = 99;  // the last index a packed coordinate carries
// The index a record's coordinate names, -1 for none (negative, NaN or
// beyond kMax): truncated after + 0.5 like every number the point carries.
int32_t FromCoordinate(float x);
}  // namespace matchindex

// One control record as the world sees it: the wire's 8-bit kind and id,
// the packed point (and its unpacked floats, computed one way everywhere).
struct SMatchCommand {
  uint8_t kind = 0;
  uint8_t playerId = 0;
  int16_t packed[3] = {0, 0, 0};
  uint8_t flag = 0;
  float point[3] = {0.0f, 0.0f, 0.0f};

  void SetPacked(int16_t x, int16_t y, int16_t z);
  // From a world point, packed the way the wire packs it.
  void SetPoint(const float p[3]);
};

// A special-action or item record: player id, the caller's value (or the
// carried item's second field) and the action or item id.
struct SActionRecord {
  uint8_t playerId = 0;
  uint8_t value = 0;
  int32_t id = 0;
};

// An item record with this id asks for new random items for its player
// (the practice's R key): drawn inside the step, so every client draws the
// same items at the same frame. Refused outside practice.
constexpr int32_t kItemRecordRandomItems = -1;

struct SSlotInput {
  uint8_t controlCount = 0;
  uint8_t saCount = 0;
  uint8_t itemCount = 0;
  SMatchCommand control[matchinput::kMaxRecords];
  SActionRecord sa[matchinput::kMaxRecords];
  SActionRecord item[matchinput::kMaxRecords];

  void Clear() { controlCount = saCount = itemCount = 0; }
  bool Empty() const { return controlCount == 0 && saCount == 0 && itemCount == 0; }
};

struct SMatchFrameInput {
  uint32_t frame = 0;
  SSlotInput slots[matchinput::kMaxSlots];

  void Clear();
  // Decodes one channel's bytes for a slot (appending to what it holds).
  // False, and nothing kept of this batch, when the bytes are malformed or
  // the slot or channel is out of range.
  bool AddChannelData(int slot, int channel, const uint8_t* data, size_t size);

  // The compact form of matchsim input files and replays' own checks:
  // u32 frame, u8 slot count, per slot u8 counts then the records.
  void Save(CStateWriter& out, int slotCount) const;
  bool Load(CStateReader& in);
};

// Channel encoders for the own records (what the session sends).
size_t EncodeControlBatch(const SMatchCommand* records, int count, uint8_t* out, size_t capacity);
size_t EncodeActionList(const SActionRecord* records, int count, uint8_t* out, size_t capacity);

// Where playback takes each frame's records from (the replay player).
class IMatchPlaybackSource {
 public:
  virtual ~IMatchPlaybackSource() = default;
  // The records of match frame `frame`; false when the recording holds none.
  virtual bool ReadFrame(uint32_t frame, SMatchFrameInput& out) = 0;
};
