#pragma once
// The bodies the window shows for the map NPCs, the spectators and the
// cars, with what hangs on their bones: the Mexico chief's goal board, the
// skater's board (under his feet or in his hand, as his state says), the
// sand man's pile, a mission NPC's item models (its look ids, as a SETUP
// left them) and its team ring.
//
// The match's own NPC nodes carry no model (what they compute must not
// depend on one), so a figure from Resource/model/npc is laid over each
// of them here and follows its place, its turn and whether it is shown. A
// mission NPC's node has its model already (the mission's NPC group): its
// own bones are used. Presentation only: nothing here is in the snapshot
// or the hash; what a rollback restores shows at the next step.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/scene/BrelModelNode.h"
#include "game/MatchPool.h"

class CCharacter;
class CMexicoChief;
class CMissionNPC;
class CSandMan;
class CSlipBoy;
class CSpectatorBase;
class CThrottledEffectNode;
class IAppearanceItems;
struct SItemRecord;

class CNpcFigures {
 public:
  // How item model groups are loaded and given back (the shell's
  // reference-counted groups unless a test sets its own).
  using GroupFn = bool (*)(const SItemRecord& item);
  explicit CNpcFigures(BrelNode& parent);
  ~CNpcFigures();
  CNpcFigures(const CNpcFigures&) = delete;
  CNpcFigures& operator=(const CNpcFigures&) = delete;

  // Before play, for every NPC the world was built with: its figure and
  // props read from their files now, not in the step that first shows it.
  void Prepare(int32_t kind, const CCharacter& npc);
  // Before play, for NPCs that come and go in play (the cars): `count`
  // figures of that model made ahead. A swept figure waits for the next NPC
  // of its model too, so they come and go without allocating.
  void PrepareFigures(const std::string& model, size_t count);
  // Once per step for every NPC of kind `kind` (its group's actor kind).
  void Follow(int32_t kind, const CCharacter& npc, uint32_t step);
  // Drops what belongs to NPCs not seen at `step`.
  void Sweep(uint32_t step);

  // The node whose bones carry an NPC's things (its figure or its own
  // node); null when not followed.
  BrelNode* Body(int32_t kind, int32_t groupId) const;
  // That body's bone (null: none), a figure's bones posed for its
  // animations as they stand (the scene's traversal leaves them to readers).
  BrelHierarchy* Bone(int32_t kind, int32_t groupId, const char* bone) const;
  // Where a ball held by `holder` is drawn: its body's "ball" bone in the
  // match's world (false, `at` untouched: not followed, or no such bone).
  // The simulated ball stays where it is. Poses a figure's bones first.
  bool HeldBallAt(const CCharacter& holder, BrelVec3& at) const;
  // A mission NPC's team ring now.
  const CThrottledEffectNode* Ring(int32_t kind, int32_t groupId) const;
  // The lines written about missing models and bones, in order.
  const std::vector<std::string>& Problems() const { return m_problems; }

  // Appends the bones an NPC's presentation hangs or places things on.
  static void AddBonesOf(const CCharacter& npc, std::vector<const char*>& bones);
  // The figure file of a model name.
  static std::string FigurePath(const std::string& model);

 private:
  // The tests look at the props and hung items in place, and dress from
  // item records of their own.
  friend struct CNpcFiguresTestAccess;
  struct SDressing;
  struct SEntry {
    const CCharacter* npc = nullptr;
    std::unique_ptr<BrelModelNode> figure;  // null: the NPC's own node
    std::string model;                      // what the figure was made of
    BrelModelNode* body = nullptr;
    static constexpr size_t kAnimationNameRoom = 32;
    std::string playing;
    std::string lacking;  // the NPC's last animation the figure lacks
    BrelVec3 last;
    BrelNode* waist = nullptr;  // a spectator's "shengti" and its bind pose
    BrelMat4 waistBind;
    // The figure's and the waist's last placing, from what and to what.
    bool placed = false, waistPlaced = false;
    BrelVec3 placedAt;
    float placedYaw = 0.0f, waistTurn = 0.0f;
    BrelMat4 placedMatrix, waistMatrix;
    std::map<std::string, std::unique_ptr<BrelModelNode>, std::less<>> props;
    std::unique_ptr<SDressing> dressing;
    CThrottledEffectNode* ring = nullptr;
    int32_t ringTeam = -1;
    uint32_t seen = 0;
    // What the NPC is, asked of it once: every step reads these for each
    // NPC, and a cast each would cost more than the rest of its step.
    const std::type_info* kindOf = nullptr;  // the type they were taken for
    const CCharacter* kindFor = nullptr;
    const CMissionNPC* mission = nullptr;
    const CSpectatorBase* spectator = nullptr;
    const CMexicoChief* chief = nullptr;
    const CSlipBoy* slipBoy = nullptr;
    const CSandMan* sandMan = nullptr;
  };
  // The NPC's entry, its kinds taken and its body bound.
  SEntry& EntryOf(int32_t kind, const CCharacter& npc);
  static void TakeKinds(SEntry& e, const CCharacter& npc);
  void Bind(SEntry& e, const CCharacter& npc);
  void Animate(SEntry& e, const CCharacter& npc);
  // The prop of that model, read on its first use (under `parent`, if any).
  BrelModelNode& PropOf(SEntry& e, const char* model, BrelNode* parent);
  void HangProp(SEntry& e, const char* model, const char* bone);
  void PlaceProp(SEntry& e, const char* model, const CCharacter& npc, bool shown);
  void Dress(SEntry& e, const CCharacter& npc);
  void Ring(SEntry& e, const CCharacter& npc);
  void Problem(std::string line);
  // A waiting figure's entry for that NPC's model (null: none waits).
  std::unique_ptr<SEntry> TakeSpare(const CCharacter& npc);
  void Park(std::unique_ptr<SEntry> e);

  using EntryKey = std::pair<int32_t, int32_t>;
  using EntryMap = std::map<EntryKey, std::unique_ptr<SEntry>, std::less<>,
                            SMatchPoolAllocator<std::pair<const EntryKey, std::unique_ptr<SEntry>>>>;
  BrelNode& m_parent;
  EntryMap m_entries;
  std::vector<std::unique_ptr<SEntry>> m_spares;
  std::vector<const char*> m_bones;  // scratch of Bind
  const IAppearanceItems* m_items = nullptr;
  GroupFn m_load = nullptr, m_unload = nullptr;
  std::vector<std::string> m_problems;
};
