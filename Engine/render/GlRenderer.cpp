#include "Engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/render/BrelMovie.h"
#include "Engine/render/HungParts.h"
#include "Engine/render/ShaderPasses.h"
#include "Engine/render/ImageFile.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/scene/BrelTextureManager.h"
#include "Platform/TextConvert.h"

namespace yb::render {
namespace {

// A world point's pixel on a window of that size; false behind the camera.
bool ToPixel(const BrelMat4& vp, const BrelVec3& p, int width, int height, float& x, float& y) {
  const BrelVec4 c = vp.Transform(BrelVec4(p, 1.0f));
  if (c.w <= 0.0f) return false;
  x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width);
  y = (0.5f - c.y / c.w * 0.5f) * static_cast<float>(height);
  return true;
}

// The direction the scene's one light shines in (down and slanted).
constexpr float kLight[3] = {0.3f, -0.8f, 0.5f};

// Engine matrices are row-vector (p * M) and stored row by row, which GL
// reads as the column-major transpose: the shaders multiply M * p.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aBones;
layout(location = 4) in vec4 aWeights;
uniform mat4 uViewProj;
uniform mat4 uSkin[64];
uniform vec4 uFlatten;  // w > 0: squash onto the plane y = w along xyz (a cast shadow)
uniform vec2 uUvFrame;  // an animated strip's frame: its first u and its width
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
  mat4 s = mat4(0.0);
  for (int i = 0; i < 4; ++i) s += uSkin[clamp(int(aBones[i]), 0, 63)] * aWeights[i];
  vec4 world = s * vec4(aPos, 1.0);
  if (uFlatten.w > 0.0) world.xyz -= uFlatten.xyz * ((world.y - uFlatten.w) / uFlatten.y);
  vNormal = normalize(mat3(s) * aNormal);
  vUv = vec2(uUvFrame.x + aUv.x * uUvFrame.y, aUv.y);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform vec4 uRecolour;  // a > 0: the texel's brightness in this colour's hue
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uMode;  // 0 lit, 1 toon (bands and a dark rim), 2 shadow
out vec4 outColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uRecolour.a > 0.0) {
    float l = dot(t.rgb, vec3(0.299, 0.587, 0.114));
    t.rgb = mix(t.rgb, min(uRecolour.rgb * (0.6 + 0.8 * l), vec3(1.0)), uRecolour.a);
  }
  t *= uTint;
  if (t.a < 0.1) discard;  // cut-out texels (nets, fences)
  if (uMode == 2) {
    outColor = vec4(0.0, 0.0, 0.0, 0.45);
    return;
  }
  vec3 n = normalize(vNormal);
  float d = max(dot(n, -uLight), 0.0);
  if (uMode == 1) {
    d = d > 0.6 ? 1.0 : (d > 0.25 ? 0.55 : 0.15);
    vec3 toEye = normalize(uEye - vWorld);
    if (abs(dot(n, toEye)) < 0.28) {
      outColor = vec4(0.05, 0.05, 0.05, t.a);  // the outline
      return;
    }
    t.rgb = floor(t.rgb * 4.0 + 0.5) / 4.0;
  }
  outColor = vec4(t.rgb * min(uAmbient + vec3(d), vec3(1.0)), t.a);
}
)";

const char* kQuadVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kQuadFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = texture(uTex, vUv) * vColor; }
)";

unsigned Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

unsigned Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
  if (!f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("program does not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

bool IsFile(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

struct GlRenderer::MeshBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t stamp = 0;  // the geometry's the buffers were filled from
  ~MeshBuffers() {
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  ReleaseSampledFrame();
  m_meshes.clear();
  m_atlases.clear();
  for (auto& [name, m] : m_movies)
    if (m.texture) glDeleteTextures(1, &m.texture);
  for (auto& t : m_textures)
    if (t.second) glDeleteTextures(1, &t.second);
  if (m_white) glDeleteTextures(1, &m_white);
  if (m_glow) glDeleteTextures(1, &m_glow);
  if (m_quadVbo) glDeleteBuffers(1, &m_quadVbo);
  if (m_quadVao) glDeleteVertexArrays(1, &m_quadVao);
  if (m_meshProgram) glDeleteProgram(m_meshProgram);
  if (m_quadProgram) glDeleteProgram(m_quadProgram);
}

bool GlRenderer::Init() {
  m_meshProgram = Link(kMeshVs, kMeshFs, m_error);
  if (!m_meshProgram) return false;
  m_quadProgram = Link(kQuadVs, kQuadFs, m_error);
  if (!m_quadProgram) return false;
  m_uViewProj = glGetUniformLocation(m_meshProgram, "uViewProj");
  m_uSkin = glGetUniformLocation(m_meshProgram, "uSkin");
  m_uUvFrame = glGetUniformLocation(m_meshProgram, "uUvFrame");
  m_uTint = glGetUniformLocation(m_meshProgram, "uTint");
  m_uRecolour = glGetUniformLocation(m_meshProgram, "uRecolour");
  m_uTex = glGetUniformLocation(m_meshProgram, "uTex");
  m_uLight = glGetUniformLocation(m_meshProgram, "uLight");
  m_uAmbient = glGetUniformLocation(m_meshProgram, "uAmbient");
  m_uEye = glGetUniformLocation(m_meshProgram, "uEye");
  m_uMode = glGetUniformLocation(m_meshProgram, "uMode");
  m_uFlatten = glGetUniformLocation(m_meshProgram, "uFlatten");
  m_uScreen = glGetUniformLocation(m_quadProgram, "uScreen");
  m_uQuadTex = glGetUniformLocation(m_quadProgram, "uTex");
  const uint8_t white[4] = {255, 255, 255, 255};
  m_white = UploadTexture(0, 1, 1, white);
  // The soft round spot every glow and spark is drawn with.
  {
    constexpr int kSize = 64;
    std::vector<uint8_t> glow(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        const float a = (1.0f - r) * (1.0f - r);
        uint8_t* px = &glow[static_cast<size_t>(y * kSize + x) * 4];
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
      }
    m_glow = UploadTexture(0, kSize, kSize, glow.data());
  }
  glGenVertexArrays(1, &m_quadVao);
  glGenBuffers(1, &m_quadVbo);
  glBindVertexArray(m_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    m_error = "GL refused the renderer's buffers";
    return false;
  }
  return true;
}

unsigned GlRenderer::UploadTexture(unsigned texture, int width, int height, const uint8_t* rgba) {
  GLuint t = texture;
  if (!t) glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  if (!texture) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  m_textureSizes[t] = {width, height};
  return t;
}

unsigned GlRenderer::MovieTexture(BrelMovieTextureCore& movie) {
  MovieUpload& m = m_movies[movie.GetTextureName()];
  if (!m.texture || m.uploads != movie.GetUploadCount()) {
    m.texture = UploadTexture(m.texture, movie.GetTextureWidth(), movie.GetTextureHeight(), movie.GetPixels().data());
    m.uploads = movie.GetUploadCount();
  }
  return m.texture;
}

bool GlRenderer::GetTextureSize(unsigned texture, int& width, int& height) const {
  auto it = m_textureSizes.find(texture);
  if (it == m_textureSizes.end()) return false;
  width = it->second.first;
  height = it->second.second;
  return true;
}

unsigned GlRenderer::LoadTexture(const std::string& path) {
  auto it = m_textures.find(path);
  if (it != m_textures.end()) return it->second;
  Image img;
  std::string error;
  unsigned t = 0;
  if (LoadImageFile(path, img, error))
    t = UploadTexture(0, img.width, img.height, img.rgba.data());
  else
    BREL_Print(1, "renderer: %s\n", error.c_str());
  m_textures[path] = t;
  return t;
}

std::string GlRenderer::TexturePath(const std::string& name, const std::string& folder) {
  for (const char* ext : {"", ".dds", ".tga", ".png", ".bmp", ".jpg"}) {
    if (IsFile(name + ext)) return name + ext;
    if (!folder.empty() && IsFile(folder + "/" + name + ext)) return folder + "/" + name + ext;
  }
  BrelString found, group;
  for (const char* ext : {".dds", ".tga", ".png", ".bmp", ".jpg"})
    if (BrelResourceGroupManager::GetSingleton().FindResourceFile(BrelString(name), BrelString(), ext, found, group))
      return found;
  return std::string();
}

unsigned GlRenderer::TextureForMaterial(const std::string& material, const std::string& folder) {
  // A material a shader names its texture for is looked up once; the
  // others are their own texture's name.
  auto named = m_materialTextures.find(material);
  if (named == m_materialTextures.end()) {
    std::string n = MaterialTextureName(material);
    if (n != material) named = m_materialTextures.emplace(material, std::move(n)).first;
  }
  return TextureNamed(named != m_materialTextures.end() ? named->second : material, folder);
}

unsigned GlRenderer::TextureNamed(const std::string& name, const std::string& folder) {
  if (BrelMovieTextureCore* movie = BrelMovieTextureCore::FindByTexture(name)) return MovieTexture(*movie);
  m_textureKey.assign(folder).append(1, '|').append(name);
  auto it = m_textures.find(m_textureKey);
  if (it != m_textures.end()) return it->second;
  const std::string key = m_textureKey;
  const std::string path = TexturePath(name, folder);
  const unsigned t = path.empty() ? 0 : LoadTexture(path);
  m_textures[key] = t;
  return t;
}

void GlRenderer::BeginFrame(int width, int height, const Rgba& clear) {
  m_width = width;
  m_height = height;
  m_meshesDrawn = 0;
  m_quadsDrawn = 0;
  m_effectsDrawn = 0;
  m_shadowsDrawn = 0;
  m_additive = false;
  m_commands.clear();
  m_passCount = 0;
  m_labelBoxes.clear();
  m_layer = 0;
  m_clip = false;
  PrepareSampledFrame(width, height);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GlRenderer::MeshBuffers& GlRenderer::Buffers(const void* key) {
  const auto& g = *static_cast<const BrelMeshGeometry*>(key);
  auto it = m_meshes.find(key);
  if (it != m_meshes.end()) {
    // The same address with another stamp is a new geometry where a freed
    // one stood (the next match's or screen's models).
    if (it->second->stamp == g.stamp.Value()) return *it->second;
    m_meshes.erase(it);
  }
  auto b = std::make_unique<MeshBuffers>();
  b->stamp = g.stamp.Value();
  std::vector<float> v;
  v.reserve(g.vertices.size() * 16);
  for (const BrelVertex& x : g.vertices) {
    v.insert(v.end(), {x.position[0], x.position[1], x.position[2], x.normal[0], x.normal[1], x.normal[2], x.uv[0],
                       x.uv[1]});
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<float>(x.bones[static_cast<size_t>(i)]));
    for (int i = 0; i < 4; ++i) v.push_back(x.weights[static_cast<size_t>(i)]);
  }
  glGenVertexArrays(1, &b->vao);
  glGenBuffers(1, &b->vbo);
  glGenBuffers(1, &b->ibo);
  glBindVertexArray(b->vao);
  glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
               g.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 16 * sizeof(float);
  const int sizes[5] = {3, 3, 2, 4, 4};
  size_t off = 0;
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off * sizeof(float)));
    off += static_cast<size_t>(sizes[i]);
  }
  glBindVertexArray(0);
  return *m_meshes.emplace(key, std::move(b)).first->second;
}

