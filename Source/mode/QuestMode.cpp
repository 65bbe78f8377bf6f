#include "mode/QuestMode.h"

CQuestMode* g_pQuestMode = nullptr;

CQuestMode::CQuestMode() : CSingleton<CQuestMode>(g_pQuestMode, this) {}

CQuestMode::~CQuestMode() = default;
