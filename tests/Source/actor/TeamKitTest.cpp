// The shipped kits: each team's colour, which the boards that stand for
// the team show, is the colour of the jersey the team is dressed in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "Engine/app/BrelXml.h"
#include "actor/TeamKit.h"
#include "common/XmlEntries.h"

namespace {

// The first pixel of an uncompressed 32-bit picture as 0xRRGGBB (-1: not one).
long FirstPixel(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char head[54] = {};
  if (!f.read(reinterpret_cast<char*>(head), sizeof head) || head[0] != 'B' || head[1] != 'M' || head[28] != 32)
    return -1;
  const uint32_t at = head[10] | head[11] << 8 | head[12] << 16 | static_cast<uint32_t>(head[13]) << 24;
  unsigned char bgra[4] = {};
  f.seekg(at);
  if (!f.read(reinterpret_cast<char*>(bgra), sizeof bgra)) return -1;
  return static_cast<long>(bgra[2]) << 16 | bgra[1] << 8 | bgra[0];
}

}  // namespace

TEST(TeamKits, EachTeamsColourIsItsJerseysAndTheSidesDiffer) {
  CTeamKits kits;
  ASSERT_TRUE(kits.Load(std::string(YB_RESOURCE_DIR) + "/xml/TeamKit.xml"));
  // The item catalogue names each jersey's model; its picture is the
  // model's number (leading digits plus the texture offset).
  std::map<uint32_t, std::string> texture;
  ASSERT_TRUE(yb::ForEachXmlEntry(std::string(YB_RESOURCE_DIR) + "/1033/Export/ItemInfo.xml", "ItemInfo", "Item",
                                  [&](const BREL_CXmlElem& e) {
                                    const char* model = e["Model"];
                                    if (model == nullptr || e["Index"] == nullptr) return;
                                    const long number = std::strtol(model, nullptr, 10) +
                                                        std::strtol(e["TextureOffset"] ? e["TextureOffset"] : "0", nullptr, 10);
                                    char file[32];
                                    std::snprintf(file, sizeof file, "/%05ld.bmp", number);
                                    texture[static_cast<uint32_t>(std::strtoul(e["Index"], nullptr, 10))] =
                                        std::string(YB_RESOURCE_DIR) + "/model/" + model + file;
                                  }));
  for (int team : {0, 1}) {
    SCOPED_TRACE(team);
    ASSERT_TRUE(texture.count(kits.Upper(team)));
    EXPECT_EQ(FirstPixel(texture[kits.Upper(team)]), static_cast<long>(kits.Colour(team)));
  }
  EXPECT_NE(kits.Colour(0), kits.Colour(1));
  // Team 0 is the blue side, team 1 the red one, as the name labels say.
  const uint32_t blue = kits.Colour(0), red = kits.Colour(1);
  EXPECT_GT(blue & 0xFF, blue >> 16);
  EXPECT_GT(red >> 16, red & 0xFF);
}

// A file without colours, or with a broken one, keeps each side's default;
// without a file the defaults stand too.
TEST(TeamKits, ColoursFallBackToEachSidesDefault) {
  struct SCase {
    const char* colour0;
    uint32_t want0;
  } cases[] = {{"", CTeamKits::kDefaultColour[0]},
               {" colour=\"12\"", CTeamKits::kDefaultColour[0]},
               {" colour=\"GG0000\"", CTeamKits::kDefaultColour[0]},
               {" colour=\"00FF00\"", 0x00FF00u}};
  const std::string path = ::testing::TempDir() + "/TeamKitColours.xml";
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.colour0);
    std::ofstream(path) << "<TeamKit><Team Id=\"0\"" << c.colour0 << " upper=\"1\" lower=\"2\" look=\"\"/>"
                        << "<Team Id=\"1\" upper=\"3\" lower=\"4\" look=\"\"/></TeamKit>";
    CTeamKits kits;
    ASSERT_TRUE(kits.Load(path));
    EXPECT_EQ(kits.Colour(0), c.want0);
    EXPECT_EQ(kits.Colour(1), CTeamKits::kDefaultColour[1]);
  }
  CTeamKits none;
  EXPECT_FALSE(none.Load(path + ".missing"));
  EXPECT_EQ(none.Colour(0), CTeamKits::kDefaultColour[0]);
  EXPECT_EQ(none.Colour(1), CTeamKits::kDefaultColour[1]);
}
