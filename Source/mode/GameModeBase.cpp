#include "mode/GameModeBase.h"

#include <algorithm>
#include <utility>
#include <cstdlib>

#include "mode/PresentationView.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSoundOpenAL.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "Ai/AIManager.h"
#include "actor/ItemActors.h"
#include "actor/Ball.h"
#include "actor/Character.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "game/ActorQueries.h"
#include "game/MatchResourceGroups.h"
#include "game/MatchTasks.h"
#include "game/MatchRecord.h"
#include "game/Replay.h"
#include "game/SceneUpdater.h"
#include "game/MapInfo.h"
#include "game/SoundManager.h"
#include "npc/MapNpcGroup.h"
#include "common/FpuMode.h"

namespace {

template <typename F>
void ForEachOfKind(CMatchWorld& world, EMatchActorKind kind, F&& f) {
  for (size_t i = 0; i < world.ActorCount(); ++i)
    if (world.Actor(i).Kind() == kind) f(world.Actor(i));
}

bool IsGroup(EMatchActorKind k) {
  return k == EMatchActorKind::GoalKeeper || k == EMatchActorKind::MapNpcs || k == EMatchActorKind::Spectators;
}

}  // namespace

CGameModeBase::CGameModeBase(int kind, CMatchRandom* random) : m_kind(kind), m_world(random) {
  m_world.SetFlowHandler(this);
  m_snapshot.Reserve(4096);
}

CGameModeBase::~CGameModeBase() = default;

void CGameModeBase::NextStep(int n) {
  int32_t& step = m_world.Flow().stateStep;
  step = step + n > 4 ? 4 : step + n;
}

CGameTask* CGameModeBase::StartTask(std::unique_ptr<CGameTask> task, int32_t frames) {
  CGameTask* t = m_world.Tasks().Add(std::move(task));
  STaskContext ctx{m_world, *this, m_setup.fps, 1.0f / static_cast<float>(m_setup.fps)};
  t->Start(ctx, frames);
  return t;
}

void CGameModeBase::FinishTask(const char* name) {
  if (CGameTask* t = m_world.Tasks().FindByName(name)) {
    STaskContext ctx{m_world, *this, m_setup.fps, 1.0f / static_cast<float>(m_setup.fps)};
    t->Finish(ctx, false);
  }
}

void CGameModeBase::FinishTask(ETaskKind kind) {
  if (CGameTask* t = m_world.Tasks().FindByKind(kind)) {
    STaskContext ctx{m_world, *this, m_setup.fps, 1.0f / static_cast<float>(m_setup.fps)};
    t->Finish(ctx, false);
  }
}

// ---- Lifecycle ----

void CGameModeBase::EnterMatch() {
  m_active = true;
  m_world.Flow().stateStep = 0;
  m_control.Begin();
  m_latch.Clear();
  m_keyLatch.Clear();
  OnActiveChanged(true);
}

bool CGameModeBase::CreateWorld(const SMatchSetup& setup, IMatchWorldBuilder& builder) {
  if (setup.slots.empty() || setup.fps <= 0) return false;
  m_worldBuilt = false;
  m_setup = setup;
  // The lockstep simulation relies on the same float mode everywhere.
  FpuLoadMode(kFpuMode);
  matchpool::ReserveMatch();
  m_world.Reset();
  m_world.Random().SetSeed(setup.seed);
  if (CReplay* replay = Replay()) replay->OnWorldCreated(m_world.Random());
  AdjustSetup(m_setup);
  if (m_setup.slots.empty() || m_setup.slots.size() > static_cast<size_t>(matchinput::kMaxSlots)) return false;
  m_world.SetSlots(m_setup.slots.data(), static_cast<int>(m_setup.slots.size()));
  // The plan follows the mode's own clock (a quest's time, a practice
  // without intro).
  m_world.SetPlan(SPeriodPlan::Compute(m_setup.fps, m_setup.matchFrames, m_setup.intro, m_setup.halfTime,
                                       m_setup.countdown, m_setup.singlePeriod, m_setup.fadeTime,
                                       m_setup.halfTimeSeconds, m_setup.redZoneRatio));
  m_world.SetConfirmed(false);
  SMatchFlowState& f = m_world.Flow();
  f.phase = kPhaseFirstHalf;
  f.result = kResultNone;
  f.matchRunning = 1;
  f.resultFadePending = 1;
  f.SetPeriod("First");
  m_exitBlocked = false;
  m_characterReceived = nullptr;
  m_noticeId = 0;
  m_snapshotValid = false;
  m_ownItemPending = false;
  m_ownUltimatePending = false;
  m_held = SHeldPresses{};
  m_pacing = SPacingCounts{};
  if (m_setup.mapId == -1) {
    // One draw on every client whether or not there is a list, so the
    // generator stays in step; an empty list falls back to map 0.
    const int32_t r = m_world.Random().Rand();
    m_setup.mapId = m_setup.mapList.empty()
                        ? 0
                        : m_setup.mapList[static_cast<size_t>(r) % m_setup.mapList.size()];
    BREL_Print("match map %d drawn from %zu match maps\n", m_setup.mapId, m_setup.mapList.size());
    m_setup.mapDrawn = true;
    if (m_setup.itemsOfDrawnMap) m_setup.items = m_setup.itemsOfDrawnMap(m_setup.mapId);
  }
  m_setup.itemsOfDrawnMap = nullptr;
  builder.Build(m_world, m_setup);
  // After the build: it adds the folders the models are searched in.
  PrepareItemActors();
  OpenMapMusic(builder.Map());
  // Both binding sets until the control type picks one (the mission turns
  // its axes its own way).
  m_inputMap = std::make_unique<CInputMap>(m_kind == 3 ? 11 : 0);
  UpdateInputAxes();
  m_worldBuilt = true;
  return true;
}

void CGameModeBase::OpenMapMusic(const CMapInfo* map) const {
  if (g_pSoundManager == nullptr || map == nullptr) return;
  const BrelString& name = map->m_bgmFile;
  g_pSoundManager->PlayBgmByName(name);
  const int bgm = g_pSoundManager->m_nCurrentBgm;
  if (bgm < 0) {
    BREL_Print("match music: map %d names \"%s\", which the music table lacks\n", m_setup.mapId, name.c_str());
    return;
  }
  const std::string file = BREL_GetBgmInfo(bgm).path;
  double seconds = 0;
  if (BrelSoundFileSeconds(file, seconds))
    BREL_Print("match music: map %d opened \"%s\" (%s, %.1f s)\n", m_setup.mapId, name.c_str(), file.c_str(), seconds);
  else
    BREL_Print("match music: map %d: \"%s\" is no sound file (%s)\n", m_setup.mapId, name.c_str(), file.c_str());
}

