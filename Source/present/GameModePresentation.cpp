#include "present/GameModePresentation.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelScene.h"
#include "present/ImpactPresentation.h"
#include "actor/ActorGroup.h"
#include "present/ItemPresentation.h"
#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "present/PlayerPresentation.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "data/MapTable.h"
#include "game/CachedCast.h"
#include "game/MapInfo.h"
#include "game/MatchTasks.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"
#include "mode/GameMode.h"
#include "mode/GameModeBase.h"
#include "present/NpcPresentation.h"

namespace {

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

std::array<uint32_t, 6> RunningPlayerIdsByTeam() {
  std::array<uint32_t, 6> ids{};
  if (const CActorQueries* q = RunningActorQueries()) {
    int32_t pairs[3][2] = {};
    q->ListPlayersByTeam(pairs, 3);
    for (size_t i = 0; i < 3; ++i) {
      ids[2 * i] = static_cast<uint32_t>(pairs[i][0]);
      ids[2 * i + 1] = static_cast<uint32_t>(pairs[i][1]);
    }
  }
  return ids;
}

namespace {

// The embedded charge arrow (the match's groups may bring their own).
constexpr const char* kChargeArrowFile = "./Resource/character/indicator/jiantou3D.model";
// The own player's side arrow over his head, by team (the same files).
constexpr const char* kSideArrowFiles[2] = {"./Resource/character/indicator/room_arrow_blue.model",
                                            "./Resource/character/indicator/room_arrow_red.model"};
// Its tip a little over his head: hung higher, the view from behind him
// set it over the figure further up the pitch, as if it marked that one.
constexpr float kSideArrowHeight = 2.1f;
// A camera nearer than this (the goal's shots, a close view) draws the
// arrow smaller, as big on the screen as from here: at a shot's few metres
// it filled a quarter of the picture. From the play views' distances (the
// wheel's nearest is 10) it keeps its size.
constexpr float kSideArrowFullSizeFrom = 10.0f;
constexpr float kSideArrowLeast = 0.25f;

// The model of that name in the resource groups when it has the bone, else
// the file.
BrelString ModelNameOrFile(const char* name, const char* path, const char* bone) {
  const BrelModelNode probe{BrelString(name)};
  return probe.GetSubNode(bone) != nullptr ? BrelString(name) : BrelString(path);
}

}  // namespace

SMapLoadSetup PresentedMapLoad(int32_t mapId, int32_t modeKind) {
  SMapLoadSetup load{.mapId = mapId, .levelKind = 2, .fixedLevel = 2, .gameModeKind = modeKind,
                     .mapFolder = "./Resource/map/default/",
                     .settingsPath = "./Resource/map/default/xml/setting.xml"};
  static std::map<int32_t, SMapEntry> embedded;
  static bool embeddedRead = false;
  const bool loaded = g_pGameDataManager != nullptr && !g_pGameDataManager->m_mapMaps.empty();
  if (!loaded && !embeddedRead) {
    embeddedRead = true;
    MapLists lists;
    if (!LoadMaps("./Resource/1033/maps.xml", embedded, lists)) embedded.clear();
  }
  const std::map<int32_t, SMapEntry>& maps = loaded ? g_pGameDataManager->m_mapMaps : embedded;
  auto it = maps.find(mapId);
  if (it == maps.end() || it->second.Location.empty()) return load;
  const std::string folder(it->second.Location);
  // A folder whose description names no scene shows the default one.
  SMapLoadSetup own = load;
  own.mapFolder = folder;
  if (!it->second.Settings.empty()) own.settingsPath = std::string(it->second.Settings);
  if (folder == load.mapFolder) return own;
  const std::string description = folder + (modeKind == 2 || modeKind == 3 ? "xml/map.xml" : "xml/map_2.xml");
  if (std::ifstream(description).good()) return own;
  static std::set<int32_t> told;
  if (told.insert(mapId).second)
    BREL_Print("match presentation: map %d (%s) has no scene of its own; the default scene is shown\n", mapId,
               folder.c_str());
  return load;
}

SCameraZooms SCameraZooms::FromSettings() {
  SCameraZooms z;
  if (g_pGameSetting) {
    z.normal = SETTINGS.cameraZoomNormal;
    z.in1 = SETTINGS.cameraZoomIn1;
    z.in2 = SETTINGS.cameraZoomIn2;
  }
  return z;
}

SActionCamera ActionCameraFor(const char* action, int modeKind, const SCameraZooms& zooms) {
  // How an action's entry sets the camera: a zoom in every mode, a zoom
  // skipped in missions, the full set-up (goal-box view, then the zoom;
  // skipped in missions), or the goal-box view alone (skipped in missions).
  enum EHow { kZoomAlways, kZoomOnly, kSetUp, kPickOnly };
  struct SRow {
    const char* action;
    EHow how;
    float SCameraZooms::*zoom;
  };
  static const SRow kRows[] = {
      {"Breathing", kZoomAlways, &SCameraZooms::in1},  {"Running", kZoomOnly, &SCameraZooms::normal},
      {"Win", kZoomOnly, &SCameraZooms::in1},          {"Loss", kZoomAlways, &SCameraZooms::in1},
      {"Push", kZoomAlways, &SCameraZooms::in2},       {"Missed", kSetUp, &SCameraZooms::in2},
      {"Pushed", kSetUp, &SCameraZooms::in2},          {"KickBall", kSetUp, &SCameraZooms::in1},
      {"FrontPass", kSetUp, &SCameraZooms::in1},       {"LeftPass", kSetUp, &SCameraZooms::in1},
      {"RightPass", kSetUp, &SCameraZooms::in1},       {"FallOver", kPickOnly, nullptr},
      {"BackPass", kPickOnly, nullptr},                {"LoopKick", kPickOnly, nullptr},
      {"SuddenKick", kPickOnly, nullptr},              {"HeadKick", kPickOnly, nullptr},
      {"ThroughPassKick", kPickOnly, nullptr},         {"SignPass", kPickOnly, nullptr},
  };
  SActionCamera out;
  if (action == nullptr) return out;
  const bool mission = modeKind == 3;
  for (const SRow& r : kRows) {
    if (std::strcmp(r.action, action) != 0) continue;
    if (r.how != kZoomAlways && mission) return out;
    out.pickGoalBox = r.how == kSetUp || r.how == kPickOnly;
    out.zoom = r.zoom != nullptr;
    if (out.zoom) out.distance = zooms.*r.zoom;
    return out;
  }
  return out;
}

CModePresentation::CModePresentation() = default;

CModePresentation::~CModePresentation() { Release(); }

void CModePresentation::Build(CGameModeBase& mode) {
  Release();
  m_mode = &mode;
  CMatchWorld& world = mode.World();
  const SMatchSetup& setup = mode.Setup();

  m_scene = std::make_unique<BrelScene>();
  m_worldNode = std::make_unique<BrelNode>(BrelString("MatchWorld"));
  m_castersValid = false;
  // Shadows and toon shading as the options hold them (their boxes say
  // what the match draws); without the game data, shadows.
  m_shadows = g_pGameDataManager == nullptr || g_pGameDataManager->GetOption(1) != 0;
  m_toon = g_pGameDataManager != nullptr && g_pGameDataManager->GetOption(4) != 0;
  BREL_Print("match presentation: shadows %s, toon shading %s, as the options hold them\n", m_shadows ? "on" : "off",
             m_toon ? "on" : "off");
  // The match's map as the cameras read it (goal boxes, scene cameras):
  // no draw, and the game settings stay as they are.
  if (mode.ModeKind() != 3) {
    m_map = std::make_unique<CMapInfo>(PresentedMapLoad(setup.mapId, mode.ModeKind()));
    m_cameraHost.map = m_map.get();
  }
  m_cameraHost.world = &world;
  m_cameraHost.ownId = setup.ownId;
  // The cameras follow the match's own characters and ball, the figures
  // where they are drawn: their step's position is taken as the step
  // begins, a step behind the figure on screen.
  m_cameraHost.placeOf = [](const IMatchActor* a, BrelVec3& pos, float& yaw) {
    if (const auto* c = CachedCast<const CCharacter>(a)) {
      pos = c->DrawnPosition();
      yaw = c->Yaw();
      return true;
    }
    return PlaceOf(a, pos, yaw);
  };
  m_cameraHost.ballHolder = [&world]() -> const IMatchActor* {
    const int32_t holder = HolderOf(world.Ball());
    return holder >= 0 ? world.FindPlayer(holder) : nullptr;
  };
  m_cameraHost.fps = setup.fps;
  // Each shot of the goal camera: the system group's goal-camera sound.
  m_cameraHost.onGoalSound = [this](const BrelVec3& at) {
    if (m_sound) m_sound("system", "ACA_BulletCam", at);
  };
  m_cameraHost.onAnimationEnd = [this] {
    if (m_cameras) SelectCamera(kCamTeamSide);
  };
  m_cameraHost.onInputView = [this](int32_t view) {
    if (m_mode) m_mode->SetInputAxisMode(view);
  };
  // The input map's half, kept past the end: the view stays put when the
  // final whistle gives the map back its first half.
  m_cameraHost.half = [&world] { return std::strcmp(world.Flow().period, "Second") == 0 ? 1 : 0; };
  // The line-up stands from half time until the reset for the kick-off,
  // which gives the play input back.
  m_cameraHost.halfTimeBreak = [&world] {
    return std::strcmp(world.Flow().period, "Half") == 0 && world.Flow().playInput == 0;
  };
  // The intro fly-over's node ("camera_Null"): the model "bg_camera" of the
  // map's groups, else the embedded map's (its bone "camera" carries the
  // path).
  m_cameraAnimation.reset(ModelOrFile("bg_camera", "./Resource/map/default/model/bg_camera.model", "camera"));
  m_cameraAnimation->Dependent(false);
  m_scene->AddChild(m_cameraAnimation.get());
  m_cameraHost.animationNode = m_cameraAnimation.get();
  m_cameras = std::make_unique<CGameCameraSet>(&m_cameraHost);
  m_cameras->CreateMatchCameras();
  m_cameras->SetWorldNode(m_worldNode.get());
  m_cameras->Select(kCamTeamSide, false, false);
  m_scene->AddChild(m_cameras->Current());
  m_scene->SetCamera(m_cameras->Current());
  BrelCamera::SetCurrent(m_cameras->Current());
  m_zooms = SCameraZooms::FromSettings();
  if (!m_sound) m_sound = SoundManagerSink();
  m_seenAction = nullptr;
  m_seenActionName = nullptr;
  m_seenBall = false;
  m_ownFade = 1.0f;

  m_queries = std::make_unique<CActorQueries>(world);
  m_queries->SetOwnId(setup.ownId);
  m_queries->SetPracticeMode(mode.ModeKind() == 2);
  g_pRunningQueries = m_queries.get();

  // The own player's marks: team 0 blue, team 1 red.
  const IMatchActor* own = OwnPlayer();
  const bool red = own && own->Team() == 1;
  m_pMouseMarker = new CEffectMarker(this, red);
  m_worldNode->AddChild(m_pMouseMarker);
  if (const auto* c = CachedCast<const CCharacter>(own)) PlaceNodeAt(m_pMouseMarker, c->Position());
  m_pFootEffect = new CTrackedEffectNode(&m_pFootEffect, BrelString(red ? "play_me_red02" : "play_me_blue02"), false);
  m_worldNode->AddChild(m_pFootEffect);
  // Over his head the arrow of his team's colour: whatever clothes he
  // wears, it tells his side at a glance.
  if (own && (own->Team() == 0 || own->Team() == 1)) {
    const char* name = red ? "room_arrow_red" : "room_arrow_blue";
    m_pSideArrow = new BrelModelNode(ModelNameOrFile(name, kSideArrowFiles[red ? 1 : 0], "arrow"));
    if (BrelAnimationController* bob = m_pSideArrow->CreateAnimation(BrelString("room_arrow_blue")))
      bob->Loop(true)->Play(0.0f);
    m_worldNode->AddChild(m_pSideArrow);
  }
  m_items = std::make_unique<CItemPresentation>(m_worldNode.get(), setup.fps, own ? own->Team() : -1);
  m_items->SetGoalBoxHint([this] {
    if (m_mode && m_mode->ModeKind() != 3 && m_cameras && m_cameras->CurrentKind() == kCamFollow)
      m_cameras->Current()->PickGoalBoxView();
  });
  // Through the presentation's sink as it is then (a sink set later is heard too).
  m_impacts = std::make_unique<CImpactPresentation>(m_worldNode.get(), setup.fps,
                                                    [this](const char* group, const char* name, const BrelVec3& at) {
                                                      if (m_sound) m_sound(group, name, at);
                                                    });
  const bool ownMaterials = m_map && !m_map->m_materialFile.empty();
  m_impacts->LoadMaterials(ownMaterials ? m_map->m_materialFile.c_str() : "./Resource/map/default/xml/material.xml");
  // The world node rides on the current camera; the NPC figures and their
  // effects are placed in world space and posed by the scene's update, so
  // they hang at the scene's root (under the camera they drew displaced).
  m_npcs = std::make_unique<CNpcPresentation>(m_scene->GetRoot(), setup.fps);
  m_npcs->SetCameraShake([this](int32_t frames, float amplitude) {
    if (m_cameras && m_cameras->Current()) m_cameras->Current()->StartShake(frames, amplitude);
  });
  m_npcs->SetCameraFollow([this](const CCharacter* npc) {
    if (m_cameras && m_cameras->Current()) m_cameras->Current()->SetTarget(npc ? npc : OwnPlayer(), false);
  });
  AttachCharacters();
  // A mission's map (pitch, flags, targets) is the mode's, built with its
  // world: shown at the scene's root, only detached when the scene goes.
  if (BrelNode* map = mode.OwnMapScene(); map != nullptr && map->GetParent() == nullptr) {
    map->Dependent(false);
    m_scene->AddChild(map);
  }
  // The 3D charge marker (with its flat arrow) rides on the own player.
  if (own) {
    if (auto* node = CachedCast<CCharacter>(const_cast<IMatchActor*>(own))) {
      m_pChargeMarker = new CModelMarker(this, node, ModelNameOrFile("jiantou3D", kChargeArrowFile, "Bone (1)"),
                                         BrelString("jiantou3D"));
      m_pChargeMarker->Dependent(false);
    }
  }
  ApplyRenderSwitches();
  m_cameraAnimation->EnableUpdate(true);
  m_restedSteps = 0;
  PlayIntro();
  // The figures, afterimages and lists the first steps would make: read
  // and made now, so no step of the match allocates for them.
  m_items->Prepare(world);
  m_npcs->Prepare(world);
  ReadyPoses(*m_scene->GetRoot());
  for (int32_t k = 0; k < kCamSlots; ++k)
    if (CGameCamera* cam = m_cameras->Get(k); cam != nullptr && cam->GetParent() == nullptr) ReadyPoses(*cam);

  const SMatchFlowState& f = world.Flow();
  m_seenScore[0] = f.score[0];
  m_seenScore[1] = f.score[1];
  m_seenPhase = f.phase;
  m_seenPlayInput = f.playInput;
  m_stepPhase = f.phase;
  m_stepPlayInput = f.playInput;
  m_seenResult = f.result;
  m_goalCamera = false;
  m_ownBeforeBall = false;
  m_ownBeforeBallTold = 0;
  m_seenCameraKind = -1;
  m_courseLines = 0;
}

void CModePresentation::ReadyPoses(BrelHierarchy& node) {
  if (auto* model = dynamic_cast<BrelModelNode*>(&node)) model->ReadyPose();
  for (int i = 0; i < node.GetChildCount(); ++i) ReadyPoses(*node.GetChild(i));
}

void CModePresentation::Release() {
  if (!m_mode) return;
  m_items.reset();
  m_impacts.reset();
  m_npcs.reset();
  if (g_pRunningQueries == m_queries.get()) g_pRunningQueries = nullptr;
  // Ours, though it rides on the own player: off it before the world goes.
  delete m_pChargeMarker;
  m_pChargeMarker = nullptr;
  // The characters belong to the world: out of the tree before it goes.
  // Taken off from the last child back, so the walk needs no list (the
  // match's last frame allocates nothing for it).
  if (m_worldNode) {
    for (int i = m_worldNode->GetChildCount(); i-- > 0;) {
      BrelHierarchy* child = m_worldNode->GetChild(i);
      if (CachedCast<IMatchActor>(child)) child->Detach();
    }
    for (size_t i = 0; i < m_mode->World().ActorCount(); ++i)
      if (auto* g = CachedCast<CActorGroup>(&m_mode->World().Actor(i)); g != nullptr && g->Node().GetParent() == m_worldNode.get())
        g->Node().Detach();
  }
  // The cameras belong to their set, the world node to this.
  if (m_cameras) {
    for (int32_t k = 0; k < kCamSlots; ++k)
      if (m_cameras->Get(k) && BrelCamera::GetCurrent() == m_cameras->Get(k)) BrelCamera::SetCurrent(nullptr);
    if (CGameCamera* current = m_cameras->Current()) current->Detach();
    m_cameras->Clear();
  }
  if (m_scene) m_scene->SetCamera(nullptr);
  m_cameras.reset();
  m_worldNode.reset();  // deletes the markers and the foot effect
  m_castersValid = false;
  m_pMouseMarker = nullptr;
  m_pSideArrow = nullptr;
  m_cameraHost.animationNode = nullptr;
  m_cameraAnimation.reset();
  m_cameraHost.map = nullptr;
  m_map.reset();
  m_scene.reset();
  m_queries.reset();
  m_mode = nullptr;
}

const IMatchActor* CModePresentation::OwnPlayer() const {
  if (!m_mode) return nullptr;
  // Asked a dozen times a step (the markers, the cameras): looked up again
  // only when an actor came or went, or the world or the own id changed.
  const CMatchWorld& world = m_mode->World();
  const int32_t id = m_mode->Setup().ownId;
  if (m_own.world != &world || m_own.version != world.ActorsVersion() || m_own.id != id) {
    m_own.world = &world;
    m_own.version = world.ActorsVersion();
    m_own.id = id;
    m_own.actor = world.FindPlayer(id);
  }
  return m_own.actor;
}

void CModePresentation::AttachCharacters() {
  CMatchWorld& world = m_mode->World();
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    // Every actor, every step: asked of the actor, not by a cast.
    auto* node = const_cast<CCharacter*>(world.Actor(i).AsCharacter());
    if (node && node->GetParent() == nullptr) m_worldNode->AddChild(node);
    // The map NPCs and both crowds show through their group's node (a
    // summoned NPC with it); the group keeps owning the node.
    auto* group = const_cast<CActorGroup*>(world.Actor(i).AsGroup());
    const auto kind = group != nullptr ? static_cast<int32_t>(group->Kind()) : 0;
    if ((kind == 5 || kind == 6 || kind == 8) && group->Node().GetParent() == nullptr) {
      group->Node().Dependent(false);
      m_worldNode->AddChild(&group->Node());
    }
  }
}

