#pragma once
// Skinning of a figure's parts: part models carry template materials
// ("skinHead", "skinCloth", "newFace" ...) whose private copies get the
// textures that the items select by name: the skin tone from the face
// item, numbered cloth textures from each item's Model and TextureOffset,
// and the face's strip of ten expression frames. The rules are plain
// functions; the roles of one figure are planned here and carried out by
// the figure resources (IGuiFigureResources::ApplySkin).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SItemRecord;

// The last character of Model as a digit (not a digit, or above 3: 0).
int SkinToneDigit(const std::string& model);
// "bodyW.dds", "bodyY.dds", "bodyB.dds" or "bodyD.dds" by that digit.
std::string SkinToneTexture(const std::string& model);
// The number at the start of Model plus the offset, at least five digits.
std::string NumberedTexture(const std::string& model, int32_t offset);
// Model followed by ".dds".
std::string FaceStripTexture(const std::string& model);
// A node name and a role suffix, at most 255 characters.
std::string SkinCloneName(const std::string& node, const char* suffix);

struct SSkinRole {
  enum class EKind { Tone, Numbered, Face };
  std::string node;       // the part node (Model, or Model + "L"/"R")
  std::string clone;      // the private shader's name
  const char* templ;      // the template material
  EKind kind;
  std::string texture;    // texture name (the face strip's for Face)
  bool releaseTemplate = true;  // the template is released once its copy is textured
};

// The roles of a figure's twelve slots in texturing order; item records
// come from the lookup (null: no record). Slots 0 to 4 must have records
// for their rows to be planned (without a face record the head's face
// takes its skin tone); accessories 6, 8, 9 and 10 are planned when
// they have one; 5, 7 and 11 are not skinned.
using SkinItemLookup = std::function<const SItemRecord*(uint32_t itemId)>;
std::vector<SSkinRole> PlanFigureSkin(const std::array<uint32_t, 12>& parts, const SkinItemLookup& lookup);

// The roles of an item's preview model `name` (its Model + "p", "set_box" or
// "PrevFace"), all on the node of that name, in texturing order: the skin
// tone from the item's own Model, numbered textures from its number.
std::vector<SSkinRole> PlanPreviewSkin(const SItemRecord& item, const std::string& name);
