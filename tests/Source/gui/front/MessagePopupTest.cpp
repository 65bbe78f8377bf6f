/*
 * Drives the message box (stage 29) and the attribute announcement screen (stage 28), then reads
 * the outcome back from the widgets through GuiQuery. Input arrives through the Show calls, direct
 * key handlers or injected engine events; stage visibility, m_nFlags, the announcement queue and
 * widget properties tell what happened. Steps within a test build on the state left by earlier
 * ones, so their order matters.
 */
#include "Source/gui/GuiStateFixture.h"

#include "Engine/gui/GuiQuery.h"
#include "gui/StageMessage.h"
#include "Engine/scene/Brel2DView.h"
#include "gui/front/StageMessageAttribute.h"
#include "Source/gui/front/StageMessageAttributeAccess.h"

namespace {
// The cast is unchecked, so stage id 29 must stay registered to CStageMessage; the same holds for
// 28 and CStageMessageAttribute below.
CStageMessage* Box(CGUISystem* gui) { return static_cast<CStageMessage*>(gui->GetStage(29)); }
CStageMessageAttribute* Attr(CGUISystem* gui) { return static_cast<CStageMessageAttribute*>(gui->GetStage(28)); }
}  // namespace

TEST_F(GuiStateTest, MessageShowsAndClosesByClickingOk) {
  // Several flags are set beforehand to see which survive: showing a message drops 0x1, 0x2 and
  // 0x8, keeps 0x10 and adds kFlagMessage.
  gui->m_nFlags = 0x1 | 0x2 | 0x8 | 0x10;
  gui->ShowMessageW(u"Not enough coins.", "times_12");
  EXPECT_EQ(gui->m_nFlags, 0x10u | CGUISystem::kFlagMessage);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_message"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_message_common"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_message_waiting"));
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "Not enough coins.");
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_text", "ReadOnly"), "True");
  // The player clicks OK: the pointer goes there and the button goes down
  // and up through the engine's input; the screen's MC_ok handler closes it.
  float x = 0, y = 0;
  // An assert, because the events below would otherwise be aimed at 0,0 and miss the button.
  ASSERT_TRUE(GuiQuery::GetCentre("gui_message_ok", x, y));
  // The hit test proves that no other widget covers the button at the point about to be clicked.
  EXPECT_EQ(GuiQuery::HitAtCentre("gui_message_ok"), "gui_message_ok");
  BRELGUIX::InjectEvent(Mouse(BREL_EVT_MOUSE_BTN_DOWN, 0, static_cast<int>(x), static_cast<int>(y)));
  BRELGUIX::InjectEvent(Mouse(BREL_EVT_MOUSE_BTN_UP, 0, static_cast<int>(x), static_cast<int>(y)));
  // No frame update runs in between: the stage has to be closed by the time the injected button-up
  // returns.
  EXPECT_FALSE(gui->IsStageVisible(29));
  EXPECT_FALSE(gui->m_nFlags & CGUISystem::kFlagMessage);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_message"));
  EXPECT_EQ(svc.quits, 0);
  // The right button does not confirm.
  gui->ShowMessage("again", nullptr);
  // The click is delivered and returns true, yet the box stays open, so the button number decides
  // and not the hit.
  EXPECT_TRUE(GuiQuery::Click("gui_message_ok", 1));
  EXPECT_TRUE(gui->IsStageVisible(29));
  // Enter on an ordinary message closes it; every key is consumed.
  EXPECT_EQ(Box(gui)->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 30)), 0);
  EXPECT_TRUE(gui->IsStageVisible(29));
  gui->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_FALSE(gui->IsStageVisible(29));
}

TEST_F(GuiStateTest, SystemMessageQuitsWhenConfirmed) {
  gui->ShowSystemMessageW(u"You are disconnected from server.", "times_12");
  EXPECT_TRUE(Box(gui)->m_bSystemMessage);
  // Key code 156 confirms here as 28 does for the ordinary message. The difference is the effect:
  // quits goes to 1, whereas closing an ordinary message leaves it at 0.
  gui->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 156));
  EXPECT_EQ(svc.quits, 1);
}

