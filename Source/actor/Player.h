#pragma once
// CPlayer: the field player. Control, special-action and item records wait
// in its queues until its next update, which runs in a fixed order (action
// list, allowed-action mask, queues, fury, body physics, node update with
// the animation's root motion). Attributes, fury and its modifiers, the
// match statistics and the body's collision with the map are here too;
// everything a step can change is in the byte snapshot.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelPhyBaseGeom.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "actor/Appearance.h"
#include "actor/Character.h"

// The field player's action registry (filled with the movement and
// ball-control actions).
const CActionRegistry& PlayerActionRegistry();

// A statistic the player reports: kept in its counters and, on confirmed
// steps only, handed to the sink (room commands 22 / 23, quest and guide
// counters).
struct SStatRecord {
  int32_t statId = 0;
  int32_t value = 0;
  uint16_t frame = 0;
  uint16_t kind = 0;
};
static_assert(sizeof(SStatRecord) == 12);

class IPlayerEventSink {
 public:
  virtual ~IPlayerEventSink() = default;
  virtual void SendStatistic(int roomCommand, const SStatRecord& record) = 0;
  virtual void MatchEvent(int32_t code, bool valid) = 0;
};

struct SPlayerAttribute {
  float current = 0.0f;
  float base = 0.0f;
  int32_t byte1 = 0;
  int32_t byte2 = 0;
};

struct SFuryModifier {
  int32_t key = 0;
  float rate = 0.0f;
  int32_t remaining = 0;
};
// By item key; modifiers come and go while a match runs: their nodes are
// the match pool's.
using FuryModifierMap =
    std::map<int32_t, SFuryModifier, std::less<int32_t>, SMatchPoolAllocator<std::pair<const int32_t, SFuryModifier>>>;

// The player's description: ids, team, placement, the character data's
// attribute block (indexes 1, 3, 5 and 7 are percentages) and byte rows.
struct SPlayerSetup {
  uint32_t id = 0;
  int32_t statId = 0;
  int32_t team = 0;
  std::string name;
  std::string model = "player";
  float attributes[12] = {1.0f, 50.0f, 50.0f, 50.0f, 0.9f, 50.0f, 1.1f, 20.0f, 1.0f, 1.0f, 5.0f, 0.0f};
  bool percentages = true;  // false: 1, 3, 5 and 7 are given as rates already
  uint8_t byteRow1[12] = {};
  uint8_t byteRow2[12] = {};
  float start[3] = {0.0f, 0.0f, 0.0f};
  float startYaw = 0.0f;
  // The map's placements of his start-list entry for "First", "Half" and
  // "Second" (placed: they are given). Without them "First" is the start
  // above and the second half mirrors it through the centre spot.
  struct SPlacement {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;
  };
  bool placed = false;
  SPlacement placements[3];
  bool computer = false;
  int32_t level = 1;
  int32_t configId = 1001;
  int32_t experience = 0;
  // The record's five slot words; the last is the front-cone cosine of
  // taking the ball.
  float slotWords[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f};
  // The character's default carried items (normal matches) and the three
  // items the match hands out; the ultimate action's item id.
  int32_t defaultItems[3] = {0, 0, 0};
  int32_t initialItems[3] = {0, 0, 0};
  int32_t ultimateId = 0;
};

// Allowed-action mask of a body action (the table's "ActionEnd" row for
// names it does not list).
uint32_t ActionMaskOf(const char* bodyAction);
// Room for an item's targets (every seat, both keepers and an NPC group)
// in the scratch the item uses share, taken when a player is made: the
// first item used in a match allocates nothing for them.
constexpr size_t kItemTargetRoom = 32;
void ReadyItemTargetScratch();

class CPlayer : public CCharacter {
 public:
  static constexpr int kHandlerCount = 17;
  static constexpr uint32_t kDefaultMask = 0x60000;

  CPlayer(SActorContext& ctx, const SPlayerSetup& setup);
  ~CPlayer() override;
  const char* GetRuntimeClass() const override { return "CPlayer"; }

  // ---- IMatchActor ----
  int32_t Id() const override { return static_cast<int32_t>(m_id); }
  int32_t GetActorKind() const override { return 1; }
  void Step(CMatchWorld& world) override;
  void AddControl(const SMatchCommand& record) override;
  void AddSAControl(const SActionRecord& record) override;
  void AddItemControl(const SActionRecord& record) override;
  void ResetForKickOff(CMatchWorld& world, bool withBall) override;
  void PlaceForHalf(const char* half) override { PlaceForHalfName(half); }
  void OnMatchEnd() override;

