// The test server's co-op computer players: where a mode puts them and its
// people, the records of the AI messages, the captain's draws and a mode's
// change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Platform/ByteOrder.h"
#include "data/QuestTables.h"
#include "tools/testserver/TestServerCoop.h"

namespace coop = testserver_coop;

namespace {

// Keeps the order of the input, so a comparison with a literal list also checks the order in which
// the computer players are given.
std::vector<uint16_t> AiPositions(const std::vector<coop::SComputer>& v) {
  std::vector<uint16_t> out;
  for (const coop::SComputer& c : v) out.push_back(c.aiPosition);
  return out;
}

TEST(TestServerCoop, EachModeFillsItsComputerPlayersAndPeopleOnDistinctPlaces) {
  struct Case {
    int mode;
    std::vector<uint16_t> aiPositions;
    std::vector<int> roomPositions;
    std::vector<int> people;
    int seats;
  };
  // AI positions and room places pair up by index. In mode 17, AI position 2 sits on place 1 and 3
  // on place 3, which leaves places 0 and 2 to the people: 2 + 2 = 4 seats. Modes 1 and 15 have no
  // co-op places, so even their seat count is 0.
  const Case cases[] = {
      {16, {2}, {1}, {0, 2}, 3},
      {17, {2, 3}, {1, 3}, {0, 2}, 4},
      {18, {2, 3}, {2, 3}, {0, 1}, 4},
      {19, {3, 4, 5}, {1, 3, 5}, {0, 2, 4}, 6},
      {20, {1, 2, 3, 4, 5}, {2, 4, 1, 3, 5}, {0}, 6},
      {1, {}, {}, {}, 0},
      {15, {}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::vector<coop::SComputer> computers = coop::ComputersOf(c.mode);
    EXPECT_EQ(AiPositions(computers), c.aiPositions);
    std::vector<int> places;
    for (const coop::SComputer& k : computers) {
      EXPECT_EQ(k.id, coop::kComputerIdBase + k.aiPosition);
      EXPECT_EQ(k.listIndex, 0);
      places.push_back(coop::RoomPosition(c.mode, k.aiPosition));
    }
    EXPECT_EQ(places, c.roomPositions);
    std::vector<int> people;
    // A negative position marks the end of the people, so the loop relies on PersonPosition going
    // below 0 at some n. For modes 1 and 15 it does so at n = 0 and the list stays empty.
    for (int n = 0; coop::PersonPosition(c.mode, n) >= 0; ++n) people.push_back(coop::PersonPosition(c.mode, n));
    EXPECT_EQ(people, c.people);
    for (int p : people) EXPECT_EQ(std::count(places.begin(), places.end(), p), 0) << "place " << p;
    EXPECT_EQ(coop::MatchSeats(c.mode), c.seats);
  }
}

TEST(TestServerCoop, InfoAndEntryRecordsAreTheWireLayout) {
  std::vector<coop::SComputer> computers = coop::ComputersOf(17);
  // Two different bytes, so a swapped byte order would show: the record must hold 03 02.
  computers[1].listIndex = 0x0203;
  const std::vector<uint8_t> b = coop::InfoBody(17, computers);
  // An 8-byte head with the count at 4 and the mode at 6, then 8 bytes for each computer player:
  // id, list index, AI position. The second record therefore starts at 8 + 8 = 16.
  ASSERT_EQ(b.size(), 8u + 16u);
  EXPECT_EQ(yb::LoadLE<uint16_t>(b.data() + 4), 2);
  EXPECT_EQ(yb::LoadLE<uint16_t>(b.data() + 6), 17);
  EXPECT_EQ(yb::LoadLE<uint32_t>(b.data() + 8), coop::kComputerIdBase + 2);
  EXPECT_EQ(yb::LoadLE<uint16_t>(b.data() + 12), 0);
  EXPECT_EQ(yb::LoadLE<uint16_t>(b.data() + 14), 2);
  EXPECT_EQ(yb::LoadLE<uint32_t>(b.data() + 16), coop::kComputerIdBase + 3);
  EXPECT_EQ(yb::LoadLE<uint16_t>(b.data() + 20), 0x0203);
  EXPECT_EQ(yb::LoadLE<uint16_t>(b.data() + 22), 3);
}

// The 20-byte request: 4 player, 8 room, 12 AI id, 16 AI position, 18 index.
std::vector<uint8_t> ChangeRequest(uint32_t room, uint32_t id, uint16_t position, uint16_t index) {
  std::vector<uint8_t> b(20, 0);
  // The same player in every request: ApplyChange is told whether the sender is captain by an
  // argument of its own.
  yb::StoreLE<uint32_t>(b.data() + 4, 4242);
  yb::StoreLE<uint32_t>(b.data() + 8, room);
  yb::StoreLE<uint32_t>(b.data() + 12, id);
  yb::StoreLE<uint16_t>(b.data() + 16, position);
  yb::StoreLE<uint16_t>(b.data() + 18, index);
  return b;
}

TEST(TestServerCoop, CaptainsDrawIsCheckedAgainstTheRoomAndTheList) {
  const std::vector<int32_t> list = {1, 2, 3, 4};
  // Mode 17's second computer player, at AI position 3 and so at computers[1].
  const uint32_t second = coop::kComputerIdBase + 3;
  struct Case {
    const char* what;
    std::vector<uint8_t> request;
    bool captain;
    coop::ChangeError error;
  };
  // The first row is the accepted draw and each later one spoils it. Position 2 does exist in mode
  // 17, but belongs to the other computer player, so id and position must match together.
  const Case cases[] = {
      {"a listed index", ChangeRequest(1000, second, 3, 4), true, coop::kChangeOk},
      {"another room", ChangeRequest(1001, second, 3, 4), true, coop::kOtherRoom},
      {"not the captain", ChangeRequest(1000, second, 3, 4), false, coop::kNotCaptain},
      {"no such computer player", ChangeRequest(1000, coop::kComputerIdBase + 5, 5, 4), true, coop::kUnknownComputer},
      {"its id at another position", ChangeRequest(1000, second, 2, 4), true, coop::kUnknownComputer},
      {"index 0 (none drawn)", ChangeRequest(1000, second, 3, 0), true, coop::kUnknownIndex},
      {"an index the list lacks", ChangeRequest(1000, second, 3, 5), true, coop::kUnknownIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that an accepted draw can't leave its index behind for the next
    // one.
    std::vector<coop::SComputer> computers = coop::ComputersOf(17);
    coop::SChange change;
    ASSERT_TRUE(coop::ReadChange(c.request.data(), static_cast<uint32_t>(c.request.size()), change));
    EXPECT_EQ(coop::ApplyChange(computers, change, 1000, c.captain, list), c.error);
    // A refused request must leave the index at its initial 0; only the accepted one writes 4.
    EXPECT_EQ(computers[1].listIndex, c.error == coop::kChangeOk ? 4 : 0);
    EXPECT_EQ(computers[0].listIndex, 0);
  }
  coop::SChange change;
  const std::vector<uint8_t> cut = ChangeRequest(1000, second, 3, 4);
  // The buffer holds all 20 bytes; the length passed decides, and 19 cuts the index in half.
  EXPECT_FALSE(coop::ReadChange(cut.data(), 19, change));
}

TEST(TestServerCoop, ModeChangeKeepsTheSharedPlacesAndFillsNewOnesWithFreeIndices) {
  const std::vector<int32_t> list = {1, 2, 3, 4};
  std::vector<coop::SComputer> computers = coop::ComputersOf(16);
  computers[0].listIndex = 1;
  coop::SModeChange change = coop::ChangeMode(computers, 17, list);
  EXPECT_TRUE(change.left.empty());
  ASSERT_EQ(change.joined.size(), 1u);
  // Index 1 is held by the computer player that stays, so the new one gets 2, the first free entry
  // of the list.
  EXPECT_EQ(change.joined[0], (coop::SComputer{coop::kComputerIdBase + 3, 2, 3}));
  EXPECT_EQ(AiPositions(computers), (std::vector<uint16_t>{2, 3}));
  EXPECT_EQ(computers[0].listIndex, 1);

  // ChangeMode edits the vector in place, so these steps build on each other: AI positions {2},
  // {2, 3}, {2}, then none.
  change = coop::ChangeMode(computers, 16, list);
  EXPECT_TRUE(change.joined.empty());
  ASSERT_EQ(change.left.size(), 1u);
  EXPECT_EQ(change.left[0].aiPosition, 3);

  change = coop::ChangeMode(computers, 1, list);
  EXPECT_EQ(change.left.size(), 1u);
  EXPECT_TRUE(computers.empty());

  // No index left: the new one joins undrawn.
  computers = coop::ComputersOf(16);
  // Mode 20 has AI positions 1 to 5 and position 2 is already there, so four join.
  change = coop::ChangeMode(computers, 20, {});
  EXPECT_EQ(change.joined.size(), 4u);
  for (const coop::SComputer& c : change.joined) EXPECT_EQ(c.listIndex, 0);
}

TEST(TestServerCoop, ListIndicesAreTheShippedAiListsKeys) {
  const std::string path = std::string(YB_RESOURCE_DIR) + "/1033/Export/AI_List.xml";
  std::map<int32_t, SAIListInfo> list;
  ASSERT_TRUE(LoadAIList(path, list));
  std::vector<int32_t> keys;
  // The map gives its keys in ascending order, so LoadListIndices must return them ascending too.
  for (const auto& [key, entry] : list) keys.push_back(key);
  // Without this, two empty lists would compare equal and the test would prove nothing.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(coop::LoadListIndices(path), keys);
  EXPECT_TRUE(coop::LoadListIndices(std::string(YB_RESOURCE_DIR) + "/no/AI_List.xml").empty());
}

// A computer player never goes by the name of a person who plays with it:
// the AI list's names and the characters of every test world's accounts
// ("character <id> name <name>") are apart.
TEST(TestServerCoop, NoComputerPlayerHasTheNameOfAWorldsCharacter) {
  std::map<int32_t, SAIListInfo> list;
  ASSERT_TRUE(LoadAIList(std::string(YB_RESOURCE_DIR) + "/1033/Export/AI_List.xml", list));
  // emplace keeps the first entry, so a name used in several scenarios is reported with the first
  // one read.
  std::map<std::string, std::string> people;  // name -> the scenario naming it
  for (const auto& file :
       std::filesystem::directory_iterator(std::string(YB_SOURCE_DIR) + "/tools/testserver/scenarios")) {
    if (file.path().extension() != ".scn") continue;
    std::ifstream in(file.path());
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string word;
      words >> word;
      if (word != "character") continue;
      // Other fields may stand before the name, so the whole line is searched: "character 7001 exp
      // 5 name Striker" gives "Striker".
      while (words >> word)
        if (word == "name" && words >> word) people.emplace(word, file.path().filename().string());
    }
  }
  // Guards against a pass on an empty map, for instance if the line format changed and no name was
  // found.
  ASSERT_TRUE(people.count("Striker")) << "the worlds' own character was not read";
  for (const auto& [index, entry] : list) {
    const auto same = people.find(entry.Name);
    EXPECT_EQ(same, people.end()) << "computer player " << index << " is named " << entry.Name << " as a character of "
                                  << (same != people.end() ? same->second : "");
  }
}

}  // namespace
