#pragma once
// What the ball shows: its model, the direction arrow at the local player's
// feet toward a ball more than 5 units away, the flash on it as a field
// player takes it, the blob shadow under it, the
// trail of a kicked ball with the blue colour pulse of the super kicks, and
// the goal's flashes and sound. Presentation only: it reads the ball once
// per frame and writes nothing back, so the match hash never sees it.
#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelPhyBaseGeom.h"
#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "game/MatchSound.h"

class CBall;
class CMatchWorld;

// The ball as the presentation reads it each frame.
struct SBallLook {
  BrelVec3 position;  // the centre
  BrelVec3 velocity;  // units per frame
  BrelVec3 kickDir;
  int32_t kickType = 0;
  int32_t holderKind = 0;  // 0 free, 1 a field player, 3 a keeper
  int32_t holderId = -1;
  int32_t kickerTeam = -1;  // the last toucher's team when a field player
  float radius = 0.2f;
  float speedLimit = 0.04f;  // BallSpeedLimit: slower ends the trail
  bool disabled = false;
  // An invisible holder's look goes with the ball: his alpha, and hidden
  // while he is.
  float holderAlpha = 1.0f;
  bool hidden = false;
};
SBallLook LookOf(const CBall& ball, const CMatchWorld& world);

// What the ball's presentation needs of the match around it.
struct SBallContext {
  int modeKind = 1;
  int32_t missionState = 0;
  int32_t modeState = 0;  // 4 ended
  const BrelVec3* local = nullptr;  // the local player's position, null without one
  int32_t shadowTechnique = 0;       // real shadows (not 0) hide the blob
  // The ground under a point (segment down to -10); false: none found.
  bool (*ground)(const BrelVec3& from, float& y, void* user) = nullptr;
  void* groundUser = nullptr;
};

// The colour pulse of a super kick: mode -1 off (white), 0 red, 1 green,
// 2 blue pulse in that component; repeats every five updates.
struct SBallColorPulse {
  int32_t phase = 0;
  int32_t mode = -1;
  BrelColor Step();
};

// The trail of a launch by a field player of `team` with `kickType`.
const char* BallTrailFor(int32_t kickType, int32_t team);

class CBallPresentation {
 public:
  // worldParent: where the ball's model and effects hang (not owned);
  // hudRoot: where the goal's screen flashes go (may be null).
  CBallPresentation(BrelNode* worldParent, BrelNode* hudRoot, MatchSoundSink sound);
  ~CBallPresentation();
  CBallPresentation(const CBallPresentation&) = delete;
  CBallPresentation& operator=(const CBallPresentation&) = delete;

  void Update(const SBallLook& look, const SBallContext& ctx);
  // The blob shadow's own copy of the map's collision (the match's is the
  // simulation's, and its layer switch is part of every query), used when
  // the context names no ground. False, and flat ground, when the file
  // cannot be read.
  bool LoadGround(const char* collisionFile);
  // The highest surface of the ground copy under a point, down to -10.
  bool GroundUnder(const BrelVec3& from, float& y) const;
  // A goal was scored with the ball where `look` has it, into the gate
  // facing `gateDirection`; `goalEffect` is the map's (may be empty).
  void OnGoal(const SBallLook& look, float screenWidth, float screenHeight, const char* goalEffect = "",
              const BrelVec3& gateDirection = BrelVec3(0, 0, 1));

  // The match's clock (its frame number, at `fps` frames a second): the
  // goal's screen flashes then age by the match's frames, however many
  // times a frame their node is updated and however long a client waiting
  // for the network draws without a new frame. Without it they age by
  // each update's time. `stepsPerDraw` (optional) tells how many match
  // frames a drawn frame runs in a fast playback: the flashes then age by
  // that part of each frame, so a replay at four times speed shows them
  // as long as the match did.
  void SetMatchClock(std::function<uint32_t()> frame, int32_t fps, std::function<int32_t()> stepsPerDraw = nullptr) {
    m_matchFrame = std::move(frame);
    m_fps = fps > 0 ? fps : 30;
    m_stepsPerDraw = std::move(stepsPerDraw);
  }

  BrelModelNode* Model() const { return m_model; }
  BrelEffectNode* Arrow() const { return m_arrow; }
  BrelEffectNode* Shadow() const { return m_shadow; }
  BrelEffectNode* Trail() const { return m_trail; }
  BrelEffectNode* GetBallMark() const { return m_getBall; }
  // The last update's ball was just taken by a field player.
  bool JustTaken() const { return m_justTaken; }
  const BrelColor& Colour() const { return m_colour; }

 private:
  void StartTrail(const char* name, int32_t kickType);
  void EndTrail();

  BrelNode m_root{"BallPresentation"};
  BrelNode* m_hudRoot;
  std::function<uint32_t()> m_matchFrame;
  std::function<int32_t()> m_stepsPerDraw;
  int32_t m_fps = 30;
  MatchSoundSink m_sound;
  BrelModelNode* m_model = nullptr;
  BrelEffectNode* m_arrow = nullptr;
  BrelEffectNode* m_shadow = nullptr;
  BrelEffectNode* m_trail = nullptr;
  // The flash on the ball as a field player takes it (kept, played again).
  BrelEffectNode* m_getBall = nullptr;
  bool m_justTaken = false;
  SBallColorPulse m_pulse;
  BrelColor m_colour{1, 1, 1, 1};
  // The ball as the last frame left it.
  int32_t m_seenHolderKind = 0;
  int32_t m_seenHolderId = -1;
  BrelVec3 m_seenKickDir;
  bool m_seen = false;
  int32_t m_shadowCalls = 0;
  float m_shadowY = 0.05f;
  std::unique_ptr<BrelPhyMap> m_ground;
  mutable BrelPhySegment m_probe{BrelVec3(), BrelVec3()};
  mutable BrelTriColResBuf m_hits{8};
};