TEST_F(GuiStateTest, MessagesWhileInactiveWaitForTheNextShow) {
  gui->m_bActive = false;
  // With m_bActive false the stage still becomes visible, but the text never reaches the widget.
  gui->ShowMessageW(u"dropped text", "times_12");
  EXPECT_TRUE(gui->IsStageVisible(29));  // the flags are set
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "");
  // The system message does write its text while m_bActive is still false, unlike the call above.
  gui->ShowSystemMessage("system text", "times_12");
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "system text");
  gui->m_bActive = true;
}

TEST_F(GuiStateTest, WaitingBoxCyclesWhileBusyAndClosesAfter) {
  CStageMessage* box = Box(gui);
  std::vector<std::string> images;
  for (int frame = 1; frame <= 100; ++frame) {
    box->UpdateWaitingBox(0x1);
    // The image is stored after the update, so index i holds frame i + 1; images[9] is frame 10,
    // the first with waiting1.
    images.push_back(GuiQuery::GetProperty("gui_message_waiting_anime", "Image"));
  }
  EXPECT_TRUE(gui->IsStageVisible(29));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_message_waiting"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_message_common"));
  // 40-frame cycle: waiting0 for 1-9, 1 for 10-19, 2 for 20-29, 3 for 30-39, held at 40.
  EXPECT_EQ(images[0], "set:message_04 image:waiting0");
  EXPECT_EQ(images[9], "set:message_04 image:waiting1");
  EXPECT_EQ(images[29], "set:message_04 image:waiting3");
  EXPECT_EQ(images[39], "set:message_04 image:waiting3");
  // Frame 41 is the first of the second cycle, so the picture returns to waiting0.
  EXPECT_EQ(images[40], "set:message_04 image:waiting0");
  // Frame 100 is two full cycles of 40 plus 20, and 20 falls in the waiting2 range.
  EXPECT_EQ(images[99], "set:message_04 image:waiting2");
  // Bit 1 alone: a plain box without the animation.
  box->UpdateWaitingBox(0x2);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_message_waiting_anime"));
  // Never while camera 0 moves; cleared bits close the screen.
  box->UpdateWaitingBox(0x1 | 0x4);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_message_waiting"));
  // Bit 0x4 hides the waiting widget only; the stage stays open until the bits are cleared.
  EXPECT_TRUE(gui->IsStageVisible(29));
  box->UpdateWaitingBox(0);
  EXPECT_FALSE(gui->IsStageVisible(29));
  // ...unless a common message is on screen.
  gui->ShowMessageW(u"kept", nullptr);
  box->UpdateWaitingBox(0);
  EXPECT_TRUE(gui->IsStageVisible(29));
}

