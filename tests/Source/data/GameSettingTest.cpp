#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DecimalCommaLocale.h"
#include "ParameterObjectAccess.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "data/DataText.h"
#include "data/GameSetting.h"

namespace {

const std::string kFixtures = std::string(YB_TEST_DATA_DIR) + "/data1/setting/";

// Runs each test in an empty folder, so the built-in relative path of
// setting.xml finds nothing unless a test puts a file there.
class GameSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_old = std::filesystem::current_path();
    char tmpl[] = "/tmp/yb_setting_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_dir = tmpl;
    std::filesystem::current_path(m_dir);
  }
  void TearDown() override {
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
    std::filesystem::current_path(m_old);
    std::filesystem::remove_all(m_dir);
  }
  CGameSetting& Build() {
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
    new CGameSetting();
    return SETTINGS;
  }
  void PutSettingFile(const std::string& fixture) {
    std::filesystem::create_directories(m_dir / "Resource" / "xml");
    std::filesystem::copy_file(kFixtures + fixture, m_dir / "Resource" / "xml" / "setting.xml",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::path m_old, m_dir;
};

TEST_F(GameSettingTest, DefaultsWithoutFile) {
  CGameSetting& s = Build();
  EXPECT_EQ(&s, g_pGameSetting);
  EXPECT_EQ(s.version, "Ver 2006");
  EXPECT_EQ(s.singleVersionPlayerNumber, 6u);
  EXPECT_FLOAT_EQ(s.gravity, 9.8f * 0.00027777778f);
  EXPECT_NEAR(s.gravity, 0.0027222224f, 1e-9);
  EXPECT_EQ(s.fps, 60u);
  EXPECT_EQ(s.periodNumber, 2u);
  EXPECT_EQ(s.periodTime, 300u);
  EXPECT_FLOAT_EQ(s.redZoneRatio, 0.1f);
  EXPECT_EQ(s.cameraTopDuration, 5000u);
  EXPECT_TRUE(s.AzoneEnable);
  EXPECT_NEAR(s.AZoneAngle, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(s.furyRushCost, 50);
  EXPECT_FLOAT_EQ(s.furyConcedeBonus, 180);
  EXPECT_FLOAT_EQ(s.GetFuryMax(), 1000);
  EXPECT_FLOAT_EQ(s._2vs2TSPRatio, 0.85f);
  EXPECT_EQ(s.BGMSound, 5u);
  EXPECT_EQ(s.GraphicCartoonRendering, 1u);
  EXPECT_FLOAT_EQ(s.GKMoveSpdLower, -50);
  EXPECT_EQ(s.screenWidth, 0);
  EXPECT_STREQ(s.fontFile, "times.ttf");
  const char* expected[] = {"times_6", "times_8", "times_10", "times_12", "times_14", "times_15", "times_16", "times_18"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(s.fontName[i], expected[i]) << i;
  EXPECT_EQ(s.GetMatchFrames(), (300u * 2 + 9 + 20) * 60u);
}

TEST_F(GameSettingTest, FileItemsConvertByKindAndLastWins) {
  PutSettingFile("twice.xml");
  CGameSetting& s = Build();
  EXPECT_EQ(s.fps, 50u);  // the later of two items
  EXPECT_EQ(s.gravity, 0.0f);
  EXPECT_NEAR(s.AZoneAngle, 0.5f, 1e-6);
  EXPECT_EQ(s.cameraTopDuration, 2500u);
  EXPECT_FALSE(s.AzoneEnable);
  EXPECT_EQ(s.version, "A version text well beyond nineteen characters");
  EXPECT_FLOAT_EQ(s.kickYAngleA, 7.25f);  // real although its code is the integers'
  EXPECT_EQ(s.periodTime, 300u);  // no number reads as 0, outside its range: refused
  EXPECT_FLOAT_EQ(s.furyMax, 1000);       // item without a value is skipped
  EXPECT_FLOAT_EQ(s.UsingUAPointDivisor, 20);  // a zero divisor is refused
}

TEST_F(GameSettingTest, BrokenFileKeepsDefaults) {
  PutSettingFile("broken.xml");
  CGameSetting& s = Build();
  EXPECT_EQ(s.fps, 60u);
}

// A parameter, the value text set and what reading the parameter back gives.
struct SetCase {
  const char* name;
  const char* value;
  const char* readBack;
};

void ExpectReadBack(CGameSetting& s, const SetCase& c) {
  EXPECT_TRUE(s.SetParameter(c.name, c.value)) << c.name;
  std::string text;
  ASSERT_TRUE(CParameterObjectTestAccess::GetParameter(s, c.name, text)) << c.name;
  EXPECT_EQ(text, c.readBack) << c.name << " = \"" << c.value << "\"";
}

TEST_F(GameSettingTest, ParameterCommands) {
  CGameSetting& s = Build();
  const SetCase cases[] = {
      {"gravity", "9.8", "0.00272222"},
      {"AZoneAngle", "0", "1"},
      {"AZoneAngle", "180", "-1"},
      {"fps", "25", "25"},
      {"fps", "0", "25"},  // refused: readers divide by it
      {"fps", "nonsense", "25"},
      {"AzoneEnable", "0", "false"},
      {"AzoneEnable", "TRUE", "true"},
      {"cameraTopDuration", "2500", "2500"},
      {"furyMax", " 750.5 ", "750.5"},
      {"1vs1TSPRatio", "0.25", "0.25"},
      {"ControlType", "2", "2"},
      // Counts and times that size or time something keep their range.
      {"halfTime", "100000000", "20"},
      {"halfTime", "600", "600"},
      {"halfTime", "601", "600"},
      {"periodTime", "0", "300"},
      {"periodTime", "3601", "300"},
      {"periodNumber", "5", "2"},
      {"fps", "241", "25"},
      {"singleVersionPlayerNumber", "7", "6"},
      {"cameraTopDuration", "4294967295", "2500"},
      // So do the real values, and nothing infinite or not a number passes.
      {"redZoneRatio", "1.5", "0.1"},
      {"redZoneRatio", "1", "1"},
      {"TaskKickDelay", "1e9", "24"},
      {"TaskKickDelay", "-1", "24"},
      {"TaskKickDelay", "3600", "3600"},
      {"PlayerCoolTime", "61", "1"},
      {"furyMax", "nan", "750.5"},
      {"furyMax", "-5", "750.5"},
      {"AverageSP", "inf", "400"},
      {"AverageSP", "1e30", "400"},
      {"gravity", "-9.8", "0.00272222"},
      {"AZoneAngle", "1e7", "-1"},
      {"GKMoveSpdLower", "-50", "-50"},
  };
  for (const SetCase& c : cases) ExpectReadBack(s, c);
  EXPECT_FLOAT_EQ(s._1vs1TSPRatio, 0.25f);
  EXPECT_FALSE(s.SetParameter("furyRushCost", "1"));  // fields without a parameter
  EXPECT_FALSE(s.SetParameter("screenWidth", "1"));
  EXPECT_FALSE(s.SetParameter("FPS", "1"));  // names are exact
  EXPECT_EQ(s.fps, 25u);
}

// A value that is not one number of its parameter's kind (the whole text,
// blanks around it allowed) is refused with a console line naming it, and
// the value held before stays; the same text of the right kind is taken.
TEST_F(GameSettingTest, AValueNotOfItsKindIsRefusedWithALine) {
  CGameSetting& s = Build();
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  const SetCase refused[] = {
      {"fps", "-5", "60"},
      {"fps", "30fps", "60"},
      {"fps", "", "60"},
      {"fps", "+", "60"},
      {"periodNumber", "0x7fffffff", "2"},
      {"periodNumber", "2.5", "2"},
      {"fadeTime", "1e308", "3"},
      {"fadeTime", "4294967296", "3"},
      {"cameraTopDuration", "nan", "5000"},
      {"cameraTopDuration", "2500.7", "5000"},
      {"ControlType", "-3", "0"},
      {"NearDistance", "0.75m", "0.6"},
      {"NearDistance", "0x1p-1", "0.6"},
      {"NearDistance", "1,5", "0.6"},
      {"NearDistance", "", "0.6"},
      {"NearDistance", "- 1", "0.6"},
      {"AzoneEnable", "maybe", "true"},
      {"AzoneEnable", "2", "true"},
  };
  for (const SetCase& c : refused) {
    lines.clear();
    ExpectReadBack(s, c);
    ASSERT_EQ(lines.size(), 1u) << c.name << " = \"" << c.value << "\"";
    EXPECT_NE(lines[0].find(std::string("setting.xml: ") + c.name + " = \"" + c.value + "\""), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(std::string("refused; ") + c.name + " keeps " + c.readBack), std::string::npos)
        << lines[0];
  }
  // Blanks around a number, a '+' and an exponent on a real are numbers of
  // their kind; each is taken without a line.
  const SetCase taken[] = {
      {"fps", " 30 ", "30"}, {"fps", "+45", "45"}, {"NearDistance", "7.5e-1", "0.75"}, {"AzoneEnable", "No", "false"},
  };
  lines.clear();
  for (const SetCase& c : taken) ExpectReadBack(s, c);
  EXPECT_TRUE(lines.empty()) << lines[0];
  BREL_SetPrintCapture(nullptr);
}

TEST_F(GameSettingTest, TuningTextReadsTheSameInADecimalCommaLocale) {
  DecimalCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had here";
  CGameSetting& s = Build();
  ASSERT_TRUE(s.SetParameter("furyMax", "750.5"));
  EXPECT_EQ(s.furyMax, 750.5f);
  ASSERT_TRUE(s.SetParameter("NearDistance", "0,75"));  // no decimal number: refused
  EXPECT_EQ(s.NearDistance, 0.6f);
  ASSERT_TRUE(s.SetParameter("NearDistance", "0.75"));
  EXPECT_EQ(s.NearDistance, 0.75f);
  ASSERT_TRUE(s.SetParameter("AZoneAngle", "60.0"));
  EXPECT_EQ(BrelMath::Bits(s.AZoneAngle), BrelMath::Bits(BrelMath::Cos(60.0f * BrelMath::M_DEG2RAD)));
  std::string text;
  ASSERT_TRUE(CParameterObjectTestAccess::GetParameter(s, "furyMax", text));
  EXPECT_EQ(text, "750.5");
}

TEST_F(GameSettingTest, AZoneAngleIsTheProjectsOwnCosine) {
  // The same bits on every client: BrelMath's cosine of the float angle.
  CGameSetting& s = Build();
  EXPECT_EQ(BrelMath::Bits(s.AZoneAngle), BrelMath::Bits(BrelMath::Cos(90.0f * BrelMath::M_DEG2RAD)));
  for (const char* degrees : {"0", "30", "45", "60", "90", "120", "180", "-75.5", "720"}) {
    ASSERT_TRUE(s.SetParameter("AZoneAngle", degrees));
    const float want = BrelMath::Cos(BrelStringConverter::ToFloat(degrees) * BrelMath::M_DEG2RAD);
    EXPECT_EQ(BrelMath::Bits(s.AZoneAngle), BrelMath::Bits(want)) << degrees;
    EXPECT_NEAR(s.AZoneAngle, std::cos(std::atof(degrees) * 3.14159265358979 / 180.0), 2e-6) << degrees;
  }
}

TEST_F(GameSettingTest, RebuildUsesTheExistingDictionaryOnItsOwnFields) {
  Build();
  CParameterObject probe;
  ASSERT_FALSE(probe.CreateParamDictionary("setting"));  // made by the first build
  size_t defs = SETTINGS.GetParamDictionary()->Definitions().size();
  EXPECT_EQ(defs, 99u);
  SETTINGS.cameraDistance = -99;  // as a map would
  SETTINGS.screenWidth = 1024;
  PutSettingFile("twice.xml");
  CGameSetting* first = g_pGameSetting;
  g_pGameSetting = nullptr;
  delete first;  // as the data-pack switch does: delete, clear, rebuild
  new CGameSetting();
  EXPECT_EQ(g_pGameSetting->GetParamDictionary()->Definitions().size(), 99u);
  EXPECT_EQ(g_pGameSetting->fps, 50u);
  EXPECT_FLOAT_EQ(g_pGameSetting->cameraDistance, -20);
  EXPECT_EQ(g_pGameSetting->screenWidth, 0);
  // A command works on the object handed to it, not on SETTINGS.
  CGameSetting* current = g_pGameSetting;
  CGameSetting other;  // becomes SETTINGS while it lives
  g_pGameSetting = current;
  EXPECT_TRUE(other.SetParameter("fps", "33"));
  EXPECT_EQ(other.fps, 33u);
  EXPECT_EQ(current->fps, 50u);
}

TEST_F(GameSettingTest, DefinitionsInRegistrationOrder) {
  Build();
  const auto& defs = SETTINGS.GetParamDictionary()->Definitions();
  ASSERT_EQ(defs.size(), 99u);
  EXPECT_EQ(defs[0].name, "version");
  EXPECT_EQ(defs[0].type, 0);
  EXPECT_EQ(defs[2].name, "gravity");
  EXPECT_EQ(defs[3].name, "fps");
  EXPECT_EQ(defs[25].name, "cameraTopDuration");
  EXPECT_EQ(defs[25].type, 9);
  EXPECT_EQ(defs[35].name, "AzoneEnable");
  EXPECT_EQ(defs[35].type, 2);
  EXPECT_EQ(defs[98].name, "GKMoveSpdLower");
  for (const auto& d : defs) EXPECT_TRUE(d.description.empty());
  int maps = 0;
  ASSERT_EQ(static_cast<int>(defs.size()), CGameSetting::ParameterCount());
  for (const auto& d : defs) maps += CGameSetting::IsMapParameter(d.name);
  EXPECT_EQ(maps, 38);
  EXPECT_TRUE(CGameSetting::IsMapParameter("gravity"));
  EXPECT_FALSE(CGameSetting::IsMapParameter("cameraTranY"));
}

TEST_F(GameSettingTest, FontNamesFromTheStringTable) {
  CGameSetting::SetResTextSource([](int id) -> std::string {
    if (id == 21) return "arial.ttf";
    if (id == 22) return "arial_%d_%s_%%";  // only the first %d is a placeholder
    return "";
  });
  CGameSetting& s = Build();
  CGameSetting::SetResTextSource(nullptr);
  EXPECT_STREQ(s.fontFile, "arial.ttf");
  EXPECT_STREQ(s.fontName[0], "arial_6_%s_%");
  EXPECT_STREQ(s.fontName[7], "arial_18_%s_%");
  CGameSetting::SetResTextSource([](int) -> std::string { return std::string(80, 'x') + "%d"; });
  s.FormatFontNames();
  CGameSetting::SetResTextSource(nullptr);
  EXPECT_EQ(std::strlen(s.fontFile), 47u);  // cut to the field
  EXPECT_EQ(std::strlen(s.fontName[3]), 47u);
}

TEST_F(GameSettingTest, EmbeddedSettingFile) {
  CGameSetting& s = Build();
  // Every shipped value is a number of its kind inside its range.
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) {
    if (line.find("setting.xml:") != std::string::npos) lines.push_back(line);
  });
  s.LoadSettingXml((std::string(YB_RESOURCE_DIR) + "/xml/setting.xml").c_str());
  BREL_SetPrintCapture(nullptr);
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(s.fps, 30u);
  EXPECT_NEAR(s.gravity, 0.0027222224f, 1e-9);
  EXPECT_NEAR(s.AZoneAngle, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(s.airFriction, 0.007f);
  EXPECT_EQ(s.version, "Ver 2006");
  EXPECT_EQ(s.cameraTopDuration, 5000u);
}

TEST(DataText, Conversions) {
  using namespace yb::data;
  EXPECT_EQ(TextToInt("  -42abc"), -42);
  EXPECT_EQ(TextToInt("+7"), 7);
  EXPECT_EQ(TextToInt("x"), 0);
  EXPECT_EQ(TextToInt("99999999999"), 2147483647);
  EXPECT_EQ(TextToInt("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(TextToUInt("4294967295"), 4294967295u);
  EXPECT_EQ(TextToUInt("-1"), 0u);
  // A table's attribute text is read up to its terminator, by the same rules
  // as a view of it.
  for (const char* t : {"", " \t\n\r\f\v12", "+", "-", "-0", "+7x", "007", "2147483647", "2147483648", "-2147483648",
                        "-2147483649", "4294967296", "99999999999999999999999", "1 2", "x1", "\v-3"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(TextToInt(t), TextToInt(std::string_view(t)));
    EXPECT_EQ(TextToUInt(t), TextToUInt(std::string_view(t)));
    EXPECT_EQ(TextToFlag(t), TextToFlag(std::string_view(t)));
  }
  EXPECT_EQ(TextToInt(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(TextToUInt(static_cast<const char*>(nullptr)), 0u);
  // A view ends where it says, not at a terminator.
  EXPECT_EQ(TextToInt(std::string_view("123", 2)), 12);
  EXPECT_EQ(TextToUInt(std::string_view("-5", 1)), 0u);
  EXPECT_FLOAT_EQ(TextToFloat("1.5e2x"), 150.0f);
  EXPECT_FLOAT_EQ(TextToFloat("-.5"), -0.5f);
  EXPECT_FLOAT_EQ(TextToFloat("1,5"), 1.0f);  // the C locale's point only
  EXPECT_EQ(TextToFloat(""), 0.0f);
  EXPECT_EQ(TextToFloat("--1"), 0.0f);
  EXPECT_EQ(TextToFloat("1e999"), 3.4028234663852886e38f);
  EXPECT_TRUE(TextToBool("Yes"));
  EXPECT_TRUE(TextToBool("2"));
  EXPECT_FALSE(TextToBool("FALSE"));
  EXPECT_FALSE(TextToBool(""));
  int32_t i = 5;
  EXPECT_FALSE(ParseInt("12x", i));
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(ParseInt(" -12 ", i));
  EXPECT_EQ(i, -12);
  EXPECT_EQ(FloatToText(0.1f), "0.1");
  EXPECT_EQ(FloatToText(1234567.0f), "1.23457e+06");
  EXPECT_EQ(FormatNumberInto("a%db%d", 3), "a3b%d");
}

}  // namespace
