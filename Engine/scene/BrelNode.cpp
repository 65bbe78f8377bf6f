#include "Engine/scene/BrelNode.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <map>
#include <set>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelRecycleBin.h"
#include "Engine/scene/BrelStack.h"

BrelNode::BrelNode(const BrelString& name) : BrelRenderable(name) {}

BrelNode::~BrelNode() {
  // The next match's characters take these controllers.
  for (auto& c : controllers_) Retire(c);
  controllers_.clear();
  BrelRecycleBin<decltype(controllers_)>::Give(controllers_);
}

void BrelNode::StockAnimationRoom(size_t nodes) {
  BrelRecycleBin<std::vector<std::unique_ptr<BrelAnimationController>>>::Stock(nodes, kAnimationRoom);
}

void BrelNode::ReserveAnimations() {
  if (controllers_.capacity() >= kAnimationRoom) return;
  auto room = BrelRecycleBin<decltype(controllers_)>::Take(kAnimationRoom);
  std::move(controllers_.begin(), controllers_.end(), std::back_inserter(room));
  controllers_.swap(room);
}

void BrelNode::Translate(const BrelVec3& v) { local_ = BrelMat4::Translation(v) * local_; }

void BrelNode::WTranslate(const BrelVec3& v) { local_.SetTranslation(local_.GetTranslation() + v); }

void BrelNode::RotateX(float a) { local_ = BrelMat4::RotationX(a) * local_; }
void BrelNode::RotateY(float a) { local_ = BrelMat4::RotationY(a) * local_; }
void BrelNode::RotateZ(float a) { local_ = BrelMat4::RotationZ(a) * local_; }
void BrelNode::Rotate(const BrelRotation& r) { local_ = BrelMat4::FromMat3(r.ToMat3()) * local_; }
void BrelNode::WRotateY(float a) { local_ = local_ * BrelMat4::RotationY(a); }
void BrelNode::Scale(const BrelVec3& s) { local_ = BrelMat4::Scaling(s) * local_; }

void BrelNode::LookAt(const BrelVec3& eye, const BrelVec3& target, const BrelVec3& up) {
  local_ = BrelMat4::LookAt(eye, target, up);
}

BrelMat4 BrelNode::ComputeWorldMatrix() const {
  BrelMat4 m = local_;
  for (const BrelHierarchy* p = GetParent(); p; p = p->GetParent())
    if (const BrelNode* n = p->AsNode(); n && !dynamic_cast<const BrelCamera*>(n)) m = m * n->local_;
  return m;
}

