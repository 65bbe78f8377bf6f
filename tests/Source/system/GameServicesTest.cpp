// The services the program installs, against the real objects: a game
// client whose requests are taken from its send queue, the data manager's
// tables, the GUI state's club screen, the mouse cursor, the sound
// manager, the loading and single-player states and the links they reach
// the menus and the match session by.
#include "system/GameServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSoundService.h"
#include "Engine/app/BrelTask.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "data/GameDataManager.h"
#include "data/MissionTable.h"
#include "gui/community/ChatPanel.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "system/GameClientScreens.h"
#include "gui/community/StageClub.h"
#include "loading/LoadingState.h"
#include "loading/SingleRoom.h"
#include "net/client/GameClient.h"
#include "system/GameLoadingLinks.h"
#include "system/MouseCursor.h"
#include "system/NetMatchSession.h"
#include "game/SoundManager.h"
#include "TempInstall.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The game client as the program has it, with its outgoing requests kept.
class SentClient : public CGameClient {
 public:
  struct Sent {
    uint16_t id;
    Bytes body;
  };
  std::vector<Sent> sent;

 protected:
  void QueueRequest(const CNetMessage& m) override {
    const uint8_t* d = m.data.Data();
    sent.push_back({m.id, d ? Bytes(d, d + m.data.Size()) : Bytes()});
  }
};

Bytes LE32(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return b;
}

struct GameServicesTest : ::testing::Test {
  // The program's views, installed before the client is built.
  struct ScreensInstalled {
    ScreensInstalled() { InstallGameClientScreens(); }
  } screens;
  SentClient client;
  void SetUp() override {
    client.SetLocalPlayerId(0x11223344);
    InstallGameServices();
  }
  void TearDown() override {
    ResetGuiServices();
    ResetDataServices();
    SetLoadingLinks({});
    CMissionTable::SetStateRequestSender(nullptr);
    g_pGameClient = nullptr;
  }
};

