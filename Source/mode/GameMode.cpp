#include "mode/GameMode.h"

CGameMode* g_pGameMode = nullptr;

CGameMode::CGameMode() : CGameModeBase(1), CSingleton<CGameMode>(g_pGameMode, this) {}

CGameMode::~CGameMode() = default;
