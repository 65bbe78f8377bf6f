#include "game/Replay.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "Platform/ByteOrder.h"
#include "game/MatchWorld.h"
#include "MatchSim.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "standin/StandInActors.h"
#include "data/SettingTable.h"
#include "data/GameDataManager.h"

// Global, so that the comparisons of gtest and std find it.
bool operator==(const SActionRecord& a, const SActionRecord& b) {
  return a.playerId == b.playerId && a.value == b.value && a.id == b.id;
}

namespace {

using namespace replayfile;

std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 28;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

CCommandRecord Command(int32_t seq, int32_t kind, int32_t id, float x, uint8_t flag) {
  CCommandRecord r;
  const float p[3] = {x, 0.25f, -x};
  r.Set(seq, kind, id, p, flag);
  return r;
}

bool SameCommand(const CCommandRecord& a, const CCommandRecord& b) {
  return a.m_nSequence == b.m_nSequence && a.m_nKind == b.m_nKind && a.m_nId == b.m_nId &&
         std::memcmp(a.m_vPosition, b.m_vPosition, sizeof a.m_vPosition) == 0 && a.m_byFlag == b.m_byFlag;
}

SReplaySetup MakeSetup(int players) {
  SReplaySetup s;
  s.ownKey = 11;
  s.savedMapId = 3;
  s.roomValue = 77;
  s.mapId = 3;
  for (int i = 0; i < players; ++i) {
    SReplayPlayer p;
    p.key = 30 - 10 * i;  // given out of order: the writer sorts by key
    for (size_t b = 0; b < p.record.size(); ++b) p.record[b] = static_cast<uint8_t>(b * 7 + i);
    p.name = u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    s.players.push_back(p);
  }
  s.roomType = 2;
  s.ruleValue = 5;
  s.matchLength = 18000;
  s.setupWord = 0x01020304;
  s.intro = 1;
  s.countdown = 1;
  s.singlePeriod = 0;
  s.ruleParam = -1;
  s.timedMatch = 1;
  s.halfTime = 1;
  s.block[0] = 9;
  s.block[351] = 8;
  s.roomName = u"Friday kick-about";
  s.recorderName = u"Striker";
  s.mapName = u"Harbour";
  return s;
}

// A store with a finished recording of three players and a few records.
void Record(CReplay& r) {
  ASSERT_EQ(r.BeginRecording(false), REPLAY_RECORDING);
  r.SetHeaderValue(0, 12345);
  r.SetHeaderValue(1, -777);
  r.SetMatchSetup(MakeSetup(3));
  r.AddCommandRecord(10, Command(1, 0, 11, 1.5f, 0));
  r.AddCommandRecord(10, Command(2, 7, 21, -3.0f, 1));
  r.AddCommandRecord(4, Command(3, 10, 11, 2.0f, 1));
  r.AddItemRecord(12, SActionRecord{11, 2, 40001});
  r.AddSpecialActionRecord(8, SActionRecord{21, 0, 501});
  r.AddSpecialActionRecord(8, SActionRecord{11, 1, 502});
  ASSERT_EQ(r.EndSession(), REPLAY_RECORDED);
}

std::vector<uint8_t> Inflate(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(kWorkBufferSize);
  uLongf len = out.size();
  EXPECT_EQ(uncompress(out.data(), &len, data, static_cast<uLong>(size)), Z_OK);
  out.resize(len);
  return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(raw.size())));
  uLongf len = out.size();
  compress(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()));
  out.resize(len);
  return out;
}

// A file taken apart: the header and the four sections before compression.
struct RawFile {
  std::vector<uint8_t> header;
  std::vector<uint8_t> sections[4];

  explicit RawFile(const std::vector<uint8_t>& file) : header(file.begin(), file.begin() + kHeaderSize) {
    size_t pos = kHeaderSize;
    for (int i = 0; i < 4; ++i) {
      const int32_t s = yb::LoadLE<int32_t>(file.data() + 42 + 4 * i);
      sections[i] = Inflate(file.data() + pos, static_cast<size_t>(s));
      pos += static_cast<size_t>(s);
    }
  }
  // `records`: the frame records' section as it stands in the file, instead of deflated here.
  std::vector<uint8_t> Assemble(const std::vector<uint8_t>* records = nullptr) const {
    std::vector<uint8_t> out = header;
    for (int i = 0; i < 4; ++i) {
      const std::vector<uint8_t> c = i == 2 && records ? *records : Deflate(sections[i]);
      yb::StoreLE<int32_t>(out.data() + 42 + 4 * i, static_cast<int32_t>(c.size()));
      out.insert(out.end(), c.begin(), c.end());
    }
    return out;
  }
};

class ReplayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A small tuning cache of three values.
    uint8_t block[24];
    const std::pair<int32_t, float> pairs[3] = {{1000, 10.0f}, {1001, 20.5f}, {2000, -1.0f}};
    for (int i = 0; i < 3; ++i) {
      yb::StoreLE<int32_t>(block + 8 * i, pairs[i].first);
      yb::StoreLE<float>(block + 8 * i + 4, pairs[i].second);
    }
    RestoreSettingValues(block, sizeof block);
    dir = std::filesystem::temp_directory_path() / ("yb_replay_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::vector<uint8_t> GoodFile() {
    CReplay r;
    Record(r);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(r.BuildFile(FixedTime(), bytes));
    return bytes;
  }

  std::filesystem::path dir;
};

TEST_F(ReplayFile, GoldenLayout) {
  const std::vector<uint8_t> file = GoodFile();
  ASSERT_GE(file.size(), static_cast<size_t>(kHeaderSize));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "1.5.3.0");
  for (int i = 7; i < 16; ++i) EXPECT_EQ(file[i], 0) << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 16), 14), "20261228090507");
  EXPECT_EQ(yb::LoadLE<int32_t>(file.data() + 30), 3);
  EXPECT_EQ(yb::LoadLE<int32_t>(file.data() + 34), 2);
  EXPECT_EQ(yb::LoadLE<int32_t>(file.data() + 38), 4);
  size_t total = kHeaderSize;
  for (int i = 0; i < 4; ++i) total += static_cast<size_t>(yb::LoadLE<int32_t>(file.data() + 42 + 4 * i));
  EXPECT_EQ(total, file.size());
  EXPECT_LE(yb::LoadLE<int32_t>(file.data() + 42), kNamesCompressedCapacity);

  const RawFile raw(file);
  // Section 1: the names block, players in ascending key order.
  const auto& names = raw.sections[0];
  ASSERT_EQ(names.size(), 1424u);
  auto wideAt = [](const std::vector<uint8_t>& b, size_t off) {
    std::u16string s;
    for (size_t i = off; yb::LoadLE<uint16_t>(b.data() + i) != 0; i += 2) s.push_back(yb::LoadLE<uint16_t>(b.data() + i));
    return s;
  };
  EXPECT_EQ(wideAt(names, 0), u"Striker");
  EXPECT_EQ(wideAt(names, 62), u"Pc");  // key 10
  EXPECT_EQ(wideAt(names, 124), u"Pb");  // key 20
  EXPECT_EQ(wideAt(names, 186), u"Pa");  // key 30
  EXPECT_EQ(yb::LoadLE<uint16_t>(names.data() + 248), 0);
  EXPECT_EQ(wideAt(names, 434), u"Friday kick-about");
  EXPECT_EQ(yb::LoadLE<int32_t>(names.data() + 1420), 3);

  // Section 2: the match set-up.
  const auto& s = raw.sections[1];
  const size_t b = 28 + 564 * 3;
  ASSERT_EQ(s.size(), b + 436);
  const int32_t heads[] = {12345, -777, 11, 3, 77, 3, 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + 4 * i), heads[i]) << i;
  const int32_t keys[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + 28 + 564 * i), keys[i]);
    EXPECT_EQ(s[32 + 564 * i + 1], static_cast<uint8_t>(7 + (2 - i)));  // record byte 1 of that player
  }
  EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + b), 2);
  EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + b + 4), 5);
  EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + b + 8), 18000);
  EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + b + 12), 0x01020304);
  EXPECT_EQ(s[b + 16], 1);
  EXPECT_EQ(s[b + 17], 1);
  EXPECT_EQ(s[b + 18], 0);
  EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + b + 19), -1);
  EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + b + 23), 1);
  EXPECT_EQ(s[b + 27], 1);
  EXPECT_EQ(yb::LoadLE<int32_t>(s.data() + b + 32), kRecordsByKey);  // how the records name players
  EXPECT_EQ(s[b + 36], 9);
  EXPECT_EQ(s[b + 36 + 351], 8);
  EXPECT_EQ(wideAt(s, b + 388), u"Friday kick-about");

  // Section 3: commands by frame (recording order within one), items, specials.
  const auto& r = raw.sections[2];
  ASSERT_EQ(r.size(), 3u * 33 + 3u * 14);
  const int32_t cmdFrames[] = {4, 10, 10}, cmdSeq[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(yb::LoadLE<int32_t>(r.data() + 33 * i), 0);
    EXPECT_EQ(yb::LoadLE<int32_t>(r.data() + 33 * i + 4), cmdFrames[i]);
    EXPECT_EQ(yb::LoadLE<int32_t>(r.data() + 33 * i + 8), cmdSeq[i]);
  }
  EXPECT_EQ(yb::LoadLE<float>(r.data() + 33 + 20), 1.5f);
  EXPECT_EQ(r[33 + 32], 0);
  EXPECT_EQ(r[66 + 32], 1);
  const uint8_t* a = r.data() + 99;
  EXPECT_EQ(yb::LoadLE<int32_t>(a), 1);
  EXPECT_EQ(yb::LoadLE<int32_t>(a + 4), 12);
  EXPECT_EQ(a[8], 11);
  EXPECT_EQ(a[9], 2);
  EXPECT_EQ(yb::LoadLE<int32_t>(a + 10), 40001);
  EXPECT_EQ(yb::LoadLE<int32_t>(a + 14), 2);
  EXPECT_EQ(yb::LoadLE<int32_t>(a + 24), 501);
  EXPECT_EQ(yb::LoadLE<int32_t>(a + 38), 502);

  // Section 4: the tuning values in ascending id order.
  const auto& t = raw.sections[3];
  ASSERT_EQ(t.size(), 24u);
  EXPECT_EQ(yb::LoadLE<int32_t>(t.data()), 1000);
  EXPECT_EQ(yb::LoadLE<float>(t.data() + 12), 20.5f);
  EXPECT_EQ(yb::LoadLE<int32_t>(t.data() + 16), 2000);
}

