#pragma once
// A camera node: it looks along its world +Z axis, +Y up, +X to the right
// of the picture. The current camera (SetCurrent) is the one
// BrelNode::ProjectVector and the renderer use.
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelView.h"

struct BrelRay {
  BrelVec3 origin;
  BrelVec3 direction;  // unit length
};

class BrelCamera : public BrelNode, public BrelView {
 public:
  explicit BrelCamera(const BrelString& name = BrelString("Camera")) : BrelNode(name) {}
  ~BrelCamera() override;
  const char* GetRuntimeClass() const override { return "BrelCamera"; }

  // Inverse of the world matrix (of the last update).
  BrelMat4 GetViewMatrix() const { return GetWorldMatrix().AffineInverse(); }
  BrelMat4 GetViewProjection() const { return GetViewMatrix() * GetProjectionMatrix(); }
  // The ray from the camera through a screen point: x, y from 0 to 1, (0, 0)
  // the bottom left, (0.5, 0.5) the centre. Origin at the camera's position.
  BrelRay CaptureRay(float x, float y) const;
  // The picture's right laid on the ground (unit length; +X when the camera
  // looks straight down along it).
  BrelVec3 GroundRight() const;

  static void SetCurrent(BrelCamera* camera);
  static BrelCamera* GetCurrent();

 protected:
  // A camera carries the world it shows without moving it: its children
  // are placed in the camera's parent's space, so moving the camera moves
  // the view, not what it looks at.
  void UpdateSelf(float dt) override;
};
