#pragma once
// The crowds: the map crowd sits on the map's seats, turns toward the ball,
// catches and throws it back, cheers, boos, walks to other seats, and its
// dog chases a player an item sends it after; the common crowd wanders in
// move areas and plays its idle and random actions. Each crowd is an actor
// group that reads its XML file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor/ActorGroup.h"
#include "actor/ItemNpcs.h"
#include "npc/NpcBase.h"
#include "npc/NpcReactions.h"

class CActionRegistry;
class CMapInfo;
class CSpectatorGroup;

struct SSpectatorAction {
  int32_t kind = 0;  // 0 none, 1 move, 2 eye-catch, 3 cheer, 4 boo, 5 bored
  int32_t group = 1;
  std::vector<std::string> animations;
};

struct SSpectatorSetup {
  std::string resource, name, type;
  BrelVec3 areaMin{-100.0f, 0.0f, -100.0f}, areaMax{100.0f, 0.0f, 100.0f};
  int32_t areaType = 0;
  float defaultAngle = 0.0f;  // radians
  int32_t team = -1;
  std::string defaultAnimation = "noaction_P";
  float defaultActionTime = -1.0f;
  bool dropsEnabled = false;
};

class CSpectatorBase : public CMapNpc, public IItemChaser {
 public:
  // Control state codes.
  enum : int32_t { kIdle = 0, kWalking = 1, kPlaying = 2, kTurning = 6, kAttacking = 8, kWaiting = 9,
                   kCheering = 11, kBooing = 12, kBored = 13 };

  CSpectatorBase(SActorContext& ctx, const SSpectatorSetup& setup);
  const std::string& CharacterName() const override { return m_name; }
  void UpdateNpc(float dt) override;

  bool IsDog() const { return m_strGroup == "Dog"; }
  bool AddAction(const SSpectatorAction& a);
  static int32_t ParseActionKind(const std::string& text);
  const std::vector<SSpectatorAction>& Actions() const { return m_actions; }
  // Its actions' animations, and those its own actions play, looked up
  // once it has them all.
  void PrepareAnimations() const;
  virtual void DoRandomAction();
  virtual void PickTarget() = 0;
  void StartMove(const std::string& animation);
  void StartNamed(int32_t control, const char* state, const std::string& animation);
  void TouchBall();
  void CatchBall();
  void ThrowBallTo(int32_t type);
  void ReleaseBallTowards(const BrelVec3& point);
  bool RunToTargetActor(CCharacter* actor, int32_t value) override;
  // Back to the idle state of its kind.
  void ToIdle(CAction& from);

  int32_t Control() const { return m_nControl; }
  void SetControl(int32_t c) { m_nControl = c; }
  bool Busy() const { return m_bBusy != 0; }
  void SetBusy(bool b) { m_bBusy = b ? 1 : 0; }
  int32_t HoldFlag() const { return m_nHold; }
  void SetHoldFlag(int32_t h) { m_nHold = h; }
  float Timer() const { return m_fTimer; }
  void SetTimer(float t) { m_fTimer = t; }
  const SNpcSeat& Seat() const { return m_seat; }
  CCharacter* TargetActor() const;
  void SetTargetActor(CCharacter* c);
  float WaistAngle() const { return m_fWaistAngle; }
  void SetWaistAngle(float a) { m_fWaistAngle = a; }
  bool DropArmed() const { return m_bDropArmed != 0; }
  void SetDropArmed(bool on) { m_bDropArmed = on ? 1 : 0; }
  int32_t AutoDropType() const { return m_nAutoDropType; }
  float DefaultActionTime() const { return m_fDefaultActionTime; }
  const std::string& DefaultAnimation() const { return m_strDefaultAnimation; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;
  // A point of the move area: two float draws for an area, one for a line.
  BrelVec3 AreaPoint();

  std::string m_name;
  std::vector<SSpectatorAction> m_actions;
  SNpcSeat m_seat;
  int32_t m_nTargetKind = 0, m_nTargetId = -1;
  uint8_t m_bDropArmed = 0;
  int32_t m_nAutoDropType = -1;
  float m_fWaistAngle = 0.0f;
  float m_fDefaultActionTime = -1.0f;
  float m_fDefaultAngle = 0.0f;
  BrelVec3 m_areaMin, m_areaMax;
  int32_t m_nAreaType = 0;
  std::string m_strDefaultAnimation;
  int32_t m_nControl = 0;
  uint8_t m_bBusy = 0;
  int32_t m_nHold = 0;
  float m_fTimer = 0.0f;
};

class CSpectator : public CSpectatorBase {
 public:
  static constexpr int kMaxSeatDraws = 64;  // more figures than free seats

  CSpectator(SActorContext& ctx, const SSpectatorSetup& setup, CSpectatorGroup& group);
  const char* GetRuntimeClass() const override { return "CSpectator"; }
  int32_t GetActorKind() const override { return 5; }
  void DoRandomAction() override;
  void PickTarget() override;
  // Creates (and returns) the idle action.
  CAction* AttachMarkersToHud() override;
  void Reset() override;
  int32_t SeatIndex() const { return m_nSeat; }
  // The drop pool and auto-drop type of the match's rule and team size.
  void LoadDropTable(const BREL_CXmlElemList& itemDrops);

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  CSpectatorGroup& m_group;
  int32_t m_nSeat = -1;
};

class CCommonSpectator : public CSpectatorBase {
 public:
  CCommonSpectator(SActorContext& ctx, const SSpectatorSetup& setup);
  const char* GetRuntimeClass() const override { return "CCommonSpectator"; }
  int32_t GetActorKind() const override { return 8; }
  void PickTarget() override;
  CAction* AttachMarkersToHud() override;
  void Reset() override {}
};

class CSpectatorGroupBase : public CActorGroup {
 public:
  CSpectatorGroupBase(SActorContext& ctx, const char* node, EMatchActorKind kind)
      : CActorGroup(node, kind, 0), m_ctx(ctx) {}
  void RefreshActions();
  virtual void Load(const std::string& /*path*/) {}

 protected:
  SActorContext& m_ctx;
};

class CSpectatorGroup : public CSpectatorGroupBase {
 public:
  explicit CSpectatorGroup(SActorContext& ctx)
      : CSpectatorGroupBase(ctx, "SpectatorRoot", static_cast<EMatchActorKind>(5)) {}
  void Load(const std::string& path) override;
  // Random actions every 15 seconds of frames, before the members step.
  void Step(CMatchWorld& world) override;
  void OccupySeat(int32_t s) { m_seats.push_back(s); }
  bool InRegister(int32_t s) const;
  void ReleaseSeat(int32_t s);
  // Taken by a spectator or by a map NPC that holds it.
  bool IsSeatTaken(int32_t s) const;
  // The map whose seats the crowd sits on (the context's when unset).
  void SetMap(const CMapInfo* map) { m_map = map; }
  int SeatCount() const;
  SNpcSeat SeatAt(int i) const;
  // Where the map's ball starts (the origin without a map).
  BrelVec3 BallStart() const;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;

 private:
  const CMapInfo* Map() const { return m_map != nullptr ? m_map : m_ctx.mapInfo; }
  std::vector<int32_t> m_seats;
  const CMapInfo* m_map = nullptr;
};

class CCommonSpectatorGroup : public CSpectatorGroupBase {
 public:
  explicit CCommonSpectatorGroup(SActorContext& ctx)
      : CSpectatorGroupBase(ctx, "CommonSpectatorController", static_cast<EMatchActorKind>(8)) {}
  void Load(const std::string& path) override;
};

const CActionRegistry& SpectatorActionRegistry();
