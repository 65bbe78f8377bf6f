// Where a match player's twelve attributes come from: a person's block
// when it carries values (1, 3, 5 and 7 as percentages), else the game
// settings' player; a computer player's table entry when it is in use,
// else the same settings; and a replay plays a person with his block's.
#include <gtest/gtest.h>

#include <filesystem>

#include "Ai/AIManager.h"
#include "Platform/ByteOrder.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"
#include "game/Replay.h"
#include "loading/MatchStart.h"
#include "mode/AIWorldBuilder.h"
#include "mode/GameModeBase.h"
#include "mode/MissionScene.h"

namespace {

// A person's block with values: run 1.5, dribble 1.2, steal miss 30 %.
SMatchPlayerInfo PersonWithValues(int32_t id) {
  SMatchPlayerInfo p;
  p.playerId = id;
  const float values[12] = {20.0f, 100.0f, 60.0f, 90.0f, 1.2f, 30.0f, 1.5f, 10.0f, 1.0f, 3.0f, 4.0f, 300.0f};
  for (size_t i = 0; i < 12; ++i) {
    yb::WriteFieldLE(p.character.bytes, sizeof p.character.bytes, SMatchCharacterBlock::kAttributesOffset + 4 * i,
                     values[i]);
    p.character.bytes[SMatchCharacterBlock::kAttributeFlagsOffset + i] = 1;
    p.character.bytes[SMatchCharacterBlock::kAttributeBytesOffset + i] = static_cast<uint8_t>(i);
  }
  return p;
}

const CPlayer& PlayerOf(const CMatchWorld& world, int32_t id) {
  const auto* p = dynamic_cast<const CPlayer*>(world.FindPlayer(id));
  EXPECT_NE(p, nullptr) << id;
  return *p;
}

}  // namespace

TEST(PlayerAttributesTest, BlockTableOrSettingsAndTheReplayKeepsThePersons) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CMatchSetup records;
  records.Player(0) = PersonWithValues(1);
  records.Player(2).playerId = 2;  // a block without values
  MatchPlayerMap computers;
  computers[1].playerId = 3;  // names entry 7 (in use) ...
  computers[1].character.SetInt(SMatchCharacterBlock::kAttributesOffset, 7);
  computers[3].playerId = 4;  // ... and entry 8 (not in use)
  computers[3].character.SetInt(SMatchCharacterBlock::kAttributesOffset, 8);
  SMatchSetup setup;
  setup.slots = {{1, 0}, {3, 1}, {2, 0}, {4, 1}};
  setup.looks = MatchPlayerLooks(records, computers);
  // Only the person's block gives values; a computer's names its entry.
  for (const SMatchPlayerLook& l : setup.looks) EXPECT_EQ(l.attributesGiven, l.playerId == 1) << l.playerId;

  CMatchWorld world;
  world.SetSlots(setup.slots.data(), static_cast<int>(setup.slots.size()));
  CAIWorldBuilder b(1, YB_SOURCE_DIR);
  b.SetSeats({{3, 7, 1001}, {4, 8, 1001}});
  b.SetAttributeLookup([](int32_t index, SAIAttributeEntry& out) {
    out.use = index == 7 ? 1 : 0;
    for (int i = 0; i < 12; ++i) out.value[i] = 2.0f + static_cast<float>(i);
    return true;
  });
  b.Build(world, setup);
  float settings[12];
  BuildPlayerAttributes(SMissionPlayInfo{}, SettingAttributeDefaults(), settings);
  const struct {
    int32_t id;
    float attributes[12];
    float fury;
  } kCases[] = {
      {1, {20.0f, 1.0f, 60.0f, 0.9f, 1.2f, 0.3f, 1.5f, 0.1f, 1.0f, 3.0f, 4.0f, 300.0f}, 300.0f},
      {3, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 13.0f},
      {2, {}, settings[11]},
      {4, {}, settings[11]},
  };
  for (const auto& c : kCases) {
    const CPlayer& p = PlayerOf(world, c.id);
    const bool fromSettings = c.id == 2 || c.id == 4;
    for (int i = 0; i < 12; ++i)
      EXPECT_FLOAT_EQ(p.GetAttribute(i), fromSettings ? settings[i] : c.attributes[i]) << c.id << " attribute " << i;
    EXPECT_FLOAT_EQ(p.Fury(), c.fury) << c.id;
  }
  EXPECT_EQ(PlayerOf(world, 1).Attribute(7).byte2, 7);
  EXPECT_FLOAT_EQ(settings[6], 1.4f);  // the settings' running speed
  EXPECT_FLOAT_EQ(settings[4], 1.1f);  // and dribbling speed

  // The replay's records carry the person's block values back.
  SReplaySetup replay;
  int32_t slot = 0;
  for (const SMatchPlayerInfo& r : MatchRecordsOfSlots(setup)) {
    SReplayPlayer& p = replay.players.emplace_back();
    p.key = r.playerId;
    PackMatchPlayerRecord(r, slot++, p.record.data());
  }
  SMatchSetup played;
  ApplyReplayRecords(replay, played);
  const SMatchPlayerLook* person = played.FindLook(1);
  ASSERT_NE(person, nullptr);
  ASSERT_TRUE(person->attributesGiven);
  EXPECT_TRUE(person->attributePercentages);
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(person->attributes[i], setup.FindLook(1)->attributes[i]) << i;
  ASSERT_NE(played.FindLook(2), nullptr);
  EXPECT_FALSE(played.FindLook(2)->attributesGiven);
}