namespace {
const BrelCamera* FirstCamera(const BrelHierarchy& h) {
  for (int i = 0; i < h.GetChildCount(); ++i) {
    const BrelHierarchy* c = h.GetChild(i);
    if (!c) continue;
    if (const auto* r = dynamic_cast<const BrelRenderable*>(c); r && !r->isVisible()) continue;
    if (const auto* cam = dynamic_cast<const BrelCamera*>(c)) return cam;
    if (const BrelCamera* below = FirstCamera(*c)) return below;
  }
  return nullptr;
}
}  // namespace

const BrelCamera* GlRenderer::SceneCamera(const BrelScene& scene) {
  if (scene.GetCamera()) return scene.GetCamera();
  if (BrelCamera::GetCurrent()) return BrelCamera::GetCurrent();
  return scene.GetRoot() ? FirstCamera(*scene.GetRoot()) : nullptr;
}

void GlRenderer::Collect(BrelHierarchy& h, bool toon, int layer, Collected& out) const {
  for (int i = 0; i < h.GetChildCount(); ++i) {
    BrelHierarchy* c = h.GetChild(i);
    if (!c) continue;
    const auto* r = dynamic_cast<const BrelRenderable*>(c);
    if (r && !r->isVisible()) continue;
    if (auto* v = dynamic_cast<Brel2DView*>(c)) {
      out.views.push_back(v);
      continue;
    }
    if (dynamic_cast<const Brel2DEntity*>(c) != nullptr) {
      // A 2D piece outside any 2D view hangs under a 3D node (a name
      // plate): the node is its anchor on screen.
      if (BrelNode* anchor = h.AsNode();
          anchor && std::find(out.anchors.begin(), out.anchors.end(), anchor) == out.anchors.end())
        out.anchors.push_back(anchor);
      continue;
    }
    const bool toonHere = toon || (r && r->GetRenderState(BrelRenderable::RENDER_STATE_TOON) != 0);
    const int layerHere = r && r->GetRenderLayer() != 0 ? r->GetRenderLayer() : layer;
    if (auto* cam = dynamic_cast<BrelCamera*>(c)) {
      out.cameras.push_back({cam, toonHere, layerHere});
      continue;
    }
    if (auto* m = dynamic_cast<BrelModelNode*>(c)) {
      m->RefreshBones();  // a stepped figure's bones are posed for the drawing
      out.models.push_back({m, m, toonHere, static_cast<uint32_t>(out.models.size()), layerHere});
    }
    if (const auto* e = dynamic_cast<const BrelEffectNode*>(c)) out.effects.push_back(e);
    // A node that shows another's model at its own place.
    if (const BrelNode* n = c->AsNode())
      if (const auto* m = dynamic_cast<const BrelModelNode*>(n->GetRenderPrototype()))
        out.models.push_back({m, n, toonHere, static_cast<uint32_t>(out.models.size()), layerHere});
    Collect(*c, toonHere, layerHere, out);
  }
}

BrelColor GlRenderer::DrawTint(const ModelDraw& draw) {
  // A node that shows another's model tints it with its own colour too (a
  // map object the camera fades in front of its target).
  const BrelColor& c = draw.model->GetColor();
  if (draw.place == draw.model) return c;
  const BrelColor& p = draw.place->GetColor();
  return BrelColor(c.r * p.r, c.g * p.g, c.b * p.b, c.a * p.a);
}

void GlRenderer::DrawModel(const ModelDraw& draw, const float* viewProj, bool alphaPass, Shade shade) {
  const BrelModelNode& node = *draw.model;
  const BrelModelPtr& model = node.GetModel();
  if (!model) return;
  const BrelColor tint = DrawTint(draw);
  if (shade != Shade::kShadow && (tint.a < 1.0f) != alphaPass) return;
  // Slot 0 the node itself, slot b + 1 bone b: bind pose to its pose now.
  const auto& bones = model->GetBones();
  // Slots past the model's bones (skeleton bones of a part drawn on its
  // own) stay with the node.
  std::vector<BrelMat4>& skin = m_skin;
  skin.assign(kSkinSlots, node.GetWorldMatrix());
  for (size_t b = 0; b < bones.size() && b + 1 < kSkinSlots; ++b) {
    const BrelNode* bn = node.GetSubNode(bones[b].name);
    skin[b + 1] = bn ? model->GetBindMatrix(static_cast<int>(b)).AffineInverse() * bn->GetWorldMatrix()
                     : node.GetWorldMatrix();
  }
  // An instance moves the whole posed model from its node to its own place.
  if (draw.place != &node) {
    const BrelMat4 move = node.GetWorldMatrix().AffineInverse() * draw.place->GetWorldMatrix();
    for (BrelMat4& m : skin) m = m * move;
  }
  glUseProgram(m_meshProgram);
  glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, viewProj);
  glUniformMatrix4fv(m_uSkin, kSkinSlots, GL_FALSE, &skin[0].m[0][0]);
  glUniform4f(m_uTint, tint.r, tint.g, tint.b, tint.a);
  const float* ambient = m_ambient;
  float own[3];
  for (const BrelHierarchy* h = draw.place; h; h = h->GetParent())
    if (const auto* r = dynamic_cast<const BrelRenderable*>(h)) {
      const uint32_t bits = r->GetRenderState(BrelRenderable::RENDER_STATE_AMBIENT);
      if (bits == 0) continue;
      own[0] = own[1] = own[2] = std::bit_cast<float>(bits);
      ambient = own;
      break;
    }
  glUniform3f(m_uAmbient, ambient[0], ambient[1], ambient[2]);
  glUniform3f(m_uLight, kLight[0], kLight[1], kLight[2]);
  glUniform3f(m_uEye, m_eye[0], m_eye[1], m_eye[2]);
  glUniform1i(m_uMode, shade == Shade::kShadow ? 2 : shade == Shade::kToon ? 1 : 0);
  if (shade == Shade::kShadow)
    glUniform4f(m_uFlatten, kLight[0], kLight[1], kLight[2], kShadowPlane);
  else
    glUniform4f(m_uFlatten, 0, 1, 0, 0);
  glUniform1i(m_uTex, 0);
  // The folder of the model's file (its textures lie there), as the path's
  // parent without a path object per model drawn.
  const std::string& file = model->GetFilePath();
  size_t slash = file.find_last_of('/');
  while (slash != std::string::npos && slash > 0 && file[slash - 1] == '/') --slash;
  if (slash == std::string::npos)
    m_folder.clear();
  else
    m_folder.assign(file, 0, slash == 0 ? 1 : slash);
  const std::string& folder = m_folder;
  for (const auto& mesh : model->GetMeshes()) {
    if (!mesh.geometry || mesh.geometry->Empty()) continue;
    const BrelMeshGeometry& g = *mesh.geometry;
    // A node whose entity got private material copies (a skinned figure or
    // preview) draws with those; the model's own names are the templates.
    const std::vector<BrelString>* materials = &mesh.materials;
    const BrelMesh* own = nullptr;
    const auto* e = dynamic_cast<const BrelEntity*>(node.GetSubNode(mesh.meshName));
    // A mesh whose entity is hidden (a dressed figure's bare body) is not drawn.
    if (e && !e->isVisible()) continue;
    if (e && e->GetMesh() && e->GetMesh()->GetMaterials().size() == mesh.materials.size()) {
      own = e->GetMesh().get();
      materials = &own->GetMaterials();
    }
    DrawGeometry(g, *materials, folder, own);
    CountDrawn(shade);
  }
  if (draw.place == &node) DrawHungParts(node, shade);
  glBindVertexArray(0);
}

// Clothes and other part trees hung on the node's bones, with the node's
// program, camera and tint already set.
void GlRenderer::DrawHungParts(const BrelModelNode& node, Shade shade) {
  const std::vector<HungPart> parts = CollectHungParts(node);
  if (parts.empty()) return;
  for (const HungPart& part : parts) {
    glUniformMatrix4fv(m_uSkin, kSkinSlots, GL_FALSE, &part.skin[0].m[0][0]);
    DrawGeometry(*part.geometry, *part.materials, part.folder, part.entity ? part.entity->GetMesh().get() : nullptr);
    CountDrawn(shade);
  }
}

void GlRenderer::CountDrawn(Shade shade) {
  if (shade == Shade::kShadow)
    ++m_shadowsDrawn;
  else
    ++m_meshesDrawn;
}

