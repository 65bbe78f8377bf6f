/*
 * Shows a model as a live node tree: copies the model's bones below itself, blends the running
 * animations into them and lets an origin bone's motion move the node. An update either does all
 * of this at once or, when bones are deferred, advances only the node and adds up the time.
 * RefreshBones then poses the bones and updates the subtree with that time. The flags deferBones_,
 * bonesStale_ and refreshing_ steer which half runs, so they must change together with boneTime_.
 */
#include "Engine/scene/BrelModelNode.h"

#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelStack.h"

BrelModelNode::BrelModelNode(const BrelString& modelName)
    : BrelModelNode(BrelModelManager::GetSingleton().GetByName(modelName)) {}

BrelModelNode::BrelModelNode(const BrelModelPtr& model) : BrelNode(model ? model->GetName() : BrelString()), model_(model) {
  BuildFromModel();
}

// Leaves the node without children; CloneSelf uses it so that the bones are not built from the
// model a second time.
BrelModelNode::BrelModelNode(const BrelModelPtr& model, NoBones)
    : BrelNode(model ? model->GetName() : BrelString()), model_(model) {}

void BrelModelNode::BuildFromModel() {
  if (!model_ || !model_->GetRoot()) return;
  const BrelNode* root = model_->GetRoot();
  // Only the root's children are copied, because this node takes the root's place.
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
  originBone_ = model_ ? model_->FindBone(originNode) : -1;
  // The bind pose from the model: the bone's matrix may be posed already.
  if (BrelNode* o = GetOriginNode())
    originBind_ = originBone_ >= 0 ? model_->GetBones()[static_cast<size_t>(originBone_)].local : o->GetMatrix();
  return true;
}

// Searched by name on each call rather than kept as a pointer, so it may be null when the node is
// gone.
BrelNode* BrelModelNode::GetOriginNode() const { return originName_.empty() ? nullptr : GetSubNode(originName_); }

// The model's own animations come before those the base class would find.
std::shared_ptr<const BrelAnimation> BrelModelNode::FindAnimationData(std::string_view name) const {
  if (model_)
    if (auto a = model_->FindAnimation(name)) return a;
  return BrelNode::FindAnimationData(name);
}

void BrelModelNode::ApplyRootMotion(const BrelVec3& motion, const BrelVec3& origin, bool any) {
  if (axes_ == OriginAxes::None) return;
  if (any) {
    // With XZ, a motion of (1, 2, 3) moves the node by (1, 0, 3); the height is left to the origin
    // bone in PlaceOriginBone.
    const BrelVec3 m = axes_ == OriginAxes::XZ ? BrelVec3(motion.x, 0.0f, motion.z) : motion;
    if (m != BrelVec3::ZERO) Translate(m);
  }
  // The origin bone is a bone like the others: a node stepped without its
  // bones places it when they are posed.
  boneOrigin_ = origin;
  if (!deferBones_ || refreshing_) PlaceOriginBone(origin);
}

