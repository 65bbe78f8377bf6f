// The login screen, the lobby and the room list driven the way a player
// and the server drive them: clicks and keys through the widget tree,
// server replies through the screens' handlers, and a recorded client.
#include <algorithm>
#include <cstring>
#include <map>

#include "Source/gui/GuiStateFixture.h"

#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "gui/StageModel.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "data/ChannelInfo.h"
#include "gui/community/ChatPanel.h"
#include "gui/front/StageLobby.h"
#include "gui/front/StageLobbyClient.h"
#include "gui/front/StageLogon.h"
#include "gui/GuiCharacter.h"
#include "gui/room/StageRoomlist.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "net/client/MOGLobbyLists.h"
#include "system/GameClientScreens.h"
#include "data/GameDataManager.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"

namespace {

std::string Narrow(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) out += static_cast<char>(*s);
  return out;
}

// Records every request the screens send and answers their reads.
class CRecordingLobbyClient : public ILobbyScreenClient {
 public:
  void SendMsg8090() override { sent.push_back("8090"); }
  void SendEnterLobby() override { sent.push_back("EnterLobby"); }
  void SetBackToCharacterSelection(bool on) override { backToSelection = on; }
  bool BackToCharacterSelection() const override { return backToSelection; }
  bool backToSelection = false;
  void SendMsg80AE() override { sent.push_back("80AE"); }
  void SendMsg3042() override { sent.push_back("3042"); }
  void SendJoinLobby(uint16_t c) override { sent.push_back("JoinLobby " + std::to_string(c)); }
  void SendLobbyEventRequest(uint16_t c) override { sent.push_back("Event " + std::to_string(c)); }
  void SendLobbyEventRequest2(uint16_t c) override { sent.push_back("Event2 " + std::to_string(c)); }
  void SendLeaveToChannel() override { sent.push_back("LeaveChannel"); }
  void SendRequestRoomPage(uint8_t m, uint8_t p, uint8_t t) override {
    sent.push_back("Page " + std::to_string(m) + " " + std::to_string(p) + " " + std::to_string(t));
  }
  void SendJoinRoom(uint16_t r, const char16_t* pw) override {
    sent.push_back("JoinRoom " + std::to_string(r) + " '" + Narrow(pw) + "'");
  }
  void SendQuickStart(uint16_t m) override { sent.push_back("QuickStart " + std::to_string(m)); }
  void SendRoomRequest(const char16_t* name, const char16_t* pw, int code, uint16_t map, uint16_t mode) override {
    sent.push_back("Create '" + Narrow(name) + "' " + (pw ? "'" + Narrow(pw) + "'" : "none") + " " +
                   std::to_string(code) + " " + std::to_string(map) + " " + std::to_string(mode));
  }
  bool IsConnected() const override { return connected; }
  int PlayerLevel() const override { return level; }
  bool LobbyPrivileged() const override { return privileged; }
  int CurrentCharacter() const override { return 0; }
  int DefaultCharacterSlot() const override { return 1; }
  void SetConfirmedCharacterSlot(int slot) override { confirmed = slot; }
  void CharacterUpdateStates(int r, int& u, int& i) const override {
    u = updates[r][0];
    i = updates[r][1];
  }
  int FrontEndListCount() const override { return lists; }
  bool AccountDataArrived() const override { return accountArrived; }
  void SendAccountDataRequest() override { sent.push_back("3014"); }
  CChannelInfo& CurrentChannel() override { return channel; }
  std::vector<int> MapList(int type) const override { return type == 4 ? coopMaps : maps; }
  std::string MapIcon(int id) const override { return "set:map image:" + std::to_string(id); }
  std::string MapImage(int id) const override { return "set:map image:big" + std::to_string(id); }
  std::string MapTitle(int id) const override { return "Ground " + std::to_string(id); }
  std::string MapCreatePreview(int id) const override {
    auto it = previews.find(id);
    return it == previews.end() ? std::string() : it->second;
  }
  std::map<int, std::string> previews;
  int FrameIndex() const override { return 0; }
  int TuningFps() const override { return 2; }

  std::vector<std::string> sent;
  bool connected = true;
  int level = 1;
  bool privileged = false;
  int confirmed = -9;
  int updates[3][2] = {{2, 0}, {2, 0}, {-1, 0}};
  int lists = 2;
  bool accountArrived = true;
  CChannelInfo channel;
  std::vector<int> maps{3, 5, 8};
  std::vector<int> coopMaps{40};
};

class LobbyScreensTest : public GuiStateTest {
 protected:
  // One update of the GUI state: a camera move without keys ends there.
  void StepScene() { gui->MainCB(); }
  // Frames until the menu camera's move has ended (the shipped moves last
  // a second or so): each frame the game step advances the menu scene.
  void StepUntilCameraArrives() {
    for (int i = 0; i < 400; ++i) {
      StepScene();
      if (!(gui->m_nFlags & CGUISystem::kFlagCameraMoving)) return;
      gui->GetScene()->Update(1.0f / 60.0f, false, true);
    }
    ADD_FAILURE() << "the camera move never ended";
  }
  void SetUp() override {
    GuiStateTest::SetUp();
    SetLobbyScreenClient(&client);
    // The GUI state built the real screens in their slots.
    logon = dynamic_cast<CStageLogon*>(gui->GetStage(GUI_STAGE_LOGIN));
    lobby = dynamic_cast<CStageLobby*>(gui->GetStage(GUI_STAGE_LOBBY));
    roomlist = dynamic_cast<CStageRoomlist*>(gui->GetStage(GUI_STAGE_ROOMLIST));
    ASSERT_TRUE(logon && lobby && roomlist);
  }
  void TearDown() override {
    SetLobbyScreenClient(nullptr);
    GuiStateTest::TearDown();
  }
  static CChannelInfo Channel(uint32_t kind, uint32_t number, uint16_t players, uint16_t capacity,
                              const char16_t* name = u"Ch") {
    CChannelInfo c;
    c.m_uId = kind;
    c.m_uChannelNumber = number;
    c.m_wPlayerCount = players;
    c.m_wCapacity = capacity;
    c.m_strName = name;
    return c;
  }
  void GiveChannels(const std::vector<CChannelInfo>& list) {
    MOGGameChannelInfo info;
    auto& entry = info.channels[0];
    for (const auto& c : list) entry.lobbies[c.m_uChannelNumber] = c;
    lobby->OnMSG_LobbyList(&info);
  }
  static MOGRoomRecord Room(uint16_t serial, const char16_t* name, uint8_t state, uint8_t limit, uint8_t players,
                            uint16_t map, uint16_t mode, bool password = false) {
    MOGRoomRecord r;
    r.index = state;
    r.name = name;
    r.value = password ? 1 : 0;
    r.roomKey = serial;
    r.value2 = limit;
    r.playerCount = players;
    r.ownedData = {static_cast<uint8_t>(map), static_cast<uint8_t>(map >> 8), static_cast<uint8_t>(mode),
                   static_cast<uint8_t>(mode >> 8)};
    r.roomDataLength = 4;
    return r;
  }
  void GivePage(uint8_t mode, uint8_t page, uint8_t pages, std::vector<MOGRoomRecord> rooms) {
    MOGLobbyWaitRoomPageInfo info;
    info.value1 = mode;
    info.value2 = page;
    info.value3 = pages;
    for (auto& r : rooms) {
      const uint16_t key = r.roomKey;
      info.rooms[key] = std::move(r);
      info.rooms[key].roomData = info.rooms[key].ownedData.data();
    }
    roomlist->OnMSG_RoomPage(&info);
  }
  // The room list on its list (state 20) of an ordinary channel.
  void OpenList(uint32_t kind = 1) {
    client.channel = Channel(kind, 7, 0, 100);
    gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
    roomlist->Update();  // the first page request
  }
  std::string Sent(size_t back = 1) const {
    return client.sent.size() >= back ? client.sent[client.sent.size() - back] : "";
  }
  void CloseMessage() {
    gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
    gui->RefreshStages();
  }
  bool MessageShown() const { return gui->IsStageVisible(GUI_STAGE_MESSAGE) && GuiQuery::IsVisible("gui_message_common"); }

  CRecordingLobbyClient client;
  CStageLogon* logon = nullptr;
  CStageLobby* lobby = nullptr;
  CStageRoomlist* roomlist = nullptr;
};

}  // namespace

// ---- Login screen ----

TEST_F(LobbyScreensTest, LoginAsksForItsDataAndHandsOverOnceEverythingArrived) {
  gui->OpenStage(GUI_STAGE_LOGIN, 0);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"8090", "EnterLobby", "80AE"}));
  StepUntilCameraArrives();
  // The check starts 5 frames after the flight ends, and the update it
  // ended at counted the first.
  EXPECT_EQ(logon->m_nAutoEnterCountdown, 4);
  client.updates[1][0] = 1;  // update state 1 with item state 0 holds it back
  for (int i = 0; i < 8; ++i) logon->Update();
  EXPECT_FALSE(logon->m_bEntered);
  client.updates[1][1] = 3;
  logon->Update();
  EXPECT_FALSE(logon->m_bEntered) << "the enter needs the channel list";
  logon->OnMSG_ChannelInfoUpdateOK();
  logon->Update();
  EXPECT_TRUE(logon->m_bEntered);
  EXPECT_EQ(logon->m_nAutoEnterCountdown, -1);
  // The character screen takes over: the player picks the character there.
  EXPECT_EQ(client.confirmed, -1);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_CHARACTER));
  // The camera flies from the login to the characters, once: a later
  // channel list (the lobby asks for one each time it opens) leaves the
  // camera where the character screen put it.
  EXPECT_TRUE(gui->m_nFlags & CGUISystem::kFlagCameraMoving);
  StepUntilCameraArrives();
  logon->OnMSG_ChannelInfoUpdateOK();
  EXPECT_FALSE(gui->m_nFlags & CGUISystem::kFlagCameraMoving);
}

