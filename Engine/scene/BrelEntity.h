#pragma once
// A node that draws a mesh (a model's part). Copies share the mesh until
// CloneMesh gives the entity a private one.
#include "Engine/scene/BrelMesh.h"
#include "Engine/scene/BrelNode.h"

class BrelEntity : public BrelNode {
 public:
  BrelEntity(const BrelString& name, BrelMeshPtr mesh) : BrelNode(name), mesh_(std::move(mesh)) {}
  const char* GetRuntimeClass() const override { return "BrelEntity"; }
  const BrelMeshPtr& GetMesh() const { return mesh_; }
  // A private copy of the mesh (named `name`, or the old name when empty).
  BrelMeshPtr CloneMesh(const BrelString& name, bool flag);

 protected:
  BrelHierarchy* CloneSelf() const override;

 private:
  BrelMeshPtr mesh_;
};
