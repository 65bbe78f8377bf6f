#pragma once
// Collision shapes. Each has a placement matrix (SetMatrix; its translation
// places the shape, its rotation turns boxes and segments) and a name that
// shape-against-shape contacts report.
//
// Collide (a, b, out) tests two shapes and appends at most one contact to
// `out` (normal from a into b, b's name); it returns the number appended.
// Pairs: sphere, box, round against each other and against segments;
// segment against segment never touches.
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelSharedPtr.h"
#include "Engine/scene/BrelTriColResBuf.h"

class BrelPhyBaseGeom {
 public:
  enum class Type { Sphere, Segment, Box, HorizRound };

  explicit BrelPhyBaseGeom(Type t) : type_(t) {}
  virtual ~BrelPhyBaseGeom() = default;
  Type GetType() const { return type_; }

  void SetMatrix(const BrelMat4& m) { matrix_ = m; }
  const BrelMat4& GetMatrix() const { return matrix_; }
  void SetPosition(const BrelVec3& p) { matrix_.SetTranslation(p); }
  BrelVec3 GetPosition() const { return matrix_.GetTranslation(); }
  void SetName(const BrelString& n) { name_ = n; }
  const BrelString& GetName() const { return name_; }

  static int Collide(const BrelPhyBaseGeom& a, const BrelPhyBaseGeom& b, BrelTriColResBuf& out);
  int Collide(const BrelPhyBaseGeom& other, BrelTriColResBuf& out) const { return Collide(*this, other, out); }

 private:
  Type type_;
  BrelMat4 matrix_;
  BrelString name_;
};

class BrelPhySphere : public BrelPhyBaseGeom {
 public:
  explicit BrelPhySphere(float radius) : BrelPhyBaseGeom(Type::Sphere), radius_(radius) {}
  float GetRadius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }

 private:
  float radius_;
};

class BrelPhySegment : public BrelPhyBaseGeom {
 public:
  BrelPhySegment(const BrelVec3& from, const BrelVec3& to) : BrelPhyBaseGeom(Type::Segment), from_(from), to_(to) {}
  void Set(const BrelVec3& from, const BrelVec3& to) { from_ = from; to_ = to; }
  const BrelVec3& GetFrom() const { return from_; }
  const BrelVec3& GetTo() const { return to_; }
  BrelVec3 GetWorldFrom() const { return GetMatrix().TransformPoint(from_); }
  BrelVec3 GetWorldTo() const { return GetMatrix().TransformPoint(to_); }

 private:
  BrelVec3 from_, to_;
};

class BrelPhyBox : public BrelPhyBaseGeom {
 public:
  explicit BrelPhyBox(const BrelVec3& size) : BrelPhyBaseGeom(Type::Box), size_(size) {}
  const BrelVec3& GetSize() const { return size_; }  // full sizes
  void SetSize(const BrelVec3& s) { size_ = s; }

 private:
  BrelVec3 size_;
};

class BrelPhyHorizRound : public BrelPhyBaseGeom {
 public:
  explicit BrelPhyHorizRound(float radius) : BrelPhyBaseGeom(Type::HorizRound), radius_(radius) {}
  float GetRadius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }

 private:
  float radius_;
};
