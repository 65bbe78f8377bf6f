// The words the match's announcement effects draw over their glow.
#include <gtest/gtest.h>

#include <string>

#include "Engine/render/GlRenderer.h"

using yb::render::EffectBanner;

namespace {

// The program's source gives the announcements' words and lines by effect
// name; a name it has no words for, or no source at all, draws none, and
// the kick-off's count keeps its figures whatever the source says.
TEST(EffectBanner, TheWordsComeFromTheSourceTheProgramSets) {
  yb::render::SetEffectWordsSource([](const std::string& effect) {
    yb::render::Announcement a;
    if (effect == "eff_half_time_rest") a = {u"Pause", 0};
    if (effect == "eff_1st_half") a = {u"Half", -1};
    if (effect == "eff_321_start") a = {u"Go", 0};
    return a;
  });
  EXPECT_EQ(std::u16string(EffectBanner("eff_half_time_rest", 0.5f).text), u"Pause");
  EXPECT_EQ(EffectBanner("eff_1st_half", 0.5f).line, -1);
  EXPECT_EQ(std::u16string(EffectBanner("eff_321_start", 0.5f).text), u"3");
  EXPECT_EQ(EffectBanner("eff_combo", 0.5f).text, nullptr);
  yb::render::SetEffectWordsSource(nullptr);
  EXPECT_EQ(EffectBanner("eff_half_time_rest", 0.5f).text, nullptr);
  EXPECT_EQ(std::u16string(EffectBanner("eff_321_start", 1.5f).text), u"2");
  EXPECT_EQ(EffectBanner("eff_321_start", 3.0f).text, nullptr);
}

}  // namespace

// A one-shot announcement (a goal, a ball reset) reads whole for most of
// its three seconds and goes only at the end; a steady one never fades.
TEST(EffectBanner, AOneShotsWordsStayWholeUntilTheirLastTenths) {
  const struct {
    bool oneShot;
    float seconds;
    float low, high;  // the alpha's bounds
  } cases[] = {
      {true, 0.0f, 1.0f, 1.0f},  {true, 1.0f, 1.0f, 1.0f}, {true, 2.0f, 1.0f, 1.0f},
      {true, 2.5f, 1.0f, 1.0f},  {true, 2.8f, 0.3f, 0.7f}, {true, 3.0f, 0.0f, 0.0f},
      {true, 4.0f, 0.0f, 0.0f},  {false, 0.0f, 1.0f, 1.0f}, {false, 2.9f, 1.0f, 1.0f},
      {false, 60.0f, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    const float a = yb::render::EffectWordsAlpha(c.oneShot, c.seconds);
    EXPECT_GE(a, c.low) << c.oneShot << " at " << c.seconds;
    EXPECT_LE(a, c.high) << c.oneShot << " at " << c.seconds;
  }
}