void CModePresentation::PlaceTargetMarker(const BrelVec3& at) {
  if (m_pMouseMarker) PlaceNodeAt(m_pMouseMarker, at);
}

const BrelNode* CModePresentation::TargetMarker() const { return m_pMouseMarker; }

void CModePresentation::AfterStep() {
  if (!m_mode) return;
  AttachCharacters();
  // The intro's fly-over node rests once its animation stopped and one
  // update posed it so: its pose no longer changes, and the animation
  // camera reads it as that update left it. A new intro wakes it.
  if (m_cameraAnimation) {
    m_restedSteps = m_cameraAnimation->AreAllAnimationsStopped() ? m_restedSteps + 1 : 0;
    m_cameraAnimation->EnableUpdate(m_restedSteps < 2);
  }
  if (m_scrollEndSteps >= 0 && --m_scrollEndSteps < 0 && m_cameras->CurrentKind() == kCamScroll) {
    m_cameras->Select(m_scrollReturnKind >= 0 ? m_scrollReturnKind : kCamTeamSide, true, true);
    HookCurrentCamera();
    Course("camera: back from the scroll camera");
  }
  // The movement axes follow the shown camera (the follow camera reports
  // its own view as it turns).
  if (m_cameras->CurrentKind() != m_seenCameraKind) {
    m_seenCameraKind = m_cameras->CurrentKind();
    m_mode->SetInputAxisMode(m_seenCameraKind);
  }
  if (m_items) m_items->AfterStep(m_mode->World());
  if (m_npcs) m_npcs->AfterStep(m_mode->World());
  if (const IMatchActor* own = OwnPlayer()) {
    if (const auto* c = CachedCast<const CCharacter>(own)) {
      if (m_pFootEffect) PlaceNodeAt(m_pFootEffect, c->DrawnPosition());
      if (m_pSideArrow) {
        m_pSideArrow->Identity();
        const BrelVec3 tip = c->DrawnPosition() + BrelVec3(0.0f, kSideArrowHeight, 0.0f);
        m_pSideArrow->Translate(tip);
        m_pSideArrow->RotateY(c->Yaw());
        if (const CGameCamera* cam = m_cameras ? m_cameras->Current() : nullptr) {
          const float away = (cam->GetWorldMatrix().GetTranslation() - tip).Length();
          const float scale = std::clamp(away / kSideArrowFullSizeFrom, kSideArrowLeast, 1.0f);
          if (scale < 1.0f) m_pSideArrow->Scale(scale);
        }
      }
      // The characters' own update stays off, so the marker is updated
      // here; a rebuilt own player gets it back.
      if (m_pChargeMarker) {
        auto* node = const_cast<CCharacter*>(c);
        if (m_pChargeMarker->GetParent() != node) node->AddChild(m_pChargeMarker);
        if (m_pChargeMarker->GetArrow()->GetParent() != node) node->AddChild(m_pChargeMarker->GetArrow());
        const float dt = 1.0f / static_cast<float>(m_mode->Setup().fps > 0 ? m_mode->Setup().fps : 60);
        m_pChargeMarker->Update(dt, false, true);
        m_pChargeMarker->GetArrow()->Update(dt, false, true);
        m_pChargeMarker->UpdatePlayerFade();
      }
    }
  }
  FollowOwnAction();
  FollowBall();
  // The goal camera while a goal is celebrated, then the camera before it.
  const SMatchFlowState& f = m_mode->World().Flow();
  CGameCamera* goal = m_cameras->Get(kCamGoal);
  if (f.goalInProgress && !m_goalCamera) {
    m_goalCamera = true;
    if (goal) {
      goal->StartGoalShake();
      if (auto* shots = CachedCast<CGoalCamera>(goal)) PlaceGoalCamera(*shots);
    }
    // The top view is a while's look, not a view to come back to: the
    // shots hand back the view it replaced.
    m_cameras->Select(kCamGoal, m_cameras->CurrentKind() != kCamTop, true);
  } else if (!f.goalInProgress && m_goalCamera) {
    m_goalCamera = false;
    m_cameras->Restore(false);
  }
  // The goal task counts the shots (at 1 s and 2 s of the celebration).
  if (m_goalCamera && goal) {
    const auto* task = CachedCast<const CGoalTask>(m_mode->World().Tasks().FindByName("Goal"));
    while (task && goal->GetShot() < task->Shots()) goal->NextShot();
  }
  FollowHalfTime();
  HookCurrentCamera();
  // The scene's update ran before the world moved: the current camera
  // takes this step's places now.
  if (CGameCamera* cam = m_cameras->Current()) {
    const int32_t fps = m_mode->Setup().fps > 0 ? m_mode->Setup().fps : 60;
    cam->StepAfterWorld(1.0f / static_cast<float>(fps));
  }
  // Against the camera this step shows, after the goal's switches: play
  // restarts on the step the shots hand the view back.
  FadeFiguresBeforeOwn();
  FadeOwnBeforeBall();
  ApplyRenderSwitches();
}

