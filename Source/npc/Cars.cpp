#include "npc/Cars.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Player.h"
#include "data/GameSetting.h"
#include "game/MatchEvents.h"
#include "game/MatchWorld.h"

namespace {
constexpr uint32_t kTaskMagic = 0x43415254u;  // "CART"

constexpr SCarModel kModels[kCarModelCount] = {
    {"bg01_iveco", 3.7f, 2.6f, 2.1f},
    {"bg01_che", 3.7f, 2.1f, 1.8f},
    {"bg01_bus", 5.2f, 2.4f, 2.4f},
    {"bg01_santana", 4.0f, 2.1f, 1.8f},
};

// The river map's two starts: position and direction.
struct SCarStart {
  BrelVec3 position, direction;
};
const SCarStart kRiverStarts[2] = {
    {BrelVec3(32.0f, 1.2f, 65.0f), BrelVec3(0.0f, 0.0f, -1.0f)},
    {BrelVec3(35.0f, 7.2f, -165.0f), BrelVec3(0.0f, 0.0f, 1.0f)},
};

// The second map's ramp: it drops 8.12 over x = 47.61 to 181.72.
constexpr float kRampLow = 47.61f;
constexpr float kRampHigh = 181.72f;

SActorContext& ContextOf(CMapNpcGroup& g) { return g.Context(); }

bool Overlap(const BrelVec3& amn, const BrelVec3& amx, const BrelVec3& bmn, const BrelVec3& bmx) {
  return amn.x <= bmx.x && bmn.x <= amx.x && amn.y <= bmx.y && bmn.y <= amx.y && amn.z <= bmx.z && bmn.z <= amx.z;
}

// The task lasts the match: the length of its own plan, which the
// program's room match takes from the settings (a replay from its file, a
// headless run from its options); the settings' length without a plan.
int32_t MatchFrames(const CMatchWorld* world) {
  if (world != nullptr && world->Plan().matchFrames > 0) return world->Plan().matchFrames;
  if (g_pGameSetting == nullptr) return 37740;
  return static_cast<int32_t>(g_pGameSetting->GetMatchFrames());
}
}  // namespace

const SCarModel& CarModel(int32_t index) { return kModels[static_cast<uint32_t>(index) % kCarModelCount]; }

// ---- CCar ----

CCar::CCar(CMapNpcGroup& owner, int32_t model, ECarRoute route)
    : CNpcBase(ContextOf(owner), SCharacterSetup{CarModel(model).model, "Origin", -1, 3, false, 0}, "Car"),
      m_owner(owner),
      m_model(static_cast<int32_t>(static_cast<uint32_t>(model) % kCarModelCount)),
      m_route(route) {
  const SCarModel& m = CarModel(m_model);
  Rename(BrelString("Car"));
  SetAnimationName(m.model);
  BrelAnimationController* c = CreateAnimation(BrelString(m.model));
  c->Loop(true)->Play(0.0f);
  SetAnimController(c);
  SetBoundsOffsets(BrelVec3(-m.width * 0.5f, 0.0f, -m.length * 0.5f), BrelVec3(m.width * 0.5f, m.height, m.length * 0.5f));
  StepNode(0.0f);
}

void CCar::Reserve(size_t cars) {
  matchpool::Reserve(sizeof(CCarHR), cars);
  matchpool::Reserve(sizeof(CCarSH), cars);
  // A car's action list, texts, animation list and road query buffer come
  // from the recycle bins like the item actors'.
  CCharacter::StockStorage(cars);
  // The shown figures' lists come from the same bin.
  BrelNode::StockAnimationRoom(2 * cars);
  BrelTriColResBuf::Stock(cars, 8);
}

const std::string& CCar::CharacterName() const {
  static const std::string name = "Car";
  return name;
}

void CCar::Step(CMatchWorld& /*world*/) { UpdateCar(StepTime()); }

