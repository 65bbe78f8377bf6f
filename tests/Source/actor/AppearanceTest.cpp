// Dressing against a call recorder: slot sharing, missing ids, tokens and
// sub-hierarchies, textures and skins, and unloading exactly the loads.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actor/Appearance.h"
#include "data/ItemRecord.h"
#include "data/ItemTable.h"

namespace {

// Stands in for the scene and writes calls down as text, so a test can compare both content and
// order. Cloning leaves no line in the call list; it hands out handles that are indices into the
// mesh and shader lists, with -1 for failure.
class Recorder : public IAppearanceScene {
 public:
  std::vector<std::string> calls;
  std::map<std::string, std::vector<std::string>> skins;  // sub-hierarchy -> skins its mesh has
  // Bones the figure is treated as lacking; hanging a model on one of them fails.
  std::vector<std::string> noBones;
  std::vector<std::string> meshes;
  std::vector<std::string> shaders;

  // The call is recorded before the result is decided, so a refused item still shows up, as "load
  // " with nothing after it.
  bool LoadModelGroup(const SItemRecord& i) override {
    calls.push_back("load " + std::string(i.Model));
    return !i.Model.empty();
  }
  bool UnloadModelGroup(const SItemRecord& i) override {
    calls.push_back("unload " + std::string(i.Model));
    return true;
  }
  // A missing bone returns before anything is recorded, so "hang" lines stand for models that
  // really were hung.
  bool HangModel(const std::string& m, const char* bone, bool rs2) override {
    for (const auto& b : noBones)
      if (b == bone) return false;
    calls.push_back("hang " + m + " " + bone + (rs2 ? " rs2" : ""));
    return true;
  }
  bool HangHalves(const std::string& m) override {
    calls.push_back("halves " + m);
    return true;
  }
  bool HangEffect(const std::string& e, const char* bone) override {
    calls.push_back("effect " + e + " " + bone);
    return true;
  }
  // Uses count() because operator[] would add an empty entry for an unknown sub-hierarchy and make
  // the next call for it succeed.
  int CloneMesh(const std::string& sub) override {
    if (!skins.count(sub)) return -1;
    meshes.push_back(sub);
    return static_cast<int>(meshes.size()) - 1;
  }
  // The mesh handle must come from a successful CloneMesh, since it indexes the list directly. A
  // skin the mesh lacks gives -1 and uses up no handle, so shader numbers stay consecutive.
  int CloneShader(int mesh, const std::string& name, const char* skin) override {
    const auto& have = skins[meshes[static_cast<size_t>(mesh)]];
    bool found = false;
    for (const auto& s : have) found = found || s == skin;
    if (!found) return -1;
    shaders.push_back(name);
    return static_cast<int>(shaders.size()) - 1;
  }
  // The handle is turned back into the shader's name for the record; a failed clone's -1 must not
  // be passed here.
  void SetTexture(int s, const std::string& t) override { calls.push_back("tex " + shaders[size_t(s)] + " " + t); }
  void SetAnimTextures(int s, const std::string& t, int f) override {
    calls.push_back("anim " + shaders[size_t(s)] + " " + t + " " + std::to_string(f));
  }
  void RemoveSourceSkin(const char* skin) override { calls.push_back(std::string("remove ") + skin); }