bool OwnHidesBall(const BrelVec3& eye, const BrelVec3& own, const BrelVec3& ball, float halfWidth) {
  constexpr float kHeight = 1.8f;
  const BrelAABB body(own + BrelVec3(-halfWidth, 0.0f, -halfWidth), own + BrelVec3(halfWidth, kHeight, halfWidth));
  if (body.Contains(eye)) return false;
  // A ball at his feet, inside his body, is drawn inside the figure: seen
  // from outside it, he covers it.
  if (body.Contains(ball)) return true;
  const BrelVec3 to = ball - eye;
  const float reach = to.Length();
  float t = 0.0f;
  return reach > 0.0f && body.RayIntersection(eye, to * (1.0f / reach), &t) && t < reach;
}

void CModePresentation::FadeOwnBeforeBall() {
  const CGameCamera* cam = m_cameras->Current();
  const auto* own = CachedCast<const CCharacter>(OwnPlayer());
  const IMatchActor* ball = m_mode->BallShown() ? m_mode->World().Ball() : nullptr;
  BrelVec3 at;
  float yaw = 0.0f;
  // The views that follow play; the goal's shots and the fly-over show
  // what they show.
  // A replay is watched, not played: its figures stay solid, the
  // recorder's own as well (the markers that fade him hide in playback).
  const bool hides = !m_mode->IsPlayback() && cam != nullptr && own != nullptr && ball != nullptr && PlaceOf(ball, at, yaw) &&
                     CGameCamera::UsesZoom(m_cameras->CurrentKind()) &&
                     OwnHidesBall(cam->GetWorldPosition(), own->DrawnPosition(), at);
  // The first few times a match makes him see-through, for the jobs' looks.
  if (hides != m_ownBeforeBall && m_ownBeforeBallTold < 16) {
    ++m_ownBeforeBallTold;
    Course(hides ? "own player: see-through before the ball" : "own player: no longer before the ball");
  }
  const bool was = m_ownBeforeBall;
  m_ownBeforeBall = false;
  if (hides) SetFade(kOwnBeforeBallAlpha);
  // Out of the way: his colour back (the charge marker's next update
  // gives it unless it charges).
  else if (was) RestoreOwnColor();
  m_ownBeforeBall = hides;
}

