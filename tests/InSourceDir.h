#pragma once
// Tests that read the shipped data by its relative paths run in the source
// tree and go back to where they were afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

class InSourceDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    m_oldDir = buf;
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(m_oldDir.c_str()), 0); }

 private:
  std::string m_oldDir;
};