void CGameModeBase::StopMusic() {
  if (g_pSoundManager != nullptr && g_pSoundManager->m_nCurrentBgm >= 0)
    g_pSoundManager->StopBgm(g_pSoundManager->m_nCurrentBgm);
}

void CGameModeBase::SetInputAxisMode(int32_t mode) {
  if (!m_inputMap || m_inputMap->m_nAxisMode == mode) return;
  m_inputMap->m_nAxisMode = mode;
  UpdateInputAxes();
}

void CGameModeBase::UpdateInputAxes() {
  if (!m_inputMap) return;
  const IMatchActor* own = m_world.FindPlayer(m_setup.ownId);
  m_inputMap->UpdateAxes(own ? own->Team() : -1);
}

CReplay* CGameModeBase::Replay() const { return m_pReplay ? m_pReplay : g_pReplay; }

std::string SMatchSetup::LabelName(int32_t playerId) const {
  const SMatchPlayerLook* look = FindLook(playerId);
  return look != nullptr && !look->name.empty() ? yb::Utf16ToUtf8(look->name) : "player" + std::to_string(playerId);
}

std::string CGameModeBase::PlayerLabel(int32_t playerId) const {
  // A player the mode brought itself (a mission's team mate) has no record
  // in the set-up: his own name, as the mode gave it.
  if (m_setup.FindLook(playerId) == nullptr)
    if (const auto* p = dynamic_cast<const CPlayer*>(m_world.FindPlayer(playerId)); p && !p->GetDisplayName().empty())
      return p->GetDisplayName();
  return m_setup.LabelName(playerId);
}

std::vector<SMatchPlayerInfo> MatchRecordsOfSlots(const SMatchSetup& setup) {
  std::vector<SMatchPlayerInfo> out;
  for (size_t i = 0; i < setup.slots.size(); ++i) {
    const int32_t id = setup.slots[i].playerId;
    SMatchPlayerInfo r;
    r.playerId = id;
    r.team = setup.slots[i].team;
    r.slot = static_cast<int32_t>(i);
    SMatchCharacterBlock& c = r.character;
    std::u16string name;
    if (const SMatchPlayerLook* look = setup.FindLook(id)) {
      r.slot = look->slot;
      r.position = look->row;
      c.SetInt(SMatchCharacterBlock::kSexOffset, look->sex);
      for (int k = 0; k < 12; ++k) c.SetInt(SMatchCharacterBlock::kPartsOffset + 4 * static_cast<size_t>(k), look->parts[k]);
      name = look->name;
      // A person's values as his block gave them, so his replay plays him
      // with them (the settings' defaults stand for a block without).
      if (look->attributesGiven && look->attributePercentages)
        for (int k = 0; k < 12; ++k) {
          yb::WriteFieldLE(c.bytes, sizeof c.bytes, SMatchCharacterBlock::kAttributesOffset + 4 * static_cast<size_t>(k),
                           look->attributes[k]);
          c.bytes[SMatchCharacterBlock::kAttributeFlagsOffset + static_cast<size_t>(k)] = look->attributeFlags[k];
          c.bytes[SMatchCharacterBlock::kAttributeBytesOffset + static_cast<size_t>(k)] = look->attributeBytes[k];
        }
    }
    const size_t chars = std::min(name.size(), SMatchCharacterBlock::kNameChars - 1);
    for (size_t k = 0; k < chars; ++k)
      yb::StoreLE<uint16_t>(c.bytes + SMatchCharacterBlock::kNameOffset + 2 * k, name[k]);
    if (const SMatchPlayerItems* items = setup.items.Find(id)) {
      c.SetInt(SMatchCharacterBlock::kUltimateOffset, items->ultimateId);
      for (int k = 0; k < 3; ++k)
        c.SetInt(SMatchCharacterBlock::kMatchItemsOffset + 4 * static_cast<size_t>(k), items->items[k]);
    }
    out.push_back(r);
  }
  return out;
}

void ApplyReplayRecords(const SReplaySetup& replay, SMatchSetup& setup) {
  setup.looks.clear();
  setup.items.players.clear();
  for (const SReplayPlayer& p : replay.players) {
    const SMatchPlayerInfo r = UnpackMatchPlayerRecord(p.record.data());
    SMatchPlayerLook look;
    look.playerId = p.key;
    look.slot = r.slot;
    look.row = r.position;
    look.sex = r.character.Sex();
    for (int k = 0; k < 12; ++k) look.parts[k] = r.character.Part(k);
    look.name = r.character.Name();
    look.attributesGiven = r.character.HasAttributes();
    for (int k = 0; look.attributesGiven && k < 12; ++k) {
      look.attributes[k] = r.character.AttributeValue(k);
      look.attributeFlags[k] = r.character.AttributeFlag(k);
      look.attributeBytes[k] = r.character.AttributeByte(k);
    }
    setup.looks.push_back(std::move(look));
    SMatchPlayerItems items;
    items.playerId = p.key;
    items.ultimateId = r.character.UltimateAction();
    for (int k = 0; k < 3; ++k) items.items[k] = r.character.MatchItem(k);
    setup.items.players.push_back(items);
  }
}

