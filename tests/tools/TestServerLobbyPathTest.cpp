// A game-level client against the loopback test server (a child process on
// a free port of 127.0.0.1): from the login through the level table, the
// account and character data, the lobby, the player lists and a room; and
// two clients (the second in a forked process) exchanging match data
// through the server's relay. Every wait is bounded in time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "Source/net/client/MOGClientSampleRecorder.h"
#include "net/transport/NetConnection.h"
#include "tools/TestServerProcess.h"

namespace {

using testserver::Count;
using testserver::kServer;
using testserver::ReadFile;

// The test server in a folder of its own.
class ServerProcess : public testserver::ServerProcess {
 public:
  ServerProcess() : testserver::ServerProcess("yb-testserver") {}
};

std::string Text64(const uint8_t* at) {
  std::u16string s;
  for (size_t i = 0; i < 32; ++i) {
    const char16_t c = yb::LoadLE<char16_t>(at + 2 * i);
    if (!c) break;
    s.push_back(c);
  }
  return yb::Utf16ToUtf8(s);
}

// The recorder with the records the lobby path delivers kept whole.
class LobbyClient : public gmtest::Recorder {
 public:
  LobbyClient() { live = true; }

  std::vector<uint8_t> account;
  std::map<uint32_t, std::vector<uint8_t>> characters;  // present blocks by id
  std::vector<uint32_t> absentCharacters;
  std::vector<uint8_t> page;
  std::vector<uint8_t> playerData;
  std::vector<std::string> events;
  std::vector<std::pair<uint32_t, std::string>> roomData;

  void OnMSG_BREL_DB2X_ACCOUNTDATA(CNetBytes r, uint32_t present) override {
    Recorder::OnMSG_BREL_DB2X_ACCOUNTDATA(r, present);
    if (present) account.assign(r.data, r.data + r.size);
  }
  void OnMSG_BREL_DB2X_CHARACTERDATA(uint32_t id, uint16_t v, CNetBytes d, uint32_t present) override {
    Recorder::OnMSG_BREL_DB2X_CHARACTERDATA(id, v, d, present);
    if (present)
      characters[id].assign(d.data, d.data + d.size);
    else
      absentCharacters.push_back(id);
  }
  void OnMSG_VORA_B2F2C_PLAYERPAGE(uint16_t channel, uint8_t pages, uint8_t index, uint8_t count,
                                   CNetBytes records) override {
    Recorder::OnMSG_VORA_B2F2C_PLAYERPAGE(channel, pages, index, count, records);
    page.assign(records.data, records.data + records.size);
  }
  void OnMSG_VORA_B2F2C_PLAYERDATA(uint8_t ok, uint32_t key, CNetBytes info) override {
    Recorder::OnMSG_VORA_B2F2C_PLAYERDATA(ok, key, info);
    playerData.assign(info.data, info.data + info.size);
  }
  void OnMSG_BREL_S2C_ROOM_INVITE(uint32_t character, uint32_t player, const char16_t* name, uint32_t channel,
                                  uint32_t room, CNetBytes record, uint16_t length) override {
    std::string e = "invite " + std::to_string(character) + " " + std::to_string(player) + " " +
                    yb::Utf16ToUtf8(name ? name : u"") + " " + std::to_string(channel) + " " + std::to_string(room) +
                    " " + std::to_string(length);
    if (record.data && record.size >= 72) e += " @70=" + std::to_string(yb::LoadLE<uint16_t>(record.data + 70));
    events.push_back(e);
  }
  void OnMSG_BREL_F2C_LOBBY_ENTER_OK() override { events.push_back("lobby entered"); }
  void OnMSG_BREL_B2F2C_LOBBY_PLAYERLIST(MOGGameLobbyPlayerInfoList* l) override {
    events.push_back("lobby players " + std::to_string(l->players.size()));
  }
  void OnMSG_BREL_B2F2C_LOBBY_ROOMLIST(MOGGameLobbyRoomInfo* l) override {
    events.push_back("lobby rooms " + std::to_string(l->rooms.size()));
  }
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(MOGGameRoomPlayerList* l) override {
    MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_PLAYERLIST(l);
    events.push_back("room players " + std::to_string(l->players.size()));
  }
  void OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(MOGPlayerInfo* p) override {
    MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_PLAYERJOIN(p);
    events.push_back("room join");
  }
  void OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes data) override {
    roomCommands.emplace_back(data.data, data.data + data.size);
  }
  std::vector<std::vector<uint8_t>> roomCommands;  // room data payloads as received
  std::vector<std::string> roomInfos;  // name, size and settings block of each room information
  void OnMSG_BREL_G2B2F2C_ROOM_ROOMINFO(const SBrelRoomInfo* info) override {
    std::string text = yb::Utf16ToUtf8(info->name) + " " + std::to_string(info->f46) + " " +
                       std::to_string(info->f48) + ":";
    for (uint32_t i = 0; i < info->data.size; ++i) text += " " + std::to_string(info->data.data[i]);
    roomInfos.push_back(text);
    events.push_back("room info");
  }
  void Queue(const CNetMessage& m) { QueueRequest(m); }
  void OnMSG_BREL_B2F2C_ROOM_USERLIMIT_UPDATE(uint16_t room, uint8_t limit) override {
    events.push_back("limit " + std::to_string(room) + " " + std::to_string(limit));
  }
  void OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(uint16_t room, uint8_t code) override {
    events.push_back("join failed " + std::to_string(room) + " " + std::to_string(code));
  }
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int) override {
    roomData.emplace_back(sender, std::string(reinterpret_cast<const char*>(data), length));
  }

  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  bool Called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }

  // Polls until done or the bound (real time) passes.
  bool PollUntil(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      UpdateNetwork();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool LogIn(uint16_t port, const char16_t* name, const char16_t* password) {
    Connect("127.0.0.1", port, 0, 3, 0, 0.7f);
    Login(name, password, nullptr);
    return PollUntil([this] { return IsLoggedIn(); });
  }
};

constexpr const char* kScenario =
    "account tester\npassword letmein\nplayer 4242\n"
    "characters 7001 -1 7003\n"
    "character 7001 name Striker exp 1200 games 10 wins 6 losses 3 draws 1 stars 500 fullstars 2 manner 47 heart 10 brain 11 "
    "leg 12 foot 13\n"
    "item 7001 90001 1201 2 100\nitem 7001 90002 1301 4 3 1 8\n"
    "coins 250\nlast_slot 2\nlevel_table 0 100 300\nclub_list on\n"
    "club 501 7001 Lions 2101 2102\nclub 502 7003 Wolves\n";

// Ends the match (room command 10) and waits for the server's result: its
// 352-byte block, or null when none came within 5 s.
const uint8_t* EndMatchForResult(LobbyClient& c) {
  const uint8_t end[] = {10, 2};
  c.SendRoomData(end, sizeof end);
  const std::vector<uint8_t>* result = nullptr;
  c.PollUntil(
      [&] {
        for (const auto& p : c.roomCommands)
          if (p.size() == 354 && p[0] == 7) result = &p;
        return result != nullptr;
      },
      5000);
  return result ? result->data() + 2 : nullptr;
}

