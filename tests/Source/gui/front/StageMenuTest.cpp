// The main menu bar: opening menu ids, the balance digits, the group slide,
// invitations and the star gauge's numbers, with a recorded client.
#include <cmath>
#include <functional>
#include <cstdio>
#include <set>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelVec2.h"
#include "Source/gui/GuiStateFixture.h"
#include "Platform/ByteOrder.h"
#include "Platform/UrlOpener.h"
#include "gui/GuiServices.h"
#include "gui/StageModel.h"
#include "gui/TipsPanel.h"
#include "gui/front/StageLobbyScreens.h"
#include "gui/front/StageMenu.h"

namespace {

struct CMenuRecorder : IMenuClient {
  SBalance balance;
  bool character = true;
  uint32_t privacy = 0;
  std::map<std::u16string, int> relations;
  float rate = 1.0f;
  std::vector<std::string> sent;

  bool Balance(SBalance& out) const override {
    out = balance;
    return character;
  }
  void ApplySelfBalance(int32_t c, int32_t s, int32_t f) override {
    if (c != -1) balance.coins = c;
    if (s != -1) balance.starPoints = s;
    if (f != -1) balance.fullStars = static_cast<uint16_t>(f);
  }
  uint32_t PrivacyFlags() const override { return privacy; }
  int RelationByName(const std::u16string& n) const override {
    auto it = relations.find(n);
    return it == relations.end() ? 0 : it->second;
  }
  float StarPointRate() const override { return rate; }
  std::string MapName(int16_t id) const override { return "map " + std::to_string(id); }
  void SendAcceptInvite(uint16_t serial) override { sent.push_back("accept " + std::to_string(serial)); }
  void SendUnreadyIfReady() override { sent.push_back("unready"); }
};

std::array<uint8_t, 80> Invite(uint16_t serial, int32_t size, int16_t map, uint16_t mode) {
  std::array<uint8_t, 80> r{};
  yb::StoreLE<uint16_t>(r.data() + 70, serial);
  yb::StoreLE<int32_t>(r.data() + 72, size);
  yb::StoreLE<int16_t>(r.data() + 76, map);
  yb::StoreLE<uint16_t>(r.data() + 78, mode);
  return r;
}

class StageMenuTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    SetMenuClient(&client);
    menu = dynamic_cast<CStageMenu*>(gui->GetStage(GUI_STAGE_MENU));
    ASSERT_NE(menu, nullptr);
    gui->OpenStage(GUI_STAGE_MENU, 0);
  }
  void TearDown() override {
    SetMenuClient(nullptr);
    GuiStateTest::TearDown();
  }
  std::string Digit(const char* prefix, int d) {
    return GuiQuery::GetProperty(std::string(prefix) + std::to_string(d), "Image");
  }
  CMenuRecorder client;
  CStageMenu* menu = nullptr;
};

TEST_F(StageMenuTest, BalanceDigitsLeaveLeadingZerosBlankAndClampTheirRange) {
  struct Case {
    int32_t coins;
    uint16_t empty;
    std::vector<std::string> coinDigits;  // units first
    std::string emptyUnits, emptyTens;
  };
  const std::string blank = "set:Default image:image";
  const Case cases[] = {
      {123, 0, {"set:menu_01 image:3", "set:menu_01 image:2", "set:menu_01 image:1", blank}, "set:menu_01 image:0", blank},
      {0, 1, {"set:menu_01 image:0", blank}, "set:menu_01 image:0", blank},
      {150000000, 10001, {"set:menu_01 image:9", "set:menu_01 image:9"}, "set:menu_01 image:9", "set:menu_01 image:9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    client.balance.coins = c.coins;
    client.balance.emptyStars = c.empty;
    menu->Update();
    for (size_t d = 0; d < c.coinDigits.size(); ++d) EXPECT_EQ(Digit("gui_menu_money_", static_cast<int>(d + 1)), c.coinDigits[d]);
    EXPECT_EQ(Digit("gui_menu_empty_", 1), c.emptyUnits);
    EXPECT_EQ(Digit("gui_menu_empty_", 2), c.emptyTens);
  }
  EXPECT_EQ(Digit("gui_menu_money_", 8), "set:menu_01 image:9");
  // Every figure the bar paints is a picture of the shipped image sets.
  for (int d = 0; d <= 9; ++d) {
    std::string set, image;
    BRELGUI::SImageRect r;
    const std::string ref = "set:menu_01 image:" + std::to_string(d);
    EXPECT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) &&
                BRELGUI::CSchemeManager::Get().GetImage(set, image, r) && r.w > 0)
        << ref;
  }
}

