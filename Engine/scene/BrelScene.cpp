#include "Engine/scene/BrelScene.h"

#include "Engine/scene/BrelStack.h"

BrelScene::BrelScene() : root_(std::make_unique<BrelHierarchy>("SceneRoot")) {}

BrelScene::~BrelScene() = default;

bool BrelScene::Update(float dt, bool force, bool recurse) {
  // A scene starts from the identity even when it is updated from inside
  // another traversal, and leaves the stack as it found it.
  const size_t depth = BrelStack<BrelMat4A16>::Depth();
  BrelStack<BrelMat4A16>::Push(BrelMat4A16());
  ++updates_;
  const bool r = root_->Update(dt, force, recurse);
  while (BrelStack<BrelMat4A16>::Depth() > depth) BrelStack<BrelMat4A16>::Pop();
  return r;
}