void GlRenderer::DrawGeometry(const BrelMeshGeometry& g, const std::vector<BrelString>& materials,
                              const std::string& folder, const BrelMesh* own) {
  MeshBuffers& b = Buffers(&g);
  glBindVertexArray(b.vao);
  // Runs of triangles of one sub-mesh share its material's texture.
  size_t start = 0;
  const size_t tris = g.subMesh.size();
  while (start < tris) {
    size_t end = start;
    while (end < tris && g.subMesh[end] == g.subMesh[start]) ++end;
    const size_t sub = g.subMesh[start];
    // A private copy is asked itself: two figures' copies may share a name
    // (the same hair over different faces), the shader table keeps one.
    BrelShaderPtr copy = own ? own->GetShader(static_cast<int>(sub)) : nullptr;
    const BrelString& copied = ShaderTextureName(copy.get());
    unsigned tex = 0;
    float u0 = 0.0f, du = 1.0f;
    if (!copied.empty()) {
      tex = TextureNamed(copied, folder);
      ShaderFrameSpan(copy.get(), u0, du);
    } else if (sub < materials.size()) {
      tex = TextureForMaterial(materials[sub], folder);
      MaterialFrameSpan(materials[sub], u0, du);
    }
    glUniform2f(m_uUvFrame, u0, du);
    const BrelColor recolour = ShaderRecolour(copy.get());
    glUniform4f(m_uRecolour, recolour.r, recolour.g, recolour.b, recolour.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : m_white);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 3), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(start * 3 * sizeof(uint32_t)));
    start = end;
  }
}

void GlRenderer::DrawModels(std::vector<ModelDraw>& models, const BrelMat4& vp, const BrelVec3& eye, bool shadows) {
  m_eye[0] = eye.x;
  m_eye[1] = eye.y;
  m_eye[2] = eye.z;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const ModelDraw& m : models) DrawModel(m, &vp.m[0][0], false, m.toon ? Shade::kToon : Shade::kLit);
  // Cast shadows: each caster squashed onto the ground along the light.
  // All of it lies in one plane, so with a strict depth test a texel is
  // darkened once however many triangles cover it.
  if (shadows) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    for (const ModelDraw& m : models)
      if (m.place->GetRenderState(BrelRenderable::RENDER_STATE_CAST_SHADOW) != 0) DrawModel(m, &vp.m[0][0], false, Shade::kShadow);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
  }
  // See-through nodes after the solid ones, farthest first.
  std::vector<ModelDraw>& clear = m_clear;
  clear.clear();
  for (const ModelDraw& m : models)
    if (DrawTint(m).a < 1.0f) {
      clear.push_back(m);
      clear.back().order = static_cast<uint32_t>(clear.size());  // the order drawn so far
    }
  std::sort(clear.begin(), clear.end(), [&](const ModelDraw& a, const ModelDraw& b) {
    const float da = (a.place->GetWorldMatrix().GetTranslation() - eye).LengthSq();
    const float db = (b.place->GetWorldMatrix().GetTranslation() - eye).LengthSq();
    if (da != db) return da > db;
    return a.order < b.order;
  });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const ModelDraw& m : clear) DrawModel(m, &vp.m[0][0], true, m.toon ? Shade::kToon : Shade::kLit);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::DrawPass(Pass3D& pass) {
  // The 2D pieces under it wrote no depth; what the scene's own pass left
  // there (a stage hidden under a panel) must not cut into it.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  DrawModels(pass.models, pass.viewProj, pass.eye, false);
}

void GlRenderer::QueuePasses(std::vector<ModelDraw>::iterator from, std::vector<ModelDraw>::iterator to,
                             const BrelMat4& vp, const BrelVec3& eye) {
  for (auto it = from; it != to;) {
    auto end = std::find_if(it, to, [&](const ModelDraw& m) { return m.layer != it->layer; });
    if (m_passes.size() <= m_passCount) m_passes.resize(m_passCount + 1);
    Pass3D& pass = m_passes[m_passCount++];
    pass.viewProj = vp;
    pass.eye = eye;
    pass.models.assign(it, end);
    Command cmd;
    cmd.layer = it->layer;
    cmd.pass3D = m_passCount;
    m_commands.push_back(std::move(cmd));
    it = end;
  }
}

void GlRenderer::SortForDrawing(std::vector<ModelDraw>& models) {
  // Render layers first, then priority; the order of the tree within.
  // (std::sort with the tree order as the last key: the stable sort's
  // buffer would be an allocation a frame.)
  std::sort(models.begin(), models.end(), [](const ModelDraw& a, const ModelDraw& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.place->GetRenderPriority() != b.place->GetRenderPriority())
      return a.place->GetRenderPriority() < b.place->GetRenderPriority();
    return a.order < b.order;
  });
}

void GlRenderer::Queue2DModels(const Brel2DView& view) {
  std::vector<ModelDraw>& models = m_flatModels;
  if (models.empty()) return;
  // The view's units as its flat pieces take them (x right, y up with the
  // top edge at 0), seen face on along +Z; depth spans kFlatDepth units
  // either side of the view's plane.
  const float w = brelhud::Screen().width > 0 ? brelhud::Screen().width : static_cast<float>(m_width);
  const float h = brelhud::Screen().height > 0 ? brelhud::Screen().height : static_cast<float>(m_height);
  if (w <= 0.0f || h <= 0.0f) return;
  BrelMat4 flat;
  flat.m[0][0] = 2.0f / w;
  flat.m[3][0] = -1.0f;
  flat.m[1][1] = 2.0f / h;
  flat.m[3][1] = 1.0f;
  flat.m[2][2] = 0.5f / kFlatDepth;
  flat.m[3][2] = 0.5f;
  // The models' world matrices run up through the view's parents; the
  // flat pieces count from the view's own matrix.
  const BrelMat4 toView = view.GetWorldMatrix().AffineInverse() * view.GetMatrix();
  const BrelVec3 eye = toView.AffineInverse().TransformPoint(BrelVec3(0.5f * w, -0.5f * h, -kFlatDepth));
  SortForDrawing(models);
  QueuePasses(models.begin(), models.end(), toView * flat, eye);
}

void GlRenderer::Draw3D(Collected& found, const BrelCamera* cam, bool shadows) {
  std::vector<ModelDraw>& models = found.models;
  if (cam && !models.empty()) {
    const BrelMat4 vp = cam->GetViewProjection();
    const BrelVec3 eye = cam->GetWorldPosition();
    SortForDrawing(models);
    // Layer 0 now; each other layer waits for its turn among the 2D draws.
    auto rest = std::find_if(models.begin(), models.end(), [](const ModelDraw& m) { return m.layer != 0; });
    QueuePasses(rest, models.end(), vp, eye);
    models.erase(rest, models.end());
    if (!models.empty()) DrawModels(models, vp, eye, shadows);
  }
  // The scene's effects glow over its models, under its 2D views.
  if (cam && !found.effects.empty()) {
    const BrelMat4 vp = cam->GetViewProjection();
    const BrelVec3 up = cam->GetWorldMatrix().Row(1);
    const auto toPixel = [&](const BrelVec3& p, float& x, float& y) { return ToPixel(vp, p, m_width, m_height, x, y); };
    std::vector<Command> kept = TakeCommands();
    for (const BrelEffectNode* e : found.effects) {
      if (DrawGroundMark(*e, vp)) continue;
      const BrelVec3 at = e->GetWorldMatrix().GetTranslation();
      // A world-sized glow: about a metre across at strength 1.
      const float size = 0.5f * std::clamp(e->GetStrength(), 0.5f, 2.0f);
      float x = 0, y = 0, ex = 0, ey = 0;
      if (!toPixel(at, x, y) || !toPixel(at + up * size, ex, ey)) continue;
      DrawEffect(*e, x, y, std::max(2.0f, std::hypot(ex - x, ey - y)), false);
    }
    Flush();
    m_commands = std::move(kept);
  }
  if (cam && !found.anchors.empty()) DrawAnchored2D(found.anchors, *cam);
}

void GlRenderer::DrawScene(BrelScene& scene) {
  Collected& found = m_found;
  found.Clear();
  Collect(*scene.GetRoot(), false, 0, found);
  std::vector<Brel2DView*>& views = found.views;
  const BrelColor& amb = scene.GetAmbientLight();
  m_ambient[0] = amb.r;
  m_ambient[1] = amb.g;
  m_ambient[2] = amb.b;
  const BrelCamera* cam = SceneCamera(scene);
  const bool shadows = scene.GetShadowTechnique() != 0;
  // What hangs under a shown camera node is seen through that camera (the
  // menus show each screen's scene through the camera that moves for it).
  size_t underCount = 0;
  for (size_t i = 0; i < found.cameras.size(); ++i, ++underCount) {
    if (m_under.size() <= i) m_under.resize(i + 1);
    Collected& under = m_under[i];
    under.Clear();
    Collect(*found.cameras[i].camera, found.cameras[i].toon, found.cameras[i].layer, under);
    found.cameras.insert(found.cameras.end(), under.cameras.begin(), under.cameras.end());
    views.insert(views.end(), under.views.begin(), under.views.end());
  }
  std::stable_sort(views.begin(), views.end(), [](const Brel2DView* a, const Brel2DView* b) {
    return a->GetRenderLayer() < b->GetRenderLayer();
  });
  // The 2D nodes' hooks project through the current camera: while they
  // run, that is the camera the frame is seen through.
  BrelCamera* const current = BrelCamera::GetCurrent();
  if (!current && cam) BrelCamera::SetCurrent(const_cast<BrelCamera*>(cam));
  if (m_viewItems.size() < views.size()) m_viewItems.resize(views.size());
  DrawnLabelsKept().count = 0;
  for (size_t i = 0; i < views.size(); ++i) {
    Collect2DView(*views[i], m_viewItems[i]);
    ArrangeFigureLabels(m_viewItems[i], views[i]->GetLabelPlates());
  }
  // The backdrops (the sky's clouds) lie behind every 3D node.
  std::vector<Command> kept = TakeCommands();
  for (size_t i = 0; i < views.size(); ++i) Draw2DItems(m_viewItems[i], true);
  Flush();
  m_commands = std::move(kept);
  Draw3D(found, cam, shadows);
  for (size_t i = 0; i < underCount; ++i) Draw3D(m_under[i], found.cameras[i].camera, shadows);
  for (size_t i = 0; i < views.size(); ++i) Draw2DItems(m_viewItems[i], false);
  if (!current) BrelCamera::SetCurrent(nullptr);
}