void CGameModeBase::LinkScene() {
  if (CReplay* replay = Replay()) {
    const std::vector<SMatchPlayerInfo> records = MatchRecordsOfSlots(m_setup);
    SReplaySetup recorded = ReplaySetupFromSlots(m_setup.ownId, m_setup.mapId, m_setup.slots.data(),
                                                 static_cast<int>(m_setup.slots.size()), m_setup.matchFrames,
                                                 m_setup.intro, m_setup.halfTime, m_setup.countdown,
                                                 m_setup.singlePeriod, records.data());
    recorded.ruleValue = m_setup.ruleIndex;
    // The room type the file's header and its name's mode text give.
    recorded.roomType = m_setup.roomType;
    recorded.roomName = m_setup.roomName;
    // The room asked for a random map: its playback draws it again, so the
    // generator makes the match's own draws.
    if (m_setup.mapDrawn) recorded.savedMapId = 0xFFFF;
    replay->OnSceneLinked(m_world, recorded);
    // A loaded replay feeds the frames.
    if (replay->IsPlayback() && m_playback == nullptr) m_playback = replay;
  }
  if (m_pSceneUpdater) m_pSceneUpdater->Start();
  if (g_pSoundManager != nullptr && g_pSoundManager->m_nCurrentBgm >= 0) g_pSoundManager->PlayCurrentBgm(true);
  if (auto* npcs = dynamic_cast<CMapNpcGroup*>(m_world.FindActor(EMatchActorKind::MapNpcs, 0))) npcs->StartCarTasks();
  m_world.SetConfirmed(true);
  m_world.SetFrame(0);
  m_world.Flow().stateStep = 2;
  const SPeriodPlan& plan = m_world.Plan();
  static const char* const kNames[] = {"Game", "Practice", "Game", "Quest"};
  auto main = std::make_unique<CMainGameTask>(kNames[(m_kind - 1) & 3]);
  main->SetPlan(plan.playFrames, plan.halfFrames, plan.countdownFrames, plan.fadeFrames, plan.halfTime,
                plan.countdown);
  StartTask(std::move(main), m_setup.matchFrames);
  if (m_setup.intro)
    StartTask(std::make_unique<CAnimTask>(), 6 * m_setup.fps);
  else
    StartKickOff();
}

void CGameModeBase::StartKickOff() { StartTask(std::make_unique<CWaitTask>(), 3 * m_setup.fps); }

void CGameModeBase::ExitMatch() {
  if (m_pSceneUpdater) m_pSceneUpdater->Deactivate();
  m_active = false;
  OnActiveChanged(false);
  const int32_t result = m_world.Flow().result;
  ReleasePresentation();
  ReleaseWorld();
  if (onReturn) onReturn(result);
}

CModePresentation* CGameModeBase::BuildPresentation() {
  // The maker the presentation installed; none: a headless mode.
  if (!m_presentation) m_presentation = MakeModePresentation();
  if (!m_presentation) return nullptr;
  m_presentation->Build(*this);
  return Presentation();
}

void CGameModeBase::ReleasePresentation() {
  if (m_presentation) m_presentation->Release();
}

void CGameModeBase::ReleaseWorld() {
  if (CReplay* replay = Replay()) {
    if (m_playback == replay) m_playback = nullptr;
    replay->EndSession();
  }
  StopMusic();
  m_world.Reset();
  m_worldBuilt = false;
  // The groups the world's builder registered from the map go with it
  // (the mission mode keeps its own with its map).
  if (m_kind != 3) CMatchResourceGroups::UnloadResourceGroups();
  m_inputMap.reset();
  m_control.End();
  m_snapshotValid = false;
  m_world.Flow().stateStep = 4;
}

// ---- Frames ----

void CGameModeBase::StepScene() {
  FpuLoadMode(kFpuMode);
  if (!m_world.Confirmed()) ++m_pacing.predictedSteps;
  // The listeners are handed out only between kick-off and half time or
  // the end; records arriving outside that are not applied.
  if (m_hasPending && m_world.Confirmed() && m_world.Flow().playInput) {
    // A live match records what it applies (playback reads it back
    // through the playback source).
    CReplay* replay = Replay();
    if (replay && !IsPlayback()) replay->RecordFrameInput(m_world, m_pending);
    PrintActionRecords(m_pending);
    m_world.ApplyInput(m_pending);
    // Item records back in a confirmed frame: item use allowed again.
    SMatchFlowState& f = m_world.Flow();
    bool items = false;
    for (const SSlotInput& slot : m_pending.slots) items = items || slot.itemCount > 0;
    if (items && !f.goalInProgress && f.phase != kPhaseHalfTime) f.itemAllowed = 1;
  }
  // Records kept for a confirmed frame wait through predicted steps: a
  // predicted step run before that frame's confirmed one must not lose
  // them on this client alone.
  if (m_world.Confirmed()) {
    // The own item record is back (applied or, outside play, dropped on
    // every client alike): the person may use the next item.
    if (m_hasPending && m_ownItemPending && HasOwnItemRecord(m_pending)) m_ownItemPending = false;
    // Likewise the own ultimate: one in flight at a time.
    if (m_hasPending && m_ownUltimatePending && HasOwnUltimateRecord(m_pending)) m_ownUltimatePending = false;
    if (m_hasPending) m_pending.Clear();
    m_hasPending = false;
  }
  m_world.StepActors();
}

void CGameModeBase::UpdateTasks(bool confirmed) {
  // The after-match step runs from the frame after the one that ended it.
  const bool afterMatch = m_world.Flow().stateStep == 3;
  m_world.UpdateTasks(*this, confirmed);
  if (confirmed && afterMatch) UpdateAfterMatch();
  if (confirmed) LogOwnBall();
}

bool CGameModeBase::OnChannelData(int slot, int channel, const uint8_t* data, size_t size) {
  // Kept whatever the world's flags say now: records may arrive while a
  // predicted state is up, and only the confirmed state the next step
  // restores decides whether they apply.
  if (!m_active) return false;
  if (!m_hasPending) {
    m_pending.Clear();
    m_pending.frame = m_world.Frame();
    m_hasPending = true;
  }
  if (!m_pending.AddChannelData(slot, channel, data, size)) {
    BREL_Print("match records of slot %d on channel %d rejected (%u bytes)\n", slot, channel,
               static_cast<unsigned>(size));
    return false;
  }
  return true;
}

bool CGameModeBase::QueueOwnCommand(const SMatchCommand& record) {
  if (m_own.controlCount >= matchinput::kMaxRecords) return false;
  m_own.control[m_own.controlCount++] = record;
  return true;
}

bool CGameModeBase::QueueOwnAction(int channel, const SActionRecord& record) {
  if (channel == matchinput::kSpecialAction && m_own.saCount < matchinput::kMaxRecords) {
    m_own.sa[m_own.saCount++] = record;
    return true;
  }
  if (channel == matchinput::kItem && m_own.itemCount < matchinput::kMaxRecords) {
    m_own.item[m_own.itemCount++] = record;
    return true;
  }
  return false;
}

