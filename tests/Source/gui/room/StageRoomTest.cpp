// The room screen driven as the program drives it: the network client's
// room notifications reach it as its room view, the player's clicks reach
// it through the layout's widgets, and what it asks of the client is
// recorded by a room world stand-in.
#include <array>
#include <functional>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMesh.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelShader.h"
#include "Platform/TextConvert.h"
#include "Source/gui/GuiStateFixture.h"
#include "Source/gui/community/CommunityFixture.h"
#include "actor/TeamKit.h"
#include "RecordingRoomWorld.h"
#include "gui/community/ChatPanel.h"
#include "gui/GuiCharacter.h"
#include "gui/TipsPanel.h"
#include "gui/room/PlayerNamePlate.h"
#include "gui/room/StageRoom.h"
#include "gui/room/StageRoomlist.h"

// The map preview's models the room holds now.
struct CStageRoomTestAccess {
  static int PreviewNodes(const CStageRoom& room) {
    int n = 0;
    for (const BrelNode* p : room.m_apPreviewNodes) n += p != nullptr;
    return n;
  }
  // The room's scene run on by a frame, then the screen's own update.
  static void Frame(CStageRoom& room) {
    if (BrelNode* root = room.GetScenePart(0).root) root->Update(1.0f / 30, false, true);
    room.Update();
  }
};

namespace {

class RoomTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    room = dynamic_cast<CStageRoom*>(gui->GetStage(4));
    ASSERT_NE(room, nullptr);
    room->SetWorld(&w);
    w.localSlot = 0;
    w.localPlayer = 100;
    w.character = 1000;
  }
  void TearDown() override {
    room->SetWorld(nullptr);
    GuiStateTest::TearDown();
  }
  // The room info as the client decodes ROOMINFO; the settings block is
  // `block` bytes of {map id, mode}.
  void Info(uint16_t id, const std::u16string& name, uint8_t limit, int16_t map, uint16_t mode, uint32_t block = 4) {
    SBrelRoomInfo info;
    for (size_t i = 0; i < name.size() && i < 32; ++i) info.name[i] = name[i];
    info.f46 = id;
    info.f48 = limit;
    yb::StoreLE<int16_t>(settings, map);
    yb::StoreLE<uint16_t>(settings + 2, mode);
    info.data = CNetBytes{settings, block};
    room->OnMSG_RoomInfo(&info);
  }
  // Enters room 7 (mode 1, limit 2) as its captain at position 0.
  void EnterAsCaptain(uint8_t limit = 2, uint16_t mode = 1) {
    gui->OpenStage(4, 0);
    gui->OpenStage(4, 3);
    Info(7, u"Room", limit, 3, mode);
    w.Seat(0, 0, 100, 1000, u"Me", 2).captain = 1;
    room->OnRoomMemberJoin(0);
  }
  void Join(int slot, int seat, uint32_t player, const std::u16string& name, uint8_t sex = 1) {
    w.Seat(slot, seat, player, 1000 + player, name, sex);
    room->OnRoomMemberJoin(slot);
  }
  BrelNode* Scene() { return room->GetScenePart(0).root; }

  CRecordingRoomWorld w;
  CStageRoom* room = nullptr;
  uint8_t settings[4] = {};
};

}  // namespace

TEST_F(RoomTest, TheProgramsClientHandsOutTheRealRoomScreen) {
  EXPECT_TRUE(GuiQuery::Exists("gui_room_main_ready"));
  EXPECT_NE(room->FindHandler("MC_ready"), nullptr);
  EXPECT_STREQ(room->GetName(), "gui_room");
  // Entering sends the role read from role.ini and re-arms the start guard.
  w.storedRole = 2;
  gui->OpenStage(4, 0);
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"rearm", "role 2"}));
  EXPECT_EQ(room->GetRole(), 2u);
  // In an event channel the role is the channel's.
  w.lobbyKind = 6;
  gui->OpenStage(4, 0);
  EXPECT_EQ(w.Take().back(), "role 2");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_role_button_helper"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_role_ground"));  // the picker's ground goes with it
  // Enter opens the chat line only in the room itself, outside event channels.
  room->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28));
  EXPECT_FALSE(global->GetChatPanel()->m_bInputPending);
  w.lobbyKind = 1;
  gui->OpenStage(4, 3);
  EXPECT_EQ(room->OnKeyboardKeyUp(Key(BREL_EVT_KEY_UP, 28)), 1);
  EXPECT_TRUE(global->GetChatPanel()->m_bInputPending);
}

// Each screen gives the chat panel its own placement: the room's sends to
// the room's members, the room list's to the channel; a club visit does
// not stick to the list's.
// The screen shows its pieces when its camera arrives, but not the co-op
// bubbles over the places nor the create markers over the empty ones: they
// wait for their own cue.
TEST_F(RoomTest, TheScreenOpensWithoutTheCoopBubblesAndMarkers) {
  EnterAsCaptain();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_main"));
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(GuiQuery::IsVisible("gui_room_coop" + std::to_string(i))) << i;
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(GuiQuery::IsVisible("gui_room_create_coop" + std::to_string(i))) << i;
}

TEST_F(RoomTest, TheRoomAndTheRoomListPlaceTheChatPanel) {
  CChatPanel* chat = global->GetChatPanel();
  ASSERT_NE(chat, nullptr);
  EnterAsCaptain();
  EXPECT_EQ(chat->Placement(), CChatPanel::PLACE_ROOM);
  EXPECT_TRUE(chat->IsVisible());
  gui->OpenStage(4, 0);  // the camera flies in: hidden until the room shows
  EXPECT_FALSE(chat->IsVisible());
  chat->SetPlacement(CChatPanel::PLACE_CLUB);
  gui->OpenStage(3, 20);
  EXPECT_EQ(chat->Placement(), CChatPanel::PLACE_ROOMLIST);
  EXPECT_TRUE(chat->IsVisible());
  // The list's ground keeps out from under the chat at the bottom left:
  // no piece of it reaches under the chat's frame.
  chat->Update();
  ASSERT_NE(GuiQuery::FindWidget("gui_chat_frame"), nullptr);
  const BRELGUI::SRect frame = GuiQuery::FindWidget("gui_chat_frame")->GetAbsRect();
  for (const char* ground : {"gui_roomlist_bg", "gui_roomlist_bg_low"}) {
    ASSERT_TRUE(GuiQuery::IsVisible(ground)) << ground;
    const BRELGUI::SRect g = GuiQuery::FindWidget(ground)->GetAbsRect();
    const bool apart = g.x + g.w <= frame.x || frame.x + frame.w <= g.x || g.y + g.h <= frame.y ||
                       frame.y + frame.h <= g.y;
    EXPECT_TRUE(apart) << ground << " at " << g.x << "," << g.y << " " << g.w << "x" << g.h << "; the chat at "
                       << frame.x << "," << frame.y << " " << frame.w << "x" << frame.h;
  }
}

TEST_F(RoomTest, MembersComeAndGoAndTheCaptainChanges) {
  EnterAsCaptain(4);
  Join(1, 1, 200, u"Bob");
  Join(2, -1, 300, u"Cat");  // no position yet: only the line
  EXPECT_EQ(w.lines, (std::vector<std::string>{"Me entered.", "Bob entered.", "Cat entered."}));
  EXPECT_TRUE(room->GetSlot(1).occupied);
  EXPECT_FALSE(room->GetSlot(2).occupied);
  EXPECT_EQ(room->GetRoomInfo().memberCount, 2);
  // Latency entries for the others only, never for the own character.
  EXPECT_EQ(room->GetPeerLatency().count(1000), 0u);
  EXPECT_EQ(room->GetPeerLatency().count(1200), 1u);
  EXPECT_EQ(room->GetPeerLatency().count(1300), 1u);
  // The position update that follows fills the seat.
  w.seats[2].slot = 2;
  w.slots[2].seat = 2;
  room->OnRoomPositionChanged(2);
  EXPECT_EQ(room->GetSlot(2).Name(), u"Cat");
  EXPECT_EQ(room->GetRoomInfo().memberCount, 3);
  int32_t ids[6] = {0, 0, 0, 0, 0, 0};
  room->GetSlotMemberIds(ids);
  EXPECT_EQ(ids[0], 1000);
  EXPECT_EQ(ids[1], 1200);
  EXPECT_EQ(ids[3], 0);
  EXPECT_EQ(room->FormatTitle(), u"[7]Room[Normal][3/4]");
  // Bob leaves: his seat empties, his latency entry goes, no line.
  w.lines.clear();
  room->OnRoomMemberLeft(1);
  w.Unseat(1);
  EXPECT_FALSE(room->GetSlot(1).occupied);
  EXPECT_EQ(room->GetPeerLatency().count(1200), 0u);
  EXPECT_TRUE(w.lines.empty());
  EXPECT_EQ(room->GetRoomInfo().memberCount, 2);
  // The captain moves from Me to Cat: exactly one captain.
  w.slots[0].captain = 0;
  w.slots[2].captain = 1;
  room->OnCaptainChanged(2);
  int captains = 0;
  for (int p = 0; p < 6; ++p) captains += room->GetSlot(p).captain;
  EXPECT_EQ(captains, 1);
  EXPECT_TRUE(room->GetSlot(2).captain);
  EXPECT_EQ(w.lines.back(), "Cat changes to be the captain.");
  // Notifications for an empty slot change nothing.
  room->OnRoomMemberJoin(5);
  room->OnRoomMemberLeft(5);
  EXPECT_EQ(room->GetRoomInfo().memberCount, 2);
}

TEST_F(RoomTest, RoomInfoTakesWhatTheSettingsBlockHolds) {
  gui->OpenStage(4, 3);
  Info(9, u"Short", 6, 12, 2, 2);  // only the map id arrived
  EXPECT_TRUE(room->GetRoomInfo().valid);
  EXPECT_EQ(room->GetRoomInfo().mapId, 12);
  EXPECT_EQ(room->GetRoomInfo().mode, 0);
  Info(9, u"None", 6, 12, 2, 0);
  EXPECT_EQ(room->GetRoomInfo().mapId, 0);
  Info(9, u"Full", 6, 12, 2, 4);
  EXPECT_EQ(room->GetRoomInfo().mode, 2);
  // A room-data update with only the mode changed: a mode line, no ground line.
  yb::StoreLE<int16_t>(settings, 12);
  yb::StoreLE<uint16_t>(settings + 2, 3);
  room->OnMSG_SlotChange(9, CNetBytes{settings, 4});
  EXPECT_EQ(w.lines, (std::vector<std::string>{"Captain changed game mode."}));
  EXPECT_EQ(room->GetRoomInfo().mode, 3);
  // Another room's update is ignored; a short block keeps the mode.
  room->OnMSG_SlotChange(8, CNetBytes{settings, 4});
  yb::StoreLE<int16_t>(settings, 13);
  room->OnMSG_SlotChange(9, CNetBytes{settings, 3});
  EXPECT_EQ(room->GetRoomInfo().mapId, 13);
  EXPECT_EQ(room->GetRoomInfo().mode, 3);
  EXPECT_EQ(w.lines.back(), "Captain changed the map to Map 13.");
}

TEST_F(RoomTest, TheTitleIsBoundedAndCountsComputerPlayers) {
  gui->OpenStage(4, 3);
  Info(3, u"", 2, 1, 17);
  EXPECT_EQ(room->FormatTitle(), u"[3][Co-op][2/4]");
  // A co-op room for one plays the match of two people all the same.
  Info(3, u"", 1, 1, 18);
  EXPECT_EQ(room->FormatTitle(), u"[3][Co-op][2/4]");
  Info(3, std::u16string(32, u'x'), 2, 1, 1);
  EXPECT_EQ(room->FormatTitle(), u"[3]" + std::u16string(32, u'x') + u"[Normal][0/2]");
  // A string table with an overlong mode text cannot run the title on.
  EXPECT_LE(room->FormatTitle().size(), static_cast<size_t>(CStageRoom::kTitleMaxChars));
  room->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_room_title").substr(0, 3), "[3]");
}