// The star points read as a figure after their caption, from the first
// frame (a balance of 0 too) and again whenever the balance changes.
TEST_F(StageMenuTest, TheStarPointsShowAsAFigureThatFollowsTheBalance) {
  const struct {
    int32_t points;
    const char* shown;
  } cases[] = {{0, "0"}, {6000, "6000"}, {29999, "29999"}, {30000, "30000"}, {1000, "1000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    client.balance.starPoints = c.points;
    menu->Update();
    EXPECT_EQ(GuiQuery::GetText("gui_menu_bigstar_figure"), c.shown);
  }
  // On the caption's line just after it, in the bar's foot after the mail
  // button: the star (the gauge's fill) and the mail button uncovered, and
  // nothing above the star's top, where the screens' panels end.
  EXPECT_TRUE(GuiQuery::IsVisible("gui_menu_bigstar_figure"));
  const BRELGUI::CWindow* figure = GuiQuery::FindWidget("gui_menu_bigstar_figure");
  const BRELGUI::CWindow* caption = GuiQuery::FindWidget("gui_menu_bigstar_caption");
  const BRELGUI::CWindow* star = GuiQuery::FindWidget("gui_menu_empty_bigstar");
  const BRELGUI::CWindow* mail = GuiQuery::FindWidget("gui_menu_button_mail");
  ASSERT_TRUE(figure && caption && star && mail);
  const BRELGUI::SRect f = figure->GetAbsRect(), c = caption->GetAbsRect(), s = star->GetAbsRect(),
                       m = mail->GetAbsRect();
  EXPECT_FLOAT_EQ(f.y, c.y);
  EXPECT_GE(f.x, c.x + c.w);
  EXPECT_LT(f.x - (c.x + c.w), 8.0f);
  EXPECT_GE(c.x, m.x + m.w);
  EXPECT_GE(c.x, s.x + s.w);
  EXPECT_GE(c.y, s.y);
  EXPECT_LE(c.y + c.h, s.y + s.h);
  // Its own mark before the caption: the shop's star piece, a picture of
  // the shipped sets, on the caption's line.
  const BRELGUI::CWindow* icon = GuiQuery::FindWidget("gui_menu_bigstar_icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(GuiQuery::GetProperty("gui_menu_bigstar_icon", "Image"), "set:shop_07 image:icon_part");
  {
    std::string set, image;
    BRELGUI::SImageRect r;
    EXPECT_TRUE(BRELGUI::CSchemeManager::ParseImageRef("set:shop_07 image:icon_part", set, image) &&
                BRELGUI::CSchemeManager::Get().GetImage(set, image, r) && r.w > 0);
  }
  const BRELGUI::SRect i = icon->GetAbsRect();
  EXPECT_FLOAT_EQ(i.y, c.y);
  EXPECT_LE(i.x + i.w, c.x + 0.5f);
  EXPECT_LT(c.x - (i.x + i.w), 8.0f);
  EXPECT_GE(i.x, m.x + m.w);
  // The room's buttons take that corner (from 0.5596 of the width): with
  // the room's row the plate stands over the big star and the mail
  // button, whole and shown, and comes back to the foot after.
  gui->m_nFlags |= 1u << 25;
  menu->Update();
  const float width = GuiQuery::FindWidget("gui_menu")->GetAbsRect().w;
  for (const char* name : {"gui_menu_bigstar_icon", "gui_menu_bigstar_caption", "gui_menu_bigstar_figure"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(GuiQuery::IsVisible(name));
    const BRELGUI::SRect r = GuiQuery::FindWidget(name)->GetAbsRect();
    EXPECT_LE(r.y + r.h, s.y + 0.5f);
    EXPECT_GE(r.x, s.x - 0.5f);
    EXPECT_LE(r.x + r.w, 0.5596f * width);
  }
  gui->m_nFlags &= ~(1u << 25);
  menu->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_menu_bigstar_figure"));
  EXPECT_FLOAT_EQ(GuiQuery::FindWidget("gui_menu_bigstar_figure")->GetAbsRect().y, f.y);
  EXPECT_FLOAT_EQ(GuiQuery::FindWidget("gui_menu_bigstar_icon")->GetAbsRect().x, i.x);
}

// Each figure of the bar is captioned with the name its tooltip gives it,
// from the string table; the empty stars' box goes with their figure (the
// room hides it).
TEST_F(StageMenuTest, TheFiguresCaptionsComeFromTheStringTable) {
  UseTextsAndMatchRoot({{20001, u"Full star"}, {20002, u"Coin"}, {20003, u"Empty stars"}, {5131, u"Star points"}});
  menu->Init();
  EXPECT_EQ(GuiQuery::GetTextW("gui_menu_money_caption"), u"Coin");
  EXPECT_EQ(GuiQuery::GetTextW("gui_menu_empty_caption"), u"Empty stars");
  EXPECT_EQ(GuiQuery::GetTextW("gui_menu_star_caption"), u"Full star");
  EXPECT_EQ(GuiQuery::GetTextW("gui_menu_bigstar_caption"), u"Star points");
  gui->m_nFlags |= 1u << 24;
  menu->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_menu_empty_box"));
  gui->m_nFlags &= ~(1u << 24);
  menu->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_menu_empty_box"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_menu_empty_caption"));
}

// The row button of the screen shown is held pushed, the rest give their
// look back to the pointer: of the three shops the one open, and the coach,
// the store, the wardrobe's first tab as they show.
// A pop-up open over the screen (status, friends, replays, options, GM mail,
// the mailbox) holds its own button instead: the bar names what one sees.
TEST_F(StageMenuTest, TheRowButtonOfTheShownScreenIsHeldPushed) {
  const struct {
    int stage, shopKind, popup;  // popup -1: none
    const char* pushed;          // nullptr: none
  } cases[] = {
      {GUI_STAGE_COMMON_SHOP, 33, -1, "gui_menu_button2_1"},
      {GUI_STAGE_COMMON_SHOP, 35, -1, "gui_menu_button2_3"},
      {GUI_STAGE_ACTIONCOACH, 6, -1, "gui_menu_button2_0"},
      {GUI_STAGE_ITEMSTORE, 3, -1, "gui_menu_button2_5"},
      {GUI_STAGE_CLOTH, 0, -1, "gui_menu_button1_2"},
      {GUI_STAGE_ROOMLIST, 0, -1, nullptr},
      {GUI_STAGE_CLUB, 0, -1, "gui_menu_button0_5"},
      {GUI_STAGE_BACKPACK, 0, GUI_STAGE_STATUS, "gui_menu_button0_0"},
      {GUI_STAGE_ROOMLIST, 0, GUI_STAGE_FRIENDLIST, "gui_menu_button0_3"},
      {GUI_STAGE_ITEMSTORE, 3, GUI_STAGE_REPLAY, "gui_menu_button0_4"},
      {GUI_STAGE_CLUB, 0, GUI_STAGE_MAILBOX, "gui_menu_mail_normal"},
      {GUI_STAGE_CLUB, 0, GUI_STAGE_OPTION, "gui_menu_button0"},
      {GUI_STAGE_LOTTERY, 0, GUI_STAGE_GMMAIL, "gui_menu_button1"},
  };
  std::vector<std::string> names = {"gui_menu_button0", "gui_menu_button1", "gui_menu_mail_normal",
                                    "gui_menu_mail_new"};
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 7; ++i) names.push_back("gui_menu_button" + std::to_string(g) + "_" + std::to_string(i));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pushed ? c.pushed : "none");
    gui->m_nCurrentStage = c.stage;
    gui->m_nShopKind = c.shopKind;
    gui->m_nFlags = (1u << 21) | (c.popup >= 0 ? CGUISystem::StageFlagBit(c.popup) : 0u);
    menu->Update();
    for (const std::string& name : names) {
      const bool held = c.pushed && (name == c.pushed || (c.popup == GUI_STAGE_MAILBOX && name == "gui_menu_mail_new"));
      EXPECT_EQ(GuiQuery::GetProperty(name, "MandatoryStateImagery"), held ? "Pushed" : "") << name;
    }
  }
  // The quests page shows under the status button.
  gui->m_nCurrentStage = GUI_STAGE_BACKPACK;
  gui->m_nFlags = 1u << 21;
  gui->SetStageFlag(GUI_STAGE_QUEST, true);
  menu->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_menu_button0_0", "MandatoryStateImagery"), "Pushed");
  EXPECT_EQ(GuiQuery::GetProperty("gui_menu_button1_4", "MandatoryStateImagery"), "");
}

