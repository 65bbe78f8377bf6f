#pragma once
// Makers of collision shapes. The trailing flag of CreateSphere and
// CreateBox is kept for callers and has no effect.
#include "Engine/scene/BrelPhyBaseGeom.h"

class BrelPhyGeomCreator {
 public:
  static BrelSharedPtr<BrelPhyBaseGeom> CreateSphere(float radius, int flag = 0);
  static BrelSharedPtr<BrelPhyBaseGeom> CreateSegment(const BrelVec3& from, const BrelVec3& to);
  // Full sizes along the local x, y and z axes, centred on the matrix.
  static BrelSharedPtr<BrelPhyBaseGeom> CreateBox(float sx, float sy, float sz, int flag = 0);
  static BrelSharedPtr<BrelPhyBaseGeom> CreateHorizRound(float radius);
};
