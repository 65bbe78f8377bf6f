// The drawn cursor: mouse.xml, the four states driven by the engine's basic
// events, the drag image and the fall-back from the moving look.
#include "system/MouseCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/Brel2DView.h"
#include "TempInstall.h"

namespace {

// The states differ in offset or size, so a rectangle taken from the wrong record shows up in the
// expected values. Two entries are there to be ignored: the second Texture and the State with
// index 7, which lies outside the range 0 to 3.
const char* kConfig = R"(<Mouse>
  <Texture file="cursor.png"/>
  <Texture file="second.png"/>
  <State index="0"><UV u1="0" v1="0" u2="0.25" v2="1"/><Location x="0" y="0" w="32" h="32"/></State>
  <State index="1"><UV u1="0.25" v1="0" u2="0.5" v2="1"/><Location x="3" y="4" w="30" h="20"/></State>
  <State index="2"><UV u1="0.5" v1="0" u2="0.75" v2="1"/><Location x="1" y="1" w="32" h="32"/></State>
  <State index="3"><UV u1="0.75" v1="0" u2="1" v2="1"/><Location x="0" y="0" w="16" h="16"/></State>
  <State index="7"><UV u1="9" v1="9" u2="9" v2="9"/><Location x="9" y="9" w="9" h="9"/></State>
  <Drag file="drag.png"><UV u1="0" v1="0.5" u2="1" v2="1"/><Location x="-8" y="-6" w="16" h="12"/></Drag>
</Mouse>)";

// One mouse position handed to the engine at frame 0.
struct PointerAt : BrelInputSource {
  int x, y;
  PointerAt(int ax, int ay) : x(ax), y(ay) {}
  void Poll(int64_t frame, std::vector<BrelInputEvent>& out) override {
    // The event is handed over on frame 0 alone, so a single BREL_PumpInput(0) is enough to set
    // the position.
    if (frame != 0) return;
    BrelInputEvent e;
    e.kind = BREL_EVT_MOUSE_MOVE;
    e.x = x;
    e.y = y;
    out.push_back(e);
  }
};

// The button number travels in the event's code field. The default 0 is the button whose release
// or drag end changes the cursor's state; tests pass 1 to check that another button does not.
BREL_UEvent Mouse(BREL_EventKind kind, int x, int y, int button = 0) {
  BREL_UEvent e;
  e.kind = kind;
  e.device = 1;
  e.code = static_cast<uint8_t>(button);
  e.x = x;
  e.y = y;
  return e;
}

// The config has to be on disk before the cursor is constructed, because the constructor reads it.
// TearDown clears the global pointer by hand and puts the pixel factor back to 1, since both
// outlive a test and one test leaves the factor at 1.5.
struct MouseCursorTest : ::testing::Test {
  TempInstall dir;
  std::unique_ptr<CMouseCursor> cursor;
  void SetUp() override {
    BRELGUIX::SetCurrentPixelFactor(1.0f);
    dir.Write("mouse.xml", kConfig);
    cursor = std::make_unique<CMouseCursor>(dir.Path("mouse.xml").c_str());
  }
  void TearDown() override {
    cursor.reset();
    g_pMouseCursor = nullptr;
    BRELGUIX::SetCurrentPixelFactor(1.0f);
  }
  // Runs the cursor image's update directly, without an engine loop. The countdown drops by one a
  // call, so the tests count calls, not seconds.
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) cursor->CursorImage()->Update(1.0f / 30.0f, false, true);
  }
};

TEST_F(MouseCursorTest, BuildsTheNodesFromTheConfig) {
  EXPECT_EQ(g_pMouseCursor, cursor.get());
  EXPECT_STREQ(cursor->GetName(), "Unknown");
  EXPECT_EQ(cursor->GetId(), 0);
  CCursorRect* image = cursor->CursorImage();
  EXPECT_EQ(image->GetName(), "mouse");
  EXPECT_EQ(image->GetRenderLayer(), 840);
  EXPECT_EQ(image->GetPosition().z, -0.1f);
  EXPECT_EQ(image->GetTexture(), "cursor.png");  // the first texture element
  // -1 is the resting value: no move is waiting to fall back.
  EXPECT_EQ(image->m_nCountdown, -1);
  EXPECT_EQ(cursor->DragImage()->GetParent(), image);
  EXPECT_EQ(cursor->DragImage()->GetName(), "mouse_drag");
  EXPECT_EQ(cursor->DragImage()->GetTexture(), "drag.png");
  // Drag image at offset (0, 0): left = x, top = -y, bottom = top - h.
  EXPECT_EQ(cursor->DragImage()->GetXY(), BrelVec4(-8, 6, 8, -6));
  EXPECT_EQ(cursor->DragImage()->GetUV(), BrelVec4(0, 0.5f, 1, 1));
  EXPECT_FALSE(cursor->IsDragShown());
  EXPECT_FALSE(cursor->DragImage()->IsRender());  // not drawn in the screen's corner
  EXPECT_EQ(cursor->StateRecord(1).w, 30.0f);
  EXPECT_EQ(cursor->StateRecord(3).h, 16.0f);
  // State 0 at (0, 0).
  EXPECT_EQ(cursor->State(), 0);
  EXPECT_EQ(image->GetXY(), BrelVec4(-2, 2, 30, -30));
}

