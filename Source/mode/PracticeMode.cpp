#include "mode/PracticeMode.h"

CPracticeMode* g_pPracticeMode = nullptr;

CPracticeMode::CPracticeMode() : CGameModeBase(2), CSingleton<CPracticeMode>(g_pPracticeMode, this) {}

CPracticeMode::~CPracticeMode() = default;
