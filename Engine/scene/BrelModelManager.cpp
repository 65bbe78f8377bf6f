/*
 * Loads models for the resource manager from data files, or makes one with no content. A file that
 * cannot be read and text that does not parse both end in a printed message and a null pointer.
 */
#include "Engine/scene/BrelModelManager.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"

BrelModelManager& BrelModelManager::GetSingleton() {
  static BrelModelManager m;
  return m;
}

BrelSharedPtr<BrelModel> BrelModelManager::LoadFile(const BrelString& name, const BrelString& group,
                                                    const BrelString& path) {
  std::string text;
  if (!BrelReadDataFile(path.c_str(), text)) {
    BREL_Print("BrelModelManager: cannot read \"%s\"\n", path.c_str());
    return nullptr;
  }
  BrelString error;
  auto m = BrelModel::Parse(name, group, text, path, error);
  if (!m) BREL_Print("BrelModelManager: %s\n", error.c_str());
  return m;
}

BrelSharedPtr<BrelModel> BrelModelManager::MakeEmpty(const BrelString& name, const BrelString& group) {
  BrelResourceStats::CountEmpty(BrelResourceKind::Model);
  auto m = std::make_shared<BrelModel>(name, group);
  // Even without bones the root must be built, or GetRoot would return null.
  m->BuildRoot();
  return m;
}
