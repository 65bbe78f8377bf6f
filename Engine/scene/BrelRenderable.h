#pragma once
// A hierarchy node that can be drawn. Headless, drawing is a no-op; the
// render switch, colour, layer, priority and numbered render states are
// kept as state that callers and tests read back.
#include <array>
#include <cstdint>

#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelHierarchy.h"

class BrelRenderable : public BrelHierarchy {
 public:
  static constexpr int RENDER_STATE_COUNT = 16;
  // States the renderer reads: toon shading (for the node's whole subtree)
  // and casting a shadow on the ground while the scene's shadow technique
  // is not 0.
  static constexpr int RENDER_STATE_TOON = 2;
  static constexpr int RENDER_STATE_CAST_SHADOW = 3;
  // The ambient light of the models in the node's subtree, as the bits of
  // a float (0: the scene's): a preview in a fully lit menu shows its
  // shape by the light's shading instead of one flat colour.
  static constexpr int RENDER_STATE_AMBIENT = 12;

  explicit BrelRenderable(const BrelString& name = BrelString()) : BrelHierarchy(name) {}
  const char* GetRuntimeClass() const override { return "BrelRenderable"; }

  void EnableRender(bool on) { render_ = on; }
  bool IsRender() const { return render_; }
  void SetColor(const BrelColor& c) { color_ = c; }
  void SetColor(float r, float g, float b, float a) { color_ = BrelColor(r, g, b, a); }
  const BrelColor& GetColor() const { return color_; }
  void SetRenderLayer(int layer) { layer_ = layer; }
  int GetRenderLayer() const { return layer_; }
  void SetRenderPriority(int p) { priority_ = p; }
  int GetRenderPriority() const { return priority_; }
  // States outside 0..15 are ignored (and read as 0).
  void SetRenderState(int state, uint32_t value);
  uint32_t GetRenderState(int state) const;

  virtual void RenderBegin() {}
  virtual void Render() {}
  virtual void RenderEnd() {}
  virtual bool isVisible() const { return render_; }
  virtual float GetWidth() const { return 0.0f; }
  virtual float GetHeight() const { return 0.0f; }
  virtual float GetDepth() const { return 0.0f; }

 protected:
  void CopyRenderableTo(BrelRenderable& dst) const;

 private:
  bool render_ = true;
  BrelColor color_;
  int layer_ = 0;
  int priority_ = 0;
  std::array<uint32_t, RENDER_STATE_COUNT> states_{};
};
