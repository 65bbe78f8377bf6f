/*
 * Maps a mode kind to its global mode object and tells whether that mode is active.
 * RunningRoomMode gives room handlers a view only for an active mode: the normal mode serves as
 * its own view, the others go through a shared adapter that forwards kick-outs.
 */
#include "mode/ModeRegistry.h"

#include "mode/GameMode.h"
#include "mode/MissionMode.h"
#include "mode/PracticeMode.h"
#include "mode/QuestMode.h"

CGameModeBase* GameModeByKind(int kind) {
  switch (kind) {
    case 1: return g_pGameMode;
    case 2: return g_pPracticeMode;
    case 3: return g_pMissionMode;
    case 4: return g_pQuestMode;
    default: return nullptr;
  }
}

bool GameModeRunning(int kind) {
  switch (kind) {
    case 1: return g_pGameMode && g_pGameMode->m_bActive;
    case 2: return g_pPracticeMode && g_pPracticeMode->m_bActive;
    case 3: return g_pMissionMode && g_pMissionMode->m_bActive;
    case 4: return g_pQuestMode && g_pQuestMode->m_bActive;
    default: return false;
  }
}

namespace {

class CSoloModeRoomView final : public IRoomModeView {
 public:
  IRoomModeView* Of(CGameModeBase* mode) {
    m_pMode = mode;
    return mode ? this : nullptr;
  }
  void OnKickedOut() override { m_pMode->OnKickedOut(); }
  void OnMemberLeft(int32_t) override {}
  int MatchPhase() const override { return kMatchPhasePlaying; }
  void OnMatchResult(const uint8_t*, uint32_t) override {}

 private:
  CGameModeBase* m_pMode = nullptr;
};

}  // namespace

IRoomModeView* RunningRoomMode(int kind) {
  if (!GameModeRunning(kind)) return nullptr;
  if (kind == 1) return g_pGameMode;
  // This one view is pointed at a new mode on each call, so fetch it again for each use instead of
  // keeping the pointer.
  static CSoloModeRoomView solo;
  return solo.Of(GameModeByKind(kind));
}