TEST(TestServerLobbyPath, LoginToTheLobbyLists) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(kScenario));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  EXPECT_EQ(c.GetLocalPlayerId(), 4242u);

  // The level table follows the acceptance; the game then asks for the
  // account data (as the game client does on OnLevelTableLoaded).
  ASSERT_TRUE(c.PollUntil([&] { return c.Called("OnLevelTableLoaded(3)"); })) << server.Log();
  EXPECT_TRUE(c.Called("OnMSG_BREL_F2C_LOGINOK()"));
  EXPECT_TRUE(c.Called("OnMSG_BREL_S2C_VUGELIST(3,0,100,300)"));
  // With the club list, the two lists the login screen waits for: one
  // 188-byte row, the club given an emblem, as the answer to the login
  // screen's request and only then.
  c.SendMsg80AE();
  std::string clubList;
  c.PollUntil([&] {
    for (const std::string& call : c.calls)
      if (call.rfind("OnMSG_BREL_S2C_GUILDLST(", 0) == 0) clubList = call;
    return !clubList.empty();
  });
  EXPECT_EQ(clubList.rfind("OnMSG_BREL_S2C_GUILDLST(1,", 0), 0u) << clubList << server.Log();
  EXPECT_NE(clubList.find("+188)"), std::string::npos) << clubList;
  EXPECT_EQ(c.GetLevelByExp(1200), 3);
  c.SendMsg3014();
  ASSERT_TRUE(c.PollUntil([&] { return !c.account.empty(); })) << server.Log();
  ASSERT_EQ(c.account.size(), 28u);
  const int32_t expectedAccount[6] = {4242, 7001, -1, 7003, 250, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(yb::LoadLE<int32_t>(c.account.data() + 4 * i), expectedAccount[i]) << i;
  EXPECT_EQ(c.account[24], 2);  // the slot last played

  // The character screen's requests per occupied slot, and one for a
  // character of nobody's account.
  for (uint32_t id : {7001u, 7003u, 9999u}) {
    c.SendRequest3015(id);
    c.SendMsg3016(id);
  }
  ASSERT_TRUE(c.PollUntil([&] { return c.Called("OnCharacterItemListEnd(9999)"); })) << server.Log();
  ASSERT_EQ(c.characters.size(), 2u);
  EXPECT_EQ(c.absentCharacters, std::vector<uint32_t>{9999});
  const std::vector<uint8_t>& striker = c.characters[7001];
  ASSERT_EQ(striker.size(), 1096u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(striker.data()), 7001u);
  EXPECT_EQ(Text64(striker.data() + 4), "Striker");
  EXPECT_EQ(yb::LoadLE<int32_t>(striker.data() + 104), 500);   // star points
  EXPECT_EQ(yb::LoadLE<uint16_t>(striker.data() + 110), 2);    // full stars
  EXPECT_EQ(yb::LoadLE<uint32_t>(striker.data() + 116), 10u);  // games
  EXPECT_EQ(yb::LoadLE<uint32_t>(striker.data() + 120), 6u);   // wins
  EXPECT_EQ(yb::LoadLE<uint32_t>(striker.data() + 124), 3u);   // losses
  EXPECT_EQ(yb::LoadLE<uint32_t>(striker.data() + 128), 1u);   // draws
  EXPECT_EQ(yb::LoadLE<int32_t>(striker.data() + 192), 47);    // manner
  EXPECT_EQ(yb::LoadLE<uint32_t>(striker.data() + 216), 1200u);
  EXPECT_EQ(yb::LoadLE<int32_t>(striker.data() + 1056), -1);  // no club
  // The attribute groups' levels where the quest screen reads them
  // (attribute levels from 895: heart 2, brain 1, leg 6, foot 5).
  EXPECT_EQ(striker[895 + 2], 10);
  EXPECT_EQ(striker[895 + 1], 11);
  EXPECT_EQ(striker[895 + 6], 12);
  EXPECT_EQ(striker[895 + 5], 13);
  const std::vector<uint8_t>& other = c.characters[7003];
  ASSERT_EQ(other.size(), 1096u);
  EXPECT_EQ(Text64(other.data() + 4), "Char7003");
  EXPECT_EQ(yb::LoadLE<int32_t>(other.data() + 192), 50);
  // The item lists: the scenario's two items of 7001, none of 7003.
  auto from = std::find(c.calls.begin(), c.calls.end(), "OnCharacterItemListBegin(7001)");
  ASSERT_GE(std::distance(from, c.calls.end()), 4);
  EXPECT_EQ(std::vector<std::string>(from, from + 4),
            (std::vector<std::string>{"OnCharacterItemListBegin(7001)", "OnCharacterItem(7001,item#90001/0)",
                                      "OnCharacterItem(7001,item#90002/0)", "OnCharacterItemListEnd(7001)"}));
  EXPECT_TRUE(c.Called("OnCharacterItemListEnd(7003)"));

  // The lobby: channels and lobbies, then the lobby's players and rooms.
  c.SendEnterLobby();
  ASSERT_TRUE(c.PollUntil([&] { return c.Has("lobby entered"); })) << server.Log();
  ASSERT_EQ(c.GetChannelInfo().GetCount(), 1u);
  EXPECT_EQ(c.GetChannelInfo().GetDefaultChannel()->name, u"Channel One");
  EXPECT_EQ(c.GetLobbyIndex(), 1);
  c.SendJoinLobby(1);
  ASSERT_TRUE(c.PollUntil([&] { return c.Has("lobby rooms 2"); })) << server.Log();
  EXPECT_TRUE(c.Has("lobby players 2"));
  EXPECT_EQ(c.GetLobbyPlayerList().players.count(4242), 1u);
  EXPECT_EQ(c.GetLobbyRoomInfo().rooms.count(11), 1u);

  // The player list: the page of online players, then one player's data.
  c.SendMsg8043(0);
  ASSERT_TRUE(c.PollUntil([&] { return !c.page.empty(); })) << server.Log();
  EXPECT_TRUE(c.Called("OnMSG_VORA_B2F2C_PLAYERPAGE(1,1,0,1,bytes+88)")) << c.calls.back();
  EXPECT_EQ(yb::LoadLE<uint32_t>(c.page.data()), 4242u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(c.page.data() + 4), 7001u);
  EXPECT_EQ(Text64(c.page.data() + 8), "Striker");
  c.SendRequestPlayerData(4242, 7001);
  c.SendRequestPlayerData(31337, 1);
  ASSERT_TRUE(c.PollUntil([&] { return c.Called("OnMSG_VORA_B2F2C_PLAYERDATA(0,31337,bytes+464)"); })) << server.Log();
  EXPECT_TRUE(c.Called("OnMSG_VORA_B2F2C_PLAYERDATA(1,4242,bytes+464)"));

  // A room: the member list names the local player in slot 0 as captain,
  // with its character's look.
  c.SendJoinRoom(11, nullptr);
  ASSERT_TRUE(c.PollUntil([&] { return c.Has("room players 1"); })) << server.Log();
  EXPECT_EQ(c.GetLocalSlotIndex(), 0);
  const RoomSlotInfo* self = c.GetRoomSlot(0);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->playerId, 4242u);
  EXPECT_EQ(self->characterId, 7001u);
  EXPECT_EQ(self->captain, 1);
  EXPECT_EQ(self->hasLook, 1);
  EXPECT_EQ(yb::LoadLE<uint32_t>(self->block), 7001u);  // the block opens with the character number
  EXPECT_EQ(Text64(self->block + 4), "Striker");
  EXPECT_EQ(c.GetPeers().count(4242), 1u);

  // A second club list would hold the login screen's count of two lists.
  EXPECT_EQ(std::count_if(c.calls.begin(), c.calls.end(),
                          [](const std::string& call) { return call.rfind("OnMSG_BREL_S2C_GUILDLST(", 0) == 0; }),
            1);
  const std::string log = server.Log();
  EXPECT_NE(log.find("character 9999 is not of account \"tester\""), std::string::npos) << log;
  EXPECT_EQ(log.find("letmein"), std::string::npos);
  c.Connection()->Close();
}

