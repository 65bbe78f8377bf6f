#pragma once
// What match items and special actions show: the lasting effects of the
// running specials, item actions and item actors (a dancer's lights, the
// ink, the gas of a trap, the angered keeper's surprise), the one-shot
// effects of pick-ups and the fake box, the afterimages a dodge or an
// invisible opponent (and the ball he holds) leaves, the start sounds of
// specials and item actions, the goal-box camera hint of the kicking
// specials, the players' item looks (the ink's dark tint, the invisible
// player half seen by his side and hidden from the other but for a flash
// every third second, the sprinter's colours), the ice block around a
// frozen player, and the screen effects and sounds items bring to the own
// player (the HUD part).
//
// Presentation only: everything is read from the world after a step and
// kept under the presentation's own node, so the match state, its hash
// and its snapshot never see it. The lasting effects follow the state of
// each step (a rollback takes them along); the one-shots come from
// confirmed frames only, so a predicted frame never shows one twice.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/scene/BrelModelNode.h"
#include "actor/Action.h"
#include "present/ItemPresentationHud.h"
#include "actor/SeenTable.h"
#include "game/MatchInput.h"

class CBall;
class CCharacter;
class CGoalKeeper;
class CMatchWorld;
class CPlayer;
class CThrottledEffectNode;

// A fading copy of a model node where the model stood: its alpha falls by
// alpha / frames each update; below 0 it is done.
class CAfterimageNode : public BrelModelNode {
 public:
  CAfterimageNode(const BrelModelNode& source, float r, float g, float b, float alpha, int32_t frames);
  const char* GetRuntimeClass() const override { return "CAfterimageNode"; }
  // Shows it again, a fresh copy of `source`, which draws the same model.
  void Restart(const BrelModelNode& source, float r, float g, float b, float alpha, int32_t frames);
  // One update; false once the alpha fell below 0.
  bool Fade();
  float Alpha() const { return m_alpha; }

 private:
  float m_r, m_g, m_b, m_alpha, m_step;
};

class CItemPresentation {
 public:
  // `parent`: the node the effects hang under (the match's world node).
  CItemPresentation(BrelNode* parent, int32_t fps, int32_t localTeam);
  ~CItemPresentation();
  CItemPresentation(const CItemPresentation&) = delete;
  CItemPresentation& operator=(const CItemPresentation&) = delete;

  // The follow camera's goal-box view, asked for when a kicking special
  // starts (the caller knows whether the follow camera is current).
  void SetGoalBoxHint(std::function<void()> f) { m_goalBoxHint = std::move(f); }
  // The HUD node the item screen effects hang under.
  void SetHudRoot(BrelNode* root) { m_screen.SetHudRoot(root); }

  // Once the world is built, before its first step: what the first steps
  // would make (each player's afterimages, the lists' room) is made now.
  void Prepare(const CMatchWorld& world);
  // After each step: the lasting effects follow what runs now.
  void AfterStep(const CMatchWorld& world);
  // After each confirmed step: one-shots, afterimages, sounds and camera
  // hints.
  void AfterConfirmedStep(const CMatchWorld& world);
  // The mode's effect roots emptied (a script's EFFECT): the one-shots
  // showing go; the lasting effects follow the actors and stay.
  void ClearOneShots();

  // What is shown, for the tests: a lasting effect on an actor (kind, id).
  bool Shows(int32_t kind, int32_t id, const std::string& effect) const;
  int LastingCount() const { return static_cast<int>(m_lasting.size()); }
  // The last one-shots made (at most kRecorded), oldest first.
  const std::vector<std::string_view>& OneShotsMade() const { return m_made; }
  int OneShotCount() const { return static_cast<int>(m_oneShots.size()); }
  int AfterimageCount() const { return static_cast<int>(m_afterimages.size()); }
  const CAfterimageNode* AfterimageAt(int i) const { return m_afterimages[static_cast<size_t>(i)].get(); }
  // The last actions whose start sound was asked for (at most kRecorded), in order.
  const std::vector<std::string_view>& StartSounds() const { return m_sounds; }
  static constexpr size_t kRecorded = 64;
  const CItemScreenEffects& Screen() const { return m_screen; }
  // Whether the ice block stands around a player.
  bool ShowsIce(int32_t playerId) const {
    return std::any_of(m_ice.begin(), m_ice.end(), [&](const auto& e) { return e.first == playerId; });
  }

