#include "GuiStateFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "Engine/gui/GuiQuery.h"
#include "GlobalGUIAccess.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/BrelScene.h"
#include "gui/community/ChatPanel.h"
#include "gui/EmptyStage.h"
#include "gui/front/StageMenu.h"
#include "gui/room/StageRoomlist.h"
#include "Engine/gui/GuiWalk.h"
#include "gui/TipsPanel.h"
#include "gui/TipsText.h"

TEST_F(GuiStateTest, ThirtySlotsHoldTheirScreensAndEmptyOnesSaySo) {
  for (int i = 0; i < CGUISystem::kScreenSlotCount; ++i) {
    CStage* s = gui->GetStage(i);
    ASSERT_NE(s, nullptr) << i;
    // Every slot built its layout root "gui_" + name under "gui_root".
    const std::string root = std::string("gui_") + CGUISystem::StageLayoutName(i);
    EXPECT_EQ(GuiQuery::GetParentName(root), "gui_root") << i;
    // The built screens: login, character, lobby, room list, room, wardrobe, emblem,
    // the shops and the backpack, the skill screen, the level-up screen, the
    // player list, the friend list, the menu bar, the status screen, the quest
    // selection, the replay browser, the club screen, the room pop-ups, the
    // options, GM mail, the mailbox, the achievements and the two message
    // boxes.
    static const std::set<int> kBuilt = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                         16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    if (!kBuilt.count(i)) {
      EXPECT_NE(dynamic_cast<CEmptyStage*>(s), nullptr) << i;
    }
  }
  EXPECT_FALSE(Logged("is not built yet"));
  // The global panels hang below the GUI root, above every screen's tree.
  EXPECT_EQ(GuiQuery::GetParentName("gui_global_root"), "gui_root");
  EXPECT_TRUE(GuiQuery::Exists("gui_chat_input_hide"));
  EXPECT_TRUE(GuiQuery::Exists("gui_tips_root"));
  // First entry: only the login screen is open.
  EXPECT_TRUE(gui->m_bActive);
  EXPECT_TRUE(gui->IsStageVisible(0));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_login"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby"));
  EXPECT_EQ(svc.modeKind, 0);
}

TEST_F(GuiStateTest, OpenStageOverAllSlots) {
  struct Row {
    int index;
    int argument;
    int whereabouts;  // -1 none
    bool current;
    uint32_t bit;
  };
  const Row rows[] = {
      {0, 0, -1, true, 0},          {1, 0, -1, true, 0},         {2, 0, 0, true, 0},
      {3, 21, 2, true, 0},          {3, 0, 0, true, 0},          {4, 0, 2, true, 0},
      {5, 0, -1, true, 0},          {6, 0, 1, true, 0},          {7, 0, 1, true, 0},
      {8, 0, 1, true, 0},           {9, 0, 1, true, 0},          {10, 0, 1, true, 0},
      {11, 0, 1, true, 0},          {12, 0, 1, true, 0},         {13, 0, 1, true, 0},
      {14, 0, -1, false, 0x2000},   {15, 0, -1, false, 0x4000},  {16, 0, -1, false, 0},
      {17, 0, -1, false, 0x20},     {18, 0, -1, false, 0},       {19, 0, -1, false, 0x10000},
      {20, 0, -1, true, 0},         {21, 0, -1, false, 0x100},   {22, 0, -1, false, 0x200},
      {23, 0, -1, false, 0x400},    {24, 7, -1, false, 0x10},    {25, 0, -1, false, 0x40},
      {26, 0, -1, false, 0x800},    {27, 0, -1, false, 0x8000},  {28, 0, -1, true, 0x1000},
      {29, 0, -1, false, 0x80},
  };
  for (const Row& r : rows) {
    gui->m_nCurrentStage = 99;
    gui->m_nPreviousStage = 98;
    gui->m_nFlags = 0;
    svc.whereabouts.clear();
    gui->OpenStage(r.index, r.argument);
    SCOPED_TRACE(r.index);
    // The replay browser stays hidden and busy (bit 0) until its folder scan
    // has ended, a frame later here.
    if (r.index == GUI_STAGE_REPLAY) {
      EXPECT_EQ(gui->m_nFlags & 1u, 1u);
      gui->GetStage(r.index)->Update();
    }
    EXPECT_EQ(gui->m_nCurrentStage, r.current ? r.index : 99);
    EXPECT_EQ(gui->m_nPreviousStage, r.current ? 99 : 98);
    if (r.whereabouts < 0) {
      EXPECT_TRUE(svc.whereabouts.empty());
    } else {
      ASSERT_EQ(svc.whereabouts.size(), 1u);
      EXPECT_EQ(svc.whereabouts[0], r.whereabouts);
    }
    // The login screen plays its camera flight (the camera bits); the room
    // marks itself open in bit 27 of the flag word.
    const uint32_t own = r.index == 4 ? 1u << 27 : 0u;
    EXPECT_EQ(gui->m_nFlags & ~(CGUISystem::kFlagCameraMoving | CGUISystem::kFlagCameraArrived | own), r.bit);
    EXPECT_EQ(CGUISystem::StageFlagBit(r.index), r.bit);
    EXPECT_TRUE(gui->IsStageVisible(r.index));
    EXPECT_TRUE(gui->IsStageActive(r.index));
    EXPECT_EQ(gui->GetStage(r.index)->GetState(), r.argument);
    // OpenStage ends in a refresh: the root widget is shown.
    EXPECT_TRUE(GuiQuery::IsVisible(std::string("gui_") + CGUISystem::StageLayoutName(r.index)));
    // Closing clears the bit and hides it at the next refresh.
    gui->SetStageFlag(r.index, false);
    EXPECT_EQ(gui->m_nFlags & ~(CGUISystem::kFlagCameraMoving | CGUISystem::kFlagCameraArrived | own), 0u);
    gui->RefreshStages();
    EXPECT_FALSE(GuiQuery::IsVisible(std::string("gui_") + CGUISystem::StageLayoutName(r.index)));
  }
  // A pop-up leaves the main screen open below it.
  gui->OpenStage(2, 0);
  gui->OpenStage(24, 0);
  EXPECT_TRUE(gui->IsStageActive(2));
  EXPECT_EQ(gui->m_nCurrentStage, 2);
}