// Over the room the row is covered while a pop-up is open: the pop-up's own
// button is held pushed and the others do not take the click (the cover
// does), so Items while Skills shows reads as refused, not lost.
TEST_F(StageMenuTest, TheRoomRowHoldsTheOpenPopupsButton) {
  const struct {
    int stage, shopKind;
    const char* pushed;  // nullptr: none
  } cases[] = {
      {GUI_STAGE_ROOM_SKILL, 0, "gui_menu_button_sp_2"}, {GUI_STAGE_ROOM_ITEM, 0, "gui_menu_button_sp_3"},
      {GUI_STAGE_STATUS, 0, "gui_menu_button_sp_0"},     {GUI_STAGE_ROOM_CLOTH, 36, "gui_menu_button_sp_1"},
      {GUI_STAGE_ROOM_CLOTH, 37, "gui_menu_button_sp_4"}, {-1, 0, nullptr},
  };
  gui->m_nCurrentStage = GUI_STAGE_ROOM;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pushed ? c.pushed : "none");
    gui->m_nFlags = (1u << 21) | (1u << 25) | (c.stage >= 0 ? CGUISystem::StageFlagBit(c.stage) : 0u);
    gui->m_nShopKind = c.shopKind;
    menu->Update();
    for (int i = 0; i < 5; ++i) {
      const std::string name = "gui_menu_button_sp_" + std::to_string(i);
      EXPECT_EQ(GuiQuery::GetProperty(name, "MandatoryStateImagery"), c.pushed && name == c.pushed ? "Pushed" : "")
          << name;
      // One of the bar's two covers takes the click.
      if (c.pushed) EXPECT_NE(GuiQuery::HitAtCentre(name).find("_cover"), std::string::npos) << name;
    }
  }
}

// A veiled button says why a click on it does nothing: the pointer moving
// on it, over the room's row or the bar, brings the tip naming the open
// window's Close. The pointer resting where the veil came up (under the
// click that opened the window) and the veil of the bar's own group slide
// (no window open) stay silent.
TEST_F(StageMenuTest, TheVeiledButtonsSayToCloseTheOpenWindowFirst) {
  UseShippedTexts();
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  const struct {
    uint32_t flags;
    const char* button;
    bool tip;
  } cases[] = {
      {(1u << 21) | (1u << 25) | CGUISystem::StageFlagBit(GUI_STAGE_STATUS), "gui_menu_button_sp_2", true},
      {(1u << 21) | (1u << 25) | CGUISystem::StageFlagBit(GUI_STAGE_ROOM_SKILL), "gui_menu_button_sp_3", true},
      {(1u << 21) | (1u << 25) | CGUISystem::StageFlagBit(GUI_STAGE_ROOM_ITEM), "gui_menu_button_sp_4", true},
      {(1u << 21) | 0x4u, "gui_menu_button0", false},
  };
  gui->m_nCurrentStage = GUI_STAGE_ROOM;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    gui->m_nFlags = (1u << 21) | (1u << 25);  // no window open: no veil
    menu->Update();
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(c.button, x, y));
    BRELGUIX::InjectMousePosition(x, y);  // the pointer rests there before the veil
    gui->m_nFlags = c.flags;
    menu->Update();
    if (!c.tip) {  // the group slide's veil
      BRELGUIX::CWidget("gui_menu_anime_cover").SetVisible(true);
      BRELGUIX::CWidget("gui_menu_button_cover").SetVisible(true);
    }
    ASSERT_NE(GuiQuery::HitAtCentre(c.button).find("_cover"), std::string::npos);
    // (A bar button's own tip, from before the veil, may show: not these words.)
    const auto says = [&] {
      return tips->IsTipShown() &&
             GuiQuery::GetTextW("gui_tips_text") == u"Close this window first (its Close button), then open another.";
    };
    for (int i = 0; i < 15; ++i) global->Update();
    EXPECT_FALSE(says()) << "resting on the veil";
    BRELGUIX::InjectMousePosition(x + 2.0f, y);
    for (int i = 0; i < 15; ++i) global->Update();
    EXPECT_EQ(says(), c.tip);
    BRELGUIX::InjectMousePosition(1.0f, 700.0f);
    for (int i = 0; i < 15; ++i) global->Update();
    EXPECT_FALSE(tips->IsTipShown());
  }
}

// The wardrobe's Back gives the row its look back: the room list it returns
// to holds no row button pushed.
TEST_F(StageMenuTest, TheWardrobesBackReleasesItsRowButton) {
  gui->OpenStage(GUI_STAGE_ROOMLIST, 0);
  menu->OpenStage(31);
  ASSERT_EQ(gui->m_nCurrentStage, GUI_STAGE_CLOTH);
  gui->GetStage(GUI_STAGE_CLOTH)->OnCameraAnimaionOver(0);
  menu->Update();
  gui->GetStage(GUI_STAGE_CLOTH)->Update();  // its first paint puts the sets panel away
  EXPECT_EQ(GuiQuery::GetProperty("gui_menu_button1_2", "MandatoryStateImagery"), "Pushed");
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_back")) << GuiQuery::HitAtCentre("gui_cloth_back");
  EXPECT_EQ(gui->m_nCurrentStage, GUI_STAGE_ROOMLIST);
  menu->Update();
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 7; ++i) {
      const std::string name = "gui_menu_button" + std::to_string(g) + "_" + std::to_string(i);
      EXPECT_EQ(GuiQuery::GetProperty(name, "MandatoryStateImagery"), "") << name;
    }
}

