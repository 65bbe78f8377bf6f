#include "mode/PracticeMode.h"

CPracticeMode* g_pPracticeMode = nullptr;

CPracticeMode::CPracticeMode() : CSingleton<CPracticeMode>(g_pPracticeMode, this) {}

CPracticeMode::~CPracticeMode() = default;
