#include "FakeInMatchHost.h"
#include "gui/hud/StageGameSA.h"
#include "FakeHudView.h"
#include "gui/hud/MatchHud.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "Engine/render/ImageFile.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/BrelHud.h"

using V = std::vector<std::string>;

namespace {

void Own(SSkillSet& set, int32_t position, int32_t object, int32_t item) {
  set.positions[position] = object;
  set.items[object] = {object, item, position};
}

class SpecialBar : public InMatchTest {
 protected:
  void SetUp() override {
    InMatchTest::SetUp();
    host.info[1101] = {"Rush", 1101, 50.0f, -1};
    host.info[1102] = {"Kick", 1102, -100.0f, 1};
    host.info[1103] = {"Dodge", 1103, 10.0f, 0};
    host.info[5002] = {"Ultra", 5002, 0.0f, -1};
  }
  CStageGameSA* Bar() { return static_cast<CStageGameSA*>(panels->Get(CInMatchPanels::kSpecialBar)); }
  // The pointer goes over an icon and the button is pressed, moved, released.
  void Drag(const std::string& from, const std::string& to) {
    Enter(from);
    BREL_UEvent e;
    e.code = 0;
    Bar()->OnMouseDragStart(e);
    Enter(to);
    Bar()->OnMouseDragEnd(e);
  }
  void Enter(const std::string& icon) {
    BRELGUIX::CWidgetEventArgs a(GuiQuery::FindWidget(icon));
    (*Bar()->FindHandler("OnMouseEnterIcon"))(a);
  }
  void RightClick(const std::string& icon) {
    Enter(icon);
    BRELGUIX::CWidgetEventArgs a(GuiQuery::FindWidget(icon));
    a.button = 1;
    (*Bar()->FindHandler("OnMouseClickIcon"))(a);
  }
};

}  // namespace

TEST_F(SpecialBar, SlotStatesByFuryBallAndMask) {
  Own(host.sa, 14, 1, 1101);
  Own(host.sa, 15, 2, 1102);
  Own(host.sa, 16, 3, 1103);
  Build();
  host.fury = 60;
  host.hold = 1;
  panels->Update();
  // 1101: fury 60 >= 50, any ball: usable; 1102: |-100| > 60: fury; 1103:
  // only without the ball, which the player holds.
  EXPECT_EQ(Bar()->SlotState(0), 0);
  EXPECT_EQ(Bar()->SlotState(1), 1);
  EXPECT_EQ(Bar()->SlotState(2), 3);
  EXPECT_TRUE(GuiQuery::IsEnabled("game_sa_barbutton0"));
  EXPECT_FALSE(GuiQuery::IsEnabled("game_sa_barbutton1"));
  host.fury = 200;
  panels->Update();
  EXPECT_EQ(Bar()->SlotState(1), 0);
  host.hold = 2;
  panels->Update();
  EXPECT_EQ(Bar()->SlotState(1), 2);  // needs hold state 1
  host.usable = false;
  panels->Update();
  EXPECT_EQ(Bar()->SlotState(0), 5);
  // The ultra action: below full fury it is hidden; 5002 with a one-player
  // team is unusable; none equipped is state 4.
  host.usable = true;
  EXPECT_EQ(Bar()->SlotState(3), 1);
  EXPECT_FALSE(GuiQuery::IsVisible("game_ua_bar"));
  host.fury = 1000;
  panels->Update();
  EXPECT_EQ(Bar()->SlotState(3), 4);
  Own(host.ua, 13, 9, 5002);
  host.smallerTeam = 1;
  panels->Update();
  EXPECT_EQ(Bar()->SlotState(3), 5);
  host.smallerTeam = 2;
  panels->Update();
  EXPECT_EQ(Bar()->SlotState(3), 0);
  EXPECT_TRUE(GuiQuery::IsVisible("game_ua_bar"));
}

