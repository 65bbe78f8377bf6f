/*
 * Lets entities share one mesh until CloneMesh swaps in a private copy; clones made by CloneSelf
 * share the mesh held at that time.
 */
#include "Engine/scene/BrelEntity.h"

BrelMeshPtr BrelEntity::CloneMesh(const BrelString& name, bool) {
  const BrelString n = name.empty() && mesh_ ? mesh_->GetName() : name;
  // An entity without a mesh gets a new one with no materials or geometry.
  BrelMeshPtr copy = std::make_shared<BrelMesh>(n, mesh_ ? mesh_->GetMaterials() : std::vector<BrelString>{});
  if (mesh_) {
    copy->SetAABB(mesh_->GetAABB());
    copy->SetGeometry(mesh_->GetGeometry(), mesh_->GetModelToBone(), mesh_->GetSourceFile());
    copy->KeepShadersOf(*mesh_);
  }
  mesh_ = copy;
  return mesh_;
}

BrelHierarchy* BrelEntity::CloneSelf() const {
  auto* e = new BrelEntity(GetName(), mesh_);
  CopyNodeBase(*e);
  return e;
}