// The group's frame and row follow the screen shown: lit while one of its
// screens is open (or while its row was asked for and no screen changed),
// gone once the screen closes onto one of no group's row, back with a
// screen of its row; a pop-up of no row lights the group of the screen
// under it, and the way back from a mode counts as a screen shown.
TEST_F(StageMenuTest, TheGroupsFrameFollowsTheScreenShown) {
  gui->OpenStage(GUI_STAGE_ROOMLIST, 0);
  gui->m_nFlags |= 1u << 21;
  const auto settle = [&] {
    gui->OnCameraAnimaionOver(0);
    for (int i = 0; i < 30; ++i) menu->Update();
  };
  const auto lit = [&](int group) {
    for (int g = 1; g <= 3; ++g)
      EXPECT_EQ(GuiQuery::IsVisible("gui_menu_group_mark" + std::to_string(g)), g == group) << g;
    EXPECT_EQ(menu->CurrentGroup(), group);
  };
  settle();
  lit(0);
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_1"));  // Gear: its wardrobe opens
  settle();
  ASSERT_EQ(gui->m_nCurrentStage, GUI_STAGE_CLOTH);
  lit(2);
  gui->m_nFlags |= CGUISystem::StageFlagBit(GUI_STAGE_OPTION);  // options over it
  settle();
  lit(2);
  gui->m_nFlags &= ~CGUISystem::StageFlagBit(GUI_STAGE_OPTION);
  gui->GetStage(GUI_STAGE_CLOTH)->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_cloth_back")) << GuiQuery::HitAtCentre("gui_cloth_back");
  settle();
  ASSERT_EQ(gui->m_nCurrentStage, GUI_STAGE_ROOMLIST);
  lit(0);
  // Player's row: asked for, it stays while the screen stays; its friend
  // list keeps it, and the list closed onto the room list leaves none.
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_0"));
  settle();
  lit(1);
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button0_3"));
  settle();
  ASSERT_TRUE(gui->IsStageVisible(GUI_STAGE_FRIENDLIST));
  lit(1);
  gui->SetStageFlag(GUI_STAGE_FRIENDLIST, false);
  settle();
  lit(0);
  // The options over the room list with Player's row asked for: a pop-up
  // of no row stands for the list, which has no group.
  gui->RefreshStages();  // the friend list's veil goes with it
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_0")) << GuiQuery::HitAtCentre("gui_menu_button_big_0");
  settle();
  lit(1);
  gui->OpenStage(GUI_STAGE_OPTION, -1);
  settle();
  lit(0);
  gui->SetStageFlag(GUI_STAGE_OPTION, false);
  gui->RefreshStages();
  settle();
  lit(0);
  // Back from a mode onto the screen it was started from (a mission from
  // Player's row): the way back closes the row as any other close does.
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_0"));
  settle();
  lit(1);
  menu->SetState(0);
  settle();
  lit(0);
  // After a playback the browser stands again over the room list, shown
  // though its flag bit is clear: Player's row, Replays held.
  gui->OpenStage(GUI_STAGE_REPLAY, -1);
  gui->m_nFlags &= ~CGUISystem::StageFlagBit(GUI_STAGE_REPLAY);
  settle();
  lit(1);
  EXPECT_EQ(GuiQuery::GetProperty("gui_menu_button0_4", "MandatoryStateImagery"), "Pushed");
  gui->SetStageFlag(GUI_STAGE_REPLAY, false);
  gui->RefreshStages();
  settle();
  lit(0);
  // A shop opened from elsewhere than its group button lights Shop.
  menu->OpenStage(33);
  settle();
  ASSERT_EQ(gui->m_nCurrentStage, GUI_STAGE_COMMON_SHOP);
  lit(3);
}

TEST_F(StageMenuTest, SelfBalanceReplacesOnlyTheValuesItCarries) {
  client.balance = {5, 6, 7, 8};
  menu->OnMSG_SelfBalance(0xFFFFFFFFu, 900, 0xFFFFFFFFu);
  EXPECT_EQ(client.balance.coins, 5);
  EXPECT_EQ(client.balance.starPoints, 900);
  EXPECT_EQ(client.balance.fullStars, 7);
}

// Where the triangles of a sub-mesh of a scene model are drawn, in GUI
// pixels through a camera: each vertex moved by its bones as the renderer
// skins it.
std::vector<std::array<BrelVec2, 3>> DrawnTriangles(BrelModelNode& node, int subMesh, const BrelCamera& cam) {
  std::vector<std::array<BrelVec2, 3>> out;
  node.RefreshBones();
  const BrelModel& model = *node.GetModel();
  const BrelMat4 world = node.ComputeWorldMatrix();
  std::vector<BrelMat4> skin(model.GetBones().size() + 1, world);
  for (size_t b = 0; b < model.GetBones().size(); ++b) {
    const BrelNode* bone = node.GetSubNode(model.GetBones()[b].name);
    if (bone) skin[b + 1] = model.GetBindMatrix(static_cast<int>(b)).AffineInverse() * bone->GetMatrix() * world;
  }
  for (const BrelModel::MeshEntry& mesh : model.GetMeshes()) {
    if (!mesh.geometry) continue;
    const BrelMeshGeometry& g = *mesh.geometry;
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
      if (g.subMesh[t / 3] != subMesh) continue;
      std::array<BrelVec2, 3> tri;
      for (int k = 0; k < 3; ++k) {
        const BrelVertex& v = g.vertices[g.indices[t + static_cast<size_t>(k)]];
        BrelVec3 p(0, 0, 0);
        for (size_t w = 0; w < 4; ++w)
          if (v.weights[w] > 0.0f && v.bones[w] < skin.size())
            p = p + skin[v.bones[w]].TransformPoint(BrelVec3(v.position[0], v.position[1], v.position[2])) * v.weights[w];
        const BrelVec4 c = cam.GetViewProjection().Transform(BrelVec4(p, 1.0f));
        tri[static_cast<size_t>(k)] = BrelVec2((c.x / c.w * 0.5f + 0.5f) * 800.0f, (0.5f - c.y / c.w * 0.5f) * 600.0f);
      }
      out.push_back(tri);
    }
  }
  return out;
}

// The gauge's star lies over the bar's big-star button whichever place its
// camera is at, and its fill climbs from the star's lowest point to the
// share of a full gauge (30000) that the star points give, never outside
// the star's outline.
TEST_F(StageMenuTest, StarGaugeFillsTheStarOverItsButtonToTheStarPointsShare) {
  CGUICamera* cam = gui->GetCamera(1);
  ASSERT_NE(cam, nullptr);
  auto* frame = dynamic_cast<BrelModelNode*>(stage_model::FindSceneNode(*menu, "star_out_node"));
  auto* fill = dynamic_cast<BrelModelNode*>(stage_model::FindSceneNode(*menu, "star_in_node"));
  ASSERT_TRUE(frame && fill && frame->GetModel() && fill->GetModel());
  ASSERT_NE(GuiQuery::FindWidget("gui_menu_empty_bigstar"), nullptr);
  const BRELGUI::SRect button = GuiQuery::FindWidget("gui_menu_empty_bigstar")->GetAbsRect();
  const auto frameStep = [&] {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  };
  struct Case {
    int32_t points;
    float share;  // of the star's height filled
  };
  const Case cases[] = {{0, 0.0f}, {7500, 0.25f}, {15000, 0.5f}, {30000, 29999.0f / 30000.0f}, {45000, 0.5f}};
  for (bool moved : {false, true}) {
    if (moved) {
      // The camera's move when the bar comes back from a match.
      gui->PlayCameraAnimation(1, "camera_star", true);
      for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frameStep();
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.points << (moved ? " after the camera's move" : ""));
      client.balance.starPoints = c.points;
      menu->SetState(0);
      for (int i = 0; i < 400 && (i < 2 || menu->GaugeTarget() >= 0.0f); ++i) frameStep();
      ASSERT_LT(menu->GaugeTarget(), 0.0f) << "the gauge came to rest";
      frameStep();
      float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
      const auto empty = DrawnTriangles(*frame, 0, *cam);
      ASSERT_FALSE(empty.empty());
      for (const auto& tri : empty)
        for (const BrelVec2& p : tri) {
          top = std::min(top, p.y), bottom = std::max(bottom, p.y);
          left = std::min(left, p.x), right = std::max(right, p.x);
        }
      // A star one can see, inside the button (with its rim).
      EXPECT_GE(left, button.x);
      EXPECT_LE(right, button.x + button.w);
      EXPECT_GE(top, button.y);
      EXPECT_LE(bottom, button.y + button.h);
      EXPECT_GT(bottom - top, 0.6f * button.h);
      float fillTop = bottom, fillBottom = bottom, area = 0.0f;
      bool first = true;
      for (const auto& tri : DrawnTriangles(*fill, 0, *cam)) {
        const float a =
            std::fabs((tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) - (tri[2].x - tri[0].x) * (tri[1].y - tri[0].y)) / 2;
        if (a < 1e-3f) continue;  // a piece the fill has not reached yet
        area += a;
        for (const BrelVec2& p : tri) {
          fillTop = first ? p.y : std::min(fillTop, p.y);
          fillBottom = first ? p.y : std::max(fillBottom, p.y);
          first = false;
          // (The empty star lies a little behind the fill: under a pixel.)
          EXPECT_GE(p.x, left - 1.0f);
          EXPECT_LE(p.x, right + 1.0f);
          EXPECT_LE(p.y, bottom + 1.0f);
        }
      }
      EXPECT_NEAR((fillBottom - fillTop) / (bottom - top), c.share, 0.01f);
      if (!first) {
        EXPECT_NEAR(fillBottom, bottom, 1.0f) << "filled from the lowest point";
      }
      if (c.share == 0.0f) {
        EXPECT_LT(area, 0.01f) << "an empty gauge draws no fill";
      } else if (c.share > 0.9f) {
        EXPECT_GT(area, 0.3f * (right - left) * (bottom - top)) << "a full gauge fills the star";
      }
    }
  }
}