TEST_F(GuiStateTest, InputGoesToPanelsThenTutorialThenSlotsFromTheTop) {
  std::vector<std::string> j;
  struct SpyTips : CTipsPanel {
    std::vector<std::string>* j;
    int answer = 1;
    int OnKeyboardKeyUp(const BREL_UEvent&) override {
      j->push_back("tips keyup");
      return answer;
    }
  };
  struct SpyChat : CChatPanel {
    std::vector<std::string>* j;
    int answer = 1;
    int OnKeyboardKeyUp(const BREL_UEvent&) override {
      j->push_back("chat keyup");
      return answer;
    }
  };
  auto* tips = new SpyTips;
  tips->j = &j;
  auto* chat = new SpyChat;
  chat->j = &j;
  CGlobalGUITestAccess::SetPanels(*global, chat, tips);
  global->ShowPanel(0, true);
  global->ShowPanel(1, true);
  for (int i = 0; i < 30; ++i) Put(i, new CSpyStage(&j, "s" + std::to_string(i)));
  auto* tutorial = new CSpyStage(&j, "tutorial");
  gui->SetTutorialPopup(tutorial);
  for (int i : {0, 5, 29}) gui->SetStageFlag(i, true);
  j.clear();

  const BREL_UEvent up = Key(BREL_EVT_KEY_UP, 28);
  gui->OnKeyboardKeyUp(up);
  EXPECT_EQ(j, (std::vector<std::string>{"tips keyup", "chat keyup", "tutorial keydown", "s29 keyup", "s5 keyup",
                                         "s0 keyup"}));
  // Consumed by the chat panel: no screen sees it.
  j.clear();
  chat->answer = 0;
  gui->OnKeyboardKeyUp(up);
  EXPECT_EQ(j, (std::vector<std::string>{"tips keyup", "chat keyup"}));
  // A hidden panel gets nothing.
  j.clear();
  chat->answer = 1;
  global->ShowPanel(0, false);
  gui->OnKeyboardKeyUp(up);
  EXPECT_EQ(j.size(), 5u);
  EXPECT_EQ(j[0], "tips keyup");
  EXPECT_EQ(j[1], "tutorial keydown");
  // A screen that consumes stops the screens below.
  j.clear();
  gui->SetTutorialPopup(nullptr);
  delete tutorial;
  static_cast<CSpyStage*>(gui->GetStage(5))->m_answer = 0;
  gui->OnKeyboardKeyUp(up);
  EXPECT_EQ(j, (std::vector<std::string>{"tips keyup", "s29 keyup", "s5 keyup"}));

  // Clicks: the message box (29) lets it go on when it does not consume.
  j.clear();
  gui->OnMouseClick(Mouse(BREL_EVT_MOUSE_CLICK, 0, 10, 10));
  EXPECT_EQ(j, (std::vector<std::string>{"s29 click", "s5 click"}));
  // Drags: with the message box active only it gets them, whatever it answers.
  j.clear();
  gui->OnMouseDragStart(Mouse(BREL_EVT_MOUSE_DRAG_START, 0, 10, 10));
  gui->OnMouseDragMove(Mouse(BREL_EVT_MOUSE_DRAG_MOVE, 0, 12, 10));
  gui->OnMouseDragEnd(Mouse(BREL_EVT_MOUSE_DRAG_END, 0, 14, 10));
  EXPECT_EQ(j, (std::vector<std::string>{"s29 dragstart", "s29 dragmove", "s29 dragend"}));
  // Without it, every active screen gets a drag, even past one that consumed.
  j.clear();
  gui->SetStageFlag(29, false);
  gui->OnMouseDragMove(Mouse(BREL_EVT_MOUSE_DRAG_MOVE, 0, 12, 10));
  EXPECT_EQ(j, (std::vector<std::string>{"s5 dragmove", "s0 dragmove"}));
}

