/*
 * Builds the scene around a running match and keeps it in step with the world, which it reads but
 * does not own. Build creates the cameras, world node, markers and actor queries, then records the
 * flow's current values as the baseline. AfterStep hangs new characters in the tree, moves the own
 * player's marks and switches the goal camera; AfterConfirmedFrame compares the flow with the
 * recorded values and prints what changed. m_mode marks the built state: Build sets it, Release
 * clears it last, and the per-step calls and marker getters fall back to doing nothing or to
 * defaults while it is null.
 */
#include "mode/GameModePresentation.h"

#include <cstdarg>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelScene.h"
#include "actor/ItemPresentation.h"
#include "actor/Player.h"
#include "game/MatchTasks.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"
#include "mode/GameModeBase.h"

namespace {

// Not an owner: it points into the m_queries of the presentation built last.
CActorQueries* g_pRunningQueries = nullptr;

const char* PhaseName(int32_t phase) {
  switch (phase) {
    case kPhaseFirstHalf: return "first half";
    case kPhaseHalfTime: return "half time";
    case kPhaseSecondHalf: return "second half";
    case kPhaseEnded: return "the end";
    default: return "?";
  }
}

}  // namespace

CActorQueries* RunningActorQueries() { return g_pRunningQueries; }

CModePresentation::CModePresentation() = default;

CModePresentation::~CModePresentation() { Release(); }

void CModePresentation::Build(CGameModeBase& mode) {
  // A second Build starts from nothing; on a first one m_mode is null and this returns at once.
  Release();
  m_mode = &mode;
  CMatchWorld& world = mode.World();
  const SMatchSetup& setup = mode.Setup();

  m_scene = std::make_unique<BrelScene>();
  m_worldNode = std::make_unique<BrelNode>(BrelString("MatchWorld"));
  m_cameraHost.world = &world;
  m_cameraHost.ownId = setup.ownId;
  m_cameraHost.fps = setup.fps;
  // The m_cameras test matters because the callback captures this and can outlive one camera set.
  m_cameraHost.onAnimationEnd = [this] {
    if (m_cameras) m_cameras->Select(kCamTeamSide, false, true);
  };
  m_cameras = std::make_unique<CGameCameraSet>(&m_cameraHost);
  m_cameras->CreateMatchCameras();
  m_cameras->SetWorldNode(m_worldNode.get());
  // The intro's camera animation has no animation node to play here: the
  // match opens on the team-side view.
  m_cameras->Select(kCamTeamSide, false, false);
  m_scene->AddChild(m_cameras->Current());
  m_scene->SetCamera(m_cameras->Current());

  m_queries = std::make_unique<CActorQueries>(world);
  m_queries->SetOwnId(setup.ownId);
  m_queries->SetPracticeMode(mode.ModeKind() == 2);
  g_pRunningQueries = m_queries.get();

  // The own player's marks: team 0 blue, team 1 red.
  const IMatchActor* own = OwnPlayer();
  const bool red = own && own->Team() == 1;
  m_pMouseMarker = new CEffectMarker(this, red);
  m_worldNode->AddChild(m_pMouseMarker);
  m_pArrow = new CArrowMarker(this, m_worldNode.get());
  m_pFootEffect = new CTrackedEffectNode(&m_pFootEffect, BrelString(red ? "play_me_red02" : "play_me_blue02"), false);
  m_worldNode->AddChild(m_pFootEffect);
  m_items = std::make_unique<CItemPresentation>(m_worldNode.get(), setup.fps, own ? own->Team() : -1);
  m_items->SetGoalBoxHint([this] {
    if (m_mode && m_mode->ModeKind() != 3 && m_cameras && m_cameras->CurrentKind() == kCamFollow)
      m_cameras->Current()->PickGoalBoxView();
  });
  AttachCharacters();

  // Taking the baseline from the live flow means only later changes are printed: a world already
  // in its first half gives no "first half" line.
  const SMatchFlowState& f = world.Flow();
  m_seenScore[0] = f.score[0];
  m_seenScore[1] = f.score[1];
  m_seenPhase = f.phase;
  m_seenPlayInput = f.playInput;
  m_seenResult = f.result;
  m_goalCamera = false;
  m_courseLines = 0;
}

