#include "Engine/scene/BrelModelNode.h"

#include "Engine/scene/BrelModelManager.h"

BrelModelNode::BrelModelNode(const BrelString& modelName)
    : BrelModelNode(BrelModelManager::GetSingleton().GetByName(modelName)) {}

BrelModelNode::BrelModelNode(const BrelModelPtr& model) : BrelNode(model ? model->GetName() : BrelString()), model_(model) {
  BuildFromModel();
}

BrelModelNode::BrelModelNode(const BrelModelPtr& model, NoBones)
    : BrelNode(model ? model->GetName() : BrelString()), model_(model) {}

void BrelModelNode::BuildFromModel() {
  if (!model_ || !model_->GetRoot()) return;
  const BrelNode* root = model_->GetRoot();
  for (int i = 0; i < root->GetChildCount(); ++i) AddChild(root->GetChild(i)->DuplicateHierarchies());
}

const BrelString& BrelModelNode::GetModelName() const {
  static const BrelString empty;
  return model_ ? model_->GetName() : empty;
}

bool BrelModelNode::LinkOrigin(const BrelString& originNode, const BrelString& axes) {
  if (axes == "XZ") axes_ = OriginAxes::XZ;
  else if (axes == "XYZ") axes_ = OriginAxes::XYZ;
  else {
    axes_ = OriginAxes::None;
    return false;
  }
  originName_ = originNode;
  if (BrelNode* o = GetOriginNode()) originBind_ = o->GetMatrix();
  return true;
}

BrelNode* BrelModelNode::GetOriginNode() const { return originName_.empty() ? nullptr : GetSubNode(originName_); }

std::shared_ptr<const BrelAnimation> BrelModelNode::FindAnimationData(const BrelString& name) const {
  if (model_)
    if (auto a = model_->FindAnimation(name)) return a;
  return BrelNode::FindAnimationData(name);
}

void BrelModelNode::ApplyRootMotion(const BrelVec3& motion, const BrelVec3& origin, bool any) {
  if (axes_ == OriginAxes::None) return;
  if (any) {
    const BrelVec3 m = axes_ == OriginAxes::XZ ? BrelVec3(motion.x, 0.0f, motion.z) : motion;
    if (m != BrelVec3::ZERO) Translate(m);
  }
  if (BrelNode* o = GetOriginNode()) {
    BrelMat4 bone = originBind_;
    BrelVec3 t = originBind_.GetTranslation();
    bool hasTrack = false;
    for (int i = 0; i < GetAnimationCount(); ++i) {
      const BrelAnimationController* c = GetAnimationAt(i);
      if (c->GetAnimation() && c->GetAnimation()->HasOrigin() && c->GetWeight() > 0.0f) hasTrack = true;
    }
    if (hasTrack && axes_ == OriginAxes::XZ) t.y = origin.y;
    bone.SetTranslation(t);
    o->SetMatrix(bone);
  }
}

BrelHierarchy* BrelModelNode::CloneSelf() const {
  auto* n = new BrelModelNode(model_, NoBones{});
  CopyNodeBase(*n);
  n->Rename(GetName());
  n->originName_ = originName_;
  n->axes_ = axes_;
  n->originBind_ = originBind_;
  return n;
}