// The title stands on its one line over the club's name: a name too wide
// for it gives way ("..."), the number, mode and places stay whole; a short
// one shows whole.
TEST_F(RoomTest, ALongRoomNameGivesWayOnTheTitleLineToTheModeAndPlaces) {
  gui->OpenStage(4, 3);
  BRELGUI::CWindow* line = BRELGUI::CGuiSystem::Get().GetWindow("gui_room_title");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->GetFont(), nullptr);
  const struct {
    std::u16string name;
    bool whole;
  } cases[] = {{u"Room", true}, {std::u16string(31, u'W'), false}, {u"Wide " + std::u16string(26, u'W'), false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(yb::Utf16ToUtf8(k.name));
    Info(3, k.name, 4, 1, 1);
    room->Update();
    const std::u16string shown = yb::Utf8ToUtf16(GuiQuery::GetText("gui_room_title"));
    EXPECT_LE(line->GetFont()->GetTextExtent(shown), line->GetTextArea().w);
    EXPECT_EQ(shown.rfind(u"[3]", 0), 0u);
    const std::u16string tail = u"[Normal][0/4]";
    ASSERT_GE(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    if (k.whole)
      EXPECT_EQ(shown, room->FormatTitle());
    else
      EXPECT_NE(shown.find(u"..." + tail), std::u16string::npos);
  }
}

TEST_F(RoomTest, ReadyStartAndTheGameStart) {
  EnterAsCaptain(2);
  w.Take();
  // Alone in a room of two: the start button stays off, and says why (one
  // reason at a time).
  auto reasons = [] {
    std::string shown;
    for (const char* r : {"players", "ready", "ai"})
      if (GuiQuery::IsVisible(std::string("gui_room_start_wait_") + r)) shown += r;
    return shown;
  };
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_room_main_start"));
  EXPECT_EQ(reasons(), "players");
  Join(1, 1, 200, u"Bob");
  room->OnRoomPositionChanged(1);  // Bob seated, not ready
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_room_main_start"));
  EXPECT_EQ(reasons(), "ready");
  // Bob is ready: full room, every other member ready.
  w.seats[1].ready = 1;
  room->OnRoomPositionChanged(1);
  EXPECT_EQ(room->GetReadyCount(), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_main_start"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_room_main_start"));
  EXPECT_EQ(reasons(), "");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_main_ready"));
  // The right button does nothing; the left one asks to start.
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_start", 1));
  EXPECT_TRUE(w.Take().empty());
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_start"));
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"ready"}));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_room_main_start"));
  // The server starts the match.
  w.peerToPeer = true;
  room->OnMSG_GameStart(77);
  const SRoomMatchSetup& m = room->GetMatchSetup();
  EXPECT_EQ(m.startValue, 77u);
  EXPECT_EQ(m.mapId, 3);
  ASSERT_EQ(m.humans.size(), 2u);
  EXPECT_EQ(m.humans.at(0).team, 0);
  EXPECT_EQ(m.humans.at(1).team, 1);
  EXPECT_EQ(m.humans.at(1).id, 1u);  // a human goes by client slot
  EXPECT_EQ(m.peers[0], 100);
  EXPECT_EQ(m.peers[1], 200);
  EXPECT_EQ(m.peers[2], -1);
  EXPECT_EQ(w.modeKind, 1);
  EXPECT_FALSE(w.coop);
  EXPECT_TRUE(room->IsInMatch());
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"state 3", "start when peers ready", "write role 1000=1",
                                                "clear flags", "hand over", "players 0 100 200 -1 -1 -1 -1"}));
}

// The room's mode is a game type index: the co-op games (rule category 6)
// hand the lockstep manager its peers by room slot, the others by position.
TEST_F(RoomTest, TheGameStartsPeerListFollowsTheRuleOfTheRoomsMode) {
  const struct {
    uint16_t mode;
    std::vector<int32_t> peers;
  } cases[] = {
      {1, {100, 300, -1, 200, -1, -1}},   // normal: by position
      {7, {100, 300, -1, 200, -1, -1}},   // rule 0x3002
      {15, {100, 200, 300, -1, -1, -1}},  // rule 0x6000
      {16, {100, 200, 300, -1, -1, -1}},  // co-op, rule 0x6102
      {20, {100, 200, 300, -1, -1, -1}},  // co-op, rule 0x6502
  };
  for (const auto& c : cases) {
    w = CRecordingRoomWorld();
    w.localSlot = 0;
    w.localPlayer = 100;
    w.character = 1000;
    EnterAsCaptain(6, c.mode);
    Join(1, 3, 200, u"Bob");
    Join(2, 1, 300, u"Cat");
    room->OnMSG_GameStart(0);
    const SRoomMatchSetup& m = room->GetMatchSetup();
    EXPECT_EQ(std::vector<int32_t>(std::begin(m.peers), std::end(m.peers)), c.peers) << "mode " << c.mode;
  }
}

// The match's places: the user limit's; a room for one plays against
// computer players on all six; a co-op room on its people's and its
// computer players' places (a person's place left open takes a computer).
TEST_F(RoomTest, TheMatchFillsTheRoomsPlaces) {
  const struct {
    uint8_t limit;
    uint16_t mode;
    int seats;
  } cases[] = {{4, 1, 4}, {1, 1, 6}, {6, 6, 6}, {1, 16, 3}, {2, 16, 3}, {2, 17, 4}, {2, 18, 4}, {1, 19, 6}, {1, 20, 6}};
  for (const auto& c : cases) {
    w = CRecordingRoomWorld();
    w.localSlot = 0;
    w.localPlayer = 100;
    w.character = 1000;
    EnterAsCaptain(c.limit, c.mode);
    room->OnMSG_GameStart(0);
    EXPECT_EQ(w.preparedSeats, c.seats) << "limit " << int{c.limit} << ", mode " << c.mode;
  }
}

TEST_F(RoomTest, AMemberReadiesByButtonAndByItself) {
  gui->OpenStage(4, 0);
  gui->OpenStage(4, 3);
  Info(7, u"Room", 4, 3, 1);
  w.Seat(1, 0, 200, 1200, u"Cap").captain = 1;
  room->OnRoomMemberJoin(1);
  w.localSlot = 0;
  w.Seat(0, 1, 100, 1000, u"Me");
  room->OnRoomMemberJoin(0);
  w.Take();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_main_ready"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_main_start"));
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_ready"));
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"ready"}));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_room_main_change"));
  w.seats[1].ready = 1;
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_ready"));
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"unready"}));
  w.seats[1].ready = 0;
  // The change button asks for the own client slot.
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_change"));
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"change 0"}));
  // Auto-ready: exactly one ready, 450 updates after the fly-in.
  room->SetState(0);
  room->OnCameraAnimaionOver(0);
  w.Take();
  int at = -1;
  for (int frame = 1; frame <= 460; ++frame) {
    room->Update();
    for (const std::string& s : w.Take())
      if (s == "ready") {
        EXPECT_EQ(at, -1);
        at = frame;
      }
  }
  EXPECT_EQ(at, 451);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_room_main_change"));
}

TEST_F(RoomTest, TheCaptainsCountdownIsAnnouncedToTheRoom) {
  EnterAsCaptain(2);
  Join(1, 1, 200, u"Bob");
  w.seats[1].ready = 1;
  room->OnRoomPositionChanged(1);
  room->EnableAutoReady(true);
  w.Take();
  std::vector<std::string> chats;
  for (int frame = 0; frame < 460; ++frame) {
    room->Update();
    for (const std::string& s : w.Take())
      if (s.rfind("chat", 0) == 0) chats.push_back(s);
  }
  ASSERT_EQ(chats.size(), 5u);  // 5 .. 1; at 0 the start goes out instead
  EXPECT_EQ(chats[0], "chat 2 Game starts in 5 seconds.");
  EXPECT_EQ(chats[4], "chat 2 Game starts in 1 second.");
  // The wire form keeps at most 126 characters and their terminator.
  EXPECT_EQ(RoomChatBytes(std::u16string(300, u'a')).size(), 254u);
  EXPECT_EQ(RoomChatBytes(u"ab").size(), 6u);
}

// The captain's automatic start goes only through an enabled start button:
// a room not full, or one whose other members are not all ready, holds the
// count at 9000 updates, so a start follows only 9000 updates after the
// room became startable; a lone captain in a room for one starts after 450.
TEST_F(RoomTest, TheCaptainsAutomaticStartWaitsForAStartableRoom) {
  struct Case {
    const char* what;
    uint8_t limit;
    bool bob;          // a second member at position 1
    int bobReadyAt;    // the update Bob becomes ready (-1 never)
    int readyAt;       // the update the start goes out (-1 none within the run)
  };
  const Case cases[] = {
      {"alone in a room for one", 1, false, -1, 451},
      {"alone in a room for two", 2, false, -1, -1},
      {"Bob never ready", 2, true, -1, -1},
      {"Bob ready at once", 2, true, 0, 451},
      {"Bob ready later", 2, true, 100, 100 + 9001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w = CRecordingRoomWorld();
    w.localSlot = 0;
    w.localPlayer = 100;
    w.character = 1000;
    EnterAsCaptain(c.limit);
    if (c.bob) {
      Join(1, 1, 200, u"Bob");
      room->OnRoomPositionChanged(1);
    }
    room->OnRoomPositionChanged(0);
    room->EnableAutoReady(false);  // the room's count starts afresh (the screen stays from the case before)
    room->Update();
    room->EnableAutoReady(true);
    w.Take();
    int readyAt = -1;
    for (int frame = 1; frame <= 9200 && readyAt < 0; ++frame) {
      if (c.bob && frame - 1 == c.bobReadyAt) {
        w.seats[1].ready = 1;
        room->OnRoomPositionChanged(1);
      }
      room->Update();
      for (const std::string& s : w.Take())
        if (s == "ready") readyAt = frame;
    }
    EXPECT_EQ(readyAt, c.readyAt);
    if (c.readyAt < 0) EXPECT_EQ(room->GetAutoReadyCountdown(), 9000);
  }
}

// The line the person sees under the buttons and the room's chat lines
// tell the same count: when "Game starts in N seconds." goes out, the line
// says N s too, and the start goes out once both have run down (the tuning
// frame rate, here 2 a second, has no say in either).
TEST_F(RoomTest, TheCountUnderTheButtonsSaysWhatTheChatSays) {
  UseShippedTexts();
  EnterAsCaptain(1);
  room->OnRoomPositionChanged(0);
  ASSERT_TRUE(GuiQuery::IsEnabled("gui_room_main_start"));
  room->EnableAutoReady(true);
  w.Take();
  std::vector<std::pair<std::string, std::string>> said;  // chat line, the line under the buttons
  int readyAt = -1;
  for (int frame = 1; frame <= 460; ++frame) {
    room->Update();
    for (const std::string& s : w.Take()) {
      if (s.rfind("chat", 0) == 0) said.emplace_back(s, yb::Utf16ToUtf8(GuiQuery::GetTextW("gui_room_start_count")));
      if (s == "ready" && readyAt < 0) readyAt = frame;
    }
  }
  ASSERT_EQ(said.size(), 5u);
  for (size_t i = 0; i < said.size(); ++i) {
    const std::string n = std::to_string(5 - i);
    EXPECT_EQ(said[i].first, "chat 1 Game starts in " + n + (i == 4 ? " second." : " seconds."));
    EXPECT_EQ(said[i].second, "Game starts by itself in " + n + " s: Start now, or Exit to leave.");
  }
  EXPECT_EQ(readyAt, 451);
}

// A count the room heard ("Game starts in 3 seconds.") and then set back
// (a member no longer ready greys Start, a panel over the room stops the
// count) says once that it stopped, so the chat never promises a start the
// line under the buttons (the count afresh) denies; the count's own start
// or a press on Start takes nothing back.
TEST_F(RoomTest, AnAnnouncedCountSetBackSaysItStopped) {
  UseShippedTexts();
  const std::string stopped = "chat 2 The count to the start stopped: it begins again when Start can be pressed.";
  enum Way { kUnready, kPanel, kStartPressed, kCountsOut };
  for (const Way way : {kUnready, kPanel, kStartPressed, kCountsOut}) {
    SCOPED_TRACE(way);
    w = CRecordingRoomWorld();
    w.localSlot = 0;
    w.localPlayer = 100;
    w.character = 1000;
    EnterAsCaptain(2);
    Join(1, 1, 200, u"Bob");
    w.seats[1].ready = 1;
    room->OnRoomPositionChanged(1);
    room->EnableAutoReady(false);  // afresh: the screen stays from the case before
    room->Update();
    room->EnableAutoReady(true);
    ASSERT_TRUE(GuiQuery::IsEnabled("gui_room_main_start"));
    w.Take();
    std::vector<std::string> said;
    const auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        room->Update();
        for (const std::string& s : w.Take()) said.push_back(s);
      }
    };
    while (said.empty() || said.back() != "chat 2 Game starts in 3 seconds.") {
      ASSERT_LT(said.size(), 4u);
      run(1);
    }
    said.clear();
    switch (way) {
      case kUnready:
        w.seats[1].ready = 0;
        room->OnRoomPositionChanged(1);
        break;
      case kPanel: room->EnableAutoReady(false); break;
      case kStartPressed: ASSERT_TRUE(GuiQuery::Click("gui_room_main_start")); break;
      case kCountsOut: break;
    }
    run(200);
    const long stops = std::count(said.begin(), said.end(), stopped);
    EXPECT_EQ(stops, way == kUnready || way == kPanel ? 1 : 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), "ready"), way == kStartPressed || way == kCountsOut ? 1 : 0);
    if (way != kUnready) continue;
    // Ready again: the line under the buttons counts from the held 9000
    // updates, and the chat announces that count's own last seconds.
    w.seats[1].ready = 1;
    room->OnRoomPositionChanged(1);
    said.clear();
    run(2);
    EXPECT_EQ(GuiQuery::GetTextW("gui_room_start_count"), u"Game starts by itself in 300 s: Start now, or Exit to leave.");
    run(9000);
    ASSERT_EQ(said.size(), 6u);
    EXPECT_EQ(said[0], "chat 2 Game starts in 5 seconds.");
    EXPECT_EQ(said[4], "chat 2 Game starts in 1 second.");
    EXPECT_EQ(said[5], "ready");
  }
}

