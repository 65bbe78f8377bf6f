#include "game/SceneUpdater.h"

CSceneUpdater* g_pSceneUpdater = nullptr;

CSceneUpdater::CSceneUpdater() : CSingleton<CSceneUpdater>(g_pSceneUpdater, this) {}

CSceneUpdater::~CSceneUpdater() = default;