// The account data asked for with the level table may have come before
// any screen could take it: the login screen asks again, once.
TEST_F(LobbyScreensTest, LoginAsksAgainForAccountDataThatNeverArrived) {
  client.accountArrived = false;
  gui->OpenStage(GUI_STAGE_LOGIN, 0);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"8090", "EnterLobby", "80AE", "3014"}));
  for (int i = 0; i < 10; ++i) logon->Update();
  EXPECT_EQ(std::count(client.sent.begin(), client.sent.end(), "3014"), 1);
}

// A login screen that waits a long time (one front-end list only) checks
// every frame but logs the record states only when they change: an idle
// hour must not fill the console log.
TEST_F(LobbyScreensTest, ALongLoginWaitLogsTheRecordStatesOnlyWhenTheyChange) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  gui->OpenStage(GUI_STAGE_LOGIN, 0);
  client.lists = 1;
  StepUntilCameraArrives();
  auto count = [&] { return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                       return l.find("m_iUpdate:") != std::string::npos;
                     }); };
  for (int i = 0; i < 60 * 60; ++i) logon->Update();
  EXPECT_FALSE(logon->m_bEntered);
  EXPECT_EQ(count(), 3);
  client.updates[1][0] = 1;
  for (int i = 0; i < 60 * 60; ++i) logon->Update();
  EXPECT_EQ(count(), 6);
  EXPECT_LE(std::count(lines.begin(), lines.end(), std::string("---------\n")), 4);
  BREL_SetPrintCapture(nullptr);
}

TEST_F(LobbyScreensTest, LoginWaitsForBothFrontEndListsAndTheEnterButtonWorksEarly) {
  gui->OpenStage(GUI_STAGE_LOGIN, 0);
  client.lists = 1;
  for (int i = 0; i < 10; ++i) logon->Update();
  EXPECT_FALSE(logon->m_bEntered);
  // The button before the channel list: nothing, and the Enter key is spent.
  ASSERT_TRUE(GuiQuery::Click("gui_login_enter"));
  EXPECT_FALSE(logon->m_bEntered);
  EXPECT_FALSE(logon->m_bEnterKeyArmed);
  logon->SetState(1);
  logon->OnMSG_ChannelInfoUpdateOK();
  logon->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_FALSE(logon->m_bEntered);
  ASSERT_TRUE(GuiQuery::Click("gui_login_enter"));
  EXPECT_TRUE(logon->m_bEntered);
  // A channel list after the hand-over (the lobby asks for one) does not
  // reopen the lobby, which would ask again.
  const size_t asked = client.sent.size();
  lobby->SetState(1);
  CStage* character = gui->GetStage(GUI_STAGE_CHARACTER);
  ASSERT_NE(character, nullptr);
  character->SetState(3);  // the character screen's state under the lobby
  logon->OnMSG_ChannelInfoUpdateOK();
  EXPECT_EQ(lobby->GetState(), 1);
  EXPECT_EQ(character->GetState(), 3) << "the character screen is not opened again over the lobby";
  EXPECT_EQ(client.sent.size(), asked + 1);
}

TEST_F(LobbyScreensTest, LoginQuitQuestion) {
  gui->OpenStage(GUI_STAGE_LOGIN, 1);
  logon->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 1));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_login_msg"));
  ASSERT_TRUE(GuiQuery::Click("gui_login_msg_no"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_login_msg"));
  ASSERT_TRUE(GuiQuery::Click("gui_login_exit"));
  ASSERT_TRUE(GuiQuery::Click("gui_login_msg_yes"));
  EXPECT_EQ(svc.quits, 1);
}

TEST_F(LobbyScreensTest, LoginDisconnectedNoticeFollowsTheLink) {
  gui->OpenStage(GUI_STAGE_LOGIN, 0);
  // 90 seconds at 2 frames a second with the link up: no notice.
  for (int i = 0; i < 200; ++i) logon->Update();
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_MESSAGE));
  // The link drops while the screen waits: the notice at once, once.
  gui->OpenStage(GUI_STAGE_LOGIN, 0);
  client.connected = false;
  logon->Update();
  EXPECT_TRUE(MessageShown());
  EXPECT_TRUE(logon->m_bDisconnectShown);
}

// ---- Lobby ----

TEST_F(LobbyScreensTest, LobbyKindByLevelAndLoadLights) {
  GiveChannels({Channel(1, 1, 0, 100), Channel(2, 2, 45, 100), Channel(5, 3, 0, 8)});
  struct Case {
    int level, kind;
  } cases[] = {{2, 2}, {3, 3}, {15, 3}, {16, 4}, {36, 5}};
  for (const auto& c : cases) {
    client.level = c.level;
    gui->OpenStage(GUI_STAGE_LOBBY, 0);
    // A kind without channels falls back to kind 1.
    const int expected = lobby->m_aChannels[c.kind].empty() ? 1 : c.kind;
    EXPECT_EQ(lobby->m_iLobbyKind, expected) << c.level;
  }
  EXPECT_EQ(CStageLobby::LoadLight(45, 100), 6);
  EXPECT_EQ(CStageLobby::LoadLight(0, 10), 10);
  EXPECT_EQ(CStageLobby::LoadLight(100, 100), 10);
  client.level = 2;
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  EXPECT_EQ(GuiQuery::GetProperty("gui_lobby_status0", "Image"), "set:lobby_02 image:light_06");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby_select0_bg"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_list_1"));
  EXPECT_EQ(GuiQuery::GetText("gui_lobby_room0_text"), "001    Ch");
  // Every channel asked for its event data, event channels twice.
  EXPECT_EQ(std::count(client.sent.begin(), client.sent.end(), "Event 2"), 1);
}

// A tab whose kind has no channel says so in the table's words, on one
// line of its box; the lobby before its first channel list, a tab with
// channels and the event tab (its panel has its own words) do not.
TEST_F(LobbyScreensTest, ATabWithoutChannelsSaysSo) {
  UseShippedTexts();
  client.level = 5;
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_empty"));
  GiveChannels({Channel(1, 1, 0, 100), Channel(3, 3, 0, 100)});
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby_list_0"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_empty"));
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_lab3"));  // kind 4: none
  EXPECT_EQ(lobby->m_iLobbyKind, 4);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_lobby_empty"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_list_0"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_lobby_empty"), GuiServices().GetResString(2374));
  BRELGUI::CWindow* w = GuiQuery::FindWidget("gui_lobby_empty");
  ASSERT_NE(w->GetFont(), nullptr);
  EXPECT_EQ(w->GetFont()->BreakLines(GuiQuery::GetTextW("gui_lobby_empty"), w->GetAbsRect().w).size(), 1u);
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_lab5"));  // the event kind
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_empty"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby_event"));
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_lab2"));  // kind 3
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_empty"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby_list_0"));
}

// The two red lines under a Join greyed by the level, with the shipped
// texts and font, each keep to their own boxes: the reason on one line
// beside Join, the way in under it, whatever the level and the kind.
TEST_F(LobbyScreensTest, TheLevelLinesKeepToTheirBoxes) {
  UseShippedTexts();
  GiveChannels({Channel(2, 2, 0, 100), Channel(3, 3, 0, 100), Channel(4, 4, 0, 100), Channel(5, 5, 0, 100)});
  const struct {
    int level;
    const char* tab;
  } cases[] = {{1, "gui_lobby_lab2"}, {40, "gui_lobby_lab2"}, {50, "gui_lobby_lab3"}, {2, "gui_lobby_lab4"},
               {36, "gui_lobby_lab1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " at level " + std::to_string(c.level));
    client.level = c.level;
    gui->OpenStage(GUI_STAGE_LOBBY, 0);
    ASSERT_TRUE(GuiQuery::Click(c.tab));
    std::vector<BRELGUI::SRect> boxes;
    for (const char* line : {"gui_lobby_join_level", "gui_lobby_join_way"}) {
      ASSERT_TRUE(GuiQuery::IsVisible(line)) << line;
      BRELGUI::CWindow* w = GuiQuery::FindWidget(line);
      ASSERT_NE(w->GetFont(), nullptr) << line;
      const BRELGUI::SRect r = w->GetAbsRect();
      const size_t lines = w->GetFont()->BreakLines(GuiQuery::GetTextW(line), r.w).size();
      EXPECT_EQ(lines, 1u) << line << ": " << GuiQuery::GetText(line);
      EXPECT_LE(w->GetFont()->GetLineSpacing() * static_cast<float>(lines), r.h) << line;
      boxes.push_back(r);
    }
    EXPECT_LE(boxes[0].y + boxes[0].h, boxes[1].y);
    const BRELGUI::SRect join = GuiQuery::FindWidget("gui_lobby_join")->GetAbsRect();
    EXPECT_LE(boxes[0].x + boxes[0].w, join.x);
  }
}

// Join greyed by the character's level says why beside it, and the way in:
// a character of the kind's levels, chosen at the character selection; a kind the level fits
// keeps Join and no such lines.
TEST_F(LobbyScreensTest, AJoinGreyedByTheLevelSaysWhy) {
  UseTextsAndMatchRoot({{2340, u"Your level is Lv.%d: this channel takes Lv.%d ~ Lv.%d."},
                        {2364, u"Choose a character of Lv.%d ~ Lv.%d."}});
  GiveChannels({Channel(1, 1, 0, 100), Channel(2, 2, 0, 100), Channel(3, 3, 0, 100), Channel(5, 5, 0, 100)});
  client.level = 5;
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  struct Case {
    const char* tab;
    bool joinable;
    const char* why;
    const char* way;
  } cases[] = {{"gui_lobby_lab1", false, "Your level is Lv.5: this channel takes Lv.1 ~ Lv.3.",
                "Choose a character of Lv.1 ~ Lv.3."},
               {"gui_lobby_lab0", true, "", ""},
               {"gui_lobby_lab4", false, "Your level is Lv.5: this channel takes Lv.36 ~ Lv.50.",
                "Choose a character of Lv.36 ~ Lv.50."},
               {"gui_lobby_lab2", true, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ASSERT_TRUE(GuiQuery::Click(c.tab));
    EXPECT_EQ(GuiQuery::IsEnabled("gui_lobby_join"), c.joinable);
    EXPECT_EQ(GuiQuery::IsVisible("gui_lobby_join_level"), !c.joinable);
    EXPECT_EQ(GuiQuery::IsVisible("gui_lobby_join_way"), !c.joinable);
    if (!c.joinable) {
      EXPECT_EQ(GuiQuery::GetText("gui_lobby_join_level"), c.why);
      EXPECT_EQ(GuiQuery::GetText("gui_lobby_join_way"), c.way);
    }
    // Its tip too: why it is greyed, or what it does.
    EXPECT_EQ(GuiQuery::GetProperty("gui_lobby_join", "TipText"), c.joinable ? "4992" : "5127");
  }
  // A kind without channels has nothing to join and nothing to explain.
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_lab3"));
  EXPECT_EQ(GuiQuery::GetProperty("gui_lobby_join", "TipText"), "5128");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_join_level"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_join_way"));
}

