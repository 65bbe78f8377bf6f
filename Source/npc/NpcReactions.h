#pragma once
// What the map NPCs share beyond their base: the reactions a map's ground
// materials name for each NPC type ("Type:State|Type:State" in a material's
// "MapNPC" text), turning at a fixed rate, and the spectator seats that
// NPCs walk between.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/scene/BrelVec3.h"
#include "game/MaterialTable.h"
#include "npc/MapNpcGroup.h"

class BREL_CXmlElemList;
class CBall;
class CMapNpc;
class CMapNpcAction;
class CStateReader;
class CStateWriter;
struct SActorContext;

// The map's ground materials read for their NPC values: per material,
// NPC type -> the state an NPC of that type takes on that ground.
class CNpcReactions {
 public:
  bool Load(const std::string& materialFile);
  // The state named for `type` on the material of a collision surface
  // name (its part after the last '/'); null when none or empty.
  const std::string* StateFor(const std::string& type, const std::string& surface) const;

  // The table of the match's map (read once per material file; null when
  // the map names no material file or it does not parse).
  static std::shared_ptr<const CNpcReactions> ForContext(const SActorContext& ctx);
  // Test seam: the table a material file path stands for.
  static void Install(const std::string& materialFile, std::shared_ptr<const CNpcReactions> table);

 private:
  CMaterialTable m_materials{nullptr};  // no sounds: only its NPC values are read
};

// The state the map's materials name for this type on the NPC's current
// surface (null: none).
const std::string* NpcReactionState(const CMapNpc& npc, const char* type);

// Into [-pi, pi] by one addition or subtraction of 2 pi.
float NpcWrapAngle(float a);

// One step of a turn at `rate` radians a second: true when this step
// finished it (the remaining angle is then 0).
bool NpcTurnStep(CMapNpc& npc, float& left, float rate, float dt);

// A spectator seat: position and facing (radians).
struct SNpcSeat {
  BrelVec3 position;
  float yaw = 0.0f;
};

// The NPCs that hold a spectator seat say which (-1 none); a seat is taken
// while any NPC of the group holds it.
class INpcSeatHolder {
 public:
  virtual ~INpcSeatHolder() = default;
  virtual int32_t HeldSeat() const = 0;
  // The seat of its own a holder brings into the match's list (the
  // sleeping monk's home seat), appended after the map's seats.
  virtual bool OwnSeat(SNpcSeat& /*out*/) const { return false; }
};

// The match's seat list: the map's spectator seats, then the holders' own
// seats in group order. Rebuilt from the map and the group on each use, so
// no match shares or keeps it.
class CNpcSeats {
 public:
  static constexpr int kMaxDraws = 64;  // a map without a free far seat

  explicit CNpcSeats(const CMapNpc& npc);
  int Count() const { return static_cast<int>(m_seats.size()); }
  const SNpcSeat& At(int i) const { return m_seats[static_cast<size_t>(i)]; }
  bool IsTaken(int i) const;
  // Draws seats (one synced draw each) until one is free and at least 5
  // away from `from`; -1 when none was found in kMaxDraws draws.
  int PickFree(const BrelVec3& from) const;

 private:
  const CMapNpc& m_npc;
  std::vector<SNpcSeat> m_seats;
};

// The seat an NPC holds and walks to (the dancer, the sleeping monk).
struct SNpcSeatWalk {
  int32_t seat = -1;
  SNpcSeat target;
  // A search that found no seat: no new one until the ball has left, so a
  // ball resting against the NPC does not start a search every step.
  uint8_t blocked = 0;
  // Reserves a free seat at least 5 away (freeing the one held) and gives
  // the turn to face it; false, with nothing changed, when there is none.
  bool Pick(const CMapNpc& npc, float& turn);
  bool Reached(const CMapNpc& npc, float radius) const;
  // Whether the ball near the NPC may send it walking (false while blocked).
  bool MayWake(bool ballNear) {
    if (!ballNear) blocked = 0;
    return ballNear && blocked == 0;
  }
  void Save(CStateWriter& out) const;
  void Restore(CStateReader& in);
};

// The ball against a walking NPC: a free ball within 0.7 moving at 0.005
// or more bounces off and throws one box a visit (the armed flag is set
// again once the ball is 0.7 or more away). True when a box was thrown.
bool NpcWalkingTouch(CMapNpc& npc);

// The match's full ball (null when the context holds another).
CBall* NpcRealBall(const SActorContext& ctx);

// The 3D distance with the table-driven inverse square root.
float NpcFastDistance(const BrelVec3& a, const BrelVec3& b);

// A turn toward `left` of at most `limit` radians; what remains after it.
void NpcTurnLimited(CMapNpc& npc, float& left, float limit);

// Reads an NPC's data file; false (logged with `who`) when it cannot.
bool NpcParseData(const std::string& path, const char* who, BREL_CXmlElemList& doc);

// The end of a placed NPC's construction: put on `at` (facing its yaw),
// standing ("noaction_P"), on the ground, in `firstState`.
void NpcSettle(CMapNpc& npc, const SNpcSeat& at, const char* firstState);
