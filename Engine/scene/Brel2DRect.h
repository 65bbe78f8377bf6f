#pragma once
// A textured rectangle: geometry (left, top, right, bottom in screen units,
// y up) and texture area (left, top, right, bottom as fractions; the
// texture's v grows downwards).
#include "Engine/scene/Brel2DEntity.h"

class Brel2DRect : public Brel2DEntity {
 public:
  explicit Brel2DRect(const BrelString& name = BrelString()) : Brel2DEntity(name) {}
  const char* GetRuntimeClass() const override { return "Brel2DRect"; }
  void SetXY(float left, float top, float right, float bottom);
  void SetUV(float left, float top, float right, float bottom);
  BrelVec4 GetXY() const { return xy_; }  // (left, top, right, bottom)
  BrelVec4 GetUV() const { return uv_; }
  float GetWidth() const override { return xy_.z - xy_.x; }
  float GetHeight() const override { return xy_.y - xy_.w; }

 protected:
  BrelHierarchy* CloneSelf() const override;

 private:
  BrelVec4 xy_{0, 0, 0, 0};
  BrelVec4 uv_{0, 0, 1, 1};
};
