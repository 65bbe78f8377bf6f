#pragma once
// Projection settings of a camera: vertical field of view in degrees,
// aspect ratio (width / height) and clip distances.
#include "Engine/scene/BrelMat4.h"

class BrelView {
 public:
  virtual ~BrelView() = default;
  void SetFov(float degrees) { fov_ = degrees; }
  float GetFov() const { return fov_; }
  void SetAspect(float aspect) { aspect_ = aspect; }
  float GetAspect() const { return aspect_; }
  void SetClip(float nearZ, float farZ) { near_ = nearZ; far_ = farZ; }
  float GetNear() const { return near_; }
  float GetFar() const { return far_; }
  BrelMat4 GetProjectionMatrix() const { return BrelMat4::Perspective(fov_, aspect_, near_, far_); }

 private:
  float fov_ = 45.0f;
  float aspect_ = 4.0f / 3.0f;
  float near_ = 0.1f;
  float far_ = 1000.0f;
};
