/*
 * Maps a shader name to one of three drawing passes by exact or prefix match, keeping no state.
 */
#include "Engine/render/ShaderPasses.h"

#include <algorithm>
#include <cctype>

namespace yb::render {

ShaderLook LookOfShader(const std::string& shader) {
  ShaderLook look;
  if (shader == "common/fade_in_out") {
    look.pass = ShaderPass::kFill;
    return look;
  }
  constexpr std::string_view kCloud = "gui/cloud";
  // The size test keeps a bare "gui/cloud" a texture: all_of would accept its empty tail.
  if (shader.size() > kCloud.size() && shader.compare(0, kCloud.size(), kCloud) == 0 &&
      std::all_of(shader.begin() + static_cast<std::ptrdiff_t>(kCloud.size()), shader.end(),
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    look.pass = ShaderPass::kBackdrop;
    look.texture = shader.substr(4);  // "cloud<N>"
  }
  return look;
}

}  // namespace yb::render