void CModePresentation::FollowHalfTime() {
  // A mission's processes choose its cameras.
  if (m_mode->ModeKind() == 3) return;
  const SMatchFlowState& f = m_mode->World().Flow();
  // The reset under the start fade's black (play input handed out while
  // it is still half time) shows the team-side view at once; the second
  // half's start glides to it, now looking along the other end's attack.
  const bool reset = f.phase == kPhaseHalfTime && f.playInput && !m_stepPlayInput;
  const bool second = f.phase == kPhaseSecondHalf && m_stepPhase == kPhaseHalfTime;
  m_stepPhase = f.phase;
  m_stepPlayInput = f.playInput;
  if (!reset && !second) return;
  m_scrollEndSteps = -1;
  m_cameras->Select(kCamTeamSide, true, second);
  Course("camera: the team-side view at %s", reset ? "the half-time reset" : "the second half's start");
}

CCharacter* CModePresentation::OwnFigure() const {
  return CachedCast<CCharacter>(const_cast<IMatchActor*>(OwnPlayer()));
}

void CModePresentation::SetFade(float alpha) {
  // The figure's colour is drawing state only, never in the snapshot or
  // the hash.
  CCharacter* own = OwnFigure();
  if (own == nullptr) return;
  const BrelColor& now = own->GetColor();
  const BrelColor solid(1.0f, 1.0f, 1.0f, 1.0f), mine(1.0f, 1.0f, 1.0f, m_ownFade);
  if (!(now == solid) && !(now == mine)) return;
  TintOwnParts(*own, m_ownFade, alpha);
  m_ownFade = alpha;
  own->BrelRenderable::SetColor(BrelColor(1.0f, 1.0f, 1.0f, alpha));
}

