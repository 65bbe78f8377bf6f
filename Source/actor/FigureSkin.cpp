/*
 * Decides which texture goes onto which material of a figure or of an item's preview model, as
 * plain data with no drawing calls. Small name builders turn an item's Model text and
 * TextureOffset into texture and clone names. The two planners combine them into ordered lists of
 * SSkinRole rows, one row for a material copy to texture. Nothing is kept between calls, so a plan
 * depends on just its arguments and the records that the lookup returns.
 */
#include "actor/FigureSkin.h"

#include <cstdio>
#include <cstdlib>

#include "data/ItemRecord.h"
#include "data/ItemTable.h"

// Looks at the last character alone: a Model ending in "2" gives 2, while one ending in "7", in a
// letter or an empty one gives 0. The result is in 0..3, which lets SkinToneTexture index its
// table unchecked.
int SkinToneDigit(const std::string& model) {
  if (model.empty()) return 0;
  const char c = model.back();
  // Four tones exist; any other digit takes the first.
  return c >= '0' && c <= '3' ? c - '0' : 0;
}

std::string SkinToneTexture(const std::string& model) {
  static const char* const kTones[4] = {"bodyW.dds", "bodyY.dds", "bodyB.dds", "bodyD.dds"};
  return kTones[SkinToneDigit(model)];
}

std::string NumberedTexture(const std::string& model, int32_t offset) { return NumberedTextureName(model, offset); }

std::string FaceStripTexture(const std::string& model) { return model + ".dds"; }

// The cut at 255 takes characters off the end, so a very long node name loses its suffix first.
// Two roles of such a node could then share one clone name. A null suffix counts as empty.
std::string SkinCloneName(const std::string& node, const char* suffix) {
  std::string name = node + (suffix ? suffix : "");
  if (name.size() > 255) name.resize(255);
  return name;
}

std::vector<SSkinRole> PlanFigureSkin(const std::array<uint32_t, 12>& parts, const SkinItemLookup& lookup) {
  using K = SSkinRole::EKind;
  // Row order is part of the result, since the roles are carried out in the order they are pushed.
  std::vector<SSkinRole> roles;
  const SItemRecord* it[12] = {};
  // An empty lookup gives twelve null records and so an empty plan. The index is the slot number
  // from here on.
  for (int i = 0; i < 12; ++i) it[i] = lookup ? lookup(parts[i]) : nullptr;
  const SItemRecord* face = it[1];
  // The face item sets the tone for head, upper, lower and feet alike. With no face record the
  // empty string yields digit 0, hence "bodyW.dds".
  const std::string tone = SkinToneTexture(face ? std::string(face->Model) : std::string());
  // The template name is stored as a bare pointer, so callers must pass string literals or other
  // text that outlives the returned roles.
  auto add = [&roles](const std::string& node, const char* suffix, const char* templ, K kind, std::string texture) {
    roles.push_back({node, SkinCloneName(node, suffix), templ, kind, std::move(texture)});
  };
  // Dereferences the slot's record without a test; call it just where it[slot] is known to be set.
  auto number = [&it](int slot) { return NumberedTexture(it[slot]->Model, it[slot]->TextureOffset); };
  const std::string hair = it[0] ? std::string(it[0]->Model) : "";
  const std::string upper = it[2] ? std::string(it[2]->Model) : "";
  const std::string lower = it[3] ? std::string(it[3]->Model) : "";
  const std::string shoes = it[4] ? std::string(it[4]->Model) : "";
  // Skin tones first, then the face, then the numbered cloth.
  if (it[0]) add(hair, "/body", "skinHead", K::Tone, tone);
  if (it[2]) add(upper, "/body", "skinUpper", K::Tone, tone);
  if (it[3]) add(lower, "/body", "skinLower", K::Tone, tone);
  // One shoe record covers two nodes, the model name plus "L" and plus "R", which share the tone
  // and later the same numbered texture.
  if (it[4]) {
    add(shoes + "L", "/body", "skinFootL", K::Tone, tone);
    add(shoes + "R", "/body", "skinFootR", K::Tone, tone);
  }
  // Without a face item (a base look that left the face empty) the head
  // model's face takes the head's skin, under the head skin's own name,
  // instead of staying the untextured template.
  if (it[0] && face) add(hair, "/face", "newFace", K::Face, FaceStripTexture(face->Model));
  else if (it[0]) add(hair, "/body", "newFace", K::Tone, tone);
  if (it[0]) add(hair, "/hair", "skinHair", K::Numbered, number(0));
  if (it[2]) add(upper, "/upper", "skinCloth", K::Numbered, number(2));
  if (it[3]) add(lower, "/lower", "skinTrousers", K::Numbered, number(3));
  if (it[4]) {
    add(shoes + "L", "/shoes", "skinShoesL", K::Numbered, number(4));
    add(shoes + "R", "/shoes", "skinShoesR", K::Numbered, number(4));
  }
  if (it[6]) {
    add(std::string(it[6]->Model), "/ACC_FACE", "skinAccFace", K::Numbered, number(6));
    add(std::string(it[6]->Model), "/ACC_FACE_B", "skinAccFace_B", K::Numbered, number(6));
  }
  if (it[8]) add(std::string(it[8]->Model), "/ACC_HAND", "skinAccHand", K::Numbered, number(8));
  if (it[9]) add(std::string(it[9]->Model), "/ACC_ARM", "skinAccArm", K::Numbered, number(9));
  if (it[10]) {
    add(std::string(it[10]->Model) + "L", "/ACC_FOOT", "skinAccFootL", K::Numbered, number(10));
    add(std::string(it[10]->Model) + "R", "/ACC_FOOT", "skinAccFootR", K::Numbered, number(10));
  }
  return roles;
}