  // ---- Update ----
  void UpdatePlayer(float dt);
  void UpdateActionMask();
  bool IsActionAllowed(uint32_t mask) const { return (m_actionMask & mask) != 0; }
  bool HasEffectFlag(uint32_t mask) const { return (m_effectFlags & mask) != 0; }
  uint32_t ActionMask() const { return m_actionMask; }
  uint32_t EffectFlags() const { return m_effectFlags; }
  void SetEffectFlags(uint32_t f) { m_effectFlags = f; }
  CAction* Layer(int n) const { return GetAction(n); }
  // The body action's name ("" without one).
  const char* BodyActionName() const;

  bool PlaceForHalfName(const char* half);
  void Reset() override;
  void ResetPose(const BrelVec3& position, float yaw);
  // Where the player starts (its placement for the current half).
  const BrelVec3& StartPosition() const { return m_start; }
  float StartYaw() const { return m_startYaw; }
  void SnapToGround() override;

  // ---- Control handlers (index order of the table) ----
  // Runs handler `index` with the record's point and flag; false (nothing
  // done) for an index outside 0..16 or a handler this build lacks.
  bool RunHandler(int index, const float point[3], uint8_t flag);
  void RunToward(const float* p, uint8_t flag);
  void SetMoveAngle(const float* p, uint8_t flag);
  void StopMoving(const float* p, uint8_t flag);
  void DashOn(const float* p, uint8_t flag);
  void DashOff(const float* p, uint8_t flag);
  void MoveToPosition(const float* p, uint8_t flag);
  void AimStraightAhead(const float* p, uint8_t flag);
  void FaceTowards(const float* p, uint8_t flag);
  void DoKick(const float* p, uint8_t flag);
  // Kicks and passes (KickCommands.cpp).
  void StartKickCharge(const float* p, uint8_t flag);
  void ChoosePassDirection(const float* p, uint8_t flag);
  void ShootAt(const float* p, uint8_t flag);
  void PassBall(const float* p, uint8_t flag);
  void PassToActor(const float* p, uint8_t flag);
  // The match index x names no player: a record from a peer or a stale
  // one; logged on confirmed steps.
  void RefuseIndex(const char* what, float x) const;
  struct SKickResult {
    float power = 0.0f;
    float angle = 0.0f;  // radians
  };
  // Final power and sideways deviation of a launch of kind 0..4.
  void ApplyKickModifiers(int32_t kind, SKickResult& result);
  // Effect knock-downs, separation of bodies closer than 0.8, unmarked flag.
  void ResolveBodyContacts();
  // The player's ball carried in his hands or on his head (not at the feet).
  bool BallCarried() const;
  void ShowEmote(const float* p, uint8_t flag);
  void FillFury(const float* p, uint8_t flag);
  void UltimateCommand(const float* p, uint8_t flag);

  // ---- Match items, special and ultimate actions ----
  // 0 applied; 1 no items in this room; 2 nothing carried; 3 not the first
  // carried item, the goal pause, or an id without an item setting; 5 the
  // quest forbids it. The random-items record (practice) draws an item
  // per item slot instead: 0, or 3 outside practice.
  int32_t ApplyItemEffect(int32_t id);
  void AddRandomMatchItem();
  // Checks, pays for and starts a special action (ids 1000..3006).
  void UseSpecialAction(int32_t id);
  // Special 2006: a pass to the teammate faced best, and a short boost to
  // every teammate.
  void TeamPass();
  void UseUltimateAction();
  // The ultimate action from the match set-up (every client the same).
  int32_t GetUltimateActionId() const { return m_ultimateId; }
  void SetUltimateActionId(int32_t id) { m_ultimateId = id; }
  void SetEffectBits(uint32_t bits, bool on) { m_effectFlags = on ? (m_effectFlags | bits) : (m_effectFlags & ~bits); }
  void SetColor(float r, float g, float b, float a) { m_color[0] = r, m_color[1] = g, m_color[2] = b, m_color[3] = a; }
  const float* Color() const { return m_color; }
  bool BodyPhysics() const { return m_bodyPhysics != 0; }