void CGameModeBase::SendOwnRecords(const std::function<void(const uint8_t*, uint32_t, int)>& send) {
  if (!IsPlayback() && send) {
    if (m_own.controlCount) {
      const size_t n = EncodeControlBatch(m_own.control, m_own.controlCount, m_sendBuffer, sizeof m_sendBuffer);
      if (n) send(m_sendBuffer, static_cast<uint32_t>(n), matchinput::kControl);
    }
    if (m_own.saCount) {
      const size_t n = EncodeActionList(m_own.sa, m_own.saCount, m_sendBuffer, sizeof m_sendBuffer);
      if (n) send(m_sendBuffer, static_cast<uint32_t>(n), matchinput::kSpecialAction);
    }
    if (m_own.itemCount) {
      const size_t n = EncodeActionList(m_own.item, m_own.itemCount, m_sendBuffer, sizeof m_sendBuffer);
      if (n) send(m_sendBuffer, static_cast<uint32_t>(n), matchinput::kItem);
    }
  }
  m_own.Clear();
}

// Where an actor stands and faces: the match's characters and ball, or
// any actor with a view (stand-ins).
bool PlaceOf(const IMatchActor* a, BrelVec3& pos, float& yaw) {
  if (const auto* c = dynamic_cast<const CCharacter*>(a)) {
    pos = c->Position();
    yaw = c->Yaw();
    return true;
  }
  if (const auto* b = dynamic_cast<const CBall*>(a)) {
    pos = b->WorldPosition();
    yaw = 0.0f;
    return true;
  }
  if (const IMatchActorView* v = ViewOf(a)) {
    pos = v->GetPosition();
    yaw = v->GetYaw();
    return true;
  }
  return false;
}

int32_t HolderOf(const IMatchActor* ball) {
  if (const auto* b = dynamic_cast<const CBall*>(ball)) return b->HolderId();
  const IMatchActorView* v = ViewOf(ball);
  return v ? v->GetHolderId() : -1;
}

SOwnControlFrame CGameModeBase::OwnControlFrame() const {
  SOwnControlFrame f;
  if (m_pControlHost) m_pControlHost->ReadFrame(f);
  f.playControl = m_world.Flow().playInput != 0 && !f.optionShown;
  const IMatchActor* own = m_world.FindPlayer(m_setup.ownId);
  if (own == nullptr || !PlaceOf(own, f.ownPos, f.ownYaw)) return f;
  f.hasOwn = true;
  f.ownId = m_setup.ownId;
  f.ballHolderId = HolderOf(m_world.Ball());
  f.ownHoldsBall = f.ballHolderId >= 0 && f.ballHolderId == f.ownId;
  f.ballHolderIndex = f.ballHolderId >= 0 ? m_world.PlayerIndex(f.ballHolderId) : -1;
  float ballYaw = 0.0f;
  f.ballKnown = m_world.Ball() != nullptr && PlaceOf(m_world.Ball(), f.ballPos, ballYaw);
  for (size_t i = 0; i < m_world.ActorCount(); ++i) {
    const IMatchActor& p = m_world.Actor(i);
    if (p.Kind() != EMatchActorKind::Player || &p == own || p.Team() != own->Team()) continue;
    BrelVec3 pos;
    float yaw = 0.0f;
    if (PlaceOf(&p, pos, yaw)) f.teammates.push_back({p.Id(), pos, m_world.PlayerIndex(p.Id())});
  }
  return f;
}

// From the confirmed step that took or lost it, not from the next network
// poll: a loaded client runs several steps a poll, and a poll would log the
// taking late (input scripts count steps from this line) or miss a ball
// taken and lost within its steps. Predicted steps may be rolled back.
void CGameModeBase::LogOwnBall() {
  if (!m_active || IsPlayback() || m_pControlHost == nullptr) return;
  const IMatchActor* own = m_world.FindPlayer(m_setup.ownId);
  BrelVec3 pos;
  float yaw = 0.0f;
  if (own == nullptr || !PlaceOf(own, pos, yaw)) return;
  const int32_t holder = HolderOf(m_world.Ball());
  const bool holds = holder >= 0 && holder == m_setup.ownId;
  if (holds == m_ownHeldBall) return;
  m_ownHeldBall = holds;
  BREL_Print("own control: own player %s the ball, frame %u, at (%.2f, %.2f)\n", holds ? "has" : "lost",
             m_world.Frame(), pos.x, pos.z);
}

void CGameModeBase::SampleInput() {
  if (!m_active || IsPlayback() || !m_inputMap) return;
  const SInputBuffers live = m_inputMap->Buffers();
  m_latch.Sample(live);
  m_keyLatch.Sample(live);
}

void CGameModeBase::StepKeys() {
  if (!m_active || IsPlayback()) {
    m_keyLatch.Clear();
    return;
  }
  // No rendered frame since the last step: no press for this one.
  static const SInputBuffers kNone;
  const bool sampled = m_keyLatch.Sampled();
  const int passes = sampled ? m_keyLatch.Passes() : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const SInputBuffers b = sampled ? m_keyLatch.Pass(pass) : kNone;
    m_pKeyPass = &b;
    m_nKeyPass = pass;
    // The input map's commands (the pad's camera keys) read the pass too.
    if (m_inputMap) m_inputMap->SetOverride(&b);
    Update();
    if (m_inputMap) m_inputMap->SetOverride(nullptr);
  }
  m_pKeyPass = nullptr;
  m_nKeyPass = -1;
  m_keyLatch.Clear();
}

uint8_t CGameModeBase::KeyTrigger(int code, const std::function<uint8_t(int)>& live) const {
  if (m_pKeyPass == nullptr) return live ? live(code) : 0;
  const SInputDevice& k = m_pKeyPass->keyboard;
  return k.trigger && code >= 0 && static_cast<uint32_t>(code) < k.size ? k.trigger[code] : 0;
}

