#include "present/BallPresentation.h"

#include <algorithm>
#include <string>

#include "Engine/app/BrelPack.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "present/PlayerPresentation.h"
#include "game/MatchWorld.h"

SBallLook LookOf(const CBall& b, const CMatchWorld& world) {
  SBallLook l;
  l.position = b.SimPosition();
  l.velocity = b.Velocity();
  l.kickDir = b.KickDirection();
  l.holderKind = b.HolderKind();
  l.holderId = l.holderKind == 0 ? -1 : b.HolderId();
  l.radius = b.Radius();
  l.speedLimit = b.Tuning().speedLimit;
  l.disabled = b.Disabled();
  const IMatchActor* toucher = b.LastToucherId() >= 0 ? world.FindPlayer(b.LastToucherId()) : nullptr;
  l.kickerTeam = toucher ? toucher->Team() : -1;
  l.kickType = b.KickType();
  if (const CCharacter* h = b.Holder(); h != nullptr && h->GetActorKind() == 1 &&
                                        static_cast<const CPlayer*>(h)->Find("Invisible") != nullptr) {
    l.holderAlpha = h->GetColor().a;
    l.hidden = !h->IsRender();
  }
  return l;
}

BrelColor SBallColorPulse::Step() {
  if (mode == -1) {
    phase = 0;
    return BrelColor(1, 1, 1, 1);
  }
  if (mode < 0 || mode > 2) return BrelColor(1, 1, 1, 1);
  phase += 3;
  const float v = BrelMath::Sin(static_cast<float>(phase % 15) * 0.1f);
  BrelColor c(1, 1, 1, 1);
  (mode == 0 ? c.r : mode == 1 ? c.g : c.b) = v;
  return c;
}

const char* BallTrailFor(int32_t kickType, int32_t team) {
  if (kickType == 3 || kickType == 9) return "eff_ball_shot_surper";
  // A pass to a teammate leaves stars.
  if (kickType == 7) return team == 1 ? "eff_ball_star_red" : "eff_ball_star_blue";
  return team == 1 ? "eff_ball_shot_s_red" : "eff_ball_shot_s";
}

