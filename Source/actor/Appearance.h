#pragma once
// Dressing a character from its twelve appearance item ids: load each item
// model's group, hang a copy of the model under its bone, then give the
// copies this character's skins and textures (private mesh copies, cloned
// skin shaders named after the item's model, skin tone from the face item,
// the face's animated texture set, each garment's own texture).
//
// Guards (every client takes the same fallback): an id outside the item
// table or without a record, a token missing from a dressing text, a
// missing bone or sub-hierarchy each leave that slot or part empty; the
// model groups given back are exactly those whose load succeeded.
#include "actor/FigureSkin.h"  // SkinToneTexture: one set of skin-texture rules
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SItemRecord;
class CItemTable;
class BrelNode;

enum EAppearanceSlot : int {
  kSlotHair = 0,
  kSlotFace = 1,
  kSlotUpper = 2,
  kSlotLower = 3,
  kSlotShoes = 4,
  kSlotPr = 5,
  kSlotAccFace = 6,
  kSlotAccBody = 7,
  kSlotAccHand = 8,
  kSlotAccArm = 9,
  kSlotAccFoot = 10,
  kSlotAccBack = 11,
  kAppearanceSlotCount = 12,
};
using AppearanceSlots = std::array<uint32_t, kAppearanceSlotCount>;

// Parses twelve numbers separated by spaces; missing or bad tokens are 0.
AppearanceSlots ParseAppearanceText(const std::u16string& text);

// The item records by id, bound-checked (null outside the table).
class IAppearanceItems {
 public:
  virtual ~IAppearanceItems() = default;
  virtual const SItemRecord* Find(uint32_t id) const = 0;
};

class CItemTableAppearance : public IAppearanceItems {
 public:
  explicit CItemTableAppearance(const CItemTable& table) : m_table(table) {}
  const SItemRecord* Find(uint32_t id) const override;

 private:
  const CItemTable& m_table;
};

// What dressing does to the scene; the engine form is CSceneAppearance, the
// tests record the calls.
class IAppearanceScene {
 public:
  virtual ~IAppearanceScene() = default;
  virtual bool LoadModelGroup(const SItemRecord& item) = 0;
  virtual bool UnloadModelGroup(const SItemRecord& item) = 0;
  // A copy of the model's root under the bone; false when either is missing.
  virtual bool HangModel(const std::string& model, const char* bone, bool noRenderState2) = 0;
  // Child 0 of the model's root under "shoesL", child 1 under "shoesR".
  virtual bool HangHalves(const std::string& model) = 0;
  virtual bool HangEffect(const std::string& effect, const char* bone) = 0;
  // A private mesh copy of the named sub-hierarchy: a handle, or -1.
  virtual int CloneMesh(const std::string& subHierarchy) = 0;
  // A clone of the mesh's shader under `skin`, named `name`: a handle or -1.
  virtual int CloneShader(int mesh, const std::string& name, const char* skin) = 0;
  virtual void SetTexture(int shader, const std::string& texture) = 0;
  virtual void SetAnimTextures(int shader, const std::string& texture, int frames) = 0;
  virtual void RemoveSourceSkin(const char* skin) = 0;
  // The shader's texture drawn in the colour 0xRRGGBB (its brightness in
  // that hue); a scene that draws nothing ignores it.
  virtual void SetRecolour(int shader, uint32_t rgb) {
    (void)shader;
    (void)rgb;
  }
};

// 0xRRGGBB as an opaque colour (red, green, blue and alpha 0 to 1).
std::array<float, 4> RgbColour(uint32_t rgb);

// "%05d" of the model read as a number plus the texture offset.
std::string GarmentTexture(const SItemRecord& item);

class CAppearance {
 public:
  // Dressing steps and the builder; `player` adds the field player's extra
  // shaders (feet skins, the second face-accessory layer, the expression).
  void Dress(const AppearanceSlots& slots, const IAppearanceItems& items, IAppearanceScene& scene, bool player);
  // Gives back exactly the loads Dress made, in the dressing's reverse
  // rule order (lower, hair, pr, shoes, upper, face, slots 6 to 11).
  void Undress(const IAppearanceItems& items, IAppearanceScene& scene);
  const AppearanceSlots& Slots() const { return m_slots; }
  // The cloned face shader the expression steps through (-1: none).
  int ExpressionShader() const { return m_expression; }
  // The cloned shirt shader of the upper garment (-1: none).
  int ShirtShader() const { return m_shirt; }
  // The cloned shorts shader of the lower garment (-1: none).
  int ShortsShader() const { return m_shorts; }
  bool Dressed() const { return m_dressed; }

 private:
  void Build(const IAppearanceItems& items, IAppearanceScene& scene, bool player);
  AppearanceSlots m_slots{};
  // Per slot: whether its model group load succeeded.
  std::array<bool, kAppearanceSlotCount> m_loaded{};
  int m_expression = -1;
  int m_shirt = -1;
  int m_shorts = -1;
  bool m_dressed = false;
};

// The engine form: item models from the model manager hung under the
// character's bones, shaders cloned on private meshes, groups loaded
// through the given loaders (the shell's reference-counted item groups).
class CSceneAppearance : public IAppearanceScene {
 public:
  using GroupFn = bool (*)(void* context, const SItemRecord& item);
  CSceneAppearance(BrelNode& character, GroupFn load, GroupFn unload, void* context)
      : m_character(character), m_load(load), m_unload(unload), m_context(context) {}
  bool LoadModelGroup(const SItemRecord& item) override;
  bool UnloadModelGroup(const SItemRecord& item) override;
  bool HangModel(const std::string& model, const char* bone, bool noRenderState2) override;
  bool HangHalves(const std::string& model) override;
  bool HangEffect(const std::string& effect, const char* bone) override;
  int CloneMesh(const std::string& subHierarchy) override;
  int CloneShader(int mesh, const std::string& name, const char* skin) override;
  void SetTexture(int shader, const std::string& texture) override;
  void SetAnimTextures(int shader, const std::string& texture, int frames) override;
  void RemoveSourceSkin(const char* skin) override;
  void SetRecolour(int shader, uint32_t rgb) override;

 private:
  BrelNode& m_character;
  GroupFn m_load, m_unload;
  void* m_context;
  std::vector<std::shared_ptr<class BrelMesh>> m_meshes;
  std::vector<std::shared_ptr<class BrelShader>> m_shaders;
};
