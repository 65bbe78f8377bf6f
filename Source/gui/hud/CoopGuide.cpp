#include "gui/hud/CoopGuide.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "gui/hud/InMatchPanels.h"
#include "gui/hud/MatchPresentation.h"
#include "mode/GameModeBase.h"

namespace {

constexpr int kGuideSlot = 4;
// The character data's 26 career counters (counter 8 the goals, 9 the
// assists).
constexpr size_t kCareerCountersAt = 112;
constexpr int kCareerCounters = 26;

// Each player statistic by the event kind and flag that counts it.
struct SStatKind {
  int32_t kind, flag;
};
constexpr SStatKind kStatKinds[9] = {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}, {5, 0}, {9, 0}};

// The goal's own code for the special kicks (first team; the second
// team's is 18 higher), 0 for other kicks.
int32_t SpecialGoalCode(int32_t kickKind, int32_t team) {
  int32_t code = 0;
  switch (kickKind) {
    case 5: code = 9; break;
    case 10: code = 10; break;
    case 3: code = 11; break;
    case 9: code = 12; break;
    default: return 0;
  }
  return team == 0 ? code : code + 18;
}

}  // namespace

int32_t CCoopGuideHost::ControlType() { return g_pGameDataManager ? g_pGameDataManager->GetOption(0) : 0; }

bool CCoopGuideHost::InHalfTimeBreak() { return m_mode.Phase() == kPhaseHalfTime; }

// The guide's chances are the local screen's own: the C library's
// generator, never the match's.
int32_t CCoopGuideHost::Rand() { return std::rand(); }

// Counter k of the current character's career statistics, as the
// character data delivered them (0 without a character or outside 0..25).
uint32_t CCoopGuideHost::Statistic(int k) {
  const SCharacterRecord* c = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
  if (c == nullptr || k < 0 || k >= kCareerCounters) return 0;
  return yb::LoadLE<uint32_t>(c->m_aData + kCareerCountersAt + 4 * static_cast<size_t>(k));
}

void CCoopGuideHost::Say(const std::u16string& text, int32_t delay) {
  m_said.push_back(text);
  if (m_speech) m_speech->Say(m_mode.Setup().ownId, text, delay);
}

void CCoopGuideHost::ShowIndicator0(bool on) {
  if (g_pMatchPresentation != nullptr && g_pMatchPresentation->Hud() != nullptr)
    g_pMatchPresentation->Hud()->EnableIndicator(CMatchHud::kKickGauge, on);
}

CCoopGuide::CCoopGuide(CGameModeBase& mode, CCoopGuideSpeech* speech, std::string tableFolder)
    : SCoopGuideHostHolder(mode, speech), CStageGameGuide(host, std::move(tableFolder)), m_mode(mode) {}

void CCoopGuide::Update() {
  ReportRises();
  CStageGameGuide::Update();
}

void CCoopGuide::ReportRises() {
  const CMatchWorld& w = m_mode.World();
  const auto* ball = dynamic_cast<const CBall*>(w.Ball());
  for (size_t i = 0; i < w.ActorCount(); ++i) {
    const auto* p = dynamic_cast<const CPlayer*>(&w.Actor(i));
    if (p == nullptr) continue;
    auto [it, fresh] = m_seen.try_emplace(p->Id());
    for (size_t k = 0; k < it->second.size(); ++k) {
      const int32_t now = p->Stats()[k];
      if (!fresh)
        for (int32_t n = it->second[k]; n < now; ++n) {
          bool valid = false;
          const int32_t code = CPlayer::MatchEventCode(kStatKinds[k].kind, kStatKinds[k].flag, p->Team(), &valid);
          if (valid) OnGameEvent(code, 1);
          // A goal of a special kick follows with its own code.
          if (k == 0 && ball != nullptr)
            if (const int32_t special = SpecialGoalCode(ball->KickType(), p->Team())) OnGameEvent(special, 1);
        }
      it->second[k] = now;
    }
  }
}

bool IsCoopMatch(const CGameModeBase& mode) {
  return mode.ModeKind() == 1 && !mode.IsPlayback() && g_pGameDataManager != nullptr &&
         g_pGameDataManager->m_bSpecialMapGame != 0 && g_pGameDataManager->m_bReplay == 0;
}

bool InstallCoopGuide(CInMatchPanels& panels, CGameModeBase& mode, CCoopGuideSpeech* speech) {
  if (!IsCoopMatch(mode) || panels.Get(kGuideSlot) != nullptr) return false;
  panels.Install(kGuideSlot, new CCoopGuide(mode, speech));
  panels.Show(kGuideSlot, true);
  BREL_Print("coop guide: shown\n");
  return true;
}

CCoopGuideSpeech& MatchBubbleSpeech() {
  struct SBubbles : CCoopGuideSpeech {
    void Say(int32_t playerId, const std::u16string& text, int32_t) override {
      if (g_pMatchPresentation) g_pMatchPresentation->AddChatBubble(playerId, text);
    }
  };
  static SBubbles speech;
  return speech;
}