TEST_F(SpecialBar, KeysJoystickAndWheelFireAndMoveTheCursor) {
  Own(host.sa, 14, 1, 1101);
  Own(host.sa, 16, 3, 1101);
  host.fury = 100;
  Build();
  panels->Update();
  panels->OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, 44));
  EXPECT_EQ(GuiQuery::GetProperty("game_sa_key0", "MandatoryStateImagery"), "Pushed");
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 44));
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 45));  // empty slot: disabled, nothing
  EXPECT_EQ(Bar()->Cursor(), 1);
  panels->OnJoystickKeyUp(Key(BREL_EVT_JOY_KEY_UP, 1));  // button 1: slot 2
  EXPECT_EQ(TakeCalls(), (V{"sa 1101", "sa 1101"}));
  EXPECT_EQ(Bar()->Cursor(), 2);
  BREL_UEvent wheel;
  wheel.wheel = -1;
  panels->OnMouseWheelRoll(wheel);
  EXPECT_EQ(Bar()->Cursor(), 0);
  panels->OnJoystickKeyUp(Key(BREL_EVT_JOY_KEY_UP, 4));
  EXPECT_EQ(Bar()->Cursor(), 2);
  // Under the no-item rules nothing fires.
  panels.reset();
  host.gameType = 3;
  Build();
  panels->Update();
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 44));
  EXPECT_TRUE(TakeCalls().empty());
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 15));
  EXPECT_FALSE(Bar()->WindowOpen());
}

TEST_F(SpecialBar, RightClickMovesThroughRequestsAndRepliesRouteBack) {
  Own(host.sa, 14, 1, 1101);
  Own(host.sa, 15, 2, 1102);
  Own(host.sa, 16, 3, 1103);
  Own(host.sa, 100, 4, 1101);
  Build();
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 15));
  ASSERT_TRUE(Bar()->WindowOpen());
  // All key slots taken: a listed action goes to 14.
  RightClick("game_sa_downicon0");
  EXPECT_EQ(TakeCalls(), V{"equip 14 4"});
  EXPECT_FALSE(Bar()->Ready());
  EXPECT_TRUE(host.equipRequest);
  // Busy: a second click does nothing.
  RightClick("game_sa_upicon0");
  EXPECT_TRUE(TakeCalls().empty());
  Bar()->OnGameEquipOK(77, 14, 4);
  EXPECT_TRUE(Bar()->Ready());
  EXPECT_FALSE(host.equipRequest);
  EXPECT_EQ(Bar()->Selection(), 14);
  // An equipped action goes to the first free list position.
  RightClick("game_sa_upicon1");
  EXPECT_EQ(TakeCalls(), V{"unload 15 101"});
  // A reply for another character only makes the bar ready.
  Bar()->OnGameUnloadOK(5, 101, 15, 2);
  EXPECT_TRUE(Bar()->Ready());
  EXPECT_EQ(Bar()->Selection(), 14);
}