BrelVec4 BrelNode::ProjectVector(const BrelVec4& v) const {
  // A node under a camera node is seen through that camera (as drawn).
  const BrelCamera* cam = nullptr;
  for (const BrelHierarchy* p = GetParent(); p && !cam; p = p->GetParent()) cam = dynamic_cast<const BrelCamera*>(p);
  if (!cam) cam = BrelCamera::GetCurrent();
  if (!cam) return {0.0f, 0.0f, 0.0f, -1.0f};
  const BrelVec4 world = world_.Transform(v);
  const BrelVec4 clip = cam->GetViewProjection().Transform(world);
  if (clip.w == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float iw = 1.0f / clip.w;
  return {clip.x * iw, clip.y * iw, clip.z * iw, clip.w};
}

std::shared_ptr<const BrelAnimation> BrelNode::FindAnimationData(std::string_view name) const {
  // Bones ask the model node above them.
  for (const BrelHierarchy* p = GetParent(); p; p = p->GetParent())
    if (const BrelNode* n = p->AsNode()) return n->FindAnimationData(name);
  return BrelAnimationManager::GetSingleton().GetAnimation(name);
}

namespace {
struct SSparePool {
  static constexpr size_t kMax = 256;
  // Made with the pool (at the first animation of the program, a loading
  // step), so that even the first match's first animations take spares.
  static constexpr size_t kFirst = kMax;
  std::mutex lock;
  std::vector<std::unique_ptr<BrelAnimationController>> list;
  SSparePool() {
    list.reserve(kMax);
    for (size_t i = 0; i < kFirst; ++i) {
      list.push_back(std::make_unique<BrelAnimationController>(nullptr));
      list.back()->ReserveBones(64);  // a character's skeleton
    }
  }
};
SSparePool& Spares() {
  static SSparePool* pool = new SSparePool;  // kept to the end: nodes may retire controllers at exit
  return *pool;
}
std::unique_ptr<BrelAnimationController> TakeSpare() {
  SSparePool& pool = Spares();
  std::lock_guard<std::mutex> g(pool.lock);
  if (pool.list.empty()) return nullptr;
  std::unique_ptr<BrelAnimationController> c = std::move(pool.list.back());
  pool.list.pop_back();
  return c;
}
}  // namespace

namespace {
// One empty animation for each missing name, reported once: every node
// that asks for it later shares it.
// A name asked before makes no string.
std::shared_ptr<const BrelAnimation> EmptyAnimation(std::string_view name, bool report) {
  static std::mutex lock;
  static std::map<BrelString, std::pair<std::shared_ptr<const BrelAnimation>, bool>, BrelStringLess> empties;
  std::lock_guard<std::mutex> g(lock);
  auto it = empties.find(name);
  if (it == empties.end()) {
    const BrelString key(name);
    it = empties.try_emplace(key).first;
    it->second.first = std::make_shared<BrelAnimation>(key, 0.0f, false);
  }
  // Said once a name, and only by a node that would draw it.
  if (report && !it->second.second) {
    it->second.second = true;
    BREL_Print("BrelNode: no animation \"%s\"; using an empty one\n", it->first.c_str());
  }
  return it->second.first;
}
}  // namespace

void BrelNode::PrepareAnimation(const BrelString& name) const {
  if (GetAnimation(name) == nullptr && !FindAnimationData(name)) EmptyAnimation(name, ReportsMissingAnimation());
}

BrelAnimationController* BrelNode::CreateAnimation(std::string_view name) {
  if (BrelAnimationController* c = GetAnimation(name)) {
    // Reinit keeps the bone list's memory for the next pose.
    c->Reinit(c->GetAnimation());
    c->owner_ = this;
    c->NoteRemoval();
    return c;
  }
  std::shared_ptr<const BrelAnimation> data = FindAnimationData(name);
  if (!data) data = EmptyAnimation(name, ReportsMissingAnimation());
  // Room for a character's usual set, so its first animations of a match
  // do not grow the list.
  ReserveAnimations();
  std::unique_ptr<BrelAnimationController> c = TakeSpare();
  if (c) {
    c->Reinit(std::move(data));
  } else {
    c = std::make_unique<BrelAnimationController>(data);
  }
  controllers_.push_back(std::move(c));
  controllers_.back()->owner_ = this;
  controllers_.back()->NoteRemoval();
  return controllers_.back().get();
}

void BrelNode::Retire(std::unique_ptr<BrelAnimationController>& c) {
  if (!c) return;
  c->animation_.reset();
  c->owner_ = nullptr;
  SSparePool& pool = Spares();
  {
    std::lock_guard<std::mutex> g(pool.lock);
    if (pool.list.size() < SSparePool::kMax) {
      pool.list.push_back(std::move(c));
      return;
    }
  }
  c.reset();
}

BrelAnimationController* BrelNode::GetAnimation(std::string_view name) const {
  for (const auto& c : controllers_)
    if (c->GetName() == name) return c.get();
  return nullptr;
}

BrelAnimationController* BrelNode::GetAnimationAt(int index) const {
  if (index < 0 || index >= static_cast<int>(controllers_.size())) return nullptr;
  return controllers_[static_cast<size_t>(index)].get();
}

namespace {
// Takes the controllers that `gone` picks out of `list` (the others keep
// their order) and hands each to `retire`.
template <typename Gone, typename Retire>
void TakeOut(std::vector<std::unique_ptr<BrelAnimationController>>& list, Gone gone, Retire retire) {
  // Most calls take nothing (every node, every update): look before moving.
  size_t i = 0;
  while (i < list.size() && !gone(*list[i])) ++i;
  if (i == list.size()) return;
  size_t kept = i;
  for (; i < list.size(); ++i) {
    if (gone(*list[i])) {
      retire(list[i]);
    } else {
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
  }
  list.resize(kept);
}
}  // namespace

void BrelNode::RemoveAnimation(BrelAnimationController* c) {
  TakeOut(controllers_, [c](const BrelAnimationController& p) { return &p == c; },
          [](std::unique_ptr<BrelAnimationController>& p) { Retire(p); });
}

void BrelNode::RemoveAllAnimations() {
  for (auto& c : controllers_) Retire(c);
  controllers_.clear();
}

bool BrelNode::AreAllAnimationsStopped() const {
  for (const auto& c : controllers_)
    if (c->IsPlaying()) return false;
  return true;
}

void BrelNode::FadeOutOthers(const BrelAnimationController* keep, float frames) {
  for (auto& c : controllers_)
    if (c.get() != keep) c->FadeOut(frames, true);
}

void BrelNode::updateAnimation(float dt) {
  if (controllers_.empty()) {
    PoseBones();  // bones the last controllers drove go back to their bind pose
    return;
  }
  // Weighted mean of the playing controllers' motions, in creation order.
  float wsum = 0.0f;
  for (const auto& c : controllers_)
    if (c->IsPlaying() && c->GetWeight() > 0.0f) wsum += c->GetWeight();
  BrelVec3 motion, origin;
  bool any = false;
  float owsum = 0.0f;
  for (auto& c : controllers_) {
    const bool counted = c->IsPlaying() && c->GetWeight() > 0.0f;
    const float w = c->GetWeight();
    BrelVec3 m;
    // A controller whose motion is not counted (faded out, or nothing
    // playing with a weight) moves its clock without sampling its track.
    const bool moved = c->Advance(dt, m, counted && wsum > 0.0f);
    if (counted && moved && wsum > 0.0f) {
      motion += m * (w / wsum);
      any = true;
    }
    if (c->GetAnimation() && c->GetAnimation()->HasOrigin() && c->GetWeight() > 0.0f) owsum += c->GetWeight();
  }
  if (owsum > 0.0f) {
    for (auto& c : controllers_)
      if (c->GetAnimation() && c->GetAnimation()->HasOrigin() && c->GetWeight() > 0.0f)
        origin += c->GetOriginPosition() * (c->GetWeight() / owsum);
  }
  PoseBones();
  ApplyRootMotion(motion, origin, any);
}

void BrelNode::ApplyRootMotion(const BrelVec3&, const BrelVec3&, bool) {}

void BrelNode::PoseBones() {
  // Weighted mean of the playing controllers' poses of this node's track;
  // once they stop the node stays where they left it.
  BrelVec3 position(0.0f, 0.0f, 0.0f);
  BrelQuat rotation{0.0f, 0.0f, 0.0f, 0.0f};
  BrelQuat first;
  float cover = 0.0f;
  for (const auto& c : controllers_) {
    const BrelAnimation* a = c->GetAnimation().get();
    if (!a || !(c->GetWeight() > 0.0f)) continue;
    const auto& tracks = a->GetTracks();
    for (size_t t = 0; t < tracks.size(); ++t) {
      if (tracks[t].bone != GetName()) continue;
      const BrelAnimation::Pose p = a->PoseAt(static_cast<int>(t), c->GetTime());
      if (cover == 0.0f) first = p.rotation;
      position += p.position * c->GetWeight();
      rotation = rotation + p.rotation.Near(first) * c->GetWeight();
      cover += c->GetWeight();
      break;
    }
  }
  if (cover > 0.0f) local_ = BrelMat4::FromMat3(rotation.Normalized().ToMat3(), position * (1.0f / cover));
}

void BrelNode::UpdateSelf(float dt) {
  updateAnimation(dt);
  world_ = local_ * BrelStack<BrelMat4A16>::GetCurrent();
  BrelStack<BrelMat4A16>::Push(world_);
  pushed_ = true;
}

void BrelNode::FinishSelf(float) {
  if (pushed_) {
    BrelStack<BrelMat4A16>::Pop();
    pushed_ = false;
  }
  if (!mayRemove_) return;
  TakeOut(controllers_, [](const BrelAnimationController& c) { return c.IsRemovePending(); },
          [](std::unique_ptr<BrelAnimationController>& p) { Retire(p); });
  mayRemove_ = std::any_of(controllers_.begin(), controllers_.end(),
                           [](const auto& c) { return c->removeWhenDone_; });
}

void BrelNode::CopyNodeBase(BrelNode& dst) const {
  CopyRenderableTo(dst);
  dst.local_ = local_;
  dst.world_ = world_;
}

BrelHierarchy* BrelNode::CloneSelf() const {
  auto* n = new BrelNode(GetName());
  CopyNodeBase(*n);
  return n;
}
