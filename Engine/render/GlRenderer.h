#pragma once
// The OpenGL 3.3 core renderer of the windowed front end: the scene graph
// (model meshes skinned from their bones' poses, materials' first texture
// stage, render layers, alpha), 2D views (rects, strings and the models hung
// in them, seen face on in the view's units), and a batch of
// 2D quads and text that the GUI renderer and the cursor draw with.
// Needs a current GL context (Platform/window); nothing here opens one.
//
// 2D coordinates are window pixels, (0, 0) the top left. A 2D view's units
// are those of the HUD's screen size (brelhud::Screen), stretched to the
// frame. Its
// entities are placed by their alignment anchor and the product of their
// local matrices down from the view (rotations and scales included), after
// their own render hook ran; they take their parent's render layer unless
// they set one. Textures are
// decoded from DDS, TGA, PNG, BMP and JPEG files (ImageFile.h); a mesh whose texture
// cannot be found or decoded draws white, tinted by the node's colour; a 2D
// rect with such a picture is left out.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/render/GlyphAtlas.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec2.h"
#include "Engine/scene/BrelVec3.h"

namespace BRELGUI {
class CFont;
struct SImageRect;
struct SImageset;
}
class BrelScene;
class BrelCamera;
class Brel2DEntity;
class BrelHierarchy;
class BrelModelNode;
class BrelMesh;
struct BrelMeshGeometry;
class BrelNode;
class BrelMovieTextureCore;
class BrelEffectNode;

namespace yb::render {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

// The words an announcement effect shows over its glow, `seconds` into it,
// and the line they stand on: 0 through the effect's centre, -1 one text
// height above it. A half's name and the kick-off's count stand at the same
// centre together, so the name keeps the line above the count's.
struct EffectWords {
  const char16_t* text = nullptr;
  int line = 0;
};
EffectWords EffectBanner(const std::string& name, float seconds);
// How opaque an announcement's words and plate are after `seconds`: a
// steady effect's always whole; a one-shot's (three seconds) whole until
// its last few tenths, then fading out.
float EffectWordsAlpha(bool oneShot, float seconds);
// The coach's shooting hint, drawn as its target sign rather than a glow.
bool IsShootingHint(const std::string& name);
// A mission's target box ("eff_target_box") lies on the grass as a frame
// this far each side of its centre: across its own x, along its forward z.
constexpr float kTargetBoxHalfAcross = 1.75f, kTargetBoxHalfDeep = 1.75f;
// The words of one announcement and their line, as the program lists them.
struct Announcement {
  std::u16string text;
  int line = 0;
};
// Where the announcements come from (the program's one list, its words
// from the string table), asked by effect name; an empty answer, or no
// source, shows no words. The kick-off's count keeps its figures.
void SetEffectWordsSource(std::function<Announcement(const std::string& effect)> source);

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the programs; false (with GetError) when GL refuses them.
  bool Init();
  const std::string& GetError() const { return m_error; }

