// Chat balloons: geometry from the measured text, following the anchor by
// projection, lifetime and purging.
#include "gui/hud/ChatBubbleManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelCamera.h"
#include "data/GameSetting.h"

namespace {

// Gives each test a fresh manager, layer, camera and anchor on a reset GUI with an 800x600 screen.
// Tests place the anchor, add balloons through the manager, which owns them while the layer has
// them as children, and update the layer to move and age them. At 90 degrees and aspect 1 a point
// projects to NDC (x / z, y / z).
struct ChatBubbleTest : ::testing::Test {
  std::unique_ptr<CGameSetting> setting;
  CGameSetting* previousSetting = nullptr;  // another test's, given back after
  std::unique_ptr<CChatBubbleManager> manager;
  std::unique_ptr<Brel2DView> layer;
  std::unique_ptr<BrelCamera> camera;
  std::unique_ptr<BrelNode> anchor;

  void SetUp() override {
    BRELGUI::CGuiSystem::Get().Reset();
    previousSetting = g_pGameSetting;
    setting = std::make_unique<CGameSetting>();
    SETTINGS.screenWidth = 800;
    SETTINGS.screenHeight = 600;
    manager = std::make_unique<CChatBubbleManager>();
    layer = std::make_unique<Brel2DView>("layer2d");
    camera = std::make_unique<BrelCamera>();
    camera->SetFov(90.0f);
    camera->SetAspect(1.0f);
    camera->SetClip(0.1f, 1000.0f);
    camera->Update(0.0f, false, true);
    BrelCamera::SetCurrent(camera.get());
    anchor = std::make_unique<BrelNode>("player");
  }
  void TearDown() override {
    // The current camera is a bare pointer, so it is dropped before the fixture destroys the
    // camera. The manager goes while the layer is still alive to give up its balloons.
    BrelCamera::SetCurrent(nullptr);
    manager.reset();
    g_pChatBubbleManager = nullptr;
    setting.reset();
    g_pGameSetting = previousSetting;
    BRELGUI::CGuiSystem::Get().Reset();
  }
  void PlaceAnchor(float x, float y, float z) {
    // Starting from identity makes each call an absolute placement, even the second one in a test.
    anchor->Identity();
    anchor->Translate(x, y, z);
    anchor->Update(0.0f, false, true);
  }
  void MakeChatWidgets() {
    // These CWidget objects are local, but the widgets stay in the GUI after the return: the tests
    // reach them again by the same names.
    BRELGUIX::CWidget root("DefaultWindow", "root");
    root.SetRoot();
    root.SetAbsSize(800, 600);
    BRELGUIX::CWidget input("Brel/FacEditbox", CChatBubble::kWidthWidget);
    BRELGUIX::CWidget tips("Brel/FacMultiLineEditbox", CChatBubble::kLinesWidget);
    root.AddChild(input);
    BRELGUIX::CWidget frame("DefaultWindow", "tips_frame");
    root.AddChild(frame);
    frame.SetAbsSize(60, 400);
    frame.AddChild(tips);
    input.SetFont("DejaVuSans_12");
    tips.SetFont("DejaVuSans_12");
  }
};

TEST_F(ChatBubbleTest, WithoutChatWidgetsTheMinimumBalloon) {
  PlaceAnchor(0, -1.5f, 10);
  CChatBubble* b = manager->AddBubble(u"hi", anchor.get(), layer.get(), true, 30);
  EXPECT_EQ(b->GetParent(), layer.get());
  EXPECT_EQ(b->TextWidth(), 0.0f);
  EXPECT_EQ(b->LineCount(), 1);
  // w = 18, L = 15.
  EXPECT_EQ(b->Piece(0)->GetXY(), BrelVec4(0, -8, 8, 0));
  // Pieces 0 to 8 form a 3 by 3 grid with borders of 8: x runs 0, 8, 8 + w = 26, 16 + w = 34, and
  // y falls from 0 through -8 and -8 - L = -23 to -31. Piece 9 is the tail, from -23 down to -40.
  EXPECT_EQ(b->Piece(1)->GetXY(), BrelVec4(8, -8, 26, 0));
  EXPECT_EQ(b->Piece(2)->GetXY(), BrelVec4(26, -8, 34, 0));
  EXPECT_EQ(b->Piece(4)->GetXY(), BrelVec4(8, -23, 26, -8));
  EXPECT_EQ(b->Piece(8)->GetXY(), BrelVec4(26, -31, 34, -23));
  EXPECT_EQ(b->Piece(9)->GetXY(), BrelVec4(8, -40, 26, -23));
  EXPECT_EQ(b->Piece(0)->GetUV(), BrelVec4(0, 99.0f / 256, 8.0f / 256, 91.0f / 256));
  EXPECT_EQ(b->Piece(7)->GetUV(), BrelVec4(26.0f / 256, 121.0f / 256, 56.0f / 256, 113.0f / 256));
  EXPECT_EQ(b->Piece(9)->GetUV(), BrelVec4(26.0f / 256, 130.0f / 256, 8.0f / 256, 113.0f / 256));
  EXPECT_EQ(b->Piece(3)->GetTexture(), "256psd01_1.png");
  EXPECT_EQ(b->Text()->GetText(), "hi");
  EXPECT_EQ(b->Text()->GetPosition(), BrelVec3(10, -6, 0));
  EXPECT_EQ(b->Text()->GetColor(), BrelColor(0, 0, 0, 1));
  EXPECT_EQ(b->Text()->GetSize().x, 15.0f);

  // The flag turns the tail, it does not remove it: with false piece 9 is still there, its u
  // running 8 to 26 instead of 26 to 8, a mirror image.
  CChatBubble* untailed = manager->AddBubble(u"x", anchor.get(), layer.get(), false, 30);
  EXPECT_EQ(untailed->Piece(9)->GetUV(), BrelVec4(8.0f / 256, 130.0f / 256, 26.0f / 256, 113.0f / 256));
}

TEST_F(ChatBubbleTest, WidgetsMeasureTheWidestLineAndTheLineCount) {
  MakeChatWidgets();
  const std::u16string text = u"short\na much longer line\nmid";
  BRELGUIX::CEditboxWidget probe(CChatBubble::kWidthWidget);
  probe.SetTextW(u"a much longer line");
  const float widest = probe.GetTextExtent();
  ASSERT_GT(widest, 18.0f);
  PlaceAnchor(0, -1.5f, 10);
  CChatBubble* b = manager->AddBubble(text, anchor.get(), layer.get(), true, 30);
  EXPECT_EQ(b->TextWidth(), widest + 0.5f);
  BRELGUIX::CMultiLineEditboxWidget tips(CChatBubble::kLinesWidget);
  // Read after AddBubble, because the count is that of the text the balloon put in this widget.
  const int lines = static_cast<int>(tips.GetLineCount());
  EXPECT_GE(lines, 3);
  EXPECT_EQ(b->LineCount(), lines);
  const float w = widest + 0.5f, L = 15.0f * static_cast<float>(lines);
  EXPECT_EQ(b->Piece(5)->GetXY(), BrelVec4(w + 8, -8 - L, w + 16, -8));
  // A text without line feeds still counts one line.
  CChatBubble* one = manager->AddBubble(u".", anchor.get(), layer.get(), true, 30);
  EXPECT_EQ(one->LineCount(), 1);
  ASSERT_LT(one->TextWidth(), 18.0f);
  // The minimum of 18 widens the pieces only: the right edge is 8 + 18 = 26 while TextWidth keeps
  // the smaller measure.
  EXPECT_EQ(one->Piece(1)->GetXY().z, 26.0f);  // narrower than the minimum width
}

TEST_F(ChatBubbleTest, FollowsTheAnchorByProjection) {
  PlaceAnchor(0, -1.5f, 10);  // the balloon point projects to the centre
  CChatBubble* b = manager->AddBubble(u"gg", anchor.get(), layer.get(), true, 30);
  layer->Update(1.0f / 30, false, true);
  const BrelVec3 p = b->GetPosition();
  // The balloon point lies 1.5 above the anchor, so it projects to the centre (400, -300), y being
  // negative downwards. The shift by (-30, +50) then gives (370, -250).
  EXPECT_NEAR(p.x, 400.0f - 30.0f, 1e-3);
  EXPECT_NEAR(p.y, -300.0f + 50.0f, 1e-3);
  // Half way to the right edge: NDC x 0.5.
  PlaceAnchor(5, -1.5f, 10);
  layer->Update(1.0f / 30, false, true);
  EXPECT_NEAR(b->GetPosition().x, 600.0f - 30.0f, 1e-3);
  // Far outside the frustum: off screen on that axis, not wrapped into view.
  PlaceAnchor(5000, -1.5f, 0.2f);
  layer->Update(1.0f / 30, false, true);
  // 5000 / 0.2 = 25000 is far past the edge, so x takes the fixed 2000 before the shift, while y
  // keeps its projected value.
  EXPECT_EQ(b->GetPosition().x, 2000.0f - 30.0f);
  EXPECT_NEAR(b->GetPosition().y, -300.0f + 50.0f, 1e-3);
}

TEST_F(ChatBubbleTest, LifetimeAndPurgeKeepTheOrder) {
  PlaceAnchor(0, -1.5f, 10);
  CChatBubble* a = manager->AddBubble(u"a", anchor.get(), layer.get(), true, 1);
  CChatBubble* b = manager->AddBubble(u"b", anchor.get(), layer.get(), true, 3);
  CChatBubble* c = manager->AddBubble(u"c", anchor.get(), layer.get(), true, 1);
  CChatBubble* d = manager->AddBubble(u"d", anchor.get(), layer.get(), true, 30);
  layer->Update(1.0f / 30, false, true);
  // A life of 1 is spent in the first update: the balloon turns inactive but is still drawn, and
  // the next update hides it.
  EXPECT_TRUE(a->IsRender());  // one update rendered
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(b->IsActive());
  layer->Update(1.0f / 30, false, true);
  EXPECT_FALSE(a->IsRender());
  manager->PurgeFinished();
  ASSERT_EQ(manager->BubbleCount(), 2);
  EXPECT_EQ(manager->Bubble(0), b);
  EXPECT_EQ(manager->Bubble(1), d);
  EXPECT_EQ(layer->GetChildCount(), 2);
  layer->Update(1.0f / 30, false, true);
  EXPECT_FALSE(b->IsActive());
  EXPECT_EQ(b->RemainingFrames(), 0);
  // The life of b went 3, 2, 1, 0 over three updates, and this purge takes it without waiting for
  // another update.
  manager->PurgeFinished();
  ASSERT_EQ(manager->BubbleCount(), 1);
  EXPECT_EQ(manager->Bubble(0), d);
  (void)c;
  manager->Clear();
  EXPECT_EQ(manager->BubbleCount(), 0);
  EXPECT_EQ(layer->GetChildCount(), 0);
}

TEST_F(ChatBubbleTest, LayerDeletedFirstLeavesTheBalloonsToTheManager) {
  PlaceAnchor(0, -1.5f, 10);
  CChatBubble* b = manager->AddBubble(u"bye", anchor.get(), layer.get(), true, 30);
  // The layer lets go of its children without deleting them, so b stays valid and only its parent
  // becomes null.
  layer.reset();
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(manager->BubbleCount(), 1);
  manager->Clear();  // no double delete
}

TEST_F(ChatBubbleTest, WithoutCameraOrAnchorTheBalloonStaysOffScreen) {
  BrelCamera::SetCurrent(nullptr);
  PlaceAnchor(0, 0, 0);
  CChatBubble* b = manager->AddBubble(u"no camera", anchor.get(), layer.get(), true, 30);
  CChatBubble* n = manager->AddBubble(u"no anchor", nullptr, layer.get(), true, 30);
  layer->Update(1.0f / 30, false, true);
  EXPECT_NEAR(b->GetPosition().x, 400.0f - 30.0f, 1e-3);  // projects to (0, 0)
  // With no anchor to project, both axes take 2000 before the shift.
  EXPECT_EQ(n->GetPosition(), BrelVec3(2000.0f - 30.0f, 2000.0f + 50.0f, 0));
}

}  // namespace
