/*
 * Loads the guild duty, level, power and avatar tables from a folder and checks the parsed values,
 * the chat right derived from a duty, and what remains after a failed load. Load fills all four
 * from one root, and a bad file affects only its own table. The avatar rows behave differently
 * from the maps: they exist before any load and survive a failed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "data/GuildTables.h"

namespace {

const std::string kData = std::string(YB_TEST_DATA_DIR) + "/data2";

TEST(GuildTablesTest, LoadsTheFourTables) {
  CGuildTables t;
  std::vector<std::string> lines;
  // The capture holds a reference to the local vector, so it has to be removed before the test
  // ends; later output would otherwise write to a dead object.
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  t.Load(kData + "/guild");
  BREL_SetPrintCapture(nullptr);

  ASSERT_EQ(t.m_mapGuildDuty.size(), 3u);
  EXPECT_EQ(t.GetDutyRight(3), 131071);  // a later node wins

  ASSERT_EQ(t.m_mapGuildLevel.size(), 2u);
  const SGuildLevelInfo& l1 = t.m_mapGuildLevel.at(1);
  EXPECT_EQ(l1.Name, u"Rookie Club");
  EXPECT_EQ(l1.ReqNum, 5);
  EXPECT_EQ(l1.MaxNum, 20);
  EXPECT_EQ(l1.PropMax[0], 1);
  // Only the low eight bits remain: 300 - 256 = 44.
  EXPECT_EQ(l1.PropMax[2], 44);  // 300 kept in one byte
  EXPECT_EQ(l1.PropMax[7], 255);
  EXPECT_EQ(t.m_mapGuildLevel.at(2).Name, u"St\u00e4dtisch");
  EXPECT_EQ(t.m_mapGuildLevel.at(2).MaxNum, 40);

  ASSERT_EQ(t.m_mapGuildPower.size(), 2u);
  const SGuildPowerInfo& p1 = t.m_mapGuildPower.at(1);
  ASSERT_EQ(p1.P.size(), 11u);
  ASSERT_EQ(p1.C.size(), 11u);
  EXPECT_EQ(p1.P.at(0), 0);
  EXPECT_EQ(p1.C.at(0), 0);
  EXPECT_EQ(p1.P.at(10), 100);
  EXPECT_EQ(p1.C.at(7), 7);
  EXPECT_EQ(t.m_mapGuildPower.at(2).P.at(1), 5);
  EXPECT_EQ(t.m_mapGuildPower.at(2).P.at(2), 0);

  const int32_t* boy = t.GetAvatarRow(0);
  const int32_t* girl = t.GetAvatarRow(1);
  ASSERT_NE(boy, nullptr);
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(boy[0], 101);
  EXPECT_EQ(boy[11], 112);
  EXPECT_EQ(girl[5], 206);
  EXPECT_EQ(t.GetAvatarRow(2), nullptr);
  // The node with sex 2 has no row: skipped with a line naming the file.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("GUILD_Avatar.xml"), std::string::npos);
}

TEST(GuildTablesTest, ClubChatNeedsTheChatRight) {
  CGuildTables t;
  t.Load(kData + "/guild");
  // The chat right is bit 0x10000. 0xFFFF sets the sixteen bits below it and so lacks it, while
  // duty 3 with 131071 (0x1FFFF) has it.
  EXPECT_FALSE(t.CanUseClubChat(1));  // 0xFFFF
  EXPECT_TRUE(t.CanUseClubChat(2));   // 0x10000 alone
  EXPECT_TRUE(t.CanUseClubChat(3));
  EXPECT_FALSE(t.CanUseClubChat(42));  // unknown duty: no rights
  EXPECT_EQ(t.GetDutyRight(42), 0);
}

TEST(GuildTablesTest, MissingAndBrokenFilesLeaveOnlyTheirTablesEmpty) {
  CGuildTables t;
  t.Load(kData + "/guild");
  // guild_partial has no GUILD_Level.xml and an unclosed GUILD_Power.xml.
  t.Load(kData + "/guild_partial");
  // The first load put two entries in each of these maps, so finding them empty shows that a
  // failed load clears the old contents.
  EXPECT_TRUE(t.m_mapGuildLevel.empty());
  EXPECT_TRUE(t.m_mapGuildPower.empty());
  EXPECT_EQ(t.m_mapGuildDuty.size(), 3u);
  EXPECT_EQ(t.GetAvatarRow(0)[0], 101);

  // A missing avatar file keeps the rows as they were.
  EXPECT_FALSE(t.LoadAvatar(kData + "/nothing/GUILD_Avatar.xml"));
  EXPECT_EQ(t.GetAvatarRow(1)[0], 201);

  CGuildTables empty;
  empty.Load(kData + "/no-such-root");
  EXPECT_TRUE(empty.m_mapGuildDuty.empty());
  // Row 0 can be read without a null check even though nothing was loaded; its values are then
  // zero. Only a sex without a row, such as 2, gives null.
  EXPECT_EQ(empty.GetAvatarRow(0)[0], 0);
}

}  // namespace

namespace {

TEST(GuildTablesTest, EmbeddedSampleTables) {
  CGuildTables t;
  t.Load(std::string(YB_RESOURCE_DIR) + "/1033");
  EXPECT_EQ(t.m_mapGuildDuty.size(), 5u);  // classes 0 normal to 4 leader
  EXPECT_TRUE(t.CanUseClubChat(4));
  EXPECT_TRUE(t.CanUseClubChat(3));
  EXPECT_FALSE(t.CanUseClubChat(1));  // in prison
  EXPECT_FALSE(t.CanUseClubChat(0));
  ASSERT_EQ(t.m_mapGuildLevel.size(), 3u);
  EXPECT_EQ(t.m_mapGuildLevel.at(2).Name, u"District Club");
  EXPECT_EQ(t.m_mapGuildLevel.at(3).MaxNum, 30);
  ASSERT_EQ(t.m_mapGuildPower.size(), 2u);
  EXPECT_EQ(t.m_mapGuildPower.at(2).C.at(10), 2000);
  EXPECT_NE(t.GetAvatarRow(0)[2], 0);  // the uniform's upper piece
  EXPECT_NE(t.GetAvatarRow(1)[2], 0);
}

}  // namespace
