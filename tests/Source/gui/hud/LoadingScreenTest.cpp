// The loading screen the program installs under the loading state, over
// the shipped loading pictures, layout and gauge sheet: a normal match's
// load draws the drawn folder's pictures, fills the gauge over its mark
// step by step, lists the players and marks them as they finish, and
// everything built goes with the state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Engine/app/EngineTestApp.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "gui/hud/LoadingScreen.h"

namespace {

class CLoadHost : public ILoadingHost {
 public:
  int step = 0;
  int ModeSceneStep(int) override { return step <= 11 ? step++ : -1; }
  int GuiBuildStep() override { return -1; }
  int ModeKind() override { return 1; }
  uint32_t OnlineTimeCounter() override { return 0; }
  int32_t Fps() override { return 60; }
  bool PeerLatencyReady() override { return true; }
  void SendLoadingProgress(int32_t, uint8_t) override {}
  int RoomFlagsSet() override { return 0; }
  void ResetFrameIndex() override {}
  bool StartMode(int) override { return true; }
  void StartGui(bool) override {}
  int64_t Counter() override { return 0; }
  int64_t Frequency() override { return 1000; }
  // Players in slots 0 and 3 (ids 0 and 3).
  std::u16string PlayerName(int slot) override { return slot == 0 ? u"Ann" : u"Bo"; }
  bool PlayerIdOfSlot(int slot, int32_t& id) override {
    id = slot;
    return slot == 0 || slot == 3;
  }
  std::u16string Text(int id) override { return id == CLoadingState::kWaitingText ? u"Waiting" : u"Loading"; }
};

// A loading state of a type built over the shipped data, with its screen.
struct SLoad {
  explicit SLoad(int type) {
    state.SetHost(&host);
    state.SetScene(&screen);
    state.SetLoadingType(type);
    state.BuildScene(true);
  }
  TestApp app;
  CLoadHost host;
  CLoadingState state;
  // The state's global goes with it (the program's lives for the run).
  struct SForget {
    ~SForget() { g_pLoadingState = nullptr; }
  } forget;
  CLoadingScreen screen;
};

}  // namespace

TEST(LoadingScreen, DrawsANormalMatchsLoadFromTheShippedPictures) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  BRELGUI::CGuiSystem::Get().Reset();
  SLoad load(1);
  TestApp& app = load.app;
  CLoadingState& state = load.state;
  CLoadingScreen& screen = load.screen;
  // The drawn folder holds both pictures, and the textures resolve there.
  const std::string folder = screen.PictureFolder();
  ASSERT_FALSE(folder.empty());
  BrelString found, group;
  ASSERT_TRUE(BrelResourceGroupManager::GetSingleton().FindResourceFile(BrelString("loading_bg.png"), BrelString(),
                                                                        ".png", found, group));
  EXPECT_EQ(std::filesystem::path(std::string(found)).parent_path(), std::filesystem::path(folder).parent_path());
  EXPECT_TRUE(std::filesystem::exists(folder + "loading_front.png"));
  BRELGUI::SImageRect cell;
  ASSERT_TRUE(BRELGUI::CSchemeManager::Get().GetImage("loading_03", "loading1", cell));

  state.Schedule();
  app.RunFrames(1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_loading_Normal_list"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_loading_Normal_list_name0"), u"Ann");
  EXPECT_EQ(GuiQuery::GetTextW("gui_loading_Normal_list_mod3"), u"Loading");
  EXPECT_EQ(GuiQuery::GetTextW("gui_loading_Normal_list_name1"), u"");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_loading_loading"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_loading_waiting"));
  // Part way: the gauge covers its share of the mark, its picture cut to
  // the same share of the cell.
  while (state.LoadProgress() != 6) app.RunFrames(1);
  const BRELGUIX::CWidget mark("gui_loading_Normal_load_text");
  const auto at = mark.GetAbsPosition(), size = mark.GetAbsSize();
  ASSERT_GT(size.x, 0.0f);
  const float f = 6.0f / 11.0f;
  const BrelVec4 xy = screen.Gauge()->GetXY(), uv = screen.Gauge()->GetUV();
  EXPECT_FLOAT_EQ(xy.x, at.x);
  EXPECT_FLOAT_EQ(xy.y, -at.y);
  EXPECT_NEAR(xy.z, at.x + size.x * f, 1e-3f);
  EXPECT_FLOAT_EQ(xy.w, -at.y - size.y);
  EXPECT_FLOAT_EQ(uv.x, cell.x / 512.0f);
  EXPECT_NEAR(uv.z, (cell.x + cell.w * f) / 512.0f, 1e-5f);
  EXPECT_FLOAT_EQ(uv.w, (cell.y + cell.h) / 512.0f);
  // Loaded: full, the waiting caption; a player who finished is waiting.
  while (state.LoadProgress() != CLoadingState::kProgressWaiting) app.RunFrames(1);
  app.RunFrames(1);
  EXPECT_NEAR(screen.Gauge()->GetXY().z, at.x + size.x, 1e-3f);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_loading_waiting"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_loading_loading"));
  state.SetPlayerLoaded(int32_t{3});
  app.RunFrames(1);
  EXPECT_EQ(GuiQuery::GetTextW("gui_loading_Normal_list_mod3"), u"Waiting");
  EXPECT_EQ(GuiQuery::GetTextW("gui_loading_Normal_list_mod0"), u"Loading");
  // Everyone loaded: the state ends and takes the screen with it.
  state.AdvanceTwoSteps();
  app.RunFrames(3);
  EXPECT_TRUE(state.IsFinished());
  EXPECT_EQ(screen.Screen(), nullptr);
  EXPECT_FALSE(GuiQuery::Exists("gui_loading_root"));
  EXPECT_FALSE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("Loading"));
  EXPECT_FALSE(BRELGUI::CSchemeManager::Get().IsSchemePresent("Scheme_gui_loading_normal"));
  BRELGUI::CGuiSystem::Get().Reset();
}

// The captions over the gauge ("LOADING...", "WAITING...") stand clear of
// the framed picture's edge for either placement of the picture (type 1
// on the left; the practice's and the others' in the middle).
TEST(LoadingScreen, TheCaptionsStandClearOfThePicturesEdge) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  for (int type : {1, 0, 2}) {
    SCOPED_TRACE(type);
    BRELGUI::CGuiSystem::Get().Reset();
    SLoad load(type);
    CLoadingScreen& screen = load.screen;
    ASSERT_NE(screen.Front(), nullptr);
    const BrelVec4 f = screen.Front()->GetXY();  // the view's y runs up
    const float left = f.x, top = -f.y, right = f.z, bottom = -f.w;
    for (const char* caption : {"gui_loading_loading", "gui_loading_waiting"}) {
      const BRELGUIX::CWidget w(caption);
      ASSERT_TRUE(w.IsValid()) << caption;
      const auto at = w.GetAbsPosition(), size = w.GetAbsSize();
      const bool inside = at.x >= left && at.y >= top && at.x + size.x <= right && at.y + size.y <= bottom;
      const bool outside = at.x >= right || at.x + size.x <= left || at.y >= bottom || at.y + size.y <= top;
      EXPECT_TRUE(inside || outside) << caption << " at " << at.x << "," << at.y << " " << size.x << "x" << size.y
                                     << " across the picture " << left << "," << top << " to " << right << ","
                                     << bottom;
    }
    screen.Release();
  }
  BRELGUI::CGuiSystem::Get().Reset();
}