void CModePresentation::Release() {
  if (!m_mode) return;
  // The items hold a bare pointer to the world node, so they go before it does.
  m_items.reset();
  // Cleared only if still this object's own, so a presentation built later keeps its queries.
  if (g_pRunningQueries == m_queries.get()) g_pRunningQueries = nullptr;
  // The characters belong to the world: out of the tree before it goes.
  if (m_worldNode) {
    // Collected first and detached afterwards, because detaching inside the index loop would
    // change the list being walked.
    std::vector<BrelHierarchy*> characters;
    for (size_t i = 0; i < m_worldNode->GetChildCount(); ++i) {
      BrelHierarchy* child = m_worldNode->GetChild(i);
      if (dynamic_cast<IMatchActor*>(child)) characters.push_back(child);
    }
    for (BrelHierarchy* c : characters) c->Detach();
  }
  // The cameras belong to their set, the world node to this.
  if (m_cameras) {
    if (CGameCamera* current = m_cameras->Current()) current->Detach();
    m_cameras->Clear();
  }
  if (m_scene) m_scene->SetCamera(nullptr);
  m_cameras.reset();
  m_worldNode.reset();  // deletes the markers and the foot effect
  m_pMouseMarker = nullptr;
  m_pArrow = nullptr;
  m_scene.reset();
  m_queries.reset();
  m_mode = nullptr;
}

const IMatchActor* CModePresentation::OwnPlayer() const {
  return m_mode ? m_mode->World().FindPlayer(m_mode->Setup().ownId) : nullptr;
}

void CModePresentation::AttachCharacters() {
  CMatchWorld& world = m_mode->World();
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    auto* node = dynamic_cast<CCharacter*>(&world.Actor(i));
    // The parent test lets this run after every step: a character already in the tree is passed
    // over, a new one is added once.
    if (node && node->GetParent() == nullptr) m_worldNode->AddChild(node);
  }
}

void CModePresentation::AfterStep() {
  if (!m_mode) return;
  AttachCharacters();
  if (m_items) m_items->AfterStep(m_mode->World());
  if (const IMatchActor* own = OwnPlayer()) {
    if (const auto* c = dynamic_cast<const CCharacter*>(own)) {
      const BrelVec3 at = c->Position();
      PlaceNodeAt(m_pMouseMarker, at);
      PlaceNodeAt(m_pArrow, at);
      if (m_pFootEffect) PlaceNodeAt(m_pFootEffect, at);
    }
  }
  // The goal camera while a goal is celebrated, then the camera before it.
  const SMatchFlowState& f = m_mode->World().Flow();
  CGameCamera* goal = m_cameras->Get(kCamGoal);
  // m_goalCamera turns the flag into an edge, so the shake and the switch happen once per goal,
  // not on each step of the celebration.
  if (f.goalInProgress && !m_goalCamera) {
    m_goalCamera = true;
    if (goal) goal->StartGoalShake();
    m_cameras->Select(kCamGoal, true, true);
  } else if (!f.goalInProgress && m_goalCamera) {
    m_goalCamera = false;
    m_cameras->Restore(false);
  }
  // The goal task counts the shots (at 1 s and 2 s of the celebration).
  if (m_goalCamera && goal) {
    // Catches up rather than stepping once: with the camera at shot 0 and the task at 2, NextShot
    // runs until the two agree. Without a task the shot stays.
    const auto* task = dynamic_cast<const CGoalTask*>(m_mode->World().Tasks().FindByName("Goal"));
    while (task && goal->GetShot() < task->Shots()) goal->NextShot();
  }
  // Compares parents instead of tracking switches, so a change of camera made outside this method
  // is picked up here too.
  if (m_cameras->Current() && m_cameras->Current()->GetParent() != m_scene->GetRoot()) {
    m_scene->AddChild(m_cameras->Current());
    m_scene->SetCamera(m_cameras->Current());
  }
  // A camera that lost the current role leaves the scene root.
  for (int32_t k = 0; k < kCamSlots; ++k) {
    CGameCamera* cam = m_cameras->Get(k);
    if (cam && cam != m_cameras->Current() && cam->GetParent() == m_scene->GetRoot()) cam->Detach();
  }
}