TEST_F(SpecialBar, DragAndDropRulesAndTheSourceIsAlwaysCleared) {
  Own(host.sa, 14, 1, 1101);
  Own(host.sa, 101, 5, 1102);
  Build();
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 15));
  // A key-slot action onto an occupied list place: equip that entry there,
  // and select the list place on success.
  Drag("game_sa_upicon0", "game_sa_downicon1");
  EXPECT_EQ(TakeCalls(), V{"equip 14 5"});
  Bar()->OnGameEquipOK(77, 14, 5);
  EXPECT_EQ(Bar()->Selection(), 101);
  EXPECT_EQ(Bar()->DragSource(), -1);
  // Onto an empty list place: unload; list to a key slot: equip; list to list: move.
  Drag("game_sa_upicon0", "game_sa_downicon3");
  Bar()->OnGameUnloadError(77, 14);
  Drag("game_sa_downicon1", "game_sa_upicon2");
  Bar()->OnGameEquipError(77, 16, 5);
  Drag("game_sa_downicon1", "game_sa_downicon7");
  Bar()->OnGameMoveItemOK(77, 101, 5, 107, 0);
  EXPECT_EQ(TakeCalls(), (V{"unload 14 103", "equip 16 5", "move 5 107"}));
  // Dropped onto itself or onto the background: nothing sent, and the drag
  // is over (the next one starts).
  Drag("game_sa_upicon0", "game_sa_upicon0");
  EXPECT_EQ(Bar()->DragSource(), -1);
  Drag("game_sa_upicon0", "game_sa_bg");
  EXPECT_EQ(Bar()->DragSource(), -1);
  EXPECT_TRUE(TakeCalls().empty());
  Drag("game_sa_upicon0", "game_sa_downicon4");
  EXPECT_EQ(TakeCalls(), V{"unload 14 104"});
  // An empty place cannot be dragged.
  Bar()->OnGameUnloadError(77, 14);
  Drag("game_sa_upicon2", "game_sa_downicon4");
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SpecialBar, LentSetMovesLocally) {
  host.lent = true;
  Own(host.lentSa, 14, 1, 1101);
  Build();
  EXPECT_FALSE(GuiQuery::IsEnabled("game_sa_opensawnd") && host.kind == 3);
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 15));
  RightClick("game_sa_upicon0");
  EXPECT_TRUE(TakeCalls().empty());  // nothing to the server
  EXPECT_EQ(host.lentSa.positions.count(14), 0u);
  EXPECT_EQ(host.lentSa.positions.at(100), 1);
  EXPECT_EQ(host.lentSa.items.at(1).position, 100);
  EXPECT_EQ(Bar()->Selection(), 100);
}

TEST_F(SpecialBar, ScrollDocumentAndIconReferences) {
  for (int i = 0; i < 17; ++i) Own(host.sa, 100 + i, 10 + i, 1101);
  Build();
  EXPECT_FALSE(GuiQuery::IsVisible("game_sa_scrollbar"));
  const size_t held = host.refs[1101];
  EXPECT_EQ(held, 17u);
  // The 18th entry makes a fourth row, and the grid scrolls down one row to
  // keep the bottom in view (106 to 123: twelve icons). Refreshing
  // replaces the references instead of adding to them.
  Own(host.sa, 117, 27, 1101);
  Bar()->OnGameMoveItemOK(77, 0, 0, 117, 27);
  EXPECT_EQ(Bar()->ScrollRow(), 1);
  EXPECT_EQ(host.refs[1101], 12);
  EXPECT_EQ(Bar()->IconRefs().size(), 12u);
  Bar()->OnGameMoveItemOK(77, 0, 0, 117, 27);
  EXPECT_EQ(host.refs[1101], 12);
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 15));
  EXPECT_TRUE(GuiQuery::IsVisible("game_sa_scrollbar"));
  // Over the bar's thumb the world gets no pointer input, as over the bar.
  BRELGUI::CWindow* thumb = GuiQuery::FindWidget("game_sa_scrollbar__auto_thumb__");
  ASSERT_TRUE(thumb);
  const BRELGUI::SRect r = thumb->GetAbsRect();
  BRELGUIX::InjectMousePosition(r.x + r.w / 2, r.y + r.h / 2);
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetHoverWindow(), thumb);
  EXPECT_FALSE(host.worldInput);
  BRELGUIX::InjectMousePosition(1.0f, 300.0f);
  EXPECT_TRUE(host.worldInput);
  panels->Close();
  EXPECT_TRUE(host.refs.empty());
}

// A pointer resting on the bar while the bar goes away (a goal, half time)
// leaves it on the GUI's next update: the world takes the pointer again
// and the bar's tooltip goes with it, without waiting for a move.
TEST_F(SpecialBar, ARestingPointerLeavesTheBarWhenItHides) {
  Build();
  BRELGUI::CWindow* clock = GuiQuery::FindWidget("game_tips_clock");
  ASSERT_TRUE(clock);
  const BRELGUI::SRect r = clock->GetAbsRect();
  BRELGUIX::InjectMousePosition(r.x + r.w / 2, r.y + r.h / 2);
  ASSERT_EQ(BRELGUI::CGuiSystem::Get().GetHoverWindow(), clock);
  EXPECT_FALSE(host.worldInput);
  GuiQuery::FindWidget("gui_game_sa")->SetVisible(false);
  BRELGUIX::Update(0.03f);
  EXPECT_NE(BRELGUI::CGuiSystem::Get().GetHoverWindow(), clock);
  EXPECT_TRUE(host.worldInput);
  // Shown again under the same pointer, it is entered again.
  GuiQuery::FindWidget("gui_game_sa")->SetVisible(true);
  BRELGUIX::Update(0.03f);
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetHoverWindow(), clock);
  EXPECT_FALSE(host.worldInput);
}

