// Data files are regular files only: a path from a data file that names a
// folder or a pipe is refused, not thrown on or waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

TEST(BrelDataFile, PipesAreRefusedAndFilesReadWholeUnderEitherCase) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("yb_data_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Sub");
  const std::string pipe = (dir / "pipe.xml").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string out = "kept";
  EXPECT_FALSE(BrelReadDataFile(pipe.c_str(), out));  // no writer: a blocking open would hang here

  std::string text(70000, 'x');  // past any one read's buffer
  text += "end";
  std::ofstream(dir / "Sub" / "Table.xml", std::ios::binary) << text;
  ASSERT_TRUE(BrelReadDataFile((dir / "Sub" / "Table.xml").string().c_str(), out));
  EXPECT_EQ(out, text);
  out.clear();
  ASSERT_TRUE(BrelReadDataFile((dir.string() + "\\sub\\table.XML").c_str(), out));
  EXPECT_EQ(out, text);
  EXPECT_FALSE(BrelReadDataFile((dir / "Sub" / "Missing.xml").string().c_str(), out));
  std::filesystem::remove_all(dir);
}