 private:
  // Actor kind, id, effect (the effect names are the tables' own texts).
  using Key = std::tuple<int32_t, int32_t, std::string_view>;
  struct SOneShot {
    CThrottledEffectNode* node;
    int32_t frames;
    std::string_view effect;
  };
  // An effect node that went, kept to show the same effect again: a
  // match starts and ends the same few effects all through, and a node
  // made afresh reads and copies the effect each time.
  struct SSpareEffect {
    std::string_view effect;
    bool oneShot;
    CThrottledEffectNode* node;
  };
  static constexpr size_t kSeenActions = 16;
  struct SSeenPlayer {
    ActionId body = nullptr;
    std::vector<ActionId> actions;  // every layer's
    int items = 0;
    int32_t firstItem = 0;
  };
  // A player (with the bits of the actions asked about) or a keeper.
  struct SRosterEntry {
    const CPlayer* player;
    const CGoalKeeper* keeper;
    uint32_t held;
  };
  // The players and keepers in the world's order, with the bits of the
  // player actions asked about (as the world stands when it is taken);
  // whether the last one taken still lists the world's actors; the members
  // of the world's item groups.
  void CollectRoster(const CMatchWorld& world);
  bool RosterStands(const CMatchWorld& world) const;
  void CollectItemMembers(const CMatchWorld& world);
  // An ice item freezes every player of its target side: a block for
  // each player stands ready.
  static constexpr size_t kReadyIceBlocks = matchinput::kMaxSlots;
  // Fake boxes standing at once: each player may drop several within
  // their lifetime.
  static constexpr size_t kFakeBoxRoom = 4 * matchinput::kMaxSlots;
  static std::unique_ptr<BrelModelNode> MakeIceBlock();
  void Want(const CCharacter& c, int32_t kind, int32_t id, const char* effect, float up);
  void OneShot(const char* effect, const BrelVec3& at);
  // A node showing `effect` from its start under the anchor at `at`,
  // a spare one where there is one.
  CThrottledEffectNode* TakeEffect(std::string_view effect, bool oneShot, const BrelVec3& at);
  void ParkEffect(std::string_view effect, bool oneShot, CThrottledEffectNode* node);
  // Afterimages of a player's model made ahead: a dodge and an invisible
  // player's flash each fade over two seconds, so a few show at once.
  static constexpr size_t kReadyAfterimages = 4;
  // Makes spare afterimages of `source`'s model until `count` exist.
  void ReadyAfterimages(const BrelModelNode& source, size_t count);
  void AddAfterimage(const BrelModelNode& source);
  // Room under the anchor for every node made so far.
  void ReserveAnchor();
  void Afterimage(const CCharacter& c);
  void BallAfterimage(const CBall& ball);
  void StartSound(const CPlayer& p, std::string_view action);
  // The players' tints and hiding, and the ice blocks, as this step leaves
  // them.
  void FollowLooks(const CMatchWorld& world);

  BrelNode m_anchor{"ItemPresentation"};
  int32_t m_fps;
  int32_t m_localTeam;
  std::vector<std::pair<Key, CThrottledEffectNode*>> m_lasting;  // in the keys' order
  std::vector<std::pair<Key, CThrottledEffectNode*>> m_lastingNext;  // the step's new list, kept for its capacity
  std::vector<SSpareEffect> m_spareEffects;
  std::vector<std::pair<Key, BrelVec3>> m_want;  // this step's lasting effects, kept for its capacity
  std::vector<SOneShot> m_oneShots;
  std::vector<std::unique_ptr<CAfterimageNode>> m_afterimages;
  std::vector<std::unique_ptr<CAfterimageNode>> m_spareAfterimages;  // faded, kept to show again
  std::unique_ptr<BrelModelNode> m_ballModel;  // the source of the ball's afterimages, never shown
  CSeenTable<int32_t, SSeenPlayer> m_seen;                         // by player id
  CSeenTable<int32_t, std::pair<BrelVec3, int32_t>> m_fakeBoxes;  // group id: place, frames left
  std::vector<std::string_view> m_made;    // the tables' own texts
  std::vector<std::string_view> m_sounds;  // likewise
  std::function<void()> m_goalBoxHint;
  std::vector<std::pair<int32_t, std::unique_ptr<BrelModelNode>>> m_ice;  // by player id
  std::vector<std::unique_ptr<BrelModelNode>> m_spareIce;                 // melted, kept to stand again
  CSeenTable<std::tuple<int32_t, int32_t, int32_t>, int> m_seenMarks;  // kind, id, item: timed effects
  std::vector<int32_t> m_looked, m_lookedNow;  // players whose figure an item tints or hides (by id)
  std::vector<SRosterEntry> m_roster;           // this step's, kept for its capacity
  const CMatchWorld* m_rosterWorld = nullptr;   // the world and actors version it was taken from
  uint64_t m_rosterVersion = 0;
  std::vector<const CCharacter*> m_itemMembers;  // likewise
  CItemScreenEffects m_screen;
};
