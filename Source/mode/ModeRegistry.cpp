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