// The ALL tab lists every channel of the level kinds, by number, pages of
// eight like any tab; the event channels keep their own tab. A channel
// picked there keeps its own kind's levels (the Join greyed for a level
// outside them, with the reason) and its own kind when joined, so the room
// list treats a co-op channel as one.
TEST_F(LobbyScreensTest, TheAllTabListsEveryChannelEachKeepingItsOwnKind) {
  UseTextsAndMatchRoot({{2340, u"Your level is Lv.%d: this channel takes Lv.%d ~ Lv.%d."},
                        {2364, u"Choose a character of Lv.%d ~ Lv.%d."}});
  std::vector<CChannelInfo> list = {Channel(3, 30, 0, 100, u"Town"), Channel(1, 10, 0, 100, u"Open"),
                                    Channel(2, 20, 0, 100, u"Coop"), Channel(6, 60, 0, 100, u"Event"),
                                    Channel(5, 50, 0, 100, u"World")};
  for (uint32_t i = 0; i < 5; ++i) list.push_back(Channel(4, 40 + i, 0, 100, u"City"));
  GiveChannels(list);
  client.level = 2;
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_lab0"));
  const char* const firstPage[] = {"001    Open", "002    Coop", "003    Town", "004    City",
                                   "005    City", "006    City", "007    City", "008    City"};
  for (int row = 0; row < 8; ++row) {
    EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby_list_" + std::to_string(row))) << row;
    EXPECT_EQ(GuiQuery::GetText("gui_lobby_room" + std::to_string(row) + "_text"), firstPage[row]) << row;
  }
  EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby_arrow_r"));
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_arrow_r"));
  EXPECT_EQ(GuiQuery::GetText("gui_lobby_room0_text"), "009    World");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_list_1"));  // the event channel is not among them
  EXPECT_EQ(lobby->m_iHighlighted, 50);
  // The world channel's levels, not the tab's: greyed for a level 2.
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_lobby_join"));
  EXPECT_EQ(GuiQuery::GetText("gui_lobby_join_level"), "Your level is Lv.2: this channel takes Lv.36 ~ Lv.50.");
  const size_t before = client.sent.size();
  lobby->JoinSelected();
  EXPECT_EQ(client.sent.size(), before);
  EXPECT_TRUE(MessageShown());
  CloseMessage();
  // The co-op channel from the first page: joined as the co-op kind.
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_arrow_l"));
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_select1"));
  EXPECT_EQ(lobby->m_iHighlighted, 20);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_lobby_join"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_join_level"));
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_join"));
  EXPECT_EQ(Sent(), "JoinLobby 20");
  lobby->OnMSG_JoinLobbyOK();
  EXPECT_EQ(client.channel.m_uChannelNumber, 20u);
  EXPECT_EQ(client.channel.m_uId, 2u);
  // The other tabs still list their own kind only.
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_lab2"));
  EXPECT_EQ(GuiQuery::GetText("gui_lobby_room0_text"), "001    Town");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_lobby_list_1"));
}

// The title names the tab chosen, the event tab after any other too; the
// event kind keeps the last kind's title image and header text.
TEST_F(LobbyScreensTest, TheTitleFollowsTheChosenTab) {
  UseTextsAndMatchRoot({{2384, u"ALL"},
                        {2385, u"TOWN"},
                        {2386, u"CITY"},
                        {2387, u"NATION"},
                        {2388, u"WORLD"},
                        {2363, u"EVENT"},
                        {4600, u"%s channels"},
                        {1006, u"World rate"}});
  GiveChannels({Channel(1, 1, 0, 100), Channel(5, 5, 0, 100), Channel(6, 6, 0, 100)});
  client.level = 40;
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  struct Case {
    const char* tab;
    const char* title;
  } cases[] = {{"gui_lobby_lab4", "WORLD channels"}, {"gui_lobby_lab5", "EVENT channels"},
               {"gui_lobby_lab3", "NATION channels"}, {"gui_lobby_lab0", "ALL channels"},
               {"gui_lobby_lab4", "WORLD channels"}, {"gui_lobby_lab5", "EVENT channels"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(GuiQuery::Click(c.tab));
    EXPECT_EQ(GuiQuery::GetText("gui_lobby_title"), c.title) << c.tab;
  }
  EXPECT_EQ(GuiQuery::GetProperty("gui_lobby_title", "Image"), "set:lobby_05 image:title_4");
  EXPECT_EQ(GuiQuery::GetText("gui_lobby_info_text"), "World rate");
}

// The shipped tabs name their kinds in words: the fourth (Lv.16 ~ Lv.36)
// is the nation's, not the table's misspelt kind name of the other screens.
TEST_F(LobbyScreensTest, TheShippedTabsNameTheirKinds) {
  UseShippedTexts();
  lobby->Init();  // the tabs take their names once the layout is loaded
  GiveChannels({Channel(1, 1, 0, 100)});
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  const char* const names[] = {"ALL", "TOWN", "CITY", "NATION", "WORLD", "EVENT"};
  for (int i = 0; i < 6; ++i) {
    const std::string tab = "gui_lobby_lab" + std::to_string(i);
    EXPECT_EQ(GuiQuery::GetText(tab), names[i]) << tab;
    ASSERT_TRUE(GuiQuery::Click(tab));
    EXPECT_EQ(GuiQuery::GetText("gui_lobby_title"), std::string(names[i]) + " channels") << tab;
    // The words stand off the title box's edges and fit on its line.
    const BRELGUI::CWindow* title = GuiQuery::FindWidget("gui_lobby_title");
    const BRELGUI::SRect box = title->GetAbsRect(), area = title->GetTextArea();
    EXPECT_GE(area.x - box.x, 4.0f);
    EXPECT_GE(area.y - box.y, 4.0f);
    ASSERT_NE(title->GetFont(), nullptr);
    EXPECT_LE(title->GetTextExtent(), area.w) << tab;
    EXPECT_LE(title->GetFont()->GetLineSpacing(), area.h) << tab;
  }
}

TEST_F(LobbyScreensTest, LobbyJoinsTheHighlightedChannelAndOpensTheRoomList) {
  client.level = 2;
  GiveChannels({Channel(2, 21, 10, 100, u"Green"), Channel(2, 22, 90, 100, u"Full")});
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_join"));
  EXPECT_EQ(Sent(), "JoinLobby 21");
  EXPECT_EQ(svc.modeKind, 1);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_lobby_join"));
  // A second join while the first is out sends nothing.
  lobby->JoinSelected();
  EXPECT_EQ(Sent(), "JoinLobby 21");
  // The channel vanished from a new list meanwhile: the joined record is
  // the requested number, with the kind the join was made in.
  GiveChannels({Channel(2, 22, 90, 100)});
  lobby->OnMSG_JoinLobbyOK();
  EXPECT_EQ(client.channel.m_uChannelNumber, 21u);
  EXPECT_EQ(client.channel.m_uId, 2u);
  EXPECT_EQ(Sent(), "3042");
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_ROOMLIST));
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_LOBBY));
  // A confirmation nobody asked for changes nothing.
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  gui->SetStageFlag(GUI_STAGE_ROOMLIST, false);
  lobby->OnMSG_JoinLobbyOK();
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_LOBBY));
}

