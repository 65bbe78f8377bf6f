#pragma once
// A model resource: bones (its node hierarchy), entities with their meshes,
// local bounds and animations, read from the model format of FORMATS.md.
// GetRoot is the prototype hierarchy: a node named like the model with the
// bones (and entity nodes) below it; model nodes and duplicates copy it.
#include <memory>
#include <vector>

#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelAnimation.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelQuat.h"
#include "Engine/scene/BrelResource.h"
#include "Engine/scene/BrelSharedPtr.h"

class BrelModel : public BrelResource {
 public:
  struct Bone {
    BrelString name;
    int parent = -1;  // index of an earlier bone, -1: the model root
    BrelMat4 local;
    BrelQuat rotation;  // of `local`, for blending bone poses
  };
  struct MeshEntry {
    int bone = -1;  // -1: the model root
    BrelString meshName;
    std::vector<BrelString> materials;
    // Vertex data (shared by the model's copies); null or empty: nothing to draw.
    std::shared_ptr<BrelMeshGeometry> geometry;
  };

  BrelModel(const BrelString& name, const BrelString& group);
  ~BrelModel() override;

  // Parses model text (FORMATS.md). On failure returns null and sets
  // `error` to "<file>:<line>: <reason>". `folder` resolves `anims` lines.
  static BrelSharedPtr<BrelModel> Parse(const BrelString& name, const BrelString& group, const std::string& text,
                                        const BrelString& path, BrelString& error);

  const std::vector<Bone>& GetBones() const { return bones_; }
  const std::vector<MeshEntry>& GetMeshes() const { return meshes_; }
  const BrelAABB& GetBounds() const { return bounds_; }
  int FindBone(std::string_view name) const;
  // Bones of the skeleton the model's parts are hung on (`skinbone`).
  const std::vector<BrelSkinBone>& GetSkinBones() const { return skinBones_; }
  // A bone's bind pose in model space (its local matrices up to the root).
  BrelMat4 GetBindMatrix(int bone) const;
  std::shared_ptr<const BrelAnimation> FindAnimation(std::string_view name) const;
  const std::vector<std::shared_ptr<const BrelAnimation>>& GetAnimations() const { return animations_; }
  BrelNode* GetRoot() const { return root_.get(); }

  // Programmatic building (tests, generated content); call BuildRoot after.
  void AddBone(const BrelString& name, int parent, const BrelMat4& local);
  void AddMesh(const MeshEntry& m) { meshes_.push_back(m); }
  void AddAnimation(std::shared_ptr<const BrelAnimation> a) { animations_.push_back(std::move(a)); }
  void SetBounds(const BrelAABB& b) { bounds_ = b; }
  void BuildRoot();
  void MarkFromFile(const BrelString& path) { MarkLoaded(path); }

 private:
  static bool ParseVertexRecord(BrelModel& model, const std::vector<std::string_view>& t, class BrelTextLines& lines,
                                BrelString& error);
  std::vector<Bone> bones_;
  std::vector<BrelSkinBone> skinBones_;
  std::vector<MeshEntry> meshes_;
  std::vector<std::shared_ptr<const BrelAnimation>> animations_;
  BrelAABB bounds_;
  std::unique_ptr<BrelNode> root_;
};

using BrelModelPtr = BrelSharedPtr<BrelModel>;
