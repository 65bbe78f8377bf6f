#pragma once
// Movie nodes are made by the renderer's library, which decodes them; the
// layers below it (the logo state's opening movie) make them through this
// hook. Nothing installs a factory headless, and no movie node is made.
#include <string>

#include "Engine/scene/Brel2DRect.h"

class BrelMovieRect : public Brel2DRect {
 public:
  using Brel2DRect::Brel2DRect;
  virtual bool IsMoviePlaying() const = 0;
  virtual bool IsMovieLoaded() const = 0;
};

using BrelMovieNodeFactory = BrelMovieRect* (*)(const std::string& name, bool loop, bool autoDelete);
void BrelSetMovieNodeFactory(BrelMovieNodeFactory factory);
// A new movie node, playing when its file loaded; null without a factory.
BrelMovieRect* BrelCreateMovieNode(const std::string& name, bool loop, bool autoDelete);
