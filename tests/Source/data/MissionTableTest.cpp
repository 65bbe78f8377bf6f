/*
 * Checks CMissionTable with a small fixture folder, hand-built tables and the sample tables in the
 * resource folder. The table keeps two maps, links keyed by position name and mission records
 * keyed by id; a lookup by position goes from the name to the link, from the link to a mission id
 * and from there to the record. A miss at any step gives the default record instead of null, so
 * the tests tell a hit from a miss by comparing names with NullMissionInfo. The state request is
 * built from the links alone, and its character source and sender are static hooks that a test has
 * to set and clear itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "data/MissionTable.h"

namespace {

const std::string kRoot = std::string(YB_TEST_DATA_DIR) + "/data2/mission";

// The fixture repeats a key in both files, so both loads return false although both maps are
// filled. A caller that passes no pointers thus drops two false results on purpose; false here
// does not mean that the table is empty. The data root has to be set before the loads, as they
// find their files through it.
CMissionTable LoadedTable(bool* linksOk = nullptr, bool* infoOk = nullptr) {
  CMissionTable t;
  t.SetDataRoot(kRoot);
  bool l = t.LoadMissionLinks();
  bool i = t.LoadMissionInfo();
  if (linksOk) *linksOk = l;
  if (infoOk) *infoOk = i;
  return t;
}

TEST(MissionInfoTest, DefaultRecordAndNameComparison) {
  // The default record is not the same as a file record with fields left out: its Medal is 0,
  // while a loaded record without a medal has -1. Its id is 1, a number that a real mission can
  // also have, so only the name identifies it.
  EXPECT_EQ(NullMissionInfo.Name, "NULLMISSION");
  EXPECT_EQ(NullMissionInfo.MissionID, 1);
  EXPECT_EQ(NullMissionInfo.Medal, 0);
  EXPECT_EQ(NullMissionInfo.Time, 0);
  EXPECT_TRUE(NullMissionInfo.StageIDs.empty());
  EXPECT_TRUE(NullMissionInfo.ServerBestHolder.empty());

  SMissionInfo a;
  a.MissionID = 5;
  a.Name = "Same";
  SMissionInfo b;
  b.MissionID = 6;
  b.Name = "Same";
  EXPECT_FALSE(a.NameDiffers(b));  // ids do not count
  EXPECT_TRUE(a.NameDiffers(NullMissionInfo));
  b.Name = "same";
  EXPECT_TRUE(a.NameDiffers(b));  // exact comparison
}

// The source is changed after the assignment and then destroyed at the end of the inner block. A
// copy that shared storage with it would show the fourth stage id or the longer name, or would
// read freed memory.
TEST(MissionInfoTest, CopyIsDeep) {
  SMissionInfo copy;
  {
    SMissionInfo source;
    source.Name = "Deep";
    source.StageIDs = {1, 2, 3};
    source.ServerBestHolder = u"holder";
    copy = source;
    source.StageIDs.push_back(4);
    source.Name += "er";
  }
  EXPECT_EQ(copy.Name, "Deep");
  EXPECT_EQ(copy.StageIDs, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(copy.ServerBestHolder, u"holder");
}

TEST(MissionTableTest, PositionNames) {
  // The first argument picks the letter, counted from A, and the second is a zero-based row
  // printed plus one: (3, 4) gives D and 4 + 1, so "D5". Swapping the arguments gives another
  // valid name and no error, as "B1" and "A2" show.
  EXPECT_EQ(CMissionTable::MakePositionName(0, 0), "A1");
  EXPECT_EQ(CMissionTable::MakePositionName(1, 0), "B1");
  EXPECT_EQ(CMissionTable::MakePositionName(0, 1), "A2");
  EXPECT_EQ(CMissionTable::MakePositionName(3, 4), "D5");
}

TEST(MissionTableTest, LoadsRecordsAndReportsRepeatedKeys) {
  bool linksOk = true, infoOk = true;
  CMissionTable t = LoadedTable(&linksOk, &infoOk);
  EXPECT_FALSE(linksOk);  // A1 repeats
  EXPECT_FALSE(infoOk);   // 101 repeats
  // The counts are taken after repeats are dropped: records 101, 102 and 103, and links A1 to A5
  // and B1. A repeated key makes the load return false but does not stop it, so entries with other
  // keys are still there.
  EXPECT_EQ(t.GetMissionCount(), 3);
  EXPECT_EQ(t.Links().size(), 6u);

  const SMissionInfo* m = t.GetMissionById(101);
  // A null check would prove nothing here, because a missing id also returns a usable pointer. The
  // name has to differ from the default's before the fields below say anything about the file.
  ASSERT_TRUE(m->NameDiffers(NullMissionInfo));
  EXPECT_EQ(m->Name, "FirstSteps");  // the first record of a repeated id stays
  EXPECT_EQ(m->MapRootName, "mission_a");
  EXPECT_EQ(m->Desc, "Dribble round the cones");
  EXPECT_EQ(m->Class, 1);
  EXPECT_EQ(m->MissionType, 2);
  EXPECT_EQ(m->Level, 3);
  EXPECT_EQ(m->Opened, 1);
  EXPECT_EQ(m->ResultType, 1);
  EXPECT_EQ(m->Type, 4);
  EXPECT_FLOAT_EQ(m->Bronze, 10.5f);
  EXPECT_FLOAT_EQ(m->Silver, 20.25f);
  EXPECT_FLOAT_EQ(m->Gold, 30.0f);
  EXPECT_EQ(m->GoldGoal, "g goal");
  EXPECT_EQ(m->SilverRewardDesc, "s desc");
  EXPECT_EQ(m->GoldRewardType, "ITEM");
  EXPECT_EQ(m->GoldRewardValue, 5001);
  EXPECT_EQ(m->Time, 6050);
  EXPECT_EQ(m->StageIDs, (std::vector<int32_t>{3, 7, 12}));
  EXPECT_EQ(m->InterfaceIDs, (std::vector<int32_t>{1}));
  EXPECT_TRUE(m->PlayerSAIDs.empty());
  EXPECT_EQ(m->PlayerUAIDs, (std::vector<int32_t>{4, 5}));  // empty pieces give nothing
  EXPECT_EQ(m->PlayItemIDs, (std::vector<int32_t>{800}));
  EXPECT_EQ(m->Push, 1);
  EXPECT_EQ(m->MapTree, 0);
  // Fields the file does not give.
  EXPECT_EQ(m->Medal, -1);
  EXPECT_EQ(m->OwnResult, 0);
  EXPECT_EQ(m->ServerBest, 0);
  EXPECT_EQ(m->StateReceived, 0);
  EXPECT_TRUE(m->ExtraIDs.empty());
}

// A position can miss in three ways: its link holds -1, its link names an id without a record, or
// it has no link. The caller sees the same default record for all three and cannot tell them apart
// from the result.
TEST(MissionTableTest, LookupsFallBackToTheDefaultRecord) {
  CMissionTable t = LoadedTable();
  EXPECT_EQ(t.GetMissionAt(0, 0)->Name, "FirstSteps");  // A1, first link kept
  EXPECT_EQ(t.GetMissionAt(1, 0)->Name, "Keeper");      // B1
  struct Case {
    const char* position;
  } cases[] = {{"A2"} /* mission id -1 */, {"A4"} /* no record 555 */, {"Z9"} /* no link */};
  for (const Case& c : cases) {
    SMissionInfo* m = t.FindMission(c.position);
    EXPECT_FALSE(m->NameDiffers(NullMissionInfo)) << c.position;
    EXPECT_EQ(m->MissionID, 1) << c.position;
  }
  // No record has id 1: the default record comes back, whose own id is 1.
  EXPECT_FALSE(t.GetMissionById(1)->NameDiffers(NullMissionInfo));
  // A file record named "NULLMISSION" counts as the default record.
  EXPECT_FALSE(t.GetMissionById(103)->NameDiffers(NullMissionInfo));
  // This is A5, which is linked to 103. The record exists, but its name equals the default's, so
  // it reads as empty through the position just as it does through the id.
  EXPECT_FALSE(t.GetMissionAt(0, 4)->NameDiffers(NullMissionInfo));

  // A write through the default pointer reaches neither the global default
  // nor the next lookup.
  SMissionInfo* scribbled = t.GetMissionById(777);
  // The returned pointer is writable, so the fallback must be put back to the default values on
  // each miss. If it were filled only once, the medal 2 and the new name would turn up in the next
  // failed lookup, and "Z9" would look like a real mission.
  scribbled->Medal = 2;
  scribbled->Name = "Scribbled";
  EXPECT_EQ(NullMissionInfo.Medal, 0);
  EXPECT_FALSE(t.FindMission("Z9")->NameDiffers(NullMissionInfo));
  EXPECT_EQ(t.GetMissionById(777)->Medal, 0);
}

