#pragma once
// The diver: when the ball lies on a ground material that names his dive,
// he waits ten seconds; if nobody has taken the ball meanwhile and it is
// still on that ground, he comes up under it, takes it and throws it back
// toward the middle of the pitch.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;

class CScubaBoy : public CMapNpc {
 public:
  static constexpr float kThrowFrame = 34.0f;
  // The throw's length in frames where no animation plays (headless).
  static constexpr float kHeadlessLength = 60.0f;

  explicit CScubaBoy(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CScubaBoy"; }
  const std::string& CharacterName() const override;
  // A phase reset: he lets go of the ball at his next update.
  void Reset() override { m_bHoldsBall = 0; }

  bool HoldsBall() const { return m_bHoldsBall != 0; }
  void TakeBall();
  // The ball leaves his hands where it is (a throw that did not happen).
  void ReleaseBall();
  void ThrowBall();

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  uint8_t m_bHoldsBall = 0;
};

std::unique_ptr<CMapNpc> CreateScubaBoy(const CNpcSpawnInfo& spawn);
void RegisterScubaBoyActions(CActionRegistry& r);

// The animation time of a state that counts its steps: the controller's
// when it plays, else the steps at 30 frames a second (a headless match
// has no animation lengths).
float NpcAnimationTime(const CCharacter& c, int32_t steps);
