// The action coach and the lottery with injected records and results and a
// recorded client: the coach's lists, learned and locked actions and the
// learn road; the lottery's draw timeline, its prize panel and a failure.
#include "Engine/gui/GuiQuery.h"
#include "Engine/render/BrelMovie.h"
#include "gui/GuiServices.h"
#include "ShopTestSupport.h"
#include "gui/shop/StageActionCoach.h"
#include "gui/shop/StageLottery.h"
#include "gui/TipsPanel.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/BrelScene.h"

namespace {

using F = shop::CharacterFields;

// What the rolling track was told, in order (true: play, false: stop).
std::vector<bool> g_rolling;

class StageActionCoachTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    screen = dynamic_cast<CStageActionCoach*>(gui->GetStage(9));
    ASSERT_NE(screen, nullptr);
    screen->SetClient(&client);
  }
  CStageActionCoach* screen = nullptr;
};

TEST_F(StageActionCoachTest, ActionsAreListedMarkedLearnedOrLockedAndLearnedByBuying) {
  AddItem(7001, 14, 0, {{0, "30000/1"}}).BuyLevel = 1;
  AddItem(7002, 14, 0, {{1, "3/0"}}).BuyLevel = 60;  // above any level: locked
  AddItem(7003, 14, 0, {{2, "500/1;900/2"}});
  AddItem(7101, 13, 0, {{1, "10/0"}});
  AddItem(7200, 15);  // not an action: not offered
  Own(1, 7003, 14, 100);  // already learned
  SShopRecord r;
  r.shopId = 6;
  for (uint32_t id : {7001u, 7002u, 7003u, 7101u, 7200u}) r.entries[id] = SShopEntry{id, static_cast<uint8_t>(id == 7003 ? 80 : 100), 0};
  screen->OnShopInfo(r);
  ASSERT_EQ(screen->List(0).size(), 3u);
  ASSERT_EQ(screen->List(1).size(), 1u);
  screen->OnShopInfo(r);  // a later record replaces, never appends
  EXPECT_EQ(screen->List(0).size(), 3u);
  F::SetStarPoints(Me(), 30000);
  gui->OpenStage(GUI_STAGE_MENU, 3);
  gui->OpenStage(9, 3);
  EXPECT_EQ(MenuStarPointFigure(*gui), "30000");
  EXPECT_EQ(GuiQuery::GetProperty("actioncoach_learned_label2", "Image"), "set:actioncoach_02 image:gray");
  EXPECT_TRUE(GuiQuery::IsVisible("actioncoach_select_lock1"));
  EXPECT_FALSE(GuiQuery::IsVisible("actioncoach_select_lock2"));
  std::string text;
  EXPECT_EQ(screen->GetPriceText(7003, text), 2);
  EXPECT_EQ(text, "400/1;720/2");

  // A star-point action: the 30000 points charged, in the panel and the question.
  screen->SelectSlot(0);
  EXPECT_EQ(GuiQuery::GetText("actioncoach_star_text"), "30000");
  EXPECT_TRUE(GuiQuery::IsVisible("actioncoach_learn"));
  ASSERT_TRUE(GuiQuery::Click("actioncoach_learn"));
  EXPECT_EQ(GuiQuery::GetTextW("actioncoach_message_text"), u"30000 star point are needed to learn this. Do you want to learn it?");
  ASSERT_TRUE(GuiQuery::Click("actioncoach_message_yes"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 6 7001 101 0 0"}));  // 100 holds the learned one
  EXPECT_EQ(gui->m_nShopKind, 6);
  EXPECT_TRUE(screen->Pending());
  screen->AskLearn();  // refused while the request is out
  EXPECT_FALSE(screen->BoxOpen());
  ItemBlockBytes b = Block(2, 7001, 14);
  screen->OnBuyItemOK(7001, 0, 0, 0, 1000, &b, nullptr, 0);
  EXPECT_FALSE(screen->Pending());
  EXPECT_EQ(F::StarPoints(Me()), 1000);
  EXPECT_EQ(MenuStarPointFigure(*gui), "1000");  // the menu bar follows the purchase
  EXPECT_TRUE(screen->List(0)[0].learned);
  EXPECT_FALSE(GuiQuery::IsVisible("actioncoach_learn"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"balance 7001"}));
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), shop::Text(1308));

  // Errors: not enough coins for a coin action, a level error whatever the currency.
  screen->OnBuyItemError(7001, 7003, 1);
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), shop::Text(1314));
  screen->OnBuyItemError(7001, 7003, 7);
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), shop::Text(1323));
  // The locked action shows its details without the learn button.
  screen->SelectSlot(1);
  EXPECT_FALSE(GuiQuery::IsVisible("actioncoach_learn"));
}

