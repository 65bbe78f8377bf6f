#include "mode/QuestMode.h"

CQuestMode* g_pQuestMode = nullptr;

CQuestMode::CQuestMode() : CGameModeBase(4), CSingleton<CQuestMode>(g_pQuestMode, this) {}

CQuestMode::~CQuestMode() = default;