// Unlike the figure plan, this one returns the whole table whatever the item is, and takes the
// tone from the item's own Model rather than from a face item.
std::vector<SSkinRole> PlanPreviewSkin(const SItemRecord& item, const std::string& name) {
  using K = SSkinRole::EKind;
  const std::string model(item.Model);
  const std::string tone = SkinToneTexture(model), n = NumberedTexture(model, item.TextureOffset);
  struct SRow {
    const char* clone;  // a suffix of the name, or a whole name when it has no leading '/'
    const char* templ;
    K kind;
    std::string texture;
    bool release;
  };
  // Body and expression first (the expression's template stays), then the rest in table order.
  const SRow rows[] = {{"/body", "skinBody", K::Tone, tone, true},
                       {"/expr", "skinExpr", K::Numbered, n + "00", false},
                       {"/hair", "skinHair", K::Numbered, n, true},
                       {"/face", "skinFace", K::Tone, tone, true},
                       {"/upper", "skinCloth", K::Numbered, n, true},
                       {"/lower", "skinTrousers", K::Numbered, n, true},
                       {"/shoes", "skinShoes", K::Numbered, n, true},
                       {"ItemPrevp/item", "skinItem", K::Numbered, n, true},
                       {"set_box/set_icon", "skinSet", K::Numbered, n + "i", true},
                       {"/ACC_HAND", "skinAccHand", K::Numbered, n, true},
                       {"/ACC_FACE", "skinAccFace", K::Numbered, n, true},
                       {"/ACC_FACE_B", "skinAccFace_B", K::Numbered, n, true},
                       {"/ACC_ARM", "skinAccArm", K::Numbered, n, true},
                       {"/ACC_CLOTH", "skinAccBody", K::Numbered, n, true},
                       {"/ACC_FOOT", "skinAccFoot", K::Numbered, n, true}};
  std::vector<SSkinRole> roles;
  for (const SRow& r : rows) {
    // A leading '/' marks a suffix: "/hair" on a node "set_box" gives "set_box/hair".
    // "ItemPrevp/item" has none and is taken whole, so that clone name is the same for any node.
    const std::string clone = r.clone[0] == '/' ? SkinCloneName(name, r.clone) : std::string(r.clone);
    roles.push_back({name, clone, r.templ, r.kind, r.texture, r.release});
  }
  return roles;
}