// A captain alone in a room for one starts by himself when the count runs
// out; with the pointer resting on Exit the count stands still (no ready,
// no repeated countdown line), so the click that follows leaves the room
// and never meets a match started under it. Off Exit the count goes on.
TEST_F(RoomTest, ThePointerOnExitHoldsTheAutomaticStart) {
  UseShippedTexts();
  EnterAsCaptain(1);
  room->OnRoomPositionChanged(0);  // the redraw that counts him in
  ASSERT_TRUE(GuiQuery::IsEnabled("gui_room_main_start"));
  room->EnableAutoReady(true);
  w.Take();
  BRELGUI::CGuiSystem& input = BRELGUI::CGuiSystem::Get();
  float ex = 0, ey = 0, sx = 0, sy = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_room_main_exit", ex, ey));
  ASSERT_TRUE(GuiQuery::GetCentre("gui_room_main_start", sx, sy));
  const auto run = [&](int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      room->Update();
      for (const std::string& s : w.Take()) out.push_back(s);
    }
    return out;
  };
  // To "Game starts in 1 second.", then onto Exit for far longer than the
  // second the count had left.
  std::vector<std::string> before = run(421);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back(), "chat 1 Game starts in 1 second.");
  input.InjectMousePosition(ex, ey);
  input.Update(0.0f);
  EXPECT_EQ(run(600), std::vector<std::string>{});
  EXPECT_EQ(GuiQuery::GetTextW("gui_room_start_count"), u"The count waits while the pointer is on Exit.");
  // Off Exit the count goes on from where it stood.
  input.InjectMousePosition(sx, sy - 40.0f);
  input.Update(0.0f);
  EXPECT_EQ(run(10), std::vector<std::string>{});
  EXPECT_EQ(GuiQuery::GetTextW("gui_room_start_count"),
            u"Game starts by itself in 1 s: Start now, or Exit to leave.");  // 19 updates left
  // Pressed and let go on Exit: the leave request; while its answer is on
  // the way no start follows, wherever the pointer goes.
  input.InjectMousePosition(ex, ey);
  input.Update(0.0f);
  ASSERT_TRUE(GuiQuery::Click("gui_room_main_exit"));
  std::vector<std::string> sent = w.Take();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "leave"), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ready"), 0);
  input.InjectMousePosition(sx, sy - 40.0f);
  input.Update(0.0f);
  std::vector<std::string> after = run(600);
  EXPECT_EQ(std::count(after.begin(), after.end(), "ready"), 0);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_start_count"));
}

// Exit pressed at any moment of the count leaves the room: in its last
// seconds, on its last update, and after the count's ready went out (the
// server's start then crosses the leave on its way and is refused). No
// ready follows the press, no match is handed over, and the leave's answer
// takes the person to the room list.
TEST_F(RoomTest, ExitLeavesTheRoomAtAnyMomentOfTheCount) {
  UseShippedTexts();
  // Into a room for one (the room list the leave before opened hands over
  // again), the pointer away from Exit (resting on it holds the count),
  // and the room's updates: how many readies they sent.
  const auto countFor = [&](int updates) {
    gui->SetStageFlag(3, false);
    gui->RefreshStages();
    EnterAsCaptain(1);
    room->OnRoomPositionChanged(0);
    EXPECT_TRUE(GuiQuery::IsEnabled("gui_room_main_start"));
    room->EnableAutoReady(true);
    EXPECT_FALSE(room->IsLeaving());
    float sx = 0, sy = 0;
    GuiQuery::GetCentre("gui_room_main_start", sx, sy);
    BRELGUI::CGuiSystem::Get().InjectMousePosition(sx, sy - 40.0f);
    BRELGUI::CGuiSystem::Get().Update(0.0f);
    w.Take();
    long readies = 0;
    for (int i = 0; i < updates; ++i) {
      room->Update();
      const std::vector<std::string> sent = w.Take();
      readies += std::count(sent.begin(), sent.end(), "ready");
    }
    return readies;
  };
  const struct {
    int updates;  // the room's updates before the press (450 is the count's end)
    bool readySent;
  } cases[] = {{300, false}, {449, false}, {451, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.updates);
    EXPECT_EQ(countFor(c.updates), c.readySent ? 1 : 0);
    ASSERT_TRUE(GuiQuery::Click("gui_room_main_exit"));
    EXPECT_TRUE(room->IsLeaving());
    std::vector<std::string> sent = w.Take();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "leave"), 1);
    // The count is over for this room: no ready, however long the answer
    // takes, nor after a pop-up turns the automatic ready on again.
    room->EnableAutoReady(true);
    for (int i = 0; i < 600; ++i) room->Update();
    sent = w.Take();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ready"), 0);
    EXPECT_FALSE(GuiQuery::IsVisible("gui_room_start_count"));
    // A start that was on its way: no match.
    room->OnMSG_GameStart(5);
    EXPECT_FALSE(room->IsInMatch());
    sent = w.Take();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "hand over"), 0);
    // The leave's answer: the room list.
    room->OnMSG_Room_KickOut(7);
    EXPECT_FALSE(room->GetRoomInfo().valid);
    EXPECT_EQ(room->GetState(), 1);
    EXPECT_TRUE(gui->IsStageVisible(3));
    EXPECT_FALSE(room->IsLeaving());
  }
  // The next room starts its match as before.
  EXPECT_EQ(countFor(451), 1);
  room->OnMSG_GameStart(5);
  EXPECT_TRUE(room->IsInMatch());
}

// The count the person sees under the buttons, in whole seconds of the
// count's own 30 updates to a second (whatever the tuning frame rate, here
// 2): a captain's to the start from the full count down, none while his
// start is disabled, a member's to his own ready.
TEST_F(RoomTest, TheRoomShowsTheCountToTheAutomaticStart) {
  UseShippedTexts();
  EnterAsCaptain(1);
  room->OnRoomPositionChanged(0);
  room->EnableAutoReady(true);
  const auto count = [] {
    return GuiQuery::IsVisible("gui_room_start_count")
               ? yb::Utf16ToUtf8(GuiQuery::GetTextW("gui_room_start_count"))
               : std::string("hidden");
  };
  struct Step {
    int frames;  // updates before the look
    const char* shown;
  } steps[] = {{1, "Game starts by itself in 15 s: Start now, or Exit to leave."},  // 450 updates at 30 a second
               {29, "Game starts by itself in 15 s: Start now, or Exit to leave."},
               {1, "Game starts by itself in 14 s: Start now, or Exit to leave."},
               {270, "Game starts by itself in 5 s: Start now, or Exit to leave."},
               {149, "Game starts by itself in 1 s: Start now, or Exit to leave."}};
  for (const Step& k : steps) {
    for (int i = 0; i < k.frames; ++i) room->Update();
    EXPECT_EQ(count(), k.shown);
  }
  // Switched off and on again with no room update between (a screen
  // over the room that stops its updates): the count begins anew, it does
  // not go on to the start from where it stood.
  room->EnableAutoReady(false);
  EXPECT_EQ(count(), "hidden");
  room->EnableAutoReady(true);
  EXPECT_EQ(room->GetAutoReadyCountdown(), CStageRoom::kAutoReadyFrames);
  room->Update();
  EXPECT_EQ(count(), "Game starts by itself in 15 s: Start now, or Exit to leave.");
  // A second member who is not ready holds the captain's start: no count.
  EnterAsCaptain(2);
  Join(1, 1, 200, u"Bob");
  room->EnableAutoReady(true);
  room->Update();
  EXPECT_EQ(count(), "hidden");
  // A member's own count to his ready, gone once he is ready.
  gui->OpenStage(4, 0);
  gui->OpenStage(4, 3);
  Info(8, u"Room", 4, 3, 1);
  w.Seat(1, 0, 200, 1200, u"Cap").captain = 1;
  room->OnRoomMemberJoin(1);
  w.Seat(0, 1, 100, 1000, u"Me");
  room->OnRoomMemberJoin(0);
  room->SetState(0);
  room->OnCameraAnimaionOver(0);
  room->Update();
  EXPECT_EQ(count(), "Ready by itself in 15 s.");
  w.seats[1].ready = 1;  // the ready the server took
  room->OnRoomPositionChanged(1);
  room->Update();
  EXPECT_EQ(count(), "hidden");
}

// The title's count is the room's people plus, in modes 16 to 18, the
// computer players its player count names (" 2 v 1" one, " 2 v 2" and
// " 1 v 1" with partners two), on both sides of the slash; the computer
// players standing in the room are never counted as people as well.
TEST_F(RoomTest, TheTitleCountsPeopleAndTheModesComputerPlayers) {
  struct Case {
    uint16_t mode;
    uint8_t limit;
    int people;
    const char16_t* count;
  };
  const Case cases[] = {
      {1, 1, 1, u"[1/1]"},   {1, 2, 1, u"[1/2]"},   {1, 6, 2, u"[2/6]"},   {6, 3, 2, u"[2/3]"},
      {16, 2, 1, u"[2/3]"},  {16, 2, 2, u"[3/3]"},  {17, 2, 2, u"[4/4]"},  {18, 2, 2, u"[4/4]"},
      {18, 2, 1, u"[3/4]"},  {18, 1, 1, u"[3/4]"},  {19, 2, 2, u"[2/2]"},  {20, 1, 1, u"[1/1]"},
  };
  SAIListInfo entry;
  entry.Name = "Robot";
  w.aiList[5] = entry;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.people) + " of " + std::to_string(c.limit));
    EnterAsCaptain(c.limit, c.mode);
    if (c.people > 1) Join(1, CStageRoom::IsCoopMode(c.mode) ? (c.mode == 18 ? 1 : 2) : 1, 200, u"Bob");
    // The server's computer players of the mode, each at its AI position.
    std::vector<uint8_t> list;
    uint16_t n = 0;
    for (uint16_t a = 0; a < 6; ++a) {
      if (CStageRoom::AiRoomPosition(c.mode, a) < 0) continue;
      uint8_t e[8] = {};
      yb::StoreLE<uint32_t>(e, 900u + a);
      yb::StoreLE<uint16_t>(e + 4, 5);
      yb::StoreLE<uint16_t>(e + 6, a);
      list.insert(list.end(), e, e + 8);
      ++n;
    }
    // (An empty list takes the last case's computer players away.)
    room->OnAIInfo(n, c.mode, CNetBytes{list.data(), static_cast<uint32_t>(list.size())});
    EXPECT_EQ(room->GetRoomInfo().memberCount, c.people);
    const std::u16string title = room->FormatTitle();
    const std::u16string want = c.count;
    ASSERT_GE(title.size(), want.size());
    EXPECT_EQ(title.substr(title.size() - want.size()), want) << yb::Utf16ToUtf8(title);
    if (c.people > 1) {
      room->OnRoomMemberLeft(1);
      w.Unseat(1);
    }
  }
}

