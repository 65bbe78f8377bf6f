/*
 * Supplies the shader hooks of the shared name table: loading yields nothing, so a lookup of a new
 * name ends in MakeEmpty, which counts the object it creates.
 */
#include "Engine/scene/BrelShaderManager.h"

BrelShaderManager& BrelShaderManager::GetSingleton() {
  static BrelShaderManager m;
  return m;
}

BrelSharedPtr<BrelShader> BrelShaderManager::LoadFile(const BrelString&, const BrelString&, const BrelString&) {
  return nullptr;  // no shader data headless: a named object below
}

BrelSharedPtr<BrelShader> BrelShaderManager::MakeEmpty(const BrelString& name, const BrelString& group) {
  BrelResourceStats::CountEmpty(BrelResourceKind::Shader);
  return std::make_shared<BrelShader>(name, group);
}
