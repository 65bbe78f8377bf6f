#pragma once
// Shaders by name. Shaders have no data file headless: every name gives a
// named shader object (counted as an empty object), kept until released.
#include "Engine/scene/BrelResourceManager.h"
#include "Engine/scene/BrelShader.h"

class BrelShaderManager : public BrelResourceManager<BrelShader> {
 public:
  static BrelShaderManager& GetSingleton();

 protected:
  const char* DefaultExtension() const override { return nullptr; }  // no data files
  BrelSharedPtr<BrelShader> LoadFile(const BrelString& name, const BrelString& group, const BrelString& path) override;
  BrelSharedPtr<BrelShader> MakeEmpty(const BrelString& name, const BrelString& group) override;
};
