// The sound manager over the recorded headless sound service: what is
// registered in which group, what plays at which volume, and the music.
#include "game/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSound.h"
#include "Engine/app/BrelSoundService.h"
#include "game/MatchSound.h"
#include "Source/system/TempInstall.h"

namespace {

// Gives each test an emptied sound service and collects printed lines. The manager is left to the
// test, because some tests need it without Init or with a table of their own.
struct SoundTest : ::testing::Test {
  std::unique_ptr<CSoundManager> sound;
  std::vector<std::string> lines;

  void SetUp() override {
    BREL_ResetSoundService();
    BREL_SetPrintCapture([this](int, const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The manager goes first, while the service still holds the groups and streams that its
    // destructor releases.
    sound.reset();
    g_pSoundManager = nullptr;
    // The capture callback holds a pointer to this fixture, so it must be removed before the
    // fixture is destroyed.
    BREL_SetPrintCapture(nullptr);
    BREL_ResetSoundService();
  }
  // Builds and initialises the manager inside the source tree, where
  // ./Resource/xml/bgm.xml is the shipped table.
  void InitInTree() {
    // The table is opened by a relative path and the working directory belongs to the whole
    // process, so it is changed just for Init and then put back. Later file checks must therefore
    // prefix the source directory themselves.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(YB_SOURCE_DIR);
    sound = std::make_unique<CSoundManager>(0);
    sound->Init();
    std::filesystem::current_path(previous);
  }
  // Take the record count before the calls under test and pass it as from, which must not exceed
  // the current count. The result is a copy, so further sound calls do not disturb it.
  std::vector<BrelSoundRecord> Since(size_t from) const {
    const auto& r = BREL_GetSoundRecords();
    return std::vector<BrelSoundRecord>(r.begin() + static_cast<long>(from), r.end());
  }
  bool Logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(SoundVolume, TenLevelsFromSilentToFull) {
  // The ladder equals level * 255 / 9 in whole numbers: level 2 gives 510 / 9 = 56 and level 7
  // gives 1785 / 9 = 198. The volumes 85, 113 and 198 in later tests come from here.
  const int ladder[10] = {0, 28, 56, 85, 113, 141, 170, 198, 226, 255};
  for (int level = 0; level < 10; ++level) EXPECT_EQ(CSoundManager::VolumeOfLevel(level), ladder[level]) << level;
  // Outside the option range the volume stays a valid byte instead of wrapping.
  EXPECT_EQ(CSoundManager::VolumeOfLevel(12), 255);
  EXPECT_EQ(CSoundManager::VolumeOfLevel(-1), 0);
}

// Without Init the handles must read -1 and not 0, because 0 is a real handle: the first entry of
// a group or of the music list gets it.
TEST_F(SoundTest, ConstructorSetsPointerAndDefaults) {
  sound = std::make_unique<CSoundManager>(1);
  EXPECT_EQ(g_pSoundManager, sound.get());
  EXPECT_TRUE(BREL_GetSndFileFromRes());
  EXPECT_EQ(sound->m_nBgmVolume, 255);
  EXPECT_EQ(sound->m_nSeVolume, 255);
  EXPECT_EQ(sound->ACA_ClickGround, -1);
  EXPECT_EQ(sound->m_nCurrentBgm, -1);
  EXPECT_FALSE(sound->IsInitialised());
}

TEST_F(SoundTest, InitRegistersTheGroupsInOrderWithTheirCapacityAnd3D) {
  InitInTree();
  EXPECT_TRUE(sound->IsInitialised());
  // Capacity and count are checked apart, since two groups have spare slots: the special group
  // fills 23 of 25 and the item group 15 of 16.
  struct Expect {
    int group;
    int capacity;
    bool is3D;
    int count;
  } groups[] = {
      {sound->m_nActionGroup, 21, false, 21},    {sound->m_nSpecialGroup, 25, false, 23},
      {sound->m_nSystemGroup, 20, true, 20},     {sound->m_nSpectatorGroup, 20, false, 20},
      {sound->m_nKeeperGroup, 10, false, 10},    {sound->m_nItemGroup, 16, true, 15},
      {sound->m_nMiscGroup, 7, true, 7},
  };
  // The later loops over group numbers 0 to 6 rely on the ids being handed out in this order.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(groups[i].group, i);  // created in this order
    const BrelSeGroupInfo info = BREL_GetSeGroupInfo(groups[i].group);
    EXPECT_EQ(info.capacity, groups[i].capacity);
    EXPECT_EQ(info.is3D, groups[i].is3D);
    EXPECT_EQ(info.count, groups[i].count);
  }
  EXPECT_EQ(BREL_GetSeVolAllEx(), 255);
  EXPECT_EQ(BREL_GetSeInfo(sound->m_nActionGroup, sound->ACA_ClickGround).path, "Resource\\sound\\ACA_ClickGround.wav");
  EXPECT_EQ(BREL_GetSeInfo(sound->m_nKeeperGroup, sound->gkp_highpunch).path, "Resource\\sound\\gkp_highpunch.wav");
  // Empty slots are never registered.
  EXPECT_EQ(sound->m_nItemEmpty, -1);
  EXPECT_EQ(sound->m_nMightySe, -1);
  EXPECT_EQ(sound->m_nSpecialEmpty, -1);
  // The two places where registration leaves the member order.
  EXPECT_EQ(sound->UAA_HawkKick, 7);
  EXPECT_EQ(sound->saa_alldance, 8);
  EXPECT_EQ(sound->sag_overhead, 10);
  EXPECT_EQ(sound->SAB_Dance, 11);
  EXPECT_EQ(sound->SAG_Dance, 12);
  EXPECT_EQ(sound->SAG_Mighty, 13);
  // The item group has 15 entries, so its handles run from 0 to 14 and these two are the last.
  EXPECT_EQ(sound->ITM_IceCream, 13);
  EXPECT_EQ(sound->ITM_BlackInk, 14);
  // Every member handle points at its own file.
  EXPECT_EQ(BREL_GetSeInfo(sound->m_nItemGroup, sound->ITM_BlackInk).path, "Resource\\sound\\ITM_BlackInk.wav");
  EXPECT_EQ(BREL_GetSeInfo(sound->m_nSpecialGroup, sound->SAB_Dance).path, "Resource\\sound\\SAB_Dance.wav");
}

TEST_F(SoundTest, EveryRegisteredFileShipsInResource) {
  InitInTree();
  for (int g = 0; g < 7; ++g) {
    const BrelSeGroupInfo info = BREL_GetSeGroupInfo(g);
    // Handles within a group have no gaps, so counting up to info.count visits each registered
    // file.
    for (int s = 0; s < info.count; ++s) {
      std::string path = BREL_GetSeInfo(g, s).path;
      // Paths are registered with backslashes, which are ordinary characters in a file name
      // outside Windows, so the copy is changed to forward slashes before the lookup.
      for (char& c : path)
        if (c == '\\') c = '/';
      EXPECT_TRUE(std::filesystem::exists(std::string(YB_SOURCE_DIR) + "/" + path)) << path;
    }
  }
}

TEST_F(SoundTest, BgmTableRegistersEachNameThenTheTwoStreams) {
  InitInTree();
  const auto& table = sound->BgmTable();
  for (const char* name : {"GUI", "Win", "Lose", "Draw", "bgm_stadium"}) EXPECT_TRUE(table.count(name)) << name;
  // With n names in the table, the names take handles 0 to n - 1, the globe stream n and the
  // rolling stream n + 1. The capacity is exactly filled.
  EXPECT_EQ(BREL_GetBgmCapacity(), static_cast<int>(table.size()) + 2);
  EXPECT_EQ(BREL_GetBgmCount(), static_cast<int>(table.size()) + 2);
  // Registered in name order, the built-in streams last and already open.
  EXPECT_EQ(table.at("Draw").handle, 0);
  EXPECT_EQ(table.at("GUI").handle, 1);
  EXPECT_EQ(sound->m_nGlobeBgm, static_cast<int>(table.size()));
  EXPECT_EQ(sound->m_nRollingBgm, static_cast<int>(table.size()) + 1);
  EXPECT_TRUE(BREL_GetBgmInfo(sound->m_nGlobeBgm).open);
  EXPECT_EQ(BREL_GetBgmInfo(sound->m_nRollingBgm).path, "Resource\\sound\\SYS_Rolling.wav");
  EXPECT_EQ(sound->m_bBgmSetup, 1);
}

TEST_F(SoundTest, MissingOrDuplicateBgmEntries) {
  TempInstall dir;
  sound = std::make_unique<CSoundManager>(0);
  // A table that cannot be read makes the call return false, yet the two built-in streams are
  // still registered. With no names before it, the globe stream then gets handle 0.
  EXPECT_FALSE(sound->LoadBgmList(dir.Path("none.xml").c_str()));
  EXPECT_TRUE(sound->BgmTable().empty());
  EXPECT_EQ(BREL_GetBgmCount(), 2);  // only the two built-in streams
  EXPECT_EQ(sound->m_nGlobeBgm, 0);

  // Emptying the service keeps the streams of the first half from shifting the handles of the
  // second.
  BREL_ResetSoundService();
  sound = std::make_unique<CSoundManager>(0);
  dir.Write("bgm.xml", "<ROOT><BGM Name=\"GUI\" File=\"a.wav\"/><BGM Name=\"GUI\" File=\"b.wav\"/></ROOT>");
  EXPECT_TRUE(sound->LoadBgmList(dir.Path("bgm.xml").c_str()));
  ASSERT_EQ(sound->BgmTable().size(), 1u);
  EXPECT_EQ(sound->BgmTable().at("GUI").file, "b.wav");  // the later entry wins
}

// The match presentation's sounds by group and file name reach the
// manager's registered slot of that group; a name the group does not
// offer plays nothing.
TEST_F(SoundTest, MatchSoundsPlayByGroupAndName) {
  InitInTree();
  // The handles are pointers to members, so a row names a field and its value is read from the
  // live manager only when the row runs. The two refused rows differ: one asks for a real file
  // name in the wrong group, the other for a group that does not exist.
  struct Case {
    const char* group;
    const char* name;
    int CSoundManager::*groupHandle;
    int CSoundManager::*handle;  // null: refused
  };
  const Case cases[] = {
      {"special", "SAA_Dash", &CSoundManager::m_nSpecialGroup, &CSoundManager::SAA_Dash},
      {"keeper", "GKP_Kick", &CSoundManager::m_nKeeperGroup, &CSoundManager::GKP_Kick},
      {"action", "ACA_Exclamation", &CSoundManager::m_nActionGroup, &CSoundManager::ACA_Exclamation},
      {"special", "ACA_Exclamation", nullptr, nullptr},
      {"nogroup", "SAA_Dash", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + "/" + c.name);
    const size_t from = BREL_GetSoundRecords().size();
    EXPECT_EQ(PlayGroupSound(c.group, c.name, BrelVec3(1.0f, 0.0f, 2.0f)), c.handle != nullptr);
    const auto r = Since(from);
    if (c.handle == nullptr) {
      // The false result alone would not show that the service was left alone, so the records must
      // be empty too.
      EXPECT_TRUE(r.empty());
      continue;
    }
    // This has to stop the test, as a handle of -1 would make the playing check below meaningless.
    ASSERT_GE((*sound).*c.handle, 0);
    EXPECT_TRUE(BREL_IsSePlaying((*sound).*c.groupHandle, (*sound).*c.handle, -1));
  }
}

TEST_F(SoundTest, PlaySe3DSetsPositionRangeCommitsAndPlaysAtTheEffectVolume) {
  InitInTree();
  sound->SetSeVolume(3);
  const size_t from = BREL_GetSoundRecords().size();
  sound->PlaySe3D(sound->m_nActionGroup, sound->ACA_WeakKick, 1.0f, 2.0f, 3.0f, false);
  const auto r = Since(from);
  // The size check must be fatal, because the lines below index all four records.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].op, BrelSoundOp::SetPos);
  EXPECT_EQ(r[0].x, 1.0f);
  EXPECT_EQ(r[0].z, 3.0f);
  EXPECT_EQ(r[1].op, BrelSoundOp::SetDistance);
  // In a distance record x and y carry the near and far end of the range, here 1 to 20, and not a
  // position.
  EXPECT_EQ(r[1].x, 1.0f);
  EXPECT_EQ(r[1].y, 20.0f);
  EXPECT_EQ(r[2].op, BrelSoundOp::Commit);
  EXPECT_EQ(r[2].number, -1);
  EXPECT_EQ(r[3].op, BrelSoundOp::Play);
  EXPECT_EQ(r[3].volume, 85);
  EXPECT_FALSE(r[3].loop);
  EXPECT_TRUE(BREL_IsSePlaying(sound->m_nActionGroup, sound->ACA_WeakKick, -1));

  // The Ex form sets the range (from 0) before the position.
  const size_t from2 = BREL_GetSoundRecords().size();
  sound->PlaySe3DEx(sound->m_nSystemGroup, sound->SYS_Count, 0, 0, 0, true);
  const auto r2 = Since(from2);
  ASSERT_EQ(r2.size(), 4u);
  EXPECT_EQ(r2[0].op, BrelSoundOp::SetDistance);
  EXPECT_EQ(r2[0].x, 0.0f);
  EXPECT_EQ(r2[1].op, BrelSoundOp::SetPos);
  EXPECT_TRUE(r2[3].loop);
}

TEST_F(SoundTest, EmptySlotsAndSilencedEffectsPlayNothing) {
  InitInTree();
  size_t from = BREL_GetSoundRecords().size();
  // Here the group is valid and only the sound handle is -1. The next call has -1 for both, and
  // neither may reach the service.
  sound->PlaySe3D(sound->m_nSpecialGroup, sound->m_nMightySe, 0, 0, 0, false);
  sound->PlaySe3D(-1, -1, 0, 0, 0, false);  // a group the caller freed
  EXPECT_TRUE(Since(from).empty());

  // Level 0 also clears the effects switch, so a later PlaySe3D returns before its position and
  // range calls and leaves no record at all.
  sound->SetSeVolume(0);
  EXPECT_EQ(sound->m_bSeOn, 0);
  EXPECT_EQ(BREL_GetSeVolAll(), 0);
  // Counted afresh here so that records left by the volume change itself are not taken for a
  // played sound.
  from = BREL_GetSoundRecords().size();
  sound->PlaySe3D(sound->m_nActionGroup, sound->ACA_GetItem, 0, 0, 0, false);
  EXPECT_TRUE(Since(from).empty());

  // The sound toggle switches effects on even at volume 0.
  sound->ToggleSound(false);
  EXPECT_EQ(sound->m_bSeOn, 1);
  sound->PlaySe3D(sound->m_nActionGroup, sound->ACA_GetItem, 0, 0, 0, false);
  EXPECT_TRUE(BREL_IsSePlaying(sound->m_nActionGroup, sound->ACA_GetItem, -1));
  // The switch and the volume are separate: after the toggle the sound does play, but at the
  // volume 0 set above.
  EXPECT_EQ(BREL_GetSeInfo(sound->m_nActionGroup, sound->ACA_GetItem).volume, 0);
}

TEST_F(SoundTest, MoveAndStop) {
  InitInTree();
  const int g = sound->m_nSpectatorGroup, h = sound->SPT_Crowd;
  // Moving stores the new position without starting the sound.
  sound->MoveSe3D(g, h, 5, 6, 7);
  EXPECT_EQ(BREL_GetSeInfo(g, h).y, 6.0f);
  EXPECT_FALSE(BREL_IsSePlaying(g, h, -1));
  size_t from = BREL_GetSoundRecords().size();
  sound->StopSe(g, h);  // not playing: nothing asked
  EXPECT_TRUE(Since(from).empty());
  sound->PlaySe3D(g, h, 0, 0, 0, true);
  from = BREL_GetSoundRecords().size();
  sound->StopSe(g, h);
  const auto r = Since(from);
  ASSERT_EQ(r.size(), 2u);
  // A stop rewinds first and then stops, two records in that order.
  EXPECT_EQ(r[0].op, BrelSoundOp::Reset);
  EXPECT_EQ(r[1].op, BrelSoundOp::Stop);
  EXPECT_FALSE(BREL_IsSePlaying(g, h, -1));
  sound->PlaySe3DEx(g, h, BrelVec3(1, 2, 3), false);  // the position-record form
  EXPECT_EQ(BREL_GetSeInfo(g, h).z, 3.0f);
  EXPECT_EQ(BREL_GetSeInfo(g, h).minDistance, 0.0f);
}

TEST_F(SoundTest, Toggle3DLeavesOffFirstThenTurnsOn) {
  InitInTree();
  // These are the four groups that Init creates without 3D. The first toggle sets them to off,
  // which they already are, so it takes a second call to change anything. The system group is 3D
  // from the start and stays so.
  const int groups[] = {sound->m_nActionGroup, sound->m_nSpecialGroup, sound->m_nSpectatorGroup,
                        sound->m_nKeeperGroup};
  sound->ToggleSe3D();
  for (int g : groups) EXPECT_FALSE(BREL_GetSeGroupInfo(g).is3D);
  sound->ToggleSe3D();
  for (int g : groups) EXPECT_TRUE(BREL_GetSeGroupInfo(g).is3D);
  EXPECT_TRUE(BREL_GetSeGroupInfo(sound->m_nSystemGroup).is3D);
}

TEST_F(SoundTest, PerMatchGroups) {
  InitInTree();
  sound->CreateWorldSeGroup3D();
  sound->CreateWorldSeGroup();
  sound->CreateMaterialSeGroup(4);
  EXPECT_TRUE(BREL_GetSeGroupInfo(sound->m_nWorld3DGroup).is3D);
  EXPECT_EQ(BREL_GetSeGroupInfo(sound->m_nWorld3DGroup).capacity, 256);
  EXPECT_FALSE(BREL_GetSeGroupInfo(sound->m_nWorldGroup).is3D);
  EXPECT_EQ(BREL_GetSeGroupInfo(sound->m_nMaterialGroup).capacity, 4);
  EXPECT_EQ(sound->RegisterSe("npc.wav"), 0);
  EXPECT_EQ(sound->RegisterWorldSe("w.wav"), 0);
  // Four slots give handles 0 to 3, and the fifth registration is refused with -1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sound->RegisterMaterialSe("m.wav"), i);
  EXPECT_EQ(sound->RegisterMaterialSe("m.wav"), -1);  // full
  // FreeSeGroup returns -1 so that the caller can overwrite its stored id in the same statement
  // and not keep one that may be given out again.
  sound->m_nWorldGroup = sound->FreeSeGroup(sound->m_nWorldGroup);
  EXPECT_EQ(sound->m_nWorldGroup, -1);
  // Seven groups from Init plus three per match make ten, less the one just freed.
  EXPECT_EQ(BREL_GetSeGroupCount(), 9);
  // Match after match: the freed groups' ids are given out again, so the
  // group table does not grow with every match.
  const int top = std::max({sound->m_nWorld3DGroup, sound->m_nMaterialGroup, 8});
  // The world group is already -1 at this point, so this call also covers a match group that was
  // freed earlier.
  sound->FreeMatchSeGroups();
  for (int match = 0; match < 20; ++match) {
    sound->CreateWorldSeGroup3D();
    sound->CreateWorldSeGroup();
    sound->CreateMaterialSeGroup(4);
    EXPECT_EQ(sound->RegisterMaterialSe("m.wav"), 0) << "a reused group starts empty";
    EXPECT_TRUE(BREL_GetSeGroupInfo(sound->m_nWorld3DGroup).is3D);
    EXPECT_FALSE(BREL_GetSeGroupInfo(sound->m_nWorldGroup).is3D);
    // Ids stay at or below the first match's highest only because each round frees its three
    // groups. Without that, twenty rounds would add sixty.
    EXPECT_LE(std::max({sound->m_nWorld3DGroup, sound->m_nWorldGroup, sound->m_nMaterialGroup}), top);
    sound->FreeMatchSeGroups();
  }
  EXPECT_EQ(BREL_GetSeGroupCount(), 7);  // the shell's groups alone
}

// Choosing music and starting it are two steps: PlayBgmByName opens the stream and makes it
// current, and PlayCurrentBgm starts it.
TEST_F(SoundTest, BgmByNameOpensWithoutPlaying) {
  InitInTree();
  sound->PlayBgmByName("GUI");
  const int gui = sound->m_nCurrentBgm;
  EXPECT_EQ(gui, sound->BgmTable().at("GUI").handle);
  EXPECT_TRUE(BREL_GetBgmInfo(gui).open);
  EXPECT_FALSE(BREL_IsBgmPlaying(gui));
  sound->PlayCurrentBgm(true);
  EXPECT_TRUE(BREL_IsBgmPlaying(gui));
  EXPECT_EQ(BREL_GetBgmInfo(gui).playVolume, 255);
  EXPECT_TRUE(Logged("Play BGM Vol:255\n"));

  for (const char* missing : {"Nowhere", ""}) {
    SCOPED_TRACE(missing);
    // Opened again in each round, so that the failed lookup has an open stream to close.
    sound->PlayBgmByName("GUI");
    // Cleared so that the message of an earlier round cannot satisfy the check below.
    lines.clear();
    sound->PlayBgmByName(missing);
    EXPECT_EQ(sound->m_nCurrentBgm, -1);
    EXPECT_FALSE(BREL_GetBgmInfo(gui).open);
    EXPECT_TRUE(Logged("BGM NOT FOUND!\n"));
  }
}

TEST_F(SoundTest, BgmVolumeZeroStopsAndRaisingRestarts) {
  InitInTree();
  sound->PlayBgmByName("Win");
  sound->PlayCurrentBgm(true);
  const int win = sound->m_nCurrentBgm;
  // Volume 0 stops the stream but keeps it as the current one, which is why SetBgmVolume(7) can
  // restart it below without a new PlayBgmByName.
  sound->SetBgmVolume(0);
  EXPECT_FALSE(BREL_IsBgmPlaying(win));
  EXPECT_EQ(BREL_GetBgmVolAllEx(), 0);
  lines.clear();
  sound->PlayCurrentBgm(true);  // volume 0: nothing
  EXPECT_FALSE(BREL_IsBgmPlaying(win));
  EXPECT_TRUE(lines.empty());
  sound->SetBgmVolume(7);
  EXPECT_TRUE(BREL_IsBgmPlaying(win));
  EXPECT_EQ(BREL_GetBgmInfo(win).playVolume, 198);
  EXPECT_EQ(BREL_GetBgmInfo(win).volume, 198);
  EXPECT_EQ(BREL_GetBgmVolAllEx(), 198);
  // Another non-zero level while running does not restart it.
  const size_t from = BREL_GetSoundRecords().size();
  sound->SetBgmVolume(8);
  // Volume changes may well leave records, so only the start of a stream is ruled out.
  for (const auto& r : Since(from)) EXPECT_NE(r.op, BrelSoundOp::PlayBgm);
}

TEST_F(SoundTest, SoundToggleFirstOnThenOffAndStreamPlayStop) {
  InitInTree();
  sound->PlayBgmByName("Lose");
  const int lose = sound->m_nCurrentBgm;
  sound->ToggleSound(false);
  EXPECT_TRUE(BREL_IsBgmPlaying(lose));
  EXPECT_TRUE(BREL_GetBgmInfo(lose).loop);
  // Despite its name this also switches the sound effects off.
  sound->EnableBgm(false);
  EXPECT_FALSE(BREL_IsBgmPlaying(lose));
  EXPECT_EQ(sound->m_bSeOn, 0);
  // Sound is off after EnableBgm(false), so this call turns it on. A plain toggle would turn it
  // off again on the second call, and the true argument prevents that.
  sound->ToggleSound(true);
  sound->ToggleSound(true);  // forced: stays on
  EXPECT_TRUE(BREL_IsBgmPlaying(lose));

  sound->SetBgmVolume(4);
  sound->PlayBgm(sound->m_nRollingBgm, true);
  // Level 4 is 255 * 4 / 9 = 113, and it reaches a stream that was never made current.
  EXPECT_EQ(BREL_GetBgmInfo(sound->m_nRollingBgm).volume, 113);
  EXPECT_TRUE(BREL_IsBgmPlaying(sound->m_nRollingBgm));
  sound->StopBgm(sound->m_nRollingBgm);
  EXPECT_FALSE(BREL_IsBgmPlaying(sound->m_nRollingBgm));
  // StopBgm also rewinds, so the next play starts from the beginning.
  EXPECT_EQ(BREL_GetBgmInfo(sound->m_nRollingBgm).position, 0);
}

TEST_F(SoundTest, DestructorReleasesMusicAndGroups) {
  InitInTree();
  // Destroyed here and not in TearDown, so that the service can be inspected afterwards. TearDown
  // then resets an empty pointer, which does nothing.
  sound.reset();
  EXPECT_EQ(BREL_GetBgmCount(), 0);
  EXPECT_EQ(BREL_GetSeGroupCount(), 0);
}

}  // namespace
