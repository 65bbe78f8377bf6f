#pragma once
// What the menu screens share about their 3D figures beyond building them
// (CGuiCharacter) and turning items (CGUIPrevRoot): the pick ray of the GUI
// camera through the pointer, whether it meets a named node's mesh box, and
// whether it meets a figure's picked parts (hair, upper and lower body, and
// the fifth slot when worn), each the figure's sub-node named by the part's
// item model.
#include "Engine/scene/BrelCamera.h"
#include "gui/GuiCharacter.h"

namespace figure_view {

// The reference-screen point (0 to 1, y up) of a pointer position in
// window pixels under the GUI's pixel factor.
void PointerToScreen(float x, float y, float& sx, float& sy);
// The GUI camera 0's ray through a pointer position; false without camera.
bool PickRay(float x, float y, BrelRay& ray);
// Whether the ray meets the node's mesh box in world space (the first mesh
// below it for a node without one; false when there is none).
bool Hits(const BrelRay& ray, const BrelNode* node);
// The same for the child `child` of the node `holder` below `root`.
bool HitsChild(const BrelRay& ray, const BrelNode* root, const char* holder, const char* child);
// Whether the ray meets one of the figure's picked parts of a resolved look.
bool HitsFigure(const BrelRay& ray, const CGuiCharacter* figure, const FigureParts& parts);
// Whether the ray meets the room a figure stands in (a box 1 wide and deep
// and 2 high from its feet, in its world place): the slots' figures, which
// stand apart, are picked by it whatever look their parts give.
bool HitsStanding(const BrelRay& ray, const BrelNode* figure);
// A named node with a mesh box from `min` to `max` (for scenes the client
// builds itself).
BrelNode* MakePickNode(const char* name, const BrelVec3& min, const BrelVec3& max);

}  // namespace figure_view