// The shown tab is marked: its background (a picture, not the blank
// default) lies round that tab's button, and the other tab's is hidden.
TEST_F(StageActionCoachTest, TheShownTabsBackgroundFramesItsButton) {
  gui->OpenStage(9, 3);
  struct Case {
    const char* click;  // nullptr: as the screen opens
    const char* button;
    const char* shown;
    const char* hidden;
  };
  const Case cases[] = {
      {nullptr, "actioncoach_tap_button01", "actioncoach_label_behind02", "actioncoach_label_behind01"},
      {"actioncoach_tap_button02", "actioncoach_tap_button02", "actioncoach_label_behind01", "actioncoach_label_behind02"},
      {"actioncoach_tap_button01", "actioncoach_tap_button01", "actioncoach_label_behind02", "actioncoach_label_behind01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click ? c.click : "opened");
    if (c.click) {
      ASSERT_TRUE(GuiQuery::Click(c.click));
    }
    EXPECT_TRUE(GuiQuery::IsVisible(c.shown));
    EXPECT_FALSE(GuiQuery::IsVisible(c.hidden));
    EXPECT_NE(GuiQuery::GetProperty(c.shown, "Image"), "set:Default image:image");
    const BRELGUI::CWindow* mark = GuiQuery::FindWidget(c.shown);
    const BRELGUI::CWindow* tab = GuiQuery::FindWidget(c.button);
    ASSERT_TRUE(mark && tab);
    const BRELGUI::SRect m = mark->GetAbsRect(), t = tab->GetAbsRect();
    EXPECT_FLOAT_EQ(m.x, t.x);
    EXPECT_FLOAT_EQ(m.y, t.y);
    EXPECT_FLOAT_EQ(m.w, t.w);
    EXPECT_FLOAT_EQ(m.h, t.h);
  }
}

// Init frames the grey area with its image on the screen's 2D root; the
// screen frees it when it closes.
TEST_F(StageActionCoachTest, InitFramesTheGreyAreaAndCloseFreesTheFrame) {
  Brel2DRect* frame = screen->FrameImage();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetParent(), screen->GetRootNode());
  EXPECT_EQ(frame->GetTexture(), "gui_kuang_temp.png");
  const BRELGUIX::SGuiPoint at = BRELGUIX::CWidget("actioncoach_gray_temp").GetPosition();
  const BRELGUIX::SGuiPoint size = BRELGUIX::CWidget("actioncoach_gray_temp").GetSize();
  const float W = static_cast<float>(GuiServices().GetScreenWidth()), H = static_cast<float>(GuiServices().GetScreenHeight());
  const BrelVec4 xy = frame->GetXY();
  EXPECT_FLOAT_EQ(xy.x, W * at.x);
  EXPECT_FLOAT_EQ(xy.y, -(H * at.y));
  EXPECT_FLOAT_EQ(xy.z, W * at.x + W * size.x + 5.0f);
  EXPECT_FLOAT_EQ(xy.w, -(H * at.y) - H * size.y);
  EXPECT_FLOAT_EQ(frame->GetUV().x, 0.69921875f);
  screen->OnClose();
  EXPECT_EQ(screen->FrameImage(), nullptr);
}

// A skill's catalogue tooltip names what learning it costs, on the coach
// only: the first option of its first priced entry, in that currency.
TEST_F(StageActionCoachTest, TheSkillTooltipCarriesTheCostOnTheCoachOnly) {
  SItemRecord& skill = AddItem(2001, 14, 0, {{2, ""}, {0, "18000/1;30000/2"}});
  skill.BuyLevel = 3;
  SGuiServices s;
  s.GetResString = [](int id) -> std::u16string {
    switch (id) {
      case 631: return u"Lv.%d";
      case 632: return u"Kind ";
      case 634: return u"no ball";
      case 636: return u"Fury %d";
      case 637: return u"Cost: %d%s";
      case 645: return u" Star Points";
      default: return u"";
    }
  };
  SetGuiServices(s);
  const std::u16string base = u"Lv.3\nKind no ball\nFury 0";
  gui->m_nCurrentStage = GUI_STAGE_ITEMSTORE;
  EXPECT_EQ(CTipsPanel::ActionTipsText(2001, 100, 0, nullptr), base);
  gui->OpenStage(9, 3);
  gui->m_nCurrentStage = GUI_STAGE_ACTIONCOACH;
  EXPECT_EQ(CTipsPanel::ActionTipsText(2001, 100, 0, nullptr), base + u"\nCost: 18000 Star Points");
  AddItem(2002, 14).BuyLevel = 3;  // no price at all: no cost line
  EXPECT_EQ(CTipsPanel::ActionTipsText(2002, 100, 0, nullptr), base);
}