TEST_F(RoomTest, ComputerPlayersTakeTheirCoopPositions) {
  EnterAsCaptain(2, 16);
  SAIListInfo entry;
  entry.Name = "Robot";
  entry.Commet = std::string(80, 'c');  // longer than its field
  entry.Position = 2;
  w.aiList[5] = entry;
  w.avatar.Sex = 2;
  w.emblem.value[0] = 44;
  w.Take();
  uint8_t list[16] = {};
  yb::StoreLE<uint32_t>(list, 900);
  yb::StoreLE<uint16_t>(list + 4, 5);
  yb::StoreLE<uint16_t>(list + 6, 2);  // AI position 2: room position 1 in mode 16
  yb::StoreLE<uint32_t>(list + 8, 901);
  yb::StoreLE<uint16_t>(list + 12, 5);
  yb::StoreLE<uint16_t>(list + 14, 0);  // a cell the layout refuses
  room->OnAIInfo(2, 16, CNetBytes{list, 16});
  EXPECT_TRUE(room->GetSlot(1).ai);
  EXPECT_EQ(room->GetSlot(1).playerId, 900u);
  EXPECT_EQ(room->GetSlot(1).Name(), u"Robot");
  EXPECT_EQ(room->GetSlot(1).icons[0], 44u);
  EXPECT_EQ(room->GetSlot(1).role, 2);
  EXPECT_TRUE(Logged("SetAiInfo Error:-1"));
  // The comment was cut within its field: the look block's next field is untouched.
  EXPECT_EQ(yb::LoadLE<uint16_t>(w.lastAi.bytes + 16 + 68 + 62), 0u);
  EXPECT_EQ(w.lastAi.bytes[16 + 164], 2);
  EXPECT_EQ(yb::LoadLE<uint32_t>(w.lastAi.bytes + 16 + 168), 15000u);
  // Computer players are no members and no latency entries.
  EXPECT_EQ(room->GetRoomInfo().memberCount, 1);
  EXPECT_EQ(room->GetPeerLatency().count(900), 0u);
  EXPECT_EQ(room->FormatTitle(), u"[7]Room[Co-op][2/3]");
  // A list with an unchosen entry: the captain draws and asks for it.
  w.aiList[7] = entry;
  w.Take();
  yb::StoreLE<uint16_t>(list + 4, 0);
  room->OnAIInfo(1, 16, CNetBytes{list, 8});
  std::vector<std::string> sent = w.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0] == "ai change 7 900 5 2" || sent[0] == "ai change 7 900 7 2") << sent[0];
  EXPECT_EQ(room->GetPendingAiChanges(), (std::vector<uint32_t>{900}));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_room_main_start"));
  // The confirmation clears it and places the computer player.
  yb::StoreLE<uint16_t>(list + 4, 7);
  room->OnAIUpdate(CNetBytes{list, 8});
  EXPECT_TRUE(room->GetPendingAiChanges().empty());
  EXPECT_TRUE(room->GetSlot(1).ai);
  // An empty pool requests nothing.
  w.aiList.clear();
  w.Take();
  room->RequestAIChange({{901, 0, 2}}, 16);
  EXPECT_TRUE(w.Take().empty());
  EXPECT_TRUE(room->GetPendingAiChanges().empty());
  // It leaves.
  room->OnAILeft(900);
  EXPECT_FALSE(room->GetSlot(1).occupied);
  // A truncated list reads only its whole entries.
  room->OnAIInfo(5, 16, CNetBytes{list, 12});
  EXPECT_TRUE(Logged("5 entries announced, 1 present"));
}

// New AI is the co-op captain's: shown in the co-op modes only, pressable by
// the captain, and a press asks for the room's settings again (new computer
// players) and takes the old players' bubbles away.
// Where New AI would stand, a room of another mode says that its computer
// players are not chosen here: a room for one plays against them, the
// others are for people only. A co-op room made for fewer people than its
// mode seats says that computer players fill the people's free places.
TEST_F(RoomTest, OutsideCoopRoomsTheRoomSaysWhereComputerPlayersAre) {
  struct Case {
    uint16_t mode;
    uint8_t limit;
    uint32_t lobbyKind;
    const char* note;  // null: no note
  };
  const Case cases[] = {{1, 1, 1, "Playing alone: computer players take the other places when the match starts."},
                        {1, 2, 1, "People only: computer players join rooms for one (0/1) and Co-op."},
                        {6, 4, 3, "People only: computer players join rooms for one (0/1) and Co-op."},
                        {16, 2, 2, nullptr},
                        {18, 2, 2, nullptr},
                        // A co-op room for fewer people than its mode's
                        // places for them: computer players take the rest.
                        {18, 1, 2, "Computer players take the free places when the match starts."},
                        {16, 1, 2, "Computer players take the free places when the match starts."},
                        {19, 2, 2, "Computer players take the free places when the match starts."},
                        {20, 1, 2, nullptr},
                        {1, 2, 6, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " for " + std::to_string(c.limit) + " in kind " + std::to_string(c.lobbyKind));
    w.lobbyKind = c.lobbyKind;
    EnterAsCaptain(c.limit, c.mode);
    Info(7, u"Room", c.limit, 3, c.mode);
    EXPECT_EQ(GuiQuery::IsVisible("gui_room_main_ai_note"), c.note != nullptr);
    EXPECT_EQ(GuiQuery::IsVisible("gui_room_main_changestars"), CStageRoom::IsCoopMode(c.mode));
    if (c.note) EXPECT_EQ(GuiQuery::GetText("gui_room_main_ai_note"), c.note);
  }
}

TEST_F(RoomTest, NewAiIsTheCoopCaptainsButton) {
  struct Case {
    uint16_t mode;
    bool captain, shown;
  };
  for (const Case c : {Case{1, true, false}, Case{6, true, false}, Case{16, true, true}, Case{18, true, true},
                       Case{20, false, true}}) {
    SCOPED_TRACE(c.mode);
    EnterAsCaptain(2, c.mode);
    if (!c.captain) {
      Join(1, 1, 101, u"Other");
      w.Seat(0, 0, 100, 1000, u"Me", 2).captain = 0;
      w.Seat(1, 1, 101, 1101, u"Other", 1).captain = 1;
      room->OnCaptainChanged(1);
    }
    // The room's information comes after its members, as the server sends them.
    Info(7, u"Room", 2, 3, c.mode);
    EXPECT_EQ(GuiQuery::IsVisible("gui_room_main_changestars"), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(GuiQuery::IsEnabled("gui_room_main_changestars"), c.captain);
    if (!c.captain) continue;
    room->RefreshCoopSlots(0, true);
    ASSERT_TRUE(GuiQuery::IsVisible("gui_room_coop0"));
    w.Take();
    ASSERT_TRUE(GuiQuery::Click("gui_room_main_changestars"));
    EXPECT_EQ(w.Take(), (std::vector<std::string>{"settings 3 " + std::to_string(c.mode)}));
    EXPECT_FALSE(GuiQuery::IsVisible("gui_room_coop0"));
  }
}

TEST_F(RoomTest, Mode17DrawsMatchingIndicesForTheSecondComputerPlayer) {
  EnterAsCaptain(2, 17);
  SAIListInfo entry;
  w.aiList = {{7, entry}, {107, entry}, {8, entry}};
  std::srand(1);
  for (int attempt = 0; attempt < 20; ++attempt) {
    w.Take();
    room->RequestAIChange({{1, 0, 2}, {2, 0, 3}}, 17);
    const std::vector<std::string> sent = w.Take();
    ASSERT_EQ(sent.size(), 2u);
    if (sent[0] == "ai change 7 1 7 2") {
      EXPECT_EQ(sent[1], "ai change 7 2 107 3");
      return;
    }
  }
  ADD_FAILURE() << "the first draw never took 7";
}

TEST_F(RoomTest, PeerLatencyIsAveragedPerMember) {
  EnterAsCaptain(2);
  Join(1, 1, 200, u"Bob");
  const auto ping = [&] { return room->GetPeerLatency().at(1200).ping; };
  // Measured at once, then every 10 passes.
  const int raws[] = {80, 100, 120};
  const int expect[] = {80, 90, 100};
  for (int i = 0; i < 3; ++i) {
    w.pings[200] = raws[i];
    room->CalPing();
    EXPECT_EQ(ping(), expect[i]);
    for (int k = 0; k < 9; ++k) room->CalPing();
  }
  EXPECT_EQ(room->GetScene().Plate(1).ping, 100);
  EXPECT_TRUE(room->IsP2PLatencyReady());
  w.pings.erase(200);  // unknown to the client: -3
  room->CalPing();
  EXPECT_EQ(ping(), -3);
  EXPECT_FALSE(room->IsP2PLatencyReady());
  for (int k = 0; k < 9; ++k) room->CalPing();
  w.pings[200] = 50;
  room->CalPing();
  EXPECT_EQ(ping(), 50);
  EXPECT_EQ(room->GetPeerLatency().at(1200).samples, 4);
  // Without peer-to-peer the room is never ready.
  w.peerToPeer = false;
  EXPECT_FALSE(room->IsP2PLatencyReady());
  w.peerToPeer = true;
}

TEST_F(RoomTest, ASilentPeerFailsAfterItsGrace) {
  EnterAsCaptain(2);
  Join(1, 1, 200, u"Bob");
  int measurements = 0;
  for (int pass = 0; pass < 1000 && !room->IsPeerFailed(); ++pass) {
    measurements += pass % 10 == 0;
    room->CalPing();
  }
  EXPECT_TRUE(room->IsPeerFailed());
  EXPECT_EQ(measurements, 15);  // the measurement that spends the last grace fails
  EXPECT_EQ(room->GetPeerLatency().at(1200).ping, -3);
  // The spent grace becomes -1, at every position whose grace ran out.
  EXPECT_EQ(room->GetSlot(1).peerGrace, -1);
  EXPECT_EQ(room->GetSlot(0).peerGrace, 15);  // the own position is never measured
  // The shut hook then moves the GUI state on instead of measuring.
  const int step = gui->CheckStep();
  room->ShutCB();
  EXPECT_EQ(gui->CheckStep(), step + 1);
  // The game start clears the failure, and a member is judged only once.
  room->OnMSG_GameStart(0);
  EXPECT_FALSE(room->IsPeerFailed());
  for (int pass = 0; pass < 200; ++pass) room->CalPing();
  EXPECT_FALSE(room->IsPeerFailed());
}

TEST_F(RoomTest, APeerThatAnswersWhenItsGraceRunsOutNeverFails) {
  EnterAsCaptain(2);
  Join(1, 1, 200, u"Bob");
  // Silent for 14 measurements, reached at the 15th, silent again later.
  for (int m = 0; m < 30; ++m) {
    if (m == 14) w.pings[200] = 70;
    if (m == 15) w.pings.erase(200);
    for (int k = 0; k < 10; ++k) room->CalPing();
    EXPECT_FALSE(room->IsPeerFailed()) << "measurement " << m + 1;
  }
  EXPECT_EQ(room->GetSlot(1).peerGrace, -1);
}

TEST_F(RoomTest, AnOtherMemberNeverMeasuredKeepsTheRoomNotReady) {
  EnterAsCaptain(2);
  EXPECT_TRUE(room->IsP2PLatencyReady());  // nobody else
  Join(1, 1, 200, u"Bob");
  EXPECT_FALSE(room->IsP2PLatencyReady());
}

TEST_F(RoomTest, TheSceneShowsPosesPlatesAndMarks) {
  EnterAsCaptain(4);
  Join(2, 2, 300, u"Eve", 2);
  w.seats[2].ready = 1;
  room->OnRoomPositionChanged(2);
  BrelNode* root = Scene();
  ASSERT_NE(root, nullptr);
  // A ready member of sex 2 at an even position.
  EXPECT_EQ(room->GetScene().Model(2).animation, 6);
  EXPECT_EQ(room->GetScene().Model(2).shaderFrame, 7);
  EXPECT_FLOAT_EQ(room->GetScene().Plate(2).colour[2], 135.0f / 255.0f);
  EXPECT_FLOAT_EQ(room->GetScene().Plate(2).colour[0], 0.0f);
  EXPECT_TRUE(CRoomScene::IsShown(root, "ready%d_room_node", 2));
  EXPECT_EQ(room->GetScene().Plate(2).name, "Eve");
  ASSERT_NE(CRoomScene::Node(root, "player%d_room_node", 2), nullptr);
  EXPECT_NE(CRoomScene::Node(root, "player%d_room_node", 2)->GetSubNode("player2_model"), nullptr);
  // The figure plays the pose; a redraw keeps the figure's place and pose.
  ASSERT_NE(room->GetScene().Figure(2), nullptr);
  EXPECT_EQ(room->GetScene().Figure(2)->CurrentAnimationId(), 6);
  EXPECT_EQ(room->GetScene().Figure(2)->GetShaderFrame(), 7);
  room->OnRoomPositionChanged(2);
  EXPECT_EQ(room->GetScene().Figure(2)->GetParent(), CRoomScene::Node(root, "player%d_room_node", 2));
  // The local captain: captain mark and ring, no arrow, captain pose.
  EXPECT_TRUE(CRoomScene::IsShown(root, "player%d_huwan_node", 0));
  EXPECT_TRUE(CRoomScene::IsShown(root, "player%d_ring_node", 0));
  EXPECT_FALSE(CRoomScene::IsShown(root, "player%d_arrow_node", 0));
  EXPECT_EQ(room->GetScene().Model(0).animation, 20);
  // Free places below the user limit.
  EXPECT_TRUE(CRoomScene::IsShown(root, "recruit%d_room_node", 3));
  EXPECT_FALSE(CRoomScene::IsShown(root, "recruit%d_room_node", 4));
  // Mode 17, limit 4: only positions 0 and 2 are free places.
  Info(7, u"Room", 4, 3, 17);
  room->OnRoomMemberLeft(0);
  room->OnRoomMemberLeft(2);
  for (int p = 0; p < 6; ++p) w.Unseat(p);
  for (int p = 0; p < 6; ++p)
    EXPECT_EQ(CRoomScene::IsShown(root, "recruit%d_room_node", p), p == 0 || p == 2) << p;
  // An emptied position keeps its hidden model and loses its plate.
  EXPECT_FALSE(room->GetScene().Plate(2).present);
  BrelNode* model = CRoomScene::Node(root, "player%d_room_node", 2)->GetSubNode("player2_model");
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->IsRender());
}