TEST_F(ReplayFile, RoundTripThroughTheDisk) {
  CReplay rec;
  Record(rec);
  const SReplaySetup setup = rec.GetMatchSetup();
  const std::u16string name = (dir / "match.kjp").u16string();
  ASSERT_TRUE(rec.Save(name)) << rec.LastError();
  EXPECT_EQ(rec.GetState(), REPLAY_IDLE);
  EXPECT_FALSE(rec.Save(name));  // saving twice: nothing left to save
  EXPECT_FALSE(std::filesystem::exists(dir / "match.kjp.part"));

  RestoreSettingValues(nullptr, 0);
  CReplay play;
  ASSERT_TRUE(play.Load((dir / "match.kjp").string())) << play.LastError();
  EXPECT_EQ(play.GetState(), REPLAY_PLAYING);
  EXPECT_EQ(play.GetLoadedBuild(), -1);
  EXPECT_EQ(play.GetHeaderValue(0), 12345);
  EXPECT_EQ(play.GetHeaderValue(1), -777);
  SReplaySetup sorted = setup;
  std::swap(sorted.players[0], sorted.players[2]);
  EXPECT_TRUE(play.GetMatchSetup() == sorted);
  EXPECT_EQ(SettingCache().size(), 3u);
  EXPECT_EQ(GetSettingValue(1001), 20.5f);

  EXPECT_EQ(play.GetCommandRecords(5), nullptr);  // a frame without inputs
  const auto* f10 = play.GetCommandRecords(10);
  ASSERT_NE(f10, nullptr);
  ASSERT_EQ(f10->size(), 2u);
  EXPECT_TRUE(SameCommand((*f10)[0], Command(1, 0, 11, 1.5f, 0)));
  EXPECT_TRUE(SameCommand((*f10)[1], Command(2, 7, 21, -3.0f, 1)));
  const auto* sp = play.GetSpecialActionRecords(8);
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(*sp, (std::vector<SActionRecord>{{21, 0, 501}, {11, 1, 502}}));
  ASSERT_NE(play.GetItemRecords(12), nullptr);
  EXPECT_EQ(play.GetItemRecords(12)->front(), (SActionRecord{11, 2, 40001}));
  EXPECT_EQ(play.EndSession(), REPLAY_IDLE);
  EXPECT_EQ(play.GetCommandRecords(10), nullptr);
}

// A long recording's command records deflate as they come (in batches, the
// last at the save, the dictionary restarting now and then); a late record
// for a frame already taken falls back to deflating the section whole.
// Either way the section holds every record in frame order, a second build
// gives the same bytes and the file loads back.
TEST_F(ReplayFile, RecordsDeflatedWhileRecordingMatchTheStore) {
  for (const bool late : {false, true}) {
    CReplay rec;
    ASSERT_EQ(rec.BeginRecording(false), REPLAY_RECORDING);
    rec.SetMatchSetup(MakeSetup(2));
    for (int32_t f = 1; f <= 8000; ++f) {
      rec.AddCommandRecord(f, Command(f, f % 2 ? 0 : 7, 11, static_cast<float>(f % 50) * 0.5f, 0));
      if (f % 3 == 0) rec.AddCommandRecord(f, Command(f, 10, 21, -1.0f, 1));
      if (f % 97 == 0) rec.AddSpecialActionRecord(f, SActionRecord{21, 0, 500});
      if (late && f == 2500) rec.AddCommandRecord(100, Command(-1, 10, 21, 4.0f, 1));
    }
    ASSERT_EQ(rec.EndSession(), REPLAY_RECORDED);
    std::vector<uint8_t> file, again;
    ASSERT_TRUE(rec.BuildFile(FixedTime(), file)) << rec.LastError();
    ASSERT_TRUE(rec.BuildFile(FixedTime(), again));
    EXPECT_EQ(file, again) << late;

    std::vector<uint8_t> want;
    for (const auto& [frame, v] : rec.CommandMap())
      for (const CCommandRecord& c : v) {
        uint8_t b[kCommandRecordSize] = {};
        yb::StoreLE<int32_t>(b + 4, frame);
        yb::StoreLE<int32_t>(b + 8, c.m_nSequence);
        yb::StoreLE<int32_t>(b + 12, c.m_nKind);
        yb::StoreLE<int32_t>(b + 16, c.m_nId);
        for (int a = 0; a < 3; ++a) yb::StoreLE<float>(b + 20 + 4 * a, c.m_vPosition[a]);
        b[32] = c.m_byFlag;
        want.insert(want.end(), b, b + kCommandRecordSize);
      }
    for (const auto& [frame, v] : rec.SpecialActionMap())
      for (const SActionRecord& a : v) {
        uint8_t b[kActionRecordSize] = {};
        yb::StoreLE<int32_t>(b, 2);
        yb::StoreLE<int32_t>(b + 4, frame);
        b[8] = a.playerId;
        b[9] = a.value;
        yb::StoreLE<int32_t>(b + 10, a.id);
        want.insert(want.end(), b, b + kActionRecordSize);
      }
    EXPECT_EQ(RawFile(file).sections[2], want) << late;
    // The live stream restarts (the empty stored block of a full flush).
    static constexpr uint8_t kRestart[4] = {0x00, 0x00, 0xFF, 0xFF};
    const size_t recordsAt = kHeaderSize + static_cast<size_t>(yb::LoadLE<int32_t>(file.data() + 42)) +
                             static_cast<size_t>(yb::LoadLE<int32_t>(file.data() + 46));
    const auto recordsEnd = file.begin() + static_cast<std::ptrdiff_t>(recordsAt + yb::LoadLE<int32_t>(file.data() + 50));
    if (!late) {
      EXPECT_NE(std::search(file.begin() + static_cast<std::ptrdiff_t>(recordsAt), recordsEnd, kRestart, kRestart + 4), recordsEnd);
    }

    CReplay play;
    ASSERT_TRUE(play.LoadFromMemory(file.data(), file.size())) << play.LastError();
    ASSERT_EQ(play.CommandMap().size(), rec.CommandMap().size());
    for (const auto& [frame, v] : rec.CommandMap()) {
      const auto* got = play.GetCommandRecords(frame);
      ASSERT_NE(got, nullptr) << frame;
      ASSERT_EQ(got->size(), v.size()) << frame;
      for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(SameCommand((*got)[i], v[i])) << frame;
    }
  }
}