namespace {

// How an effect looks, from its name alone (the data has no effect
// files): its colour and whether sparks fly from it.
struct EffectLook {
  Rgba color;
  bool sparks = false;
};

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

EffectLook LookOf(const std::string& name) {
  EffectLook l;
  // The run's destination of the red side is named without its colour
  // (the blue side's "eff_mouse_point_blue"): it is the red side's mark.
  if (Has(name, "blue"))
    l.color = {0.3f, 0.6f, 1.0f, 1.0f};
  else if (Has(name, "red") || name == "eff_mouse_point")
    l.color = {1.0f, 0.3f, 0.25f, 1.0f};
  else if (Has(name, "goal") || Has(name, "gold") || Has(name, "star") || Has(name, "getball"))
    l.color = {1.0f, 0.85f, 0.3f, 1.0f};
  else if (Has(name, "green") || Has(name, "heal"))
    l.color = {0.4f, 1.0f, 0.4f, 1.0f};
  else {
    // Any other name keeps one colour of its own.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    const float k[3] = {static_cast<float>(h & 0xFF), static_cast<float>((h >> 8) & 0xFF),
                        static_cast<float>((h >> 16) & 0xFF)};
    l.color = {0.5f + k[0] / 510.0f, 0.5f + k[1] / 510.0f, 0.5f + k[2] / 510.0f, 1.0f};
  }
  l.sparks = Has(name, "goal") || Has(name, "fire") || Has(name, "combo") || Has(name, "2nd") || Has(name, "321");
  return l;
}

}  // namespace

namespace {
std::function<Announcement(const std::string&)>& WordsSource() {
  static std::function<Announcement(const std::string&)> source;
  return source;
}
// The source's words by effect name, kept so the text a banner returns
// stays while it is drawn.
std::map<std::string, Announcement>& SourcedWords() {
  static std::map<std::string, Announcement> words;
  return words;
}
}  // namespace

void SetEffectWordsSource(std::function<Announcement(const std::string& effect)> source) {
  WordsSource() = std::move(source);
  SourcedWords().clear();
}

float EffectWordsAlpha(bool oneShot, float seconds) {
  // Solid until the one-shot's last few tenths: a goal's camera turns to
  // the scorer in its first second, and a fade over the whole last second
  // left the words see-through while a person first looked at them.
  constexpr float kLength = 3.0f, kFade = 0.4f;
  return oneShot ? std::clamp((kLength - seconds) / kFade, 0.0f, 1.0f) : 1.0f;
}

EffectWords EffectBanner(const std::string& name, float seconds) {
  // The match's screen announcements: the effect's own words across it.
  if (WordsSource() && name != "eff_321_start") {
    auto it = SourcedWords().find(name);
    if (it == SourcedWords().end()) it = SourcedWords().emplace(name, WordsSource()(name)).first;
    if (!it->second.text.empty()) return {it->second.text.c_str(), it->second.line};
  }
  // The kick-off's count: a number a second, then the start.
  if (name == "eff_321_start")
    return {seconds < 1.0f ? u"3" : seconds < 2.0f ? u"2" : seconds < 3.0f ? u"1" : nullptr, 0};
  return {};
}

namespace {

// The effects that lie flat on the ground as marks, by name: a shadow is a
// dark patch, a foot ring or a run's destination a ring, the arrows at a
// player's feet an arrow along their own forward axis. Drawn as glows they
// would be bright dots on the grass, which a person takes for the ball.
// A knock-down ("eff_blue_down" under a player the keeper shoves,
// "player_knock_down" on a struck keeper) is a star burst lying in the
// effect's own plane where the figure goes down.
// A side's ring round every player ("play_teammate_") is a broad band just
// outside his feet, so that the sides read at a glance from the follow
// camera; the own player's ring and a run's destination are the thin ring
// inside it (the own player thus wears two).
// A target box a mission names ("eff_target_box") is a bright frame on
// the grass over a light wash (kTargetBoxHalfAcross, kTargetBoxHalfDeep):
// where the person takes the ball. A mission's start ring lies where the
// process starts.
enum class GroundMark { kNone, kShadow, kRing, kTeamRing, kArrow, kBurst, kBox };

GroundMark GroundMarkOf(const std::string& name) {
  if (Has(name, "target_box")) return GroundMark::kBox;
  if (Has(name, "shadow")) return GroundMark::kShadow;
  if (Has(name, "play_teammate_")) return GroundMark::kTeamRing;
  if (Has(name, "mouse_point") || Has(name, "play_me_") || Has(name, "start_ring")) return GroundMark::kRing;
  if (Has(name, "play_") && Has(name, "arrow")) return GroundMark::kArrow;
  if (Has(name, "knock_down") || name == "eff_blue_down" || name == "eff_red_down") return GroundMark::kBurst;
  return GroundMark::kNone;
}

// A mark's colour: a side's marks in that side's colour, deep enough to
// read over the grass. Blended over it, not added to it: added, the green
// turned the blue side's marks white and the red side's yellow.
Rgba MarkColourOf(const std::string& name) {
  if (Has(name, "blue")) return {0.12f, 0.35f, 1.0f, 1.0f};
  if (Has(name, "red") || name == "eff_mouse_point") return {0.95f, 0.12f, 0.08f, 1.0f};
  return LookOf(name).color;
}

}  // namespace

bool GlRenderer::DrawGroundMark(const BrelEffectNode& effect, const BrelMat4& vp) {
  const std::string& name = static_cast<const std::string&>(effect.GetEffectName());
  const GroundMark mark = GroundMarkOf(name);
  if (mark == GroundMark::kNone) return false;
  // A mark shows for as long as its owner shows it, however it was made:
  // the arrow towards a far ball is no announcement that runs out.
  const float alpha = 0.85f;
  const BrelMat4& w = effect.GetWorldMatrix();
  // A point of the mark's ground plane (x right, z forward), just above it.
  const auto pixel = [&](float x, float z, Vertex2D& out) {
    return ToPixel(vp, w.TransformPoint(BrelVec3(x, 0.02f, z)), m_width, m_height, out.x, out.y);
  };
  constexpr int kSides = 20;
  // The blending as it was, whichever way the mark ends.
  struct KeepBlend {
    GlRenderer& r;
    bool was;
    ~KeepBlend() { r.SetAdditive(was); }
  } keep{*this, m_additive};
  if (mark == GroundMark::kShadow) {
    SetAdditive(false);
    Vertex2D fan[kSides];
    for (int k = 0; k < kSides; ++k) {
      const float a = static_cast<float>(k) * 6.2831853f / kSides;
      if (!pixel(std::cos(a) * 0.28f, std::sin(a) * 0.28f, fan[k])) return true;
    }
    DrawFan(fan, kSides, Rgba{0.0f, 0.0f, 0.0f, 0.45f});
  } else if (mark == GroundMark::kRing || mark == GroundMark::kTeamRing) {
    SetAdditive(false);
    Rgba c = MarkColourOf(name);
    c.a = mark == GroundMark::kTeamRing ? 0.95f : alpha;
    const float outer = mark == GroundMark::kTeamRing ? 0.85f : 0.55f;
    const float inner = mark == GroundMark::kTeamRing ? 0.58f : 0.42f;
    // A band between two circles, one quad a side.
    for (int k = 0; k < kSides; ++k) {
      const float a0 = static_cast<float>(k) * 6.2831853f / kSides, a1 = static_cast<float>(k + 1) * 6.2831853f / kSides;
      Vertex2D q[4];
      if (!pixel(std::cos(a0) * outer, std::sin(a0) * outer, q[0]) || !pixel(std::cos(a1) * outer, std::sin(a1) * outer, q[1]) ||
          !pixel(std::cos(a1) * inner, std::sin(a1) * inner, q[2]) || !pixel(std::cos(a0) * inner, std::sin(a0) * inner, q[3]))
        return true;
      DrawFan(q, 4, c);
    }
  } else if (mark == GroundMark::kBox) {
    SetAdditive(false);
    constexpr float kHalfX = kTargetBoxHalfAcross, kHalfZ = kTargetBoxHalfDeep, kRim = 0.2f;
    const auto quad = [&](float x0, float z0, float x1, float z1, const Rgba& c) {
      Vertex2D q[4];
      if (!pixel(x0, z0, q[0]) || !pixel(x1, z0, q[1]) || !pixel(x1, z1, q[2]) || !pixel(x0, z1, q[3])) return false;
      DrawFan(q, 4, c);
      return true;
    };
    const Rgba wash{1.0f, 0.9f, 0.3f, 0.22f}, rim{1.0f, 0.85f, 0.15f, 0.95f};
    if (!quad(-kHalfX, -kHalfZ, kHalfX, kHalfZ, wash)) return true;
    quad(-kHalfX, -kHalfZ, kHalfX, -kHalfZ + kRim, rim);
    quad(-kHalfX, kHalfZ - kRim, kHalfX, kHalfZ, rim);
    quad(-kHalfX, -kHalfZ, -kHalfX + kRim, kHalfZ, rim);
    quad(kHalfX - kRim, -kHalfZ, kHalfX, kHalfZ, rim);
  } else if (mark == GroundMark::kBurst) {
    // Eight spikes round a round core, grown out over its first second and
    // faded over the one-shot's three.
    const float t = effect.GetRunTime();
    if (effect.GetFlag() && t > 3.0f) return true;
    SetAdditive(true);
    Rgba c = LookOf(name).color;
    c.a = alpha * (effect.GetFlag() ? 1.0f - t / 3.0f : 1.0f);
    constexpr float kCore = 0.3f;
    const float reach = 0.6f + 0.4f * std::min(t, 1.0f);
    constexpr int kSpikes = 8;
    Vertex2D core[kSpikes];
    for (int k = 0; k < kSpikes; ++k) {
      const float a = static_cast<float>(k) * 6.2831853f / kSpikes, side = 3.14159265f / kSpikes;
      Vertex2D spike[3];
      if (!pixel(std::cos(a) * reach, std::sin(a) * reach, spike[0]) ||
          !pixel(std::cos(a + side) * kCore, std::sin(a + side) * kCore, spike[1]) ||
          !pixel(std::cos(a - side) * kCore, std::sin(a - side) * kCore, spike[2]))
        return true;
      DrawFan(spike, 3, c);
      core[k] = spike[1];
    }
    DrawFan(core, kSpikes, c);
  } else {
    SetAdditive(false);
    Rgba c = MarkColourOf(name);
    c.a = alpha;
    // A head and a short shaft pointing along the mark's forward axis.
    Vertex2D head[3], shaft[4];
    if (!pixel(0.0f, 0.45f, head[0]) || !pixel(0.28f, 0.05f, head[1]) || !pixel(-0.28f, 0.05f, head[2]) ||
        !pixel(-0.1f, 0.05f, shaft[0]) || !pixel(0.1f, 0.05f, shaft[1]) || !pixel(0.1f, -0.3f, shaft[2]) ||
        !pixel(-0.1f, -0.3f, shaft[3]))
      return true;
    DrawFan(head, 3, c);
    DrawFan(shaft, 4, c);
  }
  ++m_effectsDrawn;
  return true;
}