void CGameModeBase::UpdateOwnControl() {
  QueueHeldPresses();
  if (!m_active || IsPlayback() || m_pControlHost == nullptr || !m_inputMap) {
    m_latch.Clear();
    return;
  }
  const SOwnControlFrame frame = OwnControlFrame();
  // The fury gauge full: the ultimate may be used (shown on the HUD).
  const auto* self = dynamic_cast<const CPlayer*>(m_world.FindPlayer(m_setup.ownId));
  const bool furyFull = self != nullptr && self->MaxFuryShown();
  if (furyFull != m_ownFuryFull) {
    m_ownFuryFull = furyFull;
    if (furyFull) BREL_Print("own control: own player's fury full, frame %u\n", m_world.Frame());
  }
  // A team mate holding the ball is whom the call for the ball asks.
  int32_t mate = -1;
  if (!frame.ownHoldsBall)
    for (const SOwnControlFrame::SMate& m : frame.teammates)
      if (m.id == frame.ballHolderId) mate = m.id;
  if (mate != m_mateHolderId) {
    if (m_mateHolderId >= 0)
      BREL_Print("own control: team mate %s lost the ball, frame %u\n", PlayerLabel(m_mateHolderId).c_str(),
                 m_world.Frame());
    m_mateHolderId = mate;
    if (mate >= 0)
      BREL_Print("own control: team mate %s has the ball (match index %d), frame %u\n", PlayerLabel(mate).c_str(),
                 frame.ballHolderIndex, m_world.Frame());
  }
  const auto queue = [this, &frame](const SMatchCommand& c) {
    if (!QueueOwnCommand(c)) return false;
    // The held-movement updates come every few frames: not logged.
    // With where the own player stands, so a log shows him going there.
    if (c.kind != kCmdMoveTo || c.flag)
      BREL_Print("own control: kind %u at (%.2f, %.2f, %.2f) flag %u, frame %u, own player at (%.2f, %.2f)\n", c.kind,
                 c.point[0], c.point[1], c.point[2], c.flag, m_world.Frame(), frame.ownPos.x, frame.ownPos.z);
    return true;
  };
  if (!m_latch.Sampled()) {
    m_control.Update(frame, *m_inputMap, m_inputMap->Buffers(), *m_pControlHost, queue);
    return;
  }
  // The rendered frames' input since the last call, in at most two passes.
  const int passes = m_latch.Passes();
  for (int pass = 0; pass < passes; ++pass) {
    const SInputBuffers b = m_latch.Pass(pass);
    m_inputMap->SetOverride(&b);
    m_control.Update(frame, *m_inputMap, b, *m_pControlHost, queue, pass == 0);
    m_inputMap->SetOverride(nullptr);
  }
  m_latch.Clear();
}

bool CGameModeBase::TriggerSpecialAction(int32_t actionId, uint8_t value) {
  if (!m_world.Confirmed()) {
    m_held.special = true;
    m_held.specialId = actionId;
    m_held.specialValue = value;
    BREL_Print("own control: special action %d held for the next confirmed step, frame %u\n", actionId,
               m_world.Frame());
    return true;
  }
  return QueueSpecialAction(actionId, value);
}

bool CGameModeBase::QueueSpecialAction(int32_t actionId, uint8_t value) {
  if (!m_world.Flow().saHook) return false;
  if (!QueueOwnAction(matchinput::kSpecialAction,
                      SActionRecord{static_cast<uint8_t>(m_setup.ownId & 0xFF), value, actionId}))
    return false;
  BREL_Print("own control: special action %d queued, frame %u\n", actionId, m_world.Frame());
  return true;
}

bool CGameModeBase::TriggerUltimateAction() {
  // One use at a time, held ones too: a second V before the first comes
  // back confirmed would fire it twice.
  if (m_held.ultimate || m_ownUltimatePending) return false;
  if (!m_world.Confirmed()) {
    m_held.ultimate = true;
    BREL_Print("own control: ultimate held for the next confirmed step, frame %u\n", m_world.Frame());
    return true;
  }
  return QueueUltimateAction();
}

bool CGameModeBase::QueueUltimateAction() {
  if (!m_world.Flow().saHook) return false;
  SMatchCommand c;
  c.kind = kCmdUltimate;
  c.playerId = static_cast<uint8_t>(m_setup.ownId & 0xFF);
  if (!QueueOwnCommand(c)) return false;
  m_ownUltimatePending = true;
  BREL_Print("own control: ultimate queued, frame %u\n", m_world.Frame());
  return true;
}

bool CGameModeBase::TriggerUseItem(int32_t itemId, uint8_t itemField) {
  if (!m_world.Confirmed()) {
    // One use at a time, held ones too.
    if (m_held.item || m_ownItemPending) return false;
    m_held.item = true;
    m_held.itemId = itemId;
    m_held.itemField = itemField;
    BREL_Print("own control: item %d held for the next confirmed step, frame %u\n", itemId, m_world.Frame());
    return true;
  }
  return QueueItemUse(itemId, itemField);
}

bool CGameModeBase::QueueItemUse(int32_t itemId, uint8_t itemField) {
  if (!ItemUseAllowed()) return false;
  if (!QueueOwnAction(matchinput::kItem, SActionRecord{static_cast<uint8_t>(m_setup.ownId & 0xFF), itemField, itemId}))
    return false;
  // This client's alone until the record comes back confirmed: the match
  // state (saved, hashed, the same on every client and in a replay) is
  // changed by confirmed records only.
  m_ownItemPending = true;
  BREL_Print("own control: item %d queued, frame %u\n", itemId, m_world.Frame());
  return true;
}

void CGameModeBase::QueueHeldPresses() {
  if (!m_active || IsPlayback()) {
    m_held = SHeldPresses{};
    return;
  }
  if (!m_world.Confirmed()) return;
  const SHeldPresses held = m_held;
  m_held = SHeldPresses{};
  // Refused now by what the confirmed state allows (the hook, items), as a
  // press on this step would be.
  const uint32_t frame = m_world.Frame();
  if (held.special && !QueueSpecialAction(held.specialId, held.specialValue))
    BREL_Print("own control: held special action %d refused by the confirmed step, frame %u\n", held.specialId, frame);
  if (held.ultimate && !QueueUltimateAction())
    BREL_Print("own control: held ultimate refused by the confirmed step, frame %u\n", frame);
  if (held.item && !QueueItemUse(held.itemId, held.itemField))
    BREL_Print("own control: held item %d refused by the confirmed step, frame %u\n", held.itemId, frame);
}

