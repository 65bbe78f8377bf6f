#pragma once
// A 2D drawable: texture or shader, alignment (3 * column + row: column 0
// left, 1 centre, 2 right; row 0 top, 1 middle, 2 bottom), primitive type
// and count, vertex positions and texture coordinate sets. Recorded state.
#include <vector>

#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelVec2.h"

class Brel2DEntity : public BrelNode {
 public:
  explicit Brel2DEntity(const BrelString& name = BrelString()) : BrelNode(name) {}
  const char* GetRuntimeClass() const override { return "Brel2DEntity"; }

  void SetTexture(const BrelString& name) { texture_ = name; }
  const BrelString& GetTexture() const { return texture_; }
  void SetShader(const BrelString& name) { shader_ = name; }
  const BrelString& GetShader() const { return shader_; }
  void SetAlignment(int a) { alignment_ = a; }
  int GetAlignment() const { return alignment_; }
  void SetPrimitiveType(int t) { primitiveType_ = t; }
  int GetPrimitiveType() const { return primitiveType_; }
  void SetPrimitiveCount(int n) { primitiveCount_ = n; }
  int GetPrimitiveCount() const { return primitiveCount_; }
  void SetPositions(const std::vector<BrelVec3>& p) { positions_ = p; }
  void SetPositions(const BrelVec3* p, int count) { positions_.assign(p, p + (count > 0 ? count : 0)); }
  const std::vector<BrelVec3>& GetPositions() const { return positions_; }
  // Sets 0 to 3.
  void SetTextureCoords(int set, const std::vector<BrelVec2>& uv);
  void SetTextureCoords(int set, const BrelVec2* uv, int count);
  const std::vector<BrelVec2>& GetTextureCoords(int set) const;
  void SetDepth(float d) { depth_ = d; }
  float GetDepth() const override { return depth_; }
  // A box in the entity's own units (left, top, right, bottom; y up) that
  // its polygon is cut to when drawn: what lies outside is not drawn.
  void SetClipBox(const BrelVec4& box) { clip_ = box, clipped_ = true; }
  void ClearClipBox() { clipped_ = false; }
  bool HasClipBox() const { return clipped_; }
  const BrelVec4& GetClipBox() const { return clip_; }

 protected:
  BrelHierarchy* CloneSelf() const override;
  void Copy2DTo(Brel2DEntity& dst) const;

 private:
  BrelString texture_, shader_;
  int alignment_ = 0;
  int primitiveType_ = 0;
  int primitiveCount_ = 0;
  float depth_ = 0.0f;
  bool clipped_ = false;
  BrelVec4 clip_;
  std::vector<BrelVec3> positions_;
  std::vector<BrelVec2> uv_[4];
};
