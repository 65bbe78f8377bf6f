#include "mode/QuestMode.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "game/MatchState.h"
#include "game/MatchWorld.h"
#include "mode/MissionScene.h"

CQuestMode* g_pQuestMode = nullptr;

// The actor kind of the quest's counters in the match snapshot.
constexpr EMatchActorKind kQuestActorKind = static_cast<EMatchActorKind>(1007);

// The quest's counters and end state as a match actor, last in the list:
// it saves them with the match and checks the objectives each confirmed
// frame.
class CQuestActor : public IMatchActor {
 public:
  explicit CQuestActor(CQuestMode& mode) : m_mode(mode) {}
  EMatchActorKind Kind() const override { return kQuestActorKind; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override {
    if (world.Confirmed()) m_mode.StepQuest();
  }
  void SaveState(CStateWriter& out) const override {
    for (int32_t v : m_mode.m_counters.value) out.I32(v);
    out.U8(m_mode.m_ended ? 1 : 0);
    out.U8(m_mode.m_reported ? 1 : 0);
  }
  bool RestoreState(CStateReader& in) override {
    for (int32_t& v : m_mode.m_counters.value) v = in.I32();
    m_mode.m_ended = in.U8() != 0;
    m_mode.m_reported = in.U8() != 0;
    return in.Ok();
  }
  void Describe(std::string& out) const override {
    out += BrelString::Format("quest %d counters", m_mode.m_nQuestId);
    for (int32_t v : m_mode.m_counters.value) out += BrelString::Format(" %d", v);
    out += "\n";
  }

 private:
  CQuestMode& m_mode;
};

int32_t SQuestCounters::Add(int32_t type, int32_t amount) {
  if (type == 0) value[0] = amount;
  if (type >= 1 && type <= 18) value[type] += amount;
  if (type == 1 || type == 13) {
    value[19] += type == 1 ? amount : -amount;
    value[0] = value[19] > 0 ? 1 : 0;
    return value[19];
  }
  if (type >= 2 && type <= 6) value[18 + type] += amount;
  if (type >= 14 && type <= 18) value[6 + type] -= amount;
  return amount;
}

namespace {

SQuestSource DataManagerSource() {
  SQuestSource s;
  s.quest = [](int32_t id) -> const CQuestData* { return g_pGameDataManager ? g_pGameDataManager->FindQuest(id) : nullptr; };
  s.objectives = [](int32_t id) -> const SQuestObjectives* {
    return g_pGameDataManager ? g_pGameDataManager->GetQuestObjectives(id) : nullptr;
  };
  s.tables = GameDataLoadoutTables();
  s.actionAllowed = [](int32_t id, int code, bool notify) {
    return g_pGameDataManager && g_pGameDataManager->IsQuestActionAllowed(id, code, notify);
  };
  s.objectivesMet = [](int32_t id, const int32_t* counters, uint8_t* results) {
    if (g_pGameDataManager) return g_pGameDataManager->CheckQuestObjectives(id, counters, results);
    return EvaluateQuestObjectives(nullptr, nullptr, nullptr, results);
  };
  s.local = [](SQuestLocal& local) {
    const SCharacterRecord* c = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    if (!c) return;
    for (int i = 0; i < 4; ++i) local.emblems[i] = c->m_aEmblemSlots[static_cast<size_t>(i)];
  };
  return s;
}

}  // namespace

CQuestMode::CQuestMode()
    : CGameModeBase(4), CSingleton<CQuestMode>(g_pQuestMode, this), m_client(&DefaultQuestClient()),
      m_source(DataManagerSource()) {}

// Screens and handlers look the mode up through the global: a mode that
// goes (tests make their own) takes its entry with it.
CQuestMode::~CQuestMode() {
  if (g_pQuestMode == this) g_pQuestMode = nullptr;
}

const CQuestData* CQuestMode::Quest() const { return m_source.quest ? m_source.quest(m_nQuestId) : nullptr; }

bool CQuestMode::InitQuestGame(int32_t questId) {
  const CQuestData* q = m_source.quest ? m_source.quest(questId) : nullptr;
  const SQuestObjectives* o = m_source.objectives ? m_source.objectives(questId) : nullptr;
  if (!q || !o) {
    BREL_Print("quest %d refused: %s\n", questId, q ? "no objectives record" : "no quest record");
    m_nQuestId = -1;
    m_slots.clear();
    m_seats.clear();
    m_seatEntries.clear();
    if (m_client) m_client->ShowNotice(kQuestRefusedNotice);
    return false;
  }
  m_nQuestId = questId;
  // The computer players by team: slot parity is the team, the local
  // player holds slot 0; a team without a free slot drops the entry.
  m_slots.clear();
  m_seats.clear();
  m_seatEntries.clear();
  bool used[6] = {true, false, false, false, false, false};
  int32_t nextId = 1000;
  for (const CQuestAIInfo& a : q->m_vecAI) {
    const int32_t team = a.m_nTeam == 0 ? 0 : 1;
    int slot = -1;
    for (int s = team; s < 6; s += 2)
      if (!used[s]) {
        slot = s;
        break;
      }
    if (slot < 0) continue;
    used[slot] = true;
    const int32_t id = nextId++;
    m_slots.push_back({id, team});
    m_seatEntries.push_back(static_cast<size_t>(&a - q->m_vecAI.data()));
    m_seats.push_back({id, QuestDecimalOr(a.m_strAttributeIndex, 0), QuestDecimalOr(a.m_strAIStyle, 1001)});
  }
  m_counters = SQuestCounters{};
  m_ended = false;
  m_reported = false;
  ClearResultEffects();
  return true;
}

void CQuestMode::AdjustSetup(SMatchSetup& setup) {
  const CQuestData* q = Quest();
  if (!q) return;
  setup.mapId = q->m_nMap;
  // A timed quest (finished type 1) runs its clock; the others end on
  // their objectives only.
  setup.matchFrames = q->m_nFinishedType == 1 ? q->m_nGameTime * setup.fps : 0;
  // The quest opens as a match does, with the flight over the map (six
  // seconds, inside its clock), then play starts without a count.
  setup.intro = true;
  setup.halfTime = false;
  setup.countdown = false;
  setup.singlePeriod = true;
  if (setup.slots.size() > 1) setup.slots.resize(1);
  for (const SMatchSlot& s : m_slots) setup.slots.push_back(s);
}

void CQuestMode::CBuilder::ApplyLoadouts(CMatchWorld& world, const SMatchSetup& setup) {
  CQuestMode& m = m_mode;
  m.m_playerLoadout = SQuestLoadout{};
  m.m_seatLoadouts.clear();
  const CQuestData* quest = m.Quest();
  auto* self = dynamic_cast<CPlayer*>(world.FindPlayer(setup.ownId));
  if (!quest) return;
  const SQuestSource& src = m.m_source;
  SQuestLocal local;
  if (src.local) src.local(local);
  if (self) {
    for (int i = 0; i < 12; ++i) local.attributes[i] = self->Attribute(i).base;
    for (int i = 0; i < 3; ++i)
      if (const SCarriedItem* it = self->GetItemAt(i)) local.items[i] = it->id;
  }
  // A single player takes the quest's first player entry; the overridden
  // player is then the local player the computer players copy.
  if (self && !quest->m_vecPlayers.empty() && setup.slots.size() - m.m_slots.size() < 2) {
    const SQuestLoadout& p = m.m_playerLoadout = QuestPlayerLoadout(quest->m_vecPlayers.front(), src.tables, local);
    if (p.lookSet)
      for (int i = 0; i < 12; ++i) local.look[i] = p.look[i];
    if (p.attributesSet) {
      for (int i = 0; i < 12; ++i) self->SetAttributeBase(i, local.attributes[i] = p.attributes[i]);
      // As a player made with these values: his fury starts from the last.
      self->SetFury(self->GetAttribute(11));
    }
    if (p.itemsSet) {
      self->ClearItems();
      for (int i = 0; i < 3; ++i)
        if ((local.items[i] = p.items[i]) != 0) self->AddItem(SCarriedItem{p.items[i], 3});
    }
    if (p.skillsSet) self->SetUltimateActionId(p.ultimate);
  }
  float defaults[12];
  BuildPlayerAttributes(SMissionPlayInfo{}, SettingAttributeDefaults(), defaults);
  for (size_t i = 0; i < m.m_slots.size() && i < m.m_seatEntries.size(); ++i) {
    const SQuestLoadout& a = m.m_seatLoadouts.emplace_back(
        QuestAILoadout(quest->m_vecAI[m.m_seatEntries[i]], src.tables, local, defaults, [] { return std::rand(); }));
    auto* player = dynamic_cast<CPlayer*>(world.FindPlayer(m.m_slots[i].playerId));
    if (!player) continue;
    // The quest names its computer players (labels, broadcast, result);
    // the set-up has no record of them to take a name from.
    const std::u16string& name = quest->m_vecAI[m.m_seatEntries[i]].m_strName;
    if (!name.empty()) player->SetName(yb::Utf16ToUtf8(name));
    for (int k = 0; k < 12; ++k) player->SetAttributeBase(k, a.attributes[k]);
    player->SetFury(player->GetAttribute(11));
    player->ClearItems();
    if (a.itemsSet)
      for (int32_t id : a.items)
        if (id != 0) player->AddItem(SCarriedItem{id, 3});
  }
}

void CQuestMode::CBuilder::Build(CMatchWorld& world, const SMatchSetup& setup) {
  m_actors.SetSeats(m_mode.m_seats);
  // The quest gives its computer players their attributes itself (no seat
  // is dropped for an index the computer-player table lacks).
  m_actors.SetAttributeLookup([](int32_t, SAIAttributeEntry& e) {
    e.use = 0;
    return true;
  });
  m_actors.Build(world, setup);
  m_actors.Actors().Context().modeKind = 4;
  m_actors.Actors().Context().questRules = [&mode = m_mode](int code, bool notify) {
    return mode.ActionAllowed(code, notify);
  };
  ApplyLoadouts(world, setup);
  for (size_t i = 0; i < world.ActorCount(); ++i)
    if (auto* p = dynamic_cast<CPlayer*>(&world.Actor(i))) p->SetEventSink(&m_mode);
  world.AddActor(std::make_unique<CQuestActor>(m_mode));
  // The quest starts from its preset score.
  m_mode.m_counters = SQuestCounters{};
  m_mode.m_ended = false;
  m_mode.m_reported = false;
  m_mode.ClearResultEffects();
  if (const CQuestData* q = m_mode.Quest()) {
    // The score plate shows the preset score too.
    world.Flow().score[0] = q->m_nBlue;
    world.Flow().score[1] = q->m_nRed;
    m_mode.AddQuestCounter(1, q->m_nBlue);
    m_mode.AddQuestCounter(13, q->m_nRed);
    if (m_mode.m_client) m_mode.m_client->SendQuestStart(m_mode.m_client->CurrentCharacterId(), m_mode.m_nQuestId);
  }
}

bool CQuestMode::ActionAllowed(int code, bool notify) const {
  if (m_source.actionAllowed && m_source.actionAllowed(m_nQuestId, code, notify)) return true;
  if (notify) BREL_Print("quest %d: function %d refused\n", m_nQuestId, code);
  return false;
}

int32_t CQuestMode::AddQuestCounter(int32_t type, int32_t amount) { return m_counters.Add(type, amount); }

void CQuestMode::MatchEvent(int32_t code, bool valid) {
  if (valid) AddQuestCounter(code, 1);
}

bool CQuestMode::ObjectivesMet(uint8_t* results) const {
  if (m_source.objectivesMet) return m_source.objectivesMet(m_nQuestId, m_counters.value, results);
  return EvaluateQuestObjectives(nullptr, nullptr, nullptr, results);
}

bool CQuestMode::CanAbort() const {
  const CMatchTaskList& t = m_world.Tasks();
  return t.FindByName("AnimTask") == nullptr && t.FindByKind(ETaskKind::Anim) == nullptr &&
         t.FindByName(std::string(m_world.Flow().period) + "Count") == nullptr;
}

void CQuestMode::StepQuest() {
  if (onFrame) onFrame();
  const CQuestData* q = Quest();
  if (!q || m_reported || m_ended || q->m_nFinishedType == 1) return;
  if (!ObjectivesMet()) return;
  m_reported = true;
  if (m_client) {
    const int32_t frames = m_client->OnlineFrames();
    const int32_t fps = m_setup.fps > 0 ? m_setup.fps : 60;
    m_client->SendQuestUpdate(m_client->CurrentCharacterId(), m_nQuestId, frames == -1 ? -1 : frames / fps);
  }
  EndGame(kResultNormal);
}

void CQuestMode::EndQuest() {
  if (m_nQuestId < 0 || m_ended) return;
  if (m_client) m_client->SendQuestGiveUp(m_client->CurrentCharacterId(), m_nQuestId);
  BREL_Print("quest %d given up\n", m_nQuestId);
  m_ended = true;
  EndGame(kResultNormal);
}

int32_t CQuestMode::EndGame(int32_t result) {
  const bool first = m_world.Flow().phase != kPhaseEnded;
  const int32_t r = CGameModeBase::EndGame(result);
  if (!first) return r;
  const CQuestData* q = Quest();
  // A timed quest is judged when its time is up.
  if (q && q->m_nFinishedType == 1 && !m_reported && !m_ended && result == kResultNormal) {
    m_reported = true;
    if (m_client) {
      if (ObjectivesMet())
        m_client->SendQuestUpdate(m_client->CurrentCharacterId(), m_nQuestId, 0);
      else
        m_client->SendQuestFailed(m_client->CurrentCharacterId(), m_nQuestId);
    }
  }
  if (m_client) m_client->SendGameEnd();
  m_resultShown = false;
  m_refreshWaited = 0;
  m_resultRead = 0;
  m_refreshCame = false;
  if (onEnd) onEnd();
  if (result == kResultNormal) {
    // The result phase runs 3 s longer than a match's: the effects, then
    // the result screen.
    m_world.Flow().afterMatchWait += 3;
    ShowResult();
  }
  // The server's answer to the end brings the quest records anew.
  if (m_client) m_client->ClearQuestRecordsReceived();
  return r;
}

void CQuestMode::OnActiveChanged(bool active) {
  m_bActive = active ? 1 : 0;
  if (!active) return;
  m_refreshCharacter = true;
  m_keys.Reset();
}

void CQuestMode::Update() {
  if (IsPlayback()) return;
  m_keys.Update(*this);
}

void CQuestMode::RequestSelfCharacterData() {
  if (!m_refreshCharacter) return;
  m_refreshCharacter = false;
  if (m_client) m_client->RequestCharacterData();
}

void CQuestMode::UpdateAfterMatch() {
  CGameModeBase::UpdateAfterMatch();
  SMatchFlowState& f = m_world.Flow();
  if (f.phase != kPhaseEnded || f.result != kResultNormal) return;
  if (!m_resultShown && f.afterMatchCounter >= ResultScreenFrame()) {
    m_resultShown = true;
    ClearResultEffects();
    if (onResult) onResult();
    ++f.afterMatchCounter;
  }
  // Just before the fade's frame the phase stands while the screen is up,
  // bounded.
  const int32_t fps = m_setup.fps > 0 ? m_setup.fps : 60;
  if (m_resultShown && resultOpen && f.afterMatchCounter >= (f.afterMatchWait - m_setup.fadeTime) * fps - 1 &&
      m_resultRead < kResultReadSeconds * fps && resultOpen()) {
    ++m_resultRead;
    --f.afterMatchCounter;
    return;
  }
  // The screen shows what the refresh brings, so the phase waits for it;
  // bounded, as a server that never answers must not keep the player here.
  if (!m_client || IsPlayback()) return;
  if (m_client->CharacterDataReceived() && m_client->QuestRecordsReceived()) {
    if (m_refreshWaited > 0 && !m_refreshCame) {
      m_refreshCame = true;
      BREL_Print("quest %d: the refresh after the end came after %d frames\n", m_nQuestId, m_refreshWaited);
    }
    return;
  }
  if (m_refreshCame) return;
  const int32_t limit = kRefreshWaitSeconds * (m_setup.fps > 0 ? m_setup.fps : 60);
  if (m_refreshWaited < limit) {
    ++m_refreshWaited;
    --f.afterMatchCounter;
    if (m_refreshWaited == limit)
      BREL_Print("quest %d: the records asked for after the end did not come: on without them\n", m_nQuestId);
  }
}

void CQuestMode::ShowResult() {
  if (!ObjectivesMet() || m_ended)
    ShowResultEffects({{"eff_mission_failed", -250.0f}}, false);
  else
    ShowResultEffects({{"eff_mission_completed01", -100.0f}, {"eff_mission_got_attribute", -200.0f}}, true);
}

void CQuestMode::StartKickOff() {
  // No first-half effect and no countdown: play starts at once.
  EnablePlayInput();
}