// The user list of a channel: the clients that joined that channel and the
// characters held on line without a client, told with the asker's channel
// number (the list drops a page of another channel); a client in no
// channel is left out.
TEST(TestServerLobbyPath, ThePlayerPageListsTheAskersChannel) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) +
                           "extra_account third pass3 9501 -1 -1\ncharacter 9501 name Rover exp 2200 sex 1\n"
                           "on_line 9501\n"));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  c.SendEnterLobby();
  ASSERT_TRUE(c.PollUntil([&] { return c.Has("lobby entered"); })) << server.Log();
  c.SendJoinLobby(3);
  ASSERT_TRUE(c.PollUntil([&] { return c.Has("lobby rooms 2"); })) << server.Log();
  c.SendMsg8043(0);
  ASSERT_TRUE(c.PollUntil([&] { return !c.page.empty(); })) << server.Log();
  EXPECT_TRUE(c.Called("OnMSG_VORA_B2F2C_PLAYERPAGE(3,1,0,2,bytes+176)")) << c.calls.back();
  ASSERT_EQ(c.page.size(), 176u);
  struct Row {
    uint32_t key, character;
    const char* name;
    uint8_t sex;
    uint32_t experience;
  };
  const Row rows[] = {{4242, 7001, "Striker", 1, 1200}, {9501, 9501, "Rover", 1, 2200}};
  for (size_t i = 0; i < 2; ++i) {
    const uint8_t* r = c.page.data() + 88 * i;
    EXPECT_EQ(yb::LoadLE<uint32_t>(r), rows[i].key) << i;
    EXPECT_EQ(yb::LoadLE<uint32_t>(r + 4), rows[i].character) << i;
    EXPECT_EQ(Text64(r + 8), rows[i].name) << i;
    EXPECT_EQ(r[72], rows[i].sex) << i;
    EXPECT_EQ(yb::LoadLE<uint32_t>(r + 84), rows[i].experience) << i;
  }
  // The held character's data by its row's key.
  c.SendRequestPlayerData(9501, 9501);
  ASSERT_TRUE(c.PollUntil([&] { return !c.playerData.empty(); })) << server.Log();
  EXPECT_TRUE(c.Called("OnMSG_VORA_B2F2C_PLAYERDATA(1,9501,bytes+464)")) << c.calls.back();
  EXPECT_EQ(yb::LoadLE<uint32_t>(c.playerData.data()), 9501u);
  // Out of the channel the asker is in none: only the held character.
  c.page.clear();
  c.SendLeaveToChannel();
  c.SendMsg8043(0);
  ASSERT_TRUE(c.PollUntil([&] { return !c.page.empty(); })) << server.Log();
  EXPECT_TRUE(c.Called("OnMSG_VORA_B2F2C_PLAYERPAGE(0,1,0,1,bytes+88)")) << c.calls.back();
  EXPECT_EQ(yb::LoadLE<uint32_t>(c.page.data()), 9501u);
  c.Connection()->Close();
}

TEST(TestServerLobbyPath, CharactersAreCreatedIntoTheEmptySlotAndDeleted) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(kScenario));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  std::vector<uint8_t> request(200, 0);
  request[0] = 'Z';
  c.SendCreateCharacter(request.data(), 200);
  ASSERT_TRUE(c.PollUntil([&] { return c.Called("OnMSG_BREL_DB2F2C_CREATECHARACTER_OK(5001)") && !c.account.empty(); }))
      << server.Log();
  EXPECT_EQ(yb::LoadLE<int32_t>(c.account.data() + 8), 5001);  // the empty middle slot
  // Born on the day it was made (the scenario's own share 2000-01-01), a
  // day either side of the request should the date turn meanwhile.
  std::vector<std::string> days;
  for (int d : {0, -1}) {
    const std::time_t t = std::time(nullptr) + d * 86400;
    std::tm day{};
    gmtime_r(&t, &day);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    days.emplace_back(text);
  }
  c.SendRequest3015(5001);
  c.SendRequest3015(7001);
  ASSERT_TRUE(c.PollUntil([&] { return c.characters.count(5001) && c.characters.count(7001); })) << server.Log();
  const std::string born(reinterpret_cast<const char*>(c.characters[5001].data() + 68));
  EXPECT_TRUE(born == days[0] || born == days[1]) << born;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.characters[7001].data() + 68)), "2000-01-01");
  c.account.clear();
  c.SendCreateCharacter(request.data(), 200);  // no slot left
  ASSERT_TRUE(c.PollUntil([&] { return c.Called("OnMSG_BREL_DB2F2C_CREATECHARACTER_ERROR(2)"); })) << server.Log();
  c.SendDeleteCharacter(7001);
  ASSERT_TRUE(c.PollUntil([&] { return c.Called("OnMSG_BREL_DB2F2C_DELETECHARACTER_OK(7001)") && !c.account.empty(); }))
      << server.Log();
  EXPECT_EQ(yb::LoadLE<int32_t>(c.account.data() + 4), -1);
  c.SendDeleteCharacter(7001);  // not the account's any more
  ASSERT_TRUE(c.PollUntil([&] { return c.Called("OnMSG_BREL_DB2F2C_DELETECHARACTER_ERROR(7001,1)"); })) << server.Log();
}

