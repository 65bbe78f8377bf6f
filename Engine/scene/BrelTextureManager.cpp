/*
 * Keeps the one texture manager and makes its texture objects, either marked loaded with a file
 * path or empty and counted in the resource statistics.
 */
#include "Engine/scene/BrelTextureManager.h"

BrelTexture::BrelTexture(const BrelString& name, const BrelString& group)
    : BrelResource(BrelResourceKind::Texture, name, group) {}

BrelTexture::~BrelTexture() = default;

BrelTextureManager& BrelTextureManager::GetSingleton() {
  static BrelTextureManager m;
  return m;
}

bool BrelTextureManager::Export(const BrelString& name, const BrelString& path) {
  // With no exporter set, the empty function tests false and is not called, as calling it would
  // throw.
  return exporter_ && exporter_(name, path);
}

BrelSharedPtr<BrelTexture> BrelTextureManager::LoadFile(const BrelString& name, const BrelString& group,
                                                        const BrelString& path) {
  auto t = std::make_shared<BrelTexture>(name, group);
  t->MarkFromFile(path);
  return t;
}

BrelSharedPtr<BrelTexture> BrelTextureManager::MakeEmpty(const BrelString& name, const BrelString& group) {
  BrelResourceStats::CountEmpty(BrelResourceKind::Texture);
  return std::make_shared<BrelTexture>(name, group);
}
