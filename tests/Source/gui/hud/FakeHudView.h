/*
 * Stands in for a running match so that HUD widgets can be driven without one. A test writes the
 * public fields and hands the object to the HUD by pointer, and the const getters return whatever
 * the fields hold at that moment. Nothing is computed from other fields or checked for
 * consistency, so a test that changes one value must also change those that belong with it.
 */
#pragma once
// A fixture match state for the HUD: every value the widgets read, set
// directly by the tests.
#include "gui/hud/HudMatchView.h"

struct CFakeHudView : IHudMatchView {
  int kind = 1;
  bool replay = false;
  int32_t fps = 60;
  int32_t gameType = 0;
  bool running = true;
  int32_t state = 0;
  // The defaults agree with each other: two periods of 600 and a break of 120 make 1320. The total
  // is not derived, so changing one means changing it too.
  int32_t period = 600, breakFrames = 120, start = 0, total = 1320;
  bool halfTime = true;
  uint32_t frame = 0;
  int32_t goals[2] = {0, 0};
  bool self = true;
  int32_t team = 0;
  float fury = 0, furyMax = 1000, power = 0, powerMax = 50;
  bool holds = false;
  BrelVec3 pos;
  const BrelNode* ball = nullptr;
  bool ballRendered = true;
  int32_t holderTeam = -1;
  bool camera = true;
  int32_t cameraKind = 6;
  bool autoFocus = false;
  int32_t targetState = 2;
  std::vector<SHudGoal> mapGoals;
  float settings[4] = {2, 12, -0.5f, 0.5f};
  bool counterShown = false;
  SHudCounter counter;
  std::vector<SHudMark> marks;

  int ModeKind() const override { return kind; }
  bool IsReplay() const override { return replay; }
  int32_t Fps() const override { return fps; }
  int32_t GameTypeCode() const override { return gameType; }
  bool MatchRunning() const override { return running; }
  int32_t ModeState() const override { return state; }
  int32_t PeriodFrames() const override { return period; }
  int32_t BreakFrames() const override { return breakFrames; }
  int32_t StartFrame() const override { return start; }
  int32_t TotalFrames() const override { return total; }
  bool HasHalfTime() const override { return halfTime; }
  uint32_t MatchFrame() const override { return frame; }
  // Masking keeps the index inside the array: 2 reads entry 0, and -1 reads entry 1.
  int32_t Goals(int t) const override { return goals[t & 1]; }
  bool HasSelf() const override { return self; }
  int32_t SelfTeam() const override { return team; }
  float SelfFury() const override { return fury; }
  float FuryMax() const override { return furyMax; }
  float SelfKickPower() const override { return power; }
  float SelfKickMax() const override { return powerMax; }
  bool SelfHoldsBall() const override { return holds; }
  BrelVec3 SelfPosition() const override { return pos; }
  const BrelNode* BallNode() const override { return ball; }
  bool BallRendered() const override { return ballRendered; }
  int32_t BallHolderTeam() const override { return holderTeam; }
  bool HasCamera() const override { return camera; }
  int32_t CameraKind() const override { return cameraKind; }
  bool CameraAutoFocus() const override { return autoFocus; }
  int32_t CameraTargetState() const override { return targetState; }
  std::vector<SHudGoal> MapGoals() const override { return mapGoals; }
  void MiniMapMarks(std::vector<SHudMark>& out) const override { out = marks; }
  // The counter is written even when the result is false, so a caller has to go by the result.
  bool MissionCounter(SHudCounter& out) const override {
    out = counter;
    return counterShown;
  }
  // Ids 1101 to 1104 map to entries 0 to 3, so 1103 reads -0.5; other ids give 0.
  float SettingValue(int32_t id) const override { return id >= 1101 && id <= 1104 ? settings[id - 1101] : 0.0f; }
};
