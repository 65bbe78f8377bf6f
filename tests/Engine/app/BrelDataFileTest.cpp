// Data files are regular files only: a path from a data file that names a
// folder is refused, not thrown on.
#include <gtest/gtest.h>

#include <string>

#include "Engine/app/BrelPack.h"
#include "Engine/app/BrelXml.h"

TEST(BrelDataFile, FoldersAreNotDataFiles) {
  std::string out = "kept";
  EXPECT_FALSE(BrelReadDataFile(::testing::TempDir().c_str(), out));
  EXPECT_FALSE(BrelReadDataFile(".", out));
  EXPECT_FALSE(BREL_LoadXdbPack(".", true));
  BREL_CXmlElemList doc;
  EXPECT_FALSE(doc.ParseFile("."));
}