TEST(TestServerLobbyPath, SecondLoginOfAnAccountIsRefused) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(kScenario));
  const pid_t child = fork();
  if (child == 0) {
    // The first login, kept open until the parent has tried.
    int status = 1;
    {
      LobbyClient first;
      if (first.LogIn(server.port, u"tester", u"letmein")) {
        status = 0;
        first.PollUntil([] { return false; }, 1500);
      }
      first.Connection()->Close();
    }
    _exit(status);
  }
  ASSERT_GT(child, 0);
  // Wait until the server has accepted the child's login.
  for (int i = 0; i < 500 && Count(server.Log(), "login accepted") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    LobbyClient second;
    second.Connect("127.0.0.1", server.port, 0, 3, 0, 0.7f);
    second.Login(u"tester", u"letmein", nullptr);
    EXPECT_TRUE(second.PollUntil([&] { return second.Called("OnLoginError(1)"); }, 3000)) << server.Log();
    EXPECT_FALSE(second.IsLoggedIn());
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(server.Log().find("is logged in already"), std::string::npos) << server.Log();
}

// The second client of the relay test: logs in, joins room 11 and answers
// each piece of match data with "echo:" and what it got, to its sender
// only. It ends a second after the last piece (10 s at most); exit status
// 0 when it echoed something.
// Keeps the client polled while the forked member ends, for at most
// `ticks` ticks of 10 ms; one that does not end is killed. Its wait status.
int WaitForChild(LobbyClient& c, pid_t child, int ticks) {
  int status = -1;
  for (int i = 0; i < ticks && waitpid(child, &status, WNOHANG) == 0; ++i) {
    c.UpdateNetwork();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  return status;
}

int RunEchoClient(uint16_t port) {
  LobbyClient c;
  if (!c.LogIn(port, u"second", u"pass2")) return 2;
  c.SendJoinRoom(11, nullptr);
  size_t answered = 0;
  auto last = std::chrono::steady_clock::now();
  const auto end = last + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    c.UpdateNetwork();
    for (; answered < c.roomData.size(); ++answered) {
      const auto& [sender, data] = c.roomData[answered];
      const std::string echo = "echo:" + data;
      c.SendMatchDataTo(sender, reinterpret_cast<const uint8_t*>(echo.data()), static_cast<uint32_t>(echo.size()));
      last = std::chrono::steady_clock::now();
    }
    if (answered > 0 && std::chrono::steady_clock::now() - last > std::chrono::seconds(1)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  c.PollUntil([] { return false; }, 100);  // the last echoes leave
  c.Connection()->Close();
  return answered > 0 ? 0 : 1;
}

// The invited side: logs in and waits for one invitation, which must carry
// the inviter's name, the channel, the room and the 80-byte record.
int RunInvitedClient(uint16_t port) {
  LobbyClient c;
  if (!c.LogIn(port, u"second", u"pass2")) return 2;
  // Addressed to its own character and player id (whichever login came first).
  const std::string want = "invite 8001 " + std::to_string(c.GetLocalPlayerId()) + " Striker 1 11 80 @70=11";
  const bool invited = c.PollUntil([&] {
    for (const std::string& e : c.events)
      if (e.rfind("invite ", 0) == 0) return true;
    return false;
  }, 8000);
  c.Connection()->Close();
  if (!invited) return 3;
  return c.Has(want) ? 0 : 4;
}

// An invitation (0x1075) reaches the invited character's client as 0x1076;
// one for a character without a client is only logged.
TEST(TestServerLobbyPath, AnInvitationReachesTheInvitedCharactersClient) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) + "extra_account second pass2 8001 -1 -1\n"));
  const pid_t child = fork();
  if (child == 0) _exit(RunInvitedClient(server.port));
  ASSERT_GT(child, 0);
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  ASSERT_TRUE(c.PollUntil([&] { return Count(server.Log(), "login accepted") >= 2; })) << server.Log();
  std::vector<uint8_t> record(80, 0);
  yb::StoreLE<uint16_t>(record.data() + 70, 11);
  c.SendRoomInvite(9999, 1, 11, record.data(), 80);
  c.SendRoomInvite(8001, 1, 11, record.data(), 80);
  const int status = WaitForChild(c, child, 4000);
  const std::string log = server.Log();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status) << log;
  EXPECT_EQ(Count(log, "invitation from 7001 to room 11 for 9999: no client of that character"), 1u) << log;
  EXPECT_EQ(Count(log, "invitation from 7001 to room 11 sent to 8001 on channel 1"), 1u) << log;
  c.Connection()->Close();
}

TEST(TestServerLobbyPath, MatchDataIsRelayedBetweenTheClientsOfARoom) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  // Every third relayed message is lost and each is held back 40 ms: the
  // sender repeats until the echo arrives.
  ASSERT_TRUE(server.Start(std::string(kScenario) +
                           "extra_account second pass2 8001 -1 -1\nrelay_drop_every 3\nrelay_delay 40\n"));
  const pid_t child = fork();
  if (child == 0) _exit(RunEchoClient(server.port));
  ASSERT_GT(child, 0);

  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  c.SendJoinRoom(11, nullptr);
  // Both sit in the room (whoever came first): two members, two peers.
  ASSERT_TRUE(c.PollUntil([&] { return c.GetOccupiedCount() == 2 && c.GetPeers().size() == 2; })) << server.Log();
  uint32_t other = 0;
  for (const auto& [id, peer] : c.GetPeers())
    if (id != c.GetLocalPlayerId()) other = id;
  ASSERT_NE(other, 0u);
  EXPECT_EQ(c.GetPeers().at(other).route, 0);  // no direct route: relayed

  // A forged sender and an addressee outside the room are dropped.
  for (uint32_t forged : {c.GetLocalPlayerId() + 100, c.GetLocalPlayerId()}) {
    CNetMessage m(0x3012);
    m.AppendLE<uint32_t>(forged);
    m.AppendLE<uint32_t>(forged == c.GetLocalPlayerId() ? 31337u : other);
    m.AppendLE<uint32_t>(0);
    m.AppendLE<uint32_t>(0);
    c.Connection()->Send(m);
  }

  const std::string payload = "frame 1 of " + std::to_string(c.GetLocalPlayerId());
  const auto start = std::chrono::steady_clock::now();
  auto lastSend = start - std::chrono::seconds(1);
  const bool echoed = c.PollUntil(
      [&] {
        for (const auto& [sender, data] : c.roomData)
          if (sender == other && data == "echo:" + payload) return true;
        if (std::chrono::steady_clock::now() - lastSend > std::chrono::milliseconds(50)) {
          EXPECT_TRUE(c.SendMatchData(reinterpret_cast<const uint8_t*>(payload.data()),
                                      static_cast<uint32_t>(payload.size()), 1));
          lastSend = std::chrono::steady_clock::now();
        }
        return false;
      },
      8000);
  const auto roundTrip = std::chrono::steady_clock::now() - start;
  const int status = WaitForChild(c, child, 1200);
  const std::string log = server.Log();
  ASSERT_TRUE(echoed) << log;
  EXPECT_GE(roundTrip, std::chrono::milliseconds(80));  // two relayed hops of 40 ms
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  for (const auto& [sender, data] : c.roomData) EXPECT_EQ(sender, other);
  EXPECT_GE(Count(log, "relay: dropped match data"), 1u) << log;
  EXPECT_EQ(Count(log, "naming player " + std::to_string(c.GetLocalPlayerId() + 100)), 1u) << log;
  EXPECT_EQ(Count(log, " to 31337 outside its room dropped"), 1u) << log;
  c.Connection()->Close();
}

}  // namespace

