#pragma once
// What the shop screens' tests share: a recorded item client, a data
// manager with a few items and prices, and the current character.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/gui/GuiStateFixture.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/render/ImageFile.h"
#include "Platform/ByteOrder.h"
#include "data/GameDataManager.h"
#include "gui/shop/ShopCommon.h"
#include "net/client/ScreenInterfaces.h"

// The pixels of the shipped picture a widget shows, which must be drawn at
// least as fine as the widget shows it on the 800 x 600 GUI and in its
// shape (words in it would be blurred or squeezed otherwise); empty with
// why when it is not.
inline std::string PictureShownAtItsSize(const std::string& widget, std::string& why) {
  const std::string ref = GuiQuery::GetProperty(widget, "Image");
  std::string set, image;
  BRELGUI::SImageRect cell;
  const BRELGUI::CWindow* w = GuiQuery::FindWidget(widget);
  if (!w || !BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) ||
      !BRELGUI::CSchemeManager::Get().GetImage(set, image, cell)) {
    why = widget + ": \"" + ref + "\" is in no image set";
    return {};
  }
  const BRELGUI::SRect r = w->GetAbsRect();
  if (cell.w < r.w - 0.5f || cell.h < r.h - 0.5f || std::abs(cell.w / cell.h - r.w / r.h) > 0.1f * r.w / r.h) {
    why = widget + ": " + ref + " is " + std::to_string(cell.w) + " x " + std::to_string(cell.h) + ", shown " +
          std::to_string(r.w) + " x " + std::to_string(r.h);
    return {};
  }
  const BRELGUI::SImageset* s = BRELGUI::CSchemeManager::Get().GetImageset(set);
  std::string folder = s->folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  yb::render::Image img;
  if (!yb::render::LoadImageFile(folder + s->imageFile, img, why)) return {};
  if (cell.x + cell.w > static_cast<float>(img.width) || cell.y + cell.h > static_cast<float>(img.height)) {
    why = widget + ": " + ref + " lies outside its picture";
    return {};
  }
  std::string pixels;
  for (int y = static_cast<int>(cell.y); y < static_cast<int>(cell.y + cell.h); ++y)
    pixels.append(reinterpret_cast<const char*>(img.rgba.data()) + (static_cast<size_t>(y) * img.width + static_cast<size_t>(cell.x)) * 4,
                  static_cast<size_t>(cell.w) * 4);
  return pixels;
}

// The widget's picture shown at its size and unlike each one noted in
// shownBy (pixels -> what showed them) before; noted as `what`.
inline void ExpectOwnPictureAtItsSize(const std::string& widget, const std::string& what,
                                      std::map<std::string, std::string>& shownBy) {
  std::string why;
  const std::string pixels = PictureShownAtItsSize(widget, why);
  EXPECT_FALSE(pixels.empty()) << why;
  if (pixels.empty()) return;
  const auto [first, fresh] = shownBy.emplace(pixels, what);
  EXPECT_TRUE(fresh) << what << " is drawn as " << first->second;
}

// The menu bar's caption over the big star, once a person has clicked
// into the open screen (which brings the screen in front of the bar):
// drawn after every shown widget under it, the caption itself shown.
inline void ExpectStarPointsCaptionOnTop(const std::string& clicked) {
  EXPECT_TRUE(GuiQuery::Click(clicked)) << clicked;
  const BRELGUI::CWindow* caption = GuiQuery::FindWidget("gui_menu_bigstar_caption");
  ASSERT_NE(caption, nullptr);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_menu_bigstar_caption"));
  const BRELGUI::SRect c = caption->GetAbsRect();
  bool drawn = false;
  for (const BRELGUI::CWindow* w : BRELGUI::CGuiSystem::Get().CollectDrawList()) {
    if (w == caption) {
      drawn = true;
      continue;
    }
    const BRELGUI::SRect r = w->GetAbsRect();
    const bool under = r.x < c.x + c.w && c.x < r.x + r.w && r.y < c.y + c.h && c.y < r.y + r.h;
    if (drawn && under && !caption->IsAncestorOf(w)) ADD_FAILURE() << w->GetName() << " is drawn over the caption";
  }
  EXPECT_TRUE(drawn);
}

// The star-point figure the menu bar shows after its next frame.
inline std::string MenuStarPointFigure(CGUISystem& gui) {
  if (CStage* menu = gui.GetStage(GUI_STAGE_MENU)) menu->Update();
  return GuiQuery::GetText("gui_menu_bigstar_figure");
}