TEST_F(GuiStateTest, CameraZeroMovingBlocksInputButDrags) {
  std::vector<std::string> j;
  Put(3, new CSpyStage(&j, "s3"));
  gui->SetStageFlag(3, true);
  // The scene model has "camera0_node"; its animation keeps camera 0 busy.
  gui->PlayCameraAnimation(0, "camera0_test", true);
  EXPECT_TRUE(gui->m_nFlags & CGUISystem::kFlagCameraMoving);
  EXPECT_EQ(static_cast<CStageMenu*>(gui->GetStage(16))->m_nCameraState, 5);
  gui->MainCB();
  gui->GetScene()->Update(1.0f / 60.0f, false, true);
  ASSERT_TRUE(gui->GetCamera(0)->IsBusy());
  gui->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));
  gui->OnMouseClick(Mouse(BREL_EVT_MOUSE_CLICK, 0, 1, 1));
  gui->OnMouseDragMove(Mouse(BREL_EVT_MOUSE_DRAG_MOVE, 0, 1, 1));
  EXPECT_EQ(j, (std::vector<std::string>{"s3 dragmove"}));
  // Run the frames out: the end is reported once, to the active screens.
  // Each frame the game step advances the menu scene, which is current.
  for (int i = 0; i < 400 && gui->GetCamera(0)->IsBusy(); ++i) {
    gui->MainCB();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  }
  EXPECT_FALSE(gui->GetCamera(0)->IsBusy());
  EXPECT_FALSE(gui->m_nFlags & CGUISystem::kFlagCameraMoving);
  EXPECT_TRUE(gui->m_nFlags & CGUISystem::kFlagCameraArrived);
  EXPECT_EQ(static_cast<CStageMenu*>(gui->GetStage(16))->m_nCameraState, 6);
  // Not active: the end is reported at once.
  gui->m_bActive = false;
  gui->PlayCameraAnimation(0, "camera0_test", true);
  EXPECT_FALSE(gui->m_nFlags & CGUISystem::kFlagCameraMoving);
  gui->m_bActive = true;
}

TEST_F(GuiStateTest, ImeIsReferenceCounted) {
  EXPECT_FALSE(BRELGUIX::IsImeActive());
  gui->SetImeActive(true, nullptr);
  gui->SetImeActive(true, nullptr);
  EXPECT_TRUE(BRELGUIX::IsImeActive());
  gui->SetImeActive(false, nullptr);
  EXPECT_TRUE(BRELGUIX::IsImeActive());
  EXPECT_EQ(gui->GetImeCount(), 1);
  gui->SetImeActive(false, nullptr);
  EXPECT_FALSE(BRELGUIX::IsImeActive());
  // An unpaired "off" does not push the count below zero.
  gui->SetImeActive(false, nullptr);
  EXPECT_EQ(gui->GetImeCount(), 0);
  gui->SetImeActive(true, nullptr);
  EXPECT_TRUE(BRELGUIX::IsImeActive());
  gui->SetImeActive(false, nullptr);
  // The composition window goes below the edit box, or above it near the bottom.
  BRELGUIX::CWidget comp("Brel/FacEditbox", "ImeCompositionWin");
  BRELGUIX::CWidget("gui_root").AddChild(comp);
  comp.SetAbsSize(100, 20);
  BRELGUIX::CWidget edit("Brel/FacEditbox", "test_edit");
  BRELGUIX::CWidget("gui_root").AddChild(edit);
  edit.SetAbsPosition(50, 100);
  edit.SetAbsSize(100, 18);
  gui->SetImeActive(true, &edit);
  EXPECT_FLOAT_EQ(BRELGUIX::GetImeCompWinPos().y, 118.0f);
  gui->SetImeActive(false, nullptr);
  edit.SetAbsPosition(50, 570);
  gui->SetImeActive(true, &edit);
  EXPECT_FLOAT_EQ(BRELGUIX::GetImeCompWinPos().y, 530.0f);
  gui->SetImeActive(false, nullptr);
}

TEST_F(GuiStateTest, StagedBuildStepsAndEnd) {
  // A fresh state: 102 calls from -1 give 0 .. 100, then -1; then 0 again.
  CGUISystem* keep = gui;
  gui->ExitCB();
  log.clear();
  std::vector<int> got;
  for (int i = 0; i < 102; ++i) got.push_back(gui->BuildScene());
  ASSERT_EQ(got.size(), 102u);
  for (int i = 0; i < 101; ++i) EXPECT_EQ(got[i], i);
  EXPECT_EQ(got[101], -1);
  EXPECT_TRUE(Logged("menus built in 101 loading steps"));
  EXPECT_FALSE(Logged("m_nLoadStep"));
  EXPECT_TRUE(BRELGUIX::IsExistentScheme("Scheme_gui_0"));
  EXPECT_TRUE(BRELGUIX::IsExistentScheme("Scheme_gui_25"));
  EXPECT_EQ(gui->BuildScene(), 0);
  while (gui->BuildScene() != -1) {
  }
  EXPECT_EQ(keep, g_pGUISystem);
  // The background at 800 x 600.
  const BrelVec4 c0 = gui->GetCloud(0)->GetXY();
  const BrelVec4 c1 = gui->GetCloud(1)->GetXY();
  EXPECT_FLOAT_EQ(c0.y, -1.0f);
  EXPECT_FLOAT_EQ(c0.w, -356.0f);
  EXPECT_FLOAT_EQ(c1.y, -150.0f);
  EXPECT_FLOAT_EQ(c1.w, -406.0f);
  EXPECT_FLOAT_EQ(gui->GetCloud(0)->GetUV().z, 1.5625f);
}