namespace {

// The room data of a server-paced match: the set-up and the start with the
// seed, then frame bundles (kind 2) of every member's commands, written as
// text so that two clients' views compare.
std::string Describe(const std::vector<std::vector<uint8_t>>& payloads) {
  std::string out;
  for (const auto& p : payloads) {
    if (p.empty() || p[0] != 2) {
      out += "kind " + std::to_string(p.empty() ? -1 : p[0]) + ";";
      continue;
    }
    out += "bundle";
    for (size_t at = 2; at + 2 <= p.size();) {
      const uint16_t header = yb::LoadLE<uint16_t>(p.data() + at);
      at += 2;
      for (int g = 0; g < (header & 0xFF) && at + 2 <= p.size(); ++g) {
        const uint16_t n = yb::LoadLE<uint16_t>(p.data() + at);
        at += 2;
        out += " slot" + std::to_string(header >> 8) + ":";
        for (uint16_t i = 0; i < n && at < p.size(); ++i, ++at) out += std::to_string(p[at]) + ",";
      }
    }
    out += ";";
  }
  return out;
}

// One member of the server-paced match: joins room 11, sends one match
// command {30, 3, mark} and a frame marker once the match has started, and
// returns when the bundles held both members' commands (10 s at most).
bool PlayServerPacedMatch(LobbyClient& c, uint16_t port, const char16_t* name, const char16_t* password, uint8_t mark,
                          uint8_t otherMark) {
  if (!c.LogIn(port, name, password)) return false;
  c.SendJoinRoom(11, nullptr);
  auto started = [&] {
    for (const auto& p : c.roomCommands)
      if (!p.empty() && p[0] == 4) return true;
    return false;
  };
  if (!c.PollUntil(started, 10000)) return false;
  const uint8_t commands[] = {30, 3, mark, 0, 2};
  c.SendRoomData(commands, sizeof commands);
  const std::string own = ":30,3," + std::to_string(mark) + ",0,2,",
                    other = ":30,3," + std::to_string(otherMark) + ",0,2,";
  return c.PollUntil(
      [&] {
        const std::string d = Describe(c.roomCommands);
        return d.find(own) != std::string::npos && d.find(other) != std::string::npos;
      },
      10000);
}

TEST(TestServerLobbyPath, ServerPacedMatchBundlesEveryMembersCommands) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) +
                           "extra_account second pass2 8001 -1 -1\nmatch_start 2\nmatch_seed 12345\nframe_tick 30\n"));
  const std::string childView = server.Dir() + "/child.txt";
  const pid_t child = fork();
  if (child == 0) {
    int status = 1;
    {
      LobbyClient c;
      if (PlayServerPacedMatch(c, server.port, u"second", u"pass2", 'B', 'A')) {
        std::ofstream(childView) << Describe(c.roomCommands);
        status = 0;
      }
      c.PollUntil([] { return false; }, 300);  // the parent finishes its own
      c.Connection()->Close();
    }
    _exit(status);
  }
  ASSERT_GT(child, 0);
  LobbyClient c;
  const bool played = PlayServerPacedMatch(c, server.port, u"tester", u"letmein", 'A', 'B');
  // A command whose length byte is below 2 is refused; command 10 ends the
  // match, after which nothing more is bundled.
  const uint8_t bad[] = {30, 1, 0};
  c.SendRoomData(bad, sizeof bad);
  const uint8_t end[] = {10, 2};
  c.SendRoomData(end, sizeof end);
  c.PollUntil([&] { return Count(server.Log(), "ended the match") == 1; }, 3000);
  c.PollUntil([] { return false; }, 100);
  const size_t payloads = c.roomCommands.size();
  const uint8_t late[] = {30, 3, 'Z', 0, 2};
  c.SendRoomData(late, sizeof late);
  c.PollUntil([] { return false; }, 200);
  const int status = WaitForChild(c, child, 1200);
  const std::string log = server.Log();
  ASSERT_TRUE(played) << Describe(c.roomCommands) << "\n" << log;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  ASSERT_GE(c.roomCommands.size(), 3u);
  // Set-up {3, _, seed, 0} and start {4, _, seed, peer-to-peer 0}.
  EXPECT_EQ(c.roomCommands[0], (std::vector<uint8_t>{3, 0, 0x39, 0x30, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(c.roomCommands[1], (std::vector<uint8_t>{4, 0, 0x39, 0x30, 0, 0, 0}));
  // Both members saw the same room data, up to the end of the match.
  std::vector<std::vector<uint8_t>> untilEnd(c.roomCommands.begin(),
                                             c.roomCommands.begin() + static_cast<long>(payloads));
  const std::string parentView = Describe(untilEnd);
  EXPECT_NE(parentView.find(":10,2,"), std::string::npos) << parentView;
  ASSERT_NE(ReadFile(childView).find("bundle"), std::string::npos) << ReadFile(childView);
  EXPECT_EQ(parentView.substr(0, ReadFile(childView).size()), ReadFile(childView));
  EXPECT_EQ(c.roomCommands.size(), payloads) << "bundled after the match ended";
  EXPECT_NE(log.find("room 11: the match starts (seed 12345)"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "with a bad command at 0 dropped"), 1u) << log;
  c.Connection()->Close();
}

// The main job's kind of match: one client alone in a room, the start a
// while after it sat down, and a frame bundle every tick even without
// anyone's commands (one frame marker of the first member).
TEST(TestServerLobbyPath, ALoneClientsMatchStartsLateAndTicksWithoutCommands) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) +
                           "match_start 1\nmatch_start_delay 400\nframe_clock on\nframe_tick 20\nmatch_seed 7\n"));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  c.SendJoinRoom(11, nullptr);
  const auto joined = std::chrono::steady_clock::now();
  ASSERT_TRUE(c.PollUntil([&] { return !c.roomCommands.empty(); }, 5000)) << server.Log();
  EXPECT_GE(std::chrono::steady_clock::now() - joined, std::chrono::milliseconds(350));
  EXPECT_EQ(c.roomCommands[0][0], 3);  // the set-up, then the start
  ASSERT_TRUE(c.PollUntil([&] { return c.roomCommands.size() >= 5; }, 5000)) << server.Log();
  EXPECT_EQ(c.roomCommands[1][0], 4);
  const std::vector<uint8_t> tick = {2, 0, 1, 0, 2, 0, 0, 2};
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(c.roomCommands[i], tick) << i;
  c.Connection()->Close();
}