void CModePresentation::RestoreOwnColor() {
  CCharacter* own = OwnFigure();
  // The charge marker's own update (in the scene's, too) gives him his
  // colour back whenever nothing is charged: not while he hides the ball.
  if (own == nullptr || m_ownFade == 1.0f || m_ownBeforeBall) return;
  if (own->GetColor() == BrelColor(1.0f, 1.0f, 1.0f, m_ownFade)) {
    TintOwnParts(*own, m_ownFade, 1.0f);
    own->BrelRenderable::SetColor(BrelColor(1.0f, 1.0f, 1.0f, 1.0f));
  }
  m_ownFade = 1.0f;
}

void CModePresentation::TintOwnParts(BrelHierarchy& node, float was, float alpha) {
  // Each model draws in its own colour: the clothes and hair on his bones
  // fade with him (drawn solid, they had hidden what shows through him). A
  // part with a look of its own keeps it; a ball he carries is its own.
  const BrelColor before(1.0f, 1.0f, 1.0f, was), solid(1.0f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < node.GetChildCount(); ++i) {
    BrelHierarchy* c = node.GetChild(i);
    if (c == nullptr || CachedCast<IMatchActor>(c) != nullptr) continue;
    // A model of its own or a node that shows a shared one at its place.
    if (auto* part = dynamic_cast<BrelRenderable*>(c)) {
      const BrelColor& now = part->GetColor();
      if (now == solid || now == before) part->SetColor(BrelColor(1.0f, 1.0f, 1.0f, alpha));
    }
    TintOwnParts(*c, was, alpha);
  }
}