// Into the room as the room list sends a player there: once the fly-in has
// ended the list is no longer shown, so the redraws of members joining and
// getting ready keep the room's root widget, its title and its buttons.
TEST_F(RoomTest, TheRoomStaysShownAsMembersGetReadyAfterTheListHandsOver) {
  auto* list = dynamic_cast<CStageRoomlist*>(gui->GetStage(GUI_STAGE_ROOMLIST));
  ASSERT_NE(list, nullptr);
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  room->EnableAutoReady(true);  // as a room match's return leaves it
  list->OnMSG_AddRoomOK(7);
  EXPECT_EQ(room->GetState(), 0);
  EXPECT_FALSE(room->IsAutoReady());  // not before the fly-in ends
  gui->OnCameraAnimaionOver(0);
  EXPECT_EQ(room->GetState(), 3);
  EXPECT_TRUE(room->IsAutoReady());
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_ROOMLIST));
  Info(7, u"Room", 6, 3, 1);
  w.Seat(0, 0, 100, 1000, u"Me", 2).captain = 1;
  room->OnRoomMemberJoin(0);
  Join(1, 1, 200, u"Bob");
  w.seats[1].ready = 1;
  room->OnRoomPositionChanged(1);
  EXPECT_TRUE(CRoomScene::IsShown(Scene(), "ready%d_room_node", 1));
  for (const char* widget : {"gui_room", "gui_room_title", "gui_room_main_start", "gui_room_main_exit",
                             "gui_room_main_change", "gui_room_player_num_tital"})
    EXPECT_TRUE(GuiQuery::IsVisible(widget)) << widget;
  // The role card waits for the pointer on a role button.
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_role"));
}

TEST_F(RoomTest, LeavingAndADeferredKickOut) {
  EnterAsCaptain(2);
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_exit"));
  EXPECT_EQ(w.Take().back(), "leave");
  room->OnMSG_Room_KickOut(8);  // another room: ignored
  EXPECT_TRUE(room->GetRoomInfo().valid);
  room->OnMSG_Room_KickOut(7);
  EXPECT_FALSE(room->GetRoomInfo().valid);
  EXPECT_EQ(room->GetState(), 1);
  EXPECT_TRUE(gui->IsStageVisible(3));
  EXPECT_FALSE(room->GetSlot(0).occupied);
  // While the GUI state is not active the leave waits for the return.
  EnterAsCaptain(2);
  gui->m_bActive = false;
  room->OnMSG_Room_KickOut(7);
  gui->m_bActive = true;
  EXPECT_TRUE(room->IsKickOutPending());
  EXPECT_TRUE(room->GetRoomInfo().valid);
  // A GUI state handing over to a match (step 3) leaves at once and goes
  // back a step: it stays in the menus, on the room list.
  EnterAsCaptain(2);
  while (gui->CheckStep() < 3) gui->NextStep();
  room->OnMSG_Room_KickOut(7);
  EXPECT_FALSE(room->IsKickOutPending());
  EXPECT_FALSE(room->GetRoomInfo().valid);
  EXPECT_EQ(room->GetState(), 1);
  EXPECT_TRUE(gui->IsStageVisible(3));
  EXPECT_EQ(gui->CheckStep(), 2);
  // One whose way out ran (step 4) leaves on its return.
  EnterAsCaptain(2);
  while (gui->CheckStep() < 4) gui->NextStep();
  room->OnMSG_Room_KickOut(7);
  EXPECT_TRUE(room->IsKickOutPending());
  EXPECT_TRUE(room->GetRoomInfo().valid);
}

// The chat panel is the same on the room list and in the room: leaving
// the room keeps what was said on the list before and in the room, and the
// list shows it again; only the room's own lines (its start countdown, who
// entered, the captain's changes) go with the room.
TEST_F(RoomTest, LeavingKeepsTheChatsLinesButTheRoomsOwn) {
  CChatPanel* chat = global->GetChatPanel();
  ASSERT_NE(chat, nullptr);
  auto* list = dynamic_cast<CStageRoomlist*>(gui->GetStage(GUI_STAGE_ROOMLIST));
  ASSERT_NE(list, nullptr);
  gui->OpenStage(GUI_STAGE_ROOMLIST, 20);
  chat->AddSystemLine(u"said on the list");
  list->OnMSG_AddRoomOK(7);
  gui->OnCameraAnimaionOver(0);
  Info(7, u"Room", 2, 3, 1);
  w.Seat(0, 0, 100, 1000, u"Me", 2).captain = 1;
  room->OnRoomMemberJoin(0);
  ASSERT_EQ(room->GetState(), 3);
  w.Seat(1, 1, 101, 1001, u"Bob", 2);
  room->OnRoomMemberJoin(1);
  yb::StoreLE<int16_t>(settings, 3);
  yb::StoreLE<uint16_t>(settings + 2, 2);
  room->OnMSG_SlotChange(7, CNetBytes{settings, 4});
  w.lines.push_back("said by Bob");
  ASSERT_EQ(w.lines, (std::vector<std::string>{"Me entered.", "Bob entered.", "Captain changed game mode.", "said by Bob"}));
  chat->AddSystemLine(u"said in the room");
  chat->AddSystemLine(u"Game starts in 5 seconds.");
  chat->AddSystemLine(u"Game starts in 4 seconds.");
  // A member who says the same words is not the countdown.
  chat->AddSystemLine(u"Game starts in 4 seconds, hurry");
  ASSERT_EQ(chat->GetOutputLineCount(), 5u);
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_exit"));
  room->OnMSG_Room_KickOut(7);
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_ROOMLIST));
  EXPECT_EQ(chat->GetOutputLineCount(), 3u);
  const std::string shown = GuiQuery::GetText("gui_chat_output");
  EXPECT_NE(shown.find("said on the list"), std::string::npos) << shown;
  EXPECT_NE(shown.find("said in the room"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Game starts in 4 seconds, hurry"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Game starts in 5 seconds."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Game starts in 4 seconds."), std::string::npos) << shown;
  EXPECT_EQ(w.lines, (std::vector<std::string>{"said by Bob"}));
}

TEST_F(RoomTest, LeavingClosesThePopupsOverTheRoomOnly) {
  EnterAsCaptain(2);
  // The item pop-up, the mailbox and the player list over the room; the
  // friend list is not the room's and stays.
  for (int slot : {GUI_STAGE_ROOM_ITEM, GUI_STAGE_MAILBOX, GUI_STAGE_PLAYERLIST, GUI_STAGE_FRIENDLIST})
    gui->OpenStage(slot, slot == GUI_STAGE_PLAYERLIST ? 1 : 0);
  ASSERT_TRUE(gui->IsStageVisible(GUI_STAGE_ROOM_ITEM));
  room->OnMSG_Room_KickOut(7);
  for (int slot : {GUI_STAGE_ROOM_ITEM, GUI_STAGE_MAILBOX, GUI_STAGE_PLAYERLIST}) {
    EXPECT_FALSE(gui->IsStageVisible(slot)) << slot;
    EXPECT_EQ(gui->m_nFlags & CGUISystem::StageFlagBit(slot), 0u) << slot;
  }
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_FRIENDLIST));
  EXPECT_NE(gui->m_nFlags & CGUISystem::StageFlagBit(GUI_STAGE_FRIENDLIST), 0u);
}

TEST_F(RoomTest, TheMenuCameraComesBackAfterARoomMatchOnly) {
  BrelNode* camera = gui->GetSceneModel() ? gui->GetSceneModel()->GetSubNode("camera0_node") : nullptr;
  ASSERT_NE(camera, nullptr);
  EnterAsCaptain(2);
  BrelMat4 atStart = camera->GetMatrix();
  atStart.m[3][0] = 12.5f;
  camera->SetMatrix(atStart);
  svc.modeKind = 1;
  room->OnMSG_GameStart(1);
  gui->SuspendStages();
  BrelMat4 moved = atStart;
  moved.m[3][0] = -40.0f;
  camera->SetMatrix(moved);
  room->ResumeCB();
  EXPECT_EQ(camera->GetMatrix().m[3][0], 12.5f);
  // A mission's suspend saves nothing: the room's resume leaves the camera.
  svc.modeKind = 3;
  gui->SuspendStages();
  camera->SetMatrix(moved);
  room->ResumeCB();
  EXPECT_EQ(camera->GetMatrix().m[3][0], -40.0f);
}

// Back from a room match the count waits for the room to be in sight: the
// menus' cover still over it (the result's way back), no count runs and
// nothing starts, however long; once the cover is off the person sees the
// whole count, 15 s, and the start goes out 450 updates later.
TEST_F(RoomTest, BackFromAMatchTheCountStartsWhenTheRoomIsInSight) {
  UseShippedTexts();
  EnterAsCaptain(1);
  room->OnRoomPositionChanged(0);
  ASSERT_TRUE(GuiQuery::IsEnabled("gui_room_main_start"));
  svc.modeKind = 1;
  room->OnMSG_GameStart(1);
  gui->SuspendStages();
  gui->StartCoverFade(true);
  room->ResumeCB();
  w.Take();
  for (int frame = 0; frame < 1000; ++frame) {
    room->Update();
    for (const std::string& s : w.Take()) EXPECT_EQ(s.rfind("chat", 0), std::string::npos) << s;
  }
  EXPECT_EQ(room->GetAutoReadyCountdown(), 450);
  EXPECT_EQ(GuiQuery::GetText("gui_room_start_count"), "");
  gui->StartCoverFade(false);  // the cover has faded out
  int readyAt = -1;
  for (int frame = 1; frame <= 460; ++frame) {
    room->Update();
    if (frame == 1) EXPECT_NE(GuiQuery::GetText("gui_room_start_count").find("15 s"), std::string::npos);
    for (const std::string& s : w.Take())
      if (s == "ready" && readyAt < 0) readyAt = frame;
  }
  EXPECT_EQ(readyAt, 451);
}

// Back from a room match, the captain of a co-op room in a lobby of kind 2
// asks for one of the co-op maps; other lobbies, a member and an empty map
// list ask for nothing.
TEST_F(RoomTest, ACoopCaptainBackFromAMatchDrawsTheNextMap) {
  struct {
    uint32_t lobby;
    bool captain;
    std::vector<int32_t> maps;
    std::vector<std::string> sent;
  } cases[] = {
      {2, true, {5}, {"settings 5 17"}},
      {1, true, {5}, {}},
      {2, false, {5}, {}},
      {2, true, {}, {}},
  };
  for (const auto& c : cases) {
    EnterAsCaptain(2, 17);
    w.slots[0].captain = c.captain ? 1 : 0;
    room->OnRoomMemberUpdate(0);
    w.lobbyKind = c.lobby;
    w.coopMaps = c.maps;
    svc.modeKind = 1;
    room->OnMSG_GameStart(1);
    gui->SuspendStages();
    w.Take();
    room->ResumeCB();
    std::vector<std::string> sent;
    for (const std::string& s : w.Take())
      if (s.rfind("settings", 0) == 0) sent.push_back(s);
    EXPECT_EQ(sent, c.sent) << "lobby " << c.lobby << (c.captain ? " captain" : " member");
    // The room's answer reads as the next map of the round, the captain's
    // own draw, not as somebody's change; a later change by the captain
    // reads as his.
    if (c.sent.empty()) continue;
    uint8_t settings[4];
    yb::StoreLE<int16_t>(settings, 5);
    yb::StoreLE<uint16_t>(settings + 2, 17);
    w.lines.clear();
    room->OnMSG_SlotChange(room->GetRoomInfo().roomId, CNetBytes{settings, 4});
    yb::StoreLE<int16_t>(settings, -1);
    room->OnMSG_SlotChange(room->GetRoomInfo().roomId, CNetBytes{settings, 4});
    EXPECT_EQ(w.lines, (std::vector<std::string>{"The next match plays on Map 5.", "Captain changed the map to Map -1."}));
  }
}