TEST_F(GameServicesTest, WhereaboutsPendingRequestsAndRoomEventsAreTheClients) {
  const SGuiServices& s = GuiServices();
  s.SendPlayerState(2);
  ASSERT_EQ(client.sent.size(), 1u);
  EXPECT_EQ(client.sent[0].id, 0x8041);
  EXPECT_EQ(client.sent[0].body, LE32({0x11223344, 2}));

  EXPECT_FALSE(s.IsRequestPending());
  client.m_nPendingRequests = 0x4;
  EXPECT_TRUE(s.IsRequestPending());

  client.m_bMatchStarted = client.m_bKickedOut = client.m_bRoomExited = client.m_bMemberLeft = 1;
  client.m_nLeftMemberIndex = 3;
  s.ClearPendingNetEvents();
  EXPECT_EQ(client.m_bMatchStarted + client.m_bKickedOut + client.m_bRoomExited + client.m_bMemberLeft, 0);
  EXPECT_EQ(client.m_nLeftMemberIndex, 0);

  // Without a client nothing is sent and nothing breaks.
  g_pGameClient = nullptr;
  s.SendPlayerState(1);
  EXPECT_FALSE(s.IsRequestPending());
  EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(GameServicesTest, LevelsChatLinesAndMissionRequestsGoThroughTheClient) {
  // Level thresholds 0, 10, 20, ...: experience 65 is level 7, 145 level 15.
  std::vector<int32_t> thresholds;
  for (int i = 0; i < 50; ++i) thresholds.push_back(i * 10);
  client.OnMSG_BREL_S2C_VUGELIST(static_cast<uint16_t>(thresholds.size()), thresholds.data());
  int32_t icon[2] = {0, 0};
  CGameDataManager::GetRankIconByExp(65, icon);
  EXPECT_EQ(icon[0], 113);
  EXPECT_EQ(icon[1], 0);
  CGameDataManager::GetRankIconByExp(145, icon);
  EXPECT_EQ(icon[0], 122);
  EXPECT_EQ(icon[1], 3);
  // Beyond the 32-bit thresholds: the top level, not a wrapped value.
  EXPECT_EQ(DataServices().GetLevelByExp(int64_t{1} << 40), 50);

  // A quest notice is a local chat line of the client's chat handler: it
  // lands in the chat panel and nothing goes to the server.
  CGlobalGUI global;
  InstallGameServices();  // the client's chat panel view
  client.sent.clear();
  DataServices().ShowChatLine(u"System", u"Can not use \"Steal\" in this quest.", 7);
  ASSERT_EQ(global.GetChatPanel()->GetOutputLineCount(), 1u);
  EXPECT_TRUE(client.sent.empty());
  g_pGlobalGUI = nullptr;

  // The mission-state request is the client's 0x8067.
  CMissionTable missions;
  SMissionLink a{1, "A1", 12}, b{2, "B1", -1}, c{3, "A2", 7};
  ASSERT_TRUE(missions.AddLink(a) && missions.AddLink(b) && missions.AddLink(c));
  missions.RequestMissionStates();
  ASSERT_EQ(client.sent.size(), 1u);
  EXPECT_EQ(client.sent[0].id, 0x8067);
  EXPECT_EQ(client.sent[0].body, LE32({0x11223344, 0, 2, 12, 7}));  // A1, A2; B1 has none
}

TEST_F(GameServicesTest, ClubEmblemsComeFromTheClubScreensList) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  EXPECT_EQ(DataServices().GetClubEmblem(5), 0);  // no GUI state yet
  CGUISystem gui;
  auto* club = dynamic_cast<CStageClub*>(gui.GetStage(GUI_STAGE_CLUB));
  ASSERT_NE(club, nullptr);
  Bytes rows(2 * SClubListRow::kSize, 0);
  auto put = [&](size_t row, size_t at, uint32_t v) { std::memcpy(&rows[row * SClubListRow::kSize + at], &v, 4); };
  put(0, 0, 5), put(0, 72, 0x00C800C9);
  put(1, 0, 5), put(1, 72, 0x11111111);  // a second row of the same club: the first wins
  rows[4] = 'R', rows[6] = 'e', rows[8] = 'd';
  // The club list as the server sends it, through the client's handler
  // into the club screen; one row too many announced.
  client.OnMSG_BREL_S2C_GUILDLST(3, CNetBytes{rows.data(), static_cast<uint32_t>(rows.size())});
  EXPECT_EQ(client.m_nInitialDataCount, 1);
  EXPECT_EQ(club->AllClubs().size(), 2u);
  EXPECT_EQ(DataServices().GetClubEmblem(5), 0x00C800C9);
  EXPECT_EQ(club->GetClubName(5), u"Red");
  EXPECT_EQ(DataServices().GetClubEmblem(-1), 0);
  g_pGUISystem = nullptr;
  BrelResourceGroupManager::GetSingleton().Reset();
  BRELGUI::CGuiSystem::Get().Reset();
}

TEST_F(GameServicesTest, TheClientReachesTheGuiStateThroughItsView) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  CGUISystem gui;
  CNotBuiltScreens notBuilt;
  CClientGuiView clientView(notBuilt);
  IGuiStateView& view = clientView;
  EXPECT_FALSE(view.IsActive());
  gui.m_bActive = true;
  EXPECT_TRUE(view.IsActive());
  gui.SetStageFlag(GUI_STAGE_BACKPACK, true);
  EXPECT_TRUE(view.IsStageOpen(GUISLOT_BACKPACK));
  EXPECT_FALSE(view.IsStageOpen(GUISLOT_ROOM));
  gui.m_nFlags = 0x3 | 0x80;
  view.ClearWaitBits(kGuiWaitItem);
  EXPECT_EQ(gui.m_nFlags, 0x1u | 0x80u);
  // A server text is shown in the message box (slot 29).
  view.ShowMessageW(230);
  EXPECT_TRUE(gui.IsStageVisible(GUI_STAGE_MESSAGE));
  EXPECT_NE(view.Club(), nullptr);
  EXPECT_EQ(view.Backpack(), dynamic_cast<IStageBackpackEvents*>(gui.GetStage(GUI_STAGE_BACKPACK)));  // built: it takes its replies
  EXPECT_NE(view.Backpack(), nullptr);
  EXPECT_EQ(view.Cloth(), dynamic_cast<IStageClothEvents*>(gui.GetStage(GUI_STAGE_CLOTH)));  // the wardrobe takes its set results
  EXPECT_NE(view.Cloth(), nullptr);
  g_pGUISystem = nullptr;
  EXPECT_EQ(view.Club(), nullptr);
  EXPECT_FALSE(view.IsActive());
  view.ShowMessageW(230);  // nothing to show it on, nothing breaks
  BRELGUI::CGuiSystem::Get().Reset();
  BrelResourceGroupManager::GetSingleton().Reset();
}

