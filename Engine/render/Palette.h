#pragma once
// The flat look of controls drawn without scheme images (the GUI's widgets
// and the window's dialogs share it).
#include "Engine/render/GlRenderer.h"

namespace yb::render::palette {

inline constexpr Rgba kPanel{0.90f, 0.91f, 0.93f, 1};
inline constexpr Rgba kCaption{0.16f, 0.28f, 0.55f, 1};
inline constexpr Rgba kFace{0.82f, 0.84f, 0.88f, 1};
inline constexpr Rgba kFacePushed{0.62f, 0.66f, 0.74f, 1};
inline constexpr Rgba kFaceHover{0.90f, 0.93f, 1.00f, 1};
inline constexpr Rgba kBorder{0.20f, 0.24f, 0.32f, 1};
inline constexpr Rgba kSelection{0.25f, 0.45f, 0.85f, 1};
inline constexpr Rgba kField{1, 1, 1, 1};
inline constexpr Rgba kText{0.05f, 0.05f, 0.08f, 1};
inline constexpr Rgba kDisabledText{0.50f, 0.50f, 0.53f, 1};
// The edge of an edit field that is full (its maximum length reached).
inline constexpr Rgba kFull{0.89f, 0.22f, 0.10f, 1};

// A white field with its border; the following draws are clipped to its
// inside when `clip` is set.
inline void DrawField(GlRenderer& r, float x, float y, float w, float h, const Rgba& border, bool clip) {
  r.DrawRect(x, y, w, h, kField);
  r.DrawFrame(x, y, w, h, 1, border);
  if (clip) r.SetClip(x + 1, y + 1, w - 2, h - 2);
}

}  // namespace yb::render::palette