// The movie preview: the first one after start waits a frame behind the
// waiting box; a missing movie leaves no preview; leaving drops the node.
TEST_F(StageActionCoachTest, TheMoviePreviewWaitsOnceAndGoesWhenTheScreenLeaves) {
  CStageActionCoach::ResetFirstMovie();
  AddItem(7001, 14, 0, {{0, "30000/1"}}).BuyLevel = 1;
  SShopRecord r;
  r.shopId = 6;
  r.entries[7001] = SShopEntry{7001, 100, 0};
  screen->OnShopInfo(r);
  gui->OpenStage(9, 3);
  screen->SelectSlot(0);
  ASSERT_TRUE(screen->MovieWanted());
  screen->Update();
  EXPECT_EQ(gui->m_nFlags & 1u, 1u);
  EXPECT_TRUE(screen->MovieWanted());
  screen->Update();
  EXPECT_EQ(gui->m_nFlags & 1u, 0u);
  EXPECT_FALSE(screen->MovieWanted());
  ASSERT_NE(screen->Movie(), nullptr);
  EXPECT_FALSE(screen->Movie()->IsLoaded());
  EXPECT_EQ(screen->Movie()->GetParent(), nullptr);
  screen->SetState(1);
  screen->Update();
  EXPECT_EQ(screen->Movie(), nullptr);
}

class StageLotteryTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    screen = dynamic_cast<CStageLottery*>(gui->GetStage(8));
    ASSERT_NE(screen, nullptr);
    screen->SetClient(&client);
    AddItem(60010, 18);  // no price for the VIP level: the walk goes on
    AddItem(60020, 18, 0, {{2, "300/1;500/2"}});
    data->m_mapBonus[11] = SBonusInfo{21, 0, 2, ""};
    data->m_mapBonus[12] = SBonusInfo{21, 0, 2, ""};
    AddItem(8506, 17);
    SGuiServices s;
    s.PlayRollingBgm = [](bool on) { g_rolling.push_back(on); };
    SetGuiServices(s);
    g_rolling.clear();
  }
  // The screen's frames with the scene's, which run the ball's own
  // animations (one animation frame each).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      screen->Update();
      gui->GetScene()->Update(1.0f / 30.0f, false, true);
    }
  }
  CStageLottery* screen = nullptr;
};

TEST_F(StageLotteryTest, ADrawRollsAtLeast150FramesAndShowsThePrize) {
  gui->OpenStage(8, 3);
  EXPECT_EQ(gui->m_nShopKind, 4);
  EXPECT_EQ(screen->DrawPrice(), 500);  // the last pair gives price and amount
  EXPECT_EQ(GuiQuery::GetText("lottery_left_text_01"), "500");
  EXPECT_TRUE(GuiQuery::IsVisible("lottery_coin"));
  ASSERT_TRUE(GuiQuery::Click("lottery_rotate"));
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"buy 4 0 100 0 2"}));
  EXPECT_EQ(screen->DrumState(), CStageLottery::kRolling);
  EXPECT_EQ(g_rolling, std::vector<bool>{true});
  Frames(40);
  EXPECT_EQ(screen->BallPhase(), CStageLottery::kMiddle);
  EXPECT_EQ(gui->m_nFlags & 1u, 1u);
  screen->ChangePage(1);  // the labels wait for the drum
  EXPECT_EQ(screen->LabelPage(), 0);
  // The prize arrives at frame 40 with two bonuses of one group.
  ItemBlockBytes b = Block(70, 8506, 17);
  b[137] = 2;
  const int32_t bonuses[] = {11, 12};
  screen->OnLotteryResult(7001, 2, 0, 0, 150, &b, bonuses, 2);
  EXPECT_EQ(data->m_Account.m_Record.GetCoins(), 150);
  EXPECT_EQ(client.Take(), (std::vector<std::string>{"balance 7001"}));
  EXPECT_EQ(screen->BonusCount(), 1);
  EXPECT_EQ(screen->BonusLevel(0), 4);
  // The prize's turntable holds the won item, not drawn before the result.
  EXPECT_EQ(screen->PrizePreview().Item(), 8506u);
  EXPECT_FALSE(screen->PrizePreview().Root().isVisible());
  Frames(109);  // frame 149: still looping
  EXPECT_TRUE(screen->BallLooping());
  Frames(1);
  EXPECT_FALSE(screen->BallLooping());
  EXPECT_EQ(screen->DrumState(), CStageLottery::kRolling);
  EXPECT_EQ(g_rolling, (std::vector<bool>{true, false})) << "the track stops with the loop";
  Frames(200);
  EXPECT_EQ(screen->DrumState(), CStageLottery::kShown);
  EXPECT_TRUE(screen->PrizePreview().Root().isVisible());
  EXPECT_FALSE(screen->Busy());
  EXPECT_TRUE(GuiQuery::IsVisible("gui_rotate_msg_01"));
  EXPECT_TRUE(GuiQuery::IsVisible("lottery_words_v_rare"));
  // Each rarity says itself in a picture of its own, drawn at its size.
  std::map<std::string, std::string> shownBy;
  for (const char* w : {"lottery_words_normal", "lottery_words_rare", "lottery_words_v_rare", "lottery_words_e_rare"})
    ExpectOwnPictureAtItsSize(w, w, shownBy);
  EXPECT_EQ(GuiQuery::GetText("gui_message_lottery_lv_01"), "4");
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_lottery_sx_01", "Image"), "set:change_cloth_14 image:020");
  ASSERT_TRUE(GuiQuery::Click("lottery_take"));
  Frames(1);
  EXPECT_EQ(screen->DrumState(), CStageLottery::kIdle);
  EXPECT_EQ(screen->PrizePreview().Item(), 0u);
  EXPECT_TRUE(GuiQuery::IsEnabled("lottery_rotate"));
  EXPECT_EQ(gui->m_nFlags & 1u, 0u);
}