// The channel left (the server's answer to 0x3004) leads back to the channel
// list after the room list's Back, and to the character selection after the
// options' change of character; either way the menu bar goes.
TEST_F(LobbyScreensTest, TheChannelLeftLeadsToTheChannelListOrTheCharacterSelection) {
  struct Case {
    bool changeCharacter;
    int characterState;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.changeCharacter);
    client.level = 2;
    GiveChannels({Channel(2, 21, 10, 100, u"Green")});
    gui->OpenStage(GUI_STAGE_LOBBY, 0);
    ASSERT_TRUE(GuiQuery::Click("gui_lobby_join"));
    lobby->OnMSG_JoinLobbyOK();
    ASSERT_TRUE(gui->IsStageVisible(GUI_STAGE_ROOMLIST));
    ASSERT_TRUE(gui->IsStageVisible(GUI_STAGE_MENU));
    client.sent.clear();
    client.backToSelection = c.changeCharacter;
    lobby->OnMSG_LeaveLobby();
    EXPECT_EQ(Sent(), "EnterLobby");
    EXPECT_FALSE(client.backToSelection);
    EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_MENU));
    EXPECT_EQ(gui->m_nFlags & ((1u << 21) | (1u << 22) | (1u << 23)), 0u);
    // The change of character leaves no other screen open behind the selection.
    for (int s = 0; s < GUI_STAGE_COUNT; ++s) {
      if (c.changeCharacter && s != GUI_STAGE_CHARACTER) {
        EXPECT_FALSE(gui->IsStageVisible(s)) << "screen " << s;
      }
    }
    EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_CHARACTER));
    EXPECT_EQ(gui->GetStage(GUI_STAGE_CHARACTER)->GetState(), c.characterState);
  }
}

TEST_F(LobbyScreensTest, LobbyRefusesAFullChannelUnlessPrivileged) {
  client.level = 2;
  GiveChannels({Channel(2, 22, 90, 100)});
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  const size_t before = client.sent.size();
  lobby->JoinSelected();
  EXPECT_EQ(client.sent.size(), before);
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(lobby->m_iHighlighted, -1);
  client.privileged = true;
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  svc.modeKind = 0;
  lobby->JoinSelected();
  EXPECT_EQ(Sent(), "JoinLobby 22");
  EXPECT_EQ(svc.modeKind, 0);
}

TEST_F(LobbyScreensTest, LobbyJoinFailuresAndKeys) {
  client.level = 2;
  std::vector<CChannelInfo> many;
  for (uint32_t i = 0; i < 17; ++i) many.push_back(Channel(2, 100 + i, 0, 100));
  GiveChannels(many);
  gui->OpenStage(GUI_STAGE_LOBBY, 0);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_lobby_arrow_r"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_lobby_arrow_l"));
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_arrow_r"));
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_arrow_r"));
  EXPECT_EQ(lobby->m_iPageOffset, 16);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_lobby_arrow_r"));
  EXPECT_EQ(lobby->m_iHighlighted, 116);
  // Down on the page's last channel keeps it.
  lobby->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 208));
  EXPECT_EQ(lobby->m_iHighlighted, 116);
  ASSERT_TRUE(GuiQuery::Click("gui_lobby_arrow_l"));
  for (int i = 0; i < 9; ++i) lobby->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 208));
  EXPECT_EQ(lobby->m_iHighlighted, 115);  // the page's last row
  lobby->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_EQ(Sent(), "JoinLobby 115");
  lobby->OnMSG_JoinLobbyFailed(7);
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "Error : 7");
  EXPECT_FALSE(lobby->m_bJoinPending);
  EXPECT_EQ(lobby->m_iHighlighted, 100);
}

TEST_F(LobbyScreensTest, LobbyEventDataIsTakenOnlyWhole) {
  GiveChannels({Channel(6, 60, 0, 100)});
  uint8_t block[84] = {};
  block[0] = 3;
  lobby->SetChannelStatus(60, CNetBytes{block, 40});
  EXPECT_EQ(lobby->FindChannel(60)->m_EventRoomData[0], 0);
  lobby->SetChannelStatus(60, CNetBytes{block, 84});
  EXPECT_EQ(lobby->FindChannel(60)->m_EventRoomData[0], 3);
  const char16_t rule[] = u"a\\nb";
  lobby->OnMSG_LobbyEventEventRule(60, CNetBytes{reinterpret_cast<const uint8_t*>(rule), sizeof rule});
  EXPECT_EQ(std::u16string(lobby->FindChannel(60)->m_strEventRule.c_str()), u"a\nb");
  lobby->SetChannelValue(60, 0x40000000u);  // 2.0
  EXPECT_EQ(lobby->FindChannel(60)->m_fStarRate, 2.0f);
}

// ---- Room list: pages and rows ----

TEST_F(LobbyScreensTest, RoomListAsksForPagesAndDrawsRows) {
  OpenList();
  EXPECT_EQ(Sent(), "Page 0 0 0");
  // No second request while the first is out.
  for (int i = 0; i < 150; ++i) roomlist->Update();
  EXPECT_EQ(std::count(client.sent.begin(), client.sent.end(), "Page 0 0 0"), 1);
  std::vector<MOGRoomRecord> rooms;
  for (uint16_t s = 1; s <= 7; ++s) rooms.push_back(Room(static_cast<uint16_t>(s * 10), u"Room", 0, 6, 1, 3, 1));
  rooms[0] = Room(10, u"Sevenxx", 1, 2, 2, 3, 17);
  rooms[1] = Room(20, u"Play", 2, 2, 2, 3, 17);
  GivePage(0, 0, 3, std::move(rooms));
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_room0_name"), "Sevenxx");  // it fits whole
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_room0_serial"), "010");
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_room0_number"), "4/4");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list_room1_number"));
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_room1_number"), "2/2");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_room1_gaming"));
  EXPECT_EQ(roomlist->m_anRowRooms[5], 60);  // the six lowest serials
  EXPECT_EQ(GuiQuery::GetProperty("gui_roomlist_list_room2_map", "Image"), "set:map image:3");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_scroll"));
  // Clicking a playing room clears the selection; a waiting one selects.
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_room2_btn"));
  EXPECT_EQ(roomlist->m_nSelectedRoom, 30);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_room2_bg_select"));
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_room1_btn"));
  EXPECT_EQ(roomlist->m_nSelectedRoom, 0);
  // The page shown again is asked every 100 updates of the list.
  for (int i = 0; i < 101; ++i) roomlist->Update();
  EXPECT_EQ(Sent(), "Page 0 0 0");
  // The label of another mode asks for it at once.
  GivePage(0, 0, 3, {});
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_label1"));
  roomlist->Update();
  EXPECT_EQ(Sent(), "Page 2 0 0");
}