TEST_F(GuiStateTest, RebuildAfterAMatchKeepsSlotFlags) {
  gui->SetStageFlag(0, false);  // the login screen gives way to the lobby
  gui->OpenStage(2, 0);
  gui->OpenStage(16, 0);
  gui->NextStep();
  gui->ShutCB();
  svc.modeKind = 1;
  gui->ExitCB();  // leaves for a match
  EXPECT_FALSE(gui->m_bActive);
  EXPECT_EQ(svc.calls.back(), "loading -1");
  EXPECT_FALSE(GuiQuery::Exists("gui_root"));
  EXPECT_TRUE(GuiQuery::Exists("gui_global_root"));  // survives, detached
  EXPECT_EQ(gui->GetStage(2)->GetRootNode(), nullptr);
  while (gui->BuildScene() != -1) {
  }
  EXPECT_TRUE(gui->IsStageVisible(2));
  EXPECT_TRUE(gui->IsStageVisible(16));
  EXPECT_FALSE(gui->IsStageVisible(0));
  gui->EntryCB();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby"));
  EXPECT_EQ(GuiQuery::GetParentName("gui_global_root"), "gui_root");
}

// Back from a room's match the menus are built anew: the room stands in
// front and the room list behind it stays hidden as the join left it.
TEST_F(GuiStateTest, BackFromARoomsMatchOnlyTheRoomIsDrawn) {
  gui->SetStageFlag(0, false);
  gui->OpenStage(GUI_STAGE_ROOMLIST, 0);
  gui->OpenStage(GUI_STAGE_ROOM, 0);
  SetWidgetChildrenVisible("gui_roomlist", false);  // as the join does
  auto shownChildren = [] {
    BRELGUIX::CWidget list("gui_roomlist");
    int shown = 0;
    for (size_t i = 0; i < list.GetChildCount(); ++i) shown += list.GetChild(i).IsVisible() ? 1 : 0;
    return std::make_pair(shown, static_cast<int>(list.GetChildCount()));
  };
  ASSERT_GT(shownChildren().second, 0);
  EXPECT_EQ(shownChildren().first, 0);
  gui->NextStep();
  gui->ShutCB();
  svc.modeKind = 1;
  gui->ExitCB();
  while (gui->BuildScene() != -1) {
  }
  gui->EntryCB();
  EXPECT_EQ(gui->m_nCurrentStage, GUI_STAGE_ROOM);
  EXPECT_EQ(shownChildren().first, 0);
}

TEST_F(GuiStateTest, EnteringAfterAReplayOpensTheReplayScreen) {
  gui->m_nFlags = 0x1FFFF;
  svc.replay = true;
  gui->ExitCB();
  EXPECT_EQ(svc.modeKind, 1);
  EXPECT_EQ(svc.calls.back(), "loading 8 build");
  while (gui->BuildScene() != -1) {
  }
  svc.replay = true;  // still set when the match hands back
  gui->EntryCB();
  EXPECT_TRUE(gui->IsStageVisible(19));
  EXPECT_EQ(gui->GetStage(19)->GetState(), -1);
  // The busy bits are cleared; the browser's own bit stays, as for a
  // browser opened from the bar, so the bar covers its buttons until the
  // browser is closed.
  EXPECT_EQ(gui->m_nFlags & 0x1FFFF, 0x10000u);
  EXPECT_FALSE(svc.replay);
  EXPECT_EQ(svc.calls.back(), "settings");
}

TEST_F(GuiStateTest, LeavingHandsOverByModeKind) {
  struct Row {
    int kind;
    const char* call;
  };
  const Row rows[] = {{2, "single 1"}, {3, "single 2"}, {4, "single 3"}};
  for (const Row& r : rows) {
    svc.calls.clear();
    svc.modeKind = r.kind;
    gui->ExitCB();
    ASSERT_EQ(svc.calls.size(), 1u);
    EXPECT_EQ(svc.calls[0], r.call);
    while (gui->BuildScene() != -1) {
    }
    gui->EntryCB();
  }
  svc.calls.clear();
  svc.modeKind = 0;
  gui->ExitCB();
  EXPECT_TRUE(svc.calls.empty());
}

TEST_F(GuiStateTest, FrameStepDisconnectionRequestBitAndFade) {
  svc.disconnected = true;
  svc.disconnectKind = 1;
  gui->MainCB();
  EXPECT_TRUE(gui->IsStageVisible(29));
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "You are disconnected from server by msg error");
  svc.requestPending = true;
  gui->MainCB();
  EXPECT_TRUE(gui->m_nFlags & CGUISystem::kFlagRequestPending);
  svc.requestPending = false;
  gui->MainCB();
  EXPECT_FALSE(gui->m_nFlags & CGUISystem::kFlagRequestPending);
  // A fade from 1.0 ends in its 30th frame.
  gui->StartCoverFade(true);
  EXPECT_TRUE(gui->GetCover()->IsRender());
  for (int i = 1; i <= 29; ++i) {
    gui->MainCB();
    ASSERT_TRUE(gui->IsFading()) << i;
  }
  gui->MainCB();
  EXPECT_FALSE(gui->IsFading());
  EXPECT_LE(gui->GetFadeAlpha(), 0.0f);
  EXPECT_FALSE(gui->GetCover()->IsRender());
  // F5 toggles toon rendering on the three cameras.
  svc.f5 = 2;
  gui->MainCB();
  EXPECT_EQ(gui->GetCamera(1)->GetRenderState(2), 2u);
  gui->MainCB();
  EXPECT_EQ(gui->GetCamera(1)->GetRenderState(2), 0u);
}