TEST_F(ReplayFile, StoreStates) {
  CReplay r;
  EXPECT_EQ(r.GetState(), REPLAY_IDLE);
  EXPECT_FALSE(r.SaveAt(u"", FixedTime()));  // nothing recorded
  EXPECT_EQ(r.BeginRecording(true), REPLAY_IDLE);  // playback: no recording
  EXPECT_EQ(r.AddCommandRecord(1, Command(1, 0, 1, 0, 0)), REPLAY_IDLE);
  EXPECT_TRUE(r.CommandMap().empty());
  Record(r);
  EXPECT_EQ(r.GetHeaderValue(0), REPLAY_RECORDED);  // read back only in playback
  EXPECT_EQ(r.GetCommandRecords(10), nullptr);
  // An unsaved recording is dropped by the next match.
  EXPECT_EQ(r.BeginRecording(false), REPLAY_RECORDING);
  EXPECT_TRUE(r.CommandMap().empty());
  EXPECT_TRUE(r.SpecialActionMap().empty());
  EXPECT_EQ(r.BeginRecording(false), REPLAY_RECORDING);
  EXPECT_EQ(r.EndSession(), REPLAY_RECORDED);
  EXPECT_EQ(r.EndSession(), REPLAY_RECORDED);
}

TEST_F(ReplayFile, AutomaticNameAndFailedSaveKeepsTheRecording) {
  struct Case {
    int players;
    int32_t roomType;
    const char* tail;
  };
  const Case cases[] = {{1, 1, "Harbour_1V1_Normal.kjp"},   {2, 4, "Harbour_1V1_Normal.kjp"},
                        {3, 2, "Harbour_2V1_Item.kjp"},     {4, 3, "Harbour_2V2_Extreme.kjp"},
                        {5, 6, "Harbour_3V2_Friendly.kjp"}, {6, 18, "Harbour_3V3_Co-op.kjp"},
                        {6, 9, "Harbour_3V3_Other.kjp"}};
  for (const Case& c : cases) {
    CReplay r;
    r.BeginRecording(false);
    SReplaySetup s = MakeSetup(c.players);
    s.roomType = c.roomType;
    r.SetMatchSetup(s);
    r.EndSession();
    EXPECT_EQ(r.MakeFileName(FixedTime()), std::string("./Replay/20261228_09h05m07s_") + c.tail) << c.players;
  }
  CReplay r;
  ASSERT_EQ(r.BeginRecording(false), REPLAY_RECORDING);
  SReplaySetup s = MakeSetup(2);
  s.mapName = u"a/b:c";
  r.SetMatchSetup(s);
  r.EndSession();
  EXPECT_EQ(r.MakeFileName(FixedTime()), "./Replay/20261228_09h05m07s_a_b_c_1V1_Item.kjp");
  EXPECT_FALSE(r.Save((dir / "no_such_folder" / "x.kjp").u16string()));
  EXPECT_FALSE(r.LastError().empty());
  EXPECT_EQ(r.GetState(), REPLAY_RECORDED);  // still there to save elsewhere
  EXPECT_TRUE(r.Save((dir / "x.kjp").u16string()));
}

TEST_F(ReplayFile, AcceptedVariants) {
  const std::vector<uint8_t> good = GoodFile();
  struct Case {
    const char* what;
    std::function<void(RawFile&)> change;
    int32_t build;
    size_t commandFrames;
    size_t tuning;
  };
  const Case cases[] = {
      {"as written", [](RawFile&) {}, -1, 2, 3},
      {"an older build", [](RawFile& f) { std::memcpy(f.header.data(), "1.5.2.7\0", 8); }, 7, 2, 3},
      {"a two-digit build", [](RawFile& f) { std::memcpy(f.header.data(), "2.0.12\0\0", 8); }, 12, 2, 3},
      {"a nine-digit build", [](RawFile& f) { std::memcpy(f.header.data(), "1.123456789\0\0\0\0", 16); }, 123456789, 2, 3},
      {"no frame records", [](RawFile& f) { f.sections[2].clear(); }, -1, 0, 3},
      {"an empty tuning section", [](RawFile& f) { f.sections[3].clear(); }, -1, 2, 0},
  };
  for (const Case& c : cases) {
    RawFile raw(good);
    c.change(raw);
    const std::vector<uint8_t> bytes = raw.Assemble();
    RestoreSettingValues(good.data(), 0);
    CReplay r;
    ASSERT_TRUE(r.LoadFromMemory(bytes.data(), bytes.size())) << c.what << ": " << r.LastError();
    EXPECT_EQ(r.GetLoadedBuild(), c.build) << c.what;
    EXPECT_EQ(r.CommandMap().size(), c.commandFrames) << c.what;
    EXPECT_EQ(SettingCache().size(), c.tuning) << c.what;
  }
  // A size of 0 for sections 3 and 4 in the header stands for empty sections.
  std::vector<uint8_t> cut(good.begin(), good.end());
  const int32_t s1 = yb::LoadLE<int32_t>(cut.data() + 42), s2 = yb::LoadLE<int32_t>(cut.data() + 46);
  cut.resize(static_cast<size_t>(kHeaderSize + s1 + s2));
  yb::StoreLE<int32_t>(cut.data() + 50, 0);
  yb::StoreLE<int32_t>(cut.data() + 54, 0);
  CReplay r;
  EXPECT_TRUE(r.LoadFromMemory(cut.data(), cut.size())) << r.LastError();
  EXPECT_TRUE(r.CommandMap().empty());
}

// A frame's command records need not stand together: action records of the
// same frame, or records of an earlier frame, may come between them. Each
// frame's list keeps its records in file order, whichever way they came.
TEST_F(ReplayFile, CommandRunsSplitByOtherRecordsJoinTheirFrame) {
  RawFile raw(GoodFile());
  std::vector<uint8_t>& s = raw.sections[2];
  s.clear();
  const auto command = [&s](int32_t frame, int32_t seq) {
    uint8_t r[kCommandRecordSize] = {};
    yb::StoreLE<int32_t>(r + 4, frame);
    yb::StoreLE<int32_t>(r + 8, seq);
    yb::StoreLE<int32_t>(r + 12, 7);
    yb::StoreLE<int32_t>(r + 16, 11);
    yb::StoreLE<float>(r + 20, static_cast<float>(seq) * 0.5f);
    r[32] = static_cast<uint8_t>(seq & 1);
    s.insert(s.end(), r, r + sizeof r);
  };
  const auto item = [&s](int32_t frame) {
    uint8_t r[kActionRecordSize] = {};
    yb::StoreLE<int32_t>(r, 1);
    yb::StoreLE<int32_t>(r + 4, frame);
    r[8] = 11;
    yb::StoreLE<int32_t>(r + 10, 40001);
    s.insert(s.end(), r, r + sizeof r);
  };
  command(5, 1), command(5, 2), item(5), command(5, 3), command(3, 4), command(5, 5), command(5, 6);
  // Past the buffer's growth: a long run after the frame's list was made.
  for (int32_t seq = 7; seq < 40; ++seq) command(5, seq);
  command(9, 40);
  const std::vector<uint8_t> bytes = raw.Assemble();
  CReplay r;
  ASSERT_TRUE(r.LoadFromMemory(bytes.data(), bytes.size())) << r.LastError();
  std::vector<int32_t> five = {1, 2, 3, 5, 6};
  for (int32_t seq = 7; seq < 40; ++seq) five.push_back(seq);
  const std::pair<int32_t, std::vector<int32_t>> want[] = {{3, {4}}, {5, five}, {9, {40}}};
  ASSERT_EQ(r.CommandMap().size(), std::size(want));
  for (const auto& [frame, seqs] : want) {
    const auto it = r.CommandMap().find(frame);
    ASSERT_NE(it, r.CommandMap().end()) << frame;
    std::vector<int32_t> got;
    for (const CCommandRecord& c : it->second) {
      got.push_back(c.m_nSequence);
      EXPECT_EQ(c.m_vPosition[0], static_cast<float>(c.m_nSequence) * 0.5f) << frame;
      EXPECT_EQ(c.m_byFlag, c.m_nSequence & 1) << frame;
      EXPECT_EQ(c.m_byKind, 7);
      EXPECT_EQ(c.m_byId, 11);
    }
    EXPECT_EQ(got, seqs) << frame;
  }
  ASSERT_EQ(r.ItemMap().size(), 1u);
  EXPECT_EQ(r.ItemMap().begin()->first, 5);
}

