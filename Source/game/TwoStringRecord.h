#pragma once
// A pair of engine texts (scene records, the NPC text table, shop rows).
#include "Engine/scene/BrelString.h"

struct TwoStringRecord {
  BrelString first;
  BrelString second;

  // Copy (the implicit one) copies first and second.
};
