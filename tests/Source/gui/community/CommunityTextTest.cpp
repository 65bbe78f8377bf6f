// The community screens' texts: the formatter that fills localized formats,
// and the GM mail pop-up's send rules.
#include <gtest/gtest.h>

#include "Engine/gui/GuiQuery.h"
#include "Source/gui/community/CommunityFixture.h"
#include "gui/community/CommunityText.h"
#include "gui/community/StageGMMail.h"

namespace {

using community::Format;

// RecordSend is handed over as a plain function and has no fixture to write to, so the mails land
// in this global, which SetUp must empty for each test.
std::vector<std::pair<std::u16string, std::u16string>> g_sent;
void RecordSend(const std::u16string& s, const std::u16string& b) { g_sent.emplace_back(s, b); }

}  // namespace

TEST(CommunityText, FormatsSubstituteOnlyTheConversionsTheyWereGiven) {
  struct Case {
    const char16_t* format;
    std::vector<community::FormatArg> args;
    const char16_t* out;
  };
  // Unsupported conversions use up no argument, which is why "ok" still reaches the %s after %x,
  // %n and %p. The last row needs 64-bit arguments, since 4294967295 does not fit a signed 32-bit
  // integer.
  const Case cases[] = {
      {u"You have %d cards within %d letters.", {int64_t{3}, int64_t{50}}, u"You have 3 cards within 50 letters."},
      {u"From[%s]:>%s", {std::u16string(u"Ann"), std::u16string(u"hi")}, u"From[Ann]:>hi"},
      {u"%04d/%02d/%02d", {int64_t{2009}, int64_t{3}, int64_t{7}}, u"2009/03/07"},
      {u"%d%%", {int64_t{5}}, u"5%"},
      {u"%s and %s", {std::u16string(u"one")}, u"one and %s"},      // a conversion without argument stays
      {u"%d items", {std::u16string(u"x")}, u"%d items"},          // the wrong kind is not read
      {u"%x %n %p %s", {std::u16string(u"ok")}, u"%x %n %p ok"},    // other conversions are text
      {u"%-5d|%.3s|%", {int64_t{1}}, u"%-5d|%.3s|%"},
      {u"Membership Number: %d/%d", {int64_t{-2}, int64_t{4294967295ll}}, u"Membership Number: -2/4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.out);
}

class GMMailTest : public CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    mail = dynamic_cast<CStageGMMail*>(gui->GetStage(GUI_STAGE_GMMAIL));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use mail without
    // a null check.
    ASSERT_NE(mail, nullptr);
    // The stage gets the address of the fixture's counter, so a test can read the cooldown that a
    // send sets.
    mail->SetServices({&cooldown, &RecordSend});
    g_sent.clear();
  }
  CStageGMMail* mail = nullptr;
  int cooldown = 0;
};

TEST_F(GMMailTest, SendNeedsBothTextsAndWaitsForTheCooldown) {
  gui->OpenStage(GUI_STAGE_GMMAIL, -1);
  BRELGUIX::CWidget("gui_gm_subject_input_text").SetTextW(u"Help");
  BRELGUIX::CWidget("gui_gm_content_input_text").SetTextW(u"x");
  mail->UpdateSendButton();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_gm_send"));  // a body of one character
  // Two characters are the shortest body accepted here: "x" left the button off, "xy" turns it on.
  BRELGUIX::CWidget("gui_gm_content_input_text").SetTextW(u"xy");
  mail->UpdateSendButton();
  ASSERT_TRUE(GuiQuery::Click("gui_gm_send"));
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].first, u"Help");
  EXPECT_EQ(cooldown, CStageGMMail::kCooldownFrames);
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_GMMAIL));
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(2200));
  // A second send within the cooldown, even after reopening: refused.
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  gui->OpenStage(GUI_STAGE_GMMAIL, -1);
  BRELGUIX::CWidget("gui_gm_subject_input_text").SetTextW(u"Again");
  BRELGUIX::CWidget("gui_gm_content_input_text").SetTextW(u"please");
  // Send is called directly instead of through the button, so the refusal has to come from Send
  // itself and not from a disabled widget. The test never lowers the counter, so the first mail's
  // cooldown still holds.
  mail->Send();
  EXPECT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(GuiQuery::GetTextW("gui_message_text"), Text(2204));
}