// A change of star points runs the gauge up for a gain and down for a loss,
// round the star across a multiple of 30000, to the new points' share;
// values above the 16-bit range keep their direction.
TEST_F(StageMenuTest, StarGaugeRunsTowardTheNewShareInTheDirectionOfTheChange) {
  const auto frameStep = [&] {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  };
  struct Case {
    int32_t from, to;
    float step;   // per frame
    float share;  // of the animation's length (600) where it comes to rest
  };
  const Case cases[] = {
      {0, 15000, 4.0f, 0.5f},           {15000, 10000, -4.0f, 1.0f / 3},
      {20000, 40000, 4.0f, 1.0f / 3},   {40000, 20000, -4.0f, 2.0f / 3},
      {270000, 222000, -4.0f, 0.4f},    {222000, 270000, 4.0f, 0.0f},
      {29000, 31000, 4.0f, 1.0f / 30},  {15000, 30000, 4.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    client.balance.starPoints = c.from;
    menu->SetState(0);
    for (int i = 0; i < 400 && (i < 2 || menu->GaugeTarget() >= 0.0f); ++i) frameStep();
    ASSERT_LT(menu->GaugeTarget(), 0.0f);
    client.balance.starPoints = c.to;
    frameStep();
    EXPECT_EQ(menu->GaugeStep(), c.step);
    // Each frame moves the fill by one step (or round the star) toward its rest.
    float last = menu->GaugeTime();
    int offStep = 0;
    for (int frames = 0; frames < 400 && menu->GaugeTarget() >= 0.0f; ++frames) {
      frameStep();
      if (menu->GaugeTarget() >= 0.0f) {
        float moved = menu->GaugeTime() - last;
        if (std::fabs(moved) > 100.0f) moved -= std::copysign(600.0f, moved);
        offStep += std::fabs(moved - c.step) > 0.01f;
      }
      last = menu->GaugeTime();
    }
    EXPECT_EQ(offStep, 0) << "frames that moved otherwise than by one step";
    ASSERT_LT(menu->GaugeTarget(), 0.0f) << "the gauge came to rest";
    EXPECT_NEAR(menu->GaugeTime(), c.share * 600.0f, 0.5f);
  }
}

TEST_F(StageMenuTest, MenuIdsOpenTheirTargets) {
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  ASSERT_EQ(gui->m_nCurrentStage, GUI_STAGE_LOBBY);
  // Out of range: the "opened soon" message and nothing else.
  menu->OpenStage(41);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_MESSAGE));
  EXPECT_EQ(gui->m_nCurrentStage, GUI_STAGE_LOBBY);
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  // The shop kind ids: kind stored, the common shop replaces the lobby.
  menu->OpenStage(35);
  EXPECT_EQ(gui->m_nShopKind, 35);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_COMMON_SHOP));
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_LOBBY));
  // Practice: whereabouts 3, mode kind 2, the GUI state leaves.
  menu->OpenStage(40);
  EXPECT_EQ(svc.modeKind, 2);
  ASSERT_FALSE(svc.whereabouts.empty());
  EXPECT_EQ(svc.whereabouts.back(), 3);
  EXPECT_EQ(gui->m_nPreviousStage, GUI_STAGE_COMMON_SHOP);
  EXPECT_EQ(gui->m_nCurrentStage, 40);
}

// A mission or practice started from a pop-up over a screen (the quests
// over the backpack, the replays, the friends) ends on that pop-up again,
// not on the bare screen under it.
TEST_F(StageMenuTest, TheListsCloseOntoThePopupTheyWereOpenedFrom) {
  const struct {
    int id, popup, argument;  // popup -1: none
  } cases[] = {
      {38, GUI_STAGE_STATUS, -1},     {38, GUI_STAGE_QUEST, 0}, {40, GUI_STAGE_REPLAY, -1},
      {40, GUI_STAGE_FRIENDLIST, 2}, {40, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup);
    gui->OpenStage(GUI_STAGE_BACKPACK, 3);
    if (c.popup >= 0) gui->OpenStage(c.popup, c.argument);
    menu->OpenStage(c.id);
    ASSERT_EQ(gui->m_nPreviousStage, GUI_STAGE_BACKPACK);
    // The single-player room has put the menus away.
    for (int s : {GUI_STAGE_BACKPACK, GUI_STAGE_STATUS, GUI_STAGE_QUEST, GUI_STAGE_REPLAY, GUI_STAGE_FRIENDLIST})
      gui->SetStageFlag(s, false);
    menu->ResumeCB();
    EXPECT_EQ(gui->m_nCurrentStage, GUI_STAGE_BACKPACK);
    EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_BACKPACK));
    for (int s : {GUI_STAGE_STATUS, GUI_STAGE_QUEST, GUI_STAGE_REPLAY, GUI_STAGE_FRIENDLIST})
      EXPECT_EQ(gui->IsStageVisible(s), s == c.popup) << s;
    if (c.popup >= 0) gui->SetStageFlag(c.popup, false);
  }
}

