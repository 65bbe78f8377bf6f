/*
 * Each maker builds one concrete shape with std::make_shared and returns it through a base
 * pointer; collision code finds the concrete class again from GetType before it casts.
 */
#include "Engine/scene/BrelPhyGeomCreator.h"

BrelSharedPtr<BrelPhyBaseGeom> BrelPhyGeomCreator::CreateSphere(float radius, int) {
  return std::make_shared<BrelPhySphere>(radius);
}

BrelSharedPtr<BrelPhyBaseGeom> BrelPhyGeomCreator::CreateSegment(const BrelVec3& from, const BrelVec3& to) {
  return std::make_shared<BrelPhySegment>(from, to);
}

BrelSharedPtr<BrelPhyBaseGeom> BrelPhyGeomCreator::CreateBox(float sx, float sy, float sz, int) {
  return std::make_shared<BrelPhyBox>(BrelVec3(sx, sy, sz));
}

BrelSharedPtr<BrelPhyBaseGeom> BrelPhyGeomCreator::CreateHorizRound(float radius) {
  return std::make_shared<BrelPhyHorizRound>(radius);
}
