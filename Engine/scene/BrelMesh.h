#pragma once
// A mesh: its sub-meshes, each with the name of its material (shader).
// CloneShader gives the sub-meshes that use a template material a private
// copy of it under a new name.
#include <vector>

#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelShader.h"

class BrelMesh {
 public:
  BrelMesh() = default;
  BrelMesh(const BrelString& name, std::vector<BrelString> materials) : name_(name), materials_(std::move(materials)) {}

  const BrelString& GetName() const { return name_; }
  const std::vector<BrelString>& GetMaterials() const { return materials_; }
  // When some sub-mesh uses `templateName`: a clone of that shader (from the
  // shader manager) named `cloneName`, registered with the manager, and
  // those sub-meshes now use it. Otherwise an empty pointer.
  BrelShaderPtr CloneShader(const BrelString& cloneName, const BrelString& templateName, bool flag,
                            const BrelString& group);
  BrelShaderPtr GetShader(int subMesh) const;
  // Local bounds (the model's box).
  const BrelAABB& GetAABB() const { return bounds_; }
  void SetAABB(const BrelAABB& b) { bounds_ = b; }

 private:
  BrelString name_;
  std::vector<BrelString> materials_;
  std::vector<BrelShaderPtr> shaders_;
  BrelAABB bounds_;
};

using BrelMeshPtr = BrelSharedPtr<BrelMesh>;