TEST_F(GameServicesTest, IconsAttributesAndInvitationsFromTheDataManager) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  BRELGUI::CSchemeManager::Get().Clear();
  TempInstall install;  // an empty data folder: the tables are filled below
  auto* data = new CGameDataManager(install.Root().string());
  auto item = std::make_unique<SItemRecord>();
  item->Index = 1001;
  item->Icon = "icon_face_01";
  ASSERT_TRUE(data->m_apItems.Put(std::move(item)));
  data->m_mapBonus[3] = SBonusInfo{3, 4, 3, "Dribble speed +3"};
  const SGuiServices& s = GuiServices();

  std::string icon;
  EXPECT_FALSE(s.LoadItemIcon(99, icon));  // no such item
  ASSERT_TRUE(s.LoadItemIcon(1001, icon));
  EXPECT_EQ(icon, "icon_face_01");
  ASSERT_TRUE(s.LoadItemIcon(1001, icon));
  EXPECT_EQ(data->m_SchemeRefs.Add("icon_face_01_scheme.xml"), 2);
  s.UnloadItemIcon(1001);
  EXPECT_TRUE(BRELGUIX::IsExistentScheme("icon_face_01_scheme"));  // one holder left
  // Leaving the GUI releases every item's icon scheme, whatever its count.
  {
    CGUISystem gui;
  }
  g_pGUISystem = nullptr;
  EXPECT_FALSE(BRELGUIX::IsExistentScheme("icon_face_01_scheme"));
  EXPECT_LT(data->m_SchemeRefs.Find("icon_face_01_scheme.xml"), 0);

  int32_t id = -1, value = -1;
  s.GetItemAttribute(3, id, value);
  EXPECT_EQ(id, 4);
  EXPECT_EQ(value, 3);
  s.GetItemAttribute(77, id, value);  // a key without a record reads as 0 and 0
  EXPECT_EQ(id, 0);
  EXPECT_EQ(value, 0);

  // An invitation is for this player when it names the current character
  // and the channel the player is in.
  data->m_Account.m_CurChannel.m_uChannelNumber = 9;
  EXPECT_FALSE(s.IsInvitationForMe(9, 500));  // no character selected
  uint8_t* block = data->m_Account.m_aCharacters[1].m_aData;
  block[0] = 0xF4, block[1] = 0x01;  // character id 500
  data->m_Account.m_iCurCharacter = 1;
  EXPECT_TRUE(s.IsInvitationForMe(9, 500));
  EXPECT_FALSE(s.IsInvitationForMe(8, 500));
  EXPECT_FALSE(s.IsInvitationForMe(9, 501));
  delete data;
  g_pGameDataManager = nullptr;
  EXPECT_FALSE(s.IsInvitationForMe(9, 500));
  BRELGUI::CGuiSystem::Get().Reset();
  BRELGUI::CSchemeManager::Get().Clear();
  BrelResourceGroupManager::GetSingleton().Reset();
}

