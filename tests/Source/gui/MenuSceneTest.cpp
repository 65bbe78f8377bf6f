// The menu screens' shipped 3D scenes: every screen finds the places its
// code looks up, figures stand at them, pieces of the scene are menu models
// that can be picked, and item previews wear their item's textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWindow.h"
#include "GuiStateFixture.h"
#include "data/ItemRecord.h"
#include "gui/FigureView.h"
#include "Engine/gui/GuiFont.h"
#include "gui/GuiServices.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/shop/ShopCommon.h"
#include "gui/StageModel.h"
#include "gui/room/RoomScene.h"

namespace {

// A figure standing at `feet` as the camera shows it on an 800 x 600 GUI:
// a body 0.8 wide and 1.8 high.
BRELGUI::SRect FigureOnScreen(const BrelCamera& cam, const BrelVec3& feet) {
  const auto shown = [&](const BrelVec3& p, float& x, float& y) {
    const BrelVec4 v = cam.GetViewProjection().Transform(BrelVec4(p, 1.0f));
    x = (v.x / v.w * 0.5f + 0.5f) * 800.0f;
    y = (0.5f - v.y / v.w * 0.5f) * 600.0f;
  };
  float left, bottom, right, top;
  shown(feet + BrelVec3(-0.4f, 0.0f, 0.0f), left, bottom);
  shown(feet + BrelVec3(0.4f, 1.8f, 0.0f), right, top);
  return {left, top, right - left, bottom - top};
}

// Figure resources that hang nothing but count groups and skin for real.
struct CSceneFigures : IGuiFigureResources {
  std::map<uint32_t, int> refs;
  std::map<uint32_t, SItemRecord> items;
  bool LoadGroup(uint32_t id) override {
    if (!items.count(id)) return false;
    ++refs[id];
    return true;
  }
  void UnloadGroup(uint32_t id) override { --refs[id]; }
  bool AttachModel(BrelNode&, const char*, uint32_t, const char*) override { return false; }
  bool AttachEffect(BrelNode&, const char*, uint32_t) override { return false; }
  void ResolveBase(const int32_t* ids, int32_t* slots) override {
    for (int i = 0; i < 12; ++i)
      if (slots[i] == 0) slots[i] = ids[i];
  }
  void ResolveOwned(const int32_t*, int32_t*) override {}
  const SItemRecord* FindItem(uint32_t id) override {
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
  }
  BrelShaderPtr ApplySkin(BrelNode& node, const std::vector<SSkinRole>& roles) override {
    return ApplySkinRoles(node, roles);
  }
};

class MenuSceneTest : public GuiStateTest {
 protected:
  void SetUp() override {
    SetFigureResources(&figures);
    GuiStateTest::SetUp();
  }
  void TearDown() override {
    GuiStateTest::TearDown();
    SetFigureResources(nullptr);
  }
  CSceneFigures figures;
};

TEST_F(MenuSceneTest, EveryScreenFindsItsPlacesInTheShippedScene) {
  struct Row {
    int slot;
    int camera;  // the scene part the file fills
    std::vector<const char*> nodes;
  };
  const Row rows[] = {
      {GUI_STAGE_CHARACTER,
       0,
       {"player0_select_node", "player2_select_node", "empty1_select_node", "arrow0_select_l_node",
        "arrow2_select_r_node", "default_player0_node", "default_player11_node", "make_character_node",
        "arrow_make_l_node", "arrow_make_r_node"}},
      {GUI_STAGE_ROOM,
       0,
       {"room_node", "player0_room_node", "player5_name_node", "ready3_room_node", "recruit4_room_node",
        "player1_ring_node", "goalkeeper0_node", "goalkeeper1_node", "room_paizi0", "room_paizi1", "land_l_node",
        "map_r_node", "land_m_node"}},
      {GUI_STAGE_COMMON_SHOP, 2, {"player_shop_node", "show_node", "lottery_node"}},
      {GUI_STAGE_CLOTH, 2, {"player_shop_node", "show_node"}},
      {GUI_STAGE_BACKPACK, 2, {"player_shop_node"}},
      {GUI_STAGE_ITEMSTORE, 2, {"player_shop_node"}},
      {GUI_STAGE_LOTTERY, 2, {"lottery_node", "player_shop_node"}},
      {GUI_STAGE_ACTIONCOACH, 2, {"player_shop_node"}},
      {GUI_STAGE_SKILL, 2, {"player_shop_node"}},
      {GUI_STAGE_EMBLEM, 2, {"player_shop_node"}},
      {GUI_STAGE_FRIENDLIST, 2, {"friendlist_player_node"}},
      {GUI_STAGE_PLAYERLIST, 2, {"uerlist_player_node"}},
      // Under the camera the status screen moves (the list's figure camera), not
      // camera 0, which stands elsewhere in the room.
      {GUI_STAGE_STATUS, 2, {"status_player_node"}},
      {GUI_STAGE_CLUB, 0, {"player_shop_node"}},
      {GUI_STAGE_MENU, 1, {"star_out_node", "star_in_node"}},
      {GUI_STAGE_LOGIN, 0, {}},
      {GUI_STAGE_ROOMLIST, 0, {}},
  };
  for (const Row& r : rows) {
    CStage* stage = gui->GetStage(r.slot);
    ASSERT_NE(stage, nullptr) << r.slot;
    ASSERT_NE(stage->GetSceneFile(), nullptr) << r.slot;
    EXPECT_NE(stage->GetScenePart(r.camera).root, nullptr) << stage->GetSceneFile();
    for (const char* node : r.nodes)
      EXPECT_NE(stage_model::FindSceneNode(*stage, node), nullptr) << stage->GetSceneFile() << ": " << node;
  }
  for (const std::string& line : log) EXPECT_EQ(line.find("GUI scene"), std::string::npos) << line;
}

TEST_F(MenuSceneTest, PlacesKeepTheirTransformsAndPiecesAreMenuModels) {
  CStage* shop = gui->GetStage(GUI_STAGE_COMMON_SHOP);
  BrelNode* at = stage_model::FindSceneNode(*shop, "player_shop_node");
  ASSERT_NE(at, nullptr);
  EXPECT_LT(at->GetMatrix().GetTranslation().y, 0.0f);  // on the floor below the eye
  EXPECT_GT(at->GetMatrix().GetTranslation().z, 0.0f);  // in front of the camera
  // The floor is a drawable menu model of its own.
  auto* floor = dynamic_cast<CGuiCharacter*>(stage_model::FindSceneNode(*shop, "shop_root_floor"));
  ASSERT_NE(floor, nullptr);
  ASSERT_TRUE(floor->GetModel());
  EXPECT_FALSE(floor->GetModel()->GetMeshes().empty());

  // The character screen's arrows and free places are picked through their models' boxes.
  CStage* chars = gui->GetStage(GUI_STAGE_CHARACTER);
  BrelNode* root = chars->GetScenePart(0).root;
  BrelNode* empty = root->GetSubNode("empty1_select_node");
  ASSERT_NE(empty, nullptr);
  root->Update(0.0f, true, true);
  const BrelVec3 place = empty->GetWorldMatrix().GetTranslation();
  BrelRay down;
  down.origin = place + BrelVec3(0.0f, 1.0f, -5.0f);
  down.direction = BrelVec3(0.0f, 0.0f, 1.0f);
  EXPECT_TRUE(figure_view::HitsChild(down, root, "empty1_select_node", "empty"));
  down.origin = place + BrelVec3(3.0f, 1.0f, -5.0f);
  EXPECT_FALSE(figure_view::HitsChild(down, root, "empty1_select_node", "empty"));
}

TEST_F(MenuSceneTest, FiguresStandAtTheirNodes) {
  figures.items[1] = SItemRecord{};
  const uint32_t look[12] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  CStage* friends = gui->GetStage(GUI_STAGE_FRIENDLIST);
  CGuiCharacter* f = stage_model::BuildLookUnder(*friends, nullptr, look, "friendlist_player_node", 825);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->GetParent(), nullptr);
  EXPECT_EQ(f->GetParent()->GetName(), "friendlist_player_node");
  stage_model::Delete(f);

