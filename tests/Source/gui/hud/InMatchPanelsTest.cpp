#include "FakeInMatchHost.h"
#include "Engine/gui/GuiScheme.h"
#include "gui/TipsPanel.h"
#include "gui/hud/StageGameItem.h"
#include "gui/hud/StageGameSA.h"
#include "gui/hud/StageGameMessage.h"

using V = std::vector<std::string>;

TEST_F(InMatchTest, NoticeBoxPurposesButtonsAndEnter) {
  CInMatchPanels& p = Build();
  auto* box = static_cast<CStageGameMessage*>(p.Get(CInMatchPanels::kMessage));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_game_message"));
  // A purpose-0 notice is replaced by the next; another is kept.
  p.ShowNotice(u"Player Kim Unavailable!", 0, "times_12", 0);
  EXPECT_TRUE(GuiQuery::IsVisible("game_message_ok"));
  EXPECT_FALSE(GuiQuery::IsVisible("game_message_yesno"));
  p.ShowNotice(u"quit replay?", 6, "times_12", 1);
  EXPECT_EQ(GuiQuery::GetText("game_message_text"), "quit replay?");
  p.ShowNotice(u"dropped", 3, "times_12", 0);
  EXPECT_EQ(GuiQuery::GetText("game_message_text"), "quit replay?");
  EXPECT_TRUE(GuiQuery::IsVisible("game_message_yesno"));
  // Closing another purpose leaves it; yes ends the replay and hides panel 3.
  p.CloseNotice(3);
  EXPECT_TRUE(p.IsShown(CInMatchPanels::kMessage));
  EXPECT_TRUE(GuiQuery::Click("game_message_yes", 1));  // right button: nothing
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(GuiQuery::Click("game_message_yes"));
  EXPECT_EQ(TakeCalls(), V{"end 1"});
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kMessage));
  EXPECT_FALSE(p.NoticeUp());
  // OK of purposes 2-4 moves the mode on and leaves the box; Enter closes it.
  p.ShowNotice(u"kicked", 3, "times_12", 0);
  EXPECT_TRUE(GuiQuery::Click("game_message_ok_button"));
  EXPECT_EQ(TakeCalls(), V{"proceed"});
  EXPECT_TRUE(p.IsShown(CInMatchPanels::kMessage));
  EXPECT_EQ(p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28)), 0);
  EXPECT_EQ(TakeCalls(), V{"proceed"});
  EXPECT_FALSE(p.IsShown(CInMatchPanels::kMessage));
  // Enter with purpose 0 only closes; a kind other than 0 or 1 shows no buttons.
  p.ShowNotice(u"x", 0, "times_12", 2);
  EXPECT_FALSE(GuiQuery::IsVisible("game_message_ok"));
  EXPECT_FALSE(GuiQuery::IsVisible("game_message_yesno"));
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(p.NoticeUp());
  // Disconnection OK quits; the box stays (the program ends).
  p.ShowNotice(u"disconnected", 1, "times_12", 0);
  EXPECT_TRUE(GuiQuery::Click("game_message_ok_button"));
  EXPECT_EQ(TakeCalls(), V{"quit"});
}

TEST_F(InMatchTest, ReplaySaveCountdownInWholeSeconds) {
  CInMatchPanels& p = Build();
  auto* box = static_cast<CStageGameMessage*>(p.Get(CInMatchPanels::kMessage));
  p.ShowNotice(u"Save?", 5, "times_12", 1);
  for (auto [frames, text] : {std::pair{300, "Save?(5)"}, {299, "Save?(4)"}, {59, "Save?(0)"}}) {
    host.countdown = frames;
    box->ShutCB();
    EXPECT_EQ(GuiQuery::GetText("game_message_text"), text);
  }
  EXPECT_TRUE(GuiQuery::Click("game_message_yes"));
  EXPECT_EQ(TakeCalls(), V{"save replay"});
}