  // Starts a frame of `width` x `height` pixels cleared to `clear`.
  void BeginFrame(int width, int height, const Rgba& clear);
  // Anti-aliasing: frames drawn with this many samples a pixel (0 or 1:
  // none; at most what GL offers) and resolved into the window's picture
  // at EndFrame. Takes effect at the next BeginFrame.
  void SetSamples(int samples) { m_wantSamples = samples; }
  // The samples the frames are drawn with now (0: none).
  int GetSamples() const { return m_msSamples; }
  // Draws the scene's 3D nodes through its camera (SceneCamera), those
  // under a shown camera node through that camera, then its 2D views
  // (whose nodes' render hooks run). Counts drawn meshes. Models on a
  // render layer other than 0 are queued with the 2D draws and drawn at the
  // next Flush (or EndFrame) in their layer's turn.
  void DrawScene(BrelScene& scene);
  // The camera a scene is seen through: its own, else the current camera,
  // else the first shown camera node in its tree (a match's game camera);
  // null when there is none.
  static const BrelCamera* SceneCamera(const BrelScene& scene);
  // 2D quads and text, drawn in order at the next Flush (or EndFrame).
  // texture 0 is plain colour.
  void DrawRect(float x, float y, float w, float h, const Rgba& color, unsigned texture = 0, float u0 = 0,
                float v0 = 0, float u1 = 1, float v1 = 1);
  void DrawFrame(float x, float y, float w, float h, float thickness, const Rgba& color);
  // A convex polygon as a triangle fan (first point the centre or a corner).
  struct Vertex2D {
    float x = 0, y = 0, u = 0, v = 0;
  };
  void DrawFan(const Vertex2D* points, int count, const Rgba& color, unsigned texture = 0);
  // The engine's primitive code of a 2D polygon drawn as a triangle fan.
  static constexpr int kPrimitiveTriangleFan = 5;
  // Ground height the shadows fall on.
  static constexpr float kShadowPlane = 0.03f;
  // One line of text with its top at y; returns the advance in pixels.
  // With a layout font (a valid one), each glyph advances by that font's
  // advance times layoutScale instead of its own: a GUI laid out at one
  // size and drawn at another keeps each text as wide as the layout
  // measured it (hinted advances do not grow in step with the size).
  // A picture character (BRELGUI::CInlinePictures: a face in a chat line)
  // is drawn as its scheme image, a square of the line's height.
  float DrawText(const std::string& fontFile, float pixelSize, float x, float y, const std::u16string& text,
                 const Rgba& color, const BRELGUI::CFont* layoutFont = nullptr, float layoutScale = 1.0f);
  float TextWidth(const std::string& fontFile, float pixelSize, const std::u16string& text);
  // A GUI scheme image ("set:S image:I") stretched over the rectangle;
  // false when no scheme holds it or its picture does not decode.
  bool DrawSchemeImage(const std::string& ref, float x, float y, float w, float h);
  // The image set and cell of a scheme image, and the folder its picture
  // lies in; null when unknown.
  static const BRELGUI::SImageset* SchemeCell(const std::string& ref, BRELGUI::SImageRect& cell, std::string& folder);
  // Scissor for the following 2D draws (w <= 0: none).
  void SetClip(float x, float y, float w, float h);
  // Render layer of the following 2D draws: Flush draws lower layers first
  // (the draw order within a layer).
  void SetLayer(int layer) { m_layer = layer; }
  // Whether the following 2D draws add their light (glows) instead of
  // covering what lies under them.
  void SetAdditive(bool on) { m_additive = on; }
  // An effect node's glow (and sparks) at a window pixel, radius in pixels.
  // `banner`: a screen effect (in a 2D view) also shows the words of an
  // announcement effect (a goal, the halves, the result, the count).
  void DrawEffect(const BrelEffectNode& effect, float x, float y, float radius, bool banner);
  // An effect that is a mark on the ground, drawn flat where it lies; false
  // for any other effect.
  bool DrawGroundMark(const BrelEffectNode& effect, const BrelMat4& viewProj);
  // The coach's shooting hint's sign, centred at (x, y) in pixels.
  void DrawTargetSign(float x, float y, float radius, float alpha);

  // Pending 2D draws. The GUI is drawn into a list during the frame's GUI
  // pass and replayed over the scene at the frame's end.
  struct Command {
    unsigned texture = 0;
    int layer = 0;
    bool clip = false;
    bool additive = false;
    float clipRect[4] = {0, 0, 0, 0};
    std::vector<float> vertices;  // x, y, u, v, r, g, b, a per vertex
    // Not 0: instead of quads, the queued 3D models of pass pass3D - 1.
    size_t pass3D = 0;
  };
  std::vector<Command> TakeCommands();
  void AddCommands(const std::vector<Command>& commands);
  void Flush();
  void EndFrame();

  // A texture from a file (cached by path); 0 when it cannot be decoded.
  unsigned LoadTexture(const std::string& path);
  // A texture from RGBA pixels (rows top first); updates `texture` when not 0.
  unsigned UploadTexture(unsigned texture, int width, int height, const uint8_t* rgba);
  // The texture a material name stands for (its shader's first stage, or a
  // file of that name beside `folder`); 0 for plain colour.
  unsigned TextureForMaterial(const std::string& material, const std::string& folder);
  // The texture of a texture name (a file of that name), without asking
  // the shaders.
  unsigned TextureNamed(const std::string& name, const std::string& folder);
  // The file a texture name stands for, as TextureForMaterial finds it
  // (beside the program, beside `folder`, then in the resource groups); ""
  // when there is none.
  static std::string TexturePath(const std::string& name, const std::string& folder);

  // The GL texture of a movie, updated when it uploaded a new frame.
  unsigned MovieTexture(BrelMovieTextureCore& movie);
  // Pixel size of a texture this renderer made; false for an unknown one.
  bool GetTextureSize(unsigned texture, int& width, int& height) const;

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  size_t GetMeshesDrawn() const { return m_meshesDrawn; }
  size_t GetQuadsDrawn() const { return m_quadsDrawn; }
  size_t GetEffectsDrawn() const { return m_effectsDrawn; }
  size_t GetShadowsDrawn() const { return m_shadowsDrawn; }