TEST_F(RoomTest, GameInfoPanelAppliesTheCaptainsEdits) {
  EnterAsCaptain(2, 15);
  w.Take();
  EXPECT_TRUE(GuiQuery::Click("gui_room_main_info"));
  EXPECT_TRUE(room->IsGameInfoOpen());
  EXPECT_FALSE(room->IsAutoReady());
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_gi_master"));
  // The map goes by its name between its arrows, as under its picture.
  EXPECT_EQ(GuiQuery::GetText("gui_room_gi_map_text"), "Map 3");
  EXPECT_EQ(GuiQuery::GetText("gui_room_gi_mapname_1"), "Map 3");
  // Mode 15 is no co-op mode: a new map keeps mode and limit.
  EXPECT_TRUE(GuiQuery::Click("gui_room_gi_map_random"));
  EXPECT_EQ(GuiQuery::GetText("gui_room_gi_map_text"), "Map -1");
  EXPECT_TRUE(GuiQuery::Click("gui_room_gi_change"));
  // Without the password box checked the password is cleared.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"settings -1 15", "password "}));
  EXPECT_FALSE(room->IsGameInfoOpen());
  EXPECT_TRUE(room->IsAutoReady());
  // A co-op room: the mode follows the limit.
  Info(7, u"Room", 3, 3, 16);
  GuiQuery::Click("gui_room_main_info");
  BRELGUIX::CWidget("gui_room_gi_map_player_coop").SetTextW(u" 2 v 2");
  GuiQuery::Click("gui_room_gi_change");
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"settings 3 17", "limit 2", "password "}));
  // Modes step among 1, 2 and 3.
  Info(7, u"Room", 2, 3, 1);
  GuiQuery::Click("gui_room_main_info");
  // The open panel covers the role picker's place: the picker goes with it
  // and comes back when it closes.
  for (const char* picker : {"gui_room_role_ground", "gui_room_role_button_defender"})
    EXPECT_FALSE(GuiQuery::IsVisible(picker)) << picker;
  GuiQuery::Click("gui_room_gi_mode_l");
  EXPECT_EQ(room->GetEditRoomInfo().mode, 3);
  GuiQuery::Click("gui_room_gi_mode_r");
  EXPECT_EQ(room->GetEditRoomInfo().mode, 1);
  EXPECT_TRUE(GuiQuery::Click("gui_room_gi_close"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_gi"));
  for (const char* picker : {"gui_room_role_ground", "gui_room_role_button_defender"})
    EXPECT_TRUE(GuiQuery::IsVisible(picker)) << picker;
}

// A team size from the settings that the room's members do not fit in is
// refused here with the reason in the chat, not sent for the server to drop
// in silence; one they fit in goes out as the new limit.
TEST_F(RoomTest, TheSettingsRefuseATeamSizeBelowTheMembers) {
  const struct {
    int others;  // members besides the captain
    const char16_t* size;
    const char* sent;  // the limit sent, none when refused
  } cases[] = {{2, u" 1 v 1", nullptr}, {1, u" 1 v 1", "limit 2"}, {2, u" 3 v 3", "limit 6"}};
  const std::string refusal = "You can not change to this VS mode with current player number.";
  for (const auto& c : cases) {
    EnterAsCaptain(4);
    for (int i = 1; i <= c.others; ++i) Join(i, i, 100 + i, u"Other");
    ASSERT_EQ(room->GetRoomInfo().memberCount, 1 + c.others);
    w.Take();
    w.lines.clear();
    ASSERT_TRUE(GuiQuery::Click("gui_room_main_info"));
    BRELGUIX::CWidget("gui_room_gi_map_player").SetTextW(c.size);
    ASSERT_TRUE(GuiQuery::Click("gui_room_gi_change"));
    std::vector<std::string> limits;
    for (const std::string& s : w.Take())
      if (s.rfind("limit", 0) == 0) limits.push_back(s);
    EXPECT_EQ(limits, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{}) << c.others;
    EXPECT_EQ(std::count(w.lines.begin(), w.lines.end(), refusal), c.sent ? 0 : 1) << c.others;
    EXPECT_FALSE(room->IsGameInfoOpen());
    for (int i = 1; i <= c.others; ++i) room->OnRoomMemberLeft(i);
  }
}

// A room for one plays on the whole pitch, its computer players on the
// other places: its team-size boxes say " 3 v 3", and that size chosen
// again (or applied from the settings) keeps the room for one; another
// size is a new limit as in any room.
TEST_F(RoomTest, ARoomForOneShowsTheTeamSizeItPlays) {
  EnterAsCaptain(1);
  w.Take();
  EXPECT_EQ(GuiQuery::GetText("gui_room_player_num_combox"), " 3 v 3");
  const BRELGUI::CEventFunctor* change = room->FindHandler("LSA_change_num");
  ASSERT_NE(change, nullptr);
  BRELGUIX::CWidgetEventArgs args(GuiQuery::FindWidget("gui_room_player_num_combox"));
  (*change)(args);
  EXPECT_TRUE(w.Take().empty());
  GuiQuery::Click("gui_room_main_info");
  EXPECT_EQ(GuiQuery::GetText("gui_room_gi_map_player"), " 3 v 3");
  GuiQuery::Click("gui_room_gi_change");
  for (const std::string& sent : w.Take()) EXPECT_EQ(sent.rfind("limit", 0), std::string::npos) << sent;
  BRELGUIX::CWidget("gui_room_player_num_combox").SetTextW(u" 2 v 2");
  (*change)(args);
  EXPECT_EQ(w.Take().back(), "limit 4");
}

// The role icons and Move say what they are in a tooltip under the
// pointer, the string table's texts of the room.
TEST_F(RoomTest, TheRoleIconsAndMoveHaveTooltips) {
  UseShippedTexts();
  EnterAsCaptain(2);
  global->ShowPanel(1, true);
  CTipsPanel* tips = global->GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  const struct {
    const char* widget;
    const char16_t* tip;
  } cases[] = {{"gui_room_role_label_attacker", u"Attacker: goes for goal. Choose it with the button below while not ready."},
               {"gui_room_role_label_helper", u"Helper: passes and sets up the goals. Choose it with the button below while not ready."},
               {"gui_room_role_label_defender", u"Defender: wins the ball back. Choose it with the button below while not ready."},
               {"gui_room_main_change", u"Move: go over to the other team's side."}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.widget);
    ASSERT_TRUE(GuiQuery::IsVisible(k.widget));
    EXPECT_EQ(GuiQuery::HitAtCentre(k.widget), k.widget);
    float x = 0, y = 0;
    ASSERT_TRUE(GuiQuery::GetCentre(k.widget, x, y));
    BRELGUI::CGuiSystem::Get().InjectMousePosition(x, y);
    for (int i = 0; i < CTipsPanel::kShowDelay; ++i) global->Update();
    ASSERT_TRUE(tips->IsTipShown());
    EXPECT_EQ(GuiQuery::GetTextW("gui_tips_text"), k.tip);
    // Off the widget the tip goes.
    BRELGUI::CGuiSystem::Get().InjectMousePosition(1.0f, 1.0f);
    global->Update();
    EXPECT_FALSE(tips->IsTipShown());
  }
}

// The settings panel shows the one player-count list of the room's mode
// family (the lists lie on one place of the layout), its counts and the
// room's; the mode arrows keep what the captain picked in it. A member
// sees the lists greyed.
TEST_F(RoomTest, TheSettingsShowTheListOfTheRoomsModeFamily) {
  struct {
    uint16_t mode;
    uint8_t limit;
    const char* shown;
    size_t items;
    const char* text;
  } const cases[] = {{1, 4, "gui_room_gi_map_player", 3, " 2 v 2"},
                     {6, 5, "gui_room_gi_map_player_friend", 5, " 3 v 2"},
                     {17, 2, "gui_room_gi_map_player_coop", 3, " 2 v 2"},
                     {18, 2, "gui_room_gi_map_player_coop", 3, " 1 v 1"}};
  const char* lists[] = {"gui_room_gi_map_player", "gui_room_gi_map_player_friend", "gui_room_gi_map_player_coop"};
  EnterAsCaptain();
  for (const auto& c : cases) {
    Info(7, u"Room", c.limit, 3, c.mode);
    ASSERT_TRUE(GuiQuery::Click("gui_room_main_info")) << c.mode;
    for (const char* l : lists) EXPECT_EQ(GuiQuery::IsVisible(l), std::string(l) == c.shown) << c.mode << " " << l;
    EXPECT_EQ(BRELGUIX::CComboboxWidget(c.shown).GetItemCount(), c.items) << c.mode;
    EXPECT_EQ(GuiQuery::GetText(c.shown), c.text) << c.mode;
    EXPECT_TRUE(BRELGUIX::CWidget(c.shown).IsEnabled()) << c.mode;
    GuiQuery::Click("gui_room_gi_close");
  }
  Info(7, u"Room", 6, 3, 1);
  GuiQuery::Click("gui_room_main_info");
  EXPECT_EQ(GuiQuery::GetText("gui_room_gi_mode_name"), "Normal");
  BRELGUIX::CWidget("gui_room_gi_map_player").SetTextW(u" 1 v 1");
  GuiQuery::Click("gui_room_gi_mode_r");
  EXPECT_EQ(room->GetEditRoomInfo().mode, 2);
  EXPECT_EQ(GuiQuery::GetText("gui_room_gi_map_player"), " 1 v 1");
  GuiQuery::Click("gui_room_gi_close");
  // Another member now captains: the lists are his.
  Join(1, 1, 101, u"Other");
  w.Seat(0, 0, 100, 1000, u"Me", 2).captain = 0;
  w.Seat(1, 1, 101, 1101, u"Other", 1).captain = 1;
  room->OnCaptainChanged(1);
  Info(7, u"Room", 6, 3, 6);
  GuiQuery::Click("gui_room_main_info");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_gi_map_player_friend"));
  EXPECT_FALSE(BRELGUIX::CWidget("gui_room_gi_map_player_friend").IsEnabled());
}

// The settings panel as the captain of an Item room sees it: every label
// fits its own widget, so no arrow's text runs over the mode or the map,
// and nothing stands on the panel's shaded rim at its left ("< Map" did).
TEST_F(RoomTest, TheSettingsPanelsLabelsFitTheirWidgets) {
  EnterAsCaptain(4, 2);
  ASSERT_TRUE(GuiQuery::Click("gui_room_main_info"));
  const BRELGUI::CWindow* panel = GuiQuery::FindWidget("gui_room_gi");
  ASSERT_NE(panel, nullptr);
  const BRELGUI::SRect box = panel->GetAbsRect();
  int measured = 0;
  std::function<void(const BRELGUI::CWindow&)> check = [&](const BRELGUI::CWindow& w) {
    for (size_t i = 0; i < w.GetChildCount(); ++i) {
      const BRELGUI::CWindow& c = *w.GetChildAt(i);
      if (!c.IsVisible()) continue;
      const BRELGUI::SRect r = c.GetAbsRect();
      EXPECT_LE(r.x + r.w, box.x + box.w + 0.5f) << c.GetName() << " reaches past the panel";
      EXPECT_GE(r.x, box.x + 16.0f) << c.GetName() << " stands on the panel's left rim";
      if (!c.GetText().empty()) {
        ++measured;
        EXPECT_LE(c.GetTextExtent(), c.GetTextArea().w) << c.GetName();
      }
      check(c);
    }
  };
  check(*panel);
  EXPECT_GE(measured, 7);  // four arrows, random, apply, close
  EXPECT_GT(GuiQuery::FindWidget("gui_room_gi_mode_l")->GetTextExtent(), 20.0f);
}

// The start hint under a captain's disabled Start never names a button the
// room does not show: an Item room has no computer players to add.
TEST_F(RoomTest, TheStartHintNamesOnlyShownButtons) {
  for (uint16_t mode : {1, 2, 3, 17}) {
    EnterAsCaptain(4, mode);
    ASSERT_TRUE(GuiQuery::IsVisible("gui_room_start_wait_players")) << mode;
    const std::string hint = GuiQuery::GetText("gui_room_start_wait_players");
    const BRELGUI::CWindow* bar = GuiQuery::FindWidget("gui_room_main");
    ASSERT_NE(bar, nullptr);
    for (size_t i = 0; i < bar->GetChildCount(); ++i) {
      const BRELGUI::CWindow& b = *bar->GetChildAt(i);
      const std::string label = GuiQuery::GetText(b.GetName());
      if (!label.empty() && !b.IsVisible()) {
        EXPECT_EQ(hint.find(label), std::string::npos) << "mode " << mode << " names hidden " << b.GetName();
      }
    }
  }
}

TEST_F(RoomTest, RoleButtonsAndThePlayerInfoPanel) {
  EnterAsCaptain(2);
  Join(1, 1, 200, u"Bob");
  w.Take();
  BRELGUIX::InjectEvent(Mouse(BREL_EVT_MOUSE_BTN_DOWN, 0, 0, 0));
  float x = 0, y = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_room_role_button_attacker", x, y));
  BRELGUIX::InjectEvent(Mouse(BREL_EVT_MOUSE_BTN_DOWN, 0, static_cast<int>(x), static_cast<int>(y)));
  BRELGUIX::InjectEvent(Mouse(BREL_EVT_MOUSE_BTN_UP, 0, static_cast<int>(x), static_cast<int>(y)));
  EXPECT_EQ(room->GetRole(), 0u);
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"role 0"}));
  room->OpenPlayerInfo(1);
  EXPECT_EQ(GuiQuery::GetText("gui_room_pi_name"), "Bob");
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_room_pi_kickout"));
  // Bob leaves while shown: the panel closes.
  room->OnRoomMemberLeft(1);
  EXPECT_EQ(room->GetInfoPanelPlayer(), -1);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_pi"));
  Join(1, 1, 200, u"Bob");
  room->OpenPlayerInfo(1);
  EXPECT_TRUE(GuiQuery::Click("gui_room_pi_kickout"));
  EXPECT_EQ(w.Take().back(), "kick 1");
}