void BrelModelNode::PlaceOriginBone(const BrelVec3& origin) {
  if (BrelNode* o = GetOriginNode()) {
    // A bone track on the origin bone turns it; its place follows the origin rule.
    BrelMat4 bone = IsBoneDriven(originBone_) && boneNodes_[static_cast<size_t>(originBone_)] == o ? o->GetMatrix()
                                                                                                  : originBind_;
    // The node has already taken the motion, so the bone keeps its bind place and does not move
    // twice. Under XZ only its height follows the track, and only while a weighted animation has
    // an origin track.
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

// The bone node pointers and pose lists are not copied, as they belong to this node's subtree; the
// copy finds its own on its first pose.
BrelHierarchy* BrelModelNode::CloneSelf() const {
  auto* n = new BrelModelNode(model_, NoBones{});
  CopyNodeBase(*n);
  n->Rename(GetName());
  n->originName_ = originName_;
  n->axes_ = axes_;
  n->originBind_ = originBind_;
  n->originBone_ = originBone_;
  return n;
}

bool BrelModelNode::IsBoneDriven(int bone) const {
  return bone >= 0 && static_cast<size_t>(bone) < wasDriven_.size() && wasDriven_[static_cast<size_t>(bone)] != 0;
}

// Needs a model. Each bone is looked for only among the direct children of its parent's node, so a
// node of the same name elsewhere is not mistaken for it. When a parent is missing, its whole
// branch resolves to null.
void BrelModelNode::ResolveBones() {
  const auto& bones = model_->GetBones();
  boneNodes_.assign(bones.size(), nullptr);
  for (size_t b = 0; b < bones.size(); ++b) {
    const int p = bones[b].parent;
    const BrelNode* parent = p < 0 ? this : boneNodes_[static_cast<size_t>(p)];
    BrelHierarchy* h = parent ? parent->GetChild(std::string_view(bones[b].name)) : nullptr;
    boneNodes_[b] = h ? h->AsNode() : nullptr;
  }
  boneStamp_ = GetStructureStamp();
  bonesResolved_ = true;
}

void BrelModelNode::ReadyPose() {
  if (!model_) return;
  const size_t nb = model_->GetBones().size();
  if (sums_.size() != nb) {
    sums_.assign(nb, BoneSum());
    wasDriven_.assign(nb, 0);
  }
  boneNodes_.reserve(nb);
}

void BrelModelNode::StepWithoutBones(float dt) {
  deferBones_ = true;
  bonesStale_ = true;
  boneTime_ += dt;
  // With recurse false, Update goes straight to BrelNode::Update, so the time is not added twice.
  Update(dt, true, false);
}

bool BrelModelNode::Update(float dt, bool force, bool recurse) {
  if (!bonesOnDemand_ || refreshing_ || !recurse) return BrelNode::Update(dt, force, recurse);
  // A node that is switched off and not forced must leave before boneTime_ grows, or the next
  // refresh would advance its subtree too far.
  if (!IsUpdate() && !force) return false;
  deferBones_ = true;
  bonesStale_ = true;
  boneTime_ += dt;
  return BrelNode::Update(dt, force, false);
}

// Three steps of 0.01 give the subtree one update of 0.03. The time and the stale flag are cleared
// first, so a second call without a step in between does nothing. BrelHierarchy::Update is called
// directly, and refreshing_ switches UpdateSelf and FinishSelf to their short branches.
void BrelModelNode::RefreshBones() {
  if (!bonesStale_) return;
  bonesStale_ = false;
  const float dt = boneTime_;
  boneTime_ = 0.0f;
  refreshing_ = true;
  BrelHierarchy::Update(dt, true, true);
  refreshing_ = false;
}

void BrelModelNode::UpdateSelf(float dt) {
  if (!refreshing_) {
    BrelNode::UpdateSelf(dt);
    return;
  }
  // The node itself stays as its last step left it.
  PoseBones();
  // Must follow PoseBones, which may write the origin bone's whole matrix, its place included.
  if (axes_ != OriginAxes::None) PlaceOriginBone(boneOrigin_);
  // FinishSelf pops this again; the two must stay paired on the refresh path.
  BrelStack<BrelMat4A16>::Push(GetWorldMatrix());
}

void BrelModelNode::FinishSelf(float dt) {
  if (!refreshing_) {
    BrelNode::FinishSelf(dt);
    return;
  }
  BrelStack<BrelMat4A16>::Pop();
}

void BrelModelNode::PoseBones() {
  if (deferBones_ && !refreshing_) return;
  if (!model_) return;
  const auto& bones = model_->GetBones();
  const size_t nb = bones.size();
  // anyDriven_ keeps the work going after the last animation is gone, so that the bones it moved
  // return to their bind pose.
  if (nb == 0 || (GetAnimationCount() == 0 && !anyDriven_)) return;
  if (sums_.size() != nb) {
    sums_.assign(nb, BoneSum());
    wasDriven_.assign(nb, 0);
  }
  if (!bonesResolved_ || boneStamp_ != GetStructureStamp()) ResolveBones();
  float wsum = 0.0f;
  bool anyTracks = false;
  for (int i = 0; i < GetAnimationCount(); ++i) {
    const BrelAnimationController* c = GetAnimationAt(i);
    if (!(c->GetWeight() > 0.0f)) continue;
    // Controllers without tracks count too, and their share goes to the bind pose. With weights 1
    // and 3, where only the first has a track for a bone, that track gets 0.25 and the bind pose
    // 0.75.
    wsum += c->GetWeight();
    anyTracks = anyTracks || (c->GetAnimation() && !c->GetAnimation()->GetTracks().empty());
  }
  if (!anyTracks && !anyDriven_) return;  // origin-only animations leave the bones alone
  // Field by field: a whole temporary per bone stalled on the copy.
  for (BoneSum& s : sums_) {
    s.position = BrelVec3(0.0f, 0.0f, 0.0f);
    s.rotation = BrelQuat{0.0f, 0.0f, 0.0f, 0.0f};
    s.cover = 0.0f;
    s.driven = false;
  }
  // Controllers in creation order, each adding its share of every bone it
  // has a track for.
  for (int i = 0; i < GetAnimationCount() && wsum > 0.0f; ++i) {
    BrelAnimationController* c = GetAnimationAt(i);
    const BrelAnimation* a = c->GetAnimation().get();
    if (!(c->GetWeight() > 0.0f) || !a || a->GetTracks().empty()) continue;
    const auto& tracks = a->GetTracks();
    // The track-to-bone indices are kept in the controller and looked up by name again only when
    // the model or the number of tracks differs.
    if (c->bonesOf_ != model_.get() || c->trackBones_.size() != tracks.size()) {
      c->trackBones_.resize(tracks.size());
      for (size_t t = 0; t < tracks.size(); ++t) c->trackBones_[t] = model_->FindBone(std::string_view(tracks[t].bone));
      c->bonesOf_ = model_.get();
    }
    const float w = c->GetWeight() / wsum;
    for (size_t t = 0; t < tracks.size(); ++t) {
      const int b = c->trackBones_[t];
      if (b < 0) continue;
      const BrelAnimation::Pose p = a->PoseAt(static_cast<int>(t), c->GetTime());
      BoneSum& s = sums_[static_cast<size_t>(b)];
      s.position += p.position * w;
      // A quaternion and its negative are the same turn but would cancel in a sum, so the bind
      // rotation is passed to Near as a common reference.
      s.rotation = s.rotation + p.rotation.Near(bones[static_cast<size_t>(b)].rotation) * w;
      s.cover += w;
      s.driven = true;
    }
  }
  anyDriven_ = false;
  for (size_t b = 0; b < nb; ++b) {
    BoneSum& s = sums_[b];
    BrelNode* node = boneNodes_[b];
    if (s.driven) {
      const float rest = 1.0f - s.cover;
      if (rest > 0.0f) {
        s.position += bones[b].local.GetTranslation() * rest;
        s.rotation = s.rotation + bones[b].rotation * rest;
      }
      // The summed rotation is no longer of unit length and must be normalized; the position needs
      // no such step, as its shares add up to 1.
      if (node) node->SetMatrix(BrelMat4::FromMat3(s.rotation.Normalized().ToMat3(), s.position));
      wasDriven_[b] = 1;
      anyDriven_ = true;
    } else if (wasDriven_[b]) {
      // Done once, when the bone stops being driven; after that its matrix is left alone, so one
      // set from elsewhere stays.
      if (node) node->SetMatrix(bones[b].local);
      wasDriven_[b] = 0;
    }
  }
}