// The result after the match carries the goals the members' counted
// events told: a goal counts for the scorer's side (even slots side 0), an
// own goal for the other, a copy of the same event (the same scorer and
// frame, as another member sends it) once; the computer players on the
// empty seats get the rows after the members'.
TEST(TestServerLobbyPath, TheResultCarriesTheReportedGoals) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) +
                           "match_start 1\nframe_clock on\nframe_tick 20\nmatch_seed 7\nmatch_result on\nroom_mode 1\n"
                           "goods 1 1202 2 0 90000 7\ncharacter 7001 stars 90000\n"));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  c.SendJoinRoom(11, nullptr);
  ASSERT_TRUE(c.PollUntil([&] { return c.roomCommands.size() >= 3; }, 5000)) << server.Log();
  // The event's kind in the high half of its frame word (0: a goal).
  auto event = [&](uint8_t command, uint32_t scorer, int32_t value, uint32_t kindAndFrame) {
    uint8_t d[14] = {command, 14};
    yb::StoreLE<uint32_t>(d + 2, scorer);
    yb::StoreLE<int32_t>(d + 6, value);
    yb::StoreLE<uint32_t>(d + 10, kindAndFrame);
    c.SendRoomData(d, sizeof d);
  };
  constexpr uint32_t kComputer = 0x7E000000;
  event(22, 4242, 1, 100);           // the member in slot 0: side 0
  event(23, kComputer + 1, 1, 200);  // the computer in slot 1: side 1
  event(22, kComputer + 1, 1, 200);  // the same goal again
  event(23, kComputer + 2, 0, 300);  // an own goal of slot 2: side 1
  event(23, kComputer + 3, 1, 1u << 16 | 310);  // kind 1, an assist: no goal
  const uint8_t* b = EndMatchForResult(c);
  ASSERT_NE(b, nullptr) << server.Log();
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 2), 1);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 4), 2);
  const int32_t ids[6] = {4242, int32_t(kComputer + 1), int32_t(kComputer + 2), int32_t(kComputer + 3),
                          int32_t(kComputer + 4), int32_t(kComputer + 5)};
  const int16_t goals[6] = {1, 1, 0, 0, 0, 0};
  const uint8_t outcome[6] = {1, 0, 1, 0, 1, 0};  // side 1 won: 0 a win, 1 a loss
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(yb::LoadLE<int32_t>(b + 16 + 4 * row), ids[row]) << row;
    EXPECT_EQ(yb::LoadLE<int16_t>(b + 40 + 2 * row), goals[row]) << row;
    EXPECT_EQ(b[338 + row], outcome[row]) << row;
    // Star points gained: the member's loss gives 150 and his first place
    // as attacker the shipped table's 300 (mode 1, six players); the
    // computers none.
    EXPECT_EQ(yb::LoadLE<int32_t>(b + 64 + 4 * row), row == 0 ? 150 + 300 : 0) << row;
    // The grade by the player award's value (B from 100, D below 50).
    EXPECT_EQ(b[268 + row], row == 0 || row == 1 || row == 3 ? 2 : 4) << row;
    // A loss's quarter of the default rewards for the member, nothing for
    // the computers; no new level of the scenario's table.
    EXPECT_EQ(yb::LoadLE<int16_t>(b + 148 + 2 * row), row == 0 ? 24 / 4 : 0) << row;
    EXPECT_EQ(yb::LoadLE<int16_t>(b + 160 + 2 * row), row == 0 ? 48 / 4 : 0) << row;
    EXPECT_EQ(yb::LoadLE<int16_t>(b + 256 + 2 * row), 0) << row;
  }
  // The club's rewards by side: the loser's quarter, the winner's whole.
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 6), 30 / 4);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 8), 30);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 10), 120 / 4);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 12), 120);
  // The awards from what the rows did: the two scorers (a tie goes to the
  // earlier row), the one assister and nobody for the defender; the best
  // player's 50 for the win puts the winning side's scorer and assister
  // ahead of the losing side's scorer, and gives nothing to a row that did
  // nothing.
  const struct {
    size_t valueAt, firstAt;
    int16_t value[6];
    int16_t first, second;
  } awards[] = {{274, 322, {100, 100, 0, 0, 0, 0}, 0, 1},
                {286, 326, {0, 0, 0, 100, 0, 0}, 3, -1},
                {298, 324, {0, 0, 0, 0, 0, 0}, -1, -1},
                {310, 328, {100, 150, 0, 150, 0, 0}, 1, 3}};
  for (const auto& a : awards) {
    EXPECT_EQ(yb::LoadLE<int16_t>(b + a.firstAt), a.first) << a.firstAt;
    EXPECT_EQ(yb::LoadLE<int16_t>(b + a.firstAt + 8), a.second) << a.firstAt;
    for (int row = 0; row < 6; ++row)
      EXPECT_EQ(yb::LoadLE<int16_t>(b + a.valueAt + 2 * row), a.value[row]) << a.valueAt << " row " << row;
  }
  EXPECT_NE(server.Log().find("the result goes out (goals 1:2)"), std::string::npos) << server.Log();
  // The record asked for on the way back carries them.
  c.characters.clear();
  c.SendRequest3015(7001);
  ASSERT_TRUE(c.PollUntil([&] { return c.characters.count(7001) != 0; })) << server.Log();
  const uint8_t* record = c.characters[7001].data();
  EXPECT_EQ(yb::LoadLE<int32_t>(record + 104), 90000 + 150 + 300);
  // The match counts in the record: a game more, lost, with the goal scored.
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 116), 10u + 1);  // games
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 120), 6u);       // wins
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 124), 3u + 1);   // losses
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 128), 1u);       // draws
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 144), 1u);       // goals
  // The shop charges the same balance: what the match gave stays after a
  // purchase, in the shop's answer and in the next record.
  c.SendBuyItem(1, 1202, 101, 0, 7);
  ASSERT_TRUE(c.PollUntil([&] { return server.Log().find("bought 1202 for 90000") != std::string::npos; })) << server.Log();
  EXPECT_NE(server.Log().find("(currency 0, balance 450)"), std::string::npos) << server.Log();
  c.characters.clear();
  c.SendRequest3015(7001);
  ASSERT_TRUE(c.PollUntil([&] { return c.characters.count(7001) != 0; })) << server.Log();
  EXPECT_EQ(yb::LoadLE<int32_t>(c.characters[7001].data() + 104), 150 + 300);
  c.Connection()->Close();
}

