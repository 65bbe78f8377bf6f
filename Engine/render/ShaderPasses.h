#pragma once
// Shaders have no data files: the shader names the game gives its 2D
// pieces without a texture are drawn by passes of the renderer's own.
#include <string>

namespace yb::render {

enum class ShaderPass {
  kTexture,   // the shader's texture (its first stage, else its name)
  kFill,      // a plain quad in the piece's colour: the fade covers
  kBackdrop,  // `texture` drawn behind the 3D scene: the sky's clouds
};

struct ShaderLook {
  ShaderPass pass = ShaderPass::kTexture;
  std::string texture;  // kBackdrop: the picture's name in the resource groups
};

// "common/fade_in_out" fills; "gui/cloud<N>" is the backdrop of the
// picture "cloud<N>"; any other name is a texture.
ShaderLook LookOfShader(const std::string& shader);

}  // namespace yb::render