TEST_F(GuiStateTest, AttributeAnnouncementsQueueAndShowBadges) {
  SGuiServices s;
  // Levels come from the last digit of the key: 32 gives level 2, 41 gives 1, 15 gives 5 and 10
  // gives 0.
  s.GetItemAttribute = [](int32_t key, int32_t& id, int32_t& value) {
    id = key;  // the key doubles as id
    value = key % 10;
  };
  std::vector<int32_t> unloaded;
  s.UnloadItemIcon = [&](int32_t item) { unloaded.push_back(item); };
  s.LoadItemIcon = [](int32_t item, std::string& icon) {
    if (item != 5001) return false;
    icon = "05001";
    return true;
  };
  SetGuiServices(s);
  CStageMessageAttribute* a = Attr(gui);
  gui->ShowAttributeMessage(5001, 2, 32, 41);  // levels 2 and 1
  // The -1 stands in the place of the second attribute key, so this announcement has one attribute
  // and gui_message_atrribute2 is hidden once it shows.
  gui->ShowAttributeMessage(6000, 1, 15, -1);  // level 5
  // The announcement on screen counts as queued until it is confirmed, so the length is 2 and the
  // widgets still show the first.
  EXPECT_EQ(QueueLength(*a), 2u);
  EXPECT_TRUE(gui->IsStageVisible(28));
  EXPECT_EQ(GuiQuery::GetText("gui_message_atrribute_text"), "Congratulations! This is a magical item!");
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_label", "Image"), "set:05001 image:05001");
  // Key 32 selects image 030 and key 41 image 040: the level digit is not part of the image name.
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_sx_01", "Image"), "set:change_cloth_14 image:030");
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_sx_02", "Image"), "set:change_cloth_14 image:040");
  EXPECT_EQ(GuiQuery::GetText("gui_message_atrribute_lv_01"), "2");
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_rate", "Image"), "set:change_cloth_10 image:very");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_message_atrribute2"));
  // Confirm the first with a click: the second shows.
  EXPECT_TRUE(GuiQuery::Click("gui_message_atrribute_ok"));
  EXPECT_EQ(unloaded, (std::vector<int32_t>{5001}));
  EXPECT_EQ(QueueLength(*a), 1u);
  // LoadItemIcon returns false for item 6000, so the label falls back to the default image.
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_label", "Image"), "set:Default image:image");
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_rate", "Image"), "set:change_cloth_10 image:extra");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_message_atrribute2"));
  EXPECT_FLOAT_EQ(BRELGUIX::CWidget("gui_message_atrribute1").GetPosition().y, 0.016666668f);
  // Esc confirms the last: the screen closes.
  EXPECT_EQ(a->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1)), 0);
  EXPECT_EQ(QueueLength(*a), 0u);
  EXPECT_FALSE(gui->IsStageVisible(28));
  // Another kind changes nothing.
  gui->ShowAttributeMessage(1, 3, 1, 1);
  EXPECT_EQ(QueueLength(*a), 0u);
  EXPECT_FALSE(gui->IsStageVisible(28));
  // Badge table: levels 1 and 1 rare, none the blank image.
  gui->ShowAttributeMessage(7, 2, 11, 21);
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_rate", "Image"), "set:change_cloth_10 image:rare");
  // Removes the shown announcement; otherwise the next one would wait behind it and the badge
  // would still read rare.
  a->Next();
  gui->ShowAttributeMessage(7, 1, 10, 0);
  EXPECT_EQ(GuiQuery::GetProperty("gui_message_atrribute_rate", "Image"), "set:Default image:image");
}

TEST_F(GuiStateTest, EngineKeyEventsReachTheMessageThroughTheListener) {
  // The dispatch below reaches the message only through this listener, whereas the other tests
  // call OnKeyboardKeyUp directly.
  ASSERT_TRUE(gui->GetInputListener()->IsRegistered());
  gui->ShowMessageW(u"press Enter", nullptr);
  BREL_DispatchBasicEvent(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_FALSE(gui->IsStageVisible(29));
}

TEST_F(GuiStateTest, ChildrenVisibilityOnlyWhileActive) {
  gui->OpenStage(29, 0);
  SetWidgetChildrenVisible("gui_message", false);
  EXPECT_FALSE(GuiQuery::FindWidget("gui_message_common")->IsVisibleSelf());
  EXPECT_TRUE(GuiQuery::FindWidget("gui_message")->IsVisibleSelf());  // the widget itself keeps its own
  gui->m_bActive = false;
  // Ignored while inactive, so the child keeps the hidden state set above; the same call takes
  // effect once m_bActive is true again.
  SetWidgetChildrenVisible("gui_message", true);
  EXPECT_FALSE(GuiQuery::FindWidget("gui_message_common")->IsVisibleSelf());
  gui->m_bActive = true;
  SetWidgetChildrenVisible("gui_message", true);
  EXPECT_TRUE(GuiQuery::FindWidget("gui_message_common")->IsVisibleSelf());
}

TEST_F(GuiStateTest, SuspendClosesTheMessage) {
  gui->ShowMessageW(u"bye", nullptr);
  // Suspending closes an open message without any confirmation from the player.
  gui->SuspendStages();
  EXPECT_FALSE(gui->IsStageVisible(29));
}
