/*
 * Records texture settings and grows the shader, technique, pass and stage tree as callers ask for
 * its parts.
 */
#include "Engine/scene/BrelShader.h"

void BrelTextureStage::SetTexture(const BrelString& name, int type, int mipmaps) {
  texture_ = name;
  frames_ = 1;
  duration_ = 0.0f;
  type_ = type;
  mipmaps_ = mipmaps;
}

void BrelTextureStage::SetAnimTextures(const BrelString& name, int frames, float duration, int type, int mipmaps) {
  texture_ = name;
  // At least one frame is kept, so a count of 0 or -3 is stored as 1.
  frames_ = frames > 0 ? frames : 1;
  duration_ = duration;
  type_ = type;
  mipmaps_ = mipmaps;
}

// Asking an empty pass for stage 3 creates stages 0 to 3. The pointer refers into the vector, so a
// later call that grows it can invalidate pointers handed out before.
BrelTextureStage* BrelPass::GetTextureStage(int index) {
  if (index < 0 || index > 7) return nullptr;
  if (static_cast<int>(stages_.size()) <= index) stages_.resize(static_cast<size_t>(index) + 1);
  return &stages_[static_cast<size_t>(index)];
}

BrelPass* BrelTechnique::GetPass(int index) {
  if (index < 0 || index > 7) return nullptr;
  if (static_cast<int>(passes_.size()) <= index) passes_.resize(static_cast<size_t>(index) + 1);
  return &passes_[static_cast<size_t>(index)];
}

BrelShader::BrelShader(const BrelString& name, const BrelString& group)
    : BrelResource(BrelResourceKind::Shader, name, group) {}

BrelShader::~BrelShader() = default;

BrelTechnique* BrelShader::GetBestTechnique() {
  if (techniques_.empty()) techniques_.resize(1);
  return &techniques_[0];
}

// Techniques are held by value, so the clone can be changed without touching this shader.
BrelSharedPtr<BrelShader> BrelShader::Clone(const BrelString& newName) const {
  auto s = std::make_shared<BrelShader>(newName, GetGroup());
  s->techniques_ = techniques_;
  s->frame_ = frame_;
  return s;
}