bool FigureHidesOwn(const BrelVec3& eye, const BrelVec3& own, const BrelVec3& figure, float halfWidth) {
  constexpr float kHeight = 1.8f, kClear = 0.8f;
  const BrelAABB box(figure + BrelVec3(-halfWidth, 0.0f, -halfWidth), figure + BrelVec3(halfWidth, kHeight, halfWidth));
  if (box.Contains(eye)) return false;
  for (float height : {0.3f, 1.0f, 1.6f}) {
    const BrelVec3 to = own + BrelVec3(0.0f, height, 0.0f) - eye;
    const float reach = to.Length();
    float t = 0.0f;
    if (reach > 0.0f && box.RayIntersection(eye, to * (1.0f / reach), &t) && t < reach - kClear) return true;
  }
  return false;
}

void CModePresentation::FadeFiguresBeforeOwn() {
  const CGameCamera* cam = m_cameras->Current();
  const auto* own = CachedCast<const CCharacter>(OwnPlayer());
  CMatchWorld& world = m_mode->World();
  const BrelColor solid(1.0f, 1.0f, 1.0f, 1.0f), faded(1.0f, 1.0f, 1.0f, kFrontFigureAlpha);
  // Only the views that follow play round the pitch: the goal's shots, the
  // fly-over and the fixed views show what they show.
  const bool looking = !m_mode->IsPlayback() && cam != nullptr && own != nullptr &&
                       CGameCamera::UsesZoom(m_cameras->CurrentKind());
  const BrelVec3 eye = cam != nullptr ? cam->GetWorldPosition() : BrelVec3();
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    auto* figure = const_cast<CCharacter*>(world.Actor(i).AsCharacter());
    if (figure == nullptr || figure == own) continue;
    const BrelColor& now = figure->GetColor();
    // A look of its own (an item's tint or see-through) is left alone.
    const bool mine = now == faded;
    if (!mine && !(now == solid)) continue;
    const bool front = looking && FigureHidesOwn(eye, own->DrawnPosition(), figure->DrawnPosition());
    if (front != mine) figure->BrelRenderable::SetColor(front ? faded : solid);
  }
}

void CModePresentation::PlaceGoalCamera(CGoalCamera& camera) {
  const auto* ball = CachedCast<const CBall>(m_mode->World().Ball());
  const int32_t gate = ball ? ball->LastGoalGate() : -1;
  // The gate the ball itself went through, as the ball knows it (the map
  // the screen reads may list other gates).
  const bool own = ball && gate >= 0 && static_cast<size_t>(gate) < ball->Gates().size();
  const BrelVec3 at = own ? ball->Gates()[static_cast<size_t>(gate)].position
                          : m_map ? m_map->GetGoalGatePosition(gate) : BrelVec3();
  const BrelVec3 dir = own ? ball->Gates()[static_cast<size_t>(gate)].direction
                           : m_map ? m_map->GetGoalGateDirection(gate) : BrelVec3();
  BrelVec3 shooter;
  float yaw = 0.0f;
  const IMatchActor* scorer = ball ? m_mode->World().FindPlayer(ball->LastToucherId()) : nullptr;
  if (!PlaceOf(scorer, shooter, yaw)) {
    scorer = nullptr;
    shooter = BrelVec3();
    yaw = 0.0f;
  }
  camera.SetScorer(scorer);
  camera.AimAtGoal(at, dir, shooter, yaw);
}