void CModePresentation::Course(const char* format, ...) {
  // Longer text is cut to 159 characters and still terminated.
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Uses m_mode unchecked: callers must have tested it, as AfterConfirmedFrame does.
  BREL_Print("match %u: %s\n", m_mode->World().Frame(), line);
  ++m_courseLines;
}

void CModePresentation::AfterConfirmedFrame() {
  if (!m_mode) return;
  if (m_items) m_items->AfterConfirmedStep(m_mode->World());
  const SMatchFlowState& f = m_mode->World().Flow();
  if (f.phase != m_seenPhase) {
    m_seenPhase = f.phase;
    // The end gets no phase line; the result check below prints the closing one.
    if (f.phase != kPhaseEnded) Course("%s", PhaseName(f.phase));
  }
  // Must run before m_seenPlayInput is updated, since it looks for the change from off to on.
  if (f.playInput && !m_seenPlayInput && f.phase != kPhaseHalfTime) Course("kick-off (%s)", f.period);
  m_seenPlayInput = f.playInput;
  for (int team = 0; team < 2; ++team)
    if (f.score[team] != m_seenScore[team]) {
      // Going from 0:0 to 1:0 prints "goal for team 0, score 1:0". If both scores change in one
      // frame, two lines appear, each with the final score.
      m_seenScore[team] = f.score[team];
      Course("goal for team %d, score %d:%d", team, f.score[0], f.score[1]);
    }
  if (f.result != m_seenResult) {
    // Stored even when it returns to kResultNone, so a later result prints again.
    m_seenResult = f.result;
    if (f.result != kResultNone) Course("match over (reason %d), score %d:%d", f.result, f.score[0], f.score[1]);
  }
}

// ---- The own player as its markers read it ----

namespace {
// dynamic_cast of null gives null, so one check in each getter covers no mode, no player and
// another actor type.
const CPlayer* AsPlayer(const IMatchActor* a) { return dynamic_cast<const CPlayer*>(a); }
}  // namespace

float CModePresentation::GetHeading() const {
  const CPlayer* p = AsPlayer(OwnPlayer());
  return p ? p->Yaw() : 0.0f;
}

int32_t CModePresentation::GetCharacterState() const {
  return m_mode && m_mode->World().Flow().playInput && OwnPlayer() ? 1 : 0;
}

bool CModePresentation::IsMarkerOff() const { return OwnPlayer() == nullptr; }

float CModePresentation::GetStoredPower() const {
  const CPlayer* p = AsPlayer(OwnPlayer());
  return p ? p->kickPower : 0.0f;
}

float CModePresentation::GetMaxPower() const {
  const CPlayer* p = AsPlayer(OwnPlayer());
  // With the 0 from GetStoredPower, the fallback reads as no charge out of 100.
  return p ? p->GetAttribute(2) : 100.0f;
}

int32_t CModePresentation::GetHoldState() const {
  const CPlayer* p = AsPlayer(OwnPlayer());
  return p ? p->HoldState() : 0;
}

int32_t CModePresentation::GetActionState(int32_t action) const {
  // Only action 2 is ever reported active, and only while kick power is stored.
  return action == 2 && GetStoredPower() > 0.0f ? 1 : 0;
}