TEST_F(RoomTest, GameInfoSendsNameAndPasswordAndWalksTheMapList) {
  w.maps = {3, 5, 8};
  EnterAsCaptain(2);
  w.Take();
  struct Case {
    std::u16string name;
    bool checked;
    std::u16string password;
    std::vector<std::string> sent;
  } const cases[] = {
      {u"Room", true, u"", {}},  // checked and empty: no password command
      {u"Room", true, u"abc", {"password abc"}},
      {u"Fast games", false, u"abc", {"name Fast games", "password "}},
  };
  for (const Case& c : cases) {
    GuiQuery::Click("gui_room_main_info");
    BRELGUIX::CWidget("gui_room_gi_master_name_text").SetTextW(c.name);
    BRELGUIX::CCheckboxWidget("gui_room_gi_master_pw").SetSelected(c.checked);
    BRELGUIX::CWidget("gui_room_gi_master_pw_text").SetTextW(c.password);
    ASSERT_TRUE(GuiQuery::Click("gui_room_gi_change"));
    EXPECT_EQ(w.Take(), c.sent) << std::string(c.name.begin(), c.name.end());
  }
  // The arrows wrap around the list; from the random map the right one takes the first.
  GuiQuery::Click("gui_room_main_info");
  struct Step {
    const char* button;
    int16_t map;
  } const steps[] = {{"gui_room_gi_map_r", 5}, {"gui_room_gi_map_r", 8}, {"gui_room_gi_map_r", 3},
                     {"gui_room_gi_map_l", 8}, {"gui_room_gi_map_random", -1}, {"gui_room_gi_map_r", 3}};
  for (const Step& s : steps) {
    ASSERT_TRUE(GuiQuery::Click(s.button)) << s.button;
    EXPECT_EQ(room->GetEditRoomInfo().mapId, s.map) << s.button;
  }
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_gi_map_map", "Image"), "set:maps image:3");
}

TEST_F(RoomTest, RoleCardFollowsThePointerAndAReadyPlayerKeepsHisRole) {
  EnterAsCaptain(2);
  w.Take();
  room->FindHandler("ME_defender")->operator()(BRELGUI::CEventArgs());
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_role"));
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_role_title", "Image"), "set:room_01 image:tital_2");
  room->FindHandler("ML_defender")->operator()(BRELGUI::CEventArgs());
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_role"));
  w.seats[0].ready = 1;
  ASSERT_TRUE(GuiQuery::Click("gui_room_role_button_helper"));
  EXPECT_TRUE(w.Take().empty());
}

TEST_F(RoomTest, ItemCardsOnTheShownPlayer) {
  EnterAsCaptain(2);
  Join(1, 1, 200, u"Bob");
  w.Take();
  auto card = [&](uint32_t serial, uint32_t itemId, int32_t key, int16_t count) {
    uint8_t b[144] = {};
    yb::StoreLE<uint32_t>(b, serial);
    yb::StoreLE<uint32_t>(b + 4, itemId);
    yb::StoreLE<int16_t>(b + 12, count);
    w.record.m_mapInventory[serial] = SInventoryItem(b, nullptr, 0);
    w.record.m_aContainers[0][17][key] = serial;
  };
  card(51, 8505, 100, 2);  // two red cards
  card(52, 8506, 101, 1);
  room->OpenPlayerInfo(1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_pi_red"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_pi_yellow"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_pi_green"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_pi_whisper"));
  room->UseCard(8505);
  EXPECT_EQ(w.Take(), std::vector<std::string>{"use 51"});
  room->OnMSG_UseItemOK(0, 51);
  EXPECT_EQ(w.Take(), std::vector<std::string>{"kick 1"});
  EXPECT_EQ(w.record.m_mapInventory.at(51).GetCount(), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_pi_red"));
  room->UseCard(8506);
  EXPECT_EQ(w.Take(), std::vector<std::string>{"use 52 on 1200"});
  room->OnMSG_UseItemToCharOK(0, 0, 52);
  EXPECT_EQ(w.record.m_mapInventory.count(52), 0u);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_pi_yellow"));
  ASSERT_TRUE(GuiQuery::Click("gui_room_pi_whisper"));
  EXPECT_EQ(w.Take(), std::vector<std::string>{"whisper Bob"});
  // One's own entry: no cards, no whisper; a card on oneself is refused.
  room->OpenPlayerInfo(0);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_pi_red"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_pi_whisper"));
  room->UseCard(8505);
  EXPECT_TRUE(w.Take().empty());
}

TEST_F(RoomTest, AGroundChangeClosesSwapsThePreviewAndOpens) {
  EnterAsCaptain(2);
  EXPECT_EQ(CStageRoomTestAccess::PreviewNodes(*room), 0);  // map 3 has no preview
  room->EnableAutoReady(true);
  uint8_t block[4];
  yb::StoreLE<int16_t>(block, 8);
  yb::StoreLE<uint16_t>(block + 2, 1);
  room->OnMSG_SlotChange(7, CNetBytes{block, 4});
  EXPECT_EQ(room->GetGroundInfoAnim(), 1);
  EXPECT_FALSE(room->IsAutoReady());
  // A second change while the first one runs starts nothing new.
  yb::StoreLE<int16_t>(block, 3);
  room->OnMSG_SlotChange(7, CNetBytes{block, 4});
  yb::StoreLE<int16_t>(block, 8);
  room->OnMSG_SlotChange(7, CNetBytes{block, 4});
  EXPECT_EQ(room->GetGroundInfoAnim(), 1);
  // The room sinks out of view, the new map comes in while it is down, and
  // it rises again, each way in its animation's time at half speed.
  const auto framesUntil = [&](int state) {
    int frames = 0;
    while (room->GetGroundInfoAnim() != state && frames < 300) {
      CStageRoomTestAccess::Frame(*room);
      ++frames;
    }
    return frames;
  };
  const int down = framesUntil(2);
  EXPECT_GT(down, 20);
  EXPECT_LT(down, 60);
  EXPECT_EQ(CStageRoomTestAccess::PreviewNodes(*room), 5);
  EXPECT_FALSE(room->IsAutoReady());
  const int up = framesUntil(0);
  EXPECT_GT(up, 20);
  EXPECT_LT(up, 60);
  EXPECT_TRUE(room->IsAutoReady());
  room->OnClose();
  EXPECT_EQ(CStageRoomTestAccess::PreviewNodes(*room), 0);
}

TEST_F(RoomTest, ClicksIntoTheSceneMoveToAFreePlaceOrChangeSides) {
  EnterAsCaptain(6);
  Join(1, 1, 200, u"Bob");
  w.Take();
  auto clickAt = [&](float x, float y, float z, uint8_t button = 0) {
    gui->GetCamera(0)->SetWorldMatrixCache(BrelMat4::Translation(BrelVec3(x, y, z - 10.0f)));
    BREL_UEvent e = Mouse(BREL_EVT_MOUSE_CLICK, button, 0, 0);
    const float f = BRELGUIX::GetCurrentPixelFactor();
    e.x = static_cast<int32_t>(400.0f / f);
    e.y = static_cast<int32_t>(300.0f / f);
    room->OnMouseClick(e);
  };
  // Aim where the scene puts its places.
  auto place = [&](const char* name) {
    const BrelNode* n = room->GetScenePart(0).root->GetSubNode(name);
    return n ? n->ComputeWorldMatrix().GetTranslation() : BrelVec3(0.0f, -100.0f, 0.0f);
  };
  const BrelVec3 free3 = place("recruit3_room_node"), sign = place("room_paizi1");
  // The right column holds positions 1, 3 and 5: the first free one is 3.
  clickAt(free3.x, free3.y + 1.0f, free3.z);
  EXPECT_EQ(w.Take(), std::vector<std::string>{"move to 3 1"});
  // The other team's sign asks to change sides.
  clickAt(sign.x, sign.y + 2.75f, sign.z);
  EXPECT_EQ(w.Take(), std::vector<std::string>{"change 0"});
  // Nothing while the game-info panel is open, nor with the right button on a free place.
  GuiQuery::Click("gui_room_main_info");
  w.Take();
  clickAt(free3.x, free3.y + 1.0f, free3.z);
  GuiQuery::Click("gui_room_gi_close");
  clickAt(free3.x, free3.y + 1.0f, free3.z, 1);
  EXPECT_TRUE(w.Take().empty());
}

TEST_F(RoomTest, CoopSpeechBubblesComeAndGo) {
  w.aiList.clear();
  EnterAsCaptain(2, 16);
  Join(1, 1, 200, u"Bob");
  w.lines.clear();
  // Frame rate 2: a bubble stays 10 updates, the next comes 30 after it goes.
  EXPECT_TRUE(room->RefreshCoopSlots(1, true));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_coop1"));
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.lines[0].rfind("Bob (1): ", 0), 0u);
  for (int i = 0; i < 11; ++i) room->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_coop1"));
  for (int i = 0; i < 28; ++i) room->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_room_coop1"));
  room->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_room_coop1"));
  // No bubble for an empty position; none outside the co-op modes.
  EXPECT_FALSE(room->RefreshCoopSlots(4, true));
  Info(7, u"Room", 2, 3, 1);
  for (int i = 0; i < 60; ++i) room->Update();
  EXPECT_EQ(w.lines.size(), 2u);
}

// The name hangs under the icons' row (the rank badge's rectangle reaches
// -12 at scale 0.01) with a gap: the badge stands over the name, not on
// or against its letters.
TEST(PlayerNamePlate, TheNameHangsUnderTheIcons) {
  const float colour[4] = {0, 0, 1, 1};
  CPlayerNamePlate plate("Ann", colour, 14.0f, "times_12");
  const float nameTop = plate.NameText()->GetMatrix().GetTranslation().y;
  EXPECT_LE(nameTop, -12.0f * 0.01f - 0.03f);
  // Just under it, still by the root the plate hangs from.
  EXPECT_GT(nameTop, -0.2f);
  EXPECT_NEAR(plate.NameText()->GetMatrix().GetTranslation().x, 0.0f, 1e-6f);
}

TEST(PlayerNamePlate, PingCellsTextAndChatState) {
  const float colour[4] = {0, 0, 1, 1};
  CPlayerNamePlate plate("Ann", colour, 14.0f, "times_12");
  EXPECT_EQ(plate.NameText()->GetText(), "Ann");
  struct Case {
    int32_t ping;
    float left;  // in 1/256 of the texture, 0 for nothing shown
    std::string text;
  } const cases[] = {{-3, 41, ""}, {60, 1, "60"}, {61, 11, "61"}, {0, 0, "61"}, {180, 21, "180"}, {181, 31, "181"}};
  for (const Case& c : cases) {
    plate.SetPing(c.ping);
    EXPECT_FLOAT_EQ(plate.PingIcon()->GetUV().x * 256.0f, c.left) << c.ping;
    EXPECT_EQ(plate.PingText()->GetText(), c.text) << c.ping;
  }
  EXPECT_EQ(plate.ChatIcon(), nullptr);
  plate.SetChatState(1, false);
  ASSERT_NE(plate.ChatIcon(), nullptr);
  EXPECT_FLOAT_EQ(plate.ChatIcon()->GetUV().x * 256.0f, 150.0f);
  // Its foot (hundredths) stays above the name's top: the icon of the
  // plate beside stood on the letters of a long name.
  EXPECT_GT(plate.ChatIcon()->GetXY().w * 0.01f, plate.NameText()->GetMatrix().GetTranslation().y);
  const Brel2DRect* before = plate.ChatIcon();
  plate.SetChatState(1, false);  // the same state changes nothing
  plate.SetChatState(2, true);   // nor does an event channel
  EXPECT_EQ(plate.ChatIcon(), before);
}

// Each goalkeeper is named on a plate (the shipped word), as no figure of
// the room stands unnamed.
TEST_F(RoomTest, TwoGoalkeepersStandInTheMapsKitsUntilTheScreenCloses) {
  UseShippedTexts();
  EnterAsCaptain(2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(room->GetGoalkeeper(i), nullptr);
    BrelNode* at = CRoomScene::Node(Scene(), "goalkeeper%d_node", i);
    EXPECT_EQ(room->GetGoalkeeper(i)->GetParent(), at);
    EXPECT_EQ(room->GetGoalkeeper(i)->CurrentAnimationId(), 0);
    const CPlayerNamePlate* plate = room->GetScene().KeeperPlate(i);
    ASSERT_TRUE(plate && plate->NameText());
    EXPECT_EQ(plate->Root()->GetParent(), at);
    EXPECT_EQ(plate->NameText()->GetText(), "Keeper");
    // As high over him as a member's plate over the member.
    EXPECT_FLOAT_EQ(plate->Root()->GetMatrix().GetTranslation().y,
                    CRoomScene::Node(Scene(), "player%d_name_node", i)->GetMatrix().GetTranslation().y);
  }
  EXPECT_TRUE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("GoalKeeper"));
  room->OnClose();
  EXPECT_EQ(room->GetScene().KeeperPlate(0), nullptr);
  EXPECT_EQ(room->GetGoalkeeper(0), nullptr);
  EXPECT_FALSE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("GoalKeeper"));
}