TEST_F(GuiStateTest, GlobalPanelsShowHideAndChatInput) {
  EXPECT_FALSE(CGlobalGUITestAccess::IsPanelShown(*global, 0));
  global->ShowPanel(0, true);
  EXPECT_TRUE(CGlobalGUITestAccess::IsPanelShown(*global, 0));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_chatting"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_chat_input_hide"));  // direct children shown too
  global->ShowPanel(0, false);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_chatting"));
  CChatPanel* chat = global->GetChatPanel();
  chat->ActivateInput(true);
  EXPECT_FALSE(chat->m_bInputActive);  // nothing pending
  chat->m_bInputPending = true;
  chat->ActivateInput(true);
  EXPECT_TRUE(chat->m_bInputActive);
  EXPECT_TRUE(chat->m_bInputActive2);
  EXPECT_FALSE(chat->m_bInputPending);
  // Tips: shown 15 updates after SetTip, while the panel is shown.
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  tips->SetTip(16, 100, 100);
  for (int i = 0; i < 14; ++i) global->Update();
  EXPECT_FALSE(tips->IsTipShown());
  global->Update();
  EXPECT_TRUE(tips->IsTipShown());
  EXPECT_TRUE(GuiQuery::IsVisible("gui_tips_root"));
  // The pointer reported again where it rests keeps the tip.
  tips->MoveTip(100, 100);
  global->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_tips_root"));
  // A move hides it until 15 updates after the move.
  tips->MoveTip(120, 100);
  global->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_tips_root"));
}

// The shop's grid cells and the match's carried-item slots each show their
// own tip with the shipped texts (they once shared an id).
TEST_F(GuiStateTest, ShopCellAndCarriedItemSlotTipsKeepTheirOwnTexts) {
  UseShippedTexts();
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  const struct {
    int id;
    const char16_t* text;
  } cases[] = {{93, u"Right click to try on"}, {CTipsPanel::kCarriedItemTip, nullptr}};
  for (const auto& c : cases) {
    tips->SetTip(c.id, 100, 100);
    for (int i = 0; i < 15; ++i) global->Update();
    ASSERT_TRUE(tips->IsTipShown()) << c.id;
    const std::u16string shown = BRELGUIX::CWidget("gui_tips_text").GetTextW();
    if (c.text) {
      EXPECT_EQ(shown, c.text);
    } else {
      EXPECT_EQ(shown, GuiServices().GetResString(3959));
      EXPECT_NE(shown, u"Right click to try on");
    }
    tips->ShowTips();
  }
}

TEST_F(GuiStateTest, LinksOpenOnlyForHttpAndHttps) {
  EXPECT_TRUE(gui->OpenLink("https://example.org/notice"));
  EXPECT_FALSE(gui->OpenLink("file:///etc/passwd"));
  EXPECT_FALSE(gui->OpenLink("javascript:alert(1)"));
  EXPECT_TRUE(Logged("Link refused"));
}

// The room tip: the row's room of the room list, on a background of nine
// pieces that fit the measured text; no room on the row hides the box.
TEST_F(GuiStateTest, RoomTipShowsTheRowsRoomOnPiecesSizedToItsText) {
  SGuiServices s = GuiServices();
  s.GetResString = [](int id) { return id == 2102 ? std::u16string(u"Extreme") : std::u16string(); };
  SetGuiServices(s);
  auto* list = dynamic_cast<CStageRoomlist*>(gui->GetStage(GUI_STAGE_ROOMLIST));
  ASSERT_NE(list, nullptr);
  list->m_nRoomMode = 0;
  SRoomListEntry room;
  room.name = u"Den";
  room.serial = 7;
  room.mode = 3;
  list->m_aRoomMaps[0][7] = room;
  CTipsPanel* tips = global->GetTipsPanel();
  tips->SetTip(10, 400, 300);
  for (int i = 0; i < 16; ++i) global->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_tips_root"));
  EXPECT_EQ(GuiQuery::GetText("gui_tips_text"), "[Den]\n[][Extreme]");
  EXPECT_TRUE(Logged("tip 10: [Den] | [][Extreme]"));
  const BRELGUIX::SGuiPoint text = BRELGUIX::CWidget("gui_tips_text").GetAbsSize();
  const float spacing = BRELGUIX::CWidget("gui_tips_text").GetLineSpacing();
  EXPECT_FLOAT_EQ(text.y, 2 * spacing + 0.5f);  // the two lines, none broken again
  const float w = std::floor(text.x - 20.0f), h = std::floor(text.y);
  const BRELGUIX::SGuiPoint root = BRELGUIX::CWidget("gui_tips_root").GetAbsPosition();
  const BRELGUIX::SGuiPoint centre = BRELGUIX::CWidget("gui_tips_bg_5").GetAbsSize();
  const BRELGUIX::SGuiPoint corner = BRELGUIX::CWidget("gui_tips_bg_9").GetAbsPosition();
  EXPECT_FLOAT_EQ(centre.x, w);
  EXPECT_FLOAT_EQ(centre.y, h);
  EXPECT_FLOAT_EQ(corner.x - root.x, 6 + w);
  EXPECT_FLOAT_EQ(corner.y - root.y, 6 + h);
  // Above and left of the cursor.
  EXPECT_FLOAT_EQ(root.x, 400 - (text.x - 20.0f) - 12);
  // Row 1 holds no room: the box hides instead of showing nothing.
  tips->SetTip(11, 400, 300);
  for (int i = 0; i < 16; ++i) global->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_tips_root"));
}

