#include "mode/GameMode.h"

CGameMode* g_pGameMode = nullptr;

CGameMode::CGameMode() : CSingleton<CGameMode>(g_pGameMode, this) {}

CGameMode::~CGameMode() = default;
