#pragma once
// A 32-bit value with a wide text, as the data tables keep pairs such as an
// id and its name. Free releases the text's storage.
#include <cstdint>

#include "Engine/scene/BrelWString.h"

struct BrelWStringHolder {
  int32_t value = 0;
  BrelWString text;
  void Free() {
    text.clear();
    text.shrink_to_fit();
  }
};