// A tab of a row with buttons under it (the clothes' tabs over their
// buttons): the tip of the hovered tab covers neither a neighbour tab nor
// a button, nor the hovered tab itself, and keeps its pieces with it.
TEST_F(GuiStateTest, TipCoversNoOtherControlBesideTheCursor) {
  SGuiServices s = GuiServices();
  s.GetResString = [](int id) { return id == 20019 ? std::u16string(u"Upper body") : std::u16string(); };
  SetGuiServices(s);
  global->ShowPanel(1, true);
  std::vector<BRELGUI::SRect> controls;
  const float rects[][4] = {{300, 80, 60, 30}, {360, 80, 60, 30}, {420, 80, 60, 30}, {300, 115, 90, 25}, {400, 115, 90, 25}};
  int n = 0;
  for (const auto& r : rects) {
    BRELGUIX::CWidget b("Brel/FacButton", ("test_tab_" + std::to_string(n++)).c_str());
    BRELGUIX::CWidget("gui_root").AddChild(b);
    b.SetAbsPosition(r[0], r[1]);
    b.SetAbsSize(r[2], r[3]);
    b.SetText("x");
    controls.push_back({r[0], r[1], r[2], r[3]});
  }
  CTipsPanel* tips = global->GetTipsPanel();
  tips->SetTip(19, 390, 95);  // over the middle tab
  for (int i = 0; i < 16; ++i) global->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_tips_root"));
  const BRELGUI::SRect box = GuiQuery::FindWidget("gui_tips_root")->GetAbsRect();
  for (const BRELGUI::SRect& c : controls) {
    const bool overlap = box.x < c.x + c.w && c.x < box.x + box.w && box.y < c.y + c.h && c.y < box.y + box.h;
    EXPECT_FALSE(overlap) << "box " << box.x << "," << box.y << " " << box.w << "x" << box.h << " over " << c.x << "," << c.y;
  }
  EXPECT_LE(box.y + box.h, 80.0f);  // above the row: below it stand the buttons
  EXPECT_FLOAT_EQ(GuiQuery::FindWidget("gui_tips_bg_1")->GetAbsRect().x, box.x);
  for (int i = 0; i < n; ++i) BRELGUIX::CWidget("test_tab_" + std::to_string(i)).Destroy();
}

// What a tip keeps clear of besides the controls: a title's words above
// the hovered entry and the locked rows below it (shown, taking no click),
// for the simple box and the item box alike; a box with no place clear of
// them all would stand over the least.
TEST_F(GuiStateTest, TipsKeepOffTitlesAndLockedRowsBesideTheHoveredEntry) {
  UseTextsAndMatchRoot({{20019, u"Upper body: the piece on the chest"}});
  global->ShowPanel(1, true);
  struct Made {
    const char *type, *text;
    float r[4];
    bool enabled;
  };
  const Made made[] = {
      {"Brel/FacStaticText", "Basic missions", {300, 150, 200, 30}, true},
      {"Brel/FacButton", "entry", {300, 200, 200, 40}, true},  // hovered
      {"Brel/FacButton", "locked", {300, 245, 200, 40}, false},
      {"Brel/FacButton", "locked", {300, 290, 200, 40}, false},
  };
  std::vector<BRELGUI::SRect> kept;
  int n = 0;
  for (const Made& m : made) {
    BRELGUIX::CWidget w(m.type, ("test_keep_" + std::to_string(n++)).c_str());
    BRELGUIX::CWidget("gui_root").AddChild(w);
    w.SetAbsPosition(m.r[0], m.r[1]);
    w.SetAbsSize(m.r[2], m.r[3]);
    w.SetText(m.text);
    w.SetEnabled(m.enabled);
    if (n != 2) kept.push_back({m.r[0], m.r[1], m.r[2], m.r[3]});
  }
  const auto clear = [&](const char* box) {
    const BRELGUI::SRect b = GuiQuery::FindWidget(box)->GetAbsRect();
    for (const BRELGUI::SRect& c : kept)
      EXPECT_FALSE(b.x < c.x + c.w && c.x < b.x + b.w && b.y < c.y + c.h && c.y < b.y + b.h)
          << box << " " << b.x << "," << b.y << " " << b.w << "x" << b.h << " over " << c.x << "," << c.y;
  };
  CTipsPanel* tips = global->GetTipsPanel();
  tips->SetTip(19, 400, 220);
  for (int i = 0; i < 16; ++i) global->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_tips_root"));
  clear("gui_tips_root");
  tips->ShowTips2(u"Spiky Hair", u"Spiky Hair\nItem State:Normal\nRight click to try on", 400, 220, true);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_tips2_root"));
  clear("gui_tips2_root");
  tips->PlaceTips2Box(402, 221);  // the pointer moves on over the entry
  clear("gui_tips2_root");
  for (int i = 0; i < n; ++i) BRELGUIX::CWidget("test_keep_" + std::to_string(i)).Destroy();
}