// A room of one plays on more seats than its member limit: a co-op room on
// its mode's places (mode 18: the member on 0, the client's computer on the
// open person's place 1, the room's own on 2 and 3), any other against
// computers on every seat. Their goals count, under the rows of the ids the
// client gave them.
TEST(TestServerLobbyPath, ARoomOfOnesComputerPlayersGoalsCount) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  constexpr int32_t kSeat = 0x7E000000;  // the client's computer on an empty seat
  constexpr int32_t kRoom = 0x7D000000;  // a co-op room's own, by AI place
  const struct {
    bool coop;
    std::vector<std::pair<int32_t, uint32_t>> goals;  // scorer, frame
    int16_t side0, side1;
    std::vector<int32_t> rows;
  } cases[] = {
      {true, {{4242, 100}, {kSeat + 1, 200}, {kSeat + 1, 300}, {kRoom + 2, 400}, {kRoom + 3, 500}}, 2, 3,
       {4242, kSeat + 1, kRoom + 2, kRoom + 3, 0, 0}},
      {false, {{kSeat + 5, 100}, {kSeat + 2, 200}}, 1, 1, {4242, kSeat + 1, kSeat + 2, kSeat + 3, kSeat + 4, kSeat + 5}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.coop ? "co-op room" : "room for one");
    ServerProcess server;
    ASSERT_TRUE(server.Start(std::string(kScenario) + "frame_tick 20\nmatch_seed 7\nmatch_result on\n" +
                             (t.coop ? "open_room 39500 18 1 1 Co-op Practice\n" : "")));
    LobbyClient c;
    ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
    if (t.coop)
      c.SendJoinRoom(39500, nullptr);
    else
      c.SendRoomRequest(u"Solo", u"", 1, 6, 0x0203);
    ASSERT_TRUE(c.PollUntil([&] { return !c.roomCommands.empty(); }, 5000)) << server.Log();
    const uint8_t ready[] = {12, 2};
    c.SendRoomData(ready, sizeof ready);
    ASSERT_TRUE(c.PollUntil([&] { return server.Log().find("the match starts") != std::string::npos; }, 5000))
        << server.Log();
    for (const auto& [scorer, frame] : t.goals) {
      uint8_t d[14] = {22, 14};
      yb::StoreLE<int32_t>(d + 2, scorer);
      yb::StoreLE<int32_t>(d + 6, 1);
      yb::StoreLE<uint32_t>(d + 10, frame);
      c.SendRoomData(d, sizeof d);
    }
    const uint8_t* b = EndMatchForResult(c);
    ASSERT_NE(b, nullptr) << server.Log();
    EXPECT_EQ(yb::LoadLE<int16_t>(b + 2), t.side0) << server.Log();
    EXPECT_EQ(yb::LoadLE<int16_t>(b + 4), t.side1) << server.Log();
    for (int row = 0; row < 6; ++row) EXPECT_EQ(yb::LoadLE<int32_t>(b + 16 + 4 * row), t.rows[row]) << row;
    c.Connection()->Close();
  }
}

// A match nobody scored in is a draw for every row (outcome 2, the draw's
// star points and a draw in the record), and with nothing done no award
// names a row; the draw gives half the scenario's rewards, and the
// member's experience passing a threshold of the level table names the
// level reached.
TEST(TestServerLobbyPath, AGoallessMatchIsADrawWithoutAwards) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) +
                           "match_start 1\nframe_clock on\nframe_tick 20\nmatch_seed 7\nmatch_result on\n"
                           "character 7001 exp 280\nmatch_rewards 40 100 20 60\n"));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  c.SendJoinRoom(11, nullptr);
  ASSERT_TRUE(c.PollUntil([&] { return c.roomCommands.size() >= 3; }, 5000)) << server.Log();
  const uint8_t* b = EndMatchForResult(c);
  ASSERT_NE(b, nullptr) << server.Log();
  for (int row = 0; row < 6; ++row) EXPECT_EQ(b[338 + row], 2) << row;
  EXPECT_EQ(yb::LoadLE<int32_t>(b + 64), 300);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(b[268 + row], 4) << row;  // grade D: nothing done
  for (size_t at : {6, 8}) EXPECT_EQ(yb::LoadLE<int16_t>(b + at), 20) << at;
  for (size_t at : {10, 12}) EXPECT_EQ(yb::LoadLE<int16_t>(b + at), 50) << at;
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 148), 10);
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 160), 30);
  // 280 + the draw's 40 passes the table's 300: level 3.
  EXPECT_EQ(yb::LoadLE<int16_t>(b + 256), 3);
  for (size_t at = 322; at <= 336; at += 2) EXPECT_EQ(yb::LoadLE<int16_t>(b + at), -1) << at;
  for (size_t at = 274; at < 322; at += 2) EXPECT_EQ(yb::LoadLE<int16_t>(b + at), 0) << at;
  c.characters.clear();
  c.SendRequest3015(7001);
  ASSERT_TRUE(c.PollUntil([&] { return c.characters.count(7001) != 0; })) << server.Log();
  const uint8_t* record = c.characters[7001].data();
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 116), 10u + 1);  // games
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 120), 6u);       // wins
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 124), 3u);       // losses
  EXPECT_EQ(yb::LoadLE<uint32_t>(record + 128), 1u + 1);   // draws
  c.Connection()->Close();
}

// The single-player room: the client makes a room for one with its
// settings block (map, game type), gets the room information with that
// block before the join completes (kind 6), readies, and the lone member's
// match is set up. A settings length past the message refuses the room.
TEST(TestServerLobbyPath, ARoomForOneStartsWhenItsMakerIsReady) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) + "match_seed 99\n"));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  c.SendRoomRequest(u"Mission", u"", 1, 6, 0x0203);
  ASSERT_TRUE(c.PollUntil([&] { return !c.roomCommands.empty(); }, 5000)) << server.Log();
  ASSERT_EQ(c.roomInfos.size(), 1u);
  EXPECT_EQ(c.roomInfos[0], "Mission 1000 1: 6 0 3 2");
  EXPECT_EQ(c.roomCommands[0][0], 5);  // the seats, then the join complete
  EXPECT_EQ(c.roomCommands[1], (std::vector<uint8_t>{6, 0}));
  const uint8_t ready[] = {12, 2};
  c.SendRoomData(ready, sizeof ready);
  const std::vector<uint8_t> setUp = {3, 0, 99, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(c.PollUntil(
      [&] { return std::find(c.roomCommands.begin(), c.roomCommands.end(), setUp) != c.roomCommands.end(); }, 5000))
      << server.Log();
  // A settings length past the end of the message refuses the room.
  CNetMessage bad(0x3006);
  bad.AppendZeros(136);
  bad.AppendLE<uint32_t>(50);
  bad.AppendZeros(10);
  c.Queue(bad);
  ASSERT_TRUE(c.PollUntil([&] { return c.Has("join failed 0 2"); }, 5000)) << server.Log();
  EXPECT_NE(server.Log().find("room request of 150 bytes dropped"), std::string::npos) << server.Log();
  c.Connection()->Close();
}

