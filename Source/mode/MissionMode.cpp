#include "mode/MissionMode.h"

CMissionMode* g_pMissionMode = nullptr;

CMissionMode::CMissionMode() : CGameModeBase(3), CSingleton<CMissionMode>(g_pMissionMode, this) {}

CMissionMode::~CMissionMode() = default;