// With a full fury gauge the ultra action's picture shows beside its slot,
// drawn in the own team's sheet where its cell lies (not a transparent
// corner of the sheet), and goes when the fury falls; it leaves the view
// with the bar.
TEST_F(SpecialBar, TheUltraActionsPictureShowsWithAFullGaugeInTheTeamsSheet) {
  for (int team : {0, 1}) {
    SCOPED_TRACE(team);
    Brel2DView view("hud_view");
    host.view = &view;
    host.team = team;
    host.fury = 0;
    Build();
    const Brel2DRect* g = Bar()->UaGraphic();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetParent(), &view);
    panels->Update();
    EXPECT_FALSE(g->IsRender());
    host.fury = host.FuryMax();
    panels->Update();
    EXPECT_TRUE(g->IsRender());
    EXPECT_TRUE(GuiQuery::IsVisible("game_ua_bar"));
    // The picture's cell of its sheet is drawn: most of it opaque.
    yb::render::Image sheet;
    std::string why;
    ASSERT_TRUE(yb::render::LoadImageFile(std::string(YB_RESOURCE_DIR) + "/interface/common/" +
                                              static_cast<const std::string&>(g->GetTexture()),
                                          sheet, why))
        << why;
    const BrelVec4 uv = g->GetUV();
    int opaque = 0, all = 0;
    for (int y = static_cast<int>(uv.y * sheet.height); y < static_cast<int>(uv.w * sheet.height); ++y)
      for (int x = static_cast<int>(uv.x * sheet.width); x < static_cast<int>(uv.z * sheet.width); ++x, ++all)
        opaque += sheet.rgba[(static_cast<size_t>(y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(x)) * 4 + 3] > 128;
    EXPECT_GT(all, 0);
    EXPECT_GT(opaque * 4, all * 3) << opaque << " of " << all;
    host.fury = 0;
    panels->Update();
    EXPECT_FALSE(g->IsRender());
    panels.reset();
    EXPECT_EQ(view.GetChildCount(), 0);
    host.view = nullptr;
  }
}

// A refused key says why over the bar, in the words of its slot's state,
// and the words go after two seconds; a key that fires leaves them be.
TEST_F(SpecialBar, ARefusedKeySaysWhyForTwoSeconds) {
  Own(host.sa, 14, 1, 1102);  // fury 100, only with the ball (hold state 1)
  Own(host.sa, 15, 2, 1103);  // only without the ball
  Own(host.ua, 13, 9, 5002);
  struct Case {
    float fury;
    int32_t hold;
    int key;
    const char* text;
    int modeKind = 1;
    bool usable = true;
    int32_t smallerTeam = 3;
  } cases[] = {
      {50, 1, 44, "#4100"},    // Z: not enough fury
      {200, 0, 44, "#4101"},   // Z: needs the ball
      {200, 1, 45, "#4102"},   // X: not with the ball
      // State 5 says why: C has nothing there (Tab opens the menu; in a
      // mission, where Tab opens none, the keys it plays with)...
      {200, 1, 46, "#4106"},
      {200, 1, 46, "#4131", 3},
      // ... (the table's own words naming the key: the empty C says C) ...
      {200, 1, 46, "none on C"},
      // ... play does not run yet (a set Z too, and the full gauge's V) ...
      {200, 1, 44, "#4130", 1, false},
      {1000, 1, 47, "#4130", 3, false},
      // ... or the team V needs is a lone player.
      {1000, 1, 47, "#4134", 1, true, 1},
      {500, 1, 47, "#4103"},   // V: the gauge is not full
  };
  Build();
  for (const Case& c : cases) {
    // Without the naming text the plain one shows.
    host.texts[4292] = std::string(c.text) == "none on C" ? u"none on %s" : u"";
    host.fury = c.fury;
    host.hold = c.hold;
    host.kind = c.modeKind;
    host.usable = c.usable;
    host.smallerTeam = c.smallerTeam;
    panels->Update();
    panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, c.key));
    EXPECT_TRUE(GuiQuery::IsVisible("game_sa_state_text")) << c.text;
    EXPECT_EQ(GuiQuery::GetText("game_sa_state_text"), c.text);
  }
  host.texts.clear();
  host.kind = 1;
  host.usable = true;
  host.smallerTeam = 3;
  EXPECT_TRUE(TakeCalls().empty());
  for (int i = 0; i < 2 * 60 - 1; ++i) panels->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("game_sa_state_text"));
  panels->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("game_sa_state_text"));
  EXPECT_EQ(Bar()->ShownStateText(), 0);
  // Usable: it fires and says nothing.
  host.fury = 200;
  host.hold = 1;
  panels->Update();
  panels->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 44));
  EXPECT_EQ(TakeCalls(), V{"sa 1102"});
  EXPECT_FALSE(GuiQuery::IsVisible("game_sa_state_text"));
}