TEST_F(ReplayFile, RejectsDamagedFiles) {
  const std::vector<uint8_t> good = GoodFile();
  using Bytes = std::vector<uint8_t>;
  auto section = [&](int i, std::function<void(Bytes&)> f) {
    return [i, f](const Bytes& in) {
      RawFile raw(in);
      f(raw.sections[i]);
      return raw.Assemble();
    };
  };
  auto header = [](size_t offset, int32_t value) {
    return [offset, value](const Bytes& in) {
      Bytes b = in;
      yb::StoreLE<int32_t>(b.data() + offset, value);
      return b;
    };
  };
  struct Case {
    const char* what;
    std::function<Bytes(const Bytes&)> damage;
  };
  const Case cases[] = {
      {"empty file", [](const Bytes&) { return Bytes(); }},
      {"cut inside the header", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 40); }},
      {"cut inside a section", [](const Bytes& b) { return Bytes(b.begin(), b.end() - 3); }},
      {"five sections", header(38, 5)},
      {"negative section count", header(38, -1)},
      {"one section", header(38, 1)},
      {"negative section size", header(46, -20)},
      {"section size past the end", header(50, 1 << 30)},
      {"version without a build", [](const Bytes& b) { Bytes c = b; std::memcpy(c.data(), "release\0", 8); return c; }},
      {"a build past 32 bits", [](const Bytes& b) { Bytes c = b; std::memcpy(c.data(), "1.99999999999\0\0\0", 16); return c; }},
      {"set-up is not zlib", [](const Bytes& b) { Bytes c = b; c[kHeaderSize + yb::LoadLE<int32_t>(b.data() + 42) + 2] ^= 0x55; return c; }},
      {"header player count differs", header(30, 4)},
      {"seven players", section(1, [](Bytes& s) { yb::StoreLE<int32_t>(s.data() + 24, 7); s.resize(SetupLength(7)); })},
      {"negative player count", section(1, [](Bytes& s) { yb::StoreLE<int32_t>(s.data() + 24, -1); })},
      {"player count beyond the block", section(1, [](Bytes& s) { yb::StoreLE<int32_t>(s.data() + 24, 4); })},
      {"set-up one byte short", section(1, [](Bytes& s) { s.pop_back(); })},
      {"set-up one byte long", section(1, [](Bytes& s) { s.push_back(0); })},
      {"set-up shorter than its head", section(1, [](Bytes& s) { s.resize(20); })},
      {"the same player twice", section(1, [](Bytes& s) { yb::StoreLE<int32_t>(s.data() + 28 + 564, 10); })},
      {"command record cut short", section(2, [](Bytes& s) { s.resize(50); })},
      {"action record cut short", section(2, [](Bytes& s) { s.resize(s.size() - 1); })},
      {"record tag unknown", section(2, [](Bytes& s) { yb::StoreLE<int32_t>(s.data() + 33, 9); })},
      {"stray bytes after the records", section(2, [](Bytes& s) { s.insert(s.end(), {0, 0, 0}); })},
      {"tuning ends in a partial pair", section(3, [](Bytes& s) { s.resize(12); })},
      {"records inflate past 16 MiB", section(2, [](Bytes& s) { s.assign(kWorkBufferSize + 33, 0); })},
      {"frame records not zlib", [](const Bytes& b) { Bytes c = b; c[c.size() - yb::LoadLE<int32_t>(b.data() + 54) - 4] ^= 0xFF; return c; }},
  };
  for (const Case& c : cases) {
    const Bytes bad = c.damage(good);
    uint8_t tuning[8];
    yb::StoreLE<int32_t>(tuning, 5);
    yb::StoreLE<float>(tuning + 4, 1.25f);
    RestoreSettingValues(tuning, 8);
    CReplay r;
    Record(r);
    ASSERT_FALSE(r.LoadFromMemory(bad.data(), bad.size())) << c.what;
    EXPECT_FALSE(r.LastError().empty()) << c.what;
    // A rejected file changes nothing: the store keeps its recording and
    // the tuning values stay.
    EXPECT_EQ(r.GetState(), REPLAY_RECORDED) << c.what;
    EXPECT_EQ(r.CommandMap().size(), 2u) << c.what;
    EXPECT_EQ(SettingCache().size(), 1u) << c.what;
  }
  CReplay r;
  EXPECT_FALSE(r.Load((dir / "missing.kjp").string()));
}

// A store that played one replay loads the next into the same maps: each
// load gives what a fresh store gives, whichever frames the two share,
// with frames out of order in the file joining their frame's list.
TEST_F(ReplayFile, LoadAfterLoadGivesWhatAFreshStoreGives) {
  const std::vector<uint8_t> a = GoodFile();
  RawFile raw(a);
  std::vector<uint8_t>& rec = raw.sections[2];
  rec.clear();
  auto command = [&rec](int32_t frame, int32_t seq, int32_t id) {
    uint8_t r[33] = {};
    yb::StoreLE<int32_t>(r + 4, frame);
    yb::StoreLE<int32_t>(r + 8, seq);
    yb::StoreLE<int32_t>(r + 12, 7);
    yb::StoreLE<int32_t>(r + 16, id);
    yb::StoreLE<float>(r + 20, 0.5f * static_cast<float>(seq));
    r[32] = static_cast<uint8_t>(seq & 1);
    rec.insert(rec.end(), r, r + sizeof r);
  };
  auto action = [&rec](int32_t tag, int32_t frame, uint8_t player, int32_t id) {
    uint8_t r[14] = {};
    yb::StoreLE<int32_t>(r, tag);
    yb::StoreLE<int32_t>(r + 4, frame);
    r[8] = player;
    yb::StoreLE<int32_t>(r + 10, id);
    rec.insert(rec.end(), r, r + sizeof r);
  };
  command(2, 1, 11);
  command(10, 2, 21);
  command(10, 3, 11);
  action(1, 8, 11, 40001);
  command(7, 4, 21);  // out of order
  command(10, 5, 11);  // back to a frame already listed
  action(1, 3, 21, 40002);
  command(20, 6, 11);
  action(2, 30, 11, 501);
  const std::vector<uint8_t> b = raw.Assemble();

  using Flat = std::vector<std::tuple<int, int32_t, int32_t, int32_t, int32_t, float, int>>;
  auto flatten = [](const CReplay& r) {
    Flat out;
    for (const auto& [frame, list] : r.CommandMap())
      for (const CCommandRecord& c : list)
        out.emplace_back(0, frame, c.m_nSequence, c.m_nKind, c.m_nId, c.m_vPosition[0], c.m_byFlag);
    for (int kind = 1; kind <= 2; ++kind)
      for (const auto& [frame, list] : kind == 1 ? r.ItemMap() : r.SpecialActionMap())
        for (const SActionRecord& x : list) out.emplace_back(kind, frame, x.playerId, x.value, x.id, 0.0f, 0);
    return out;
  };
  auto fresh = [&](const std::vector<uint8_t>& file) {
    CReplay r;
    EXPECT_TRUE(r.LoadFromMemory(file.data(), file.size())) << r.LastError();
    return flatten(r);
  };
  const Flat freshA = fresh(a), freshB = fresh(b);
  EXPECT_EQ(freshB.size(), 9u);
  CReplay store;
  const std::vector<uint8_t>* order[] = {&a, &b, &b, &a};
  for (const std::vector<uint8_t>* file : order) {
    ASSERT_TRUE(store.LoadFromMemory(file->data(), file->size())) << store.LastError();
    EXPECT_EQ(flatten(store), file == &a ? freshA : freshB);
  }
  ASSERT_EQ(store.CommandMap().size(), 2u);
  const auto ten = store.CommandMap().find(10);
  ASSERT_NE(ten, store.CommandMap().end());
  EXPECT_EQ(ten->second.size(), 2u);
}