  CStage* shop = gui->GetStage(GUI_STAGE_COMMON_SHOP);
  const uint32_t owned[12] = {};
  CGuiCharacter* s = shop::BuildShopCharacter(*shop, nullptr, owned, look);
  ASSERT_NE(s, nullptr);
  BrelNode* at = stage_model::FindSceneNode(*shop, "player_shop_node");
  EXPECT_EQ(s->GetParent(), at->GetParent());
  EXPECT_EQ(s->GetMatrix().GetTranslation(), at->GetMatrix().GetTranslation());
  stage_model::Delete(s);
}

// The co-op room's speech bubbles, seen from the room's camera, keep clear
// of every place's figure with its plates and name above its head (a
// column 1.4 wide up to 2.9 over the feet), inside the window; every tip
// fits its bubble's box.
TEST_F(MenuSceneTest, TheRoomsSpeechBubblesKeepClearOfThePlacesNames) {
  CGUICamera* cam = gui->GetCamera(0);
  const auto frame = [&] {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  };
  gui->PlayCameraAnimation(0, "camera_room", true);
  for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
  frame();
  CStage* room = gui->GetStage(GUI_STAGE_ROOM);
  const auto meet = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  std::vector<BRELGUI::SRect> places;
  for (int n = 0; n < 6; ++n) {
    BrelNode* place = stage_model::FindSceneNode(*room, ("player" + std::to_string(n) + "_room_node").c_str());
    ASSERT_NE(place, nullptr) << n;
    const BrelVec3 feet = place->ComputeWorldMatrix().GetTranslation();
    const BRELGUI::SRect body = FigureOnScreen(*cam, feet), column = FigureOnScreen(*cam, feet + BrelVec3(0.0f, 1.1f, 0.0f));
    const float half = body.w * 0.875f;  // 1.4 of the body's 0.8
    places.push_back({body.x + body.w / 2 - half, column.y, 2 * half, body.y + body.h - column.y});
  }
  GuiStateTest::UseShippedTexts();
  for (int i = 0; i < 6; ++i) {
    const std::string bubble = "gui_room_coop" + std::to_string(i);
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(bubble);
    ASSERT_NE(w, nullptr) << bubble;
    const BRELGUI::SRect r = w->GetAbsRect();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 800 && r.y + r.h <= 600) << bubble;
    for (int n = 0; n < 6; ++n)
      EXPECT_FALSE(meet(r, places[static_cast<size_t>(n)]))
          << bubble << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " over place " << n << " at "
          << places[static_cast<size_t>(n)].x << "," << places[static_cast<size_t>(n)].y << " "
          << places[static_cast<size_t>(n)].w << "x" << places[static_cast<size_t>(n)].h;
    BRELGUI::CWindow* text = GuiQuery::FindWidget("gui_room_coop_" + std::to_string(i) + "_text");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetFont(), nullptr);
    const BRELGUI::SRect t = text->GetAbsRect();
    for (int id = 2300; id < 2340; ++id) {
      const std::u16string tip = GuiServices().GetResString(id);
      const size_t lines = text->GetFont()->BreakLines(tip, t.w - 8.0f).size();
      EXPECT_LE(text->GetFont()->GetLineSpacing() * static_cast<float>(lines), t.h) << bubble << " tip " << id;
    }
  }
}

