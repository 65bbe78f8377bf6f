#pragma once
// What the match HUD reads of the running match: the game mode's kind and
// timing, the local player, the ball, the current camera and the map's
// goals. The program's view reads the running mode (ModeHudView.h); tests
// give fixture states. Presentation only: nothing here feeds back into the
// simulation.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelVec3.h"

class BrelNode;

struct SHudGoal {
  BrelVec3 position;
  BrelVec3 direction;
  int32_t team = 0;
};

// The mission process's counter: a value out of a target (target 0: the
// value alone), or a text of its own (the goals "a:b").
struct SHudCounter {
  bool text = false;
  int32_t value = 0, of = 0;
  std::string label;
  bool operator==(const SHudCounter&) const = default;
};

// A figure or the ball as the minimap shows it.
struct SHudMark {
  BrelVec3 position;
  int32_t team = -1;  // 0 or 1; -1 the ball
  bool self = false;  // the local player
};

class IHudMatchView {
 public:
  virtual ~IHudMatchView() = default;
  // 1 match, 2 practice, 3 mission, 4 quest.
  virtual int ModeKind() const = 0;
  virtual bool IsReplay() const = 0;
  virtual int32_t Fps() const { return 60; }
  // The match's game-type code (rule table entry).
  virtual int32_t GameTypeCode() const { return 0; }

  // ---- Timing ----
  virtual bool MatchRunning() const = 0;
  // 2 half-time break, 4 ended, else playing.
  virtual int32_t ModeState() const = 0;
  virtual int32_t PeriodFrames() const = 0;  // P
  virtual int32_t BreakFrames() const = 0;   // B
  virtual int32_t StartFrame() const { return 0; }  // S
  virtual int32_t TotalFrames() const = 0;   // L, -1 without a time limit
  virtual bool HasHalfTime() const = 0;
  virtual int32_t FadeSeconds() const { return 3; }
  // The client's match frame counter.
  virtual uint32_t MatchFrame() const = 0;

  // ---- Score ----
  virtual int32_t Goals(int team) const = 0;

  // ---- The local player ----
  virtual bool HasSelf() const = 0;
  virtual int32_t SelfTeam() const = 0;
  virtual float SelfFury() const = 0;
  virtual float FuryMax() const { return 1000.0f; }
  virtual float SelfKickPower() const = 0;
  virtual float SelfKickMax() const = 0;  // attribute 2
  virtual bool SelfHoldsBall() const = 0;
  virtual BrelVec3 SelfPosition() const = 0;

  // ---- The ball ----
  // The ball's scene node (null without a ball).
  virtual const BrelNode* BallNode() const = 0;
  virtual bool BallRendered() const { return BallNode() != nullptr; }
  // The team of the ball's holder, -1 when nobody (or no player) holds it.
  virtual int32_t BallHolderTeam() const = 0;

  // ---- Camera ----
  virtual bool HasCamera() const = 0;
  virtual int32_t CameraKind() const = 0;
  virtual bool CameraAutoFocus() const = 0;
  // 1 a player, 2 the ball, other values none.
  virtual int32_t CameraTargetState() const = 0;
  // Grows when a camera key asks the current camera to name itself again.
  virtual uint32_t CameraNameAsked() const { return 0; }

  // ---- Mission ----
  // False while the running process shows no counter.
  virtual bool MissionCounter(SHudCounter& out) const {
    (void)out;
    return false;
  }

  // ---- Map ----
  virtual std::vector<SHudGoal> MapGoals() const { return {}; }
  // Every field player and keeper, then the ball (none without it).
  virtual void MiniMapMarks(std::vector<SHudMark>& out) const { out.clear(); }
  // A tuning value by id (the shooting hint's 1101 to 1104).
  virtual float SettingValue(int32_t id) const {
    (void)id;
    return 0.0f;
  }
};
