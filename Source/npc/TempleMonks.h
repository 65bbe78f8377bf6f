#pragma once
// The temple map's monks: the chief monk behind the gate, whom an item
// sends to ride behind a player; the defending monk, who walks his path
// and kicks balls away when the ball touches his grounds; the monk
// shooter, who catches and throws; the training monk, who jumps between
// his spots; and the sleeping monk, who snores on a seat and walks to
// another when the ball wakes him.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "npc/NpcBallHolder.h"
#include "npc/NpcReactions.h"

class CActionRegistry;

class CChiefMonk : public CMapNpc {
 public:
  static constexpr int32_t kEffectId = 7001;
  static constexpr float kFlyPace = 0.12f;  // units a step while flying

  explicit CChiefMonk(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CChiefMonk"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}
  // A goal whose last toucher is his player sends him home.
  void OnBallEvent(int32_t code) override;
  // Opens the gate and sends the monk from home to `targetId`.
  void Place(const BrelVec3& position, float yaw, int32_t targetId, int32_t id) override;

  bool GateOpen() const { return m_bGateOpen != 0; }
  const BrelVec3& HomePosition() const { return m_homePosition; }
  CPlayer* Player(int32_t id) const;
  void GiveEffect(CCharacter& to) const;
  using CMapNpc::TakeEffect;
  void TakeEffect(CCharacter& from) const;
  void GoHome();

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  BrelVec3 m_homePosition;
  float m_homeYaw = 0.0f;
  uint8_t m_bGateOpen = 0;
};

class CDefenceMonk : public CNpcBallHolder {
 public:
  static constexpr float kRunPace = 0.06f;

  explicit CDefenceMonk(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CDefenceMonk"; }
  const std::string& CharacterName() const override;
  bool LoadXml(const std::string& path);
  // The next point in the walking direction; -1 at either end.
  int32_t NextPoint();
  bool IsOnMaterial() const;
  void ClearSurface() { m_strSurface.clear(); }

  const std::vector<SNpcSeat>& Path() const { return m_path; }
  const SNpcSeat& CurrentPoint() const { return m_curPoint; }
  int32_t PointIndex() const { return m_nPointIndex; }
  using CNpcBallHolder::Step;
  int32_t Step() const { return m_nStep; }
  void SetStep(int32_t s) { m_nStep = s; }
  const std::vector<std::string>& Materials() const { return m_materials; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  std::vector<SNpcSeat> m_path;
  SNpcSeat m_curPoint;
  int32_t m_nPointIndex = 0;
  int32_t m_nStep = 0;
  std::vector<std::string> m_materials;
};

class CMonkShooter : public CNpcBallHolder {
 public:
  explicit CMonkShooter(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CMonkShooter"; }
  const std::string& CharacterName() const override;

 protected:
  void SaveType(CStateWriter& out) const override { SaveHold(out); }
  bool RestoreType(CStateReader& in) override {
    RestoreHold(in);
    return in.Ok();
  }
};

class CTraningMonk : public CMapNpc {
 public:
  struct SSpot {
    std::string name;
    BrelVec3 position;
    float yaw = 0.0f;
    std::vector<std::string> path;
  };

  explicit CTraningMonk(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CTraningMonk"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}
  bool LoadXml(const std::string& path);
  // Draws the next spot among those the current one lists and gives the
  // turn to face it (the current spot stays when it lists none).
  float PickNextSpot();
  const SSpot& CurrentSpot() const { return m_curSpot; }
  const std::map<std::string, SSpot>& Spots() const { return m_spots; }
  // Splits at `sep`, dropping empty pieces (spaces stay in the names).
  static std::vector<std::string> SplitNames(const std::string& text, char sep);

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  std::map<std::string, SSpot> m_spots;
  SSpot m_curSpot;
};

class CSleepMonk : public CMapNpc, public INpcSeatHolder {
 public:
  static constexpr float kWalkPace = 0.05f;

  explicit CSleepMonk(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CSleepMonk"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}
  int32_t HeldSeat() const override { return m_walk.seat; }
  bool OwnSeat(SNpcSeat& out) const override {
    out = m_home;
    return true;
  }
  // False when no free seat 5 away is found (he sleeps on).
  bool PickFreeSeat(float& turn) { return m_walk.Pick(*this, turn); }
  bool HasArrived() const { return m_walk.Reached(*this, 0.8f); }
  bool MayWake(bool ballNear) { return m_walk.MayWake(ballNear); }
  const SNpcSeat& Seat() const { return m_walk.target; }
  const SNpcSeat& Home() const { return m_home; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  void SurfaceReaction();
  SNpcSeat m_home;
  SNpcSeatWalk m_walk;
};

std::unique_ptr<CMapNpc> CreateChiefMonk(const CNpcSpawnInfo& spawn);
std::unique_ptr<CMapNpc> CreateDefenceMonk(const CNpcSpawnInfo& spawn);
std::unique_ptr<CMapNpc> CreateMonkShooter(const CNpcSpawnInfo& spawn);
std::unique_ptr<CMapNpc> CreateTraningMonk(const CNpcSpawnInfo& spawn);
std::unique_ptr<CMapNpc> CreateSleepMonk(const CNpcSpawnInfo& spawn);
void RegisterTempleMonkActions(CActionRegistry& r);
