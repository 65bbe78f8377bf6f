/*
 * Reads the cursor from the engine and rescales it in place; a null point returns false before the
 * engine is asked.
 */
#include "gui/ScaledCursor.h"

#include "Engine/app/BrelInput.h"
#include "Engine/gui/BrelGuiX.h"

bool GetScaledCursorPos(BREL_Point* point) {
  if (!point) return false;
  const bool ok = BREL_GetCursorPos(point);
  const float factor = BRELGUIX::GetCurrentPixelFactor();
  point->x = static_cast<int32_t>(static_cast<float>(point->x) * factor);
  point->y = static_cast<int32_t>(static_cast<float>(point->y) * factor);
  return ok;
}