// The special actions, ultimates and items of the people as a confirmed
// frame applies them (the same lines on every client and in a replay).
void CGameModeBase::PrintActionRecords(const SMatchFrameInput& input) const {
  const uint32_t frame = m_world.Frame();
  const uint8_t own = static_cast<uint8_t>(m_setup.ownId & 0xFF);
  for (int s = 0; s < m_world.SlotCount(); ++s) {
    const SSlotInput& in = input.slots[s];
    // The frame the own control took effect on: the server's, which a
    // loaded client's commands reach later than the frame they were made on
    // (the held-movement updates, every few frames, as when made: not logged).
    if (!IsPlayback())
      for (int k = 0; k < in.controlCount; ++k) {
        const SMatchCommand& c = in.control[k];
        if (c.playerId == own && (c.kind != kCmdMoveTo || c.flag))
          BREL_Print("confirmed record: own control kind %u, frame %u\n", c.kind, frame);
      }
    bool ultimate = false;
    for (int k = 0; k < in.controlCount; ++k) ultimate = ultimate || in.control[k].kind == kCmdUltimate;
    // Named only for a frame that has such a record (the others allocate nothing).
    if (!ultimate && in.saCount == 0 && in.itemCount == 0) continue;
    const std::string name = PlayerLabel(m_world.Slot(s).playerId);
    if (ultimate) BREL_Print("confirmed record: ultimate of %s, frame %u\n", name.c_str(), frame);
    for (int k = 0; k < in.saCount; ++k)
      BREL_Print("confirmed record: special action %d of %s, frame %u\n", in.sa[k].id, name.c_str(), frame);
    for (int k = 0; k < in.itemCount; ++k)
      BREL_Print("confirmed record: item %d of %s, frame %u\n", in.item[k].id, name.c_str(), frame);
  }
}

bool CGameModeBase::ItemUseAllowed() const {
  return m_world.Flow().itemAllowed && !m_ownItemPending && !m_held.item;
}

bool CGameModeBase::HasOwnItemRecord(const SMatchFrameInput& input) const {
  const uint8_t own = static_cast<uint8_t>(m_setup.ownId & 0xFF);
  for (const SSlotInput& slot : input.slots)
    for (uint8_t i = 0; i < slot.itemCount; ++i)
      if (slot.item[i].playerId == own) return true;
  return false;
}

bool CGameModeBase::HasOwnUltimateRecord(const SMatchFrameInput& input) const {
  const uint8_t own = static_cast<uint8_t>(m_setup.ownId & 0xFF);
  for (const SSlotInput& slot : input.slots)
    for (uint8_t i = 0; i < slot.controlCount; ++i)
      if (slot.control[i].kind == kCmdUltimate && slot.control[i].playerId == own) return true;
  return false;
}

void CGameModeBase::SyncFrame() {
  if (!m_active || m_playback == nullptr) return;
  m_pending.Clear();
  m_hasPending = m_playback->ReadFrame(m_world.Frame(), m_pending);
}

void CGameModeBase::SaveMatchState() {
  m_snapshot.Clear();
  m_world.Save(m_snapshot);
  m_snapshotValid = true;
  m_world.SetConfirmed(false);
}

void CGameModeBase::RestoreMatchState() {
  if (m_snapshotValid) {
    m_world.Restore(m_snapshot.Bytes().data(), m_snapshot.Size());
    ++m_pacing.rollbacks;
  }
  m_snapshotValid = false;
  m_world.SetConfirmed(true);
}

// ---- Flow ----

void CGameModeBase::FreezeWorld() {
  m_world.Flow().worldRun = 0;
  if (m_pSceneUpdater) m_pSceneUpdater->SetWorldRun(false);
}

void CGameModeBase::UnfreezeWorld() {
  m_world.Flow().worldRun = 1;
  if (m_pSceneUpdater) m_pSceneUpdater->SetWorldRun(true);
  m_control.ResetGate();
}

void CGameModeBase::SetActionPermissions(bool on) {
  m_world.Flow().itemAllowed = on ? 1 : 0;
  m_world.Flow().saHook = on ? 1 : 0;
}

void CGameModeBase::EnablePlayInput() {
  SMatchFlowState& f = m_world.Flow();
  f.playInput = 1;
  f.saHook = 1;
  if (std::string(f.period) != "Half") f.itemAllowed = 1;
}

void CGameModeBase::DisablePlayInput() {
  SMatchFlowState& f = m_world.Flow();
  f.playInput = 0;
  f.saHook = 0;
  f.itemAllowed = 0;
}

void CGameModeBase::OnGoal(int32_t gateTeam) {
  SMatchFlowState& f = m_world.Flow();
  if (f.goalInProgress || f.phase == kPhaseEnded || f.phase == kPhaseHalfTime) return;
  f.goalInProgress = 1;
  StartTask(std::make_unique<CGoalTask>(), 5 * m_setup.fps);
  f.kickOffTeam = gateTeam;
  const int32_t scoring = gateTeam == 0 ? 1 : 0;
  // The keepers' difficulty follows the score in the normal and quest
  // matches: the old difference's correction comes off, the new one's on.
  const bool scoreCorrection = m_kind == 1 || m_kind == 4;
  if (scoreCorrection) CorrectKeepersForScore(-1.0f);
  if (f.score[scoring] < 99) ++f.score[scoring];
  if (scoreCorrection) CorrectKeepersForScore(1.0f);
  f.lastGoalTeam = scoring;
  ++f.goals;
  CreditGoal(scoring);
  for (size_t i = 0; i < m_world.ActorCount(); ++i) m_world.Actor(i).OnGoal(scoring);
}

void CGameModeBase::CorrectKeepersForScore(float sign) {
  const SMatchFlowState& f = m_world.Flow();
  ForEachOfKind(m_world, EMatchActorKind::GoalKeeper, [sign, &f](IMatchActor& a) {
    auto* k = dynamic_cast<CGoalKeeper*>(&a);
    if (k == nullptr) return;
    const float before = k->GetAttr(0);
    k->CorrectForScore(sign);
    // The new score's correction, as the keeper plays on with it: the
    // goals row's save chances and the share it puts on his move speed.
    if (sign > 0.0f) {
      const int32_t team = k->Team() == 1 ? 1 : 0;
      const SAntiAIParams row = k->AntiAIRow(2, f.score[team] - f.score[1 - team]);
      BREL_Print("score correction: team %d keeper at %d:%d, catch %+d, punch %+d, move speed %.4f -> %.4f\n", team,
                 f.score[team], f.score[1 - team], row.Catch, row.Punch, before, k->GetAttr(0));
    }
  });
}