TEST(MissionTableTest, PositionsAndMedalCounts) {
  CMissionTable t = LoadedTable();
  // 102 sits at A3 (POSID 2) and B1 (POSID 10): A3 sorts first.
  EXPECT_EQ(t.GetPositionOfMission(102), 2);
  // The position is the PosID of the first matching link in name order, not a value stored in the
  // mission record. An id that no link mentions gives -1, which cannot be confused with A1, whose
  // PosID is 0.
  EXPECT_EQ(t.GetPositionOfMission(101), 0);
  EXPECT_EQ(t.GetPositionOfMission(4242), -1);

  // All three loaded records start at -1. The two writes below go through the lookup pointers into
  // the stored records, so 101 moves to 0 and 102 to 2, and the counts follow without a reload.
  EXPECT_EQ(t.CountMissionsByMedal(-1), 3);
  t.GetMissionById(101)->Medal = 0;
  t.GetMissionById(102)->Medal = 2;
  EXPECT_EQ(t.CountMissionsByMedal(0), 1);
  EXPECT_EQ(t.CountMissionsByMedal(1), 0);
  EXPECT_EQ(t.CountMissionsByMedal(2), 1);
}

// Both add methods keep the entry that is already there and report the refusal with false. A
// caller that wants to change a record has to write through the pointer from GetMissionById
// instead of adding it again.
TEST(MissionTableTest, AddRefusesPresentKeys) {
  CMissionTable t;
  SMissionInfo m;
  m.MissionID = 7;
  m.Name = "One";
  EXPECT_TRUE(t.AddMission(7, m));
  m.Name = "Two";
  EXPECT_FALSE(t.AddMission(7, m));
  EXPECT_EQ(t.GetMissionById(7)->Name, "One");
  EXPECT_EQ(t.GetMissionById(0)->Name, "NULLMISSION");
  SMissionLink link;
  link.PositionName = "C3";
  link.MissionID = 7;
  EXPECT_TRUE(t.AddLink(link));
  link.MissionID = 8;
  // The key of a link is its PositionName. The second link differs only in its mission id and is
  // still refused, so "C3" goes on pointing at 7.
  EXPECT_FALSE(t.AddLink(link));
  EXPECT_EQ(t.Links().at("C3").MissionID, 7);
}

