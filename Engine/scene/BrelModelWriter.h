#pragma once
// A node and everything under it written as model text (FORMATS.md): the
// node is the model root, every node below it a bone at its current local
// pose, every model node's meshes with their vertex data as they look now
// (skinned by the current bone poses, so the file's bind pose is the scene's
// present pose). Names become single unique tokens; 2D nodes and the
// entity nodes of model copies are left out (their model node has them).
#include <string>

class BrelHierarchy;

// The model text of `root`; false (with `error`) when there is no root.
bool WriteNodeModel(const BrelHierarchy* root, std::string& text, std::string& error);