namespace {
float Length(const BrelVec3& v) { return BrelMath::Sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// A one-shot effect's life on screen.
constexpr float kGetBallSeconds = 3.0f;
}  // namespace

CBallPresentation::CBallPresentation(BrelNode* worldParent, BrelNode* hudRoot, MatchSoundSink sound)
    : m_hudRoot(hudRoot), m_sound(std::move(sound)) {
  m_root.Dependent(false);
  if (worldParent) worldParent->AddChild(&m_root);
  m_model = ModelOrFile("ball", "./Resource/character/ball/ball.model", "ball");
  m_root.AddChild(m_model);
  m_arrow = AttachEffect(m_root, "play_ball_arrow", false);
  m_shadow = AttachEffect(m_root, "eff_ball_shadow", true);
  m_getBall = AttachEffect(m_root, "eff_ball_getball", false);
  m_getBall->SetStrength(2.0f);  // a glow about a metre across round the ball
}

CBallPresentation::~CBallPresentation() { m_root.Detach(); }

void CBallPresentation::StartTrail(const char* name, int32_t kickType) {
  EndTrail();
  m_trail = AttachEffect(m_root, name, true);
  m_pulse.mode = kickType == 3 || kickType == 9 ? 2 : -1;
}

void CBallPresentation::EndTrail() {
  delete m_trail;
  m_trail = nullptr;
  m_pulse.mode = -1;
}

void CBallPresentation::Update(const SBallLook& look, const SBallContext& ctx) {
  // The model's "Origin" is 0.2 under the centre.
  m_model->Identity();
  m_model->Translate(look.position - BrelVec3(0.0f, look.radius, 0.0f));

  // A launch by a field player: the ball leaves a player's feet (or changes
  // its kick direction while free) fast enough to fly; a keeper's throw
  // leaves no trail.
  const float speed = Length(look.velocity);
  const bool free = look.holderKind == 0;
  if (m_seen && free && speed >= look.speedLimit && look.kickerTeam >= 0 && m_seenHolderKind != 3 &&
      (m_seenHolderKind == 1 || !(look.kickDir == m_seenKickDir)))
    StartTrail(BallTrailFor(look.kickType, look.kickerTeam), look.kickType);
  else if (m_trail && (!free || speed < look.speedLimit))
    EndTrail();
  // A field player takes the ball (from a free ball, a keeper or another
  // player): its flash plays on the ball from the start, and follows it
  // until it has faded.
  const bool taken = look.holderKind == 1 && (!m_seen || m_seenHolderKind != 1 || look.holderId != m_seenHolderId);
  m_justTaken = taken;
  if (taken) {
    m_getBall->Restart();
    ShowNode(m_getBall, true);
  } else if (m_getBall->IsRender() && m_getBall->GetRunTime() > kGetBallSeconds) {
    ShowNode(m_getBall, false);
  }
  if (m_getBall->IsRender()) {
    m_getBall->Identity();
    m_getBall->Translate(look.position);
  }
  m_seen = true;
  m_seenHolderKind = look.holderKind;
  m_seenHolderId = look.holderId;
  m_seenKickDir = look.kickDir;
  if (m_trail) {
    m_trail->Identity();
    m_trail->Translate(look.position);
    m_colour = m_pulse.Step();
  } else {
    m_colour = BrelColor(1, 1, 1, 1);
  }
  m_model->SetColor(BrelColor(m_colour.r, m_colour.g, m_colour.b, m_colour.a * look.holderAlpha));
  m_model->EnableRender(!look.hidden);

  // The arrow at the local player's feet toward a ball more than 5 away.
  bool arrow = false;
  if (ctx.local && ctx.modeState != 4 && !(ctx.modeKind == 3 && ctx.missionState == 8)) {
    const BrelVec3 d(look.position.x - ctx.local->x, ctx.local->y, look.position.z - ctx.local->z);
    const float dist = Length(d);
    if (dist > 5.0f) {
      arrow = true;
      m_arrow->Identity();
      m_arrow->Translate(*ctx.local + d * (1.2f / dist) + BrelVec3(0.0f, 0.05f, 0.0f));
      m_arrow->RotateY(BrelMath::Atan2(d.x, d.z));
    }
  }
  ShowNode(m_arrow, arrow);

  // The blob shadow: the ground is probed on every fourth update, the
  // others only follow the ball across.
  const bool blob = ctx.shadowTechnique == 0;
  ShowNode(m_shadow, blob);
  if (blob) {
    if (++m_shadowCalls >= 4) {
      m_shadowCalls = 0;
      float y = -10.0f;
      const bool found = ctx.ground ? ctx.ground(look.position, y, ctx.groundUser) : GroundUnder(look.position, y);
      m_shadowY = (found ? y : 0.0f) + 0.05f;
    }
    m_shadow->Identity();
    m_shadow->Translate(BrelVec3(look.position.x, m_shadowY, look.position.z));
  }
}

bool CBallPresentation::LoadGround(const char* collisionFile) {
  std::string text;
  BrelString error;
  auto map = std::make_unique<BrelPhyMap>();
  if (!BrelReadDataFile(collisionFile, text) || !map->Parse(text, BrelString(collisionFile), error)) return false;
  map->Prepare();
  map->SetCollideLayer(1);
  m_ground = std::move(map);
  return true;
}

bool CBallPresentation::GroundUnder(const BrelVec3& from, float& y) const {
  if (!m_ground) return false;
  m_probe = BrelPhySegment(from, BrelVec3(from.x, -10.0f, from.z));
  const int n = m_ground->Collide(m_probe, m_hits, 8);
  float best = -10.0f;
  bool found = false;
  for (int i = 0; i < n; ++i) {
    const float h = m_hits.GetData(i)->point.y;
    if (h <= from.y && h >= best) {
      best = h;
      found = true;
    }
  }
  if (found) y = best;
  return found;
}

namespace {
// A screen flash that runs by the match's frames.
class CMatchTimedEffect : public BrelEffectNode {
 public:
  CMatchTimedEffect(const char* name, std::function<uint32_t()> frame, int32_t fps, std::function<int32_t()> stepsPerDraw)
      : BrelEffectNode(BrelString(name), true),
        m_frame(std::move(frame)),
        m_stepsPerDraw(std::move(stepsPerDraw)),
        m_fps(static_cast<float>(fps)),
        m_seen(m_frame()) {}

 protected:
  void UpdateSelf(float /*dt*/) override {
    const uint32_t now = m_frame();
    const int32_t steps = m_stepsPerDraw ? std::max<int32_t>(1, m_stepsPerDraw()) : 1;
    const float passed = now > m_seen ? static_cast<float>(now - m_seen) / (m_fps * static_cast<float>(steps)) : 0.0f;
    if (now > m_seen) m_seen = now;
    BrelEffectNode::UpdateSelf(passed);
  }

 private:
  std::function<uint32_t()> m_frame;
  std::function<int32_t()> m_stepsPerDraw;
  float m_fps;
  uint32_t m_seen;
};
}  // namespace

void CBallPresentation::OnGoal(const SBallLook& look, float screenWidth, float screenHeight, const char* goalEffect,
                               const BrelVec3& gateDirection) {
  // The line's glow first: the effect drawn later stands over it, and the
  // goal's words (on "eff_goal") stay clear of the line's light.
  if (m_hudRoot)
    for (const char* name : {"eff_goal_line", "eff_goal"}) {
      BrelEffectNode* e = m_matchFrame ? new CMatchTimedEffect(name, m_matchFrame, m_fps, m_stepsPerDraw) : new BrelEffectNode(name, true);
      e->SetStrength(80.0f);
      e->Translate(BrelVec3(screenWidth * 0.5f, -screenHeight * 0.5f, 0.0f));
      m_hudRoot->AddChild(e);
    }
  if (m_sound) m_sound("action", "ACA_WallBroken", look.position);
  // The map's own effect in the net, turned to the gate.
  if (goalEffect && goalEffect[0]) {
    auto* e = new BrelEffectNode(goalEffect, true);
    e->Translate(look.position);
    e->RotateY(-BrelMath::HALF_PI);
    e->RotateY(BrelMath::Atan2(gateDirection.x, gateDirection.z));
    m_root.AddChild(e);
  }
  EndTrail();
}
