#pragma once
// A scene: a root node, an ambient light and a camera. Update runs the
// simulation traversal of the root (BrelHierarchy) with the frame time it
// is given (the fixed simulation step, never wall-clock time); Render is a
// no-op headless and only counts.
#include <memory>

#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelLight.h"

class BrelScene {
 public:
  BrelScene();
  ~BrelScene();
  BrelScene(const BrelScene&) = delete;
  BrelScene& operator=(const BrelScene&) = delete;

  BrelHierarchy* GetRoot() const { return root_.get(); }
  bool AddChild(BrelHierarchy* child) { return root_->AddChild(child); }
  bool RemoveChild(BrelHierarchy* child) { return root_->RemoveChild(child); }
  // One traversal from the identity; the matrix stack is left as it was.
  bool Update(float dt, bool force, bool recurse);
  void Render() { ++renders_; }
  int64_t GetRenderCount() const { return renders_; }
  int64_t GetUpdateCount() const { return updates_; }

  void SetAmbientLight(const BrelColor& c) { ambient_ = c; }
  const BrelColor& GetAmbientLight() const { return ambient_; }
  void SetCamera(BrelCamera* c) { camera_ = c; }
  BrelCamera* GetCamera() const { return camera_; }
  // The shadow technique code (recorded only).
  void SetShadowTechnique(int t) { shadow_ = t; }
  int GetShadowTechnique() const { return shadow_; }

 private:
  std::unique_ptr<BrelHierarchy> root_;
  BrelColor ambient_{0.5f, 0.5f, 0.5f, 1.0f};
  BrelCamera* camera_ = nullptr;
  int shadow_ = 0;
  int64_t renders_ = 0;
  int64_t updates_ = 0;
};
