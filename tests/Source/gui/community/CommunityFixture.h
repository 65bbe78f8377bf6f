/*
 * Gives each community test a player it can shape by hand: SetUp builds a data manager and
 * TearDown destroys it, while Character and Own write straight into the first character's record
 * and inventory. The string table answers both the GUI's lookups and the expected texts, so a test
 * compares ids rather than wording. The figure resolver and the picture check stand apart from the
 * fixture and serve tests of models and pop-ups.
 */
#pragma once
// The GUI state with the program's string table and a data manager whose
// current character is set, for the community screens' tests.
#include <string>
#include <vector>

#include "Engine/gui/GuiScheme.h"
#include "Engine/render/ImageFile.h"
#include "Platform/ByteOrder.h"
#include "Platform/ResourceLibrary.h"
#include "Source/gui/GuiStateFixture.h"
#include "data/GameDataManager.h"
#include "data/InventoryItem.h"
#include "gui/GuiCharacter.h"

class CommunityTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    table.LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll");
    SGuiServices s;
    // The callback captures this and reads the fixture's own table, so it is valid only while the
    // test object lives.
    s.GetResString = [this](int id) {
      char16_t buf[1024] = {};
      table.LoadStringW(static_cast<uint32_t>(id), buf, 1024);
      return std::u16string(buf);
    };
    SetGuiServices(s);
    data = new CGameDataManager(std::string(YB_SOURCE_DIR));
    data->m_Account.m_iCurCharacter = 0;
    Character(7001, u"Striker", -1);
  }
  void TearDown() override {
    delete data;
    g_pGameDataManager = nullptr;
    GuiStateTest::TearDown();
  }
  SCharacterRecord& Me() { return data->m_Account.m_aCharacters[0]; }
  // Writes the raw little-endian record: id at 0, 32 UTF-16 units of name from 4, club at 1056,
  // class at 1080. The name field is padded with zeros, so a shorter name leaves nothing of an
  // older one; a longer one is cut at 32 units.
  void Character(int32_t id, const std::u16string& name, int32_t club, int8_t cls = 0) {
    uint8_t* d = Me().m_aData;
    yb::StoreLE<int32_t>(d, id);
    for (size_t i = 0; i < 32; ++i) yb::StoreLE<uint16_t>(d + 4 + 2 * i, i < name.size() ? name[i] : 0);
    yb::StoreLE<int32_t>(d + 1056, club);
    d[1080] = static_cast<uint8_t>(cls);
  }
  // Item and container slot are joined by the serial. Two calls with the default bag and position
  // keep both items in the map, but the slot then names only the later serial.
  void Own(uint32_t serial, uint32_t item, int16_t count, uint8_t bag = 17, uint16_t position = 100) {
    SInventoryItem it;
    it.SetObjectId(serial);
    it.SetItemId(item);
    it.SetCount(count);
    it.SetBag(bag);
    it.SetPosition(position);
    Me().m_mapInventory[serial] = it;
    Me().m_aContainers[0][bag][position] = serial;
  }
  std::u16string Text(int id) const {
    char16_t buf[1024] = {};
    table.LoadStringW(static_cast<uint32_t>(id), buf, 1024);
    return buf;
  }

  yb::ResourceLibrary table;
  CGameDataManager* data = nullptr;
};

// Figure resources that take the base look as it is and load nothing, so a
// figure's parts show which look it was built from.
struct CLookResolver : IGuiFigureResources {
  bool LoadGroup(uint32_t) override { return false; }
  void UnloadGroup(uint32_t) override {}
  bool AttachModel(BrelNode&, const char*, uint32_t, const char*) override { return false; }
  bool AttachEffect(BrelNode&, const char*, uint32_t) override { return false; }
  void ResolveBase(const int32_t* ids, int32_t* slots) override {
    // Only empty slots are filled: a slot of 0 with base id 3000 becomes 3000, one already holding
    // 4001 keeps it.
    for (int i = 0; i < kFigurePartCount; ++i)
      if (slots[i] == 0) slots[i] = ids[i];
  }
  void ResolveOwned(const int32_t*, int32_t*) override {}
  const SItemRecord* FindItem(uint32_t) override { return nullptr; }
  BrelShaderPtr ApplySkin(BrelNode&, const std::vector<SSkinRole>&) override { return BrelShaderPtr(); }
};

// Whether an image reference names a cell of a shipped image set with no
// see-through pixel (a pop-up's ground that hides what lies under it).
inline bool PictureIsOpaque(const std::string& ref, std::string& why) {
  std::string set, image;
  BRELGUI::SImageRect r;
  if (!BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) || !BRELGUI::CSchemeManager::Get().GetImage(set, image, r)) {
    why = "\"" + ref + "\" is in no image set";
    return false;
  }
  const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset(set);
  std::string folder = s && !s->folder.empty() ? s->folder : std::string("Resource/gui");
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  yb::render::Image img;
  if (!s || !yb::render::LoadImageFile(folder + "/" + s->imageFile, img, why)) return false;
  int clear = 0;
  // Alpha is the fourth byte of a pixel: in a picture 100 wide, pixel (2, 1) has it at (1 * 100 +
  // 2) * 4 + 3 = 411.
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < img.height; ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < img.width; ++x)
      clear += img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 3] < 255;
  why = "\"" + ref + "\" has " + std::to_string(clear) + " see-through pixels";
  return clear == 0;
}