TEST(SpecialBarTexts, EachStateHasItsOwnRowAndNoMissionTalksInThem) {
  EXPECT_EQ(CStageGameSA::StateTextId(14, 0), 0);
  const int32_t sa[] = {4100, 4101, 4102, 4106, 4108}, ua[] = {4103, 4104, 4105, 4107, 4108};
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(CStageGameSA::StateTextId(14, s), sa[s - 1]);
    EXPECT_EQ(CStageGameSA::StateTextId(13, s), ua[s - 1]);
  }
  EXPECT_EQ(CStageGameSA::StateTextId(12, 1), 0);
  // The shipped missions' coach lines keep out of the bar's rows.
  int talks = 0;
  const auto root = std::filesystem::path(YB_SOURCE_DIR) / "Resource" / "map" / "mission" / "script";
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".xml") continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex talk(R"re(command="TALK" parameter="(\d+)@)re");
    for (std::sregex_iterator m(text.begin(), text.end(), talk), end; m != end; ++m) {
      const int id = std::stoi((*m)[1].str());
      ++talks;
      EXPECT_TRUE((id < 4100 || id > 4108) && (id < 4130 || id > 4134)) << e.path() << " talks string " << id;
    }
  }
  EXPECT_GT(talks, 0);
}

// The menu button (Tab) shows a picture of its own in each of its looks,
// and every picture the bar's layout names from the match sheet is in it.
TEST_F(SpecialBar, TheMenuButtonShowsItsPictureInEachLook) {
  Build();
  for (const char* look : {"NormalImage", "HoverImage", "PushedImage", "DisabledImage"}) {
    const std::string v = GuiQuery::GetProperty("game_sa_opensawnd", look);
    EXPECT_EQ(v.rfind("set:game_01 image:sa_menu", 0), 0u) << look << ": " << v;
  }
  const auto dir = std::filesystem::path(YB_SOURCE_DIR) / "Resource" / "1033";
  std::ifstream sheetFile(dir / "gui" / "imageset_game_01.xml"), layoutFile(dir / "gamegui" / "Common" / "gui_layout_game_sa.xml");
  const std::string sheet((std::istreambuf_iterator<char>(sheetFile)), std::istreambuf_iterator<char>());
  const std::string layout((std::istreambuf_iterator<char>(layoutFile)), std::istreambuf_iterator<char>());
  static const std::regex named(R"re(set:game_01 image:([A-Za-z0-9_]+))re");
  int names = 0;
  for (std::sregex_iterator m(layout.begin(), layout.end(), named), end; m != end; ++m, ++names)
    EXPECT_NE(sheet.find("<Image Name=\"" + (*m)[1].str() + "\""), std::string::npos) << (*m)[1].str();
  EXPECT_GT(names, 4);
}