TEST_F(InMatchTest, ItemBarSlotsIconsAndReferences) {
  host.itemLimit = 2;
  host.items = {6003, 7010};
  CInMatchPanels& p = Build();
  auto* bar = static_cast<CStageGameItem*>(p.Get(CInMatchPanels::kItemBar));
  ASSERT_TRUE(p.IsShown(CInMatchPanels::kItemBar));
  EXPECT_TRUE(GuiQuery::IsVisible("game_item_barbutton1_window"));
  EXPECT_FALSE(GuiQuery::IsVisible("game_item_barbutton2_window"));
  EXPECT_EQ(GuiQuery::GetProperty("game_item_barbutton1_window", "Alpha"), "0.7");
  EXPECT_EQ(GuiQuery::GetProperty("game_item_barbutton0_label", "Image"), "set:06003 image:06003");
  EXPECT_EQ(host.refs, (std::map<int32_t, int>{{6003, 1}, {7010, 1}}));
  // The first item used: slot 0 takes the next one, slot 1 empties.
  host.items = {7010};
  bar->MarkDirty();
  bar->RefreshBar();
  // Slot 0 took a new reference of 7010, slot 1 dropped its own.
  EXPECT_EQ(host.refs, (std::map<int32_t, int>{{7010, 1}}));
  EXPECT_EQ(bar->IconRefs(), std::vector<uint16_t>{7010});
  EXPECT_EQ(GuiQuery::GetProperty("game_item_barbutton1_label", "Image"), "");
  // Ids outside the match items are logged and change nothing.
  host.items = {7010, 5};
  bar->MarkDirty();
  bar->RefreshBar();
  EXPECT_TRUE(Logged("<<<ID[5] is not ItemID>>>"));
  host.items = {7010, 200000};
  bar->MarkDirty();
  bar->RefreshBar();
  EXPECT_TRUE(Logged("<<<ID[200000] overflowed>>>"));
  host.noIcon = {6001};
  host.items = {7010, 6001};
  bar->MarkDirty();
  bar->RefreshBar();
  EXPECT_TRUE(Logged("<<<Request failed>>>"));
  // Every reference is dropped exactly once at close.
  p.Close();
  EXPECT_TRUE(host.refs.empty());
}

// The bars' key labels on the shipped layouts and pictures: each key shows
// its cap, and the cap pressed in while the key is held.
TEST_F(InMatchTest, KeyLabelsShowTheirKeyAndItsPressedCapWhileHeld) {
  host.items = {6003};
  host.itemUse = true;
  CInMatchPanels& p = Build();
  p.Update();
  const struct {
    int code;
    const char* label;
  } kKeys[] = {{44, "game_sa_key0"}, {45, "game_sa_key1"}, {46, "game_sa_key2"}, {47, "game_sa_key3"}, {29, "game_item_ctrlkey"}};
  const auto shown = [](const std::string& label) {
    // What the renderer draws: the forced state's picture, else the label's.
    const std::string state = GuiQuery::GetProperty(label, "MandatoryStateImagery") + "Image";
    const std::string value = GuiQuery::GetProperty(label, state);
    return value.empty() ? GuiQuery::GetProperty(label, "Image") : value;
  };
  for (const auto& k : kKeys) {
    SCOPED_TRACE(k.label);
    const std::string before = shown(k.label);
    p.OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, k.code));
    const std::string held = shown(k.label);
    p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, k.code));
    EXPECT_EQ(shown(k.label), before);
    EXPECT_NE(held, before);
    for (const std::string& image : {before, held}) {
      char set[32] = {}, name[32] = {};
      ASSERT_EQ(std::sscanf(image.c_str(), "set:%31s image:%31s", set, name), 2) << image;
      BRELGUI::SImageRect cell;
      EXPECT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(set, name, cell)) << image;
    }
  }
}

