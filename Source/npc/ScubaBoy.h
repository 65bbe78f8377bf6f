#pragma once
// The diver: when the ball lies on a ground material that names his dive,
// he waits ten seconds; if nobody has taken the ball meanwhile and it is
// still on that ground, he comes up under it, takes it and throws it back
// toward the middle of the pitch.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBallHolder.h"

class CActionRegistry;

class CScubaBoy : public CNpcBallHolder {
 public:
  static constexpr float kThrowFrame = 34.0f;
  // The throw's length in frames where no animation plays (headless).
  static constexpr float kHeadlessLength = 60.0f;

  explicit CScubaBoy(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CScubaBoy"; }
  const std::string& CharacterName() const override;
  void ThrowBall();

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;
};

std::unique_ptr<CMapNpc> CreateScubaBoy(const CNpcSpawnInfo& spawn);
void RegisterScubaBoyActions(CActionRegistry& r);

