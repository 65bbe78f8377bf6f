#pragma once
// The animated player figure of the menu screens: a model node on the
// skeleton "PlayerOrigin" with twelve body-part items hung on its bones, a
// table of named animations that chain into one another, and a face
// expression frame. Screens never edit a figure: on a change of look they
// build a new one and hand it the old one, which the new one replaces
// (same parent, matrix and animation time) and deletes.
//
// What the figure asks of the rest of the client (item model groups, part
// models, slot resolution) goes through IGuiFigureResources, so tests can
// record it; the program's own implementation works on the data manager,
// the item resources and the engine's model manager.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelShader.h"
#include "actor/FigureSkin.h"
#include "gui/Stage.h"

class BrelAnimationController;
struct BREL_UEvent;

constexpr int kFigurePartCount = 12;
using FigureParts = std::array<uint32_t, kFigurePartCount>;

class IGuiFigureResources {
 public:
  virtual ~IGuiFigureResources() = default;
  // The item's model group, reference counted; false when the item or its
  // model is unknown (nothing was counted then).
  virtual bool LoadGroup(uint32_t itemId) = 0;
  virtual void UnloadGroup(uint32_t itemId) = 0;
  // A copy of the item's model (of its child named Model + suffix when the
  // suffix is not empty) added under the figure's bone; false when either
  // is missing.
  virtual bool AttachModel(BrelNode& figure, const char* bone, uint32_t itemId, const char* suffix) = 0;
  // The item's effect (named by its Index plus TextureOffset) under the bone.
  virtual bool AttachEffect(BrelNode& figure, const char* bone, uint32_t itemId) = 0;
  // Item ids (set items spread over their members' slots) into the slots
  // that are still 0.
  virtual void ResolveBase(const int32_t* itemIds, int32_t* slots) = 0;
  // Instance ids of the account's items into item ids per slot.
  virtual void ResolveOwned(const int32_t* ownedIds, int32_t* slots) = 0;
  // The item record of an id (null when the table has none).
  virtual const SItemRecord* FindItem(uint32_t itemId) = 0;
  // Private copies of the roles' template materials below the figure,
  // textured; the face strip's copy is returned (empty when none).
  virtual BrelShaderPtr ApplySkin(BrelNode& figure, const std::vector<SSkinRole>& roles) = 0;
};

// The engine's side of skinning: below the node, one private mesh per part
// node and a textured private copy of each role's template (released after,
// unless the role keeps it); returns the face strip's copy (empty: none).
BrelShaderPtr ApplySkinRoles(BrelNode& figure, const std::vector<SSkinRole>& roles);

// Takes the private material copies that skinning made below the node out
// of the shader table, each only while the table still holds that very
// copy (figures wearing the same part name their copies alike, and the
// table keeps the latest): a figure or preview going away leaves none.
void ReleaseSkinCopies(BrelNode& node);

// Draws the shirt and shorts that skinning textured below the node (the
// copies of "<part>/upper" and "<part>/lower") in a side's colour
// (0xRRGGBB), as a match dresses its players: the texture's brightness in
// that hue. Returns how many garments took it.
int WearSideColourOnFigure(BrelNode& figure, uint32_t rgb);

// Hides each of the figure's own meshes (the bare skeleton's head and
// body) once parts hang in every slot its template materials stand for
// (head skin and hair: slot 0; arms: 2; legs: 3; feet: 4): drawn under the
// clothes, the bare body showed through them where they bend. A mesh with
// a slot left bare, or a material of no slot, stays.
void HideCoveredBody(BrelModelNode& figure, const std::array<bool, kFigurePartCount>& hung);

// The program's resources (installed by default); tests put a recorder in.
IGuiFigureResources& FigureResources();
void SetFigureResources(IGuiFigureResources* resources);  // null: the program's own

// A drag move over a figure turns it about its vertical axis by the
// pointer's previous x minus its current x, in degrees.
void TurnFigure(BrelNode& figure, const BREL_UEvent& dragMove);

// One step of hanging a figure's parts: slot, bone, child suffix ("" for the
// model root), effect or model, and whether a failed group load skips it.
struct SFigurePartStep {
  int slot;
  const char* bone;
  const char* suffix;
  bool effect;
  bool skipWhenNoGroup;
};
// The steps for a look, in attaching order (2, 3, 0, 4, 5 ... 11). A slot
// that repeats the item of the slot covering it (0, 3 and 5 the upper body,
// 4 the lower body) is left out: the item hangs on the figure once.
std::vector<SFigurePartStep> PlanFigureParts(const FigureParts& parts);

class CGuiCharacter : public BrelModelNode {
 public:
  struct SAnim {
    BrelString name;
    int32_t next = -1;
  };

  explicit CGuiCharacter(const BrelString& model, const std::vector<SAnimEntry>* anims = nullptr);
  ~CGuiCharacter() override;
  const char* GetRuntimeClass() const override { return "CGuiCharacter"; }
  bool Update(float dt, bool force, bool recurse) override;

  // A figure from twelve base item ids (null ids: no figure). With an older
  // figure and no table the new one takes the older one's place; with a
  // table the caller attaches it. The older figure is deleted either way.
  static CGuiCharacter* Create(CGuiCharacter* older, const uint32_t* baseIds, const std::vector<SAnimEntry>* anims);
  // As Create, the parts first from the equipped instance ids, then the base.
  static CGuiCharacter* CreateWithItems(CGuiCharacter* older, const uint32_t* ownedIds, const uint32_t* baseIds,
                                        const std::vector<SAnimEntry>* anims);

  void SetAnimations(const std::vector<SAnimEntry>& anims);
  void PlayAnimationById(int32_t id);
  void SetShaderFrame(int frame);
  void TakeOver(CGuiCharacter& older);

  const FigureParts& GetParts() const { return m_parts; }
  int32_t CurrentAnimationId() const { return m_current == m_anims.end() ? -1 : m_current->first; }
  int GetShaderFrame() const { return m_nShaderFrame; }
  BrelAnimationController* GetController() const { return m_pController; }
  const BrelShaderPtr& GetFaceShader() const { return m_faceShader; }

 private:
  static CGuiCharacter* Build(CGuiCharacter* older, const FigureParts& parts, const std::vector<SAnimEntry>* anims);
  void AttachParts();
  void ApplySkin();
  void PlayEntry(std::map<int32_t, SAnim>::iterator it);
  bool Loops(std::map<int32_t, SAnim>::const_iterator it) const;

  FigureParts m_parts{};
  std::vector<uint32_t> m_loadedGroups;  // released exactly as loaded
  std::map<int32_t, SAnim> m_anims;
  std::map<int32_t, SAnim>::iterator m_current = m_anims.end();
  BrelAnimationController* m_pController = nullptr;
  int m_nShaderFrame = -1;
  BrelShaderPtr m_faceShader;
};
