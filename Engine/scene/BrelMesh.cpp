/*
 * Gives a mesh its own copies of shaders. CloneShader checks that the template is in use, clones
 * it, then renames each matching material and stores the clone at the same index, which GetShader
 * reads.
 */
#include "Engine/scene/BrelMesh.h"

#include "Engine/scene/BrelShaderManager.h"

BrelShaderPtr BrelMesh::CloneShader(const BrelString& cloneName, const BrelString& templateName, bool,
                                    const BrelString& group) {
  bool used = false;
  for (const BrelString& m : materials_)
    if (m == templateName) used = true;
  if (!used) return nullptr;
  BrelShaderManager& mgr = BrelShaderManager::GetSingleton();
  BrelShaderPtr tmpl = mgr.GetByName(templateName, group);
  BrelShaderPtr clone = tmpl->Clone(cloneName);
  mgr.Add(clone);
  // shaders_ stays empty until the first clone; entries for sub-meshes without a clone are null.
  if (shaders_.size() < materials_.size()) shaders_.resize(materials_.size());
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (materials_[i] == templateName) {
      materials_[i] = cloneName;
      shaders_[i] = clone;
    }
  }
  return clone;
}

BrelShaderPtr BrelMesh::GetShader(int subMesh) const {
  if (subMesh < 0 || subMesh >= static_cast<int>(shaders_.size())) return nullptr;
  return shaders_[static_cast<size_t>(subMesh)];
}
