#pragma once
// A mesh: its sub-meshes, each with the name of its material (shader).
// CloneShader gives the sub-meshes that use a template material a private
// copy of it under a new name.
#include <memory>
#include <vector>

#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelMeshGeometry.h"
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
  // The private shader copies another mesh's sub-meshes use (a copy of a
  // mesh keeps drawing them: their names are no longer the manager's).
  void KeepShadersOf(const BrelMesh& other) { shaders_ = other.shaders_; }
  // Local bounds (the model's box).
  const BrelAABB& GetAABB() const { return bounds_; }
  void SetAABB(const BrelAABB& b) { bounds_ = b; }
  // The model's vertex data (in model space), the inverse of the bind pose
  // of the bone the mesh hangs on and the model's file (its textures lie
  // beside it): a copied part tree draws with them wherever it is hung.
  // Copies of the mesh share them.
  const std::shared_ptr<const BrelMeshGeometry>& GetGeometry() const { return geometry_; }
  const BrelMat4& GetModelToBone() const { return modelToBone_; }
  const BrelString& GetSourceFile() const { return source_; }
  void SetGeometry(std::shared_ptr<const BrelMeshGeometry> g, const BrelMat4& modelToBone, const BrelString& source) {
    geometry_ = std::move(g);
    modelToBone_ = modelToBone;
    source_ = source;
  }

 private:
  BrelString name_;
  std::vector<BrelString> materials_;
  std::vector<BrelShaderPtr> shaders_;
  BrelAABB bounds_;
  std::shared_ptr<const BrelMeshGeometry> geometry_;
  BrelMat4 modelToBone_;
  BrelString source_;
};

using BrelMeshPtr = BrelSharedPtr<BrelMesh>;