void CGameModeBase::CreditGoal(int32_t scoring) {
  // The statistics ride in the players' state, so every client and the
  // replay credit the same goal on the same frame.
  const auto* ball = dynamic_cast<const CBall*>(m_world.Ball());
  const int32_t shooter = ball != nullptr ? ball->LastToucherId() : -1;
  const int32_t passer = ball != nullptr ? ball->AssistPasserId() : -1;
  const auto* main = static_cast<const CMainGameTask*>(m_world.Tasks().FindByKind(ETaskKind::Main));
  const int32_t combo = main != nullptr ? main->Combo().count : 0;
  ForEachOfKind(m_world, EMatchActorKind::Player, [&](IMatchActor& a) {
    auto* p = dynamic_cast<CPlayer*>(&a);
    if (p == nullptr) return;
    if (p->Team() != scoring) {
      p->ChangeFury(kGoalFury, 0);
      if (p->Id() == shooter) p->SendEvent(0, 0);  // an own goal
      return;
    }
    if (combo > 0) p->SendEvent(7, combo);
    if (p->Id() == shooter) p->SendEvent(0, 1);
    if (p->Id() == passer && passer != shooter) p->SendEvent(1, 0);
  });
}

void CGameModeBase::ResetMatchState() {
  SMatchFlowState& f = m_world.Flow();
  // Players beyond the slot table cannot be candidates (fixed room, no
  // allocation in the step).
  int32_t candidates[matchinput::kMaxSlots];
  size_t count = 0;
  ForEachOfKind(m_world, EMatchActorKind::Player, [&](IMatchActor& p) {
    if (p.Team() == f.kickOffTeam && count < matchinput::kMaxSlots) candidates[count++] = p.Id();
    p.ResetForKickOff(m_world, false);
  });
  int32_t holder = -1;
  if (f.phase != kPhaseHalfTime && m_kind != 3) {
    // The draw happens even without a candidate (no kick-off team), so
    // every client keeps the generator in step; the ball is then free.
    const int32_t r = m_world.Random().Rand();
    if (count > 0) holder = candidates[static_cast<size_t>(r) % count];
  }
  if (holder >= 0)
    if (IMatchActor* p = m_world.FindPlayer(holder)) p->ResetForKickOff(m_world, true);
  if (IMatchActor* ball = m_world.Ball()) ball->ResetBall(holder);
  for (size_t i = 0; i < m_world.ActorCount(); ++i)
    if (IsGroup(m_world.Actor(i).Kind())) m_world.Actor(i).ResetForKickOff(m_world, false);
  f.goalInProgress = 0;
  if (auto* main = static_cast<CMainGameTask*>(m_world.Tasks().FindByKind(ETaskKind::Main))) main->OnPass(false);
}

void CGameModeBase::StartHalfTime() {
  SMatchFlowState& f = m_world.Flow();
  f.phase = kPhaseHalfTime;
  f.kickOffTeam = -1;
  f.SetPeriod("Half");
  ForEachOfKind(m_world, EMatchActorKind::Player, [](IMatchActor& p) { p.PlaceForHalf("Half"); });
  DisablePlayInput();
}

void CGameModeBase::ResetForKickOff() {
  SMatchFlowState& f = m_world.Flow();
  // A match ended during the break (a player gone, a lost connection)
  // gets no second half: the start fade's reset and its kick-off stay out.
  if (f.phase == kPhaseEnded) return;
  // The computer players' field halves change first.
  for (size_t i = 0; i < m_world.ActorCount(); ++i)
    if (m_world.Actor(i).Kind() == kAIManagerKind) m_world.Actor(i).ResetForKickOff(m_world, false);
  f.goalInProgress = 0;
  if (IMatchActor* ball = m_world.Ball()) ball->ResetBall(-1);
  ForEachOfKind(m_world, EMatchActorKind::Player, [&](IMatchActor& p) { p.ResetForKickOff(m_world, false); });
  FinishTask("Goal");
  for (size_t i = 0; i < m_world.ActorCount(); ++i)
    if (IsGroup(m_world.Actor(i).Kind())) m_world.Actor(i).ResetForKickOff(m_world, false);
  FinishTask(ETaskKind::TimeCount);
  EnablePlayInput();
}

void CGameModeBase::OnKickOffWaitEnd() {
  // The 3-2-1 wait outlives an end that came during it: no kick-off then.
  if (m_world.Flow().phase != kPhaseEnded) EnablePlayInput();
}

void CGameModeBase::StartSecondHalf() {
  SMatchFlowState& f = m_world.Flow();
  f.phase = kPhaseSecondHalf;
  f.kickOffTeam = -1;
  f.SetPeriod("Second");
  if (m_inputMap) {
    m_inputMap->m_nHalf = 1;
    UpdateInputAxes();
  }
  for (size_t i = 0; i < m_world.ActorCount(); ++i) {
    IMatchActor& a = m_world.Actor(i);
    if (a.Kind() == EMatchActorKind::Player || a.Kind() == EMatchActorKind::GoalKeeper) a.PlaceForHalf("Second");
  }
  if (m_world.Tasks().FindByName("Goal"))
    FinishTask("Goal");
  else
    ResetMatchState();
  DisablePlayInput();
  StartTask(std::make_unique<CWaitTask>(), 3 * m_setup.fps);
}

void CGameModeBase::ShowPeriodCountdown(int32_t frames) {
  const std::string period = m_world.Flow().period;
  int32_t limit;
  if (period == "First" || period == "Second")
    limit = m_world.Plan().halfFrames;
  else if (period == "Half")
    limit = m_setup.halfTimeSeconds * m_setup.fps;
  else
    return;
  if (frames > limit || frames < 0) return;
  StartTask(std::make_unique<CTimeCountTask>(period + "Count", frames, m_setup.fps, m_setup.halfTime), frames);
}

void CGameModeBase::CreateHalfTimeFade(int32_t frames, const char* name, int32_t endFlag) {
  if (endFlag == 1) DisablePlayInput();
  StartTask(std::make_unique<CFadeTask>(ETaskKind::HalfTimeFade, name, 3, endFlag), frames);
}

// ---- End of match ----

