#pragma once
// Holder of the packed lists the match code shares.
#include <cstdint>

#include "common/Singleton.h"

class CPackedListHolder;
extern CPackedListHolder* g_pPackedListHolder;

class CPackedListHolder : public CSingleton<CPackedListHolder> {
 public:
  CPackedListHolder();
  ~CPackedListHolder() override;
};