// The buttons that say only a word tell what they do under the resting
// pointer, with the shipped layouts and texts: the box shows the text its
// layout names, clear of the button, and goes when the pointer leaves.
TEST_F(GuiStateTest, WordButtonsTellWhatTheyDoUnderTheRestingPointer) {
  UseShippedTexts();
  global->ShowPanel(1, true);
  gui->SetStageFlag(GUI_STAGE_LOGIN, false);
  const struct {
    int stage, state;  // the screen opened in the state it rests in
    const char* button;
  } cases[] = {
      {GUI_STAGE_ROOMLIST, 20, "gui_roomlist_list_back"},
      {GUI_STAGE_ROOMLIST, 20, "gui_roomlist_list_quickstart"},
      {GUI_STAGE_LOBBY, 0, "gui_lobby_cancel"},
      {GUI_STAGE_COMMON_SHOP, 3, "common_shop_Buy"},
      {GUI_STAGE_MENU, 0, "gui_menu_button_big_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    gui->m_nShopKind = 33;
    gui->OpenStage(c.stage, c.state);
    gui->m_nFlags = c.stage == GUI_STAGE_MENU ? 1u << 21 : 0u;
    gui->GetStage(c.stage)->Update();
    global->ShowPanel(0, false);  // the chat, which the room list leaves shown
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(c.button, x, y));
    ASSERT_EQ(GuiQuery::HitAtCentre(c.button), c.button);
    const std::string id = GuiQuery::FindWidget(c.button)->GetProperty("TipText");
    const std::u16string words = GuiServices().GetResString(std::atoi(id.c_str()));
    ASSERT_FALSE(words.empty()) << id;
    BRELGUIX::InjectMousePosition(x, y);
    for (int i = 0; i < 16; ++i) global->Update();
    ASSERT_TRUE(GuiQuery::IsVisible("gui_tips_root"));
    EXPECT_EQ(BRELGUIX::CWidget("gui_tips_text").GetTextW(), words);
    const BRELGUI::SRect b = GuiQuery::FindWidget("gui_tips_root")->GetAbsRect();
    const BRELGUI::SRect w = GuiQuery::FindWidget(c.button)->GetAbsRect();
    EXPECT_FALSE(b.x < w.x + w.w && w.x < b.x + b.w && b.y < w.y + w.h && w.y < b.y + b.h);
    // Nor over what the screen marks as read (a title plate, a price, a count).
    for (const BRELGUI::SRect& r : BRELGUI::ShownReadMarks({}))
      EXPECT_FALSE(b.x < r.x + r.w && r.x < b.x + b.w && b.y < r.y + r.h && r.y < b.y + b.h)
          << b.x << "," << b.y << " over " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // A click hides it (a question it opens is read without it), and the
    // pointer resting on after the click does not bring it back.
    BREL_UEvent click{};
    click.x = static_cast<int>(x);
    click.y = static_cast<int>(y);
    global->OnMouseClick(click);
    EXPECT_FALSE(GuiQuery::IsVisible("gui_tips_root"));
    for (int i = 0; i < 16; ++i) global->Update();
    EXPECT_FALSE(GuiQuery::IsVisible("gui_tips_root"));
    BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    for (int i = 0; i < 16; ++i) global->Update();
    EXPECT_FALSE(GuiQuery::IsVisible("gui_tips_root"));
    gui->SetStageFlag(c.stage, false);
  }
}

// While the shop's question is up, Buy behind it tells nothing: the pointer
// resting on it again after the click shows no tip under the question.
TEST_F(GuiStateTest, NoTipBehindAShownQuestion) {
  UseShippedTexts();
  global->ShowPanel(1, true);
  gui->SetStageFlag(GUI_STAGE_LOGIN, false);
  gui->m_nShopKind = 33;
  gui->OpenStage(GUI_STAGE_COMMON_SHOP, 3);
  gui->GetStage(GUI_STAGE_COMMON_SHOP)->Update();
  global->ShowPanel(0, false);
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("common_shop_Buy", x, y));
  for (const bool question : {false, true}) {
    SCOPED_TRACE(question);
    BRELGUIX::CWidget("gui_common_shop_msg").SetVisible(question);
    BRELGUIX::InjectMousePosition(1.0f, 1.0f);
    for (int i = 0; i < 16; ++i) global->Update();
    BRELGUIX::InjectMousePosition(x, y);
    for (int i = 0; i < 16; ++i) global->Update();
    EXPECT_EQ(GuiQuery::IsVisible("gui_tips_root"), !question);
  }
  BRELGUIX::CWidget("gui_common_shop_msg").SetVisible(false);
  gui->SetStageFlag(GUI_STAGE_COMMON_SHOP, false);
}