// `raw` deflated as one zlib stream with a flush of kind `flush` after every `every` bytes.
std::vector<uint8_t> DeflateFlushing(const std::vector<uint8_t>& raw, size_t every, int flush) {
  z_stream zs{};
  EXPECT_EQ(deflateInit(&zs, Z_BEST_SPEED), Z_OK);
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(raw.size())) + 16 * (raw.size() / every + 1));
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  for (size_t at = 0; at < raw.size(); at += every) {
    const size_t n = std::min(every, raw.size() - at);
    zs.next_in = const_cast<Bytef*>(raw.data() + at);
    zs.avail_in = static_cast<uInt>(n);
    EXPECT_NE(deflate(&zs, at + n == raw.size() ? Z_FINISH : flush), Z_STREAM_ERROR);
  }
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// A record stream that restarts its dictionary loads in pieces; whatever
// the stream (restarts, flushes that keep the dictionary, damage in a
// later piece, a wrong check value, too much data) the verdict and the
// store are those of one pass over the whole stream.
TEST_F(ReplayFile, RecordStreamInPiecesLoadsAsOnePass) {
  RawFile raw(GoodFile());
  std::vector<uint8_t>& rec = raw.sections[2];
  rec.clear();
  for (int32_t i = 0; i < 12000; ++i) {  // about 400 KB
    uint8_t r[33] = {};
    yb::StoreLE<int32_t>(r + 4, i / 2);
    yb::StoreLE<int32_t>(r + 8, i);
    yb::StoreLE<int32_t>(r + 12, i % 3 ? 0 : 7);
    yb::StoreLE<int32_t>(r + 16, 11 + 10 * (i % 2));
    yb::StoreLE<float>(r + 20, static_cast<float>((i * 7919) % 8000) * 0.01f);
    r[32] = static_cast<uint8_t>(i & 1);
    rec.insert(rec.end(), r, r + sizeof r);
  }
  const std::vector<uint8_t> onePass = raw.Assemble();
  CReplay want;
  ASSERT_TRUE(want.LoadFromMemory(onePass.data(), onePass.size())) << want.LastError();
  ASSERT_EQ(want.CommandMap().size(), 6000u);

  using Bytes = std::vector<uint8_t>;
  const Bytes restarts = DeflateFlushing(rec, 64 * 1024, Z_FULL_FLUSH);
  const size_t second = [&] {  // the start of the second piece
    static constexpr uint8_t kMarker[4] = {0x00, 0x00, 0xFF, 0xFF};
    return static_cast<size_t>(std::search(restarts.begin(), restarts.end(), kMarker, kMarker + 4) - restarts.begin()) + 4;
  }();
  ASSERT_LT(second, restarts.size() / 2);
  struct Case {
    const char* what;
    Bytes records;
    const char* error;  // null: loads
  };
  Bytes laterDamage = restarts, wrongCheck = restarts;
  laterDamage[second + (restarts.size() - second) / 2] ^= 0x5A;
  wrongCheck.back() ^= 0x01;
  RawFile huge = raw;
  huge.sections[2].assign(kWorkBufferSize + 33, 0);
  // Faults in the records themselves, found while later pieces inflate: the
  // verdict is still the one pass's, a stream fault before a record fault.
  Bytes badTag = rec, cutShort = rec;
  yb::StoreLE<int32_t>(badTag.data() + 33 * 9000, 9);
  cutShort.resize(cutShort.size() - 5);
  Bytes badTagThenDamage = DeflateFlushing(badTag, 64 * 1024, Z_FULL_FLUSH);
  badTagThenDamage[badTagThenDamage.size() - 40] ^= 0x5A;
  const std::string badTagError = "unknown frame record tag 9 at byte " + std::to_string(33 * 9000);
  const std::string cutError = "a command record is cut short at byte " + std::to_string(33 * 11999);
  const char* const kInflate = "the frame records do not inflate";
  const Case cases[] = {
      {"restarts every 64 KiB", restarts, nullptr},
      {"flushes that keep the dictionary", DeflateFlushing(rec, 64 * 1024, Z_SYNC_FLUSH), nullptr},
      {"a later piece damaged", laterDamage, kInflate},
      {"a wrong check value", wrongCheck, kInflate},
      {"pieces past 16 MiB in all", DeflateFlushing(huge.sections[2], 1 << 20, Z_FULL_FLUSH), kInflate},
      {"a later piece's record tag unknown", DeflateFlushing(badTag, 64 * 1024, Z_FULL_FLUSH), badTagError.c_str()},
      {"the last record cut short", DeflateFlushing(cutShort, 64 * 1024, Z_FULL_FLUSH), cutError.c_str()},
      {"a bad tag, then a damaged piece", badTagThenDamage, kInflate},
  };
  // With helpers inflating the later pieces, and on one core, where the
  // loading thread inflates each piece in place.
  auto check = [&](const char* how) {
    for (const Case& c : cases) {
      const Bytes file = raw.Assemble(&c.records);
      CReplay r;
      Record(r);
      ASSERT_EQ(r.LoadFromMemory(file.data(), file.size()), c.error == nullptr) << how << c.what << ": " << r.LastError();
      if (c.error) {
        EXPECT_EQ(r.LastError(), c.error) << how << c.what;
        EXPECT_EQ(r.CommandMap().size(), 2u) << how << c.what;  // the recording stays
        // What the refused file left half read is no part of the next load.
        ASSERT_TRUE(r.LoadFromMemory(onePass.data(), onePass.size())) << how << c.what << ": " << r.LastError();
        EXPECT_EQ(r.CommandMap().size(), want.CommandMap().size()) << how << c.what;
        continue;
      }
      ASSERT_EQ(r.CommandMap().size(), want.CommandMap().size()) << how << c.what;
      for (const auto& [frame, v] : want.CommandMap()) {
        const auto* got = r.GetCommandRecords(frame);
        ASSERT_NE(got, nullptr) << how << c.what << " " << frame;
        ASSERT_EQ(got->size(), v.size()) << how << c.what << " " << frame;
        for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(SameCommand((*got)[i], v[i])) << how << c.what << " " << frame;
      }
    }
  };
  check("");
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  check("one core: ");
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// Random damage anywhere in a file, repeated: each damaged file either
// loads whole or is refused with a message, never read out of bounds.
TEST_F(ReplayFile, RandomDamageIsLoadedOrRefused) {
  const std::vector<uint8_t> good = GoodFile();
  uint32_t noise = 12345;
  auto next = [&noise] { return (noise = noise * 1664525u + 1013904223u) >> 8; };
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bad = good;
    const int flips = 1 + static_cast<int>(next() % 4);
    for (int i = 0; i < flips; ++i) bad[next() % bad.size()] ^= static_cast<uint8_t>(1 + next() % 255);
    if (round % 5 == 0) bad.resize(next() % bad.size());
    CReplay r;
    if (!r.LoadFromMemory(bad.data(), bad.size())) {
      ++refused;
      EXPECT_FALSE(r.LastError().empty());
      EXPECT_EQ(r.GetState(), REPLAY_IDLE);
    } else {
      EXPECT_EQ(r.GetState(), REPLAY_PLAYING);
    }
  }
  EXPECT_GT(refused, 200);
}

}  // namespace

namespace {

// A stand-in player: runs towards its last command point, counts its
// special actions and draws from the match generator for each item.
class StandInPlayer : public IMatchActor {
 public:
  StandInPlayer(int32_t id, int32_t team) : m_id(id), m_team(team) {}
  EMatchActorKind Kind() const override { return EMatchActorKind::Player; }
  int32_t Id() const override { return m_id; }
  int32_t Team() const override { return m_team; }
  void Step(CMatchWorld& world) override {
    for (int a = 0; a < 3; ++a) m_pos[a] += (m_target[a] - m_pos[a]) * 0.125f;
    for (; m_pendingItems > 0; --m_pendingItems) m_luck = m_luck * 31u + static_cast<uint32_t>(world.Random().Rand());
  }
  void AddControl(const SMatchCommand& c) override {
    for (int a = 0; a < 3; ++a) m_target[a] = c.point[a];
    m_lastKind = c.kind + 256 * c.flag;
  }
  void AddSAControl(const SActionRecord& r) override { m_special = m_special * 7u + static_cast<uint32_t>(r.id) + r.value; }
  void AddItemControl(const SActionRecord& r) override {
    ++m_pendingItems;
    m_luck += static_cast<uint32_t>(r.id);
  }
  void SaveState(CStateWriter& out) const override {
    out.Vec3(m_pos);
    out.Vec3(m_target);
    out.I32(m_lastKind);
    out.U32(m_special);
    out.I32(m_pendingItems);
    out.U32(m_luck);
  }
  bool RestoreState(CStateReader& in) override {
    in.Vec3(m_pos);
    in.Vec3(m_target);
    m_lastKind = in.I32();
    m_special = in.U32();
    m_pendingItems = in.I32();
    m_luck = in.U32();
    return in.Ok();
  }
  void Describe(std::string& out) const override { out += "player " + std::to_string(m_id); }

