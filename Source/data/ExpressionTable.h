#pragma once
// Facial expressions of characters: named lists of shader changes at
// animation frames, sorted by frame.
#include <cstdint>
#include <string>

#include "Engine/scene/BrelString.h"
#include "data/GrowArray.h"

struct SExpressionFrame {
  int32_t Shader = 0;
  int32_t Frame = 0;
};

struct SExpression {
  BrelString Name;
  CGrowArray<SExpressionFrame> Frames{16};
};

// Appends the file's "Animation" entries in file order; false when the
// file does not parse.
bool LoadExpressions(const std::string& path, CGrowArray<SExpression>& out);
