#pragma once
// The character models the front-end screens show in their 3D scenes.
#include <cstdint>
#include <vector>

#include "gui/Stage.h"

class CGuiCharacter;
struct SCharacterRecord;

namespace stage_model {

// The idle cycle every front-end model plays: five rests, then a wait.
const std::vector<SAnimEntry>& IdleCycle();

// The first scene node of that name in the screen's scene parts.
BrelNode* FindSceneNode(CStage& stage, const char* name);

// A model of the character's worn look that replaces `older` (which it
// takes over and deletes), placed beside the named node with its matrix;
// null when there is no character.
CGuiCharacter* BuildBeside(CStage& stage, CGuiCharacter* older, const SCharacterRecord* character, const char* node);
// The same model as a child of the named node.
CGuiCharacter* BuildUnder(CStage& stage, CGuiCharacter* older, const SCharacterRecord* character, const char* node);

// A figure of twelve base item ids that replaces `older` (handing over its
// animations; a first one plays `idle`, the idle cycle when null), on the
// render layer and a child of the named node; null when it cannot be built.
CGuiCharacter* BuildLookUnder(CStage& stage, CGuiCharacter* older, const uint32_t* look, const char* node, int layer,
                              const std::vector<SAnimEntry>* idle = nullptr);

// The camera move of a screen beside the shop scene ended: on the way in
// (state 0) the room list closes and the screen becomes active (true: the
// caller enters state 1); on the way out (state 2) the screen's slot closes.
bool FinishShopCameraMove(int camera, int state, int slot);

// Detaches and deletes a model; the pointer becomes null.
void Delete(CGuiCharacter*& model);

}  // namespace stage_model