// Without its scene file the room builds its own tree: its places, keepers
// and team signs stand where the shipped scene stands them.
TEST_F(MenuSceneTest, TheRoomsOwnTreeStandsItsPlacesAsTheShippedScene) {
  BrelNode* shipped = gui->GetStage(GUI_STAGE_ROOM)->GetScenePart(0).root;
  ASSERT_NE(shipped, nullptr);
  std::unique_ptr<BrelNode> own(CRoomScene::BuildTree());
  std::vector<std::string> names;
  for (int n = 0; n < 6; ++n) names.push_back("player" + std::to_string(n) + "_room_node");
  for (const char* name : {"goalkeeper0_node", "goalkeeper1_node", "room_paizi0", "room_paizi1"}) names.push_back(name);
  shipped->Update(0.0f, true, true);
  own->Update(0.0f, true, true);
  // Seen from the room's node: the shipped scene sets it on the floor.
  auto at = [](BrelNode* root, const std::string& name) {
    const BrelNode* n = root->GetSubNode(name);
    const BrelNode* room = root->GetSubNode("room_node");
    EXPECT_NE(n, nullptr) << name;
    return n && room ? n->GetWorldMatrix().GetTranslation() - room->GetWorldMatrix().GetTranslation() : BrelVec3();
  };
  for (const std::string& name : names) {
    const BrelVec3 d = at(shipped, name) - at(own.get(), name);
    EXPECT_LT(d.x * d.x + d.y * d.y + d.z * d.z, 1e-6f) << name;
  }
}

