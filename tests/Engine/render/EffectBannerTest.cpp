// The words the match's announcement effects draw over their glow.
#include <gtest/gtest.h>

#include <string>

#include "Engine/render/GlRenderer.h"

using yb::render::EffectBanner;

namespace {

// Every kick-off shows its half's name and the count at the screen's centre
// at once: the two words must stand on lines of their own, or they are drawn
// through each other ("1st 2Half").
TEST(EffectBanner, AHalfsNameAndTheCountKeepApartThroughTheWholeCount) {
  for (const char* half : {"eff_1st_half", "eff_2nd_half"}) {
    const auto name = EffectBanner(half, 0.0f);
    ASSERT_NE(name.text, nullptr) << half;
    bool counted = false;
    for (float t = 0.0f; t < 3.0f; t += 0.25f) {
      const auto count = EffectBanner("eff_321_start", t);
      ASSERT_NE(count.text, nullptr) << t;
      counted = true;
      EXPECT_NE(name.line, count.line) << half << " and the count at " << t << " s";
      EXPECT_EQ(EffectBanner(half, t).line, name.line) << half << " moves at " << t << " s";
    }
    EXPECT_TRUE(counted);
  }
  EXPECT_EQ(EffectBanner("eff_321_start", 3.0f).text, nullptr);
}

// Announcements shown alone (and the count, which a mission's wait shows
// alone) stay centred; effects without words draw none.
TEST(EffectBanner, LoneAnnouncementsStayOnTheCentreLine) {
  const struct {
    const char* name;
    std::u16string text;
  } kCases[] = {
      {"eff_goal", u"GOAL!"},        {"eff_half_time_rest", u"Half Time"}, {"eff_you_team_win", u"You Win!"},
      {"eff_your_team_lose", u"You Lose"}, {"eff_your_team_draw", u"Draw"}, {"eff_321_start", u"3"},
  };
  for (const auto& c : kCases) {
    const auto w = EffectBanner(c.name, 0.5f);
    ASSERT_NE(w.text, nullptr) << c.name;
    EXPECT_EQ(std::u16string(w.text), c.text);
    EXPECT_EQ(w.line, 0) << c.name;
  }
  for (const char* none : {"eff_combo", "eff_blue_fire", ""}) EXPECT_EQ(EffectBanner(none, 0.5f).text, nullptr) << none;
}

// The program's string table gives the announcements' words by effect
// name; a name it has no words for keeps the built-in ones, and the
// kick-off's count keeps its figures.
TEST(EffectBanner, TheWordsComeFromTheSourceTheProgramSets) {
  yb::render::SetEffectWordsSource([](const std::string& effect) {
    return effect == "eff_half_time_rest" ? std::u16string(u"Pause") : std::u16string();
  });
  EXPECT_EQ(std::u16string(EffectBanner("eff_half_time_rest", 0.5f).text), u"Pause");
  EXPECT_EQ(std::u16string(EffectBanner("eff_goal", 0.5f).text), u"GOAL!");
  EXPECT_EQ(std::u16string(EffectBanner("eff_321_start", 0.5f).text), u"3");
  EXPECT_EQ(EffectBanner("eff_combo", 0.5f).text, nullptr);
  yb::render::SetEffectWordsSource(nullptr);
  EXPECT_EQ(std::u16string(EffectBanner("eff_half_time_rest", 0.5f).text), u"Half Time");
}

}  // namespace
