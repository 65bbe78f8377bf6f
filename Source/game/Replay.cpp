#include "game/Replay.h"

CReplay* g_pReplay = nullptr;

CReplay::CReplay() : CSingleton<CReplay>(g_pReplay, this) {}

CReplay::~CReplay() = default;