TEST_F(MenuSceneTest, ShopScreensTurnTheSelectedItemBesideTheirTurntableNode) {
  SItemRecord top;
  top.Index = 1201;
  top.Type = 3;
  top.Model = "1_top_01";
  figures.items[1201] = top;
  struct Screen {
    int slot;
    const char* node;
  };
  for (const Screen& sc : {Screen{GUI_STAGE_COMMON_SHOP, "show_shop_node"}, Screen{GUI_STAGE_BACKPACK, "show_node"},
                           Screen{GUI_STAGE_ITEMSTORE, "show_node"}}) {
    SCOPED_TRACE(sc.node);
    CStage* stage = gui->GetStage(sc.slot);
    ASSERT_NE(stage, nullptr);
    BrelNode* at = stage_model::FindSceneNode(*stage, sc.node);
    ASSERT_NE(at, nullptr);
    CItemTurntable turntable;
    ASSERT_TRUE(turntable.Hang(*stage, sc.node));
    EXPECT_EQ(turntable.Root().GetParent(), at->GetParent());
    EXPECT_EQ(turntable.Root().GetMatrix().GetTranslation(), at->GetMatrix().GetTranslation());
    EXPECT_FALSE(turntable.Hang(*stage, "no_such_node"));
    EXPECT_EQ(turntable.Root().GetParent(), at->GetParent());
    turntable.Show(1201);
    ASSERT_NE(turntable.Root().Model(), nullptr);
    CGUIPreviewModel* shown = turntable.Root().Model();
    turntable.Show(1201);  // the same item keeps its preview (and its angle)
    EXPECT_EQ(turntable.Root().Model(), shown);
    EXPECT_EQ(figures.refs[1201], 1);
    turntable.Show(0);
    EXPECT_EQ(turntable.Root().Model(), nullptr);
    EXPECT_EQ(figures.refs[1201], 0);
    turntable.Show(1201);
  }
  // Each turntable left the scene with its preview's group.
  EXPECT_EQ(figures.refs[1201], 0);
}

// Seen from where the show camera's move ends, the shop screens' turning
// item stands beside the figure and clear of the screens' panels: its
// turning box (0.6 m across and 0.7 m high round its node, the most any
// preview takes as it turns) meets neither the figure's (0.9 m wide, 1.8 m
// high from its feet) nor a panel widget.
TEST_F(MenuSceneTest, TheTurningItemStandsClearOfTheFigureAndTheShopPanels) {
  CGUICamera* cam = gui->GetCamera(2);
  const auto frame = [&] {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  };
  for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
  gui->PlayCameraAnimation(2, "camera_show", true);
  for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
  frame();
  struct Box {
    float x0, y0, x1, y1;  // GUI pixels of the 800 x 600 layout
  };
  // The GUI box of a world box round a point, seen from the show camera.
  const auto shown = [&](const BrelVec3& at, float left, float right, float down, float up) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (float dx : {left, right})
      for (float dy : {down, up}) {
        const BrelVec4 v = cam->GetViewProjection().Transform(BrelVec4(at + BrelVec3(dx, dy, 0.0f), 1.0f));
        const float gx = (v.x / v.w + 1.0f) * 400.0f, gy = (1.0f - v.y / v.w) * 300.0f;
        b = {std::min(b.x0, gx), std::min(b.y0, gy), std::max(b.x1, gx), std::max(b.y1, gy)};
      }
    return b;
  };
  const auto meet = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
  for (const auto& [slot, node] : {std::pair{GUI_STAGE_COMMON_SHOP, "show_shop_node"}, std::pair{GUI_STAGE_BACKPACK, "show_node"},
                                   std::pair{GUI_STAGE_ITEMSTORE, "show_node"}, std::pair{GUI_STAGE_CLOTH, "show_node"}}) {
    SCOPED_TRACE(node);
    CStage* stage = gui->GetStage(slot);
    BrelNode* item = stage_model::FindSceneNode(*stage, node);
    BrelNode* figure = stage_model::FindSceneNode(*stage, "player_shop_node");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(figure, nullptr);
    const Box turning = shown(item->ComputeWorldMatrix().GetTranslation(), -0.3f, 0.3f, -0.35f, 0.35f);
    const Box body = shown(figure->ComputeWorldMatrix().GetTranslation(), -0.45f, 0.45f, 0.0f, 1.8f);
    EXPECT_FALSE(meet(turning, body)) << "item " << turning.x0 << "-" << turning.x1 << ", figure " << body.x0 << "-" << body.x1;
    EXPECT_TRUE(turning.x0 >= 0 && turning.y0 >= 0 && turning.x1 <= 800 && turning.y1 <= 600);
  }
  // The shop scene's panels: the item shop's try slots, its buttons beside
  // them and its money button, the backpack's, the wardrobe's and the item
  // store's grounds and cells, the menu bar's row.
  const Box turning = shown(stage_model::FindSceneNode(*gui->GetStage(GUI_STAGE_BACKPACK), "show_node")->ComputeWorldMatrix().GetTranslation(),
                            -0.3f, 0.3f, -0.35f, 0.35f);
  for (const char* w : {"common_shop_say_select0", "common_shop_say_select6", "common_shop_BuyAll", "common_shop_G",
                        "common_shop_money", "backpack_ground", "gui_cloth_kuang_gui_cloth_temp", "itemstore_select1",
                        "itemstore_big_blue_scrollbar", "gui_menu_button"}) {
    const BRELGUI::CWindow* widget = GuiQuery::FindWidget(w);
    ASSERT_NE(widget, nullptr) << w;
    const BRELGUI::SRect r = widget->GetAbsRect();
    EXPECT_FALSE(meet(turning, Box{r.x, r.y, r.x + r.w, r.y + r.h})) << w;
  }
}

