#pragma once
// The item handlers' clock held still: opened packages get a known date.
#include <functional>
#include <utility>

#include "net/client/GameClientBase.h"

struct CGameClientBaseTestAccess {
  // The local time (an OLE date) the item handlers stamp opened packages
  // with; unset: the clock.
  static void SetItemClock(CGameClientBase& client, std::function<double()> now) {
    client.m_itemClock = std::move(now);
    client.RebuildHandlers();
  }
};