// A waiting room's card counts as its title will once the person is in,
// less that person: people and places, with the co-op modes' computer
// players on both sides and a co-op room for one counting the free
// person's place (the title's "[3/4]" of a mode-18 room for one reads
// "2/4" on its card before the join, not "2/3").
TEST_F(LobbyScreensTest, ACardCountsPeopleAndPlacesAsTheRoomsTitle) {
  OpenList();
  struct Case {
    uint8_t limit, players;
    uint16_t mode;
    const char* shown;
  };
  const Case cases[] = {
      {1, 0, 1, "0/1"},  {6, 2, 1, "2/6"},  {3, 1, 6, "1/3"},  {2, 0, 16, "1/3"}, {2, 1, 17, "3/4"},
      {1, 0, 18, "2/4"}, {2, 1, 18, "3/4"}, {2, 1, 19, "1/2"}, {1, 0, 20, "0/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.players) + " of " + std::to_string(c.limit));
    GivePage(0, 0, 1, {Room(10, u"Room", 0, c.limit, c.players, 3, c.mode)});
    EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_room0_number"), c.shown);
  }
}

// A card's name reads whole where its text area has room for it; a longer
// one is cut to as much of its start as fits, followed by "...".
TEST_F(LobbyScreensTest, TheCardsNameReadsWholeAsFarAsItFits) {
  OpenList();
  const std::u16string longName = u"The longest room name of all the rooms";
  GivePage(0, 0, 1, {Room(10, u"Page room", 0, 1, 0, 3, 1), Room(20, longName.c_str(), 0, 6, 1, 3, 1)});
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_room0_name"), "Page room");
  const BRELGUI::CWindow* name = GuiQuery::FindWidget("gui_roomlist_list_room1_name");
  ASSERT_NE(name, nullptr);
  const std::u16string shown = name->GetText();
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
  const std::u16string kept = shown.substr(0, shown.size() - 3);
  EXPECT_EQ(longName.rfind(kept, 0), 0u) << yb::Utf16ToUtf8(shown);
  EXPECT_GT(kept.size(), 4u);  // more than a count of four characters gives
  const float room = name->GetTextArea().w;
  EXPECT_LE(name->GetTextExtent(), room);
  // One character more would not have fitted.
  EXPECT_GT(name->GetFont()->GetTextExtent(longName.substr(0, kept.size() + 1) + u"..."), room);
}

// The channel's chat keeps the screen's lower left beside the list: every
// room card of a full page, its page bar and the list's buttons stand clear
// of the chat's frame as the list shows it, so no card hides under it.
TEST_F(LobbyScreensTest, TheRoomCardsAndButtonsStandClearOfTheChat) {
  OpenList();
  std::vector<MOGRoomRecord> rooms;
  for (uint16_t i = 0; i < 6; ++i) rooms.push_back(Room(static_cast<uint16_t>(10 + i), u"Room", 0, 6, 1, 3, 1));
  GivePage(0, 0, 2, rooms);
  roomlist->Update();
  if (g_pGlobalGUI) g_pGlobalGUI->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_chat_common") && GuiQuery::IsVisible("gui_chat_frame"));
  const BRELGUI::SRect chat = GuiQuery::FindWidget("gui_chat_frame")->GetAbsRect();
  ASSERT_GT(chat.w * chat.h, 0.0f);
  std::vector<std::string> widgets = {"gui_roomlist_list_scroll",     "gui_roomlist_list_edt_ground",
                                      "gui_roomlist_list_enter",      "gui_roomlist_list_userlist",
                                      "gui_roomlist_list_new",        "gui_roomlist_list_quickstart",
                                      "gui_roomlist_list_back",       "gui_roomlist_list_lobby_tips"};
  for (int row = 0; row < 6; ++row) widgets.push_back("gui_roomlist_list_room" + std::to_string(row));
  for (const std::string& name : widgets) {
    ASSERT_TRUE(GuiQuery::IsVisible(name)) << name;
    const BRELGUI::SRect b = GuiQuery::FindWidget(name)->GetAbsRect();
    const bool apart = b.x + b.w <= chat.x || chat.x + chat.w <= b.x || b.y + b.h <= chat.y || chat.y + chat.h <= b.y;
    EXPECT_TRUE(apart) << name << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << "; the chat at " << chat.x
                       << "," << chat.y << " " << chat.w << "x" << chat.h;
  }
}

// Back from a room the list shows nothing of the pages from before it (the
// room left would still count its leaver): the rows wait for the fresh
// page, asked for at once, and show the count it gives.
TEST_F(LobbyScreensTest, BackFromARoomTheListWaitsForAFreshPage) {
  OpenList();
  GivePage(0, 0, 1, {Room(100, u"Room 100", 0, 1, 1, 3, 1)});
  ASSERT_EQ(GuiQuery::GetText("gui_roomlist_list_room0_number"), "1/1");
  client.sent.clear();
  gui->OpenStage(GUI_STAGE_ROOMLIST, 10);
  roomlist->Update();
  EXPECT_EQ(Sent(), "Page 0 0 0");
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list_room0_number"));
  EXPECT_EQ(roomlist->m_anRowRooms[0], 0);
  GivePage(0, 0, 1, {Room(100, u"Room 100", 0, 1, 0, 3, 1)});
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_room0_number"));
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_room0_number"), "0/1");
}

// A row's two rule boxes (items, goalkeepers) carry their names while
// they show: a normal room shows the keepers' box alone, an extreme room
// both (not ticked), each name beside its box on one line.
TEST_F(LobbyScreensTest, TheRowsRuleBoxesAreNamed) {
  OpenList();
  GivePage(0, 0, 1, {Room(10, u"Norm", 0, 4, 1, 3, 1), Room(20, u"Ext", 0, 4, 1, 3, 3)});
  struct Case {
    int row;
    bool item;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& k : cases) {
    const std::string base = "gui_roomlist_list_room" + std::to_string(k.row);
    SCOPED_TRACE(base);
    EXPECT_EQ(GuiQuery::IsVisible(base + "_item"), k.item);
    EXPECT_EQ(GuiQuery::IsVisible(base + "_item_label"), k.item);
    EXPECT_TRUE(GuiQuery::IsVisible(base + "_goalkeeper"));
    EXPECT_TRUE(GuiQuery::IsVisible(base + "_goalkeeper_label"));
    EXPECT_EQ(GuiQuery::GetText(base + "_item_label"), "Items");
    EXPECT_EQ(GuiQuery::GetText(base + "_goalkeeper_label"), "Keepers");
    // Beside its box, to the right, on the same line.
    for (const char* box : {"_item", "_goalkeeper"}) {
      const BRELGUI::CWindow* b = GuiQuery::FindWidget(base + box);
      const BRELGUI::CWindow* l = GuiQuery::FindWidget(base + box + "_label");
      ASSERT_TRUE(b && l);
      EXPECT_GE(l->GetAbsRect().x, b->GetAbsRect().x + b->GetAbsRect().w - 0.5f) << box;
      EXPECT_NEAR(l->GetAbsRect().y, b->GetAbsRect().y, 0.5f) << box;
      EXPECT_LT(l->GetTextExtent(), l->GetAbsRect().w) << box;  // on one line
    }
  }
}

namespace {
// A caption shown on a bar: its text whole inside the bar it stands on.
void ExpectCaptionOn(const std::string& caption, const std::string& bar, const char* text) {
  SCOPED_TRACE(caption);
  ASSERT_TRUE(GuiQuery::IsVisible(bar));
  EXPECT_TRUE(GuiQuery::IsVisible(caption));
  EXPECT_EQ(GuiQuery::GetText(caption), text);
  const BRELGUI::CWindow* c = GuiQuery::FindWidget(caption);
  ASSERT_NE(c, nullptr);
  const BRELGUI::SRect r = c->GetAbsRect(), b = GuiQuery::FindWidget(bar)->GetAbsRect();
  EXPECT_TRUE(r.x >= b.x && r.y >= b.y && r.x + r.w <= b.x + b.w + 0.5f && r.y + r.h <= b.y + b.h + 0.5f);
  EXPECT_LT(c->GetTextExtent(), r.w);
  EXPECT_LE(c->GetFont()->GetLineSpacing(), b.h);
}
}  // namespace

TEST_F(LobbyScreensTest, RoomListLabelsOfACoopChannel) {
  OpenList(2);
  EXPECT_EQ(roomlist->m_anLabels[0], 15);
  EXPECT_EQ(roomlist->m_anLabels[1], CStageRoomlist::kNoLabel);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_label_false"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list_label1"));
  EXPECT_EQ(Sent(), "Page 15 0 0");
  // The greyed bar beside the one label says why it stands alone.
  ExpectCaptionOn("gui_roomlist_list_label_false_text", "gui_roomlist_list_label_false", "Co-op only");
  // Its tip tells more, in a box that leaves the bar in sight.
  UseShippedTexts();
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_roomlist_list_label_false", x, y));
  BRELGUI::CGuiSystem::Get().InjectMousePosition(x, y);
  for (int i = 0; i < CTipsPanel::kShowDelay; ++i) global->Update();
  ASSERT_TRUE(tips->IsTipShown());
  EXPECT_EQ(GuiQuery::GetTextW("gui_tips_text"), GuiServices().GetResString(20210));
  const BRELGUI::SRect bar = BRELGUI::CGuiSystem::Get().GetWindow("gui_roomlist_list_label_false")->GetAbsRect();
  const BRELGUI::SRect box = BRELGUI::CGuiSystem::Get().GetWindow("gui_tips_root")->GetAbsRect();
  EXPECT_TRUE(box.y + box.h <= bar.y || box.y >= bar.y + bar.h || box.x + box.w <= bar.x || box.x >= bar.x + bar.w)
      << box.x << "," << box.y << " " << box.w << "x" << box.h;
  BRELGUI::CGuiSystem::Get().InjectMousePosition(1, 1);
  OpenList(1);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list_label_false_text"));
}

// A page without rooms says so in the table's words; the list waiting for
// its first page, or a page with rooms, does not.
TEST_F(LobbyScreensTest, AnEmptyPageSaysSo) {
  UseShippedTexts();
  OpenList();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list_empty"));
  GivePage(2, 0, 0, {});
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_empty"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_roomlist_list_empty"), GuiServices().GetResString(2373));
  EXPECT_FALSE(GuiServices().GetResString(2373).empty());
  GivePage(0, 0, 1, {Room(10, u"Room", 0, 6, 1, 3, 1)});
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list_empty"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_room0_name"));
  GivePage(1, 0, 0, {});
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_empty"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list_room0_name"));
}

// The create panel's greyed password box says what it is until Lock is
// ticked, which puts the password's edit box in its place.
TEST_F(LobbyScreensTest, TheGreyedPasswordBoxSaysWhatItIs) {
  OpenList();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
  StepUntilCameraArrives();
  ASSERT_EQ(roomlist->GetState(), 21);
  roomlist->Update();
  ExpectCaptionOn("gui_roomlist_create_pw_caption", "gui_roomlist_create_pw_disable", "Password (tick Lock)");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_create_pw_text"));
  BRELGUIX::CCheckboxWidget("gui_roomlist_create_pw").SetSelected(true);
  roomlist->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_create_pw_text"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_create_pw_caption"));
}

