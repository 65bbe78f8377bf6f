/*
 * Keeps load, unload and empty counts per resource kind; a resource adds to them when it is first
 * marked loaded and when it is destroyed.
 */
#include "Engine/scene/BrelResource.h"

namespace {
struct Counts {
  int64_t loads = 0, unloads = 0, empties = 0;
};
Counts& At(BrelResourceKind k) {
  static Counts c[static_cast<int>(BrelResourceKind::Count)];
  return c[static_cast<int>(k)];
}
}  // namespace

int64_t BrelResourceStats::Loads(BrelResourceKind k) { return At(k).loads; }
int64_t BrelResourceStats::Unloads(BrelResourceKind k) { return At(k).unloads; }
int64_t BrelResourceStats::EmptyCreated(BrelResourceKind k) { return At(k).empties; }
void BrelResourceStats::CountLoad(BrelResourceKind k) { ++At(k).loads; }
void BrelResourceStats::CountUnload(BrelResourceKind k) { ++At(k).unloads; }
void BrelResourceStats::CountEmpty(BrelResourceKind k) { ++At(k).empties; }

BrelResource::~BrelResource() {
  // An empty object was not counted as a load, so counting its end would upset the balance of
  // Live.
  if (loaded_) BrelResourceStats::CountUnload(kind_);
}

void BrelResource::MarkLoaded(const BrelString& path) {
  path_ = path;
  // A repeated call changes the path but adds no second load.
  if (!loaded_) {
    loaded_ = true;
    BrelResourceStats::CountLoad(kind_);
  }
}