void GlRenderer::DrawEffect(const BrelEffectNode& effect, float x, float y, float radius, bool banner) {
  const EffectLook look = LookOf(static_cast<const std::string&>(effect.GetEffectName()));
  const float t = effect.GetRunTime();
  // One-shot effects fade out over their first three seconds.
  float alpha = 0.75f + 0.25f * std::sin(t * 6.0f);
  if (effect.GetFlag()) {
    if (t > 3.0f) return;
    alpha *= 1.0f - t / 3.0f;
  }
  const bool wasAdditive = m_additive;
  SetAdditive(true);
  Rgba c = look.color;
  c.a = alpha;
  if (IsShootingHint(static_cast<const std::string&>(effect.GetEffectName()))) {
    DrawTargetSign(x, y, radius, alpha);
  } else {
    DrawRect(x - radius, y - radius, 2 * radius, 2 * radius, c, m_glow);
    // A bright core.
    const Rgba core{1, 1, 1, alpha * 0.8f};
    DrawRect(x - radius * 0.3f, y - radius * 0.3f, radius * 0.6f, radius * 0.6f, core, m_glow);
  }
  if (look.sparks) {
    constexpr int kSparks = 10;
    for (int k = 0; k < kSparks; ++k) {
      const float a = static_cast<float>(k) * 6.2831853f / kSparks + 0.4f;
      const float phase = std::fmod(t * 0.8f + static_cast<float>(k) * 0.137f, 1.0f);
      const float d = radius * (0.4f + 1.2f * phase);
      const float s = radius * 0.18f * (1.0f - phase * 0.6f);
      Rgba sc = c;
      sc.a = alpha * (1.0f - phase);
      DrawRect(x + std::cos(a) * d - s, y + std::sin(a) * d - s, 2 * s, 2 * s, sc, m_glow);
    }
  }
  SetAdditive(wasAdditive);
  // A screen effect that announces something shows its words over the glow
  // (a dark shadow under them), centred where it stands, on a dark framed
  // plate: the glow's light colours and a bright pitch or sky behind would
  // wash the light words out.
  const EffectWords words = banner ? EffectBanner(effect.GetEffectName(), t) : EffectWords{};
  if (BRELGUI::CFont* font = words.text ? BRELGUI::CFontManager::Get().GetFont(brelhud::Screen().font) : nullptr) {
    const std::u16string text(words.text);
    const float size = std::max(24.0f, std::min(radius * 0.6f, 72.0f));
    const float w = TextWidth(font->GetFile(), size, text);
    // Steady words and plate (the glow pulses).
    const float a = EffectWordsAlpha(effect.GetFlag(), t);
    const float top = y - size * 0.5f + static_cast<float>(words.line) * size * 1.1f;
    const float padX = size * 0.45f, padY = size * 0.1f, rim = std::max(2.0f, size * 0.05f);
    const float px = x - w * 0.5f - padX, py = top - padY, pw = w + 2.0f * padX, ph = size * 1.05f + 2.0f * padY;
    DrawRect(px - rim, py - rim, pw + 2.0f * rim, ph + 2.0f * rim, Rgba{0.95f, 0.78f, 0.2f, a});
    DrawRect(px, py, pw, ph, Rgba{0.04f, 0.06f, 0.16f, a * 0.92f});
    DrawText(font->GetFile(), size, x - w * 0.5f + 2.0f, top + 2.0f, text, Rgba{0, 0, 0, a * 0.8f});
    DrawText(font->GetFile(), size, x - w * 0.5f, top, text, Rgba{1.0f, 0.95f, 0.6f, a});
  }
  ++m_effectsDrawn;
}

bool IsShootingHint(const std::string& name) { return name == "eff_coach_shooting"; }

void GlRenderer::DrawTargetSign(float x, float y, float radius, float alpha) {
  // The coach's shooting hint is a goal's target: two gold rings, a red
  // centre and the cross of its sights (the screen's y grows downwards).
  constexpr int kSides = 24;
  const auto band = [&](float outer, float inner, const Rgba& c) {
    for (int k = 0; k < kSides; ++k) {
      const float a0 = static_cast<float>(k) * 6.2831853f / kSides, a1 = static_cast<float>(k + 1) * 6.2831853f / kSides;
      const Vertex2D q[4] = {{x + std::cos(a0) * outer, y + std::sin(a0) * outer},
                             {x + std::cos(a1) * outer, y + std::sin(a1) * outer},
                             {x + std::cos(a1) * inner, y + std::sin(a1) * inner},
                             {x + std::cos(a0) * inner, y + std::sin(a0) * inner}};
      DrawFan(q, 4, c);
    }
  };
  const Rgba gold{1.0f, 0.82f, 0.25f, alpha}, red{1.0f, 0.25f, 0.2f, alpha};
  const float r = radius * 0.7f;
  band(r, r * 0.82f, gold);
  band(r * 0.55f, r * 0.4f, gold);
  band(r * 0.16f, 0.0f, red);
  const float w = std::max(1.5f, r * 0.06f);
  DrawRect(x - r * 1.15f, y - w, r * 0.5f, 2 * w, gold);
  DrawRect(x + r * 0.65f, y - w, r * 0.5f, 2 * w, gold);
  DrawRect(x - w, y - r * 1.15f, 2 * w, r * 0.5f, gold);
  DrawRect(x - w, y + r * 0.65f, 2 * w, r * 0.5f, gold);
}

namespace {

// Where an alignment code anchors an entity in a view of w x h units (y up,
// the top edge at 0): 3 * column + row.
BrelVec2 Anchor(int alignment, float w, float h) {
  if (alignment < 0 || alignment > 8) alignment = 0;
  return {static_cast<float>(alignment / 3) * w * 0.5f, -static_cast<float>(alignment % 3) * h * 0.5f};
}

}  // namespace

void GlRenderer::Collect2D(BrelHierarchy& h, const BrelMat4& parentWorld, int parentLayer, std::vector<Item2D>& out) {
  for (int i = 0; i < h.GetChildCount(); ++i) {
    BrelHierarchy* c = h.GetChild(i);
    if (!c) continue;
    auto* r = dynamic_cast<BrelRenderable*>(c);
    if (r && !r->isVisible()) continue;
    // The node's own render hook places it first (labels and bubbles
    // follow their character's head point from there).
    if (r) r->RenderBegin();
    BrelNode* n = c->AsNode();
    const BrelMat4 world = n ? n->GetMatrix() * parentWorld : parentWorld;
    const int layer = r && r->GetRenderLayer() != 0 ? r->GetRenderLayer() : parentLayer;
    if (auto* e = dynamic_cast<Brel2DEntity*>(c)) out.push_back({e, world, layer});
    if (const auto* fx = dynamic_cast<const BrelEffectNode*>(c)) out.push_back({nullptr, world, layer, fx});
    // A figure hung in a 2D view (a screen's preview beside its widgets).
    if (m_collectFlat) {
      const bool toon = r && r->GetRenderState(BrelRenderable::RENDER_STATE_TOON) != 0;
      if (auto* m = dynamic_cast<BrelModelNode*>(c)) {
        m->RefreshBones();
        m_flatModels.push_back({m, m, toon, static_cast<uint32_t>(m_flatModels.size()), layer});
      }
      if (n)
        if (const auto* m = dynamic_cast<const BrelModelNode*>(n->GetRenderPrototype()))
          m_flatModels.push_back({m, n, toon, static_cast<uint32_t>(m_flatModels.size()), layer});
    }
    Collect2D(*c, world, layer, out);
    if (r) r->RenderEnd();
  }
}

void GlRenderer::Collect2DView(Brel2DView& view, std::vector<Item2D>& items) {
  items.clear();
  m_flatModels.clear();
  m_collectFlat = true;
  Collect2D(view, view.GetMatrix(), view.GetRenderLayer(), items);
  m_collectFlat = false;
  Queue2DModels(view);
  std::stable_sort(items.begin(), items.end(), [](const Item2D& a, const Item2D& b) { return a.layer < b.layer; });
}