 private:
  int32_t m_id, m_team;
  float m_pos[3] = {0, 0, 0};
  float m_target[3] = {0, 0, 0};
  int32_t m_lastKind = 0, m_pendingItems = 0;
  uint32_t m_special = 0, m_luck = 0;
};

// World slots and what a player's records carry for them: the wire's id
// byte (the low byte of the id) and the match index (rank by id).
struct Players {
  std::vector<SMatchSlot> slots;
  uint8_t Wire(int s) const { return static_cast<uint8_t>(slots[static_cast<size_t>(s)].playerId & 0xFF); }
  int32_t IdOfIndex(int32_t index) const {
    std::vector<uint32_t> ids;
    for (const SMatchSlot& s : slots) ids.push_back(static_cast<uint32_t>(s.playerId));
    std::sort(ids.begin(), ids.end());
    return static_cast<int32_t>(ids[static_cast<size_t>(index)]);
  }
};

// 300 goes on the wire as 44.
const Players kPlayers{{{5, 0}, {9, 1}, {300, 1}}};

void BuildWorld(CMatchWorld& world, uint32_t seed, const Players& players = kPlayers) {
  world.Reset();
  world.SetSlots(players.slots.data(), static_cast<int>(players.slots.size()));
  for (const SMatchSlot& s : players.slots) world.AddActor(std::make_unique<StandInPlayer>(s.playerId, s.team));
  world.Random().SetSeed(seed);
}

// A frame's input as peers might send it: moves, shots, passes to a player
// and calls for the ball (naming one of `named`, match indexes, or nobody),
// special actions and items, plus records the world refuses (another
// player's id, a kind the input layer never issues).
SMatchFrameInput MakeInput(uint32_t frame, uint32_t& noise, const Players& players = kPlayers,
                           const std::vector<int32_t>& named = {0, 1, 2}) {
  auto next = [&noise] { return (noise = noise * 1103515245u + 12345u) >> 16; };
  SMatchFrameInput in;
  in.frame = frame;
  const int n = static_cast<int>(players.slots.size());
  for (int s = 0; s < n; ++s) {
    SSlotInput& slot = in.slots[s];
    const uint8_t wire = players.Wire(s);
    if (next() % 3 == 0) continue;
    const int count = 1 + static_cast<int>(next() % 2);
    for (int k = 0; k < count; ++k) {
      SMatchCommand& c = slot.control[slot.controlCount++];
      const uint8_t kinds[6] = {kCmdRunTo, kCmdMoveTo, kCmdShoot, kCmdStop, kCmdPassToPlayer, kCmdCallBall};
      c.kind = kinds[next() % 6];
      c.playerId = wire;
      c.flag = static_cast<uint8_t>(next() % 2);
      if (c.kind == kCmdCallBall || (c.kind == kCmdPassToPlayer && c.flag == 1)) {
        const size_t pick = next() % (named.size() + 1);
        const auto x = static_cast<float>(pick < named.size() ? named[pick] : -1);
        const float p[3] = {x, x, x};
        c.SetPoint(p);
        continue;
      }
      const float p[3] = {static_cast<float>(next() % 4000) / 37.0f - 50.0f, 0.0f,
                          static_cast<float>(next() % 4000) / 41.0f - 45.0f};
      c.SetPoint(p);
    }
    if (next() % 5 == 0) slot.sa[slot.saCount++] = SActionRecord{wire, static_cast<uint8_t>(next() % 3), 500};
    if (next() % 7 == 0) slot.item[slot.itemCount++] = SActionRecord{wire, 1, static_cast<int32_t>(40000 + next() % 9)};
    if (next() % 11 == 0) {
      SMatchCommand& bad = slot.control[slot.controlCount++];
      bad = slot.control[0];
      bad.playerId = players.Wire((s + 1) % n);
    }
    if (next() % 13 == 0) {
      SMatchCommand& bad = slot.control[slot.controlCount++];
      bad = slot.control[0];
      bad.kind = 99;
    }
  }
  return in;
}

// A live run of the stand-in world through the recorder: its file and the
// hash after every frame.
struct LiveRun {
  std::vector<uint8_t> file;
  std::vector<uint64_t> trace;
  int rejected = 0;
};

LiveRun RecordLive(const Players& players, uint32_t frames, const std::vector<int32_t>& named = {0, 1, 2}) {
  LiveRun run;
  CReplay store;
  CMatchWorld live;
  BuildWorld(live, 0xC0FFEEu, players);
  EXPECT_EQ(store.BeginRecording(false), REPLAY_RECORDING);
  store.SetHeaderValue(0, static_cast<int32_t>(live.Random().GetSeed()));
  store.SetMatchSetup(ReplaySetupFromSlots(players.slots[0].playerId, 1, players.slots.data(),
                                           static_cast<int>(players.slots.size()), 0, false, false, false, false));
  uint32_t noise = 7;
  for (uint32_t f = 0; f < frames; ++f) {
    const SMatchFrameInput in = MakeInput(live.Frame(), noise, players, named);
    run.rejected += live.ApplyInput(in);
    store.RecordFrameInput(live, in);
    live.StepActors();
    run.trace.push_back(live.Hash());
  }
  store.EndSession();
  EXPECT_TRUE(store.BuildFile(FixedTime(), run.file)) << store.LastError();
  return run;
}

// Plays a loaded file on a fresh stand-in world: the first frame whose
// hash differs from the trace, or -1.
int64_t FirstDifference(CReplay& player, const Players& players, const std::vector<uint64_t>& trace) {
  CMatchWorld replayed;
  BuildWorld(replayed, static_cast<uint32_t>(player.GetHeaderValue(0)), players);
  SMatchFrameInput in;
  for (uint32_t f = 0; f < trace.size(); ++f) {
    player.PlaybackFrameInput(replayed, replayed.Frame(), in);
    if (replayed.ApplyInput(in) != 0) return f;
    replayed.StepActors();
    if (replayed.Hash() != trace[f]) return f;
  }
  return -1;
}

}  // namespace

// Every record reaches the player it names, also when two players' ids
// share their low byte (the wire's id byte): 261 and 5 both go as 5.
TEST(ReplayPlayback, RecordedReplayReproducesTheLiveHashTrace) {
  const Players cases[] = {kPlayers, {{{5, 0}, {261, 1}, {9, 1}}}, {{{4242, 0}, {0x7E000001, 1}, {4243, 1}}}};
  for (const Players& players : cases) {
    SCOPED_TRACE(players.slots[1].playerId);
    const LiveRun live = RecordLive(players, 1800);
    ASSERT_GT(live.rejected, 0);  // the refused records were there
    CReplay player;
    ASSERT_TRUE(player.LoadFromMemory(live.file.data(), live.file.size())) << player.LastError();
    EXPECT_EQ(FirstDifference(player, players, live.trace), -1);
  }
}

namespace {

// The file as the recorder wrote it before its records named players by
// key and match index: set-up word B 0, every record's player by the low
// byte of his id and, with `idsInPoints`, the named player of a pass or a
// call for the ball by his id (else by his match index, as files saved
// between the two changes did).
std::vector<uint8_t> AsLowByteFile(const std::vector<uint8_t>& file, const Players& players, bool idsInPoints) {
  RawFile raw(file);
  std::vector<uint8_t>& s = raw.sections[1];
  const size_t b = s.size() - kSetupTailSize;
  yb::StoreLE<int32_t>(s.data() + b + 32, kRecordsByLowByte);
  std::vector<uint8_t>& r = raw.sections[2];
  for (size_t at = 0; at < r.size();) {
    uint8_t* q = r.data() + at;
    if (yb::LoadLE<int32_t>(q) == 0) {
      yb::StoreLE<int32_t>(q + 16, yb::LoadLE<int32_t>(q + 16) & 0xFF);
      const int32_t kind = yb::LoadLE<int32_t>(q + 12);
      const int32_t index = matchindex::FromCoordinate(yb::LoadLE<float>(q + 20));
      if (idsInPoints && index >= 0 && (kind == kCmdCallBall || (kind == kCmdPassToPlayer && q[32] == 1))) {
        const auto id = static_cast<float>(players.IdOfIndex(index));
        const float p[3] = {id, id, id};
        SMatchCommand c;
        c.SetPoint(p);
        for (int a = 0; a < 3; ++a) yb::StoreLE<float>(q + 20 + 4 * a, c.point[a]);
      }
      at += kCommandRecordSize;
    } else {
      q[8] = static_cast<uint8_t>(players.IdOfIndex(q[8]) & 0xFF);
      at += kActionRecordSize;
    }
  }
  return raw.Assemble();
}

}  // namespace

