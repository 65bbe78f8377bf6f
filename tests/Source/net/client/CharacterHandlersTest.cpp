// Character, player list, mission and quest replies: forwards to their
// screens, the arrival marks, the manner value, the mission routing, the
// paid-quest refresh and the account-data request after the level table.
#include <gtest/gtest.h>

#include "net/client/CharacterHandlers.h"
#include "Source/net/client/MOGClientSampleRecorder.h"
#include "Source/net/client/GameScreenInterfacesRecording.h"

namespace {

using Lines = std::vector<std::string>;

// Writes the outgoing requests into the same call log as the screens, so one expected list can
// check the order between a request and a screen call. It keeps only a reference, so the log has
// to outlive it.
class Requests : public ICharacterRequests {
 public:
  explicit Requests(CGameCallLog& log) : m_log(log) {}
  void SendGetQuestRecord(uint32_t c) override { m_log.Add("Net", "SendGetQuestRecord", c); }
  void SendAccountDataRequest() override { m_log.Add("Net", "SendAccountDataRequest"); }

 private:
  CGameCallLog& m_log;
};

class CharacterHandlersTest : public ::testing::Test {
 protected:
  // Puts ids 100, 101 and 102 into the first four bytes of the character records, little-endian.
  // In the tests below 101 therefore means slot 1, and 999 matches no slot.
  void SetUp() override {
    for (int slot = 0; slot < 3; ++slot)
      yb::StoreLE<int32_t>(account.m_aCharacters[slot].m_aData, 100 + slot);
  }
  // Reads the value from the raw record at the handlers' own offset constant, so the check follows
  // if that offset moves.
  uint32_t Manner(int slot) {
    return yb::LoadLE<uint32_t>(account.m_aCharacters[slot].m_aData + CCharacterHandlers::kMannerOffset);
  }
  CGameCallLog log;
  CRecordingGameWorld world{log};
  CRecordingCharacterScreens screens{log};
  Requests requests{log};
  SGameClientFlags flags;
  SAccountData account;
  CCharacterHandlers h{{&flags, &account, &screens, &world, &requests}};
};

TEST_F(CharacterHandlersTest, ForwardsAndArrivalMarks) {
  const uint8_t bytes[4] = {1, 2, 3, 4};
  const CNetBytes data{bytes, 4};
  h.OnCreateCharacterOK(1);
  h.OnSelectCharacterError(2, -1);
  h.OnCharacterData(7, 2, data, 9);
  h.OnCheckNewNameResult(u"Bob", 1);
  h.OnPlayerPage(1, 2, 3, 4, data);
  h.OnQuestRecord(1, 2, 3, 4, 0, CNetBytes{});
  EXPECT_EQ(flags.m_bCharacterDataReceived, 1);
  EXPECT_EQ(flags.m_bQuestRecordReceived, 1);
  EXPECT_EQ(log.lines, (Lines{"Character.SetCreateResult(1)", "Character.OnMSG_SelectCharacterError(2,-1)",
                              "Character.OnMSG_CharacterData(7,2,bytes+4,9)",
                              "Character.OnMSG_CheckNewNameResult(\"Bob\",1)",
                              // four records announced, none whole in four bytes
                              "PlayerList.OnMSG_PlayerPage(1,2,3,0,bytes+4)",
                              "Quest.OnMSG_QuestWins(1,2,3,4,0,null)"}));

  // Before the GUI system exists the forwards are dropped; the marks stay.
  log.Clear();
  // The mark is cleared so that the 1 expected at the end can only come from the second
  // OnCharacterData, the one without screens.
  flags.m_bCharacterDataReceived = 0;
  h.SetScreens(nullptr);
  h.OnCharacterData(7, 2, data, 9);
  h.OnMissionResult(1, 0, CNetBytes{});
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(flags.m_bCharacterDataReceived, 1);
}

// The record is found by character id, not by the current slot. An unknown id such as 999 must
// leave the earlier 55 in place.
TEST_F(CharacterHandlersTest, MannerGoesToTheMatchingRecordOnly) {
  h.OnMannerUpdate(101, 55);
  EXPECT_EQ(Manner(0), 0u);
  EXPECT_EQ(Manner(1), 55u);
  EXPECT_EQ(Manner(2), 0u);
  h.OnMannerUpdate(999, 66);
  EXPECT_EQ(Manner(1), 55u);
}

// The result has a fallback, the room list, but the record has none. Four calls therefore give
// three lines.
TEST_F(CharacterHandlersTest, MissionRepliesFollowTheRunningMissionMode) {
  const uint8_t bytes[20] = {};
  const CNetBytes entry{bytes, 20};
  h.OnMissionResult(5, 1, entry);
  h.OnMissionRecord(5, 1, entry);  // dropped without a running mission
  world.running = {kModeMission};
  h.OnMissionResult(5, 1, entry);
  h.OnMissionRecord(5, 1, entry);
  EXPECT_EQ(log.lines, (Lines{"Roomlist.OnMSG_GetMissionResult(5,1,bytes+20)",
                              "Mission.ApplyMissionResults(5,1,bytes+20)",
                              "Mission.ApplyMissionRecords(5,1,bytes+20)"}));
}

// Two conditions have to hold: the current kind names the mode, and that mode is running. Kind 0
// and the practice kind, which is not in the running list, log nothing, so three calls give one
// line.
TEST_F(CharacterHandlersTest, ExperienceGoesToTheRunningModeOfTheCurrentKind) {
  world.running = {kModeQuest};
  world.modeKind = 0;
  h.OnExpUpdate(1, 2, 3);
  world.modeKind = kModePractice;
  h.OnExpUpdate(1, 2, 3);
  world.modeKind = kModeQuest;
  h.OnExpUpdate(1, 2, 3);
  EXPECT_EQ(log.lines, (Lines{"Quest.OnExpUpdate(1,2,3)"}));
}

// Quest 11 differs from the running quest 12 and is ignored. For 12 the record request goes out
// first, with the character id 101, and then the screen asks for its data.
TEST_F(CharacterHandlersTest, PaidQuestEndRefreshesOnlyTheRunningQuest) {
  world.Mode(kModeQuest).questId = 12;
  h.OnQuestPayEnd(101, 11, 0);
  EXPECT_TRUE(log.lines.empty());
  h.OnQuestPayEnd(101, 12, 0);
  EXPECT_EQ(log.lines, (Lines{"Net.SendGetQuestRecord(101)", "Quest.RequestSelfCharacterData()"}));
}

// Repeats are not filtered: the same argument twice raises the count to 2 and sends two requests.
TEST_F(CharacterHandlersTest, EachLevelTableCountsAndAsksForTheAccount) {
  h.OnLevelTableLoaded(3);
  h.OnLevelTableLoaded(3);
  EXPECT_EQ(flags.m_nInitialDataCount, 2);
  EXPECT_EQ(log.lines, (Lines{"Net.SendAccountDataRequest()", "Net.SendAccountDataRequest()"}));
}

// Checks the bytes that really go out. The first four dependencies are null, so OnLevelTableLoaded
// must still send its request without flags to count in. The quest record body is the local player
// id 0x11223344 in little-endian order, 44 33 22 11, followed by 101 in four bytes.
TEST(CharacterHandlersRequests, GoOutThroughTheGameLevelClient) {
  gmtest::Recorder client;
  client.SetLocalPlayerId(0x11223344);
  CSampleCharacterRequests requests(client);
  CCharacterHandlers h{{nullptr, nullptr, nullptr, nullptr, &requests}};
  h.OnLevelTableLoaded(3);
  requests.SendGetQuestRecord(101);
  ASSERT_EQ(client.sent.size(), 2u);
  EXPECT_EQ(client.sent[0].id, 0x3014);
  EXPECT_TRUE(client.sent[0].body.empty());
  EXPECT_EQ(client.sent[1].id, 0x807a);
  EXPECT_EQ(client.sent[1].body, (gmtest::Bytes{0x44, 0x33, 0x22, 0x11, 101, 0, 0, 0}));
}

}  // namespace