 private:
  struct MeshBuffers;
  struct Batch;
  // A model node drawn at its own place, or at another node's (an
  // instance: BrelNode::GetRenderPrototype).
  struct ModelDraw {
    const BrelModelNode* model;
    const BrelNode* place;
    bool toon;
    uint32_t order = 0;  // in the tree: ties of the draw order keep it
    int layer = 0;       // its own render layer, else its parent's
  };
  // Models of one render layer seen through one camera, drawn when the
  // frame's 2D draws reach that layer.
  struct Pass3D {
    BrelMat4 viewProj;
    BrelVec3 eye;
    std::vector<ModelDraw> models;
  };
  std::vector<Pass3D> m_passes;
  size_t m_passCount = 0;  // passes queued this frame (m_passes keeps its capacity)
  // Solid models (and their shadows), then the see-through ones, farthest
  // first; the depth test on.
  void DrawModels(std::vector<ModelDraw>& models, const BrelMat4& vp, const BrelVec3& eye, bool shadows);
  void DrawPass(Pass3D& pass);
  // By render layer, then priority, then tree order.
  static void SortForDrawing(std::vector<ModelDraw>& models);
  // One pass a render layer for the models of [from, to) (sorted), seen
  // through `vp`, each drawn in its layer's turn among the 2D draws.
  void QueuePasses(std::vector<ModelDraw>::iterator from, std::vector<ModelDraw>::iterator to, const BrelMat4& vp,
                   const BrelVec3& eye);
  // Models hung in a 2D view (a screen's figure among its widgets) are
  // drawn face on in the view's units, in their render layers' turns.
  std::vector<ModelDraw> m_flatModels;
  bool m_collectFlat = false;  // Collect2D gathers them (a view's own pieces only)
  static constexpr float kFlatDepth = 1000.0f;
  void Queue2DModels(const Brel2DView& view);
  enum class Shade { kLit, kToon, kShadow };
  // The colour a model is drawn with: its node's, times the placing node's.
  static BrelColor DrawTint(const ModelDraw& draw);
  void DrawModel(const ModelDraw& draw, const float* viewProj, bool alphaPass, Shade shade);
  void DrawHungParts(const BrelModelNode& node, Shade shade);
  // `own`: the entity's private mesh when it has one; its sub-meshes' own
  // shader copies give their textures and frames, whatever names they share
  // with another figure's copies.
  void DrawGeometry(const BrelMeshGeometry& g, const std::vector<BrelString>& materials, const std::string& folder,
                    const BrelMesh* own = nullptr);
  void CountDrawn(Shade shade);
  struct Item2D {
    Brel2DEntity* entity;
    BrelMat4 world;
    int layer;
    const BrelEffectNode* effect = nullptr;
    float alpha = 1.0f;  // times the entity's own alpha (a faded label)
  };
  // A 2D view's pieces in drawing order (by render layer, tree order within).
  void Collect2DView(Brel2DView& view, std::vector<Item2D>& items);
  // The names over figures in a collected view, placed in turn: the own
  // player's first, then the ball holder's, then the others nearest
  // first (CHudText::Precedence). A label that lies on one placed before
  // it is lifted to the lowest clear place just over one of them (at most
  // kLabelRows rows over its head), so a group standing in one place
  // shows a short stack of names over it instead of one block. One that no row clears is not drawn,
  // so every name shown reads whole. A label whose place meets one of the
  // view's label plates is not drawn, and none is lifted onto one.
  void ArrangeFigureLabels(std::vector<Item2D>& items, const std::vector<Brel2DView::SBox>& plates);

 public:
  // The figures' labels the last frame drew where the arrangement put
  // them: text, box in the views' units (left, top, right, bottom; y down
  // from the top edge) and whether it was drawn faded (a look of its own).
  struct DrawnLabel {
    std::string text;
    float box[4];
    bool faded;
  };
  static size_t DrawnLabelCount() { return DrawnLabelsKept().count; }
  static const DrawnLabel& DrawnLabelAt(size_t i) { return DrawnLabelsKept().list[i]; }

