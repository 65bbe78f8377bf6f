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
// Bones on demand: StepWithoutBones updates the node alone (its animations
// advance and move it), so a node the simulation steps many times a frame
// leaves its bones, and what hangs on them, to RefreshBones, run where they
// are drawn; the subtree then gets the time gone since its last refresh.
// DeferBones(true) makes the scene's own traversal step the node that way
// too (a figure the presentation only shows): whoever reads its bones
// calls RefreshBones first, as the renderer does.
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

  // One update of this node alone; the bones wait for RefreshBones.
  void StepWithoutBones(float dt);
  // After StepWithoutBones: poses the bones for the animations as they
  // stand and updates the subtree under this node's world matrix (nothing
  // when it was not stepped since).
  void RefreshBones();
  // The pose's working lists sized for the model now, as its first pose
  // would size them: that pose, in play, then allocates nothing.
  void ReadyPose();
  void DeferBones(bool on) { bonesOnDemand_ = on; }
  bool IsDeferringBones() const { return bonesOnDemand_; }
  bool Update(float dt, bool force, bool recurse) override;

 protected:
  BrelHierarchy* CloneSelf() const override;
  std::shared_ptr<const BrelAnimation> FindAnimationData(std::string_view name) const override;
  bool ReportsMissingAnimation() const override { return model_ && !model_->IsEmptyObject(); }
  void ApplyRootMotion(const BrelVec3& motion, const BrelVec3& origin, bool any) override;
  void PoseBones() override;
  void UpdateSelf(float dt) override;
  void FinishSelf(float dt) override;

 private:
  struct NoBones {};
  BrelModelNode(const BrelModelPtr& model, NoBones);
  void BuildFromModel();
  void ResolveBones();
  bool IsBoneDriven(int bone) const;
  // The origin bone: turned by its track, placed by the origin rule.
  void PlaceOriginBone(const BrelVec3& origin);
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
  bool deferBones_ = false;  // stepped without its bones
  bool bonesOnDemand_ = false;  // the traversal steps it without its bones
  bool bonesStale_ = false;
  bool refreshing_ = false;
  float boneTime_ = 0.0f;  // stepped time the subtree has not had
  BrelVec3 boneOrigin_;     // the blended origin track of the last step
};