// A won card or ticket has no model to turn in the prize window: its icon
// shows there while the prize does; a won shirt turns there alone.
TEST_F(StageLotteryTest, APrizeWithoutAModelShowsItsIconInThePrizeWindow) {
  data->LoadItemInfo();
  struct Case {
    uint32_t item;
    uint8_t type;
    bool model;
  } const cases[] = {{8500, 17, false}, {9001, 16, false}, {1202, 2, true}};
  gui->OpenStage(8, 3);
  uint32_t serial = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_NE(data->GetItem(static_cast<int32_t>(c.item)), nullptr);
    screen->Rotate();
    const ItemBlockBytes b = Block(serial++, c.item, c.type);
    screen->OnLotteryResult(7001, 2, 0, 0, 150, &b, nullptr, 0);
    EXPECT_EQ(GuiQuery::GetProperty("lottery_prize_icon", "Image"), shop::kNoImage) << "before the result shows";
    Frames(400);
    ASSERT_EQ(screen->DrumState(), CStageLottery::kShown);
    EXPECT_EQ(screen->PrizePreview().Root().Model() != nullptr, c.model);
    const std::string icon = "icon" + std::to_string(c.item);
    EXPECT_EQ(GuiQuery::GetProperty("lottery_prize_icon", "Image"),
              c.model ? std::string(shop::kNoImage) : "set:" + icon + " image:" + icon);
    EXPECT_TRUE(GuiQuery::IsVisible("lottery_prize_icon"));
    screen->Take();
    Frames(1);
    EXPECT_EQ(GuiQuery::GetProperty("lottery_prize_icon", "Image"), shop::kNoImage);
  }
  for (const auto& [id, loads] : iconLoads) EXPECT_EQ(loads, 0) << id << " keeps an icon set loaded";
}

// The ball model stands at the drum's node, hidden until the camera shows
// the drum, and goes with the screen.
TEST_F(StageLotteryTest, TheBallIsShownByTheCameraAndGoesWithTheScreen) {
  BrelNode* drum = GiveSceneNode(*screen, "lottery_node");
  gui->OpenStage(8, 3);
  BrelModelNode* ball = screen->Ball();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->GetParent(), drum->GetParent());
  EXPECT_EQ(ball->GetRenderLayer(), 810);
  EXPECT_FALSE(ball->IsRender());
  screen->OnCameraAnimaionOver(2);
  EXPECT_TRUE(ball->IsRender());
  screen->SetState(4);
  EXPECT_EQ(screen->Ball(), nullptr);
  EXPECT_EQ(drum->GetParent()->GetChildCount(), 1);
}

TEST_F(StageLotteryTest, ALateAnswerOrAFailureStillEndsTheRoll) {
  gui->OpenStage(8, 3);
  screen->Rotate();
  Frames(300);  // no answer yet: the ball keeps rolling
  EXPECT_TRUE(screen->BallLooping());
  EXPECT_EQ(screen->DrumState(), CStageLottery::kRolling);
  screen->OnLotteryError(7001, 0, 1);
  EXPECT_EQ(screen->DrumState(), CStageLottery::kFailed);
  Frames(1);
  EXPECT_FALSE(screen->BallLooping());  // past frame 150 the first update stops it
  Frames(200);
  EXPECT_EQ(screen->DrumState(), CStageLottery::kIdle);
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), shop::Text(604));
  EXPECT_EQ(gui->m_nFlags & 1u, 0u);
}

}  // namespace
