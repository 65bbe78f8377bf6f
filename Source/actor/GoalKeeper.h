#pragma once
// CGoalKeeper: the computer-controlled keeper of one team. It guards a line
// in front of its goal, follows the ball sideways, runs back to its post,
// and when the ball comes within reach decides catch, punch or miss,
// standing or diving, with exactly one draw of the match generator. A
// caught ball is held, then thrown to a team-mate or kicked upfield. The
// behaviour over time is its actions (KeeperActions.cpp).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelTriColResBuf.h"
#include "actor/Character.h"
#include "data/GoalkeeperAITable.h"

class CBall;
class CMapInfo;
class CPlayer;

// One half's placement of a keeper.
struct SKeeperHalf {
  BrelVec3 position;
  float angle = 0.0f;  // radians, the facing at the post
  float throwAngleMin = 0.0f, throwAngleMax = 0.0f;  // radians
  float passRadiusMin = 0.0f, passRadiusMax = 0.0f;
  float throwKickRadius = 0.0f, defenceRadius = 0.0f;
  BrelVec3 boxMin, boxMax;  // the goal box the keeper dives in
  BrelVec3 goalDirection;   // into the pitch
};

struct SKeeperSetup {
  int32_t team = 0;
  std::string model = "gk_default";
  std::string name;
  std::string configFile;  // the configuration XML
  float hActiveLength = 3.0f, vActiveLength = 2.5f;
  float affectRadius = 4.0f, throwMaxPower = 30.0f, kickMaxPower = 40.0f;
  SKeeperHalf first, second;

  // The two keepers of the embedded default map.
  static SKeeperSetup DefaultMap(int32_t team);
  // One keeper per goalkeeper location of a loaded map description, in
  // its order: placements and goal boxes of both halves, the goal
  // direction of each half, the description's lengths, powers, model, name
  // and configuration file. Empty for a map without goalkeepers.
  static std::vector<SKeeperSetup> FromMap(const CMapInfo& map);
};

struct SSaveBonus {
  int32_t value = 0;
  int32_t itemId = 0;
  int32_t frames = 0;  // 0 or less: never expires
};

class CGoalKeeper : public CCharacter {
 public:
  struct SCatchEntry {
    int32_t catching = 0, punching = 0, missing = 0;
  };
  struct SAttr {
    float current = 0.0f, base = 0.0f;
  };

  CGoalKeeper(SActorContext& ctx, const SKeeperSetup& setup);
  const char* GetRuntimeClass() const override { return "CGoalKeeper"; }

  // ---- IMatchActor ----
  int32_t Id() const override { return m_team; }
  int32_t GetActorKind() const override { return 3; }
  void Step(CMatchWorld& world) override;
  void ResetForKickOff(CMatchWorld& world, bool withBall) override;
  void PlaceForHalf(const char* half) override;
  void OnGoal(int32_t scoringTeam) override;

  // ---- Configuration ----
  // False (values unchanged) when the file cannot be read or parsed.
  bool LoadConfig(const std::string& path);
  bool LoadConfigText(const std::string& xml);

  // ---- Frame ----
  using BrelModelNode::Update;  // the scene graph's update stays reachable
  void Update(float dt);
  void SnapToGround() override;
  void Reset() override;

  // ---- Queries ----
  float GetAttr(int index) const { return index >= 0 && index < 7 ? m_attrs[static_cast<size_t>(index)].current : 0.0f; }
  SAttr& Attr(int index) { return m_attrs[static_cast<size_t>(index)]; }
  // -1 nothing to do, 0 follow, 1 within reach (stand), 2 in the goal box (dive).
  int GetBallZone() const;
  bool IsFacingAway() const;
  bool IsBallBehind() const;
  bool IntersectBallPath(const BrelVec3& from, const BrelVec3& to, float& t) const;
  float Facing() const { return m_facing; }
  float HomeFacing() const { return m_homeFacing; }
  const BrelVec3& HomePosition() const { return m_home; }
  const BrelVec3& WorkLeft() const { return m_workLeft; }
  const BrelVec3& WorkRight() const { return m_workRight; }
  float HalfWidth() const { return m_halfWidth; }
  float HoldTime() const { return m_holdTime; }
  float ThrowTime() const { return m_throwTime; }
  float KickTime() const { return m_kickTime; }
  const SKeeperSetup& Setup() const { return m_setup; }
  const SKeeperHalf& Half() const { return m_half; }
  float RunDirection() const { return m_runDirection; }
  float TurnAngle() const { return m_turnAngle; }
  void SetTurnAngle(float a) { m_turnAngle = a; }
  int32_t PassTargetId() const { return m_passTargetId; }
  void SetPassTargetId(int32_t id) { m_passTargetId = id; }
  float AnimMark() const { return m_animMark; }
  void SetAnimMark(float m) { m_animMark = m; }
  CBall* Ball() const;
  const SCatchEntry& CatchEntry(int k, int b) const { return m_catch[static_cast<size_t>(k * 10 + b)]; }
  const SCatchEntry& JumpEntry(int j, int b) const { return m_jump[static_cast<size_t>(j * 10 + b)]; }
  float CatchHeight(int i) const { return m_catchHeights[static_cast<size_t>(i)]; }
  float JumpHeight(int i) const { return m_jumpHeights[static_cast<size_t>(i)]; }