 private:
  // Kept between frames, its strings reused: no frame allocates for it.
  struct DrawnLabels {
    std::vector<DrawnLabel> list;
    size_t count = 0;
  };
  static DrawnLabels& DrawnLabelsKept();
  static constexpr int kLabelRows = 3;
  // The backdrops only (drawn before the 3D nodes), or everything else.
  void Draw2DItems(const std::vector<Item2D>& items, bool backdrops);
  static bool IsBackdrop(const Item2D& item);
  std::vector<std::vector<Item2D>> m_viewItems;
  void Collect2D(BrelHierarchy& h, const BrelMat4& parentWorld, int parentLayer, std::vector<Item2D>& out);
  // A 2D entity's point (its own plane) to window pixels.
  using Place2D = Vertex2D (*)(const void* context, const Item2D& item, float x, float y, float u, float v);
  // Draws one collected 2D entity; `unitX` and `unitY` turn its units into
  // pixels (glow radii, text sizes). `placed` (when given) takes the pixel box the
  // entity covers instead of drawing it.
  void DrawItem2D(const Item2D& item, Place2D place, const void* context, float unitX, float unitY, float* placed);
  // The 2D pieces hung under 3D nodes (name plates): each group under one
  // node faces the screen at that node's projected point, at the size its
  // world units have there, kept inside the window and off the groups
  // placed before it.
  void DrawAnchored2D(const std::vector<BrelNode*>& anchors, const BrelCamera& cam);
  bool m_anchoring = false;  // inside DrawAnchored2D
  // Pixel boxes (x0, y0, x1, y1) of the plates drawn this frame, which
  // later ones keep clear of.
  std::vector<std::array<float, 4>> m_labelBoxes;
  // Moves the box (x0, y0, x1, y1) inside the window when asked (plates)
  // and then off the boxes placed before, at least kLabelGap pixels from
  // each (to the nearest such height); returns the offset and records it.
  BrelVec2 PlaceLabelBox(std::array<float, 4> box, bool keepInside);
  // Pixels between two labels or plates: glyphs reach a little past their
  // box, so boxes that only just miss each other still look joined.
  static constexpr float kLabelGap = 3.0f;
  struct Collected {
    std::vector<ModelDraw> models;
    std::vector<Brel2DView*> views;
    std::vector<const BrelEffectNode*> effects;
    // 3D nodes with 2D pieces hung under them.
    std::vector<BrelNode*> anchors;
    // Shown camera nodes met on the way: their trees are collected apart.
    struct Viewer {
      BrelCamera* camera;
      bool toon;
      int layer;
    };
    std::vector<Viewer> cameras;
    void Clear() {
      models.clear();
      views.clear();
      effects.clear();
      anchors.clear();
      cameras.clear();
    }
  };
  void Collect(BrelHierarchy& h, bool toon, int layer, Collected& out) const;
  // The collected models and effects seen through `cam` (none without one).
  void Draw3D(Collected& found, const BrelCamera* cam, bool shadows);
  MeshBuffers& Buffers(const void* geometry);
  // The atlas of a font at a size (made on first use); null when the font
  // cannot be read.
  GlyphAtlas* AtlasFor(const std::string& fontFile, float pixelSize);

  std::string m_error;
  unsigned m_meshProgram = 0, m_quadProgram = 0;
  int m_uViewProj = -1, m_uSkin = -1, m_uTint = -1, m_uTex = -1, m_uLight = -1, m_uAmbient = -1;
  int m_uEye = -1, m_uMode = -1, m_uFlatten = -1, m_uUvFrame = -1, m_uRecolour = -1;
  float m_eye[3] = {0, 0, 0};
  int m_uScreen = -1, m_uQuadTex = -1;
  unsigned m_quadVao = 0, m_quadVbo = 0;
  unsigned m_white = 0, m_glow = 0;
  int m_width = 0, m_height = 0;
  // The multisampled frame: its framebuffer, colour and depth storage.
  void PrepareSampledFrame(int width, int height);
  void ReleaseSampledFrame();
  int m_wantSamples = 0, m_msSamples = 0, m_msWidth = 0, m_msHeight = 0;
  unsigned m_msFbo = 0, m_msColor = 0, m_msDepth = 0;
  std::map<const void*, std::unique_ptr<MeshBuffers>> m_meshes;
  std::map<std::string, unsigned> m_textures;
  std::map<unsigned, std::pair<int, int>> m_textureSizes;
  struct MovieUpload {
    unsigned texture = 0;
    uint64_t uploads = 0;
  };
  std::map<std::string, MovieUpload> m_movies;
  std::map<std::string, std::unique_ptr<GlyphAtlas>> m_atlases;
  std::string m_atlasKey;  // AtlasFor's key, kept to spare an allocation a call
  std::vector<Command> m_commands;
  int m_layer = 0;
  bool m_additive = false;
  bool m_clip = false;
  float m_clipRect[4] = {0, 0, 0, 0};
  size_t m_meshesDrawn = 0, m_quadsDrawn = 0, m_effectsDrawn = 0, m_shadowsDrawn = 0;
  float m_ambient[3] = {0.5f, 0.5f, 0.5f};
  // Per-frame working sets, kept for their capacity: a warm frame of a
  // scene allocates nothing in the renderer's own code.
  Collected m_found;
  std::vector<Collected> m_under;  // one per shown camera node
  std::vector<ModelDraw> m_clear;  // the see-through models of a view
  std::vector<BrelMat4> m_skin;
  std::string m_folder, m_textureKey;
  std::map<std::string, std::string, std::less<>> m_materialTextures;  // material: its shader's texture
};

}  // namespace yb::render
