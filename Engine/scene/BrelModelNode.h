#pragma once
// A node that shows a model: built from a model name (through
// BrelModelManager; an unknown name gives an empty model), it carries a
// copy of the model's bones as child nodes, so GetSubHierarchy finds bones
// such as "ball" or "Origin".
//
// Bone poses: each update, after the controllers advanced, every bone that a
// controller of weight > 0 has a track for gets the weighted mean of the
// controllers' poses (a controller without a track for that bone gives the
// bone's bind pose); a bone no longer driven goes back to its bind pose.
// Nodes hung under a bone follow it through the traversal. See FORMATS.md.
//
// Root motion: LinkOrigin (origin bone name, "XZ" or "XYZ") makes the
// animations' origin tracks move the node itself (see FORMATS.md); without
// a link, or with any other axes text, the node does not move by itself.
#include "Engine/scene/BrelModel.h"

class BrelModelNode : public BrelNode {
 public:
  enum class OriginAxes { None, XZ, XYZ };

  explicit BrelModelNode(const BrelString& modelName);
  explicit BrelModelNode(const char* modelName) : BrelModelNode(BrelString(modelName)) {}
  explicit BrelModelNode(const BrelModelPtr& model);
  const char* GetRuntimeClass() const override { return "BrelModelNode"; }

  const BrelModelPtr& GetModel() const { return model_; }
  const BrelString& GetModelName() const;
  // False (and no link) when the axes text is neither "XZ" nor "XYZ".
  bool LinkOrigin(const BrelString& originNode, const BrelString& axes);
  OriginAxes GetOriginAxes() const { return axes_; }
  BrelNode* GetOriginNode() const;

 protected:
  BrelHierarchy* CloneSelf() const override;
  std::shared_ptr<const BrelAnimation> FindAnimationData(const BrelString& name) const override;
  void ApplyRootMotion(const BrelVec3& motion, const BrelVec3& origin, bool any) override;
  void PoseBones() override;

 private:
  struct NoBones {};
  BrelModelNode(const BrelModelPtr& model, NoBones);
  void BuildFromModel();
  void ResolveBones();
  bool IsBoneDriven(int bone) const;
  struct BoneSum {
    BrelVec3 position;
    BrelQuat rotation;
    float cover = 0.0f;  // share of the weight with a track for the bone
    bool driven = false;
  };
  BrelModelPtr model_;
  // The node of each model bone (null when it is gone), found again when
  // the subtree's structure stamp changes.
  std::vector<BrelNode*> boneNodes_;
  uint32_t boneStamp_ = 0;
  bool bonesResolved_ = false;
  std::vector<BoneSum> sums_;
  std::vector<uint8_t> wasDriven_;
  bool anyDriven_ = false;
  int originBone_ = -1;
  BrelString originName_;
  OriginAxes axes_ = OriginAxes::None;
  BrelMat4 originBind_;
};
