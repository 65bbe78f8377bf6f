// The program's result screen under the loading state: opened on entry of
// loading type 3, paced by the script codes the state hands over, closed at
// the exit, over the normal match's set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/EngineTestApp.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/hud/ResultScreenDriver.h"
#include "Platform/ByteOrder.h"
#include "data/GameDataManager.h"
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

// The loading state of a result (type 3) with the program's result screen
// as its screen, its scene prepared.
struct SResultLoading {
  TestApp app;
  CClockHost host;
  CLoadingState state;
  CResultScreenDriver driver;
  SResultLoading() {
    state.SetHost(&host);
    state.SetResultScreen(&driver);
    state.SetLoadingType(3);
    state.BuildScene(true);
  }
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
  // A computer player in slot 3, seated from the computer-player map: his
  // result row is the one after the members' that bears his id.
  MatchPlayerMap& computers = ComputerPlayersOfKind(1);
  const MatchPlayerMap savedComputers = computers;
  computers.clear();
  SMatchPlayerInfo& cpu = computers[3];
  cpu.present = 1;
  cpu.slot = 3;
  cpu.playerId = 0x7E000003;
  cpu.computer = 1;
  cpu.character.bytes[SMatchCharacterBlock::kNameOffset] = static_cast<uint8_t>('D');
  setup.result[0] = 1;
  setup.result[2] = 2;  // blue goals
  const auto put16 = [&](size_t at, int16_t v) {
    setup.result[at] = static_cast<uint8_t>(v & 0xFF);
    setup.result[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  setup.result[16 + 4 * 2] = 0x03;  // row 2: player id 0x7E000003
  setup.result[16 + 4 * 2 + 3] = 0x7E;
  put16(52 + 2 * 2, 1);  // his assist
  put16(100 + 2 * 2, 3);  // his passes
  put16(136 + 2 * 4, 1);  // the item of the member in slot 4 (row 4)
  // The podium's figures find their animations without the menus' files
  // (the menus come back only after the screen).
  std::vector<std::string> missing;
  BREL_SetPrintCapture([&](int, const std::string& line) {
    if (line.find("no animation") != std::string::npos) missing.push_back(line);
  });
  SResultLoading loading;
  TestApp& app = loading.app;
  CClockHost& host = loading.host;
  CLoadingState& state = loading.state;
  CResultScreenDriver& driver = loading.driver;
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
        ASSERT_EQ(plate != nullptr, slot == 1 || slot == 3 || slot == 4) << slot;
        if (plate == nullptr) continue;
        EXPECT_EQ(plate->NameText()->GetText(), BrelString(std::string(1, static_cast<char>('A' + slot))));
        EXPECT_NE(plate->Root()->GetParent(), nullptr);
      }
      // Each side's sums count its computer players' rows too.
      EXPECT_EQ(GuiQuery::GetText("gui_result_result_red_assist"), "1");
      EXPECT_EQ(GuiQuery::GetText("gui_result_result_red_pass"), "3");
      EXPECT_EQ(GuiQuery::GetText("gui_result_result_blue_item"), "1");
      EXPECT_EQ(GuiQuery::GetText("gui_result_result_blue_assist"), "0");
      // The board's pictures are there from its first frame, before the
      // menus' build behind it has come to their schemes: the score's
      // digits, each side's outcome plate and the buttons' face.
      EXPECT_EQ(GuiQuery::GetProperty("gui_result_result_blue_num2", "Image"), "set:result_03 image:2");
      EXPECT_EQ(GuiQuery::GetProperty("gui_result_result_blue_winlost", "Image"), "set:result_01 image:win");
      BRELGUI::SImageRect cell;
      for (const auto& [set, image] : {std::pair{"result_03", "2"}, {"result_01", "win"}, {"result_03", "lose"},
                                       {"Default", "image"}})
        EXPECT_TRUE(BRELGUIX::GetTexture(set, image, cell)) << set << " " << image;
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
  EXPECT_EQ(setup.players.size(), 2u);  // the match's own set-up is left as it was
  ASSERT_EQ(host.starts.size(), 1u);
  EXPECT_EQ(host.starts[0], "gui cover");
  setup = saved;
  computers = savedComputers;
  BRELGUI::CGuiSystem::Get().Reset();
}

// The experience the rank page counts up: from the character record the
// server sent after the match (it holds the match's gain) down by the gain
// of the own row, the gain counted once.
TEST(ResultDriver, ExperienceIsTheRecordsAfterTheMatch) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  BRELGUI::CGuiSystem::Get().Reset();
  CGameDataManager data;
  struct SForget {  // the manager registered itself; later tests must not find it
    ~SForget() { g_pGameDataManager = nullptr; }
  } forget;
  data.m_Account.m_iCurCharacter = 0;
  SCharacterRecord& own = data.m_Account.m_aCharacters[0];
  yb::StoreLE<int32_t>(own.m_aData, 501);
  yb::StoreLE<int32_t>(own.m_aData + 216, 1240);  // 1200 before, 40 by the match
  CMatchSetup& setup = MatchSetupOfKind(1);
  const CMatchSetup saved = setup;
  setup = CMatchSetup();
  SMatchPlayerInfo& p = setup.players[1];
  p.present = 1;
  p.slot = 1;
  p.playerId = 1;
  p.character.SetInt(0, 501);
  p.character.SetInt(SMatchCharacterBlock::kCountersOffset + 8, 1240);  // the match's result counted in
  setup.result[0] = 1;
  yb::StoreLE<int16_t>(setup.result + 244 + 2 * 1, 40);
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) {
    if (line.rfind("VUGE:", 0) == 0) lines.push_back(line);
  });
  {
    SResultLoading loading;
    loading.driver.Open(loading.state);
    BREL_SetPrintCapture(nullptr);
    loading.driver.Close();
  }
  setup = saved;
  BRELGUI::CGuiSystem::Get().Reset();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "VUGE:1200->1240\n");
}
