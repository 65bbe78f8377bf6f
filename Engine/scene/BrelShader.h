#pragma once
// Materials as recorded state: a shader has techniques, a technique passes,
// a pass texture stages. Headless nothing is drawn; callers and tests read
// back what was set (texture names, animated frames, blending).
#include <vector>

#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelResource.h"
#include "Engine/scene/BrelSharedPtr.h"

class BrelTextureStage {
 public:
  void SetTexture(const BrelString& name, int type = 1, int mipmaps = -1);
  // An animated strip of `frames` frames (the shader's current frame picks
  // one); duration 0 means frames are picked, not played.
  void SetAnimTextures(const BrelString& name, int frames, float duration, int type = 1, int mipmaps = -1);
  const BrelString& GetTextureName() const { return texture_; }
  int GetFrameCount() const { return frames_; }
  float GetDuration() const { return duration_; }
  int GetTextureType() const { return type_; }

 private:
  BrelString texture_;
  int frames_ = 1;
  float duration_ = 0.0f;
  int type_ = 1;
  int mipmaps_ = -1;
};

class BrelPass {
 public:
  BrelTextureStage* GetTextureStage(int index);  // created on demand (0..7)
  int GetTextureStageCount() const { return static_cast<int>(stages_.size()); }
  void SetBlending(int src, int dst) { blendSrc_ = src; blendDst_ = dst; }
  int GetBlendSrc() const { return blendSrc_; }
  int GetBlendDst() const { return blendDst_; }
  // A texture drawn in another colour: each texel's brightness in that
  // colour's hue, so a garment's folds and stripes stay (alpha 0: the
  // texture's own colours).
  void SetRecolour(const BrelColor& c) { recolour_ = c; }
  const BrelColor& GetRecolour() const { return recolour_; }

 private:
  std::vector<BrelTextureStage> stages_;
  int blendSrc_ = 1;
  int blendDst_ = 0;
  BrelColor recolour_{0.0f, 0.0f, 0.0f, 0.0f};
};

class BrelTechnique {
 public:
  BrelPass* GetPass(int index);  // created on demand (0..7)
  int GetPassCount() const { return static_cast<int>(passes_.size()); }

 private:
  std::vector<BrelPass> passes_;
};

class BrelShader : public BrelResource {
 public:
  BrelShader(const BrelString& name, const BrelString& group);
  ~BrelShader() override;
  BrelTechnique* GetBestTechnique();
  void SetCurrentFrame(int frame) { frame_ = frame; }
  int GetCurrentFrame() const { return frame_; }
  // A copy of this shader's state under another name.
  BrelSharedPtr<BrelShader> Clone(const BrelString& newName) const;

 private:
  std::vector<BrelTechnique> techniques_;
  int frame_ = 0;
};

using BrelShaderPtr = BrelSharedPtr<BrelShader>;
