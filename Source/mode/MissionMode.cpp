#include "mode/MissionMode.h"

CMissionMode* g_pMissionMode = nullptr;

CMissionMode::CMissionMode() : CSingleton<CMissionMode>(g_pMissionMode, this) {}

CMissionMode::~CMissionMode() = default;