// The list's header names the channel joined: its kind's plate and its
// list number in three digits, each a picture the shipped image set holds.
TEST_F(LobbyScreensTest, TheRoomListsHeaderNamesTheChannel) {
  const struct {
    uint32_t kind;
    int32_t number;
    const char *plate, *digits[3];
  } cases[] = {{1, 1, "kuang1", {"0", "0", "1"}}, {3, 12, "kuang3", {"0", "1", "2"}}, {5, 307, "kuang5", {"3", "0", "7"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    client.channel = Channel(c.kind, 7, 0, 100);
    client.channel.m_iListNumber = c.number;
    gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
    EXPECT_EQ(GuiQuery::GetProperty("gui_roomlist_bg_kuang_roomlist_temp", "Image"),
              std::string("set:star_temp image:") + c.plate);
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(GuiQuery::GetProperty("gui_roomlist__" + std::to_string(d), "Image"),
                std::string("set:star_temp image:") + c.digits[d]);
    BRELGUI::SImageRect cell;
    EXPECT_TRUE(BRELGUI::CSchemeManager::Get().GetImage("star_temp", c.plate, cell)) << c.plate;
  }
}

// ---- Room list: joining ----

TEST_F(LobbyScreensTest, JoinByListByNumberAndThePasswordBox) {
  OpenList();
  GivePage(0, 0, 1, {Room(5, u"Open", 0, 6, 2, 3, 1), Room(6, u"Locked", 0, 6, 2, 3, 1, true),
                     Room(7, u"Full", 0, 6, 6, 3, 1)});
  // The full room is refused before anything is sent.
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_room2_btn"));
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_enter"));
  EXPECT_TRUE(MessageShown());
  CloseMessage();
  // The password room opens the box; its join carries the password.
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_room1_btn"));
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_enter"));
  EXPECT_EQ(roomlist->GetState(), 22);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_roomlist_pw_enter"));
  ASSERT_TRUE(GuiQuery::Type("gui_roomlist_pw_text", u"abc"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_roomlist_pw_enter"));
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_pw_enter"));
  EXPECT_EQ(Sent(), "JoinRoom 6 'abc'");
  EXPECT_TRUE(gui->m_nFlags & 0x2u);
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_pw_text"), "");
  // Nothing more while the join is out.
  roomlist->JoinRoom();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_quickstart"));
  EXPECT_EQ(Sent(), "JoinRoom 6 'abc'");
  roomlist->OnMSG_Room_JoinFailed(9, 0);
  EXPECT_EQ(GuiQuery::GetText("gui_message_text"), "Error : 9");
  EXPECT_FALSE(gui->m_nFlags & 0x2u);
  CloseMessage();
  // A number typed for a room not on the page: joined at once; a wrong
  // password then opens the box instead of a message.
  roomlist->SetState(20);
  ASSERT_TRUE(GuiQuery::Type("gui_roomlist_list_edt_ground", u"77"));
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_enter"));
  EXPECT_EQ(Sent(), "JoinRoom 77 ''");
  roomlist->OnMSG_Room_JoinFailed(1, 0);
  EXPECT_EQ(roomlist->GetState(), 22);
  EXPECT_FALSE(MessageShown());
}

TEST_F(LobbyScreensTest, JoinOfARoomThatVanishedIsNotFound) {
  OpenList();
  GivePage(0, 0, 1, {Room(5, u"Open", 0, 6, 2, 3, 1)});
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_room0_btn"));
  GivePage(0, 0, 1, {Room(8, u"Other", 0, 6, 2, 3, 1)});
  const size_t before = client.sent.size();
  // Double click and the enter button on the stale selection: "not found".
  BRELGUIX::CWidgetEventArgs args(GuiQuery::FindWidget("gui_roomlist_list_room0_btn"));
  args.button = 0;
  ASSERT_NE(roomlist->FindHandler("MDC_btn"), nullptr);
  (*roomlist->FindHandler("MDC_btn"))(args);
  EXPECT_TRUE(MessageShown());
  CloseMessage();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_enter"));
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(client.sent.size(), before);
  EXPECT_FALSE(roomlist->m_isJoiningRoom);
}

TEST_F(LobbyScreensTest, QuickStartAndTheJoinedNotificationOpenTheRoom) {
  OpenList();
  svc.modeKind = 0;
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_quickstart"));
  EXPECT_EQ(Sent(), "QuickStart 0");
  EXPECT_EQ(svc.modeKind, 1);
  EXPECT_TRUE(roomlist->m_isJoiningRoom);
  roomlist->OnMSG_AddRoomOK(100);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_ROOM));
  EXPECT_FALSE(roomlist->m_isJoiningRoom);
  EXPECT_FALSE(gui->m_nFlags & 0x2u);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_list"));
}

// Enter released in the list brings the typing back to the chat's input,
// but not while the room number box has the keyboard or in another state.
TEST_F(LobbyScreensTest, EnterInTheListRequestsTheChatsInput) {
  OpenList();
  CChatPanel* chat = global->GetChatPanel();
  ASSERT_TRUE(chat);
  struct Case {
    bool groundBox;
    int state;
    bool wanted;
  };
  for (const Case& c : {Case{false, 20, true}, Case{true, 20, false}, Case{false, 22, false}}) {
    chat->m_bInputActive2 = false;
    roomlist->CStage::SetState(c.state);
    BRELGUIX::CWidget ground("gui_roomlist_list_edt_ground");
    if (c.groundBox) ground.Activate();
    else BRELGUIX::CWidget("gui_chat_output").Activate();
    roomlist->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
    EXPECT_EQ(chat->m_bInputActive2, c.wanted) << c.groundBox << " " << c.state;
  }
}

// The box beside Enter says what it takes, and how a listed room is
// joined (a click only picks it): its label stands right above it, over
// the box and Enter, on the list's panel, and lets clicks through.
TEST_F(LobbyScreensTest, TheRoomNumberBoxIsLabelled) {
  OpenList();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_roomlist_list_edt_ground_label"));
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_list_edt_ground_label"), "Double-click a room to join, or type its number:");
  const auto rect = [](const char* w) { return GuiQuery::FindWidget(w)->GetAbsRect(); };
  const BRELGUI::SRect label = rect("gui_roomlist_list_edt_ground_label"), box = rect("gui_roomlist_list_edt_ground"),
                       enter = rect("gui_roomlist_list_enter"), panel = rect("gui_roomlist_list");
  EXPECT_LE(label.y + label.h, box.y);
  EXPECT_GE(label.y + label.h, box.y - 8.0f);
  EXPECT_LE(label.x, box.x + 1.0f);
  EXPECT_GE(label.x + label.w, enter.x);
  EXPECT_TRUE(label.x >= panel.x && label.y >= panel.y && label.x + label.w <= panel.x + panel.w);
  EXPECT_EQ(GuiQuery::HitAtCentre("gui_roomlist_list_edt_ground_label"), "gui_roomlist_list");
}

// ---- Room list: creation ----

// Each mode family's player-count box offers its team sizes, and the one
// chosen is the room's player code: a normal room need not be " 2 v 2".
TEST_F(LobbyScreensTest, TheCreatePanelsPlayerCountsCanBeChosen) {
  UseShippedTexts();
  OpenList();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
  StepUntilCameraArrives();
  ASSERT_EQ(roomlist->GetState(), 21);
  struct Case {
    int rightClicks;  // from item: 1 normal, 2 extreme, 3 friendly
    const char* box;
    size_t items;
    size_t chosen;
    const char* code;  // the request's player code
    const char* mode;  // its last field
  } cases[] = {{1, "gui_roomlist_create_player", 3, 0, "2", " 1"},
               {0, "gui_roomlist_create_player", 3, 2, "6", " 1"},
               {2, "gui_roomlist_create_player_friend", 5, 3, "5", " 6"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.box);
    for (int i = 0; i < k.rightClicks; ++i) ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_mode_right"));
    ASSERT_TRUE(GuiQuery::IsVisible(k.box));
    BRELGUIX::CComboboxWidget box(k.box);
    EXPECT_EQ(box.GetItemCount(), k.items);
    EXPECT_TRUE(GuiQuery::IsEnabled(k.box));
    // Beside the team size, that such a room gets no computer players and
    // where they are found: the lobby's channels of the co-op kind, whose
    // tab is named by the shipped table, with the levels they take, and the
    // menu bar's buttons.
    EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_create_ai_note"));
    EXPECT_EQ(GuiQuery::GetText("gui_roomlist_create_ai_note"),
              "Rooms made here wait for people. Against computer players: a room for one (0/1 in the list), a Co-op "
              "room (the lobby's TOWN channels, Lv.1 ~ Lv.3), or Practice or Mission under Player.");
    // The channels named are the tab of the co-op kind (lobby kind 2).
    EXPECT_NE(GuiQuery::GetTextW("gui_roomlist_create_ai_note").find(u"(the lobby's " + GuiServices().GetResString(1006 + 2) + u" channels"),
              std::u16string::npos);
    box.SetSelectedIndex(k.chosen);
    BRELGUIX::CWidget("gui_roomlist_create_name_text").SetTextW(u"Mine");
    ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_create"));
    const std::string sent = Sent();
    EXPECT_EQ(sent.rfind(std::string("Create 'Mine' none ") + k.code + " ", 0), 0u) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 2), k.mode) << sent;
  }
}