TEST_F(MouseCursorTest, StateRectangleFollowsThePointerAndThePixelFactor) {
  // With state 1's location (3, 4, 30, 20): left 100 + 3 - 2 = 101, top 2 - 50 - 4 = -52, right
  // 100 - 2 + 3 + 30 = 131, bottom -52 - 20 = -72.
  cursor->SetState(1, 100, 50);
  // left = px + x - 2, top = 2 - py - y, right = px - 2 + x + w, bottom = top - h
  EXPECT_EQ(cursor->CursorImage()->GetXY(), BrelVec4(101, -52, 131, -72));
  EXPECT_EQ(cursor->CursorImage()->GetUV(), BrelVec4(0.25f, 0, 0.5f, 1));
  BRELGUIX::SetCurrentPixelFactor(1.5f);
  // The factor scales the pointer position but not the rectangle: left is 16 - 2 = 14, and the
  // width stays 32.
  cursor->SetState(0, 11, 11);  // 16.5 truncated to 16
  EXPECT_EQ(cursor->CursorImage()->GetXY(), BrelVec4(14, -14, 46, -46));
  // Only four states exist.
  cursor->SetState(7, 0, 0);
  // The config does hold a State with index 7, yet asking for it keeps the current state.
  EXPECT_EQ(cursor->State(), 0);
}

TEST_F(MouseCursorTest, EventsSwitchTheStates) {
  EXPECT_EQ(cursor->OnMouseBtnDown(Mouse(BREL_EVT_MOUSE_BTN_DOWN, 10, 10)), 1);
  EXPECT_EQ(cursor->State(), 2);
  cursor->OnMouseBtnUp(Mouse(BREL_EVT_MOUSE_BTN_UP, 10, 10, 1));  // not button 0
  EXPECT_EQ(cursor->State(), 2);
  cursor->OnMouseBtnUp(Mouse(BREL_EVT_MOUSE_BTN_UP, 10, 10));
  EXPECT_EQ(cursor->State(), 0);
  EXPECT_EQ(cursor->OnMouseMove(Mouse(BREL_EVT_MOUSE_MOVE, 20, 30)), 1);
  EXPECT_EQ(cursor->State(), 1);
  EXPECT_EQ(cursor->CursorImage()->m_nCountdown, 10);

  cursor->OnMouseDragStart(Mouse(BREL_EVT_MOUSE_DRAG_START, 40, 40));
  EXPECT_EQ(cursor->State(), 3);
  EXPECT_TRUE(cursor->IsDragging());
  cursor->OnMouseMove(Mouse(BREL_EVT_MOUSE_MOVE, 50, 50));  // during a drag: no change
  EXPECT_EQ(cursor->State(), 3);
  // Still 40 - 2 from the drag's start; following the plain move would have given 48.
  EXPECT_EQ(cursor->CursorImage()->GetXY().x, 38.0f);
  // Unlike the drag's end, a drag move is followed whatever its button: 60 - 2 = 58.
  cursor->OnMouseDragMove(Mouse(BREL_EVT_MOUSE_DRAG_MOVE, 60, 60, 1));
  EXPECT_EQ(cursor->CursorImage()->GetXY().x, 58.0f);
  // Ending a drag of another button leaves the dragging flag set.
  cursor->OnMouseDragEnd(Mouse(BREL_EVT_MOUSE_DRAG_END, 60, 60, 1));
  EXPECT_TRUE(cursor->IsDragging());
  EXPECT_EQ(cursor->State(), 3);
  // The 64 by 64 location is shifted by the offset (30, 20) with y negated, giving right 30 + 64 =
  // 94 and bottom -20 - 64 = -84.
  cursor->PlaceDragImage("item.png", BrelVec4(0, 0, 1, 1), BrelVec4(0, 0, 64, 64), 30, 20, true);
  EXPECT_EQ(cursor->DragImage()->GetXY(), BrelVec4(30, -20, 94, -84));
  EXPECT_TRUE(cursor->DragImage()->IsRender());
  cursor->OnMouseDragEnd(Mouse(BREL_EVT_MOUSE_DRAG_END, 70, 70));
  EXPECT_FALSE(cursor->IsDragging());
  EXPECT_EQ(cursor->State(), 0);
  EXPECT_FALSE(cursor->IsDragShown());
  EXPECT_FALSE(cursor->DragImage()->IsRender());
  EXPECT_EQ(cursor->DragImage()->GetXY(), BrelVec4(0, 0, 64, -64));  // placed again at (0, 0)
  EXPECT_EQ(cursor->DragImage()->GetTexture(), "item.png");
}

