#include "loading/LoadingState.h"

CLoadingState* g_pLoadingState = nullptr;

CLoadingState::CLoadingState() : CSingleton<CLoadingState>(g_pLoadingState, this) {}

CLoadingState::~CLoadingState() = default;