struct CShopRecorder : IShopClient {
  std::vector<std::string> sent;
  int32_t pending = 0;
  void Note(const std::string& s) { sent.push_back(s); }
  static std::string S(int64_t v) { return std::to_string(v); }
  void SendBuyItem(uint16_t shop, uint32_t item, uint16_t key, uint8_t currency, uint16_t amount) override {
    Note("buy " + S(shop) + " " + S(item) + " " + S(key) + " " + S(currency) + " " + S(amount));
  }
  void SendDropItem(uint32_t serial) override { Note("drop " + S(serial)); }
  void SendEquipItem(uint16_t key, uint32_t serial) override { Note("equip " + S(key) + " " + S(serial)); }
  void SendUnloadItem(uint16_t slot, uint16_t key) override { Note("unload " + S(slot) + " " + S(key)); }
  void SendOpenPackage(uint32_t serial) override { Note("open " + S(serial)); }
  void SendMoveItem(uint32_t serial, uint16_t key) override { Note("move " + S(serial) + " " + S(key)); }
  void SendSeparateItem(uint32_t serial, uint16_t key, uint16_t count) override {
    Note("split " + S(serial) + " " + S(key) + " " + S(count));
  }
  void SendStackUpItem(uint32_t serial, uint32_t target) override { Note("stack " + S(serial) + " " + S(target)); }
  void SendUseItem(uint32_t serial) override { Note("use " + S(serial)); }
  void SendUseItemToChar(uint32_t serial, uint32_t character) override { Note("usechar " + S(serial) + " " + S(character)); }
  void SendGetCharIdByName(const std::u16string& name) override { Note("charid " + std::string(name.begin(), name.end())); }
  void SendRequestBalance(uint32_t character) override { Note("balance " + S(character)); }
  int32_t PendingRequests() const override { return pending; }
  std::map<uint32_t, SShopRecord> records;  // what the server sent before the screen opened
  const std::map<uint32_t, SShopRecord>& ShopRecords() const override { return records; }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(sent);
    return out;
  }
};

class ShopScreenTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    data = new CGameDataManager();
    data->m_Account.m_iCurCharacter = 0;
    yb::StoreLE<int32_t>(Me().m_aData, 7001);
    shop::CharacterFields::SetSex(Me(), 1);
    SGuiServices s;
    // Texts are "#id" except the formats the tests fill.
    s.GetResString = [](int id) -> std::u16string {
      switch (id) {
        case 1304: return u" days";
        case 1337: return u"You deccreased %s manner point by 5";
        case 1366: return u"Your %s attribute increased %d experience.";
        case 1367: return u"Congratulations! Your %s attribute upgraded to Lv %d.";
        case 1368: return u"You %s attribute already reached the maximum.";
        case 1370: return u"heart";
        case 1311: return u"%d star point are needed to learn this. Do you want to learn it?";
        default: break;
      }
      const std::string t = "#" + std::to_string(id);
      return std::u16string(t.begin(), t.end());
    };
    s.LoadItemIcon = [this](int32_t id, std::string& icon) {
      ++iconLoads[id];
      icon = "icon" + std::to_string(id);
      return true;
    };
    s.UnloadItemIcon = [this](int32_t id) { --iconLoads[id]; };
    SetGuiServices(s);
  }
  void TearDown() override {
    delete data;
    g_pGameDataManager = nullptr;
    GuiStateTest::TearDown();
  }
  SCharacterRecord& Me() { return data->m_Account.m_aCharacters[0]; }
  // An item of the table; prices are "PAYMENT:PRICE" elements of VIP 0.
  SItemRecord& AddItem(int32_t id, int32_t type, uint16_t equip = 0, const std::vector<std::pair<int, std::string>>& prices = {},
                       int32_t reqSex = 0) {
    auto r = std::make_unique<SItemRecord>();
    r->Index = id;
    r->Name = ("Item" + std::to_string(id)).c_str();
    r->Type = type;
    r->Equip = equip;
    r->ReqSex = reqSex;
    r->CanExchange = true;
    r->Icon = ("icon" + std::to_string(id)).c_str();
    for (const auto& [payment, text] : prices) {
      SItemPrice p;
      p.PAYMENT = payment;
      p.PRICE = text.c_str();
      r->Prices[0].push_back(p);
    }
    SItemRecord& ref = *r;
    data->m_apItems.Put(std::move(r));
    return ref;
  }
  // An owned item at a bag key of its type.
  void Own(uint32_t serial, uint32_t itemId, uint8_t type, int32_t key, int16_t count = 1) {
    SInventoryItem item;
    item.SetObjectId(serial);
    item.SetItemId(itemId);
    item.SetBag(type);
    item.SetCount(count);
    item.SetPosition(static_cast<uint16_t>(key));
    Me().m_mapInventory[serial] = item;
    Me().m_aContainers[0][type][key] = serial;
  }
  static ItemBlockBytes Block(uint32_t serial, uint32_t itemId, uint8_t type) {
    ItemBlockBytes b{};
    yb::StoreLE<uint32_t>(b.data(), serial);
    yb::StoreLE<uint32_t>(b.data() + 4, itemId);
    b[14] = type;
    return b;
  }

  CGameDataManager* data = nullptr;
  CShopRecorder client;
  std::map<int32_t, int> iconLoads;
};