// The create panel sends a player to computer players only where his level
// is let in: the co-op channels' range (the lobby's, whose Join they grey
// beyond it) decides between the co-op rooms and the menu bar's screens.
TEST_F(LobbyScreensTest, TheCreatePanelsComputerPlayersFollowTheCoopChannelsLevels) {
  UseShippedTexts();
  int lower = 0, upper = 0;
  CStageLobby::LevelRange(2, lower, upper);
  ASSERT_EQ(lower, 1);
  ASSERT_EQ(upper, 3);
  struct Case {
    int level;
    const char* note;
  } cases[] = {{1, "Rooms made here wait for people. Against computer players: a room for one (0/1 in the list), a "
                   "Co-op room (the lobby's TOWN channels, Lv.1 ~ Lv.3), or Practice or Mission under Player."},
               {3, "Rooms made here wait for people. Against computer players: a room for one (0/1 in the list), a "
                   "Co-op room (the lobby's TOWN channels, Lv.1 ~ Lv.3), or Practice or Mission under Player."},
               {4, "Rooms made here wait for people. Against computer players: a room for one (0/1 in the list), or "
                   "Practice or Mission under Player. Co-op rooms (TOWN channels) take Lv.1 ~ Lv.3: yours is Lv.4."},
               {5, "Rooms made here wait for people. Against computer players: a room for one (0/1 in the list), or "
                   "Practice or Mission under Player. Co-op rooms (TOWN channels) take Lv.1 ~ Lv.3: yours is Lv.5."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    client.level = c.level;
    OpenList();
    ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
    StepUntilCameraArrives();
    ASSERT_EQ(roomlist->GetState(), 21);
    EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_create_ai_note"));
    EXPECT_EQ(GuiQuery::GetText("gui_roomlist_create_ai_note"), c.note);
    // Whole in its box: every line it breaks into stands inside.
    const BRELGUI::CWindow* note = GuiQuery::FindWidget("gui_roomlist_create_ai_note");
    ASSERT_TRUE(note && note->GetFont());
    const BRELGUI::SRect area = note->GetTextArea();
    const size_t lines = note->GetFont()->BreakLines(note->GetText(), area.w).size();
    EXPECT_LE(static_cast<float>(lines) * note->GetFont()->GetLineSpacing(), area.h) << lines << " lines";
    ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_back"));
    StepUntilCameraArrives();
  }
}

// The mode arrows keep the team size chosen when the next mode's box offers
// it; a size it lacks (" 3 v 2" of the friendly box) gives its " 2 v 2".
TEST_F(LobbyScreensTest, TheCreatePanelKeepsTheChosenTeamSizeAcrossModes) {
  OpenList();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
  StepUntilCameraArrives();
  ASSERT_EQ(roomlist->GetState(), 21);
  BRELGUIX::CComboboxWidget("gui_roomlist_create_player").SetSelectedIndex(2);  // item, " 3 v 3"
  struct Step {
    const char* arrow;
    int mode;
    const char* box;
    const char* shown;
  } steps[] = {{"gui_roomlist_create_mode_right", 1, "gui_roomlist_create_player", " 3 v 3"},
               {"gui_roomlist_create_mode_right", 3, "gui_roomlist_create_player", " 3 v 3"},
               {"gui_roomlist_create_mode_right", 6, "gui_roomlist_create_player_friend", " 3 v 3"},
               {nullptr, 6, "gui_roomlist_create_player_friend", " 3 v 2"},
               {"gui_roomlist_create_mode_right", 2, "gui_roomlist_create_player", " 2 v 2"},
               {"gui_roomlist_create_mode_left", 6, "gui_roomlist_create_player_friend", " 2 v 2"}};
  for (const Step& k : steps) {
    SCOPED_TRACE(k.mode);
    if (k.arrow) {
      ASSERT_TRUE(GuiQuery::Click(k.arrow));
    } else {
      BRELGUIX::CComboboxWidget(k.box).SetSelectedIndex(3);
    }
    EXPECT_EQ(roomlist->m_anLabels[static_cast<size_t>(roomlist->m_nCreateModeIndex)], k.mode);
    EXPECT_TRUE(GuiQuery::IsVisible(k.box));
    EXPECT_EQ(GuiQuery::GetText(k.box), k.shown);
  }
  // What the box shows is what the room is made for.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_mode_right"));  // item, normal
  BRELGUIX::CComboboxWidget("gui_roomlist_create_player").SetSelectedIndex(2);
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_mode_right"));  // extreme
  BRELGUIX::CWidget("gui_roomlist_create_name_text").SetTextW(u"Mine");
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_create"));
  EXPECT_EQ(Sent(), "Create 'Mine' none 6 3 3");
}

// Each mode names itself, says what it allows and marks items and keepers
// on or off, the off marks where the on marks stand; after a ground's turn
// every button answers again (the random one too until it is chosen).
TEST_F(LobbyScreensTest, TheCreatePanelsWordsAndMarksFollowTheMode) {
  UseShippedTexts();
  OpenList();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
  StepUntilCameraArrives();
  ASSERT_EQ(roomlist->GetState(), 21);
  const struct {
    int mode;
    const char* name;
    const char* text;
    bool on;
  } kModes[] = {{1, "Normal", "Items & Special Action can be used in this Mode.", true},
                {3, "Extreme", "Can not use any Item and Special Action.", false},
                {6, "Friendly", "Game scores will not be saved.", true},
                {2, "Item", "Spectators will throw item boxes automatically.", true}};
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_mode_right"));
    ASSERT_EQ(roomlist->m_anLabels[static_cast<size_t>(roomlist->m_nCreateModeIndex)], m.mode);
    EXPECT_EQ(GuiQuery::GetText("gui_roomlist_create_mode_name"), m.name);
    EXPECT_EQ(GuiQuery::GetText("gui_roomlist_create_mod_text"), m.text);
    for (const char* on : {"gui_roomlist_create_itemo", "gui_roomlist_create_gko"})
      EXPECT_EQ(GuiQuery::IsVisible(on), m.on) << on;
    for (const char* off : {"gui_roomlist_create_itemx", "gui_roomlist_create_gkx"})
      EXPECT_EQ(GuiQuery::IsVisible(off), !m.on) << off;
    EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_create_stake"));
  }
  for (const auto& [on, off] : {std::pair{"gui_roomlist_create_itemo", "gui_roomlist_create_itemx"},
                                std::pair{"gui_roomlist_create_gko", "gui_roomlist_create_gkx"}}) {
    const BRELGUI::SRect a = GuiQuery::FindWidget(on)->GetAbsRect(), b = GuiQuery::FindWidget(off)->GetAbsRect();
    EXPECT_EQ(a.x, b.x) << off;
    EXPECT_EQ(a.y, b.y) << off;
  }
  const char* const kButtons[] = {"gui_roomlist_create_map_left", "gui_roomlist_create_map_right",
                                  "gui_roomlist_create_create", "gui_roomlist_create_random",
                                  "gui_roomlist_create_back", "gui_roomlist_create_mode_left",
                                  "gui_roomlist_create_mode_right"};
  auto settle = [&] {
    for (int i = 0; i < 400 && roomlist->m_nMapSwitchState != 0; ++i) {
      StepScene();
      gui->GetScene()->Update(1.0f / 60.0f, false, true);
    }
    ASSERT_EQ(roomlist->m_nMapSwitchState, 0);
  };
  for (const char* turn : {"gui_roomlist_create_map_left", "gui_roomlist_create_map_right"}) {
    SCOPED_TRACE(turn);
    ASSERT_TRUE(GuiQuery::Click(turn));
    EXPECT_TRUE(GuiQuery::IsEnabled("gui_roomlist_create_mode_right"));  // the mode still steps
    settle();
    for (const char* b : kButtons) EXPECT_TRUE(GuiQuery::IsEnabled(b)) << b;
  }
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_random"));
  settle();
  for (const char* b : kButtons)
    EXPECT_EQ(GuiQuery::IsEnabled(b), std::string(b) != "gui_roomlist_create_random") << b;
}

TEST_F(LobbyScreensTest, CreatePanelSendsTheChosenRoom) {
  OpenList();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
  StepUntilCameraArrives();
  // The camera move ends and the panel opens.
  EXPECT_EQ(roomlist->GetState(), 21);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_roomlist_create"));
  EXPECT_EQ(roomlist->m_anLabels[static_cast<size_t>(roomlist->m_nCreateModeIndex)], 2);  // never "all"
  // Right steps item, normal, extreme, friendly, item.
  for (int want : {1, 3, 6, 2}) {
    ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_mode_right"));
    EXPECT_EQ(roomlist->m_anLabels[static_cast<size_t>(roomlist->m_nCreateModeIndex)], want);
  }
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_mode_left"));  // friendly
  BRELGUIX::CWidget("gui_roomlist_create_player_friend").SetTextW(u" 3 v 2");
  // The ground slides out to the right and the next one in from the left;
  // nothing can be chosen or sent until it stands.
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_map_right"));
  EXPECT_TRUE(Logged("room list: the ground preview slides roomlist_creat_mid_r forward"));
  for (const char* w : {"gui_roomlist_create_create", "gui_roomlist_create_map_left", "gui_roomlist_create_back"})
    EXPECT_FALSE(GuiQuery::IsEnabled(w)) << w;
  GuiQuery::Click("gui_roomlist_create_map_right");  // a second step waits for the first
  EXPECT_EQ(roomlist->m_nCreateMap, 5);
  for (int i = 0; i < 400 && roomlist->m_nMapSwitchState != 0; ++i) {
    StepScene();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  }
  EXPECT_EQ(roomlist->m_nMapSwitchState, 0);
  EXPECT_TRUE(Logged("room list: the ground preview slides roomlist_creat_l_mid forward"));
  EXPECT_TRUE(Logged("room list: the ground preview shows map 5"));
  // The standing ground's picture and title are the map's.
  EXPECT_EQ(GuiQuery::GetProperty("gui_roomlist_create_map", "Image"), "set:map image:big5");
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_create_maptital_text"), "Ground 5");
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_roomlist_create_create"));
  BRELGUIX::CWidget("gui_roomlist_create_name_text").SetTextW(u"Mine");
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_create"));
  EXPECT_EQ(Sent(), "Create 'Mine' none 5 5 6");
  // With the password option the password goes along.
  BRELGUIX::CCheckboxWidget("gui_roomlist_create_pw").SetSelected(true);
  BRELGUIX::CWidget("gui_roomlist_create_pw_text").SetTextW(u"pw");
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_create"));
  EXPECT_EQ(Sent(), "Create 'Mine' 'pw' 5 5 6");
  // The random ground has neither picture nor title.
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_random"));
  for (int i = 0; i < 400 && roomlist->m_nMapSwitchState != 0; ++i) {
    StepScene();
    gui->GetScene()->Update(1.0f / 60.0f, false, true);
  }
  EXPECT_EQ(roomlist->m_nCreateMap, -1);
  EXPECT_EQ(GuiQuery::GetProperty("gui_roomlist_create_map", "Image"), "set:Default image:image");
  EXPECT_EQ(GuiQuery::GetText("gui_roomlist_create_maptital_text"), "");
}