// The map table's keeper (the shipped figure): each keeps his own kit, his
// shorts in the colour of the side he stands on, as in the match.
TEST_F(RoomTest, GoalkeepersShortsShowTheSideTheyStandOn) {
  struct CShippedKeeper : CRecordingRoomWorld {
    bool MapGoalkeeper(int32_t, std::string& model, std::string& folder) const override {
      model = "gk_default";
      folder = "./Resource/goalkeeper/default/";
      return true;
    }
  } shipped;
  shipped.localSlot = w.localSlot;
  shipped.localPlayer = w.localPlayer;
  shipped.character = w.character;
  room->SetWorld(&shipped);
  EnterAsCaptain(2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(room->GetGoalkeeper(i), nullptr) << i;
    const auto* body = dynamic_cast<const BrelEntity*>(room->GetGoalkeeper(i)->GetSubHierarchy("body"));
    ASSERT_TRUE(body != nullptr && body->GetMesh()) << i;
    BrelShaderPtr shorts;
    for (size_t m = 0; m < body->GetMesh()->GetMaterials().size(); ++m)
      if (BrelShaderPtr s = body->GetMesh()->GetShader(static_cast<int>(m))) shorts = s;
    ASSERT_TRUE(shorts) << i;
    const std::array<float, 4> side = RgbColour(ShippedTeamKits().Colour(i));
    EXPECT_EQ(shorts->GetBestTechnique()->GetPass(0)->GetRecolour(), BrelColor(side[0], side[1], side[2], side[3]))
        << i;
  }
  room->OnClose();
  room->SetWorld(&w);
}

TEST_F(RoomTest, RoleLabelsAndTeamClubs) {
  EnterAsCaptain(6);
  w.seats[0].role = 2;
  room->OnRoomPositionChanged(0);
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_role_label_defender", "Image"), "set:room_01 image:defender_down");
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_role_label_attacker", "Image"), "set:room_01 image:attacker_normal");
  w.seats[0].ready = 1;
  room->OnRoomPositionChanged(0);
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_role_label_defender", "Image"), "set:room_10 image:defender_down_gray");
  // Clubs by the look block's club id: one club shows, mixed or clubless does not.
  auto club = [&](int slot, int32_t id) { yb::StoreLE<int32_t>(w.slots[slot].block + 424, id); };
  club(0, 7);
  Join(1, 1, 200, u"Bob");
  club(1, 7);
  Join(2, 2, 300, u"Cy");
  club(2, 7);
  Join(3, 3, 400, u"Di");
  club(3, -1);
  for (int s = 0; s < 4; ++s) room->OnRoomMemberUpdate(s);
  EXPECT_EQ(room->TeamClub(0), 7);   // positions 0 and 2
  EXPECT_EQ(room->TeamClub(1), -2);  // 1 in club 7, 3 in none
  EXPECT_EQ(GuiQuery::GetTextW("gui_room_main_club_l_name"), u"Club 7");
  EXPECT_EQ(GuiQuery::GetTextW("gui_room_main_club_r_name"), u"");
  EXPECT_EQ(GuiQuery::GetProperty("gui_room_main_club_r_emblem0", "Image"), "set:Default image:image");
}
namespace {

// The shipped room stacks each place's pieces without one on another: the
// name clear over the figure's head (and its tallest hair), the icons' row
// over the name, the captain's or the ready mark over the icons, the own
// player's arrow over the ready mark.
TEST_F(RoomTest, APlacesNameIconsAndMarksStandInTurnOverItsFigure) {
  EnterAsCaptain(6);
  BrelNode* root = Scene();
  ASSERT_NE(root, nullptr);
  CGuiCharacter* figure = room->GetScene().Figure(0);
  ASSERT_TRUE(figure && figure->GetModel());
  const float hair = 0.2f;  // the tallest hair over the figure's own height
  const float nameHeight = room->GetScene().Plate(0).size * CPlayerNamePlate::kTextScale;
  auto worldY = [&](const std::string& name) {
    const BrelNode* n = root->GetSubNode(name);
    return n ? n->ComputeWorldMatrix().GetTranslation().y : -100.0f;
  };
  // A mark's picture: the height its plate spans in the world.
  auto span = [&](const std::string& mark) {
    auto* node = dynamic_cast<BrelModelNode*>(root->GetSubNode(mark));
    std::pair<float, float> s{1e9f, -1e9f};
    if (node && node->GetModel())
      for (const auto& m : node->GetModel()->GetMeshes())
        if (m.geometry)
          for (const BrelVertex& v : m.geometry->vertices) {
            s.first = std::min(s.first, v.position[1]);
            s.second = std::max(s.second, v.position[1]);
          }
    const float at = node ? node->ComputeWorldMatrix().GetTranslation().y : 0.0f;
    return std::pair<float, float>{at + s.first, at + s.second};
  };
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    const std::string i = std::to_string(n);
    const float plate = worldY("player" + i + "_name_node");
    const float head = worldY("player" + i + "_room_node") + figure->GetModel()->GetBounds().max.y + hair;
    const float nameFoot = plate - CPlayerNamePlate::kIconFoot - CPlayerNamePlate::kNameGap - nameHeight;
    EXPECT_GT(nameFoot, head) << "the name on the figure's head";
    const float iconsTop = plate + 0.52f;
    const auto captain = span("huwan_mark" + i), ready = span("ready_mark" + i), own = span("arrow_mark" + i);
    ASSERT_LT(captain.first, captain.second);
    EXPECT_GE(captain.first, iconsTop) << "the captain's plate on the icons";
    EXPECT_GE(ready.first, iconsTop) << "the ready plate on the icons";
    EXPECT_GE(own.first, ready.second) << "the own player's arrow on the ready plate";
  }
}

// Every place shows what it holds: a computer player as his figure with his
// name over it, a free place its OPEN sign and no figure, a closed place
// nothing; the keepers stand at the pitch's ends, off every place.
TEST_F(RoomTest, EachPlaceShowsItsComputerPlayerItsOpenSignOrNothing) {
  enum Look { kMember, kComputer, kOpen, kClosed };
  struct Case {
    uint16_t mode;
    uint16_t aiPositions[2];  // the AI positions the list fills
    Look places[6];
  };
  const Case cases[] = {
      // For two people: a computer player beside the captain, the second
      // person's place open.
      {16, {2, 2}, {kMember, kComputer, kOpen, kClosed, kClosed, kClosed}},
      // One computer player on each side behind the two people's places.
      {18, {2, 3}, {kMember, kOpen, kComputer, kComputer, kClosed, kClosed}},
  };
  SAIListInfo entry;
  entry.Name = "Robot";
  entry.Position = 1;
  w.aiList[5] = entry;
  w.avatar.Sex = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EnterAsCaptain(2, c.mode);
    uint8_t list[16] = {};
    for (int i = 0; i < 2; ++i) {
      yb::StoreLE<uint32_t>(list + 8 * i, 900 + i);
      yb::StoreLE<uint16_t>(list + 8 * i + 4, 5);
      yb::StoreLE<uint16_t>(list + 8 * i + 6, c.aiPositions[i]);
    }
    room->OnAIInfo(c.aiPositions[0] == c.aiPositions[1] ? 1 : 2, c.mode, CNetBytes{list, 16});
    BrelNode* root = Scene();
    ASSERT_NE(root, nullptr);
    for (int p = 0; p < 6; ++p) {
      SCOPED_TRACE(p);
      const Look look = c.places[p];
      const CGuiCharacter* figure = room->GetScene().Figure(p);
      const bool standing = figure && figure->IsRender() && figure->GetParent() == CRoomScene::Node(root, "player%d_room_node", p);
      EXPECT_EQ(standing, look == kMember || look == kComputer);
      EXPECT_EQ(room->GetScene().DrawnPlate(p) != nullptr, look == kMember || look == kComputer);
      if (look == kComputer) {
        EXPECT_EQ(room->GetScene().Plate(p).name, "Robot");
        EXPECT_EQ(room->GetScene().Plate(p).roleCell, 1);
      }
      EXPECT_EQ(CRoomScene::IsShown(root, "recruit%d_room_node", p), look == kOpen);
    }
  }
  // The keepers stand on the map preview's pitch, not in the members' row:
  // each on his own side, as deep as the pitch.
  auto at = [&](const char* name) {
    const BrelNode* node = Scene()->GetSubNode(name);
    return node ? node->ComputeWorldMatrix().GetTranslation() : BrelVec3(0.0f, 0.0f, 0.0f);
  };
  const BrelVec3 pitch = at("m_node"), row = at("player0_room_node");
  ASSERT_GT(pitch.z, row.z + 4.0f);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const BrelVec3 keeper = at(i == 0 ? "goalkeeper0_node" : "goalkeeper1_node");
    EXPECT_NEAR(keeper.z, pitch.z, 0.01f);
    EXPECT_GT(i == 0 ? -keeper.x : keeper.x, 1.0f) << "before his own side's goal";
  }
}

// The own figure wears what the account's record says he wears: on entering,
// and a frame after he puts something on or takes it off in the room (the
// clothes pop-up changes the record, not his member record). Others wear
// their member records' looks; a shown club uniform keeps his record's.
TEST_F(RoomTest, TheOwnFigureWearsWhatHePutsOnInTheRoom) {
  // Instance ids resolve to the item ids of this table; the base look
  // fills the parts left bare.
  struct CWornResolver : CLookResolver {
    std::map<int32_t, int32_t> items{{7001, 10777}, {7002, 20555}};
    void ResolveOwned(const int32_t* owned, int32_t* slots) override {
      for (int i = 0; i < kFigurePartCount; ++i)
        if (auto it = items.find(owned[i]); it != items.end()) slots[i] = it->second;
    }
  } resolver;
  SetFigureResources(&resolver);
  uint8_t* own = w.record.m_aData;
  yb::StoreLE<uint32_t>(own, 1000);
  for (size_t i = 0; i < 12; ++i) yb::StoreLE<uint32_t>(own + 220 + 4 * i, 10000 + static_cast<uint32_t>(i));
  auto wear = [&](int part, uint32_t serial) { yb::StoreLE<uint32_t>(own + 268 + 4 * static_cast<size_t>(part), serial); };
  auto part = [&](int place, int p) {
    const CGuiCharacter* f = room->GetScene().Figure(place);
    return f ? f->GetParts()[static_cast<size_t>(p)] : 0u;
  };
  wear(0, 7001);
  gui->OpenStage(4, 0);
  gui->OpenStage(4, 3);
  Info(7, u"Room", 2, 3, 1);
  // His member record still holds the look he came with.
  RoomSlotInfo& me = w.Seat(0, 0, 100, 1000, u"Me", 1);
  me.captain = 1;
  yb::StoreLE<uint32_t>(me.block + 168, 10999);
  room->OnRoomMemberJoin(0);
  EXPECT_EQ(part(0, 0), 10777u) << "entering: the worn hair";
  EXPECT_EQ(part(0, 1), 10001u);
  // Another member wears his member record's look.
  RoomSlotInfo& other = w.Seat(1, 1, 200, 1200, u"Rob", 1);
  yb::StoreLE<uint32_t>(other.block + 168, 12345);
  room->OnRoomMemberJoin(1);
  EXPECT_EQ(part(1, 0), 12345u);
  // A frame with nothing changed keeps the figure.
  const CGuiCharacter* before = room->GetScene().Figure(0);
  CStageRoomTestAccess::Frame(*room);
  EXPECT_EQ(room->GetScene().Figure(0), before);
  struct Step {
    int part;
    uint32_t serial;
    uint32_t shown;
  };
  const Step steps[] = {{0, 0, 10000}, {2, 7002, 20555}, {2, 0, 10002}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.part);
    wear(st.part, st.serial);
    CStageRoomTestAccess::Frame(*room);
    EXPECT_EQ(part(0, st.part), st.shown);
    EXPECT_EQ(part(0, st.part == 0 ? 2 : 0), st.part == 0 ? 10002u : 10000u) << "the other parts stay";
  }
  EXPECT_EQ(part(1, 0), 12345u);
  // The club's uniform shown, or a record without his character data (no
  // base look): his member record draws him.
  own[1081] = 1;
  CStageRoomTestAccess::Frame(*room);
  EXPECT_EQ(part(0, 0), 10999u);
  own[1081] = 0;
  wear(0, 7001);
  CStageRoomTestAccess::Frame(*room);
  EXPECT_EQ(part(0, 0), 10777u);
  std::fill(own + 220, own + 268, uint8_t{0});
  CStageRoomTestAccess::Frame(*room);
  EXPECT_EQ(part(0, 0), 10999u);
  room->OnClose();
  SetFigureResources(nullptr);
}

}  // namespace