void CModePresentation::ApplyRenderSwitches() {
  // Shadows and toon shading of everything on the pitch.
  m_scene->SetShadowTechnique(m_shadows ? 1 : 0);
  m_worldNode->SetRenderState(BrelRenderable::RENDER_STATE_TOON, m_toon ? 1u : 0u);
  if (m_npcs) m_npcs->Root().SetRenderState(BrelRenderable::RENDER_STATE_TOON, m_toon ? 1u : 0u);
  // The characters and the ball cast them: the world node's children are
  // walked again only when one came or went since the last walk.
  if (m_castersValid && m_castersStamp == m_worldNode->GetStructureStamp()) return;
  for (int i = 0; i < m_worldNode->GetChildCount(); ++i)
    if (auto* c = CachedCast<CCharacter>(m_worldNode->GetChild(i)))
      c->SetRenderState(BrelRenderable::RENDER_STATE_CAST_SHADOW, 1u);
  m_castersStamp = m_worldNode->GetStructureStamp();
  m_castersValid = true;
}

void CModePresentation::HookCurrentCamera() {
  if (m_cameras->Current() && m_cameras->Current()->GetParent() != m_scene->GetRoot()) {
    m_scene->AddChild(m_cameras->Current());
    m_scene->SetCamera(m_cameras->Current());
  }
  // The engine's current camera is the match's: the HUD projects through
  // it (ball pointer, labels) and reads its kind and focus (camera marks).
  if (m_cameras->Current()) BrelCamera::SetCurrent(m_cameras->Current());
  // A camera that lost the current role leaves the scene root.
  for (int32_t k = 0; k < kCamSlots; ++k) {
    CGameCamera* cam = m_cameras->Get(k);
    if (cam && cam != m_cameras->Current() && cam->GetParent() == m_scene->GetRoot()) cam->Detach();
  }
}

bool CModePresentation::SelectCamera(int32_t kind) {
  if (!m_mode || !m_cameras || m_cameras->Get(kind) == nullptr) return false;
  m_cameras->Select(kind, true, true);
  HookCurrentCamera();
  return true;
}

int CModePresentation::ScreenEdgeDirection(int32_t px, int32_t py, int32_t width, int32_t height, int32_t margin) {
  const uint32_t x = static_cast<uint32_t>(px), y = static_cast<uint32_t>(py);
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height), m = static_cast<uint32_t>(margin);
  if (x > w - 2 && m < y && y < h - m) return 0;
  if (y < 2 && x < m) return 5;
  if (x < 2) {
    if (y < m) return 5;
    if (m < y && y < h - m) return 1;
  }
  if ((y < 2 && x > w - m) || (x > w - 2 && y < m)) return 4;
  if (y > h - 2 && m < x && x < w - m) return 2;
  if ((x < 2 && y > h - m) || (y > h - 2 && x < m)) return 7;
  if (y < 2 && m < x && x < 650) return 3;
  if ((x > w - 2 && y > h - m) || (y > h - 2 && x > w - m)) return 6;
  return 8;
}

BrelVec3 CModePresentation::EdgeDrift(int d) const {
  BrelVec3 e[4] = {BrelVec3(0.0f, 0.0f, -0.5f), BrelVec3(0.0f, 0.0f, 0.5f), BrelVec3(-0.5f, 0.0f, 0.0f),
                   BrelVec3(0.5f, 0.0f, 0.0f)};
  const int32_t kind = m_cameras->CurrentKind() == kCamScroll ? m_scrollReturnKind : m_cameras->CurrentKind();
  if (const CInputMap* in = m_mode->InputMap(); in != nullptr && (kind == kCamTeamSide || kind == kCamTracking)) {
    const BrelVec3 right(in->m_rightAxis[0], in->m_rightAxis[1], in->m_rightAxis[2]);
    const BrelVec3 up(in->m_upAxis[0], in->m_upAxis[1], in->m_upAxis[2]);
    e[0] = right * 0.2f;
    e[1] = right * -0.2f;
    e[2] = up * -0.2f;
    e[3] = up * 0.2f;
  }
  switch (d) {
    case 4: return e[0] + e[3];
    case 5: return e[1] + e[3];
    case 6: return e[0] + e[2];
    case 7: return e[1] + e[2];
    default: return d >= 0 && d < 4 ? e[d] : BrelVec3();
  }
}

void CModePresentation::ScrollByPointer(int32_t x, int32_t y, float width, float height, float pixelFactor) {
  if (!m_mode || !m_cameras || m_cameras->Current() == nullptr) return;
  const int32_t kind = m_cameras->CurrentKind();
  auto* scroll = dynamic_cast<CScrollCamera*>(m_cameras->Get(kCamScroll));
  if (scroll == nullptr || (kind != kCamTeamSide && kind != kCamTracking && kind != kCamScroll)) return;
  // The screen's measures in window pixels: a window bigger than the
  // screen the GUI lays out would otherwise scroll well inside its edge.
  const float pf = pixelFactor > 0.0f ? pixelFactor : 1.0f;
  const int d = ScreenEdgeDirection(x, y, static_cast<int32_t>(width / pf), static_cast<int32_t>(height / pf),
                                    static_cast<int32_t>(150.0f / pf));
  if (d != 8) {
    m_scrollEndSteps = -1;
    if (kind == kCamScroll) {
      scroll->m_vVelocity = EdgeDrift(d);
      return;
    }
    m_scrollReturnKind = kind;
    BrelVec3 at;
    float yaw = 0.0f;
    if (const IMatchActor* own = OwnPlayer()) PlaceOf(own, at, yaw);
    scroll->StartAt(at);
    scroll->m_vVelocity = EdgeDrift(d);
    // The view it replaces keeps its yaw: the tracking view's turn too
    // (the input map's yaw is that view's straight one).
    scroll->m_fYawValue = m_cameras->Current()->GetTargetYaw();
    m_cameras->Select(kCamScroll, true, true);
    HookCurrentCamera();
    Course("camera: the scroll camera takes over at the screen's edge %d", d);
  } else if (kind == kCamScroll) {
    scroll->m_vVelocity = BrelVec3();
    if (m_scrollEndSteps < 0) m_scrollEndSteps = (m_mode->Setup().fps * 600 + 999) / 1000;
  }
}

