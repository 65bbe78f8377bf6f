#pragma once
// Textures by name: a texture whose file the resource groups find counts as
// loaded (headless its pixels are not decoded); others are named empty
// objects.
#include "Engine/scene/BrelResourceManager.h"

class BrelTexture : public BrelResource {
 public:
  BrelTexture(const BrelString& name, const BrelString& group);
  ~BrelTexture() override;
  void MarkFromFile(const BrelString& path) { MarkLoaded(path); }
};

using BrelTexturePtr = BrelSharedPtr<BrelTexture>;

class BrelTextureManager : public BrelResourceManager<BrelTexture> {
 public:
  static BrelTextureManager& GetSingleton();
  // Writing a texture to a file needs a renderer: false headless.
  bool Export(const BrelString& name, const BrelString& path);

 protected:
  const char* DefaultExtension() const override { return ".dds"; }
  BrelSharedPtr<BrelTexture> LoadFile(const BrelString& name, const BrelString& group, const BrelString& path) override;
  BrelSharedPtr<BrelTexture> MakeEmpty(const BrelString& name, const BrelString& group) override;
};
