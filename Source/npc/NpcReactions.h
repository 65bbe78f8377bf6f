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
#include "npc/MapNpcGroup.h"

class CMapNpc;
class CMapNpcAction;
struct SActorContext;

// Per NPC type: material name -> state name.
class CNpcReactions {
 public:
  bool Load(const std::string& materialFile);
  // Adds the pairs of one material's text.
  void AddMaterial(const std::string& material, const std::string& list);
  const CStringMap* ForType(const std::string& type) const;

  // The table of the match's map (read once per material file; null when
  // the map names no material file or it does not parse).
  static std::shared_ptr<const CNpcReactions> ForContext(const SActorContext& ctx);
  // Test seam: the table a material file path stands for.
  static void Install(const std::string& materialFile, std::shared_ptr<const CNpcReactions> table);

 private:
  std::map<std::string, CStringMap, std::less<>> m_types;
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