  // ---- Decisions and movement ----
  void ReturnToPost();
  void FollowBall();
  void ClampToZoneEnd(const BrelVec3& end);
  void SetFacing(float a);
  void FaceTowards(const BrelVec3& p);
  void FaceActor(const CCharacter& c) { FaceTowards(c.Position()); }
  // The speed bucket 0..9 of the ball.
  int SpeedBucket() const;
  void ChooseSaveAction();
  void ChooseJumpSaveAction();
  void StartCatch(int k);
  void StartPunch(int k);
  void StartMiss(int k);
  void StartJumpCatch(int j);
  void StartJumpPunch(int j);
  void StartJumpMiss(int j);
  // The ball into the keeper's hands (the standing and the diving catch).
  void TakeBall(bool hold);
  void ReleaseBall(float power);
  void ThrowBallTo(const BrelVec3& p);
  void KickBallTo(const BrelVec3& p);

  // ---- Match items and map NPCs ----
  // An item effect's pairs with attribute 0..6 raise (and, taken off,
  // lower) the current value by base x rate; other pairs do nothing here.
  void AddEffect(const SItemEffectRecord& e) override;
  // The caller's `out` is left untouched.
  void RemoveEffectAt(int index, SItemEffectRecord* out) override;
  void TakeEffect(int32_t id, SItemEffectRecord* out) override;
  // The BigMama NPC standing at `from` hits the keeper: it turns to it,
  // drops a held ball forward and plays the hit.
  void OnHitByBigMama(uint32_t value, const BrelVec3& from);

  // ---- Goalkeeper AI table ----
  int32_t AttrModifyIndex() const { return m_attrModifyIndex; }
  int32_t AILevel() const { return m_level; }
  // The keeper's row of a set of the table (0 "RealVuge", 1 "AI", 2
  // "Goals") for `key`, from the game data (a test's own table when the
  // context names one); all zeros when the table, entry or key is missing.
  SAntiAIParams AntiAIRow(int set, int32_t key) const;
  // A toucher's share of the seven save chances: attribute j += sign x
  // attribute j x the row's factor j (the row of a person's level band, or
  // of a computer player's level).
  void ApplyToucherShare(const CPlayer& toucher, float sign);
  // The same with the "Goals" row of a score difference.
  void ApplyGoalsShare(int32_t difference, float sign);
  // The score's correction of the seven attributes (the "Goals" row of the
  // keeper's team's current score difference, 0 outside teams 0 and 1):
  // the goal handling of the normal and quest matches takes it off before
  // it counts a goal and puts it on again after.
  void CorrectForScore(float sign) { ApplyGoalsShare(m_ctx.ScoreDifference(m_team), sign); }
  // What the table adds to the catch (or punch) chance of a save decision
  // at speed bucket `bucket`, from the ball's last toucher and the score.
  int32_t AntiAIAdjustment(int bucket, bool punch) const;

  // ---- Save bonuses (match items) ----
  // False for a list index above 2.
  bool AddSaveBonus(int list, const SSaveBonus& entry);
  const std::vector<SSaveBonus>& SaveBonuses(int list) const { return m_bonus[static_cast<size_t>(list)]; }
  void StepSaveBonuses();

  void Describe(std::string& out) const override;

 protected:
  void SaveOwn(CStateWriter& out) const override;
  bool RestoreOwn(CStateReader& in) override;

 private:
  // The ground probe's contacts, kept so a reset allocates nothing.
  BrelTriColResBuf m_groundHits{8};
  void SetupZone();
  void PushAwayPlayers();
  int32_t SaveChance(int list, int32_t table, int32_t adjust) const;
  void SwitchBody(const char* name, int cls);
  // The throw or kick action toward `p` (the point travels as text).
  void ReleaseAction(const char* name, const BrelVec3& p);

  SKeeperSetup m_setup;
  SKeeperHalf m_half;
  BrelVec3 m_home;
  float m_homeFacing = 0.0f;
  BrelVec3 m_zoneLeft, m_zoneRight, m_zoneTop;
  BrelVec3 m_workLeft, m_workRight, m_workTop;
  float m_facing = 0.0f;
  BrelVec3 m_runTarget;
  float m_turnAngle = 0.0f;
  std::array<SCatchEntry, 30> m_catch{};
  std::array<SCatchEntry, 50> m_jump{};
  std::array<std::vector<SSaveBonus>, 3> m_bonus;
  std::array<float, 3> m_catchHeights{};
  std::array<float, 5> m_jumpHeights{};
  float m_runDirection = 0.0f;
  float m_halfWidth = 0.0f;
  float m_holdTime = 0.0f, m_throwTime = 0.0f, m_kickTime = 0.0f;
  float m_bodyRadius = 0.5f;
  int32_t m_passTargetId = -1;
  std::array<SAttr, 7> m_attrs{};
  int32_t m_level = 0, m_attrModifyIndex = 0;
  float m_animMark = 0.0f;
};

// The actor as a goalkeeper (null for any other), told by its kind.
inline const CGoalKeeper* AsKeeper(const IMatchActor& a) {
  const CCharacter* c = a.AsCharacter();
  return c != nullptr && c->GetActorKind() == 3 ? static_cast<const CGoalKeeper*>(c) : nullptr;
}

// The goalkeeper family's registry.
const CActionRegistry& KeeperActionRegistry();
