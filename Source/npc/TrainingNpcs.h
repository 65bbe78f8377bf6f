#pragma once
// The training ground's figures: the coach, who tells one gameplay tip
// after the other (a ". . ." bubble while he talks, the tip as his chat
// line), and the ball feeder, an animated figure. Neither plays, drops or
// reacts to the ball.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CCoach : public CMapNpc {
 public:
  static constexpr int32_t kCycleSteps = 900;
  static constexpr int32_t kTalkSteps = 150;

  explicit CCoach(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CCoach"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}

  int32_t TipId() const { return m_nTipId; }
  int32_t TipCounter() const { return m_nTipCounter; }
  int32_t FirstTipId() const { return m_nFirstTipId; }
  int32_t LastTipId() const { return m_nLastTipId; }
  bool BubbleShown() const { return m_bBubbleShown != 0; }
  // The tip ids: 2061 to 2066 for language 2052, else 2061 to 2075.
  static int32_t LastTipFor(int32_t languageCode) { return languageCode == 2052 ? 2066 : 2075; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  void Say(int32_t stringId);
  int32_t m_nTipId = 2061;
  int32_t m_nTipCounter = 0;
  int32_t m_nFirstTipId = 2061;
  int32_t m_nLastTipId = 2075;
  uint8_t m_bBubbleShown = 0;
};

class CBallman : public CMapNpc {
 public:
  explicit CBallman(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CBallman"; }
  const std::string& CharacterName() const override;
  void Reset() override {}
};

std::unique_ptr<CMapNpc> CreateCoach(const CNpcSpawnInfo& spawn);
std::unique_ptr<CMapNpc> CreateBallman(const CNpcSpawnInfo& spawn);
