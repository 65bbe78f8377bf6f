/*
 * Keeps one program-wide factory pointer; setting another replaces it, and setting null stops
 * creation again.
 */
#include "Engine/scene/BrelMovieHook.h"

namespace {
BrelMovieNodeFactory g_factory = nullptr;
}

void BrelSetMovieNodeFactory(BrelMovieNodeFactory factory) { g_factory = factory; }

BrelMovieRect* BrelCreateMovieNode(const std::string& name, bool loop, bool autoDelete) {
  return g_factory ? g_factory(name, loop, autoDelete) : nullptr;
}
