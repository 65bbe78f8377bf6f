/*
 * Starts from a rounding mode of its own choice and checks that a checkpoint reports the mode it
 * found, then leaves the fixed one loaded.
 */
#include "common/FpuMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"

namespace {

TEST(FpuModeTest, CheckpointReportsValueReadAndLoadsFixedMode) {
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  const unsigned saved = FpuReadMode();
#if defined(__x86_64__) || defined(__i386__)
  FpuLoadMode(0x1F80 | 0x6000);  // round toward zero
  EXPECT_EQ(FpuCheckpoint(), 0x7F80u);
  EXPECT_EQ(FpuReadMode(), kFpuMode);
  FpuLoadMode(0x1F80 | 0x6000);
  EXPECT_EQ(FpuCheckpoint(true), kFpuMode);  // the first point loads before reading
#endif
  // The capture goes before the assertions: ASSERT_EQ can leave the test early, and the lambda
  // refers to the local lines.
  BREL_SetPrintCapture(nullptr);
  FpuLoadMode(saved);
#if defined(__x86_64__) || defined(__i386__)
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "fpu:32640\n");
  EXPECT_EQ(lines[1], "fpu:8064\n");
#endif
}

}  // namespace
