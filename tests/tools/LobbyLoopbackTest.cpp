// The lobby and the room list in the program's setting, against the
// loopback test server: the game client, the GUI state with every screen and
// the shipped data. A channel joined from the channel list opens the room
// list with the menu bar; the room list's Back leaves the channel, and once
// the server confirms it the character scene's camera brings the channel
// list back, drawn, with its Join working again. Every wait is bounded.
#include "Engine/gui/GuiQuery.h"
#include "gui/front/StageLobby.h"
#include "gui/front/StageLobbyClient.h"
#include "gui/front/StageLobbyScreens.h"
#include "gui/room/StageRoomlist.h"
#include "tools/ProgramScreensFixture.h"

namespace {

constexpr const char* kScenario =
    "account tester\npassword letmein\nplayer 4242\ncharacters 7001 -1 -1\nlast_slot 0\n"
    "character 7001 name Striker exp 1200 sex 1\nlobby_join_ok on\n";

class LobbyLoopbackTest : public ProgramScreensTest {
 protected:
  LobbyLoopbackTest() : ProgramScreensTest("yb-lobby") {}
  void SetUp() override {
    ProgramScreensTest::SetUp();
    if (HasFatalFailure()) return;
    OneCharacterAccount(7001);
    StartClient();
  }
  // The lobby screens and the game client joined as the program joins them,
  // once the login dialog's connection stands.
  void JoinScreens() {
    SetLobbyScreenClient(&GameLobbyScreenClient());
    g_pGameClient->SetRoomScreens(&GameRoomScreens());
  }
  void TearDown() override {
    SetLobbyScreenClient(nullptr);
    ProgramScreensTest::TearDown();
  }
  bool Visible(int stage) { return gui->IsStageVisible(stage); }
  // The channel list shown and drawn: its first row with the server's
  // first channel, and Join enabled on the highlighted one.
  bool ChannelListDrawn() {
    return Visible(GUI_STAGE_LOBBY) && GuiQuery::IsVisible("gui_lobby") && GuiQuery::IsVisible("gui_lobby_list_0") &&
           GuiQuery::IsVisible("gui_lobby_select0_bg") && GuiQuery::IsEnabled("gui_lobby_join");
  }
};

}  // namespace

TEST_F(LobbyLoopbackTest, BackFromTheRoomListLeadsToTheChannelListDrawn) {
  ASSERT_TRUE(server.Start(kScenario));
  g_pGameClient->Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
  g_pGameClient->Login(u"tester", u"letmein", nullptr);
  ASSERT_TRUE(Until([] { return g_pGameClient->IsLoggedIn(); })) << Log();
  JoinScreens();
  auto* roomlist = dynamic_cast<CStageRoomlist*>(gui->GetStage(GUI_STAGE_ROOMLIST));
  ASSERT_NE(roomlist, nullptr);

  // The channel list asked for as the login screen asks (its answer asks
  // each channel's event data), before the character is played.
  g_pGameClient->SendEnterLobby();
  ASSERT_TRUE(Until([&] { return testserver::Count(Log(), "received 0x8073") > 0; })) << Log();
  // The character screen stands behind the lobby, as after playing a character.
  gui->OpenStage(GUI_STAGE_CHARACTER, 4);
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  ASSERT_TRUE(Until([&] { return ChannelListDrawn(); })) << Log();
  const std::string firstRow = GuiQuery::GetText("gui_lobby_room0_text");
  EXPECT_EQ(firstRow.rfind("001", 0), 0u) << firstRow;

  // Two rounds: the way back has to work again after a second join.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(GuiQuery::Click("gui_lobby_join")) << GuiQuery::HitAtCentre("gui_lobby_join");
    ASSERT_TRUE(Until([&] { return roomlist->GetState() == 20 && Visible(GUI_STAGE_MENU); })) << Log();
    EXPECT_FALSE(Visible(GUI_STAGE_LOBBY));
    ASSERT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_back"));

    const size_t left = testserver::Count(Log(), "channel left");
    ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_back")) << GuiQuery::HitAtCentre("gui_roomlist_list_back");
    // The menu bar goes at once; the channel list comes with the server's answer.
    EXPECT_FALSE(Visible(GUI_STAGE_MENU));
    ASSERT_TRUE(Until([&] { return ChannelListDrawn(); })) << Log();
    EXPECT_EQ(testserver::Count(Log(), "channel left"), left + 1);
    EXPECT_FALSE(Visible(GUI_STAGE_ROOMLIST));
    EXPECT_FALSE(Visible(GUI_STAGE_MENU));
    // Neither the bar's buttons nor its balance stay behind on the channel list.
    EXPECT_EQ(gui->m_nFlags & ((1u << 21) | (1u << 22) | (1u << 23)), 0u);
  }
}
