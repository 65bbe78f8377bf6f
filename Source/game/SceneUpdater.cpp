#include "game/SceneUpdater.h"

CSceneUpdater* g_pSceneUpdater = nullptr;

CSceneUpdater::CSceneUpdater() : CSingleton<CSceneUpdater>(g_pSceneUpdater) {}

CSceneUpdater::~CSceneUpdater() = default;
