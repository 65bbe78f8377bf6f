/*
 * Reads a collision map from its source file and hands it on as a resource that is either loaded
 * or a named empty one. LoadFile sets the path before it calls Load, which needs it, and the
 * resource becomes loaded only after both the read and the parse succeed.
 */
#include "Engine/scene/BrelPhyResource.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"

BrelPhyResource::BrelPhyResource(const BrelString& name, const BrelString& group)
    : BrelResource(BrelResourceKind::Physics, name, group), map_(std::make_shared<BrelPhyMap>()) {}

BrelPhyResource::~BrelPhyResource() = default;

bool BrelPhyResource::Load(int) {
  if (IsLoaded()) return true;
  if (source_.empty()) return false;
  std::string text;
  if (!BrelReadDataFile(source_.c_str(), text)) {
    BREL_Print("BrelPhyResource: cannot read \"%s\"\n", source_.c_str());
    return false;
  }
  BrelString error;
  // A refused parse leaves the resource unmarked, so it is not counted as a load; LoadFile then
  // lets go of it together with whatever the map holds.
  if (!map_->Parse(text, source_, error)) {
    BREL_Print("BrelPhyResource: %s\n", error.c_str());
    return false;
  }
  MarkLoaded(source_);
  return true;
}

BrelPhyResourceManager& BrelPhyResourceManager::GetSingleton() {
  static BrelPhyResourceManager m;
  return m;
}

BrelSharedPtr<BrelPhyResource> BrelPhyResourceManager::LoadFile(const BrelString& name, const BrelString& group,
                                                                const BrelString& path) {
  auto r = std::make_shared<BrelPhyResource>(name, group);
  r->SetSourcePath(path);
  if (!r->Load(-1)) return nullptr;  // missing or refused: a named empty map
  return r;
}

BrelSharedPtr<BrelPhyResource> BrelPhyResourceManager::MakeEmpty(const BrelString& name, const BrelString& group) {
  BrelResourceStats::CountEmpty(BrelResourceKind::Physics);
  return std::make_shared<BrelPhyResource>(name, group);
}