// The create panel's ground: the chosen map's pitch and land from its
// preview folder (the shipped one) under the create node, which renders
// only while the panel is on; a map without a folder shows none; leaving
// the panel drops the models and their resource group.
TEST_F(LobbyScreensTest, CreatePanelShowsTheChosenGroundsPreview) {
  client.previews = {{3, "./Resource/preview/create_03/"}};
  OpenList();
  BrelNode* create = stage_model::FindSceneNode(*roomlist, "roomlist_create_node");
  BrelNode* list = stage_model::FindSceneNode(*roomlist, "roomlist_list_node");
  ASSERT_TRUE(create && list);
  EXPECT_FALSE(create->IsRender());
  EXPECT_TRUE(list->IsRender());
  auto groupExists = [] { return BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("map_preview_create"); };
  auto previewShown = [&] {
    for (int i = 0; i < 2; ++i) {
      const CGuiCharacter* m = roomlist->CreatePreview(i);
      if (!m || m->GetParent() != create || !m->GetModel() || m->GetModel()->IsEmptyObject()) return false;
    }
    return true;
  };
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
  EXPECT_TRUE(create->IsRender());
  EXPECT_TRUE(previewShown());
  EXPECT_EQ(roomlist->CreatePreview(0)->GetModelName(), BrelString("map.tsm"));
  EXPECT_EQ(roomlist->CreatePreview(1)->GetModelName(), BrelString("land_map.tsm"));
  EXPECT_TRUE(Logged("room list: the ground preview of map 3 stands (2 of map.tsm, land_map.tsm"));
  StepUntilCameraArrives();
  EXPECT_EQ(roomlist->GetState(), 21);
  EXPECT_FALSE(list->IsRender());
  EXPECT_TRUE(create->IsRender());

  auto slide = [&](const char* arrow) {
    ASSERT_TRUE(GuiQuery::Click(arrow));
    for (int i = 0; i < 400 && roomlist->m_nMapSwitchState != 0; ++i) {
      StepScene();
      gui->GetScene()->Update(1.0f / 60.0f, false, true);
    }
    ASSERT_EQ(roomlist->m_nMapSwitchState, 0);
  };
  slide("gui_roomlist_create_map_right");  // map 5: no folder
  EXPECT_EQ(roomlist->m_nCreateMap, 5);
  EXPECT_FALSE(roomlist->CreatePreview(0) || roomlist->CreatePreview(1));
  EXPECT_FALSE(groupExists());
  slide("gui_roomlist_create_map_left");
  EXPECT_EQ(roomlist->m_nCreateMap, 3);
  EXPECT_TRUE(previewShown());

  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_create_back"));
  EXPECT_TRUE(list->IsRender());
  StepUntilCameraArrives();
  EXPECT_EQ(roomlist->GetState(), 20);
  EXPECT_FALSE(create->IsRender());
  EXPECT_FALSE(roomlist->CreatePreview(0) || roomlist->CreatePreview(1));
  EXPECT_FALSE(groupExists());
}

TEST_F(LobbyScreensTest, CreateWithoutGroundsIsDisabled) {
  client.maps.clear();
  OpenList();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_list_new"));
  StepUntilCameraArrives();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_roomlist_create_create"));
  const size_t before = client.sent.size();
  roomlist->CreateRoom();
  EXPECT_EQ(client.sent.size(), before);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_roomlist_create_back"));
}

TEST_F(LobbyScreensTest, CoopCountsAndMapNames) {
  EXPECT_EQ(PlayerCodeOfText(u" 1 v 1"), 2);
  EXPECT_EQ(PlayerCodeOfText(u" 3 v 2"), 5);
  EXPECT_EQ(PlayerCodeOfText(u"x"), 6);
  EXPECT_EQ(CoopModeOfText(u" 2 v 2"), 17);
  EXPECT_EQ(CoopModeOfText(u" 1 v 1"), 18);
  EXPECT_EQ(CoopModeOfText(u" 2 v 1"), 16);
  const SMapNameLines one = SplitMapName(u"Park");
  EXPECT_EQ(one.single, u"Park");
  const SMapNameLines two = SplitMapName(u"River\nSide");
  EXPECT_EQ(two.first, u"River");
  EXPECT_EQ(two.second, u"Side");
  EXPECT_TRUE(two.single.empty());
}

TEST_F(LobbyScreensTest, EventChannelQuickStartsThenCreatesItsRoom) {
  client.channel = Channel(6, 9, 0, 100);
  uint8_t* d = client.channel.m_EventRoomData;
  d[0] = 2;      // mode
  d[4] = 3;      // player value: code 4
  d[8] = 12;     // map
  for (size_t at = 10; at < 84; at += 2) d[at] = 'A';  // a name without terminator
  gui->OpenStage(GUI_STAGE_ROOMLIST, 0);
  roomlist->Update();
  EXPECT_EQ(Sent(), "QuickStart 0");
  roomlist->OnMSG_Room_JoinFailed(0, 0);
  EXPECT_FALSE(MessageShown());
  for (int i = 0; i < 201; ++i) roomlist->Update();
  // The name stops at its field's end (33 characters), before the role word.
  EXPECT_EQ(Sent(), "Create '" + std::string(33, 'A') + "' none 4 12 2");
}

// A mission result outside a mission match reaches the room list through
// the program's character screens: the practice is offered to a character
// without games until the six tutorial missions (ids 0, 5, ... 25) are done.
TEST_F(LobbyScreensTest, MissionResultsOfferThePracticeUntilTheTutorialsAreDone) {
  CGameDataManager data;
  struct SForget {  // the manager registered itself; later tests must not find it
    ~SForget() { g_pGameDataManager = nullptr; }
  } forget;
  data.m_Account.m_iCurCharacter = 0;
  CNotBuiltScreens log;
  CClientCharacterScreens screens(log);
  IStageRoomlistView* view = screens.Roomlist();
  ASSERT_EQ(view, roomlist);
  auto results = [](std::initializer_list<uint32_t> missions) {
    std::vector<uint8_t> bytes(20 * missions.size(), 0);
    size_t i = 0;
    for (uint32_t m : missions) yb::StoreLE<uint32_t>(bytes.data() + 20 * i++ + 4, m);
    return bytes;
  };
  const auto five = results({0, 5, 10, 15, 20, 7});
  view->OnMSG_GetMissionResult(0, 6, CNetBytes{five.data(), static_cast<uint32_t>(five.size())});
  EXPECT_TRUE(roomlist->PracticeOffered());
  const auto six = results({0, 5, 10, 15, 20, 25});
  view->OnMSG_GetMissionResult(0, 6, CNetBytes{six.data(), static_cast<uint32_t>(six.size())});
  EXPECT_FALSE(roomlist->PracticeOffered());
  // A count past the bytes sent reads only the whole entries.
  view->OnMSG_GetMissionResult(0, 6, CNetBytes{six.data(), 100});
  EXPECT_TRUE(roomlist->PracticeOffered());
  // A character that has played is offered nothing.
  yb::StoreLE<uint32_t>(data.GetCurCharacter()->m_aData + 116, 3);
  view->OnMSG_GetMissionResult(0, 0, CNetBytes{});
  EXPECT_FALSE(roomlist->PracticeOffered());
}

TEST_F(LobbyScreensTest, TheRoomListShowsTheOwnCharacterWhileTheGuiIsActive) {
  CGameDataManager data;
  struct SForget {
    ~SForget() { g_pGameDataManager = nullptr; }
  } forget;
  // No character chosen: no figure.
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  EXPECT_EQ(roomlist->PlayerModel(), nullptr);
  data.m_Account.m_iCurCharacter = 0;
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  const CGuiCharacter* model = roomlist->PlayerModel();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->GetParent(), nullptr);
  EXPECT_EQ(std::string(model->GetParent()->GetName().c_str()), "roomlist_list_node");
  // The list's grounds cover its place: it is not drawn behind them.
  EXPECT_FALSE(model->IsRender());
  // Re-entering rebuilds the figure in its place, drawn while the list's
  // widgets are away; an inactive GUI state drops it.
  gui->OpenStage(GUI_STAGE_ROOMLIST, 2);
  ASSERT_NE(roomlist->PlayerModel(), nullptr);
  EXPECT_EQ(std::string(roomlist->PlayerModel()->GetParent()->GetName().c_str()), "roomlist_list_node");
  EXPECT_TRUE(roomlist->PlayerModel()->IsRender());
  roomlist->SetState(22);
  EXPECT_FALSE(roomlist->PlayerModel()->IsRender());
  gui->m_bActive = false;
  roomlist->SetState(20);
  gui->m_bActive = true;
  EXPECT_EQ(roomlist->PlayerModel(), nullptr);
}

TEST_F(LobbyScreensTest, ThePracticeOfferIsDeclinedOrTakenIntoTheMissions) {
  CGameDataManager data;
  struct SForget {
    ~SForget() { g_pGameDataManager = nullptr; }
  } forget;
  data.m_Account.m_iCurCharacter = 0;
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  roomlist->OnMSG_GetMissionResult(0, 0, CNetBytes{});
  ASSERT_TRUE(roomlist->PracticeOffered());
  EXPECT_NE(gui->m_nFlags & 0x8u, 0u);
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_practice_no"));
  EXPECT_FALSE(roomlist->PracticeOffered());
  EXPECT_FALSE(GuiQuery::IsVisible("gui_roomlist_practice"));
  EXPECT_EQ(gui->m_nFlags & 0x8u, 0u);
  EXPECT_EQ(svc.modeKind, 0);
  // Yes: a mission from the room list, which the GUI returns to.
  roomlist->OnMSG_GetMissionResult(0, 0, CNetBytes{});
  const int step = gui->CheckStep();
  ASSERT_TRUE(GuiQuery::Click("gui_roomlist_practice_yes"));
  EXPECT_FALSE(roomlist->PracticeOffered());
  EXPECT_EQ(svc.modeKind, 3);
  EXPECT_EQ(gui->m_nPreviousStage, GUI_STAGE_ROOMLIST);
  EXPECT_EQ(gui->CheckStep(), step + 2);
}