// Files saved before the records named players by key and match index
// still hand each record to its player, and a pass or a call for the ball
// names the player it named live; a file whose players share the low byte
// of their ids is refused, as it cannot tell whose records are whose.
TEST(ReplayPlayback, OlderFilesNameTheirPlayersAsTheyWereRecorded) {
  struct Case {
    const char* what;
    Players players;
    std::vector<int32_t> named;  // the match indexes the points name
    bool idsInPoints;
    bool accepted;
  };
  const Case cases[] = {
      // Ids in points: only ids below 100 fit one (300 came out as ~100, nobody).
      {"small ids, ids in the points", kPlayers, {0, 1}, true, true},
      {"server ids, indexes in the points", {{{4242, 0}, {0x7E000001, 1}, {4243, 1}}}, {0, 1, 2}, false, true},
      {"two ids with one low byte", {{{5, 0}, {261, 1}, {9, 1}}}, {0, 2}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LiveRun live = RecordLive(c.players, 1200, c.named);
    const std::vector<uint8_t> old = AsLowByteFile(live.file, c.players, c.idsInPoints);
    ASSERT_NE(old, live.file);
    CReplay player;
    ASSERT_EQ(player.LoadFromMemory(old.data(), old.size()), c.accepted) << player.LastError();
    if (!c.accepted) {
      EXPECT_NE(player.LastError().find("261"), std::string::npos) << player.LastError();
      EXPECT_NE(player.LastError().find("cannot tell whose records are whose"), std::string::npos);
      EXPECT_EQ(player.GetState(), REPLAY_IDLE);
      continue;
    }
    EXPECT_EQ(player.GetMatchSetup().recordNaming, kRecordsByKey);
    EXPECT_EQ(FirstDifference(player, c.players, live.trace), -1);
  }
  // A set-up word B no client wrote is refused.
  const LiveRun live = RecordLive(kPlayers, 10);
  RawFile raw(live.file);
  yb::StoreLE<int32_t>(raw.sections[1].data() + raw.sections[1].size() - kSetupTailSize + 32, 2);
  const std::vector<uint8_t> odd = raw.Assemble();
  CReplay player;
  EXPECT_FALSE(player.LoadFromMemory(odd.data(), odd.size()));
  EXPECT_NE(player.LastError().find("form this client does not know (2)"), std::string::npos) << player.LastError();
}

namespace {

struct ModeRun {
  explicit ModeRun(CReplay& replay) {
    mode.SetReplay(&replay);
    mode.onReturn = [this](int32_t r) {
      returned = true;
      result = r;
    };
  }
  CGameModeBase mode{1};
  CStandInBuilder builder;
  bool returned = false;
  int32_t result = -1;
};

}  // namespace

// A whole match of the game mode with the stand-in actors, recorded live,
// saved as a .kjp, loaded and played back: every frame's hash agrees.
TEST(ReplayPlayback, GameModeMatchPlaysBackFromItsFile) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("yb_replay_mode_" + std::to_string(::getpid()) + ".kjp");
  SMatchSetup setup;
  setup.ownId = 3;
  setup.mapId = -1;
  setup.mapList = {1, 2, 3};
  setup.slots = {{3, 0}, {8, 1}, {12, 0}, {20, 1}};
  setup.fps = 30;
  setup.matchFrames = 60 * 30;
  setup.intro = true;
  setup.halfTime = true;
  setup.countdown = true;
  setup.seed = 99;

  std::vector<uint64_t> trace;
  int32_t liveResult = -1;
  {
    CReplay store;
    ModeRun live(store);
    live.mode.EnterMatch();
    ASSERT_TRUE(live.mode.CreateWorld(setup, live.builder));
    live.mode.LinkScene();
    CMatchInputGenerator gen(5);
    SMatchFrameInput in;
    for (uint32_t f = 1; !live.returned && f < 20000; ++f) {
      gen.Generate(live.mode.World(), f, in);
      StepFrame(live.mode, &in, true);
      if (!live.returned) trace.push_back(live.mode.World().Hash());
    }
    ASSERT_TRUE(live.returned);
    liveResult = live.result;
    ASSERT_EQ(store.GetState(), REPLAY_RECORDED);  // the release ended the session
    ASSERT_GT(store.CommandMap().size(), 100u);
    ASSERT_TRUE(store.Save(path.u16string())) << store.LastError();
  }

  CReplay store;
  ASSERT_TRUE(store.Load(path.string())) << store.LastError();
  std::filesystem::remove(path);
  SMatchSetup again;
  const SReplaySetup& saved = store.GetMatchSetup();
  again.ownId = saved.ownKey;
  again.mapId = saved.mapId;
  ASSERT_TRUE(SlotsFromReplay(saved, again.slots));
  again.fps = 30;
  again.matchFrames = saved.matchLength;
  again.intro = saved.intro != 0;
  again.halfTime = saved.halfTime != 0;
  again.countdown = saved.countdown != 0;
  again.singlePeriod = saved.singlePeriod != 0;
  again.seed = 12345;  // the replay's own generator states win
  ModeRun play(store);
  play.mode.EnterMatch();
  ASSERT_TRUE(play.mode.CreateWorld(again, play.builder));
  play.mode.LinkScene();
  EXPECT_TRUE(play.mode.IsPlayback());
  size_t f = 0;
  for (; !play.returned && f < trace.size() + 10; ++f) {
    play.mode.SyncFrame();
    StepFrame(play.mode, nullptr, true);
    if (play.returned) break;
    ASSERT_LT(f, trace.size());
    ASSERT_EQ(play.mode.World().Hash(), trace[f]) << "frame " << f;
  }
  EXPECT_TRUE(play.returned);
  EXPECT_EQ(f, trace.size());
  EXPECT_EQ(play.result, liveResult);
  EXPECT_EQ(store.GetState(), REPLAY_IDLE);
}

// A replay from another session plays with the players of its own file:
// each player's look, name, ultimate action and carried items travel in
// his match record, and the room's game type in the rule value.
TEST(ReplayPlayback, TheFileCarriesEachPlayersLookNameAndItems) {
  SMatchSetup setup;
  setup.ownId = 3;
  setup.mapId = 1;
  setup.slots = {{3, 0}, {8, 1}, {20, 1}};
  setup.fps = 30;
  setup.matchFrames = 60 * 30;
  setup.seed = 7;
  setup.ruleIndex = 4;
  SMatchPlayerLook a;
  a.playerId = 3;
  a.slot = 2;
  a.row = 0;
  a.sex = 1;
  for (int k = 0; k < 12; ++k) a.parts[k] = 10000 + k;
  a.name = u"Striker";
  SMatchPlayerLook b = a;
  b.playerId = 8;
  b.slot = 5;
  b.row = 2;
  b.sex = 0;
  b.parts[3] = 35003;
  b.name = u"Keeper";
  setup.looks = {a, b};  // player 20 has no look: a default record
  setup.items.players = {{3, 5001, {7001, 0, 7003}}, {20, 5003, {0, 7002, 0}}};

  std::vector<uint8_t> file;
  {
    CReplay store;
    ModeRun live(store);
    live.mode.EnterMatch();
    ASSERT_TRUE(live.mode.CreateWorld(setup, live.builder));
    live.mode.LinkScene();
    live.mode.ExitMatch();
    ASSERT_EQ(store.GetState(), REPLAY_RECORDED);
    ASSERT_TRUE(store.BuildFile(std::tm{}, file)) << store.LastError();
  }
  CReplay other;
  ASSERT_TRUE(other.LoadFromMemory(file.data(), file.size())) << other.LastError();
  const SReplaySetup& saved = other.GetMatchSetup();
  EXPECT_EQ(saved.ruleValue, 4);
  std::vector<SMatchSlot> slots;
  ASSERT_TRUE(SlotsFromReplay(saved, slots));
  ASSERT_EQ(slots.size(), setup.slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i].playerId, setup.slots[i].playerId) << i;
    EXPECT_EQ(slots[i].team, setup.slots[i].team) << i;
  }
  SMatchSetup again;
  ApplyReplayRecords(saved, again);
  for (const SMatchPlayerLook& want : setup.looks) {
    const SMatchPlayerLook* got = again.FindLook(want.playerId);
    ASSERT_NE(got, nullptr) << want.playerId;
    EXPECT_EQ(got->slot, want.slot);
    EXPECT_EQ(got->row, want.row);
    EXPECT_EQ(got->sex, want.sex);
    EXPECT_TRUE(std::equal(std::begin(got->parts), std::end(got->parts), std::begin(want.parts)));
    EXPECT_EQ(got->name, want.name);
  }
  EXPECT_EQ(again.LabelName(3), "Striker");
  EXPECT_EQ(again.LabelName(8), "Keeper");
  EXPECT_EQ(again.LabelName(20), "player20");
  for (const SMatchPlayerItems& want : setup.items.players) {
    const SMatchPlayerItems* got = again.items.Find(want.playerId);
    ASSERT_NE(got, nullptr) << want.playerId;
    EXPECT_EQ(got->ultimateId, want.ultimateId);
    EXPECT_TRUE(std::equal(std::begin(got->items), std::end(got->items), std::begin(want.items)));
  }
  const SMatchPlayerItems* none = again.items.Find(8);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->ultimateId, 0);
}