TEST_F(InMatchTest, ItemBarFiresOnlyWhileTheUseButtonIsEnabled) {
  host.items = {6003};
  CInMatchPanels& p = Build();
  auto* bar = static_cast<CStageGameItem*>(p.Get(CInMatchPanels::kItemBar));
  EXPECT_FALSE(bar->IsBarButton0Enabled());  // until the first update
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 29));
  EXPECT_TRUE(TakeCalls().empty());
  host.itemUse = false;
  p.Update();
  EXPECT_FALSE(bar->IsBarButton0Enabled());
  host.itemUse = true;
  p.Update();
  p.OnKeyboardKeyDown(Key(BREL_EVT_KEY_DOWN, 157));
  EXPECT_EQ(GuiQuery::GetProperty("game_item_ctrlkey", "MandatoryStateImagery"), "Pushed");
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 157));
  EXPECT_EQ(GuiQuery::GetProperty("game_item_ctrlkey", "MandatoryStateImagery"), "Normal");
  p.OnJoystickKeyUp(Key(BREL_EVT_JOY_KEY_UP, 0));
  // The use button lets the pointer through: the first slot's window under
  // it takes the press.
  EXPECT_TRUE(GuiQuery::Click("game_item_barbutton0_window", 1));
  EXPECT_TRUE(GuiQuery::Click("game_item_barbutton0_window"));
  EXPECT_EQ(TakeCalls(), (V{"use item", "use item", "use item"}));
  host.items.clear();
  p.OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 29));
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(InMatchTest, ItemBarUnderTheNoItemRulesOrInAReplay) {
  host.gameType = 0x2003;
  Build();
  EXPECT_NE(panels->Get(CInMatchPanels::kItemBar), nullptr);
  EXPECT_FALSE(panels->IsShown(CInMatchPanels::kItemBar));
  panels.reset();
  host.gameType = 0;
  host.replay = true;
  Build();
  EXPECT_EQ(panels->Get(CInMatchPanels::kItemBar), nullptr);
}

// The bars as the shipped layouts place them on the 800 x 600 screen: the
// item bar's slots (and the icons in them) square, as the icons are, low
// on the kick gauge's top edge (its indicator reaches 59 px up); the Z, X
// and C slots in the bottom left corner, under the chat's lines (to y 504)
// and left of the kick gauge (from x 243), off the pitch round the own
// player; the ultra slot where the ultra picture stands (x -70..-1), every
// slot on a face of its own (an empty one a slot of the HUD, not a bare
// frame over the pitch), the cursor's face another, and none over the
// corner plate (its pieces 180 px wide and 145 high, 274 wide and 114
// high, from the corner).
TEST_F(InMatchTest, TheBarsSlotsAreSquareOnTheirFacesAndClearOfTheCornerPlate) {
  Build();
  const auto rect = [](const std::string& name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    EXPECT_NE(w, nullptr) << name;
    return w ? w->GetAbsRect() : BRELGUI::SRect{};
  };
  const float screenW = rect("gui_game_sa").w, screenH = rect("gui_game_sa").h;
  ASSERT_GT(screenW, 0.0f);
  for (int i = 0; i < 3; ++i)
    for (const char* part : {"_window", "_label"}) {
      const std::string name = "game_item_barbutton" + std::to_string(i) + part;
      const BRELGUI::SRect r = rect(name);
      EXPECT_NEAR(r.w * 800.0f / screenW, r.h * 600.0f / screenH, 1.0f) << name;
      EXPECT_GE(r.h * 600.0f / screenH, 30.0f) << name;
      EXPECT_GE(r.y * 600.0f / screenH, 495.0f) << name;
      EXPECT_LE((r.y + r.h) * 600.0f / screenH, 541.0f) << name;
    }
  const auto overCornerPlate = [&](const BRELGUI::SRect& r) {
    const float right = 800.0f - r.x * 800.0f / screenW, left = 800.0f - (r.x + r.w) * 800.0f / screenW;
    const float up = 600.0f - r.y * 600.0f / screenH;  // the box's top, from the bottom
    const float low = 600.0f - (r.y + r.h) * 600.0f / screenH;
    const auto meets = [&](float wide, float high) { return left < wide && right > 0.0f && low < high && up > 0.0f; };
    return meets(180.0f, 145.0f) || (right > 180.0f && meets(274.0f, 114.0f));
  };
  for (int i = 0; i < 4; ++i) {
    const std::string box = "game_sa_barcheckbox" + std::to_string(i);
    EXPECT_EQ(GuiQuery::GetProperty(box, "NormalImage"), "set:game_01 image:sa_slot") << box;
    EXPECT_EQ(GuiQuery::GetProperty(box, "PushedImage"), "set:game_01 image:sa_slot_cursor") << box;
    EXPECT_FALSE(GuiQuery::GetProperty("game_sa_barbutton" + std::to_string(i), "NormalImage").empty()) << i;
    EXPECT_FALSE(overCornerPlate(rect(box))) << box;
    EXPECT_FALSE(overCornerPlate(rect("game_sa_key" + std::to_string(i)))) << i;
    if (i == 3) continue;
    const BRELGUI::SRect r = rect(box);
    EXPECT_LE((r.x + r.w) * 800.0f / screenW, 243.0f) << box;
    EXPECT_GE(r.y * 600.0f / screenH, 505.0f) << box;
    EXPECT_LE((r.y + r.h) * 600.0f / screenH, 600.0f) << box;
  }
  const BRELGUI::SRect ua = rect("game_ua_bar");
  EXPECT_NEAR((ua.x + ua.w) * 800.0f / screenW, 799.0f, 1.5f);
  EXPECT_NEAR(ua.x * 800.0f / screenW, 730.0f, 1.5f);
}

