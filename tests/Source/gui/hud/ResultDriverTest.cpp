// The program's result screen under the loading state: opened on entry of
// loading type 3, paced by the script codes the state hands over, closed at
// the exit, over the normal match's set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/EngineTestApp.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/hud/ResultScreenDriver.h"
#include "loading/LoadingHost.h"

namespace {

class CClockHost : public ILoadingHost {
 public:
  int64_t counter = 0;
  int guiStep = 0;
  std::vector<std::string> starts;
  int ModeSceneStep(int) override { return -1; }
  int GuiBuildStep() override { return guiStep < 70 ? guiStep++ : -1; }
  int ModeKind() override { return 1; }
  uint32_t OnlineTimeCounter() override { return 0; }
  int32_t Fps() override { return 60; }
  bool PeerLatencyReady() override { return false; }
  void SendLoadingProgress(int32_t, uint8_t) override {}
  int RoomFlagsSet() override { return 0; }
  void ResetFrameIndex() override {}
  bool StartMode(int) override { return false; }
  void StartGui(bool cover) override { starts.push_back(cover ? "gui cover" : "gui"); }
  int64_t Counter() override { return counter; }
  int64_t Frequency() override { return 1000; }
  std::u16string PlayerName(int) override { return u""; }
  bool PlayerIdOfSlot(int, int32_t&) override { return false; }
  std::u16string Text(int) override { return u""; }
};

}  // namespace

TEST(ResultDriver, RunsThroughTheLoadingStatesScript) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  BRELGUI::CGuiSystem::Get().Reset();
  CMatchSetup& setup = MatchSetupOfKind(1);
  const CMatchSetup saved = setup;
  setup = CMatchSetup();
  // Two players in slots 1 and 4: no record for the slots between.
  for (int slot : {1, 4}) {
    SMatchPlayerInfo& p = setup.players[slot];
    p.present = 1;
    p.slot = slot;
    p.playerId = slot;
    p.character.SetInt(0, 500 + slot);
    p.character.bytes[SMatchCharacterBlock::kNameOffset] = static_cast<uint8_t>('A' + slot);
    p.character.SetInt(SMatchCharacterBlock::kSexOffset, slot == 1 ? 1 : 2);
  }
  setup.result[0] = 1;
  setup.result[2] = 2;  // blue goals
  // The podium's figures find their animations without the menus' files
  // (the menus come back only after the screen).
  std::vector<std::string> missing;
  BREL_SetPrintCapture([&](int, const std::string& line) {
    if (line.find("no animation") != std::string::npos) missing.push_back(line);
  });
  TestApp app;
  CClockHost host;
  CLoadingState state;
  CResultScreenDriver driver;
  state.SetHost(&host);
  state.SetResultScreen(&driver);
  state.SetLoadingType(3);
  state.BuildScene(true);
  state.Schedule();
  bool opened = false;
  int frames = 0;
  while (!state.IsFinished() && frames < 20000) {
    host.counter += 50;
    app.RunFrames(1);
    if (!opened && driver.Screen() != nullptr) {
      // A name plate over each player's figure, in the podium scene.
      for (int slot = 0; slot < 6; ++slot) {
        const CPlayerNamePlate* plate = driver.Screen()->Plate(slot);
        ASSERT_EQ(plate != nullptr, slot == 1 || slot == 4) << slot;
        if (plate == nullptr) continue;
        EXPECT_EQ(plate->NameText()->GetText(), BrelString(std::string(1, static_cast<char>('A' + slot))));
        EXPECT_NE(plate->Root()->GetParent(), nullptr);
      }
    }
    opened = opened || driver.Screen() != nullptr;
    ++frames;
  }
  BREL_SetPrintCapture(nullptr);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(missing.empty()) << missing.front();
  EXPECT_GT(frames, 6 * 90);  // the holds and slides of the screen's codes
  EXPECT_TRUE(state.IsFinished());
  EXPECT_EQ(driver.Screen(), nullptr);  // closed at the exit
  EXPECT_FALSE(GuiQuery::Exists("gui_result"));
  EXPECT_EQ(setup.players.size(), 2u);
  ASSERT_EQ(host.starts.size(), 1u);
  EXPECT_EQ(host.starts[0], "gui cover");
  setup = saved;
  BRELGUI::CGuiSystem::Get().Reset();
}
