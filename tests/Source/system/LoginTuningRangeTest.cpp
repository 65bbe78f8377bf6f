// client.ini's Delayrate is checked before the frame pacing truncates with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Platform/NumberRange.h"
#include "system/GameStartup.h"

TEST(LoginTuningRange, DelayrateOutOfRangeOrNotANumberGivesTheDefault) {
  // Both ends of 0 to 1 are accepted. Outside them, and for nan or infinity, the value becomes 0.7
  // and a line is logged. "abc" reads as 0, which is in range, so it passes silently.
  struct Case {
    const char* text;
    float expected;
    bool logged;
  } cases[] = {
      {"0.25", 0.25f, false}, {"0", 0.0f, false},     {"1", 1.0f, false},     {"1.5", 0.7f, true},
      {"-0.1", 0.7f, true},   {"nan", 0.7f, true},    {"inf", 0.7f, true},    {"1e40", 0.7f, true},
      {"-inf", 0.7f, true},   {"abc", 0.0f, false},
  };
  const std::string path = ::testing::TempDir() + "yb_client_ini_range.ini";
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // ReadLoginTuning opens the file.
    std::ofstream(path) << "[LoginInfo]\nDelayrate=" << c.text << "\n";
    const LoginTuning t = ReadLoginTuning(path.c_str());
    EXPECT_FLOAT_EQ(t.delayRate, c.expected);
    EXPECT_EQ(!lines.empty(), c.logged);
    if (c.logged) {
      EXPECT_NE(lines[0].find("Delayrate"), std::string::npos);
    }
  }
  // The capture refers to the local lines, so it must be removed before the test returns.
  BREL_SetPrintCapture(nullptr);
  std::remove(path.c_str());
}

// The fraction is cut off before the range counts: -0.9 becomes 0 and fits the unsigned types, and
// 255.9 becomes 255 and fits a byte.
TEST(LoginTuningRange, FloatToIntChecksTheTargetRange) {
  struct Case {
    double v;
    bool fitsI32, fitsU32, fitsU8;
  } cases[] = {
      {0.0, true, true, true},          {-0.9, true, true, true},          {-1.0, true, false, false},
      {255.9, true, true, true},        {256.0, true, true, false},        {2147483647.9, true, true, false},
      {2147483648.0, false, true, false}, {-2147483648.0, true, false, false}, {-2147483649.0, false, false, false},
      {4294967295.5, false, true, false}, {4294967296.0, false, false, false}, {1e300, false, false, false},
      {std::nan(""), false, false, false}, {HUGE_VAL, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(yb::FloatFitsInt<int32_t>(c.v), c.fitsI32);
    EXPECT_EQ(yb::FloatFitsInt<uint32_t>(c.v), c.fitsU32);
    EXPECT_EQ(yb::FloatFitsInt<uint8_t>(c.v), c.fitsU8);
    // The cast runs only for values that fit, since converting an out-of-range double is undefined
    // in C++.
    EXPECT_EQ(yb::FloatToIntOr<int32_t>(c.v, -7), c.fitsI32 ? static_cast<int32_t>(c.v) : -7);
  }
}