bool CCar::HitPlayers() {
  BrelVec3 mn, mx;
  GetBounds(mn, mx);
  for (const auto& [id, player] : m_ctx.players) {
    if (player == nullptr) continue;
    BrelVec3 pmn, pmx;
    player->GetBounds(pmn, pmx);
    if (!Overlap(mn, mx, pmn, pmx) || (player->ActionMask() & 0x100u) != 0) continue;
    // The explosion leaves the car to the group's removal; the presentation
    // shows and sounds it from the step's events.
    if (m_ctx.world != nullptr) {
      SMatchEvent e;
      e.kind = EMatchEvent::kCarExplosion;
      e.actorId = id;
      e.at = Position();
      m_ctx.world->Events().Add(e);
    }
    SetKeep(false);
    LogEvent("the car runs into a player and explodes");
    if (CAction* body = player->Layer(0)) body->ActionQuitNext("FallOver");
    player->SetFury(0.0f);
    return true;
  }
  return false;
}

void CCar::UpdateCar(float dt) {
  // While the match is not running the car does nothing: its travel holds.
  if (!m_ctx.Running()) return;
  UpdateWorldMatrix();
  HitPlayers();
  // The travel animation of the car's model moves it forward along its own
  // axis (the root motion of its origin track, from the match's NPC group).
  StepNode(dt);
  FollowRoute();
}

// ---- CCarHR ----

CCarHR::CCarHR(CMapNpcGroup& owner, int32_t model, bool place) : CCar(owner, model, ECarRoute::River) {
  if (!place) return;
  const uint32_t start = static_cast<uint32_t>(m_ctx.Rand() % 2);
  const SCarStart& s = kRiverStarts[start];
  WTranslate(s.position);
  RotateY(s.direction.ToAngles().yaw * BrelMath::M_DEG2RAD);
  UpdateWorldMatrix();
  if (!AlignToRoad()) {
    SetKeep(false);
    LogEvent("no road under the car's start, it is taken off");
    return;
  }
  // Told without a string made: a car comes every few seconds.
  char what[96];
  std::snprintf(what, sizeof what, "a %s sets off along the road from its %s end", CarModel(m_model).model,
                start == 0 ? "north" : "south");
  LogEvent(what);
}

void CCarHR::KeepOnRoad() {
  if (AlignToRoad()) return;
  // Once: the group takes the car off after this step.
  if (Keep()) LogEvent("the car leaves the road");
  SetKeep(false);
}

bool CCarHR::AlignToRoad() {
  const BrelMat4& m = GetMatrix();
  const BrelVec3 t = m.GetTranslation();
  const BrelVec3 h(m.m[2][0], m.m[2][1], m.m[2][2]);
  BrelPhyMap* map = m_ctx.PhyMap(8);
  if (map == nullptr) return false;
  m_probe.Set(BrelVec3(t.x, t.y - 10.0f, t.z), BrelVec3(t.x, t.y + 10.0f, t.z));
  // Two road surfaces under the car (or none) end its ride.
  if (map->Collide(m_probe, m_hits, 8) != 1) return false;
  const BrelTriColData& hit = *m_hits.GetData(0);
  const BrelVec3 n = -hit.normal;
  const BrelVec3 look = hit.point + n.Cross(h).Cross(n);
  LookAt(hit.point, look, BrelVec3(0.0f, 1.0f, 0.0f));
  return true;
}

// ---- CCarSH ----

float CCarSH::RampAngle() { return BrelMath::Atan2(8.12f, kRampHigh - kRampLow); }

CCarSH::CCarSH(CMapNpcGroup& owner, int32_t model, ECarRoute route, bool place) : CCar(owner, model, route) {
  if (!place) return;
  if (route == ECarRoute::RouteA) {
    WTranslate(BrelVec3(-41.76f, -0.12f, 10.0f));
    RotateY(BrelMath::PI);
  } else {
    WTranslate(BrelVec3(kRampHigh, -8.12f, -16.48f));
    RotateY(-BrelMath::PI * 0.5f);
    RotateX(-RampAngle());
  }
  UpdateWorldMatrix();
}