void CModePresentation::PlayIntro() {
  // A normal match (or its replay) and a quest with the intro flag fly
  // over the map first; an animation with nothing to play leaves the
  // team-side view.
  if ((m_mode->ModeKind() != 1 && m_mode->ModeKind() != 4) || !m_mode->Setup().intro) return;
  m_cameraAnimation->RemoveAllAnimations();
  BrelAnimationController* c = m_cameraAnimation->CreateAnimation(BrelString("bg_camera"));
  if (c->GetTimeMax() <= 0.0f) {
    m_cameraAnimation->RemoveAllAnimations();
    return;
  }
  c->Loop(false)->Speed(0.75f)->Play(0.0f);
  m_cameraAnimation->EnableUpdate(true);
  m_restedSteps = 0;
  m_cameras->Select(kCamAnimation, false, false);
  HookCurrentCamera();
  BREL_Print("match intro: the animation camera flies over the map (%.0f animation frames)\n", c->GetTimeMax());
}

void CModePresentation::FollowBall() {
  const auto* ball = CachedCast<const CBall>(m_mode->World().Ball());
  CGameCamera* cam = m_cameras->Current();
  if (!ball || !cam) return;
  const BrelVec3& v = ball->Velocity();
  const float speed = BrelMath::Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const bool free = ball->HolderKind() == 0;
  // A launch: the ball has left its holder, or a free ball was kicked anew.
  const bool launched = m_seenBall && free && speed <= 100.0f && speed > ball->Tuning().speedCamera &&
                        (m_seenHolderKind != 0 || !(ball->KickDirection() == m_seenKickDir));
  m_seenBall = true;
  m_seenHolderKind = ball->HolderKind();
  m_seenKickDir = ball->KickDirection();
  if (launched)
    cam->SetTarget(ball, true);
  else if (free && speed > 0.01f && speed <= ball->Tuning().speedCamera)
    cam->SetTarget(OwnPlayer(), true);
}

void CModePresentation::FollowOwnAction() {
  const auto* p = CachedCast<const CPlayer>(OwnPlayer());
  const CAction* a = p ? p->Layer(0) : nullptr;
  const char* name = a ? a->GetName() : nullptr;
  if (a == m_seenAction && name == m_seenActionName) return;
  m_seenAction = a;
  m_seenActionName = name;
  const SActionCamera how = ActionCameraFor(name, m_mode->ModeKind(), m_zooms);
  if (how.pickGoalBox && m_cameras->CurrentKind() == kCamFollow) m_cameras->Current()->PickGoalBoxView();
  if (how.zoom)
    if (CGameCamera* follow = m_cameras->Get(kCamFollow)) follow->SetZoomDistance(how.distance);
}

void CModePresentation::Course(const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  BREL_Print("match %u: %s\n", m_mode->World().Frame(), line);
  ++m_courseLines;
}

void CModePresentation::AfterConfirmedFrame() {
  if (!m_mode) return;
  // A script's EFFECT empties the mode's effect roots first (the NPC
  // presentation then clears its own and shows the named effect).
  for (const SMatchEvent& e : m_mode->World().Events()) {
    if (!m_mode->World().Events().Confirmed() || e.kind != EMatchEvent::kScriptEffect) continue;
    if (m_items) m_items->ClearOneShots();
    if (m_impacts) m_impacts->ClearOneShots();
  }
  if (m_items) m_items->AfterConfirmedStep(m_mode->World());
  if (m_impacts) m_impacts->AfterConfirmedStep(m_mode->World());
  if (m_npcs) m_npcs->AfterConfirmedStep(m_mode->World());
  const SMatchFlowState& f = m_mode->World().Flow();
  if (f.phase != m_seenPhase) {
    m_seenPhase = f.phase;
    if (f.phase != kPhaseEnded) Course("%s", PhaseName(f.phase));
  }
  if (f.playInput && !m_seenPlayInput && f.phase != kPhaseHalfTime) Course("kick-off (%s)", f.period);
  m_seenPlayInput = f.playInput;
  for (int team = 0; team < 2; ++team)
    if (f.score[team] != m_seenScore[team]) {
      m_seenScore[team] = f.score[team];
      Course("goal for team %d, score %d:%d", team, f.score[0], f.score[1]);
    }
  if (f.result != m_seenResult) {
    m_seenResult = f.result;
    if (f.result != kResultNone) Course("match over (reason %d), score %d:%d", f.result, f.score[0], f.score[1]);
  }
}

// ---- The own player as its markers read it ----

namespace {
const CPlayer* AsPlayer(const IMatchActor* a) { return CachedCast<const CPlayer>(a); }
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
  return p ? p->GetAttribute(2) : 100.0f;
}

int32_t CModePresentation::GetHoldState() const {
  const CPlayer* p = AsPlayer(OwnPlayer());
  return p ? p->HoldState() : 0;
}

int32_t CModePresentation::GetActionState(int32_t action) const {
  return action == 2 && GetStoredPower() > 0.0f ? 1 : 0;
}

void InstallModePresentation() {
  SetModePresentationMaker([]() -> std::unique_ptr<IModePresentation> { return std::make_unique<CModePresentation>(); });
}
