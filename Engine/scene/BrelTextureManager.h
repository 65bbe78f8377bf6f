#pragma once
// Textures by name: a texture whose file the resource groups find counts as
// loaded (headless its pixels are not decoded); others are named empty
// objects.
#include <functional>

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
  // Writes the texture of that name to a file, the ending choosing the
  // encoding: the renderer's exporter does it (it captures the primary
  // render window for a texture it makes from it); false headless.
  bool Export(const BrelString& name, const BrelString& path);
  using Exporter = std::function<bool(const BrelString& name, const BrelString& path)>;
  void SetExporter(Exporter exporter) { exporter_ = std::move(exporter); }

 protected:
  const char* DefaultExtension() const override { return ".dds"; }
  BrelSharedPtr<BrelTexture> LoadFile(const BrelString& name, const BrelString& group, const BrelString& path) override;
  BrelSharedPtr<BrelTexture> MakeEmpty(const BrelString& name, const BrelString& group) override;

 private:
  Exporter exporter_;
};