// The bar stands on its team's ground, a picture in the team's colour: the
// own team's shows, the other's is hidden.
TEST_F(SpecialBar, TheBarStandsOnTheOwnTeamsGround) {
  for (int team : {0, 1}) {
    panels.reset();
    BRELGUI::CGuiSystem::Get().Reset();
    host.team = team;
    Build();
    const std::string own = team == 0 ? "blue" : "red", other = team == 0 ? "red" : "blue";
    for (const char* half : {"01", "02"}) {
      const std::string shown = "game_sa_" + own + "_BG" + half, gone = "game_sa_" + other + "_BG" + half;
      EXPECT_TRUE(GuiQuery::IsVisible(shown)) << shown;
      EXPECT_FALSE(GuiQuery::IsVisible(gone)) << gone;
      EXPECT_EQ(GuiQuery::GetProperty(shown, "Image").rfind("set:game_01 image:sa_bar_" + own + "_", 0), 0u)
          << GuiQuery::GetProperty(shown, "Image");
    }
  }
}

// Each gauge's tooltip spot lies on its gauge as the match's HUD draws it
// (in the HUD's units, y upwards): the power spot inside the kick gauge at
// the bottom middle and off the minimap's plate at the right, the fury
// spots on the fury fan's plate.
TEST_F(SpecialBar, TheGaugesTipSpotsLieOnTheirGauges) {
  Build();
  Brel2DView hudView("hud_view"), first("first_view");
  CFakeHudView m;
  m.kind = 1;
  CMatchHud hud(&hudView, &first, &m);
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  // The pieces' boxes about their alignment's anchor.
  const auto pieces = [&](const BrelHierarchy& node) {
    std::vector<SHudBox> boxes;
    for (int i = 0; i < node.GetChildCount(); ++i)
      if (const auto* r = dynamic_cast<const Brel2DRect*>(node.GetChild(i))) {
        const int a = r->GetAlignment();
        const BrelVec4 xy = r->GetXY();
        const float ax = static_cast<float>(a / 3) * w * 0.5f, ay = -static_cast<float>(a % 3) * h * 0.5f;
        boxes.push_back({ax + std::min(xy.x, xy.z), ay + std::max(xy.y, xy.w), ax + std::max(xy.x, xy.z),
                         ay + std::min(xy.y, xy.w)});
      }
    return boxes;
  };
  const auto spot = [&](const char* name) {
    const BRELGUI::SRect r = GuiQuery::FindWidget(name)->GetAbsRect();
    const float kx = w / BRELGUIX::GetDisplayWidth(), ky = h / BRELGUIX::GetDisplayHeight();
    return SHudBox{r.x * kx, -r.y * ky, (r.x + r.w) * kx, -(r.y + r.h) * ky};
  };
  const auto within = [](const SHudBox& in, const std::vector<SHudBox>& boxes) {
    SHudBox all{1e9f, -1e9f, -1e9f, 1e9f};
    for (const SHudBox& b : boxes)
      all = {std::min(all.left, b.left), std::max(all.top, b.top), std::max(all.right, b.right),
             std::min(all.bottom, b.bottom)};
    return in.left >= all.left - 0.5f && in.right <= all.right + 0.5f && in.top <= all.top + 0.5f &&
           in.bottom >= all.bottom - 0.5f;
  };
  const SHudBox power = spot("game_tips_power");
  EXPECT_TRUE(within(power, pieces(*hud.Kick())));
  for (const SHudBox& b : pieces(*hud.CornerPlate())) EXPECT_FALSE(power.Meets(b));
  for (int i = 0; i < 4; ++i) {
    const std::string name = "game_tips_fury_" + std::to_string(i);
    EXPECT_TRUE(within(spot(name.c_str()), pieces(*hud.Fury()))) << name;
  }
}