TEST_F(MouseCursorTest, MovingLookFallsBackTenFramesAfterTheLastMove) {
  // The engine's pointer is put at (200, 100) while the cursor is told of a move to (5, 5), so the
  // fall-back's x tells which position it used: 198 from the engine, 3 from the event.
  PointerAt pointer(200, 100);
  BREL_SetInputSource(&pointer);
  BREL_PumpInput(0);
  // The source is a local object, so the engine must let go of it before the test returns. The
  // position already pumped stays.
  BREL_SetInputSource(nullptr);
  cursor->OnMouseMove(Mouse(BREL_EVT_MOUSE_MOVE, 5, 5));
  Tick(9);
  EXPECT_EQ(cursor->State(), 1);
  Tick(1);
  EXPECT_EQ(cursor->State(), 0);
  EXPECT_EQ(cursor->CursorImage()->GetXY().x, 198.0f);  // at the engine's cursor position
  EXPECT_EQ(cursor->CursorImage()->m_nCountdown, 0);
  // One update past zero brings the countdown to -1, where it stays instead of running further
  // down.
  Tick(5);
  EXPECT_EQ(cursor->CursorImage()->m_nCountdown, -1);

  // Not while dragging.
  cursor->OnMouseMove(Mouse(BREL_EVT_MOUSE_MOVE, 5, 5));
  // The drag starts with the move's countdown still pending; twelve updates outlast its ten, and
  // the drag look must remain.
  cursor->OnMouseDragStart(Mouse(BREL_EVT_MOUSE_DRAG_START, 5, 5));
  Tick(12);
  EXPECT_EQ(cursor->State(), 3);
}

TEST_F(MouseCursorTest, ListenerGetsEngineEventsAndLetsThemGoOn) {
  cursor->RegisterListener();
  EXPECT_TRUE(cursor->IsListening());
  BREL_DispatchBasicEvent(Mouse(BREL_EVT_MOUSE_BTN_DOWN, 1, 1));
  EXPECT_EQ(cursor->State(), 2);
  // Done while the cursor still exists, as TearDown destroys it next.
  cursor->UnregisterListener();
}

TEST(MouseCursorConfig, MissingOrBrokenFileReadsNothing) {
  TempInstall dir;
  dir.Write("bad.xml", "<Mouse><State");
  for (const std::string& file : {dir.Path("none.xml"), dir.Path("bad.xml")}) {
    CMouseCursor cursor(file.c_str());
    EXPECT_EQ(cursor.CursorImage()->GetTexture(), "");
    // A state that was not read has zero size, so right equals left and bottom equals top; just
    // the fixed offset of 2 is left.
    EXPECT_EQ(cursor.CursorImage()->GetXY(), BrelVec4(-2, 2, -2, 2));
    g_pMouseCursor = nullptr;
  }
}

TEST(MouseCursorConfig, ShippedFileHasFourStatesAndADragImage) {
  CMouseCursor cursor((std::string(YB_RESOURCE_DIR) + "/xml/mouse.xml").c_str());
  EXPECT_FALSE(cursor.CursorImage()->GetTexture().empty());
  EXPECT_FALSE(cursor.DragImage()->GetTexture().empty());
  // Checks that the four states have a width without pinning the values, so the shipped look can
  // be changed freely.
  for (int i = 0; i < 4; ++i) EXPECT_GT(cursor.StateRecord(i).w, 0.0f) << i;
  g_pMouseCursor = nullptr;
}

TEST(MouseCursorScene, AttachOnceDetachAndSurviveTheLayer) {
  TempInstall dir;
  auto cursor = std::make_unique<CMouseCursor>(dir.Path("none.xml").c_str());
  auto* layer = new Brel2DView("layer");
  cursor->AttachToScene(layer);
  cursor->AttachToScene(layer);  // each node once
  // The drag image is not among the four: its parent is the cursor image. Attaching twice without
  // the check would give eight.
  EXPECT_EQ(layer->GetChildCount(), 4);
  EXPECT_EQ(cursor->CursorImage()->GetParent(), layer);
  EXPECT_EQ(cursor->ScreenshotMessage()->GetParent(), layer);
  cursor->DetachFromScene();
  EXPECT_EQ(layer->GetChildCount(), 0);
  // A layer deleted with the nodes attached leaves them to the cursor.
  cursor->AttachToScene(layer);
  // The cursor owns the nodes, so the layer has to unlink them and not delete them. Otherwise the
  // next line would read a freed node and the cursor's reset would free it again.
  delete layer;
  EXPECT_EQ(cursor->Ticker()->GetParent(), nullptr);
  cursor.reset();
  g_pMouseCursor = nullptr;
}

}  // namespace