void GlRenderer::ArrangeFigureLabels(std::vector<Item2D>& items, const std::vector<Brel2DView::SBox>& plates) {
  struct Label {
    size_t slot;
    float depth;
    std::array<float, 4> box;  // window pixels, y down
    int32_t precedence;
  };
  // Kept between frames: a match's labels are arranged without allocating.
  static std::vector<Label> labels;
  static std::vector<std::array<float, 4>> placed, keepOut;
  static std::vector<Item2D> moved;
  labels.clear();
  const float w = brelhud::Screen().width > 0 ? brelhud::Screen().width : static_cast<float>(m_width);
  const float h = brelhud::Screen().height > 0 ? brelhud::Screen().height : static_cast<float>(m_height);
  const float kx = static_cast<float>(m_width) / w, ky = static_cast<float>(m_height) / h;
  keepOut.clear();
  for (const Brel2DView::SBox& p : plates) keepOut.push_back({p.left * kx, -p.top * ky, p.right * kx, -p.bottom * ky});
  const auto onPlate = [&](const std::array<float, 4>& b) {
    for (const auto& k : keepOut)
      if (b[0] < k[2] && k[0] < b[2] && b[1] < k[3] && k[1] < b[3]) return true;
    return false;
  };
  constexpr size_t kUnplaced = static_cast<size_t>(-1);
  // A label on a plate is taken out of the view's items (after the
  // arrangement, whose slots it keeps): null entity and effect.
  bool dropped = false;
  const auto drop = [&](size_t slot) {
    items[slot].entity = nullptr;
    items[slot].effect = nullptr;
    dropped = true;
  };
  const auto removeDropped = [&] {
    if (dropped)
      items.erase(std::remove_if(items.begin(), items.end(),
                                 [](const Item2D& it) { return it.entity == nullptr && it.effect == nullptr; }),
                  items.end());
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const auto* label = items[i].entity ? dynamic_cast<const CHudText*>(items[i].entity) : nullptr;
    if (!label || !label->Target() || !label->HeadOnScreen() || label->GetText().empty()) continue;
    BRELGUI::CFont* font = BRELGUI::CFontManager::Get().GetFont(label->GetFont());
    const float size = label->GetSize().y * items[i].world.Row(1).Length() * ky;
    if (!font || size <= 0.0f) continue;
    const BrelVec2 anchor = Anchor(label->GetAlignment(), w, h);
    const BrelVec3 at = items[i].world.GetTranslation();
    const float x = (anchor.x + at.x) * kx, y = -(anchor.y + at.y) * ky;
    const float width = TextWidth(font->GetFile(), size, yb::Utf8ToUtf16(label->GetText()));
    // A figure by the window's side edge or under its top kept his head on
    // the screen but his name ran past it ("Away Keepe"): the name moves
    // in until it stands whole inside the window.
    const float window = static_cast<float>(m_width);
    const float dx = x + width > window ? window - width - x : 0.0f;
    const float inX = x + dx < 0.0f ? -x : dx;
    const float inY = y < 0.0f ? -y : 0.0f;
    if (inX != 0.0f || inY != 0.0f) {
      BrelVec3 t = items[i].world.GetTranslation();
      t.x += inX / kx;
      t.y -= inY / ky;
      items[i].world.SetTranslation(t);
    }
    const std::array<float, 4> box{x + inX, y + inY, x + inX + width, y + inY + size};
    if (onPlate(box)) {
      drop(i);
      continue;
    }
    labels.push_back({i, label->HeadDepth(), box, label->Precedence()});
  }
  const auto note = [&] {
    DrawnLabels& drawn = DrawnLabelsKept();
    for (const Label& l : labels) {
      if (drawn.count == drawn.list.size()) drawn.list.emplace_back();
      DrawnLabel& d = drawn.list[drawn.count++];
      d.text = static_cast<const CHudText*>(items[l.slot].entity)->GetText();
      const float box[4] = {l.box[0] / kx, l.box[1] / ky, l.box[2] / kx, l.box[3] / ky};
      std::copy(box, box + 4, d.box);
      d.faded = items[l.slot].alpha < 1.0f;
    }
  };
  if (labels.size() < 2) {
    note();
    removeDropped();
    return;
  }
  // The own player's name first, then the ball holder's, then nearest
  // first: the first keeps its place at its head; each after it takes the
  // lowest row that clears those placed before it. One that no row clears
  // is not drawn: a name half under others reads as none of them.
  std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) {
    return a.precedence != b.precedence ? a.precedence > b.precedence : a.depth < b.depth;
  });
  placed.clear();
  const auto overlap = [&](const std::array<float, 4>& b) {
    float area = 0.0f;
    for (const auto& o : placed) {
      const float dx = std::min(b[2], o[2] + kLabelGap) - std::max(b[0], o[0] - kLabelGap);
      const float dy = std::min(b[3], o[3] + kLabelGap) - std::max(b[1], o[1] - kLabelGap);
      if (dx > 0.0f && dy > 0.0f) area += dx * dy;
    }
    return area;
  };
  for (Label& l : labels) {
    // At its head, or just over a name placed before it (so a stack's
    // rows sit on each other whatever the heads' heights), at most
    // kLabelRows rows up: the lowest place clear of them all.
    const float height = l.box[3] - l.box[1], row = height + kLabelGap;
    const float highest = l.box[1] - row * static_cast<float>(kLabelRows) - 0.5f;
    float lift = -1.0f;
    const auto consider = [&](float top) {
      if (top > l.box[1] || top < highest) return;
      const float up = l.box[1] - top;
      if (lift >= 0.0f && up >= lift) return;
      std::array<float, 4> b = l.box;
      b[1] = top;
      b[3] = top + height;
      // Never lifted onto a plate (its own place is clear of them all).
      if (up > 0.0f && onPlate(b)) return;
      if (overlap(b) <= 0.0f) lift = up;
    };
    consider(l.box[1]);
    for (size_t k = 0; k < placed.size() && lift != 0.0f; ++k) consider(placed[k][1] - kLabelGap - height);
    if (lift < 0.0f) {
      drop(l.slot);
      l.slot = kUnplaced;
      continue;
    }
    l.box[1] -= lift;
    l.box[3] -= lift;
    placed.push_back(l.box);
    if (lift > 0.0f) {
      BrelVec3 t = items[l.slot].world.GetTranslation();
      t.y += lift / ky;
      items[l.slot].world.SetTranslation(t);
    }
  }
  labels.erase(std::remove_if(labels.begin(), labels.end(), [](const Label& l) { return l.slot == kUnplaced; }),
               labels.end());
  note();
  // The first placed drawn last (over any rim of the others), in the
  // places the labels held in the draw order.
  moved.clear();
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) moved.push_back(items[it->slot]);
  std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.slot < b.slot; });
  for (size_t k = 0; k < labels.size(); ++k) items[labels[k].slot] = moved[k];
  removeDropped();
}

GlRenderer::DrawnLabels& GlRenderer::DrawnLabelsKept() {
  static DrawnLabels drawn;
  return drawn;
}

bool GlRenderer::IsBackdrop(const Item2D& it) {
  return it.entity && it.entity->GetTexture().empty() && !it.entity->GetShader().empty() &&
         LookOfShader(it.entity->GetShader()).pass == ShaderPass::kBackdrop;
}

void GlRenderer::Draw2DItems(const std::vector<Item2D>& items, bool backdrops) {
  // 2D units: x right, y up with the top edge at 0; window pixels are y down.
  // The game lays its 2D views out on its screen size (the HUD's), which
  // the frame stretches to whatever the window's size is, as the GUI does.
  struct ViewPlace {
    float w, h, kx, ky;
  } vp;
  vp.w = brelhud::Screen().width > 0 ? brelhud::Screen().width : static_cast<float>(m_width);
  vp.h = brelhud::Screen().height > 0 ? brelhud::Screen().height : static_cast<float>(m_height);
  vp.kx = static_cast<float>(m_width) / vp.w;
  vp.ky = static_cast<float>(m_height) / vp.h;
  const Place2D place = [](const void* context, const Item2D& it, float x, float y, float u, float v) {
    const ViewPlace& c = *static_cast<const ViewPlace*>(context);
    const BrelVec2 anchor = it.entity ? Anchor(it.entity->GetAlignment(), c.w, c.h) : BrelVec2(0, 0);
    const BrelVec3 p = it.world.TransformPoint(BrelVec3(x, y, 0.0f));
    return Vertex2D{(anchor.x + p.x) * c.kx, -(anchor.y + p.y) * c.ky, u, v};
  };
  for (const Item2D& it : items) {
    if (IsBackdrop(it) != backdrops) continue;
    SetLayer(it.layer);
    DrawItem2D(it, place, &vp, vp.kx, vp.ky, nullptr);
  }
  SetLayer(0);
}

BrelVec2 GlRenderer::PlaceLabelBox(std::array<float, 4> b, bool keepInside) {
  const float width = static_cast<float>(m_width), height = static_cast<float>(m_height);
  BrelVec2 off(0, 0);
  const auto move = [&](float dx, float dy) {
    off.x += dx;
    off.y += dy;
    b[0] += dx;
    b[2] += dx;
    b[1] += dy;
    b[3] += dy;
  };
  // A plate stays whole inside the window (the left and top edges win for
  // a box wider or taller than it).
  if (keepInside) {
    if (b[2] > width) move(width - b[2], 0);
    if (b[0] < 0) move(-b[0], 0);
    if (b[3] > height) move(0, height - b[3]);
    if (b[1] < 0) move(0, -b[1]);
  }
  // Off the boxes placed before by at least kLabelGap: at the nearest
  // height (above on a tie) that keeps clear of every one of them and
  // inside the window; a crowd that leaves no such height takes the
  // nearest clear one beyond the window's edge, then its own place.
  const float h = b[3] - b[1];
  const auto clearAt = [&](float top) {
    for (const auto& o : m_labelBoxes)
      if (b[0] < o[2] + kLabelGap && o[0] < b[2] + kLabelGap && top < o[3] + kLabelGap && o[1] < top + h + kLabelGap)
        return false;
    return true;
  };
  if (!clearAt(b[1])) {
    float best = b[1], bestInside = b[1];
    bool found = false, foundInside = false;
    const auto nearer = [&](float top, float than) {
      const float d = std::fabs(top - b[1]), e = std::fabs(than - b[1]);
      return d < e || (d == e && top < than);
    };
    const auto consider = [&](float top) {
      if (!clearAt(top)) return;
      if (!found || nearer(top, best)) best = top, found = true;
      if (top >= 0.0f && top + h <= height && (!foundInside || nearer(top, bestInside)))
        bestInside = top, foundInside = true;
    };
    for (const auto& o : m_labelBoxes) {
      consider(o[1] - kLabelGap - h);
      consider(o[3] + kLabelGap);
    }
    if (foundInside || found) move(0, (foundInside ? bestInside : best) - b[1]);
  }
  m_labelBoxes.push_back(b);
  return off;
}

