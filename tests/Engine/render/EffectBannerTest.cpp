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
