#pragma once
// A renderable node with a local matrix and animation controllers.
//
// Matrix operations follow BrelMat4's convention (row vectors, translation
// in row 3). Relative operations act in the node's own axes (the operation
// matrix multiplies the local matrix on the left); W operations act in the
// parent's axes (on the right). Angles in radians.
//
// Update (see BrelHierarchy): UpdateSelf runs updateAnimation (every
// controller in creation order advances by the frame time; bone poses and
// root motion are applied by model nodes), then world = local * BrelStack<BrelMat4A16>
// current, which it pushes; FinishSelf pops it and deletes controllers whose
// removing fade-out has finished.
#include <memory>
#include <vector>

#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelRenderable.h"
#include "Engine/scene/BrelRotation.h"

class BrelNode : public BrelRenderable {
 public:
  explicit BrelNode(const BrelString& name = BrelString());
  ~BrelNode() override;
  const char* GetRuntimeClass() const override { return "BrelNode"; }
  BrelNode* AsNode() override { return this; }
  const BrelNode* AsNode() const override { return this; }

  // Local matrix.
  void Identity() { local_ = BrelMat4(); }
  void Translate(const BrelVec3& v);  // along the node's own axes
  void Translate(float x, float y, float z) { Translate(BrelVec3(x, y, z)); }
  void TranslateX(float d) { Translate(BrelVec3(d, 0, 0)); }
  void TranslateY(float d) { Translate(BrelVec3(0, d, 0)); }
  void TranslateZ(float d) { Translate(BrelVec3(0, 0, d)); }
  void WTranslate(const BrelVec3& v);  // added to the translation
  void WTranslate(float x, float y, float z) { WTranslate(BrelVec3(x, y, z)); }
  void RotateX(float radians);
  void RotateY(float radians);
  void RotateZ(float radians);
  void Rotate(const BrelRotation& r);  // relative
  void WRotateY(float radians);        // about the parent's Y through the origin
  void Scale(const BrelVec3& s);       // relative
  void Scale(float s) { Scale(BrelVec3(s, s, s)); }
  // Places the node at `eye` facing `target` (its +Z axis), keeping `up`.
  void LookAt(const BrelVec3& eye, const BrelVec3& target, const BrelVec3& up);
  const BrelMat4& GetMatrix() const { return local_; }
  void SetMatrix(const BrelMat4& m) { local_ = m; }
  BrelVec3 GetPosition() const { return local_.GetTranslation(); }
  void SetPosition(const BrelVec3& p) { local_.SetTranslation(p); }
  BrelAngles GetAngles() const { return local_.GetRotation().ToAngles(); }  // degrees

  // The world matrix of the last update traversal.
  virtual const BrelMat4& GetWorldMatrix() const { return world_; }
  BrelVec3 GetWorldPosition() const { return world_.GetTranslation(); }
  // The world matrix computed now from the local matrices up the tree.
  BrelMat4 ComputeWorldMatrix() const;
  void SetWorldMatrixCache(const BrelMat4& m) { world_ = m; }

  // Projects a point of the node's local space with the view and
  // projection of the camera node it hangs under, else of the current
  // camera (BrelCamera::GetCurrent): x, y in normalised device
  // units (divided by w), z divided too, w the clip w (negative behind the
  // camera). Without a camera the result is (0, 0, 0, -1).
  BrelVec4 ProjectVector(const BrelVec4& local) const;

  // Animations. CreateAnimation returns the controller of that animation
  // (never null: an unknown name gives an empty animation of length 0 and
  // logs it once). A name that already has a controller on this node gets
  // that controller back, reset (time 0, weight 1, not playing).
  BrelAnimationController* CreateAnimation(std::string_view name);
  BrelAnimationController* GetAnimation(std::string_view name) const;
  // Looks the animation up now (a missing one is reported and its empty
  // stand-in made), so that its first play later only takes a controller.
  void PrepareAnimation(const BrelString& name) const;
  // Room for a character's usual set of controllers, taken now.
  // The storage comes from (and goes back to) the recycle bin: nodes made
  // in play (cars, item actors) take the list of one that went.
  void ReserveAnimations();
  // At least `nodes` such lists kept ready in the bin.
  static void StockAnimationRoom(size_t nodes);
  static constexpr size_t kAnimationRoom = 32;
  int GetAnimationCount() const { return static_cast<int>(controllers_.size()); }
  BrelAnimationController* GetAnimationAt(int index) const;
  void RemoveAnimation(BrelAnimationController* c);
  void RemoveAllAnimations();
  // True when no controller is playing (all stopped, paused or none).
  bool AreAllAnimationsStopped() const;
  // Fades every controller but `keep` out over `frames`, removing them.
  void FadeOutOthers(const BrelAnimationController* keep, float frames);

  virtual void updateAnimation(float dt);
  // A node that shows another node's picture at its own place (one loaded
  // model drawn at many places) names it here; null for the others.
  virtual const BrelNode* GetRenderPrototype() const { return nullptr; }

 protected:
  BrelHierarchy* CloneSelf() const override;
  void UpdateSelf(float dt) override;
  void FinishSelf(float dt) override;
  // Finds animation data for CreateAnimation; model nodes look in their
  // model first.
  virtual std::shared_ptr<const BrelAnimation> FindAnimationData(std::string_view name) const;
  // Whether a name FindAnimationData does not know is worth a console line;
  // a model node without a model (a match's simulated body, drawn by a
  // figure of its own) has no animations to find.
  virtual bool ReportsMissingAnimation() const { return true; }
  // Root motion of one update (the blended motion of the controllers) and
  // the blended origin position; model nodes apply it.
  virtual void ApplyRootMotion(const BrelVec3& motion, const BrelVec3& origin, bool any);
  // Sets the bones' local matrices from the controllers' bone tracks after
  // they advanced (model nodes). A plain node has no bones: a track of its
  // own name moves the node itself (a menu scene's camera node).
  virtual void PoseBones();
  void CopyNodeBase(BrelNode& dst) const;

 private:
  BrelMat4 local_;
  BrelMat4 world_;
  std::vector<std::unique_ptr<BrelAnimationController>> controllers_;
  // A removed controller goes to a pool that the next CreateAnimation of
  // any node takes from: characters switch animations all match long, and
  // matches follow one another, without allocating.
  static void Retire(std::unique_ptr<BrelAnimationController>& c);
  bool pushed_ = false;
  // Whether a controller was marked to go once faded out: FinishSelf only
  // looks for the finished ones then (most nodes, most updates, have none).
  bool mayRemove_ = false;
  friend class BrelAnimationController;
};