void CCarSH::FollowRoute() {
  // The rows read this step's and the previous step's positions.
  UpdateWorldMatrix();
  const BrelVec3& p = m_position;
  const BrelVec3& q = m_prevPosition;
  if (m_route == ECarRoute::RouteA) {
    if (p.z <= -13.08f) RotateY(BrelMath::Atan2(p.z - q.z, 4.5f));
    if (p.x >= kRampLow && q.x < kRampLow) RotateX(RampAngle());
    if (q.x >= kRampHigh) SetKeep(false);
  } else {
    if (p.x <= -34.76f) RotateY(-BrelMath::Atan2(p.x - q.x, 3.0f));
    if (p.x <= kRampLow && q.x > kRampLow) RotateX(RampAngle());
    if (q.z >= 10.0f) SetKeep(false);
  }
}

// ---- CCarTask ----

CCarTask::CCarTask(const SCarTaskParams& p, bool secondMap)
    : m_owner(p.owner), m_index(p.index), m_secondMap(secondMap) {
  m_counter = 0;
  m_delay = m_owner != nullptr ? m_owner->Context().Rand() % 6 + 2 : 2;
}

void CCarTask::Start(int32_t /*arg*/) {
  if (!m_secondMap) BREL_Print("=====GAME REGISTER CAR TASK FOR HANRIVER MAP!=====\n");
  m_remaining = MatchFrames(m_owner != nullptr ? m_owner->Context().world : nullptr);
  m_running = 1;
}

void CCarTask::Finish(bool /*normal*/) { m_running = 0; }

void CCarTask::Update() {
  if (m_running == 0 || m_owner == nullptr) return;
  if (--m_remaining <= 0) m_running = 0;
  SActorContext& ctx = m_owner->Context();
  const int32_t fps = ctx.settings.fps > 0 ? ctx.settings.fps : 60;
  if (++m_counter < fps * m_delay) return;
  const int32_t model = ctx.Rand() % kCarModelCount;
  if (m_secondMap) {
    const ECarRoute route = ctx.Rand() % 2 == 0 ? ECarRoute::RouteA : ECarRoute::RouteB;
    m_owner->Attach(std::make_unique<CCarSH>(*m_owner, model, route, true));
  } else {
    m_owner->Attach(std::make_unique<CCarHR>(*m_owner, model, true));
  }
  m_counter = 0;
  m_delay = ctx.Rand() % 6 + 2;
}

void CCarTask::SaveState(CStateWriter& out) const {
  out.U32(kTaskMagic);
  out.I32(m_delay);
  out.I32(m_counter);
  out.I32(m_remaining);
  out.U8(m_running);
}

bool CCarTask::RestoreState(CStateReader& in) {
  if (in.U32() != kTaskMagic) return false;
  m_delay = in.I32();
  m_counter = in.I32();
  m_remaining = in.I32();
  m_running = in.U8();
  return in.Ok();
}

std::unique_ptr<CCarTaskBase> CreateCarTaskHR(const SCarTaskParams& p) { return std::make_unique<CCarTask>(p, false); }
std::unique_ptr<CCarTaskBase> CreateCarTaskSH(const SCarTaskParams& p) { return std::make_unique<CCarTask>(p, true); }

std::unique_ptr<CCharacter> CreateCarForRestore(CMapNpcGroup& owner, int32_t kind, int32_t id) {
  const int32_t code = id - CCar::kIdBase;
  if (kind != 6 || code < 0 || code >= 3 * 16 || code % 16 >= kCarModelCount) return nullptr;
  const auto route = static_cast<ECarRoute>(code / 16);
  if (route == ECarRoute::River) return std::make_unique<CCarHR>(owner, code % 16, false);
  return std::make_unique<CCarSH>(owner, code % 16, route, false);
}