TEST(MissionTableTest, MissingOrBrokenFilesLeaveTheMapsEmpty) {
  CMissionTable t = LoadedTable();
  // This makes sure there was something to lose: the zero counts further down then prove that a
  // failed load clears the old contents, not just that an empty table stays empty.
  ASSERT_GT(t.GetMissionCount(), 0);
  t.SetDataRoot(std::string(YB_TEST_DATA_DIR) + "/data2/no-such-folder");
  EXPECT_FALSE(t.LoadMissionLinks());
  EXPECT_FALSE(t.LoadMissionInfo());
  EXPECT_EQ(t.GetMissionCount(), 0);
  EXPECT_TRUE(t.Links().empty());
  EXPECT_FALSE(t.GetMissionAt(0, 0)->NameDiffers(NullMissionInfo));

  // A malformed file ends like a missing one, with false and no records, so a half-read mission
  // list is not kept.
  EXPECT_FALSE(t.LoadMissionInfoFrom(std::string(YB_TEST_DATA_DIR) + "/data2/broken/Unclosed.xml"));
  EXPECT_EQ(t.GetMissionCount(), 0);
}

TEST(MissionTableTest, StateRequestListsLinkedMissionsInPositionOrder) {
  CMissionTable t = LoadedTable();
  int32_t sentCharacter = 0;
  std::vector<int32_t> sentIds;
  int sends = 0;
  CMissionTable::SetCharacterIdSource([] { return 4711; });
  // The lambda refers to locals of this test while the hook is static and outlives them. Both
  // hooks are therefore set back to null right after the request; otherwise a later request would
  // write into a dead stack frame.
  CMissionTable::SetStateRequestSender([&](int32_t c, const std::vector<int32_t>& ids) {
    sentCharacter = c;
    sentIds = ids;
    ++sends;
  });
  t.RequestMissionStates();
  CMissionTable::SetStateRequestSender(nullptr);
  CMissionTable::SetCharacterIdSource(nullptr);
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(sentCharacter, 4711);
  // A1 101, A2 skipped (-1), A3 102, A4 555, A5 103, B1 102.
  EXPECT_EQ(sentIds, (std::vector<int32_t>{101, 102, 555, 103, 102}));
}

