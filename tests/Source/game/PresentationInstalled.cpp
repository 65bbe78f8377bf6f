// The program's start-up installs the modes' presentation; the game modes
// these tests build get theirs through the same installer.
#include "present/GameModePresentation.h"

namespace {
const bool kPresentationInstalled = (InstallModePresentation(), true);
}  // namespace