  // ---- Attributes, fury, statistics ----
  float GetAttribute(int index) const { return m_attributes[static_cast<size_t>(index) % 12].current; }
  const SPlayerAttribute& Attribute(int index) const { return m_attributes[static_cast<size_t>(index) % 12]; }
  void SetAttributeBase(int index, float base);
  void AddEffect(const SItemEffectRecord& e) override;
  void RemoveEffectAt(int index, SItemEffectRecord* out) override;
  void TakeEffect(int32_t id, SItemEffectRecord* out) override;
  float Fury() const { return m_fury; }
  void SetFury(float f) { m_fury = f; }
  void ChangeFury(float amount, int32_t sourceKey);
  void UpdateFury(float dt);
  void AddFuryModifier(const SFuryModifier& m);
  void StepFuryModifiers();
  const FuryModifierMap& FuryModifiers() const { return m_furyModifiers; }
  bool MaxFuryShown() const { return m_maxFuryShown != 0; }
  int32_t ExpressionFrame() const { return m_expressionFrame; }
  // The string id of the emote the bubble shows, -1 none.
  int32_t EmoteText() const { return m_emoteText; }
  // The arrows last shown: source key and the kind bits since it changed.
  int32_t ArrowSource() const { return m_arrowSource; }
  uint32_t ArrowKinds() const { return m_arrowKinds; }
  bool ArrowsUp() const { return m_arrowsUp != 0; }
  void ShowAttributeArrows(int32_t sourceKey, uint32_t kindBits, bool up);
  int32_t GetLevelBand() const;
  static int32_t LevelBand(int32_t level);
  void SendEvent(int32_t kind, int32_t value);
  void ReportMatchEvent(int32_t kind, int32_t flag);
  // The match event code of a statistic of `kind` (flag as SendEvent's
  // value) for a player of `team`; 31 and not valid for other kinds.
  static int32_t MatchEventCode(int32_t kind, int32_t flag, int32_t team, bool* valid = nullptr);
  // The counters SendEvent keeps, by index: goals, own goals, assists,
  // passes, balls won, pushes, specials used, items used, item boxes.
  enum EStat : int { kStatGoals = 0, kStatOwnGoals = 1, kStatAssists = 2, kStatItemsUsed = 7 };
  // The statistic the broadcast's hooks take for counter `index` (-1 none).
  static int BroadcastStat(int index);
  const int32_t* Stats() const { return m_stats; }
  float StatKind6Sum() const { return m_statKind6Sum; }
  void SetEventSink(IPlayerEventSink* s) { m_sink = s; }
  void SetStatisticsOn(bool on) { m_statisticsOn = on; }

  // ---- Body collision and ground contact ----
  struct SContact {
    BrelVec3 point, direction;
    float depth = 0.0f;
  };
  bool StepBodyPhysics(bool enabled);
  void UpdateCollisionShapes();
  void ApplyVelocity();
  bool FollowGround();
  bool CollideWithMap();
  void ApplyContacts();
  void AddContact(const SContact& c);
  bool SetCollisionRadius(float radius);
  bool IntersectSegment(const BrelVec3& from, const BrelVec3& to, float& t) const;
  float CollisionRadius() const { return m_radius; }
  const BrelVec3& BodyPosition() const { return m_bodyPos; }
  const std::string& GroundMaterial() const { return m_groundMaterial; }
  int ContactCount() const { return static_cast<int>(m_contacts.size()); }
  const SContact& ContactAt(int i) const { return m_contacts[static_cast<size_t>(i)]; }
  void SetBodyPhysics(bool on) { m_bodyPhysics = on ? 1 : 0; }

  // ---- Fields the actions share ----
  float targetX = 0.0f, targetZ = 0.0f;
  float moveAngle = 0.0f;
  float speedFactor = 1.0f;
  float kickPower = 0.0f;
  float runSpeed = 0.0f;
  float holdStep = 0.0f;
  uint8_t unmarked = 0;
  uint8_t designatedReceiver = 0;
  uint8_t passTarget = 0;
  int32_t kickOrigin = 17;  // 10 shot, 11 pass, 12 kick button, 17 none
  uint8_t attackEnabled = 1;
  uint8_t markingIndicator = 0;
  int32_t sex = 1;
  float FrontCone() const { return m_slotWords[4]; }
  bool IsComputer() const { return m_computer != 0; }
  // Driven by a computer-player controller: the computer flag of its set-up
  // (what the statistics and the keepers read) or a controller the match
  // attached (a room's computer seats).
  bool ControlledByComputer() const { return m_computer != 0 || m_aiControlled != 0; }
  void SetAiControlled(bool on) { m_aiControlled = on ? 1 : 0; }
  int32_t UltimateId() const { return m_ultimateId; }
  int32_t Level() const { return m_level; }

  size_t QueuedControls() const { return m_controls.size(); }