// Every tip text a shipped layout names is a text of the shipped table.
TEST_F(GuiStateTest, TheLayoutsTipTextsAreInTheStringTable) {
  UseShippedTexts();
  int named = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(YB_SOURCE_DIR) + "/Resource/1033/gui")) {
    if (entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex kTip("name=\"TipText\" value=\"([^\"]*)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), kTip), end; it != end; ++it) {
      ++named;
      EXPECT_FALSE(GuiServices().GetResString(std::atoi((*it)[1].str().c_str())).empty())
          << entry.path().filename() << " " << (*it)[1];
    }
  }
  EXPECT_GT(named, 0);
}

// Tip after tip at other places of the cursor: each box is drawn where it
// is placed, its pieces and text inside it at their own offsets (not left
// where the last box stood), and its text clear of the rim on both sides.
TEST_F(GuiStateTest, EachTipsPiecesFollowItsBoxBesideTheCursor) {
  SGuiServices s = GuiServices();
  s.GetResString = [](int id) {
    return id == 20021 ? std::u16string(u"Extra (PR)") : id == 20019 ? std::u16string(u"Lower body")
                                                                     : std::u16string(u"Shoes");
  };
  SetGuiServices(s);
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  const struct {
    int id, x, y;
  } cases[] = {{21, 359, 56}, {19, 239, 56}, {20, 299, 56}, {21, 20, 10}, {19, 790, 590}};
  const auto rect = [](const std::string& name) { return GuiQuery::FindWidget(name)->GetAbsRect(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    SCOPED_TRACE(c.x);
    tips->SetTip(c.id, c.x, c.y);
    for (int i = 0; i < 16; ++i) global->Update();
    ASSERT_TRUE(GuiQuery::IsVisible("gui_tips_root"));
    const BRELGUI::SRect root = rect("gui_tips_root");
    // Beside the cursor (stepped away from the controls round it at most
    // so far) and on the screen.
    const float dx = std::max({root.x - c.x, 0.0f, c.x - (root.x + root.w)});
    const float dy = std::max({root.y - c.y, 0.0f, c.y - (root.y + root.h)});
    EXPECT_LE(dx + dy, kTipMaxAway) << root.x << "," << root.y;
    EXPECT_GE(root.x, 0.0f);
    EXPECT_GE(root.y, 0.0f);
    EXPECT_LE(root.x + root.w, 800.0f);
    EXPECT_LE(root.y + root.h, 600.0f);
    const BRELGUI::SRect corner = rect("gui_tips_bg_1"), last = rect("gui_tips_bg_9"), middle = rect("gui_tips_bg_5");
    EXPECT_FLOAT_EQ(corner.x, root.x);
    EXPECT_FLOAT_EQ(corner.y, root.y);
    EXPECT_FLOAT_EQ(last.x + last.w, root.x + root.w);
    EXPECT_FLOAT_EQ(last.y + last.h, root.y + root.h);
    // The text's advances inside the middle piece, a margin each side.
    const BRELGUI::CWindow* text = GuiQuery::FindWidget("gui_tips_text");
    const float advances = text->GetTextExtent();
    const BRELGUI::SRect t = text->GetAbsRect();
    EXPECT_FLOAT_EQ(t.y, middle.y);
    EXPECT_GE(t.x, middle.x + CTipsPanel::kTextInset);
    EXPECT_LE(t.x + advances, middle.x + middle.w - CTipsPanel::kTextInset + 0.5f);
  }
}

// The item box grows with its text: the middle pieces by the text's line
// spacings, the bottom pieces below them; box 1 hides.
TEST_F(GuiStateTest, ItemBoxPiecesFollowTheTextsLines) {
  SGuiServices s = GuiServices();
  s.GetScreenWidth = [] { return 800; };
  SetGuiServices(s);
  CTipsPanel* tips = global->GetTipsPanel();
  tips->ShowTips2(u"Title", u"one\ntwo\nthree", 530, 300, true);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_tips2_root"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_tips_root"));
  const float h = 3 * BRELGUIX::CWidget("gui_tips2_text").GetLineSpacing() + 0.5f;
  const BRELGUIX::SGuiPoint root = BRELGUIX::CWidget("gui_tips2_root").GetAbsPosition();
  EXPECT_FLOAT_EQ(root.x, 530 - 274);  // at the right edge it opens to the left
  EXPECT_FLOAT_EQ(root.y, 300 - (h + 36));
  EXPECT_FLOAT_EQ(BRELGUIX::CWidget("gui_tips2_text").GetAbsSize().y, h);
  for (const char* middle : {"gui_tips2_bg_4", "gui_tips2_bg_5", "gui_tips2_bg_6"})
    EXPECT_FLOAT_EQ(BRELGUIX::CWidget(middle).GetAbsSize().y, h + 22) << middle;
  for (const char* bottom : {"gui_tips2_bg_7", "gui_tips2_bg_8", "gui_tips2_bg_9"})
    EXPECT_FLOAT_EQ(BRELGUIX::CWidget(bottom).GetAbsPosition().y - root.y, h + 28) << bottom;
  EXPECT_FLOAT_EQ(BRELGUIX::CWidget("gui_tips2_bg_9").GetAbsPosition().x - root.x, 234);  // keeps its x
  EXPECT_TRUE(Logged("item tip: Title | one | two | three (box 256,"));
  tips->HideTips2Box();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_tips2_root"));
}