// The 105 links all have ids from 1000 up, so none is skipped as unset and the limit alone decides
// the result: 100 ids are kept and 5 are left out. The single log line has to name the link file
// and contain that 5.
TEST(MissionTableTest, StateRequestStopsAtOneHundredIdsWithALogLine) {
  CMissionTable t;
  for (int i = 0; i < 105; ++i) {
    SMissionLink link;
    link.PosID = i;
    link.PositionName = CMissionTable::MakePositionName(i / 9, i % 9) + std::to_string(i);
    link.MissionID = 1000 + i;
    // A clash of names would be refused and leave fewer than 105 links, which would spoil the
    // count of left-out ids, so the test stops at once.
    ASSERT_TRUE(t.AddLink(link));
  }
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  std::vector<int32_t> ids = t.CollectLinkedMissionIds();
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(ids.size(), 100u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("MissionLink.xml"), std::string::npos);
  EXPECT_NE(lines[0].find("5"), std::string::npos);

  // Exactly 100 linked missions: all of them, no log line.
  CMissionTable hundred;
  // The ids run from 0 to 99, so reaching 100 also shows that 0 counts as a real mission id and
  // that the limit itself is still allowed.
  for (int i = 0; i < 100; ++i) {
    SMissionLink link;
    link.PositionName = "P" + std::to_string(1000 + i);
    link.MissionID = i;
    hundred.AddLink(link);
  }
  lines.clear();
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(hundred.CollectLinkedMissionIds().size(), 100u);
  BREL_SetPrintCapture(nullptr);
  EXPECT_TRUE(lines.empty());
}

}  // namespace

namespace {

TEST(MissionTableTest, EmbeddedSampleTables) {
  CMissionTable t;
  t.SetDataRoot(std::string(YB_RESOURCE_DIR) + "/1033");
  EXPECT_TRUE(t.LoadMissionLinks());
  EXPECT_TRUE(t.LoadMissionInfo());
  EXPECT_EQ(t.GetMissionCount(), 8);
  EXPECT_EQ(t.GetMissionAt(0, 0)->Name, "Collect Boxes");
  // The whole basic group ships: its last row opens the advance group.
  EXPECT_EQ(t.GetMissionAt(6, 0)->MissionID, 30);
  EXPECT_EQ(t.GetMissionAt(1, 0)->MissionID, 5);  // ids are list indexes
  EXPECT_FALSE(t.GetMissionAt(1, 1)->NameDiffers(NullMissionInfo));  // B2 is empty
  const SMissionInfo* withSander = t.GetMissionById(1);
  EXPECT_EQ(withSander->StageIDs, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(withSander->Time, 18000);
  EXPECT_EQ(withSander->ResultType, 0);  // against the clock
  EXPECT_EQ(t.GetMissionById(10)->InterfaceIDs, (std::vector<int32_t>{1, 3}));
  EXPECT_FLOAT_EQ(t.GetMissionById(10)->Bronze, 15000.0f);
  EXPECT_EQ(t.GetPositionOfMission(5), 5);
  EXPECT_EQ(t.CollectLinkedMissionIds(), (std::vector<int32_t>{0, 1, 5, 10, 15, 20, 25, 30}));
}

// The clock counts a mission's time down: each medal's goal of a mission
// against the clock says the time it must still show, its limit less the
// medal's time.
TEST(MissionTableTest, EmbeddedTimedGoalsReadTheClock) {
  CMissionTable t;
  t.SetDataRoot(std::string(YB_RESOURCE_DIR) + "/1033");
  ASSERT_TRUE(t.LoadMissionInfo());
  // Counts the missions that pass the filter below. Without the final check on it, sample data
  // with no such mission would pass the test without comparing a single text.
  int timed = 0;
  for (int32_t id : {0, 1, 5, 10, 15, 20, 25, 30}) {
    const SMissionInfo* m = t.GetMissionById(id);
    ASSERT_NE(m, nullptr);
    if (m->ResultType != 0 || m->Type != 1) continue;
    ++timed;
    const std::pair<const BrelString*, float> goals[] = {
        {&m->BronzeGoal, m->Bronze}, {&m->SilverGoal, m->Silver}, {&m->GoldGoal, m->Gold}};
    for (const auto& [goal, medal] : goals) {
      // Times are in hundredths of a second. With a limit of 18000 and a medal time of 15000, 3000
      // remain, which gives " 30 s left"; the division drops any part of a second. The leading
      // space keeps a goal that ends in "130 s left" from matching.
      const std::string left = " " + std::to_string((m->Time - static_cast<int32_t>(medal)) / 100) + " s left";
      const std::string text = goal->c_str();
      // The subtraction in the next line is unsigned. A goal shorter than the expected ending
      // would wrap it round to a huge offset and make substr throw, so the test stops here first.
      ASSERT_GT(text.size(), left.size()) << m->Name.c_str();
      EXPECT_EQ(text.substr(text.size() - left.size()), left) << m->Name.c_str();
    }
  }
  EXPECT_GT(timed, 0);
}

}  // namespace