// The menu camera follows its node's move frame by frame; what the scene
// holds stays where it stands, so the move changes where it shows.
TEST_F(MenuSceneTest, ACameraMoveChangesWhereTheSceneShows) {
  CStage* chars = gui->GetStage(GUI_STAGE_CHARACTER);
  BrelNode* slot = stage_model::FindSceneNode(*chars, "player0_select_node");
  ASSERT_NE(slot, nullptr);
  CGUICamera* cam = gui->GetCamera(0);
  const auto frame = [&] {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  };
  // Whatever move the entry started runs out first.
  for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
  frame();
  const BrelVec3 at = slot->ComputeWorldMatrix().GetTranslation();
  const auto shownX = [&] {
    const BrelVec4 v = cam->GetViewProjection().Transform(BrelVec4(at, 1.0f));
    return v.x / v.w;
  };
  const BrelVec3 rest = cam->GetWorldPosition();
  const float before = shownX();
  gui->PlayCameraAnimation(0, "camera_character_00", true);
  std::vector<float> path;
  for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) {
    frame();
    path.push_back(cam->GetWorldPosition().x);
  }
  frame();
  // About a second of frames, the camera going steadily left to slot 0.
  EXPECT_GT(path.size(), 20u);
  for (size_t i = 1; i < path.size(); ++i) EXPECT_LE(path[i], path[i - 1]) << i;
  EXPECT_LT(cam->GetWorldPosition().x, rest.x - 1.0f);
  EXPECT_EQ(cam->GetWorldPosition(), gui->GetSceneModel()->GetSubNode("camera0_node")->GetMatrix().GetTranslation());
  EXPECT_EQ(slot->ComputeWorldMatrix().GetTranslation(), at);
  EXPECT_GT(shownX(), before + 0.2f);
  // Back again: the view it left.
  gui->PlayCameraAnimation(0, "camera_character_00", false);
  for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
  frame();
  EXPECT_NEAR(shownX(), before, 1e-4f);
}