int32_t CGameModeBase::EndGame(int32_t result) {
  SMatchFlowState& f = m_world.Flow();
  if (m_pSceneUpdater) m_pSceneUpdater->Stop();
  if (f.phase == kPhaseEnded) {
    if (f.result != kResultNone) return f.result;
    if (result == kResultKicked || result == kResultRoomLeft) {
      f.result = result;
      f.afterMatchWait = 3;
    }
    return f.result;
  }
  f.result = result;
  f.phase = kPhaseEnded;
  StopMusic();
  if (m_inputMap) {
    m_inputMap->m_nHalf = 0;
    UpdateInputAxes();
  }
  if (onGameEnd && !IsPlayback()) onGameEnd(result);
  f.afterMatchCounter = 0;
  f.matchRunning = 0;
  if (result == kResultNormal)
    f.afterMatchWait = (m_kind == 2 || m_kind == 3) ? 0 : m_normalEndWait;
  else if (result >= kResultPeerLeft && result <= kResultRoomLeft)
    f.afterMatchWait = 3;
  else
    f.afterMatchWait = 0;
  ForEachOfKind(m_world, EMatchActorKind::Player, [](IMatchActor& p) { p.OnMatchEnd(); });
  if (IMatchActor* ball = m_world.Ball()) ball->OnMatchEnd();
  FinishTask("Goal");
  FinishTask(ETaskKind::ResultFade);
  FinishTask(ETaskKind::TimeCount);
  if (f.stateStep == 1)
    NextStep(2);
  else if (f.stateStep == 2)
    NextStep(1);
  DisablePlayInput();
  if (onPlaybackEnd && IsPlayback()) onPlaybackEnd();
  return result;
}

void CGameModeBase::QuitPlayback() {
  const bool running = m_world.Flow().phase != kPhaseEnded;
  // Left by the viewer: not the recorded end, which the hook shows.
  std::function<void()> atEnd = std::exchange(onPlaybackEnd, nullptr);
  EndGame(kResultNormal);
  onPlaybackEnd = std::move(atEnd);
  if (!running || !IsPlayback()) return;
  m_world.Flow().afterMatchWait = 0;
  BREL_Print("replay: quit by the viewer at match frame %u, the menus follow\n", m_world.Frame());
}

void CGameModeBase::OnDisconnected(int reason) {
  if (m_world.Flow().result != kResultNone) return;
  EndGame(kResultDisconnected);
  m_noticeId = reason == 0 ? 230 : reason == 1 ? 231 : 0;
}

void CGameModeBase::OnNoticeConfirmed() {
  if (m_world.Flow().result == kResultDisconnected && m_world.Flow().stateStep == 3) {
    NextStep();
    ExitMatch();
  }
}

void CGameModeBase::ShowResultEffects(std::vector<SResultEffect> effects, bool success) {
  static const char* const kSounds[2][3] = {{"SYS_Mfailed_A", "SYS_Mfailed_B", "SYS_Mfailed_C"},
                                            {"SYS_Mcompleted_A", "SYS_Mcompleted_B", "SYS_Mcompleted_C"}};
  m_resultEffects = std::move(effects);
  m_resultSound = kSounds[success ? 1 : 0][std::rand() % 3];
  ++m_resultShows;
}

void CGameModeBase::WaitForCharacterData(std::function<bool()> received) {
  m_characterReceived = std::move(received);
  m_characterWaitLeft = 10 * (m_setup.fps > 0 ? m_setup.fps : 60);
}

void CGameModeBase::RunReplayPrompt(int32_t fps) {
  const int32_t full = 5 * fps;
  if (m_replayCountdown < 0) {
    // The recording ends here, so a yes can write it whole.
    if (CReplay* replay = Replay()) replay->EndSession();
    m_replayCountdown = full;
    if (m_pReplayPrompt) m_pReplayPrompt->Ask(3910);
    BREL_Print("the replay save question is %s\n", m_pReplayPrompt && m_pReplayPrompt->Asking() ? "up" : "not shown");
  }
  if (m_pReplayPrompt) m_pReplayPrompt->Refresh();
  const bool up = m_pReplayPrompt && m_pReplayPrompt->Asking();
  if (up && m_replayCountdown > 0) --m_replayCountdown;
  if (!up || m_replayCountdown <= 0) {
    if (m_pReplayPrompt) m_pReplayPrompt->Close();
    m_replayOffer = false;
    m_replayCountdown = -1;
  }
}

bool CGameModeBase::AdvanceToExit() {
  const SMatchFlowState& f = m_world.Flow();
  if (f.stateStep >= 4 || f.result == kResultDisconnected || m_exitBlocked) return false;
  if (m_characterReceived && !m_characterReceived()) {
    if (m_characterWaitLeft > 0) {
      --m_characterWaitLeft;
      return false;
    }
    BREL_Print("the character record asked for after the match did not come: back without it\n");
  }
  m_characterReceived = nullptr;
  NextStep();
  ExitMatch();
  return true;
}

void CGameModeBase::UpdateAfterMatch() {
  SMatchFlowState& f = m_world.Flow();
  if (f.phase != kPhaseEnded) return;
  const int32_t fps = m_setup.fps;
  // The wait stands still while the replay question is up.
  const bool asking = m_replayOffer && m_pReplayPrompt && m_pReplayPrompt->Asking();
  if (((f.result >= kResultNormal && f.result <= kResultRoomLeft) || f.result == 6) && !asking) ++f.afterMatchCounter;
  if (f.afterMatchCounter > f.afterMatchWait * fps && AdvanceToExit()) return;
  switch (f.result) {
    case kResultNormal:
      if (f.afterMatchCounter >= (f.afterMatchWait - m_setup.fadeTime) * fps && f.resultFadePending) {
        if (m_replayOffer && !IsPlayback()) {
          RunReplayPrompt(fps);
          break;
        }
        f.resultFadePending = 0;
        auto fade = std::make_unique<CFadeTask>(ETaskKind::ResultFade, "GameResultFadeTask", 1, 0);
        CFadeTask* t = fade.get();
        StartTask(std::move(fade), m_setup.fadeTime * fps);
        t->SetAutoFinish(false);
      }
      break;
    case kResultPeerLeft:
      m_noticeId = (f.afterMatchWait * fps - f.afterMatchCounter) > 0 ? 3300 : 0;
      break;
    case kResultKicked:
      m_noticeId = 3302;
      break;
    case kResultRoomLeft:
      m_noticeId = 3303;
      break;
    default:
      break;
  }
}