void GlRenderer::DrawItem2D(const Item2D& it, Place2D place, const void* context, float unitX, float unitY,
                            float* placed) {
  const auto cover = [placed](const Vertex2D& p) {
    placed[0] = std::min(placed[0], p.x);
    placed[1] = std::min(placed[1], p.y);
    placed[2] = std::max(placed[2], p.x);
    placed[3] = std::max(placed[3], p.y);
  };
  if (it.effect) {
    if (placed) return;
    // Strength is the glow's radius in the view's units.
    const Vertex2D at = place(context, it, 0, 0, 0, 0);
    const float units = it.effect->GetStrength() > 1.0f ? it.effect->GetStrength() : 40.0f;
    const float scale = it.world.Row(0).Length();
    DrawEffect(*it.effect, at.x, at.y, units * (scale > 0.0f ? scale : 1.0f) * unitX, true);
    return;
  }
  const Brel2DEntity* e = it.entity;
  const BrelColor& c = e->GetColor();
  const Rgba color{c.r, c.g, c.b, c.a * it.alpha};
  if (const auto* s = dynamic_cast<const Brel2DString*>(e)) {
    BRELGUI::CFont* font = BRELGUI::CFontManager::Get().GetFont(s->GetFont());
    const float scale = it.world.Row(1).Length();
    Vertex2D at = place(context, it, 0, 0, 0, 0);
    if (!font || scale <= 0.0f || s->GetText().empty()) return;
    const float size = s->GetSize().y * scale * unitY;
    const std::u16string text = yb::Utf8ToUtf16(s->GetText());
    // A text with line feeds is drawn a line under the other (a bubble's
    // wrapped speech); one without is the one line it always was.
    const float lineStep = size * 1.15f;
    float w = 0.0f, h = size;
    size_t lines = 1;
    if (text.find(u'\n') == std::u16string::npos) {
      w = TextWidth(font->GetFile(), size, text);
    } else {
      for (size_t from = 0;;) {
        const size_t end = std::min(text.find(u'\n', from), text.size());
        w = std::max(w, TextWidth(font->GetFile(), size, text.substr(from, end - from)));
        if (end >= text.size()) break;
        ++lines;
        from = end + 1;
      }
      h = lineStep * static_cast<float>(lines - 1) + size;
    }
    if (placed) {
      cover(at);
      cover(Vertex2D{at.x + w, at.y + h, 0, 0});
      return;
    }
    // A label that follows a figure shows only while the figure is on
    // screen, where its head point puts it: moved off the labels drawn
    // before it, the names of a crowd far off or at an edge would pile
    // into a column that stands by none of them.
    const auto* label = dynamic_cast<const CHudText*>(s);
    if (label && label->Target() && !m_anchoring) {
      if (!label->HeadOnScreen()) return;
      // A figure's name stands on whatever lies behind the head (a stand
      // or a sky of its own team's colour): a dark rim keeps it readable.
      if (lines == 1) {
        const Rgba rim{0.02f, 0.03f, 0.06f, 0.85f * color.a};
        static constexpr float kRim[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
        for (const auto& d : kRim) DrawText(font->GetFile(), size, at.x + d[0], at.y + d[1], text, rim);
      }
    }
    if (lines == 1) {
      DrawText(font->GetFile(), size, at.x, at.y, text, color);
      return;
    }
    float y = at.y;
    for (size_t from = 0; from <= text.size(); y += lineStep) {
      const size_t end = std::min(text.find(u'\n', from), text.size());
      if (end > from) DrawText(font->GetFile(), size, at.x, y, text.substr(from, end - from), color);
      from = end + 1;
    }
    return;
  }
  unsigned tex = e->GetTexture().empty() ? 0 : TextureForMaterial(e->GetTexture(), "");
  bool fill = false;
  if (!tex && !e->GetShader().empty()) {
    tex = TextureForMaterial(e->GetShader(), "");
    // A shader without a texture of its own: one of the renderer's passes.
    if (!tex && e->GetTexture().empty()) {
      const ShaderLook look = LookOfShader(e->GetShader());
      fill = look.pass == ShaderPass::kFill;
      if (!look.texture.empty()) tex = TextureForMaterial(look.texture, "");
    }
  }
  // A picture whose file is missing or does not decode is left out: a
  // white box in its place would hide what lies under it.
  if (!tex && !fill && (!e->GetTexture().empty() || !e->GetShader().empty())) return;
  if (const auto* r = dynamic_cast<const Brel2DRect*>(e)) {
    const BrelVec4 xy = r->GetXY(), uv = r->GetUV();
    // The empty texture cell hides a rectangle that stays in the tree.
    if (uv.x == 0 && uv.y == 0 && uv.z == 0 && uv.w == 0) return;
    const Vertex2D q[4] = {place(context, it, xy.x, xy.y, uv.x, uv.y), place(context, it, xy.z, xy.y, uv.z, uv.y),
                           place(context, it, xy.z, xy.w, uv.z, uv.w), place(context, it, xy.x, xy.w, uv.x, uv.w)};
    if (placed) {
      for (const Vertex2D& p : q) cover(p);
      return;
    }
    DrawFan(q, 4, color, tex);
  } else if (e->GetPrimitiveType() == kPrimitiveTriangleFan) {
    const auto& pos = e->GetPositions();
    const auto& uvs = e->GetTextureCoords(0);
    const size_t n = std::min<size_t>(pos.size(), static_cast<size_t>(std::max(e->GetPrimitiveCount(), 0)) + 2);
    if (n < 3) return;
    if (e->HasClipBox()) {
      // Each triangle of the fan cut to the box in the entity's own units,
      // its texture coordinates carried along the cut edges.
      const BrelVec4 box = e->GetClipBox();
      struct P {
        float x, y, u, v;
      };
      const auto vertex = [&](size_t k) {
        const BrelVec2 t = k < uvs.size() ? uvs[k] : BrelVec2(0, 0);
        return P{pos[k].x, pos[k].y, t.x, t.y};
      };
      std::vector<P> poly, next;
      std::vector<Vertex2D> cut;
      for (size_t k = 1; k + 1 < n; ++k) {
        poly = {vertex(0), vertex(k), vertex(k + 1)};
        // Left, right, bottom and top edges: inside when the value is >= 0.
        const auto edge = [&](int which, const P& p) {
          switch (which) {
            case 0: return p.x - std::min(box.x, box.z);
            case 1: return std::max(box.x, box.z) - p.x;
            case 2: return p.y - std::min(box.y, box.w);
            default: return std::max(box.y, box.w) - p.y;
          }
        };
        for (int which = 0; which < 4 && !poly.empty(); ++which) {
          next.clear();
          for (size_t i = 0; i < poly.size(); ++i) {
            const P& a = poly[i];
            const P& b = poly[(i + 1) % poly.size()];
            const float da = edge(which, a), db = edge(which, b);
            if (da >= 0.0f) next.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f)) {
              const float t = da / (da - db);
              next.push_back(P{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
            }
          }
          poly.swap(next);
        }
        if (poly.size() < 3) continue;
        cut.clear();
        for (const P& p : poly) cut.push_back(place(context, it, p.x, p.y, p.u, p.v));
        if (placed) {
          for (const Vertex2D& p : cut) cover(p);
          continue;
        }
        DrawFan(cut.data(), static_cast<int>(cut.size()), color, tex);
      }
      return;
    }
    std::vector<Vertex2D> fan;
    fan.reserve(n);
    for (size_t k = 0; k < n; ++k) {
      const BrelVec2 t = k < uvs.size() ? uvs[k] : BrelVec2(0, 0);
      fan.push_back(place(context, it, pos[k].x, pos[k].y, t.x, t.y));
    }
    if (placed) {
      for (const Vertex2D& p : fan) cover(p);
      return;
    }
    DrawFan(fan.data(), static_cast<int>(fan.size()), color, tex);
  }
}

void GlRenderer::DrawAnchored2D(const std::vector<BrelNode*>& anchors, const BrelCamera& cam) {
  const BrelMat4 vp = cam.GetViewProjection();
  BrelVec3 up = cam.GetWorldMatrix().Row(1);
  if (const float l = up.Length(); l > 0.0f) up = up * (1.0f / l);
  const auto toPixel = [&](const BrelVec3& p, float& x, float& y) { return ToPixel(vp, p, m_width, m_height, x, y); };
  // An anchor's units to pixels: its projected point, its scale at the
  // depth it stands, and the offset that keeps the group on screen.
  struct AnchorPlace {
    float x = 0, y = 0, k = 0, dx = 0, dy = 0;
  } ap;
  const Place2D place = [](const void* context, const Item2D& it, float x, float y, float u, float v) {
    const AnchorPlace& c = *static_cast<const AnchorPlace*>(context);
    const BrelVec3 q = it.world.TransformPoint(BrelVec3(x, y, 0.0f));
    return Vertex2D{c.x + q.x * c.k + c.dx, c.y - q.y * c.k + c.dy, u, v};
  };
  std::vector<Command> kept = TakeCommands();
  std::vector<Item2D> items;
  m_anchoring = true;
  for (BrelNode* anchor : anchors) {
    items.clear();
    for (int i = 0; i < anchor->GetChildCount(); ++i) {
      auto* e = dynamic_cast<Brel2DEntity*>(anchor->GetChild(i));
      if (!e || !e->isVisible()) continue;
      e->RenderBegin();
      const int layer = e->GetRenderLayer() != 0 ? e->GetRenderLayer() : anchor->GetRenderLayer();
      items.push_back({e, e->GetMatrix(), layer});
      Collect2D(*e, e->GetMatrix(), layer, items);
      e->RenderEnd();
    }
    const BrelMat4& world = anchor->GetWorldMatrix();
    const BrelVec3 at = world.GetTranslation();
    float ux = 0, uy = 0;
    if (items.empty() || !toPixel(at, ap.x, ap.y) || !toPixel(at + up, ux, uy)) continue;
    ap.k = world.Row(0).Length() * std::hypot(ux - ap.x, uy - ap.y);
    ap.dx = ap.dy = 0;
    if (ap.k <= 0.0f) continue;
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (const Item2D& it : items) DrawItem2D(it, place, &ap, ap.k, ap.k, box);
    if (box[0] > box[2]) continue;
    const BrelVec2 off = PlaceLabelBox({box[0], box[1], box[2], box[3]}, true);
    ap.dx = off.x;
    ap.dy = off.y;
    std::stable_sort(items.begin(), items.end(), [](const Item2D& a, const Item2D& b) { return a.layer < b.layer; });
    for (const Item2D& it : items) {
      SetLayer(it.layer);
      DrawItem2D(it, place, &ap, ap.k, ap.k, nullptr);
    }
  }
  m_anchoring = false;
  SetLayer(0);
  Flush();
  m_commands = std::move(kept);
}

void GlRenderer::DrawRect(float x, float y, float w, float h, const Rgba& c, unsigned texture, float u0, float v0,
                          float u1, float v1) {
  const Vertex2D q[4] = {{x, y, u0, v0}, {x + w, y, u1, v0}, {x + w, y + h, u1, v1}, {x, y + h, u0, v1}};
  DrawFan(q, 4, c, texture);
}

void GlRenderer::DrawFan(const Vertex2D* points, int count, const Rgba& c, unsigned texture) {
  if (count < 3) return;
  const unsigned tex = texture ? texture : m_white;
  if (m_commands.empty() || m_commands.back().pass3D != 0 || m_commands.back().texture != tex ||
      m_commands.back().layer != m_layer ||
      m_commands.back().clip != m_clip || m_commands.back().additive != m_additive ||
      (m_clip && !std::equal(m_clipRect, m_clipRect + 4, m_commands.back().clipRect))) {
    Command cmd;
    cmd.texture = tex;
    cmd.layer = m_layer;
    cmd.clip = m_clip;
    cmd.additive = m_additive;
    std::copy(m_clipRect, m_clipRect + 4, cmd.clipRect);
    m_commands.push_back(std::move(cmd));
  }
  std::vector<float>& out = m_commands.back().vertices;
  for (int k = 1; k + 1 < count; ++k)
    for (const Vertex2D* p : {&points[0], &points[k], &points[k + 1]})
      out.insert(out.end(), {p->x, p->y, p->u, p->v, c.r, c.g, c.b, c.a});
  ++m_quadsDrawn;
}

std::vector<GlRenderer::Command> GlRenderer::TakeCommands() {
  std::vector<Command> out;
  out.swap(m_commands);
  return out;
}

void GlRenderer::AddCommands(const std::vector<Command>& commands) {
  m_commands.insert(m_commands.end(), commands.begin(), commands.end());
}

void GlRenderer::DrawFrame(float x, float y, float w, float h, float t, const Rgba& c) {
  DrawRect(x, y, w, t, c);
  DrawRect(x, y + h - t, w, t, c);
  DrawRect(x, y + t, t, h - 2 * t, c);
  DrawRect(x + w - t, y + t, t, h - 2 * t, c);
}

GlyphAtlas* GlRenderer::AtlasFor(const std::string& fontFile, float pixelSize) {
  m_atlasKey.assign(fontFile).append(1, '@').append(std::to_string(static_cast<int>(pixelSize + 0.5f)));
  auto it = m_atlases.find(m_atlasKey);
  if (it == m_atlases.end())
    it = m_atlases.emplace(m_atlasKey, std::make_unique<GlyphAtlas>(fontFile, pixelSize)).first;
  return it->second->IsValid() ? it->second.get() : nullptr;
}

float GlRenderer::TextWidth(const std::string& fontFile, float pixelSize, const std::u16string& text) {
  float w = 0;
  GlyphAtlas* atlas = AtlasFor(fontFile, pixelSize);
  if (!atlas) return 0;
  for (char16_t c : text) {
    if (BRELGUI::CInlinePictures::IsPicture(c)) {
      atlas->Get(u' ');
      w += atlas->GetLineHeight();
    } else if (const Glyph* g = atlas->Get(c)) {
      w += g->advance;
    }
  }
  return w;
}

float GlRenderer::DrawText(const std::string& fontFile, float pixelSize, float x, float y, const std::u16string& text,
                           const Rgba& color, const BRELGUI::CFont* layoutFont, float layoutScale) {
  if (layoutFont && !layoutFont->IsValid()) layoutFont = nullptr;
  float pen = x;
  // One atlas a line (found once, not a keyed look-up a character).
  GlyphAtlas* atlas = AtlasFor(fontFile, pixelSize);
  if (!atlas) return 0;
  // Rasterise every glyph first, so one upload serves the whole line.
  atlas->Get(u' ');
  for (char16_t c : text)
    if (!BRELGUI::CInlinePictures::IsPicture(c)) atlas->Get(c);
  // Glyphs are only ever added, so draws already queued stay right.
  atlas->Sync();
  const float baseline = y + atlas->GetAscender();
  std::string picture;
  for (char16_t c : text) {
    if (BRELGUI::CInlinePictures::Picture(c, picture)) {
      // As wide as the layout measured it, and as high.
      const float side = layoutFont ? layoutFont->GetCharAdvance(c) * layoutScale : atlas->GetLineHeight();
      DrawSchemeImage(picture, pen, y, side, side);
      pen += side;
      continue;
    }
    const Glyph* g = c < u' ' ? nullptr : atlas->Get(c);  // control characters have no picture
    if (!g) continue;
    if (g->width > 0 && g->height > 0)
      DrawRect(pen + static_cast<float>(g->left), baseline - static_cast<float>(g->top), static_cast<float>(g->width),
               static_cast<float>(g->height), color, atlas->GetTexture(), g->u0, g->v0, g->u1, g->v1);
    pen += layoutFont ? layoutFont->GetCharAdvance(c) * layoutScale : g->advance;
  }
  return pen - x;
}

const BRELGUI::SImageset* GlRenderer::SchemeCell(const std::string& ref, BRELGUI::SImageRect& cell,
                                                 std::string& folder) {
  std::string setName, imageName;
  if (!BRELGUI::CSchemeManager::ParseImageRef(ref, setName, imageName)) return nullptr;
  const BRELGUI::SImageset* set = BRELGUI::CSchemeManager::Get().GetImageset(setName);
  if (!set || !BRELGUI::CSchemeManager::Get().GetImage(setName, imageName, cell)) return nullptr;
  folder = set->folder.empty() ? std::string("Resource/gui") : set->folder;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return set;
}

bool GlRenderer::DrawSchemeImage(const std::string& ref, float x, float y, float w, float h) {
  BRELGUI::SImageRect r;
  std::string folder;
  const BRELGUI::SImageset* set = SchemeCell(ref, r, folder);
  if (!set) return false;
  const unsigned tex = TextureForMaterial(set->imageFile, folder);
  int tw = 0, th = 0;
  if (!tex || !GetTextureSize(tex, tw, th) || tw <= 0 || th <= 0) return false;
  // Half a texel in from the image's edges: filtering never reaches the
  // neighbouring images of the picture (a 1 x 1 image stretches evenly).
  const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
  DrawRect(x, y, w, h, Rgba{}, tex, (r.x + 0.5f) / fw, (r.y + 0.5f) / fh, (r.x + r.w - 0.5f) / fw,
           (r.y + r.h - 0.5f) / fh);
  return true;
}

void GlRenderer::SetClip(float x, float y, float w, float h) {
  m_clip = w > 0 && h > 0;
  const float r[4] = {x, y, w, h};
  std::copy(r, r + 4, m_clipRect);
}

void GlRenderer::Flush() {
  if (m_commands.empty()) return;
  std::stable_sort(m_commands.begin(), m_commands.end(),
                   [](const Command& a, const Command& b) { return a.layer < b.layer; });
  const auto quadState = [&] {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_quadProgram);
    glUniform2f(m_uScreen, static_cast<float>(m_width > 0 ? m_width : 1),
                static_cast<float>(m_height > 0 ? m_height : 1));
    glUniform1i(m_uQuadTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
  };
  quadState();
  for (const Command& c : m_commands) {
    if (c.pass3D != 0) {
      if (c.pass3D <= m_passCount) {
        DrawPass(m_passes[c.pass3D - 1]);
        quadState();
      }
      continue;
    }
    if (c.clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(c.clipRect[0]), static_cast<GLint>(static_cast<float>(m_height) - (c.clipRect[1] + c.clipRect[3])),
                static_cast<GLsizei>(c.clipRect[2]), static_cast<GLsizei>(c.clipRect[3]));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Glows add their light; everything else covers what is under it.
    glBlendFunc(GL_SRC_ALPHA, c.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.vertices.size() * sizeof(float)), c.vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(c.vertices.size() / 8));
  }
  glDisable(GL_SCISSOR_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  m_commands.clear();
}

void GlRenderer::EndFrame() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
  if (m_msSamples > 0) {
    // The samples resolved into the window's picture (read back and shown).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_msWidth, m_msHeight, 0, 0, m_msWidth, m_msHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GlRenderer::PrepareSampledFrame(int width, int height) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int samples = std::min(m_wantSamples, static_cast<int>(most));
  if (samples <= 1 || width <= 0 || height <= 0) {
    ReleaseSampledFrame();
    return;
  }
  if (m_msFbo == 0 || samples != m_msSamples || width != m_msWidth || height != m_msHeight) {
    ReleaseSampledFrame();
    glGenFramebuffers(1, &m_msFbo);
    glGenRenderbuffers(1, &m_msColor);
    glGenRenderbuffers(1, &m_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      BREL_Print(1, "renderer: no %dx anti-aliasing here; frames are drawn without\n", samples);
      ReleaseSampledFrame();
      m_wantSamples = 0;
      return;
    }
    m_msSamples = samples;
    m_msWidth = width;
    m_msHeight = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
}

void GlRenderer::ReleaseSampledFrame() {
  if (m_msFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_msFbo);
  }
  if (m_msColor) glDeleteRenderbuffers(1, &m_msColor);
  if (m_msDepth) glDeleteRenderbuffers(1, &m_msDepth);
  m_msFbo = m_msColor = m_msDepth = 0;
  m_msSamples = m_msWidth = m_msHeight = 0;
}

}  // namespace yb::render