  // Dresses the player from its match record's twelve ids; the scene and
  // the item lookup stay with the player so its end gives the model groups
  // back exactly as they were loaded.
  void ApplyAppearance(const AppearanceSlots& slots, const IAppearanceItems& items,
                       std::unique_ptr<IAppearanceScene> scene);
  const CAppearance& Appearance() const { return m_appearance; }
  // His side's colour (0xRRGGBB) over the shirt and shorts he wears, so the figures
  // tell the sides apart in their own clothes; kept over a later dressing.
  // A matter of drawing only: nothing of the match state reads it.
  void WearSideColour(uint32_t rgb);
  bool WearsSideColour() const { return m_sideColour != 0; }
  // The side's colour his shirt and shorts show (0xRRGGBB; 0: their own).
  uint32_t SideColour() const { return m_sideColour & 0xFFFFFFu; }

 protected:
  void SaveOwn(CStateWriter& out) const override;
  bool RestoreOwn(CStateReader& in) override;

 private:
  void DrainQueues();
  bool QuestAllows(int code) const;

  uint32_t m_id;
  int32_t m_statId;
  std::array<SPlayerAttribute, 12> m_attributes{};
  float m_fury = 0.0f;
  FuryModifierMap m_furyModifiers;
  uint8_t m_maxFuryShown = 0;
  int32_t m_expressionFrame = 0;
  int32_t m_arrowSource = 0;
  uint32_t m_arrowKinds = 0;
  uint8_t m_arrowsUp = 0;
  // kind-0 nonzero, kind-0 zero, kinds 1..4, kind 6 count, kind 5, kind 9.
  int32_t m_stats[9] = {};
  float m_statKind6Sum = 0.0f;
  int32_t m_statKind7Sum = 0;
  IPlayerEventSink* m_sink = nullptr;
  bool m_statisticsOn = true;

  uint32_t m_effectFlags = 0;
  uint32_t m_actionMask = kDefaultMask;
  // The body action's mask as last looked up, by its registry id and name
  // (an action the registry did not make is looked up every time).
  ActionId m_maskActionId = nullptr;
  const char* m_maskActionName = nullptr;
  uint32_t m_maskOfAction = kDefaultMask;
  std::vector<SMatchCommand> m_controls;
  std::vector<SActionRecord> m_saQueue;
  std::vector<SActionRecord> m_itemQueue;
  float m_slotWords[5] = {};
  BrelVec3 m_start, m_firstStart;
  float m_startYaw = 0.0f, m_firstYaw = 0.0f;
  // The map's placements (First, Half, Second) when the builder gave them.
  bool m_placed = false;
  SPlayerSetup::SPlacement m_placements[3];
  int32_t m_attackSide = 0;
  uint8_t m_computer = 0;
  uint8_t m_aiControlled = 0;  // set once at the build, never changes in a match
  int32_t m_level = 1;
  int32_t m_configId = 1001;
  int32_t m_experience = 0;
  int32_t m_bubbleCountdown = 0;
  int32_t m_emoteText = -1;
  int32_t m_ultimateId = 0;

  // Body.
  float m_radius = 0.5f;
  BrelSharedPtr<BrelPhyBaseGeom> m_lowerRing, m_upperRing, m_probe;
  BrelMat4 m_lowerMatrix, m_upperMatrix;
  BrelVec3 m_bodyPos;
  int32_t m_groundCounter = 0;
  std::string m_groundMaterial;
  std::vector<SContact> m_contacts;
  uint8_t m_bodyPhysics = 1;
  // The tint specials and items give: what this client shows (it may
  // depend on the local player's team), so not part of the match state.
  float m_color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  mutable BrelTriColResBuf m_hits{8};
  mutable BrelTriColResBuf m_hitsUpper{8};
  // An item's targets while its effects land (scratch, kept for its capacity).
  std::vector<CCharacter*> m_itemTargets;

  CAppearance m_appearance;
  const IAppearanceItems* m_appearanceItems = nullptr;
  std::unique_ptr<IAppearanceScene> m_appearanceScene;
  void RecolourKit();
  uint32_t m_sideColour = 0;  // 0xRRGGBB with bit 24 set; 0: his clothes' own
};

// The actor as a player (null for any other), told by its kind.
inline const CPlayer* AsPlayer(const IMatchActor& a) {
  const CCharacter* c = a.AsCharacter();
  return c != nullptr && c->GetActorKind() == 1 ? static_cast<const CPlayer*>(c) : nullptr;
}