  // Calls that begin with the prefix, in recorded order. Only position 0 counts, so "load" doesn't
  // pick up "unload" lines.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

// A table of small items plus the skins their meshes offer. The table is declared before the
// adapter built on it, because members are initialised in declaration order.
struct Dressing : ::testing::Test {
  void Item(int32_t id, const char* model, int32_t offset = 0) {
    auto r = std::make_unique<SItemRecord>();
    r->Index = id;
    r->Model = model;
    r->TextureOffset = offset;
    table.Put(std::move(r));
  }
  void SetUp() override {
    Item(501, "501");
    Item(7002, "7002");
    Item(1203, "1203", 4);
    Item(2100, "2100");
    Item(3300, "3300");
    Item(30005, "30005", 2);
    Item(4400, "4400");
    Item(9000, "");
    rec.skins["501"] = {"skinHead", "skinHair", "newFace"};
    rec.skins["1203"] = {"skinCloth"};  // no "skinUpper"
    rec.skins["2100"] = {"skinLower", "skinTrousers"};
    // Shoes are looked up as two sub-hierarchies, the model name with L and R, so each half has
    // its own skins.
    rec.skins["3300L"] = {"skinShoesL", "skinFootL"};
    rec.skins["3300R"] = {"skinShoesR", "skinFootR"};
    rec.skins["4400"] = {"skinAccFace", "skinAccFace_B"};
  }
  CItemTable table;
  CItemTableAppearance items{table};
  Recorder rec;
};

// Fills the slots from the left and leaves the rest 0, meaning empty. The list must not be longer
// than the slot array.
AppearanceSlots Slots(std::initializer_list<uint32_t> ids) {
  AppearanceSlots s{};
  size_t i = 0;
  for (uint32_t id : ids) s[i++] = id;
  return s;
}

TEST_F(Dressing, PlayerOutfitHangsTexturesAndGivesBack) {
  CAppearance a;
  a.Dress(Slots({501, 7002, 1203, 2100, 3300, 0, 4400, 30005, 0, 0, 0, 0}), items, rec, true);
  // The hanging order is upper, lower, hair, accessory, not the slot order. Upper and lower share
  // the "top" bone, and only the accessory carries the rs2 flag.
  EXPECT_EQ(rec.Matching("hang"), (std::vector<std::string>{"hang 1203 top", "hang 2100 top", "hang 501 head",
                                                            "hang 4400 head rs2"}));
  EXPECT_EQ(rec.Matching("halves"), std::vector<std::string>{"halves 3300"});
  // The effect number is the model number plus the texture offset: 30005 + 2 = 30007.
  EXPECT_EQ(rec.Matching("effect"), std::vector<std::string>{"effect 30007 item"});
  // Skin tones come first, then the garments. The face model 7002 ends in 2, which selects
  // bodyB.dds. Model 1203 has offset 4, so its texture is 1207 padded to 01207, and it gets no
  // body line because its mesh lacks that skin.
  EXPECT_EQ(rec.Matching("tex"),
            (std::vector<std::string>{"tex 501/body bodyB.dds", "tex 2100/body bodyB.dds",
                                      "tex 3300L/body bodyB.dds", "tex 3300R/body bodyB.dds", "tex 501/hair 00501",
                                      "tex 1203/upper 01207", "tex 2100/lower 02100", "tex 3300L/shoes 03300",
                                      "tex 3300R/shoes 03300", "tex 4400/ACC_FACE 04400",
                                      "tex 4400/ACC_FACE_B 04400"}));
  EXPECT_EQ(rec.Matching("anim"), std::vector<std::string>{"anim 501/face 7002.dds 10"});
  // No "skinUpper" on the upper model: no clone, no removal of it.
  for (const auto& c : rec.Matching("remove")) EXPECT_NE(c, "remove skinUpper");
  // Handles count from 0, so the face shader was the third one cloned.
  EXPECT_EQ(a.ExpressionShader(), 2);
  rec.calls.clear();
  a.Undress(items, rec);
  // Each loaded item is given back once, in a fixed order that differs from the slot order.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"unload 2100", "unload 501", "unload 3300", "unload 1203",
                                                 "unload 7002", "unload 4400", "unload 30005"}));
  rec.calls.clear();
  a.Undress(items, rec);  // nothing twice
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(Dressing, SharedSlotsLoadAndHangOnce) {
  CAppearance a;
  // One piece in upper and lower, shoes equal to lower, pr equal to upper.
  a.Dress(Slots({501, 7002, 1203, 1203, 1203, 1203, 0, 0, 0, 0, 0, 0}), items, rec, false);
  // Item 1203 fills four slots but is loaded and hung once; as shoes it adds no halves, because it
  // is the same piece as the lower.
  EXPECT_EQ(rec.Matching("hang"), (std::vector<std::string>{"hang 1203 top", "hang 501 head"}));
  EXPECT_TRUE(rec.Matching("halves").empty());
  EXPECT_EQ(rec.Matching("load 1203").size(), 1u);
}

TEST_F(Dressing, MissingIdsTokensAndBonesAreEmptySlots) {
  CAppearance a;
  rec.noBones = {"head"};
  // 99999999: outside the table; 12345: no record; 9000: no model.
  a.Dress(Slots({12345, 99999999, 9000, 2100, 0, 0, 0, 0, 77, 0, 0, 0}), items, rec, true);
  EXPECT_EQ(rec.Matching("hang"), std::vector<std::string>{"hang 2100 top"});
  // Ids without a record never reach the loader. Item 9000 has a record but no model, so its load
  // is tried and refused, and the undressing below must not unload it.
  EXPECT_EQ(rec.Matching("load"), (std::vector<std::string>{"load ", "load 2100"}));
  // Without a face record the tone is the first one.
  EXPECT_EQ(rec.Matching("tex 2100/body"), std::vector<std::string>{"tex 2100/body bodyW.dds"});
  rec.calls.clear();
  a.Undress(items, rec);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"unload 2100"});

  EXPECT_EQ(ParseAppearanceText(u"1 2 3"), Slots({1, 2, 3}));
  // Runs of spaces count as one separator. A token that isn't a number, or is too large for 32
  // bits, becomes 0 but still takes its slot, so the 4 lands in the fourth.
  EXPECT_EQ(ParseAppearanceText(u"  7  x8 99999999999 4"), Slots({7, 0, 0, 4}));
  // There are twelve slots; the thirteenth number is dropped.
  EXPECT_EQ(ParseAppearanceText(u"1 2 3 4 5 6 7 8 9 10 11 12 13"), Slots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(AppearanceRules, SkinToneAndGarmentNames) {
  // The last character of the face model picks the tone: 2 gives bodyB, 3 gives bodyD. A letter, a
  // digit without a tone such as 7, or an empty name falls back to bodyW.
  EXPECT_EQ(SkinToneTexture("7002"), "bodyB.dds");
  EXPECT_EQ(SkinToneTexture("700a"), "bodyW.dds");
  EXPECT_EQ(SkinToneTexture("7003"), "bodyD.dds");
  EXPECT_EQ(SkinToneTexture("7007"), "bodyW.dds");
  EXPECT_EQ(SkinToneTexture(""), "bodyW.dds");
  SItemRecord r;
  r.Model = "1203";
  r.TextureOffset = 4;
  EXPECT_EQ(GarmentTexture(r), "01207");
  r.Model = "123456";
  r.TextureOffset = 0;
  // Five digits is a minimum width, so a six-digit number is kept whole.
  EXPECT_EQ(GarmentTexture(r), "123456");
}

}  // namespace