// Coins (the shop group's charging page) answers in the window: the
// message names the page's address and says whether the browser opens it,
// no browser is opened from here, or none could be started; the shop stays
// the screen shown.
TEST_F(StageMenuTest, CoinsNamesTheChargingPageInTheWindow) {
  UseShippedTexts();
  ASSERT_FALSE(yb::IsUrlLaunchEnabled());
  gui->OpenStage(GUI_STAGE_CHARACTER, 0);
  gui->m_nFlags |= 1u << 21;  // the buttons shown
  menu->Update();
  // The shop group slides in with the first shop.
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_2"));
  for (int i = 0; i < 30; ++i) menu->Update();
  ASSERT_EQ(gui->m_nCurrentStage, GUI_STAGE_COMMON_SHOP);
  struct Case {
    bool launch;
    const char* opener;
    const char* says;
  };
  const Case cases[] = {{false, "", "opens no web browser"},
                        {true, "true", "opens in your web browser"},
                        {true, "yb-no-such-opener", "No web browser could be started"}};
  for (const Case& c : cases) {
    yb::SetUrlLaunchEnabled(c.launch);
    yb::SetUrlOpenerProgram(c.opener);
    ASSERT_TRUE(GuiQuery::Click("gui_menu_button2_6"));
    ASSERT_TRUE(gui->IsStageVisible(GUI_STAGE_MESSAGE));
    const std::string shown = GuiQuery::GetText("gui_message_text");
    EXPECT_NE(shown.find("https://example.com/charge"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
    EXPECT_EQ(gui->m_nCurrentStage, GUI_STAGE_COMMON_SHOP);
    EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_COMMON_SHOP));
    ASSERT_TRUE(GuiQuery::Click("gui_message_ok"));
  }
  yb::SetUrlLaunchEnabled(false);
  yb::SetUrlOpenerProgram("");
}

TEST_F(StageMenuTest, PopupsOverTheRoomWithdrawReadinessFirst) {
  gui->OpenStage(GUI_STAGE_ROOM, 0);
  gui->m_nCurrentStage = GUI_STAGE_ROOM;
  menu->OpenStage(37);
  EXPECT_EQ(gui->m_nShopKind, 37);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_ROOM_CLOTH));
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_ROOM));
  EXPECT_EQ(client.sent, std::vector<std::string>{"unready"});
}

// The bar's buttons over a screen without a ground of its own (the lobby,
// which the bar never shows with, covers the whole window).
TEST_F(StageMenuTest, ClickingAButtonOpensItsMenuId) {
  gui->OpenStage(GUI_STAGE_CHARACTER, 0);
  gui->m_nFlags |= 1u << 21;  // the buttons shown
  menu->Update();
  // Group 2 (equipment) slides in; its wardrobe button with tab 32.
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_1"));
  for (int i = 0; i < 30; ++i) menu->Update();
  EXPECT_EQ(menu->CurrentGroup(), 2);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_CLOTH));
  EXPECT_EQ(menu->m_nWardrobeTab, 31);
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button1_3"));
  EXPECT_EQ(menu->m_nWardrobeTab, 32);
}

// A group button that opens a screen (the equipment's wardrobe) moves the
// camera while the shown group slides out: the slide counts frames, the
// camera's move takes its time, so on a slow frame rate the camera arrives
// first. The group asked for comes in all the same, at the first click.
TEST_F(StageMenuTest, TheGroupAskedForComesInWhenTheCameraArrivesBeforeTheOldOneLeft) {
  gui->OpenStage(GUI_STAGE_CHARACTER, 0);
  gui->m_nFlags |= 1u << 21;
  menu->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_0"));
  for (int i = 0; i < 30; ++i) menu->Update();
  ASSERT_EQ(menu->CurrentGroup(), 1);
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_1"));
  menu->Update();  // the old group starts on its way out
  gui->OnCameraAnimaionOver(0);  // the camera arrives
  for (int i = 0; i < 30; ++i) menu->Update();
  EXPECT_EQ(menu->CurrentGroup(), 2);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_menu_button_equip"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_menu_button_data"));
  // Its buttons rest where they are clicked.
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button1_3")) << GuiQuery::HitAtCentre("gui_menu_button1_3");
  EXPECT_EQ(menu->m_nWardrobeTab, 32);
}