// The pointer on a slot of either bar, whether its action or item is
// usable now or not, rests on a widget that takes the hover and carries
// the slot's tooltip (the buttons and icons over the slots let it
// through); a press there still picks the slot and fires it.
TEST_F(InMatchTest, EverySlotOfTheBarsShowsItsTipUsableOrNot) {
  host.sa.positions.clear();
  host.info[1101] = {"Rush", 1101, 50.0f, -1};
  host.sa.positions[15] = 2;
  host.sa.items[2] = {2, 1101, 15};
  host.items = {};
  host.fury = 0;  // nothing usable: every bar button and the use button disabled
  Build();
  panels->Update();
  const auto hoverAt = [](const std::string& name) -> const BRELGUI::CWindow* {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    if (w == nullptr) return nullptr;
    const BRELGUI::SRect r = w->GetAbsRect();
    BRELGUIX::InjectMousePosition(r.x + r.w / 2, r.y + r.h / 2);
    BRELGUIX::Update(0.03f);
    return BRELGUI::CGuiSystem::Get().GetHoverWindow();
  };
  const struct {
    const char* slot;
    uint32_t tip;
  } cases[] = {
      {"game_sa_barbutton0", 85},           {"game_sa_barbutton1", 86},
      {"game_sa_barbutton2", 87},           {"game_item_barbutton0_label", 83},
      {"game_item_barbutton1_label", CTipsPanel::kCarriedItemTip},
      {"game_item_barbutton2_label", CTipsPanel::kCarriedItemTip},
      {"game_item_ctrlkey", 83},
  };
  for (const auto& c : cases) {
    host.worldInput = true;
    const BRELGUI::CWindow* w = hoverAt(c.slot);
    ASSERT_NE(w, nullptr) << c.slot;
    EXPECT_TRUE(w->IsEnabled()) << c.slot << " under " << w->GetName();
    EXPECT_EQ(w->GetUserData() >> 16, c.tip) << c.slot << " under " << w->GetName();
    EXPECT_FALSE(host.worldInput) << c.slot;  // entered: the pitch does not take the pointer
  }
  // With fury, the X slot's press over its box picks it and fires it.
  host.fury = 100;
  panels->Update();
  hoverAt("game_sa_barbutton1");
  BREL_UEvent click;
  click.code = 0;
  panels->OnMouseClick(click);
  EXPECT_EQ(TakeCalls(), (V{"sa 1101"}));
  EXPECT_EQ(static_cast<CStageGameSA*>(panels->Get(CInMatchPanels::kSpecialBar))->Cursor(), 1);
  // The first item slot's press uses the item once it is usable.
  host.items = {6003};
  auto* items = static_cast<CStageGameItem*>(panels->Get(CInMatchPanels::kItemBar));
  items->MarkDirty();
  panels->Update();
  ASSERT_TRUE(items->IsBarButton0Enabled());
  hoverAt("game_item_barbutton0");
  BRELGUIX::InjectMouseButtonDown(0);
  BRELGUIX::InjectMouseButtonUp(0);
  EXPECT_EQ(TakeCalls(), (V{"use item"}));
}
