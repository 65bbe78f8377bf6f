// The keys the texts that teach the control name: read from the bindings,
// so a changed binding changes the text.
#include "mode/ControlKeys.h"

#include <gtest/gtest.h>

#include "Platform/TextConvert.h"
#include "net/lockstep/InputMap.h"

namespace {
std::string Narrow(const std::u16string& s) { return yb::Utf16ToUtf8(s); }
}  // namespace

TEST(ControlKeysTest, TheKeysComeFromTheBindings) {
  const CInputMap fresh(0);
  const SControlKeys keys = ReadControlKeys(fresh);
  EXPECT_EQ(Narrow(keys.run), "Arrows / WASD");
  EXPECT_EQ(Narrow(keys.kick), "Space");
  EXPECT_EQ(Narrow(keys.pass), "Alt");  // both Alt keys, one name

  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> bindings;  // command, keyboard code
    const char* run;
  };
  const Case cases[] = {
      {"arrows only", {{200, 200}, {203, 203}, {208, 208}, {205, 205}}, "Arrows"},
      {"letters of another hand", {{200, 23}, {203, 36}, {208, 37}, {205, 38}}, "IJKL"},
      // A set that is no row of letters keeps its names apart; a direction
      // without a key leaves its place out rather than naming a wrong one.
      {"mixed keys", {{200, 200}, {203, 30}, {208, 208}, {205, 205}}, "Up A Down Right"},
      {"three directions", {{200, 17}, {203, 30}, {208, 31}}, "WAS"},
      {"a set named twice", {{200, 200}, {203, 203}, {208, 208}, {205, 205}, {200, 200}, {203, 203}, {208, 208}, {205, 205}},
       "Arrows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CInputMap map(0);
    map.BindJoystick();  // no keyboard binding left
    for (const auto& [command, code] : c.bindings) map.AddBinding(command, code, CInputMap::kDeviceKeyboard);
    EXPECT_EQ(Narrow(ReadControlKeys(map).run), c.run);
  }
}

// A map bound for the joystick alone names no run keys: the texts name the
// keys a match's keyboard control starts with, as with no map at all.
TEST(ControlKeysTest, AMapWithoutRunKeysNamesTheStartingOnes) {
  CInputMap pad(0);
  pad.BindJoystick();
  EXPECT_TRUE(ReadControlKeys(pad).run.empty());
  EXPECT_EQ(Narrow(CurrentControlKeys(&pad).run), "Arrows / WASD");
  EXPECT_EQ(Narrow(CurrentControlKeys(nullptr).run), "Arrows / WASD");
  for (uint32_t unnamed : {0u, 1u, 255u, 100000u}) EXPECT_TRUE(KeyCapName(unnamed).empty()) << unnamed;
}