// A quick click on a button of the group sliding in: pressed and released
// at the place where the button rests, a few frames into the slide after
// the camera's move. The release finds the button there, not its
// neighbour. (In the bar's own group switch its cover takes the click.)
TEST_F(StageMenuTest, AQuickClickDuringTheGroupsSlideLandsWhereTheButtonRests) {
  gui->OpenStage(GUI_STAGE_CHARACTER, 0);
  gui->m_nFlags |= 1u << 21;
  menu->Update();
  auto restingCentre = [&](const char* group, const char* button, float& x, float& y) {
    ASSERT_TRUE(GuiQuery::Click(group));
    for (int i = 0; i < 30; ++i) menu->Update();
    ASSERT_TRUE(GuiQuery::GetCentre(button, x, y));
  };
  float statusX = 0, statusY = 0, extrasX = 0, extrasY = 0;
  restingCentre("gui_menu_button_big_0", "gui_menu_button0_0", statusX, statusY);
  restingCentre("gui_menu_button_big_1", "gui_menu_button1_3", extrasX, extrasY);
  ASSERT_EQ(menu->m_nWardrobeTab, 31);
  BRELGUI::CGuiSystem& sys = BRELGUI::CGuiSystem::Get();
  const struct {
    const char* what;
    std::function<void()> slideIn;
    float x, y;
    const char* button;
    std::function<bool()> landed;
  } cases[] = {
      {"after the camera's move",
       [&] {
         menu->m_nCameraState = 6;  // as the GUI state sets it when the camera arrives
         menu->Update();
         menu->Update();
       },
       extrasX, extrasY, "gui_menu_button1_3", [&] { return menu->m_nWardrobeTab == 32; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.slideIn();
    sys.InjectMousePosition(c.x, c.y);
    const BRELGUI::CWindow* before = sys.GetWindowAt(c.x, c.y);
    ASSERT_NE(before, GuiQuery::FindWidget(c.button)) << "the button already rests";
    sys.InjectMouseButtonDown(0);
    sys.InjectMouseButtonUp(0);
    EXPECT_TRUE(c.landed());
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(c.button, x, y));
    EXPECT_NEAR(x, c.x, 0.5f);
    // The slide is over: later frames leave the row where it is.
    menu->Update();
    ASSERT_TRUE(GuiQuery::GetCentre(c.button, x, y));
    EXPECT_NEAR(x, c.x, 0.5f);
  }
}

// The shipped bar's buttons say what they do: a label (the group switches
// that of their group's big button, none twice in a row) or, for the three
// small ones, an icon; each working button has its hover and pushed faces
// in a loaded image set; a button without a target (menu id 30) has no
// label, and only buttons with a tooltip number ask for a tip. Each label
// fits inside its button.
TEST_F(StageMenuTest, EveryBarButtonShowsWhatItDoesInEachState) {
  const auto window = [](const std::string& n) { return GuiQuery::FindWidget(n); };
  const auto Name = [](const char* f, int k) {
    char b[64];
    std::snprintf(b, sizeof b, f, k);
    return std::string(b);
  };
  const auto label = [&](const std::string& n) { return window(n) ? window(n)->GetText() : std::u16string(); };
  const auto resolves = [](const std::string& ref) {
    std::string set, image;
    BRELGUI::SImageRect r;
    return BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) &&
           BRELGUI::CSchemeManager::Get().GetImage(set, image, r);
  };
  std::vector<std::vector<std::string>> rows;
  for (int g = 0; g < 3; ++g) {
    rows.emplace_back();
    for (int i = 0; i < 7; ++i) rows.back().push_back(Name("gui_menu_button%d_", g) + std::to_string(i));
    for (int i = 0; i < 2; ++i) rows.back().push_back(Name("gui_menu_button%d_sp", g) + std::to_string(i));
  }
  rows.push_back({"gui_menu_button_big_0", "gui_menu_button_big_1", "gui_menu_button_big_2"});
  rows.push_back({"gui_menu_button0", "gui_menu_button1", "gui_menu_button2"});
  rows.push_back({"gui_menu_button_sp_0", "gui_menu_button_sp_1", "gui_menu_button_sp_2", "gui_menu_button_sp_3",
                  "gui_menu_button_sp_4"});
  const std::set<std::string> icons = {"gui_menu_button0", "gui_menu_button1", "gui_menu_button2"};
  for (const auto& row : rows) {
    std::set<std::u16string> labels;
    for (const std::string& n : row) {
      BRELGUI::CWindow* w = window(n);
      ASSERT_NE(w, nullptr) << n;
      const uint32_t id = w->GetUserData() & 0xFFFF, tip = w->GetUserData() >> 16;
      EXPECT_EQ(w->IsSubscribed("MouseEnter"), tip != 0) << n << ": tooltip " << tip;
      if (id == 30) {
        EXPECT_TRUE(w->GetText().empty()) << n << " opens nothing";
        continue;
      }
      const std::string normal = GuiQuery::GetProperty(n, "NormalImage"), hover = GuiQuery::GetProperty(n, "HoverImage"),
                        pushed = GuiQuery::GetProperty(n, "PushedImage");
      for (const std::string& ref : {normal, hover, pushed}) EXPECT_TRUE(resolves(ref)) << n << ": \"" << ref << "\"";
      EXPECT_TRUE(normal != hover && hover != pushed && normal != pushed) << n;
      if (icons.count(n)) continue;
      EXPECT_FALSE(w->GetText().empty()) << n << " has no label";
      EXPECT_TRUE(labels.insert(w->GetText()).second) << n << " repeats a label of its row";
      // Wider, the label's ends would stand over its neighbours (its last
      // letter's advance may reach a pixel or two past its ink).
      EXPECT_LE(w->GetTextExtent(), w->GetAbsRect().w + 2.0f) << n << " is narrower than its label";
      // A group switch reads as its group's big button.
      if (w->IsSubscribed("MouseButtonUp") && n.find("_sp") != std::string::npos && n.find("button_sp") == std::string::npos) {
        EXPECT_EQ(w->GetText(), label(Name("gui_menu_button_big_%d", static_cast<int>(id) - 1))) << n;
      }
    }
  }
}

// The chat panel shows its direct children, its hidden width-measuring
// edit box among them; lying over the menu bar it must not catch the clicks.
// The row of small buttons stands in one place: the room's row, shown
// while the room hides the groups, takes the places of the first group's
// first five buttons on the same line, and a click there reaches it.
TEST_F(StageMenuTest, TheRoomRowStandsWhereTheGroupsRowStands) {
  gui->m_nFlags |= 1u << 21;
  menu->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_0"));
  for (int i = 0; i < 30; ++i) menu->Update();
  ASSERT_EQ(menu->CurrentGroup(), 1);
  std::vector<BRELGUI::SRect> groups;
  for (int i = 0; i < 5; ++i) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget("gui_menu_button0_" + std::to_string(i));
    ASSERT_NE(w, nullptr) << i;
    groups.push_back(w->GetAbsRect());
  }
  // As the room sets the flags: the groups hidden, its row shown.
  gui->m_nFlags = (gui->m_nFlags & ~(1u << 21)) | (1u << 25);
  menu->Update();
  ASSERT_FALSE(GuiQuery::IsVisible("gui_menu_button"));
  for (int i = 0; i < 5; ++i) {
    const std::string n = "gui_menu_button_sp_" + std::to_string(i);
    ASSERT_TRUE(GuiQuery::IsVisible(n)) << n;
    const BRELGUI::SRect r = GuiQuery::FindWidget(n)->GetAbsRect();
    EXPECT_NEAR(r.x, groups[i].x, 0.5f) << n;
    EXPECT_NEAR(r.y, groups[i].y, 0.5f) << n;
    EXPECT_NEAR(r.w, groups[i].w, 0.5f) << n;
    EXPECT_NEAR(r.h, groups[i].h, 0.5f) << n;
    EXPECT_EQ(GuiQuery::HitAtCentre(n), n);
  }
  // The room's title line stands under that line, not behind the row.
  const BRELGUI::CWindow* title = GuiQuery::FindWidget("gui_room_title");
  ASSERT_NE(title, nullptr);
  const BRELGUI::SRect row = GuiQuery::FindWidget("gui_menu_button_sp_0")->GetAbsRect();
  EXPECT_GE(title->GetAbsRect().y, row.y + row.h);
}

TEST_F(StageMenuTest, MenuButtonsTakeClicksWhileTheChatPanelIsShown) {
  gui->OpenStage(GUI_STAGE_ROOMLIST, 0);
  gui->m_nFlags |= 1u << 21;
  menu->Update();
  global->ShowPanel(0, true);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_chat_input_hide"));
  ASSERT_TRUE(GuiQuery::Click("gui_menu_button_big_1"));
  for (int i = 0; i < 30; ++i) menu->Update();
  EXPECT_EQ(menu->CurrentGroup(), 2);
}