TEST_F(GameServicesTest, CursorSoundAndStatesOfTheProgram) {
  const SGuiServices& s = GuiServices();
  CMouseCursor cursor("no such mouse.xml");
  Brel2DView view("GUI_3D_VIEW");
  s.AttachCursor(&view);
  EXPECT_EQ(cursor.Ticker()->GetParent(), &view);
  EXPECT_EQ(cursor.CursorImage()->GetParent(), &view);
  s.DetachCursor();
  EXPECT_EQ(cursor.Ticker()->GetParent(), nullptr);
  // The chat panel's, the mail pop-up's and the chat bans' countdowns are
  // the cursor's ticker's; a ban kind outside 0 to 3 has none.
  CNoticeTicker& ticker = *cursor.Ticker();
  EXPECT_EQ(s.ChatCountdown(), &ticker.m_nChatCountdown);
  EXPECT_EQ(s.MailCountdown(), &ticker.m_nMailCountdown);
  const struct {
    int kind;
    int* countdown;
  } bans[] = {{-1, nullptr}, {0, &ticker.m_nChatBanCountdown[0]}, {3, &ticker.m_nChatBanCountdown[3]}, {4, nullptr}};
  for (const auto& b : bans) EXPECT_EQ(s.ChatBanCountdown(b.kind), b.countdown) << "kind " << b.kind;

  CSoundManager sound(0);
  sound.Init();
  s.PlaySystemSound("Resource\\sound\\SYS_MagicOption.wav");
  EXPECT_TRUE(BREL_IsSePlaying(sound.m_nSystemGroup, sound.SYS_MagicOption, -1));
  EXPECT_EQ(sound.SystemSeHandle("Resource\\sound\\ACA_GetItem.wav"), -1);  // not a system sound
  EXPECT_FALSE(sound.PlaySystemSe(nullptr));

  CLoadingState loading;
  CSingleRoom room;
  s.ScheduleLoadingState(8, true);
  EXPECT_TRUE(loading.IsScheduled());
  EXPECT_EQ(loading.NextState(), 8);
  EXPECT_TRUE(loading.HasScene());
  s.ScheduleLoadingState(-1, false);  // a normal match keeps the code
  EXPECT_EQ(loading.NextState(), 8);
  s.ScheduleSingleRoom(3);
  EXPECT_TRUE(room.IsScheduled());
  EXPECT_EQ(room.Step(), 1);
  EXPECT_EQ(room.Mode(), 3);
  g_pMouseCursor = nullptr;
  EXPECT_EQ(s.ChatCountdown(), nullptr);
  EXPECT_EQ(s.ChatBanCountdown(0), nullptr);
  g_pSoundManager = nullptr;
  g_pLoadingState = nullptr;
  g_pSingleRoom = nullptr;
}

TEST_F(GameServicesTest, TheLoadingStatesReachTheMenusAndTheSessionThroughTheirLinks) {
  const SLoadingLinks& links = LoadingLinks();
  ASSERT_EQ(links.screens, &GameLoadingScreens());
  ASSERT_EQ(links.session, &GameMatchSessionLink());
  ILoadingScreens& screens = *links.screens;
  // Neither the menus nor the session exist: nothing is built, started,
  // checked or selected, and no match begins.
  EXPECT_EQ(screens.BuildStep(), -1);
  EXPECT_FALSE(screens.StartMenus(true));
  EXPECT_FALSE(screens.PeerLatencyReady());
  int32_t quest = -1;
  uint16_t map = 0, type = 0;
  EXPECT_FALSE(screens.SelectedQuestRoom(quest, map, type));
  CGameModeBase* running = nullptr;
  EXPECT_FALSE(links.session->BeginMatch(running));
  {
    // A session whose client has no data manager (so no mode) begins none.
    CNetMatchSession session;
    EXPECT_FALSE(links.session->BeginMatch(running));
    EXPECT_EQ(running, nullptr);
    g_pNetMatchSession = nullptr;
  }

  // The way back to the menus: the cover fades in or out, and the GUI state
  // is scheduled as a frame task.
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  CGUISystem gui;
  const int frameTasks = BREL_GetScheduledTaskCount(2);
  EXPECT_TRUE(screens.StartMenus(true));
  EXPECT_TRUE(gui.IsFading());
  EXPECT_EQ(BREL_GetScheduledTaskCount(2), frameTasks + 1);
  EXPECT_FALSE(screens.PeerLatencyReady());  // the room screen is not in a peer-to-peer room
  BREL_TerminateFrameTask(-1);
  g_pGUISystem = nullptr;
  BRELGUI::CGuiSystem::Get().Reset();
  BrelResourceGroupManager::GetSingleton().Reset();
}

}  // namespace