// A join by a typed number: a number that names no room (none was made
// as 1000) is refused as a room that does not exist (code 4); one the
// server keeps (a room of the lobby's list, a page's own room) is joined.
TEST(TestServerLobbyPath, AJoinByNumberFindsOnlyARoomThatIsThere) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(kScenario));
  LobbyClient c;
  ASSERT_TRUE(c.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  const struct {
    uint16_t room;
    bool there;
  } cases[] = {{999, false}, {12, true}, {1000, false}, {100, true}, {0, false}, {356, false}};
  for (const auto& t : cases) {
    SCOPED_TRACE("room " + std::to_string(t.room));
    c.events.clear();
    c.SendJoinRoom(t.room, nullptr);
    if (t.there) {
      ASSERT_TRUE(c.PollUntil([&] { return c.Has("room players 1"); })) << server.Log();
      EXPECT_FALSE(c.Has("join failed 4 0"));
    } else {
      ASSERT_TRUE(c.PollUntil([&] { return c.Has("join failed 4 0"); })) << server.Log();
      EXPECT_FALSE(c.Has("room players 1"));
    }
  }
  // The refused numbers made no room.
  EXPECT_EQ(Count(server.Log(), "does not exist"), 4u) << server.Log();
  EXPECT_EQ(server.Log().find("joined room 999"), std::string::npos) << server.Log();
  c.Connection()->Close();
}

// The member of the limit test (a forked process): joins the captain's
// room 1000 once told it is made, asks for a limit of 2 himself, and waits
// until the captain's limit of 2 is told to him (15 s at most).
int RunLimitMember(uint16_t port, const std::string& made) {
  LobbyClient c;
  if (!c.LogIn(port, u"second", u"pass2")) return 2;
  if (!c.PollUntil([&] { return std::filesystem::exists(made); }, 15000)) return 3;
  c.SendJoinRoom(1000, nullptr);
  if (!c.PollUntil([&] { return c.GetOccupiedCount() >= 2; }, 15000)) return 4;
  const uint8_t command[] = {18, 3, 2};
  c.SendRoomData(command, sizeof command);
  const bool told = c.PollUntil([&] { return c.Has("limit 1000 2"); }, 15000);
  c.Connection()->Close();
  return told ? 0 : 5;
}

// The captain's member limit (room command 18) of a made room: a size the
// room's members fit in is told to every member; a size below the members,
// outside 1 to 6, from a member who is not the captain, or for a co-op room
// (whose size follows its mode) is refused and the limit kept.
TEST(TestServerLobbyPath, TheCaptainsMemberLimitIsToldOrRefused) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  ServerProcess server;
  ASSERT_TRUE(server.Start(std::string(kScenario) + "extra_account second pass2 8001 -1 -1\n"));
  const pid_t child = fork();
  const std::string made = server.Dir() + "/made";
  if (child == 0) _exit(RunLimitMember(server.port, made));
  ASSERT_GT(child, 0);
  LobbyClient captain;
  ASSERT_TRUE(captain.LogIn(server.port, u"tester", u"letmein")) << server.Log();
  captain.SendRoomRequest(u"Four", u"", 4, 3, 1);
  ASSERT_TRUE(captain.PollUntil([&] { return captain.roomInfos.size() == 1; })) << server.Log();
  std::ofstream(made) << "1";
  ASSERT_TRUE(captain.PollUntil([&] { return captain.GetOccupiedCount() == 2; }, 15000)) << server.Log();
  auto logged = [&](const std::string& line) {
    return captain.PollUntil([&] { return server.Log().find(line) != std::string::npos; });
  };
  EXPECT_TRUE(logged("member limit 2 from slot 1 refused: not the captain")) << server.Log();
  auto limit = [&](uint8_t size) {
    const uint8_t command[] = {18, 3, size};
    captain.SendRoomData(command, sizeof command);
  };
  for (const auto& [size, line] : {std::pair<uint8_t, const char*>{1, "member limit 1 from slot 0 refused: below the members"},
                                   {7, "member limit 7 from slot 0 refused: no room size"}}) {
    limit(size);
    EXPECT_TRUE(logged(line)) << line << "\n" << server.Log();
  }
  limit(2);
  EXPECT_TRUE(captain.PollUntil([&] { return captain.Has("limit 1000 2"); })) << server.Log();
  const int status = WaitForChild(captain, child, 2000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server.Log();
  // Only the accepted size was told.
  EXPECT_EQ(std::count_if(captain.events.begin(), captain.events.end(),
                          [](const std::string& e) { return e.rfind("limit", 0) == 0; }),
            1);

  // A co-op room keeps its size.
  captain.SendLeaveRoom();
  ASSERT_TRUE(logged("player 4242 left room 1000")) << server.Log();
  captain.SendRoomRequest(u"Coop", u"", 3, 3, 16);
  ASSERT_TRUE(captain.PollUntil([&] { return captain.roomInfos.size() == 2; })) << server.Log();
  limit(2);
  EXPECT_TRUE(logged("refused: a co-op room")) << server.Log();
  captain.Connection()->Close();
}

// A scenario the server cannot serve ends it at once with the line named.
TEST(TestServerLobbyPath, MalformedAccountAndCharacterLinesAreRefused) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  const std::pair<const char*, const char*> cases[] = {
      {"extra_account tester other", "account \"tester\" appears twice"},
      {"extra_account second", "line 3: expected: extra_account"},
      {"characters 7001 7001 -1", "character 7001 belongs to two slots"},
      {"characters 7001 0 -1", "line 3: expected: characters"},
      {"character 7001 name", "line 3: expected: character ID"},
      {"character 7001 manner many", "line 3: bad character value \"manner many\""},
      {"character 7001 name ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg", "line 3: bad character value"},
      // Every game is won, lost or drawn.
      {"character 7001 games 10 wins 6", "line 3: character 7001: games 10 are not wins 6 + losses 0 + draws 0"},
      {"character 7001 losses 4294967295 wins 1", "line 3: character 7001: games 0 are not wins 1"},
      {"level_table 100 0", "line 3: expected: level_table"},
      {"item 7001 90001 1201 20 100", "line 3: expected: item"},
      {"relay_drop_every -1", "line 3: unknown or malformed \"relay_drop_every\""},
      {"relay_reorder_every x", "line 3: unknown or malformed \"relay_reorder_every\""},
      {"relay_jitter 20000", "line 3: unknown or malformed \"relay_jitter\""},
      {"match_loading maybe", "line 3: unknown or malformed \"match_loading\""},
      {"goods 1 1202 3 5 1500 7", "line 3: expected: goods"},  // no currency 5
      {"goods 1 1202 3 0 1500", "line 3: expected: goods"},
      {"usable 0", "line 3: expected: usable"},
      {"open_room 39500 22 1 1 Too far", "line 3: expected: open_room"},  // no mode 22
      {"open_room 39500 18 1 7 Too big", "line 3: expected: open_room"},
      {"open_room 39500 18 1 1", "line 3: expected: open_room"},  // no name
  };
  char dir[] = "/tmp/yb-scenario-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string scn = std::string(dir) + "/bad.scn", err = std::string(dir) + "/stderr";
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    std::ofstream(scn) << "account tester\npassword letmein\n" << line << "\n";
    const std::string command = kServer + " --scenario " + scn + " --duration-ms 2000 2>" + err + " >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(ReadFile(err).find(message), std::string::npos) << ReadFile(err);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
