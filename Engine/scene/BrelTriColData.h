#pragma once
// One contact of a collision query (see FORMATS.md, Queries): point,
// normal (unit, from the query shape into the surface: the shape leaves by
// -normal * depth), depth, the fraction t along a segment, and what was
// hit: triangle number, layer bits, object and material names. For contacts
// between two shapes the triangle is -1 and the names are the other shape's.
#include <cstdint>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"

struct BrelTriColData {
  BrelVec3 point;
  BrelVec3 normal;
  float depth = 0.0f;
  float t = 0.0f;
  int32_t triangle = -1;
  uint32_t layers = 0;
  BrelString name;      // object name ("hit", "miss", ...)
  BrelString material;  // material name (defaults to the object name)
};

// The hit triangle's corners, kept beside each contact for debugging.
struct BrelBoxColDataDbg {
  BrelVec3 v[3];
};