// Every move the menus start reports its end once, whether it runs its
// whole length or starts at its end (the room list's way back from a match):
// a move started at its end stops in the scene's first update, inside the
// camera's own, and its end must still reach the screens waiting for it.
TEST_F(MenuSceneTest, EveryCameraMoveReportsItsEndOnce) {
  CGUICamera* cam = gui->GetCamera(0);
  const auto frame = [&] {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  };
  for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) frame();
  struct Case {
    const char* move;
    bool forward, atOnce;
    int mostFrames;  // frames until the end is reported
  };
  for (const Case& c : {Case{"camera_list_room", true, false, 400}, Case{"camera_list_room", true, true, 2},
                        Case{"camera_list_room", false, true, 2}, Case{"camera_room", true, true, 2}}) {
    SCOPED_TRACE(std::string(c.move) + (c.forward ? " forward" : " back") + (c.atOnce ? " at once" : ""));
    gui->PlayCameraAnimation(0, c.move, c.forward, c.atOnce);
    int frames = 0;
    while (frames < c.mostFrames && !(gui->m_nFlags & CGUISystem::kFlagCameraArrived)) {
      frame();
      ++frames;
    }
    EXPECT_TRUE(gui->m_nFlags & CGUISystem::kFlagCameraArrived) << "no end after " << frames << " frames";
    EXPECT_FALSE(cam->IsBusy());
    // No second report: the next screen's move is not ended by this one.
    gui->m_nFlags &= ~CGUISystem::kFlagCameraArrived;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(gui->m_nFlags & CGUISystem::kFlagCameraArrived);
  }
}

// The lists' info figures, seen through their camera once the list's move
// has ended, stand inside their info panel and clear of every text of it
// (a figure 1.8 high and 0.8 wide at its node, the texts' whole boxes).
TEST_F(MenuSceneTest, ListFiguresStandClearOfTheirInfoTexts) {
  struct Row {
    int slot;
    const char* node;
    const char* panel;
    std::vector<std::string> texts;
  };
  const auto texts = [](const char* prefix, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(std::string(prefix) + n);
    return out;
  };
  const Row rows[] = {
      {GUI_STAGE_PLAYERLIST, "uerlist_player_node", "gui_playerlist_player",
       texts("gui_playerlist_player_", {"name", "level", "birthday", "selfcomment", "all", "win", "rate", "goal",
                                         "assist", "disconnect", "club_name"})},
      {GUI_STAGE_FRIENDLIST, "friendlist_player_node", "gui_friendlist_player",
       texts("gui_friendlist_player_", {"name", "selfcomment", "birthday", "goal", "assist", "disconnect", "win",
                                         "all", "rate", "club_name", "level"})},
  };
  CGUICamera* cam = gui->GetCamera(2);
  ASSERT_NE(cam, nullptr);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.node);
    gui->OpenStage(r.slot, 0);
    for (int i = 0; i < 400 && (i < 2 || cam->IsBusy()); ++i) {
      gui->MainCB();
      gui->GetScene()->Update(1.0f / 60.0f, false, true);
    }
    BrelNode* at = stage_model::FindSceneNode(*gui->GetStage(r.slot), r.node);
    ASSERT_NE(at, nullptr);
    const BRELGUI::SRect figure = FigureOnScreen(*cam, at->ComputeWorldMatrix().GetTranslation());
    ASSERT_NE(GuiQuery::FindWidget(r.panel), nullptr);
    const BRELGUI::SRect panel = GuiQuery::FindWidget(r.panel)->GetAbsRect();
    EXPECT_GE(figure.x, panel.x);
    EXPECT_GE(figure.y, panel.y);
    EXPECT_LE(figure.x + figure.w, panel.x + panel.w);
    EXPECT_LE(figure.y + figure.h, panel.y + panel.h);
    EXPECT_GT(figure.h, 80.0f) << "a figure one can see";
    for (const std::string& t : r.texts) {
      ASSERT_NE(GuiQuery::FindWidget(t), nullptr) << t;
      const BRELGUI::SRect b = GuiQuery::FindWidget(t)->GetAbsRect();
      const bool apart = b.x + b.w <= figure.x || figure.x + figure.w <= b.x || b.y + b.h <= figure.y ||
                         figure.y + figure.h <= b.y;
      EXPECT_TRUE(apart) << t << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << "; the figure at "
                         << figure.x << "," << figure.y << " " << figure.w << "x" << figure.h;
    }
  }
}

