/*
 * Loads a material table from an XML fixture and checks the records, the sound ids and the NPC
 * values read from it. A recording sound object stands in for the sound system: loading hands it
 * the paths to register, and playing hands it ids and positions, which the tests then compare.
 * Lookups go by the file part of a path, and an unknown name yields a "Default" record.
 */
#include "game/MaterialTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingSound : public IMaterialSound {
 public:
  void CreateMaterialSeGroup(int32_t capacity) override { this->capacity = capacity; }
  // The id is the path's index in registration order, so the 0 and 1 expected below depend on the
  // order in which the table registers its sounds.
  int32_t RegisterMaterialSe(const BrelString& path) override {
    paths.push_back(path);
    return static_cast<int32_t>(paths.size()) - 1;
  }
  void PlayMaterialSe3D(int32_t soundId, const BrelVec3& position) override {
    played.push_back(soundId);
    lastPosition = position;
  }
  int32_t capacity = 0;
  std::vector<BrelString> paths;
  std::vector<int32_t> played;
  BrelVec3 lastPosition;
};

}  // namespace

TEST(MaterialTable, LoadsRecordsSoundsAndNpcValues) {
  RecordingSound sound;
  CMaterialTable table(&sound);
  ASSERT_TRUE(table.LoadMaterials((std::string(YB_TEST_DATA_DIR) + "/material_fix.xml").c_str()));
  EXPECT_EQ(sound.capacity, 6);
  EXPECT_EQ(table.GetCount(), 2);

  const MaterialRecord& grass = table.GetMaterial("stadium/ground/grass");  // found by its file part
  EXPECT_EQ(grass.name, "grass");
  EXPECT_FLOAT_EQ(grass.frictionCoeff, 0.25f);
  EXPECT_EQ(grass.ballEffects, (std::vector<BrelString>{"e1", "e2"}));
  EXPECT_EQ(grass.ballSound, "Resource\\sound\\ball.wav");
  EXPECT_EQ(grass.ballSoundId, 0);
  EXPECT_EQ(grass.trackSound, "");  // empty SE_Track: no path, id -1
  EXPECT_EQ(grass.trackSoundId, -1);
  EXPECT_EQ(grass.gk, "g");

  const MaterialRecord& wall = table.GetMaterial("wall");  // the later element replaces
  EXPECT_FLOAT_EQ(wall.springCoeff, 0.9f);
  EXPECT_EQ(wall.trackSoundId, 1);

  const CMaterialTable::NpcValues* npc = table.GetMaterialNpcValues("grass");
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(npc->FindValue("walk"), nullptr);
  EXPECT_EQ(*npc->FindValue("walk"), "slow");
  EXPECT_EQ(*npc->FindValue("run"), "fast");  // after the last ':'
  EXPECT_EQ(table.GetMaterialNpcValues("nothing"), nullptr);

  EXPECT_TRUE(table.HasMaterial("a/b/wall"));
  // Asked before GetMaterial("sand") below, since that lookup creates a record.
  EXPECT_FALSE(table.HasMaterial("sand"));
  EXPECT_EQ(table.GetMaterial("sand").name, "Default");  // created empty
  EXPECT_EQ(table.GetMaterial("sand").ballSoundId, -1);
  EXPECT_TRUE(table.HasMaterial("Default"));

  // Kind 2 plays the ball sound and kind 1 the track sound. Of the five calls, only grass with 2
  // (id 0) and wall with 1 (id 1) reach the sound object; an id of -1 or kind 3 plays nothing.
  table.PlayMaterialSe("grass", BrelVec3(1, 2, 3), 2);
  table.PlayMaterialSe("grass", BrelVec3(1, 2, 3), 1);  // no track sound
  table.PlayMaterialSe("wall", BrelVec3(4, 5, 6), 1);
  table.PlayMaterialSe("wall", BrelVec3(4, 5, 6), 3);
  table.PlayMaterialSe("sand", BrelVec3(4, 5, 6), 2);
  EXPECT_EQ(sound.played, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(sound.lastPosition, BrelVec3(4, 5, 6));
}

TEST(MaterialTable, MissingFile) {
  CMaterialTable table;
  EXPECT_FALSE(table.LoadMaterials((std::string(YB_TEST_DATA_DIR) + "/none.xml").c_str()));
  EXPECT_EQ(table.GetMaterial("x").name, "Default");
}
