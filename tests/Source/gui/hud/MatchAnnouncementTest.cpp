// The match's screen announcements as the presentation gives them to the
// renderer: one list, its words from the string table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Engine/gui/GuiSystem.h"
#include "Engine/render/GlRenderer.h"
#include "gui/hud/MatchPresentation.h"

using yb::render::EffectBanner;

namespace {

class MatchAnnouncement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
  }
  void TearDown() override { BRELGUI::CGuiSystem::Get().Reset(); }
};

// Every kick-off shows its half's name and the count at once: the two must
// stand on lines of their own, or they are drawn through each other
// ("1st 2Half").
TEST_F(MatchAnnouncement, AHalfsNameAndTheCountKeepApartThroughTheWholeCount) {
  CMatchPresentation pres;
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

// Announcements shown alone stay centred; effects without words draw none;
// once the presentation is gone the renderer has no words of its own.
TEST_F(MatchAnnouncement, LoneAnnouncementsStayOnTheCentreLine) {
  {
    CMatchPresentation pres;
    const struct {
      const char* name;
      std::u16string text;
    } kCases[] = {
        {"eff_goal", u"GOAL!"},        {"eff_half_time_rest", u"Half Time"}, {"eff_you_team_win", u"You Win!"},
        {"eff_your_team_lose", u"You Lose"}, {"eff_your_team_draw", u"Draw"}, {"eff_reset", u"Ball Reset"},
        {"eff_321_start", u"3"},
    };
    for (const auto& c : kCases) {
      const auto w = EffectBanner(c.name, 0.5f);
      ASSERT_NE(w.text, nullptr) << c.name;
      EXPECT_EQ(std::u16string(w.text), c.text);
      EXPECT_EQ(w.line, 0) << c.name;
    }
    for (const char* none : {"eff_combo", "eff_blue_fire", ""}) EXPECT_EQ(EffectBanner(none, 0.5f).text, nullptr) << none;
  }
  EXPECT_EQ(EffectBanner("eff_goal", 0.5f).text, nullptr);
}

}  // namespace