// The invitation as the program's room screens hand it on: through the GUI
// state, only for the local character on its channel, a short room record
// padded with zeros.
TEST_F(StageMenuTest, TheProgramsRoomScreensDeliverInvitationsToTheMenuBar) {
  IGuiInviteView* invites = GameRoomScreens().Invites();
  ASSERT_NE(invites, nullptr);
  SGuiServices s = GuiServices();
  s.IsInvitationForMe = [](int channel, int32_t character) { return channel == 1 && character == 7001; };
  SetGuiServices(s);
  const auto rec = Invite(77, 4, 3, 2);
  invites->AddInvite(7001, 2002, u"other", 2, 77, CNetBytes{rec.data(), static_cast<uint32_t>(rec.size())}, 80);
  EXPECT_EQ(menu->InviteEntry(0), nullptr);  // another channel's
  invites->AddInvite(7001, 2002, u"ann", 1, 77, CNetBytes{rec.data(), 72}, 72);
  ASSERT_NE(menu->InviteEntry(0), nullptr);
  EXPECT_EQ(menu->InviteEntry(0)->inviter, u"ann");
  EXPECT_EQ(yb::LoadLE<uint16_t>(menu->InviteEntry(0)->record.data() + 70), 77);
  EXPECT_EQ(yb::LoadLE<int32_t>(menu->InviteEntry(0)->record.data() + 72), 0);  // beyond the bytes sent
}

TEST_F(StageMenuTest, InvitationsFillRowsReplaceBySenderAndExpire) {
  const auto rec = Invite(77, 4, 3, 2);
  ASSERT_TRUE(menu->AddInvite(u"ann", rec.data()));
  EXPECT_EQ(menu->InviteState(0), CStageMenu::kRowSlideIn);
  EXPECT_EQ(GuiQuery::GetTextW("gui_playerlist_invite_name0"), u"ann (15)");
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_invite_vs0"), " 2 v 2");
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_invite_ground0"), "map 3");
  // The same sender replaces the record in place.
  const auto again = Invite(78, 6, 9, 6);
  ASSERT_TRUE(menu->AddInvite(u"ann", again.data()));
  EXPECT_EQ(yb::LoadLE<uint16_t>(menu->InviteEntry(0)->record.data() + 70), 78);
  EXPECT_EQ(GuiQuery::GetText("gui_playerlist_invite_vs0"), " 2 v 2");  // not repainted
  EXPECT_TRUE(menu->AddInvite(u"bob", rec.data()));
  EXPECT_TRUE(menu->AddInvite(u"cid", rec.data()));
  EXPECT_FALSE(menu->AddInvite(u"dan", rec.data()));  // three rows busy
  // Refusal bits: strangers out, friends in; blocked always out.
  menu->SetState(0);
  client.privacy = 0x20;
  client.relations[u"pal"] = 1;
  client.relations[u"foe"] = 2;
  EXPECT_FALSE(menu->AddInvite(u"eve", rec.data()));
  EXPECT_FALSE(menu->AddInvite(u"foe", rec.data()));
  EXPECT_TRUE(menu->AddInvite(u"pal", rec.data()));
  // 450 frames, then the row slides out and is freed 14 frames later.
  for (int i = 0; i < 449; ++i) menu->Update();
  EXPECT_EQ(menu->InviteState(0), CStageMenu::kRowShown);
  menu->Update();
  EXPECT_EQ(menu->InviteState(0), CStageMenu::kRowSlideOut);
  EXPECT_FALSE(menu->AddInvite(u"gus", rec.data()) && menu->InviteEntry(0) && menu->InviteEntry(0)->inviter == u"gus");
  for (int i = 0; i < 14; ++i) menu->Update();
  EXPECT_EQ(menu->InviteState(0), CStageMenu::kRowHidden);
  EXPECT_EQ(menu->InviteEntry(0), nullptr);
}

TEST_F(StageMenuTest, AcceptingSendsTheRoomSerialAndSlidesOut) {
  const auto rec = Invite(321, 2, 1, 1);
  gui->m_nFlags |= 1u << 26;
  menu->Update();
  ASSERT_TRUE(menu->AddInvite(u"ann", rec.data()));
  for (int i = 0; i < 15; ++i) menu->Update();
  ASSERT_EQ(menu->InviteState(0), CStageMenu::kRowShown);
  ASSERT_TRUE(GuiQuery::Click("gui_playerlist_invite_enter0"));
  EXPECT_EQ(client.sent, std::vector<std::string>{"accept 321"});
  EXPECT_EQ(gui->m_nInviteSerial, 321);
  EXPECT_EQ(svc.modeKind, 1);
  EXPECT_EQ(menu->InviteState(0), CStageMenu::kRowSlideOut);
}

TEST_F(StageMenuTest, EscapeOpensOptionsOnlyWithButtonsShownAndNothingCovering) {
  BREL_UEvent esc{};
  esc.code = 1;
  gui->m_nFlags = 1u << 21;
  menu->Update();
  EXPECT_EQ(menu->OnKeyboardKeyUp(esc), 0);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_OPTION));  // sets its own covering bit
  menu->Update();
  EXPECT_FALSE(menu->KeyboardEnabled());
  EXPECT_EQ(menu->OnKeyboardKeyUp(esc), 1);
}

// A pop-up the person must deal with hides the screen it opens over: the
// shop's buttons beside the GM mail's panel neither show nor take the
// click, while the bar's balance stays in sight. The room's own pop-ups
// stand beside the room, which stays as it is.
TEST_F(StageMenuTest, APopupVeilsTheScreenItOpensOver) {
  const struct {
    int stage;
    bool veiled;
  } cases[] = {
      {GUI_STAGE_STATUS, true}, {GUI_STAGE_QUEST, true},       {GUI_STAGE_REPLAY, true},
      {GUI_STAGE_OPTION, true}, {GUI_STAGE_GMMAIL, true},      {GUI_STAGE_MAILBOX, true},
      {-1, false},              {GUI_STAGE_ROOM_SKILL, false}, {GUI_STAGE_FRIENDLIST, false},
  };
  gui->OpenStage(GUI_STAGE_COMMON_SHOP, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    if (c.stage >= 0) gui->SetStageFlag(c.stage, true);
    gui->m_nFlags |= (1u << 21) | (1u << 22);
    gui->RefreshStages();
    menu->Update();
    EXPECT_EQ(GuiQuery::IsVisible("gui_menu_popup_veil"), c.veiled);
    EXPECT_TRUE(GuiQuery::IsVisible("gui_menu_money"));
    // The shop's Page button, below the GM mail's panel.
    if (c.stage == GUI_STAGE_GMMAIL) EXPECT_EQ(GuiQuery::HitAtCentre("common_shop_change_page"), "gui_menu_popup_veil");
    if (c.stage == -1) EXPECT_EQ(GuiQuery::HitAtCentre("common_shop_change_page"), "common_shop_change_page");
    if (c.stage >= 0) gui->SetStageFlag(c.stage, false);
    gui->RefreshStages();
  }
  menu->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_menu_popup_veil"));
}

}  // namespace
