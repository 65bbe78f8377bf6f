/*
 * Drives a single room through its life against a fake host, with no server or real match behind
 * it. The fixture ties the two together: entering sets the mode and step, schedules the room and
 * runs one frame, after which a test calls the room's message handlers by hand and lets more
 * frames pass. What the room asks for lands in the host's log and list of loading types, in call
 * order, and the checks read those along with the room's own state. The cases cover the way in up
 * to the loading, the failures, the wait for an answer, and both ways back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/EngineTestApp.h"
#include "loading/LoadingHost.h"
#include "loading/SingleRoom.h"

namespace {

// Answers follow simple formulas so that an expected value can be worked out by hand: FirstMapId
// gives kind * 10, and experience 1500 gives level 15 and rank icon 115. ClearMatchRunning leaves
// no log entry, so checks on the log's size don't see it.
class FakeSingleRoomHost : public ISingleRoomHost {
 public:
  bool connected = true;
  int flags = 0;
  std::vector<std::string> log;
  std::vector<int> loadingTypes;
  SSingleRoomNetSlot slot;
  uint8_t block[464] = {};

  bool Connected() override { return connected; }
  void SendRoomRequest(const char16_t* name, uint16_t map, uint16_t type) override {
    // Only the name's first character is looked at, so the name must not be null; the map comes
    // before the type in the entry.
    log.push_back("request " + std::string(name[0] == u'P' ? "Practice" : "other") + " " + std::to_string(map) + " " +
                  std::to_string(type));
  }
  void SendReady() override { log.push_back("ready"); }
  void SendLeaveRoom() override { log.push_back("leave"); }
  void ClearRoomFlags() override { log.push_back("clear flags"); }
  void ClearMatchRunning() override {}
  int RoomFlagsSet() override { return flags; }
  void ResetRoomSlots() override { log.push_back("reset slots"); }
  bool NetSlot(int32_t index, SSingleRoomNetSlot& out) override {
    // Only room slot 0 exists here; for other indexes the caller's record stays untouched.
    if (index != 0) return false;
    out = slot;
    return true;
  }
  int32_t LocalTeam() override { return 0; }
  uint8_t SlotByteOfTeam(uint8_t t) override { return t; }
  int32_t LevelOfExperience(int32_t e) override { return e / 100; }
  int32_t RankIconOfLevel(int32_t l) override { return 100 + l; }
  int32_t EmblemId(int kind, const uint8_t*) override { return kind; }
  uint16_t FirstMapId(int kind) override { return static_cast<uint16_t>(kind * 10); }
  bool SelectedQuest(uint16_t&, uint16_t&) override { return false; }
  int ModeKind() override { return 2; }
  int32_t FrameIndex() override { return 0; }
  void StartGameWhenPeersReady() override { log.push_back("start when peers ready"); }
  void PrepareLoading(int type) override { loadingTypes.push_back(type); }
  void ScheduleLoading() override { log.push_back("schedule loading"); }
  SAttackZoneSettings AttackZone() override { return {1, 2.5f, 0.5f}; }
};

// The room keeps a pointer to the host, so the host is declared first and is destroyed after the
// room.
struct SingleRoomFixture : ::testing::Test {
  TestApp app;
  FakeSingleRoomHost host;
  CSingleRoom room;
  void Enter(int mode, int step) {
    room.SetHost(&host);
    room.SetMode(mode);
    room.SetState(step);
    room.Schedule();
    // The entry step runs in this frame, so its requests and first loading type can be checked as
    // soon as Enter returns.
    app.RunFrames(1);
  }
  // The record only points into the vector, which must outlive it and must not be resized
  // meanwhile.
  SBrelRoomInfo Info(std::vector<uint8_t>& settings) {
    SBrelRoomInfo info;
    info.name[0] = u'R';
    info.data.data = settings.data();
    info.data.size = static_cast<uint32_t>(settings.size());
    return info;
  }
  bool Count(const std::string& what) const {
    int n = 0;
    for (const auto& l : host.log) n += l == what;
    return n;
  }
};

// The whole way in: request, room information, self join (ready), own
// slot, game start (the set-up under slot 0, the loading state next).
TEST_F(SingleRoomFixture, PracticeJoinsItsRoomAndStartsTheLoading) {
  Enter(1, 1);
  EXPECT_EQ(host.loadingTypes.front(), 4);
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log.back(), "request Practice 20 5");
  room.OnGameRoomSelfJoinOK(1);  // before the room information: nothing
  EXPECT_FALSE(Count("ready"));
  // Two little-endian 16-bit values lead the block: 0x34, 0x12 is map 0x1234 and 5, 0 is game type
  // 5.
  std::vector<uint8_t> settings = {0x34, 0x12, 5, 0, 9, 9};
  SBrelRoomInfo info = Info(settings);
  room.OnMSG_Room_DataInfo(&info);
  EXPECT_EQ(room.RoomRecord().mapId, 0x1234);
  room.OnGameRoomSelfJoinOK(1);
  EXPECT_TRUE(Count("ready"));
  host.slot.occupied = true;
  host.slot.hasBlock = true;
  // Bytes 0xDC, 0x05 read low byte first are 0x05DC, which is 1500.
  host.block[340] = 0xDC;  // experience 1500 -> level 15
  host.block[341] = 0x05;
  host.slot.block = host.block;
  host.slot.blockSize = sizeof host.block;
  // A negative value shows that the sign survives the way from the slot byte to the player id in
  // the set-up.
  host.slot.slotByte = -3;
  room.OnGamePlayerAfterJoinRoom(6);  // no such room slot
  EXPECT_FALSE(room.RoomRecord().playerJoined);
  room.OnGamePlayerAfterJoinRoom(0);
  EXPECT_TRUE(room.RoomRecord().playerJoined);
  EXPECT_EQ(room.OwnSlot().playerId, -3);
  EXPECT_EQ(room.OwnSlot().itemSlots, 3);
  EXPECT_EQ(room.OwnSlot().rankIcon, 115);
  room.OnGameInit(4242);
  app.RunFrames(2);
  EXPECT_TRUE(room.IsFinished());
  EXPECT_TRUE(Count("schedule loading"));
  EXPECT_TRUE(Count("start when peers ready"));
  const CMatchSetup& setup = MatchSetupOfKind(2);
  ASSERT_EQ(setup.players.size(), 1u);
  EXPECT_EQ(setup.players.at(0).playerId, -3);
  EXPECT_EQ(setup.players.at(0).present, 0);
  EXPECT_EQ(setup.startValue, 4242);
  EXPECT_EQ(setup.mapId, 0x1234);
  EXPECT_EQ(setup.gameType, 5);
}

// A short room-information record, a failed join, a lost connection, a
// removal: each goes to the exit with the return type and never asks for a
// new room.
TEST_F(SingleRoomFixture, FailuresGoToTheExitWithoutANewRoomRequest) {
  struct Case {
    const char* name;
    int mode;
    int expectType;
    std::function<void(SingleRoomFixture&)> fail;
  };
  const Case cases[] = {
      {"short room information", 1, 5,
       [](SingleRoomFixture& f) {
         std::vector<uint8_t> settings = {1, 2, 3};
         SBrelRoomInfo info = f.Info(settings);
         f.room.OnMSG_Room_DataInfo(&info);
       }},
      {"join failed", 2, 7, [](SingleRoomFixture& f) { f.room.OnMSG_Room_JoinFailed(9, 4); }},
      {"connection lost", 1, 5,
       [](SingleRoomFixture& f) {
         f.host.connected = false;
         f.host.flags = 1;
         f.room.Abort();
       }},
      {"kicked and room left in one frame", 1, 5, [](SingleRoomFixture& f) { f.host.flags = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place: the log and flags start afresh while the room's pointer to the host stays
    // good.
    host = FakeSingleRoomHost();
    Enter(c.mode, 1);
    ASSERT_EQ(Count("clear flags"), 1);
    c.fail(*this);
    app.RunFrames(4);
    EXPECT_TRUE(room.IsFinished());
    EXPECT_EQ(room.Step(), 3);
    EXPECT_EQ(host.loadingTypes.back(), c.expectType);
    // The entry also holds the map and type, so it is matched by its prefix; rfind from position 0
    // tests only the start.
    EXPECT_EQ(std::count_if(host.log.begin(), host.log.end(),
                            [](const std::string& l) { return l.rfind("request", 0) == 0; }),
              1);
    EXPECT_EQ(Count("schedule loading"), 1);
  }
  // The room object is shared by the cases, so the code of the second case must outlast two later
  // entries.
  EXPECT_EQ(room.JoinFailCode(), 9);
}

TEST_F(SingleRoomFixture, AnUnansweredRequestGivesUpAfterItsWait) {
  Enter(1, 1);
  // Stops just short of the limit, counting the frame Enter ran; the next ten frames cross it.
  app.RunFrames(CSingleRoom::kAnswerFrames - 5);
  EXPECT_FALSE(room.IsFinished());
  app.RunFrames(10);
  EXPECT_TRUE(room.IsFinished());
  EXPECT_EQ(host.loadingTypes.back(), 5);
  EXPECT_EQ(Count("schedule loading"), 1);
}

TEST_F(SingleRoomFixture, EnteringWithoutAConnectionSendsNothing) {
  host.connected = false;
  Enter(1, 1);
  app.RunFrames(2);
  EXPECT_TRUE(room.IsFinished());
  EXPECT_EQ(host.loadingTypes.back(), 5);
  EXPECT_EQ(Count("schedule loading"), 1);
  // The one entry is the scheduled loading, so neither a request nor a clearing of the flags came
  // before it.
  EXPECT_EQ(host.log.size(), 1u);
}

TEST_F(SingleRoomFixture, TheWayBackLeavesOrJustReturns) {
  Enter(3, 4);  // the room is already gone
  app.RunFrames(2);
  EXPECT_TRUE(room.IsFinished());
  EXPECT_EQ(host.loadingTypes.front(), 11);
  EXPECT_FALSE(Count("leave"));
  // The finished room is used again, now from step 3, where it sends the leave message and waits
  // for the exit answer.
  host = FakeSingleRoomHost();
  Enter(2, 3);
  EXPECT_EQ(host.loadingTypes.front(), 7);
  EXPECT_EQ(Count("leave"), 1);
  app.RunFrames(3);
  EXPECT_FALSE(room.IsFinished());  // waits for the server
  room.OnMSG_Room_ExitOK(0);
  room.OnMSG_Room_ExitOK(0);  // a repeat changes nothing
  app.RunFrames(2);
  EXPECT_TRUE(room.IsFinished());
  EXPECT_EQ(Count("schedule loading"), 1);
}

}  // namespace