// Files saved before each record kept its world slot at 524 hold 0 there
// for every player; their records had the player's id in the first word,
// the team at 4 and the world slot at 8. Such a file plays from those
// words; a file that is neither layout is refused.
TEST(ReplayPlayback, OldFilesTakeTheirSlotsFromTheOldRecordWord) {
  struct Case {
    const char* what;
    int32_t firstWords[3];  // a negative value: the player's key
    int32_t slotWords[3];
    bool accepted;
  };
  const Case cases[] = {
      {"old layout", {-1, -1, -1}, {2, 0, 1}, true},
      {"old layout, a slot named twice", {-1, -1, -1}, {0, 0, 1}, false},
      {"old layout, a slot out of range", {-1, -1, -1}, {0, 3, 1}, false},
      {"524 empty, first words not the keys", {1, 1, 1}, {2, 0, 1}, false},
  };
  // World slots 0, 1, 2 hold the players 42, 7 and 19 (the writer stores
  // them by ascending key, not in slot order).
  const int32_t keys[3] = {7, 19, 42};
  const int32_t teams[3] = {1, 0, 0};
  for (const Case& c : cases) {
    SReplaySetup setup;
    setup.ownKey = 42;
    setup.mapId = setup.savedMapId = 1;
    setup.roomType = 1;
    for (int i = 0; i < 3; ++i) {
      SReplayPlayer p;
      p.key = keys[i];
      p.record.fill(0);
      yb::StoreLE<int32_t>(p.record.data(), c.firstWords[i] < 0 ? keys[i] : c.firstWords[i]);
      yb::StoreLE<int32_t>(p.record.data() + 4, teams[i]);
      yb::StoreLE<int32_t>(p.record.data() + 8, c.slotWords[i]);
      setup.players.push_back(p);
    }
    CReplay writer;
    ASSERT_EQ(writer.BeginRecording(false), REPLAY_RECORDING);
    writer.SetMatchSetup(setup);
    writer.EndSession();
    std::vector<uint8_t> file;
    ASSERT_TRUE(writer.BuildFile(std::tm{}, file)) << writer.LastError();
    CReplay reader;
    ASSERT_TRUE(reader.LoadFromMemory(file.data(), file.size())) << reader.LastError();
    std::vector<SMatchSlot> slots;
    ASSERT_EQ(SlotsFromReplay(reader.GetMatchSetup(), slots), c.accepted) << c.what;
    if (!c.accepted) continue;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].playerId, 19);
    EXPECT_EQ(slots[1].playerId, 42);
    EXPECT_EQ(slots[2].playerId, 7);
    EXPECT_EQ(slots[0].team, 0);
    EXPECT_EQ(slots[2].team, 1);
  }
}

// A live match's recording names itself as the game data gives it: the
// names block holds the recording character's name, the room's name and
// the map id, and the automatic file name the map table's name of the
// match's map (a drawn one included) with the room type's mode text.
TEST(ReplayPlayback, LiveRecordingTakesItsNamesFromTheGameData) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CGameDataManager* saved = g_pGameDataManager;
  {
    CGameDataManager data;  // the shipped tables, as the program loads them
    SCharacterRecord& own = data.m_Account.m_aCharacters[1];
    const std::u16string name = u"Striker";
    for (size_t i = 0; i < name.size(); ++i) yb::StoreLE<uint16_t>(own.m_aData + 4 + 2 * i, name[i]);
    data.m_Account.m_iCurCharacter = 1;
    struct Case {
      int32_t mapId;
      std::vector<int32_t> mapList;
      int32_t roomType;
    };
    const Case cases[] = {{1, {}, 2}, {-1, {2}, 1}};
    for (const Case& c : cases) {
      CReplay store;
      ModeRun live(store);
      SMatchSetup setup;
      setup.ownId = 3;
      setup.mapId = c.mapId;
      setup.mapList = c.mapList;
      setup.slots = {{3, 0}, {8, 1}};
      setup.fps = 30;
      setup.matchFrames = 10 * 30;
      setup.seed = 5;
      setup.roomType = c.roomType;
      setup.roomName = u"Friday kick-about";
      live.mode.EnterMatch();
      ASSERT_TRUE(live.mode.CreateWorld(setup, live.builder));
      live.mode.LinkScene();
      for (int f = 0; !live.returned && f < 5000; ++f) StepFrame(live.mode, nullptr, true);
      ASSERT_EQ(store.GetState(), REPLAY_RECORDED);
      const int32_t map = live.mode.Setup().mapId;
      ASSERT_TRUE(data.m_mapMaps.count(map)) << map;
      const std::string mapName = data.m_mapMaps.at(map).Name.c_str();
      ASSERT_FALSE(mapName.empty());
      EXPECT_EQ(store.MakeFileName(FixedTime()), "./Replay/20261228_09h05m07s_" + mapName + "_1V1_" +
                                                   (c.roomType == 2 ? "Item" : "Normal") + ".kjp");
      std::vector<uint8_t> file;
      ASSERT_TRUE(store.BuildFile(FixedTime(), file)) << store.LastError();
      EXPECT_EQ(yb::LoadLE<int32_t>(file.data() + 34), c.roomType);  // the header's room type
      const RawFile raw(file);
      const std::vector<uint8_t>& names = raw.sections[0];
      ASSERT_EQ(names.size(), static_cast<size_t>(kNamesBlockSize));
      const auto wide = [&](size_t at) {
        std::u16string out;
        for (size_t i = at; yb::LoadLE<uint16_t>(names.data() + i) != 0; i += 2)
          out += static_cast<char16_t>(yb::LoadLE<uint16_t>(names.data() + i));
        return out;
      };
      EXPECT_EQ(wide(0), u"Striker");
      EXPECT_EQ(wide(kNamesRoomOffset), u"Friday kick-about");
      EXPECT_EQ(yb::LoadLE<int32_t>(names.data() + kNamesMapIdOffset), map);
    }
  }
  g_pGameDataManager = saved;
}

// The frame table against a std::map fed the same frames: out of order,
// back to a listed frame, emptied lists taken away, refilled after clear.
TEST(FrameRecordMap, ReadsAsAMapFedTheSameFrames) {
  CFrameRecordMap<int> table;
  std::map<int32_t, std::vector<int>> want;
  auto same = [&](const char* when) {
    ASSERT_EQ(table.size(), want.size()) << when;
    auto w = want.begin();
    for (const auto& [frame, list] : table) {
      EXPECT_EQ(frame, w->first) << when;
      EXPECT_EQ(list, w->second) << when;
      ++w;
    }
  };
  const int32_t frames[] = {5, 9, 9, 2, 7, 12, 0, 7, 30};
  for (int round = 0; round < 2; ++round) {
    int value = 0;
    for (int32_t f : frames) {
      table[f].push_back(value);
      want[f].push_back(value++);
    }
    same("filled");
    EXPECT_EQ(table.find(7)->second, want[7]);
    EXPECT_EQ(table.find(8), table.end());
    EXPECT_EQ(table.upper_bound(9)->first, 12);
    table.find(9)->second.clear();
    table.find(0)->second.clear();
    want.erase(9);
    want.erase(0);
    table.EraseEmpty();
    same("emptied lists taken away");
    table.clear();
    want.clear();
    EXPECT_TRUE(table.empty());
  }
}
