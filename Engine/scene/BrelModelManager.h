/*
 * Fits models into BrelResourceManager by supplying the file extension, the loading step and the
 * empty model. LoadFile may return null on failure, while MakeEmpty gives a model with a root.
 */
#pragma once
// Models by name (FORMATS.md; default extension ".model").
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelResourceManager.h"

class BrelModelManager : public BrelResourceManager<BrelModel> {
 public:
  static BrelModelManager& GetSingleton();

 protected:
  const char* DefaultExtension() const override { return ".model"; }
  BrelSharedPtr<BrelModel> LoadFile(const BrelString& name, const BrelString& group, const BrelString& path) override;
  BrelSharedPtr<BrelModel> MakeEmpty(const BrelString& name, const BrelString& group) override;
};