// The ultra action's picture stands where its place puts it at the bottom
// right (70 wide from the edge, 148 to 243 up), on the corner plate's top
// and off it, its V slot on the picture; the corner plate, the minimap's
// pitch and every mark on it (the own player's ring at its widest in a far
// corner too), the fury gauge and the camera marks stay clear of it.
TEST_F(SpecialBar, TheUltraPictureLeavesTheMiniMapClear) {
  Brel2DView view("hud_view");
  host.view = &view;
  host.team = 0;
  host.fury = host.FuryMax();
  Build();
  panels->Update();
  const Brel2DRect* g = Bar()->UaGraphic();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->IsRender());
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  const auto box = [&](const Brel2DRect& r) {
    const int a = r.GetAlignment();
    const BrelVec4 xy = r.GetXY();
    const float ax = static_cast<float>(a / 3) * w * 0.5f, ay = -static_cast<float>(a % 3) * h * 0.5f;
    return SHudBox{ax + std::min(xy.x, xy.z), ay + std::max(xy.y, xy.w), ax + std::max(xy.x, xy.z),
                   ay + std::min(xy.y, xy.w)};
  };
  const SHudBox pic = box(*g);
  EXPECT_FLOAT_EQ(pic.left, w - 70);
  EXPECT_FLOAT_EQ(pic.right, w - 1);
  EXPECT_FLOAT_EQ(pic.top, -h + 243);
  EXPECT_FLOAT_EQ(pic.bottom, -h + 148);
  const BRELGUI::SRect slotRect = GuiQuery::FindWidget("game_sa_barcheckbox3")->GetAbsRect();
  const float kx = w / BRELGUIX::GetDisplayWidth(), ky = h / BRELGUIX::GetDisplayHeight();
  const SHudBox slot{slotRect.x * kx, -slotRect.y * ky, (slotRect.x + slotRect.w) * kx, -(slotRect.y + slotRect.h) * ky};
  EXPECT_TRUE(pic.Meets(slot));

  Brel2DView hudView("hud_view"), first("first_view");
  CFakeHudView m;
  m.kind = 1;
  m.mapGoals = {{BrelVec3(0, 0, -20), BrelVec3(0, 0, 1), 0}, {BrelVec3(0, 0, 20), BrelVec3(0, 0, -1), 1}};
  CMatchHud hud(&hudView, &first, &m);
  CMiniMap* map = hud.MiniMap();
  ASSERT_NE(map, nullptr);
  const SHudBox pitch{w + CMiniMap::kPitch[0], -h + CMiniMap::kPitch[1], w + CMiniMap::kPitch[2], -h + CMiniMap::kPitch[3]};
  EXPECT_FALSE(pic.Meets(pitch));
  for (const SHudBox& piece : CMatchHud::BoxesOf(*hud.CornerPlate())) EXPECT_FALSE(pic.Meets(piece));
  for (const BrelHierarchy* node : {static_cast<const BrelHierarchy*>(hud.Fury()), static_cast<const BrelHierarchy*>(hud.Camera())})
    for (int i = 0; i < node->GetChildCount(); ++i)
      if (const auto* r = dynamic_cast<const Brel2DRect*>(node->GetChild(i))) EXPECT_FALSE(pic.Meets(box(*r))) << i;
  // The own player and the ball in each far corner, on the goal line and
  // past it, for a local player of either team; a quarter second swells
  // the ring to its widest.
  for (const int32_t team : {0, 1})
    for (float x : {-30.0f, 30.0f})
      for (float z : {-20.0f, 20.0f, -30.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << "corner " << x << " " << z << " team " << team);
        m.team = team;
        m.marks = {{BrelVec3(x, 0, z), 0, true}, {BrelVec3(-x, 0, -z), -1, false}};
        for (int step = 0; step < 4; ++step) {
          hud.Update(0.25f);
          ASSERT_EQ(map->DotsShown(), 2);
          for (const Brel2DRect* r : {map->Dot(0), map->Dot(1), map->Ring()}) EXPECT_FALSE(pic.Meets(box(*r)));
        }
      }
  panels.reset();
  host.view = nullptr;
}