// The status screen's figure over the room: camera 0 stands at the room's
// place then, yet seen through the camera its scene hangs under, once the
// moves have ended, it stands in the window clear of the ability rows of
// the lowest group and of the grade bar, as it does over the room list.
TEST_F(MenuSceneTest, TheStatusFigureStandsClearOfItsRowsOverTheRoom) {
  for (const char* move : {"camera_list_room", "camera_room"}) {
    SCOPED_TRACE(move);
    gui->PlayCameraAnimation(0, move, true);
    gui->OpenStage(GUI_STAGE_STATUS, -1);
    CStage* status = gui->GetStage(GUI_STAGE_STATUS);
    ASSERT_NE(status, nullptr);
    int part = -1;
    for (int p = 0; p < CStage::kScenePartCount && part < 0; ++p)
      if (BrelNode* root = status->GetScenePart(p).root; root && root->GetSubNode("status_player_node")) part = p;
    ASSERT_GE(part, 0);
    CGUICamera* cam = gui->GetCamera(part);
    ASSERT_NE(cam, nullptr);
    for (int i = 0; i < 400 && (i < 2 || gui->GetCamera(0)->IsBusy() || gui->GetCamera(2)->IsBusy()); ++i) {
      gui->MainCB();
      gui->GetScene()->Update(1.0f / 60.0f, false, true);
    }
    const BRELGUI::SRect figure =
        FigureOnScreen(*cam, stage_model::FindSceneNode(*status, "status_player_node")->ComputeWorldMatrix().GetTranslation());
    const float left = figure.x, top = figure.y, right = figure.x + figure.w, bottom = figure.y + figure.h;
    EXPECT_GT(bottom - top, 80.0f) << "a figure one can see";
    EXPECT_TRUE(left >= 0 && right <= 800 && top >= 0 && bottom <= 600)
        << left << "," << top << " to " << right << "," << bottom;
    for (const char* t : {"gui_foot_title", "gui_foot_upper_title", "gui_foot_reward_lv_former",
                          "gui_foot_reward_lv_later", "gui_foot_lower_title", "gui_foot_reward_lv_former_lower",
                          "gui_foot_reward_lv_later_lower", "gui_kuang_s"}) {
      ASSERT_NE(GuiQuery::FindWidget(t), nullptr) << t;
      const BRELGUI::SRect b = GuiQuery::FindWidget(t)->GetAbsRect();
      const bool apart = b.x + b.w <= left || right <= b.x || b.y + b.h <= top || bottom <= b.y;
      EXPECT_TRUE(apart) << t << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << "; the figure from "
                         << left << "," << top << " to " << right << "," << bottom;
    }
  }
}

// A scene file of its own: a figure (type 3) and a model with animations
// (type 2) built where the scene model's bones stand.
class SceneFileProbe : public CStage {
 public:
  using CStage::LoadSceneFile;
  const char* GetLayoutFile() override { return nullptr; }
  const char* GetName() override { return nullptr; }
};

