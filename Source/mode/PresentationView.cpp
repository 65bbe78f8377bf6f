#include "mode/PresentationView.h"

namespace {
// A plain pointer: constant-initialised, so an installer that runs during
// static initialisation (a test program's) finds it ready.
ModePresentationMaker g_maker = nullptr;
}  // namespace

void SetModePresentationMaker(ModePresentationMaker maker) { g_maker = maker; }

std::unique_ptr<IModePresentation> MakeModePresentation() { return g_maker ? g_maker() : nullptr; }