TEST(MenuSceneFile, FiguresAndModelsAreBuiltAtTheirBones) {
  CSceneFigures figures;
  figures.items[7] = SItemRecord{};
  SetFigureResources(&figures);
  const std::string dir = ::testing::TempDir();
  {
    std::ofstream m(dir + "probe_scene.tsm");
    m << "ybmodel 1\nbone stand - 1 0 4 0 180 0\nbone lamp stand 0 2 0\n";
    std::ofstream x(dir + "probe_scene.xml");
    x << "<Scene><Camera type=\"1\" name=\"" << dir << "probe_scene.tsm\">"
      << "<Node type=\"1\" name=\"stand\"/>"
      << "<Node type=\"3\" name=\"lamp\" parts=\"7 7 7 7 7 0 0 0 0 0 0 0\" face=\"3\" render=\"true\" update=\"true\""
      << " toon=\"0.5\"><AnimationList><Animation key=\"4\" name=\"wave\" next=\"4\"/></AnimationList></Node>"
      << "</Camera></Scene>";
  }
  {
    SceneFileProbe probe;
    ASSERT_TRUE(probe.LoadSceneFile((dir + "probe_scene.xml").c_str()));
    BrelNode* root = probe.GetScenePart(1).root;
    ASSERT_NE(root, nullptr);
    auto* lamp = dynamic_cast<CGuiCharacter*>(root->GetSubNode("lamp"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetParent()->GetName(), "stand");
    EXPECT_FLOAT_EQ(lamp->GetMatrix().GetTranslation().y, 2.0f);
    EXPECT_EQ(lamp->GetParts()[2], 7u);
    EXPECT_EQ(lamp->CurrentAnimationId(), 4);
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_EQ(figures.refs[7], 2);  // upper and face groups
    EXPECT_FALSE(probe.LoadSceneFile((dir + "no_such_scene.xml").c_str()));
  }
  EXPECT_EQ(figures.refs[7], 0);  // the scene's figure went with the scene
  SetFigureResources(nullptr);
}

TEST(ItemPreview, PreviewWearsTheItemTextures) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  groups.CreateResourceGroup("PreviewTest");
  groups.AddResourceLocation("./Resource/model/1_top_01/", "FileSystem", "PreviewTest", true);
  groups.AddResourceLocation("./Resource/model/1_hair_01/", "FileSystem", "PreviewTest", true);
  groups.LoadResourceGroup("PreviewTest", true);
  CSceneFigures figures;
  SItemRecord top;
  top.Index = 1201;
  top.Type = 3;
  top.Model = "1_top_01";
  top.TextureOffset = 2;
  figures.items[1201] = top;
  SItemRecord hair;
  hair.Index = 1101;
  hair.Model = "1_hair_01";
  figures.items[1101] = hair;
  SetFigureResources(&figures);
  {
    CGUIPrevRoot turntable;
    EXPECT_EQ(turntable.GetRenderLayer(), 810);
    turntable.ShowItem(1201);
    ASSERT_NE(turntable.Model(), nullptr);
    auto* entity = dynamic_cast<BrelEntity*>(turntable.Model()->GetSubNode("1_top_01p"));
    ASSERT_NE(entity, nullptr);
    const auto& materials = entity->GetMesh()->GetMaterials();
    auto texture = [](const char* clone) -> std::string {
      BrelShaderPtr s = BrelShaderManager::GetSingleton().Find(clone);
      if (!s || !s->GetBestTechnique() || !s->GetBestTechnique()->GetPass(0)) return "(none)";
      return s->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->GetTextureName();
    };
    ASSERT_FALSE(materials.empty());
    EXPECT_EQ(materials[0], "1_top_01p/upper");
    EXPECT_EQ(texture("1_top_01p/upper"), "00003");  // number 1 plus offset 2
    // A garment turns on its own, without the arms it shows on a figure.
    EXPECT_EQ(texture("1_top_01p/body"), "(none)");
    // The model's own template names stay for the next preview.
    BrelModelPtr model = turntable.Model()->GetModel();
    EXPECT_EQ(model->GetMeshes()[0].materials[0], "skinCloth");
    // Hair turns on the head it frames, in the skin tone its Model ends in.
    turntable.ShowItem(1101);
    ASSERT_NE(turntable.Model(), nullptr);
    EXPECT_EQ(texture("1_hair_01p/hair"), "00001");
    EXPECT_EQ(texture("1_hair_01p/body"), "bodyY.dds");
    // Another item keeps the angle; an unknown one shows nothing.
    turntable.Update(0.0f, false, true);
    turntable.ShowItem(999);
    EXPECT_EQ(turntable.Model(), nullptr);
  }
  EXPECT_EQ(figures.refs[1201], 0);
  EXPECT_EQ(figures.refs[1101], 0);
  SetFigureResources(nullptr);
  groups.Reset();
}

TEST(ItemPreview, PreviewRolesTable) {
  SItemRecord set;
  set.Model = "2_set_02";
  set.SubType = 100;
  const std::vector<SSkinRole> roles = PlanPreviewSkin(set, "set_box");
  ASSERT_EQ(roles.size(), 15u);
  std::map<std::string, const SSkinRole*> by;
  for (const SSkinRole& r : roles) by[r.templ] = &r;
  EXPECT_EQ(roles[0].templ, std::string("skinBody"));  // texturing starts with the body, then the expression
  EXPECT_EQ(roles[1].templ, std::string("skinExpr"));
  EXPECT_EQ(by["skinSet"]->clone, "set_box/set_icon");
  EXPECT_EQ(by["skinSet"]->texture, "00002i");
  EXPECT_EQ(by["skinItem"]->clone, "ItemPrevp/item");
  EXPECT_EQ(by["skinExpr"]->texture, "0000200");
  EXPECT_FALSE(by["skinExpr"]->releaseTemplate);
  EXPECT_TRUE(by["skinCloth"]->releaseTemplate);
  EXPECT_EQ(by["skinFace"]->texture, "bodyB.dds");  // Model ends in 2
  EXPECT_EQ(by["skinAccBody"]->clone, "set_box/ACC_CLOTH");
  for (const SSkinRole& r : roles) EXPECT_EQ(r.node, "set_box");
}

}  // namespace
