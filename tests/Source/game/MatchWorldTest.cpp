// The match world's byte snapshot, hash and dump, the per-frame input
// decoding, the task base rules and the flow tasks, and the desync report.
#include "game/MatchWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/MatchDesync.h"
#include "game/MatchTasks.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "standin/StandInActors.h"

namespace {

struct World {
  World() {
    SMatchSetup s;
    s.slots = {{1, 0}, {2, 1}};
    s.matchFrames = 60 * 60;
    s.seed = 5;
    mode.EnterMatch();
    mode.CreateWorld(s, builder);
    mode.LinkScene();
  }
  CGameModeBase mode{1};
  CStandInBuilder builder;
  CMatchWorld& w() { return mode.World(); }
};

std::vector<uint8_t> SaveOf(const CMatchWorld& w) {
  CStateWriter out;
  w.Save(out);
  return out.Bytes();
}

TEST(MatchSnapshotTest, RestoreGivesBackTheSameBytesAndHash) {
  World a;
  for (int i = 0; i < 900; ++i) StepFrame(a.mode, nullptr, true);
  const auto bytes = SaveOf(a.w());
  const uint64_t hash = a.w().Hash();
  EXPECT_EQ(hash, HashBytes(bytes.data(), bytes.size()));
  for (int i = 0; i < 250; ++i) StepFrame(a.mode, nullptr, true);  // items come and go, tasks change
  EXPECT_NE(a.w().Hash(), hash);
  ASSERT_TRUE(a.w().Restore(bytes.data(), bytes.size()));
  EXPECT_EQ(a.w().Hash(), hash);
  EXPECT_EQ(SaveOf(a.w()), bytes);
  std::string dump;
  a.w().Dump(dump);
  EXPECT_NE(dump.find("task Game"), std::string::npos);
  EXPECT_NE(dump.find("ball 0:"), std::string::npos);
}

// The state hash is the xxHash64 construction: its published values for
// the lane-less tail path and the four-lane path, and every length around
// the lane and tail boundaries moves it.
TEST(MatchSnapshotTest, HashOfBytesIsTheWordLaneHash) {
  const auto h = [](const std::string& s) {
    return HashBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(h(""), 0xEF46DB3751D8E999ull);
  EXPECT_EQ(h("a"), 0xD24EC4F1A98C6E5Bull);
  EXPECT_EQ(h("abc"), 0x44BC2CF5AD770999ull);
  std::string bytes(80, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  std::vector<uint64_t> seen;
  for (size_t n : {3u, 4u, 7u, 8u, 31u, 32u, 33u, 40u, 63u, 64u, 80u}) {
    const uint64_t v = h(bytes.substr(0, n));
    for (uint64_t o : seen) EXPECT_NE(v, o) << n;
    seen.push_back(v);
    std::string flipped = bytes.substr(0, n);
    flipped[n - 1] = static_cast<char>(flipped[n - 1] ^ 0x80);  // the last byte's top bit
    EXPECT_NE(h(flipped), v) << n;
  }
}

// The writer keeps its storage across Clear and Bytes: what it hands out is
// always exactly what was written since the last Clear.
TEST(MatchSnapshotTest, WriterReusedAcrossClearAndBytes) {
  CStateWriter w;
  w.U32(0x04030201u);
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{1, 2, 3, 4}));
  w.U8(5);
  w.F32(-0.0f);
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 0, 0x80}));
  w.Clear();
  EXPECT_EQ(w.Size(), 0u);
  EXPECT_TRUE(w.Bytes().empty());
  std::vector<uint8_t> big(1000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
  w.U16(0xBEEF);
  w.Raw(big.data(), big.size());
  w.PatchU32(2, 0xDDCCBBAAu);
  w.PatchU32(1000, 1u);  // past the end: ignored
  ASSERT_EQ(w.Size(), 1002u);
  const std::vector<uint8_t>& out = w.Bytes();
  ASSERT_EQ(out.size(), 1002u);
  EXPECT_EQ(out[0], 0xEF);
  EXPECT_EQ(out[2], 0xAA);
  EXPECT_EQ(out[5], 0xDD);
  EXPECT_EQ(out[6], 4);
  EXPECT_EQ(out[1001], static_cast<uint8_t>(999));
}

// Every field the hash covers moves it.
TEST(MatchSnapshotTest, HashCoversScoreClockFrameRandomAndTasks) {
  World a;
  const uint64_t h0 = a.w().Hash();
  const auto changed = [&](auto change) {
    const auto bytes = SaveOf(a.w());
    change();
    const bool moved = a.w().Hash() != h0;
    a.w().Restore(bytes.data(), bytes.size());
    return moved;
  };
  EXPECT_TRUE(changed([&] { a.w().Flow().score[1] = 1; }));
  EXPECT_TRUE(changed([&] { a.w().SetFrame(a.w().Frame() + 1); }));
  EXPECT_TRUE(changed([&] { a.w().Random().Rand(); }));
  EXPECT_TRUE(changed([&] { a.mode.FreezeWorld(); }));
  EXPECT_TRUE(changed([&] { a.mode.ShowPeriodCountdown(10); }));
  EXPECT_EQ(a.w().Hash(), h0);
}

// A damaged snapshot is refused and leaves the world as it was.
TEST(MatchSnapshotTest, DamagedBytesAreRefused) {
  World a;
  for (int i = 0; i < 150; ++i) StepFrame(a.mode, nullptr, true);  // before the first item drop
  const auto good = SaveOf(a.w());
  const uint64_t hash = a.w().Hash();
  ASSERT_EQ(a.w().Actor(a.w().ActorCount() - 1).Kind(), EMatchActorKind::ItemDropper);
  ASSERT_EQ(good[good.size() - 12], 8);
  ASSERT_EQ(good[71], a.w().Tasks().Count());
  ASSERT_EQ(good[75], static_cast<uint8_t>(a.w().Tasks().At(0)->Kind()));
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"bad magic", [](std::vector<uint8_t>& b) { b[0] ^= 0xFF; }},
      {"cut in the middle", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
      {"last byte missing", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"trailing byte", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      // Header 16 bytes, flow 55, period 8: the task count at 71, the first
      // task's kind at 75.
      {"huge task count", [](std::vector<uint8_t>& b) { b[74] = 0x7F; }},
      {"unknown task kind", [](std::vector<uint8_t>& b) { b[75] = 0x55; }},
      {"task name overrun", [](std::vector<uint8_t>& b) { b[81] = 0x7F; }},
      // The last actor is the item dropper: 8 bytes after its length.
      {"actor block overrun", [](std::vector<uint8_t>& b) { b[b.size() - 12] = 0xFF; }},
      {"actor block short", [](std::vector<uint8_t>& b) { b[b.size() - 12] = 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(a.w().Restore(bytes.data(), bytes.size()));
    EXPECT_EQ(a.w().Hash(), hash);
  }
}

// An actor removed since the save is rebuilt through the factory; one
// created since is dropped.
TEST(MatchSnapshotTest, ActorsCreatedOrRemovedAfterTheSave) {
  World a;
  static_cast<CStandInItem*>(a.w().AddActor(std::make_unique<CStandInItem>(42)))->Place(30.0f, 30.0f, 100);
  const auto bytes = SaveOf(a.w());
  const size_t count = a.w().ActorCount();
  a.w().RemoveActor(a.w().FindActor(EMatchActorKind::ItemActor, 42));
  a.w().AddActor(std::make_unique<CStandInItem>(43));
  ASSERT_TRUE(a.w().Restore(bytes.data(), bytes.size()));
  EXPECT_EQ(a.w().ActorCount(), count);
  EXPECT_NE(a.w().FindActor(EMatchActorKind::ItemActor, 42), nullptr);
  EXPECT_EQ(a.w().FindActor(EMatchActorKind::ItemActor, 43), nullptr);
  EXPECT_EQ(SaveOf(a.w()), bytes);
}

// The lists by kind hold what a walk over every actor finds, in the
// world's order, after each way the actors change: one added, one
// removed, a restore that rebuilds and one that drops, a reset.
TEST(MatchWorldTest, ActorListsByKindFollowEveryChange) {
  World a;
  CMatchWorld& w = a.w();
  const auto expectCurrent = [&w](const char* when) {
    for (const EMatchActorKind kind :
         {EMatchActorKind::Player, EMatchActorKind::Ball, EMatchActorKind::GoalKeeper, EMatchActorKind::Spectators,
          EMatchActorKind::ItemDropper, EMatchActorKind::ItemActor, EMatchActorKind::ItemBox}) {
      std::vector<IMatchActor*> walked;
      for (size_t i = 0; i < w.ActorCount(); ++i)
        if (w.Actor(i).Kind() == kind) walked.push_back(&w.Actor(i));
      EXPECT_EQ(w.ActorsOf(kind), walked) << when << ", kind " << static_cast<int>(kind);
    }
  };
  expectCurrent("built");
  ASSERT_EQ(w.ActorsOf(EMatchActorKind::Player).size(), 2u);
  EXPECT_EQ(w.Ball(), w.ActorsOf(EMatchActorKind::Ball).front());
  const auto bytes = SaveOf(w);
  w.AddActor(std::make_unique<CStandInItem>(42));
  w.AddActor(std::make_unique<CStandInItem>(43));
  expectCurrent("two added");
  EXPECT_NE(w.FindActor(EMatchActorKind::ItemActor, 43), nullptr);
  w.RemoveActor(w.FindActor(EMatchActorKind::ItemActor, 42));
  expectCurrent("one removed");
  EXPECT_EQ(w.FindActor(EMatchActorKind::ItemActor, 42), nullptr);
  ASSERT_TRUE(w.Restore(bytes.data(), bytes.size()));
  expectCurrent("restored without the added");
  EXPECT_TRUE(w.ActorsOf(EMatchActorKind::ItemActor).empty());
  w.AddActor(std::make_unique<CStandInItem>(44));
  const auto withItem = SaveOf(w);
  w.RemoveActor(w.FindActor(EMatchActorKind::ItemActor, 44));
  ASSERT_TRUE(w.Restore(withItem.data(), withItem.size()));
  expectCurrent("restored with a rebuilt one");
  EXPECT_NE(w.FindActor(EMatchActorKind::ItemActor, 44), nullptr);
  w.Reset();
  expectCurrent("reset");
  EXPECT_EQ(w.Ball(), nullptr);
}

// Players named inside a record's point travel as their rank by id, the
// same on every client whatever order the slots list them in; a
// coordinate that names nobody is refused.
TEST(MatchInputTest, PlayersInAPointAreNamedByTheirMatchIndex) {
  SMatchSetup s;
  s.slots = {{0x7E000001, 0}, {4243, 1}, {4242, 0}, {0x7E000000, 1}};
  s.matchFrames = 60 * 60;
  CGameModeBase mode{1};
  CStandInBuilder builder;
  mode.EnterMatch();
  mode.CreateWorld(s, builder);
  const CMatchWorld& w = mode.World();
  const int32_t byRank[] = {4242, 4243, 0x7E000000, 0x7E000001};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(w.PlayerIndex(byRank[i]), i);
    // What the record carries comes back, packed and unpacked, as the index.
    SMatchCommand c;
    const auto x = static_cast<float>(i);
    const float p[3] = {x, x, x};
    c.SetPoint(p);
    const IMatchActor* named = w.PlayerAtIndex(matchindex::FromCoordinate(c.point[0]));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Id(), byRank[i]);
  }
  EXPECT_EQ(w.PlayerIndex(999), -1);
  for (int32_t none : {-1, 4, matchindex::kMax + 1}) EXPECT_EQ(w.PlayerAtIndex(none), nullptr) << none;
  struct Row {
    float x;
    int32_t index;
  };
  const Row rows[] = {
      {0.0f, 0},   {-0.4f, 0},  {2.6f, 3},    {98.9989f, 99}, {99.9999f, -1},
      {-1.0f, -1}, {-0.5f, 0},  {-0.51f, -1}, {1e9f, -1},     {std::nanf(""), -1},
  };
  for (const Row& r : rows) EXPECT_EQ(matchindex::FromCoordinate(r.x), r.index) << r.x;
  // Every index up to the last survives the packing.
  for (int32_t i = 0; i <= matchindex::kMax; ++i) {
    SMatchCommand c;
    const auto x = static_cast<float>(i);
    const float p[3] = {x, x, x};
    c.SetPoint(p);
    EXPECT_EQ(matchindex::FromCoordinate(c.point[0]), i);
  }
}

TEST(MatchInputTest, ChannelBatchesDecodeAndBadOnesAreDroppedWhole) {
  SMatchCommand cmds[12];
  for (int i = 0; i < 12; ++i) {
    cmds[i].kind = kCmdRunTo;
    cmds[i].playerId = 7;
    const float p[3] = {1.5f * static_cast<float>(i), 0.0f, -2.0f};
    cmds[i].SetPoint(p);
  }
  uint8_t buf[512];
  const size_t n = EncodeControlBatch(cmds, 3, buf, sizeof buf);
  ASSERT_GT(n, 0u);
  SMatchFrameInput in;
  in.Clear();
  ASSERT_TRUE(in.AddChannelData(0, matchinput::kControl, buf, n));
  ASSERT_EQ(in.slots[0].controlCount, 3);
  EXPECT_EQ(in.slots[0].control[2].packed[0], cmds[2].packed[0]);
  EXPECT_EQ(in.slots[0].control[2].point[2], cmds[2].point[2]);
  // A batch of 12 keeps 10.
  const size_t n12 = EncodeControlBatch(cmds, 12, buf, sizeof buf);
  in.Clear();
  ASSERT_TRUE(in.AddChannelData(1, matchinput::kControl, buf, n12));
  EXPECT_EQ(in.slots[1].controlCount, 10);
  // Damaged batches keep nothing.
  in.Clear();
  EXPECT_FALSE(in.AddChannelData(0, matchinput::kControl, buf, n - 1));
  EXPECT_EQ(in.slots[0].controlCount, 0);
  SActionRecord sa[2] = {{7, 1, 1001}, {7, 2, -5}};
  const size_t ns = EncodeActionList(sa, 2, buf, sizeof buf);
  EXPECT_EQ(ns, 17u);
  ASSERT_TRUE(in.AddChannelData(0, matchinput::kSpecialAction, buf, ns));
  EXPECT_EQ(in.slots[0].sa[1].id, -5);
  EXPECT_FALSE(in.AddChannelData(0, matchinput::kItem, buf, ns - 1));    // length not 1 + 8 n
  EXPECT_FALSE(in.AddChannelData(0, matchinput::kItem, buf, 0));         // no count byte
  EXPECT_FALSE(in.AddChannelData(8, matchinput::kItem, buf, ns));        // no such slot
  EXPECT_FALSE(in.AddChannelData(0, 3, buf, ns));                        // no such channel
  EXPECT_EQ(in.slots[0].itemCount, 0);
  // The compact form round-trips.
  CStateWriter out;
  in.Save(out, 2);
  SMatchFrameInput back;
  CStateReader r(out.Bytes());
  ASSERT_TRUE(back.Load(r));
  EXPECT_EQ(back.slots[0].saCount, 2);
  EXPECT_EQ(back.slots[0].sa[0].id, 1001);
}

// A flow stand-in that records what the tasks ask for.
struct FlowLog : IMatchFlow {
  int ModeKind() const override { return 1; }
  void FreezeWorld() override { log += "freeze "; }
  void UnfreezeWorld() override { log += "unfreeze "; }
  void SetActionPermissions(bool on) override { log += on ? "actions-on " : "actions-off "; }
  void ResetMatchState() override { log += "reset "; }
  void StartHalfTime() override {}
  void StartSecondHalf() override {}
  void ResetForKickOff() override { log += "kickoff-reset "; }
  void ShowPeriodCountdown(int32_t) override {}
  void CreateHalfTimeFade(int32_t, const char*, int32_t) override {}
  int32_t EndGame(int32_t) override { return 0; }
  void OnKickOffWaitEnd() override { log += "wait-end "; }
  void StartKickOff() override { log += "kick-off "; }
  std::string log;
};

struct TaskBench {
  CMatchWorld world;
  FlowLog flow;
  STaskContext ctx{world, flow, 60, 1.0f / 60.0f};
  // Updates until the task is gone; the number of updates it took.
  int RunOut(CGameTask* t, int frames, int limit = 10000) {
    world.Tasks().Add(std::unique_ptr<CGameTask>(t));
    t->Start(ctx, frames);
    for (int i = 1; i <= limit; ++i) {
      world.Tasks().Update(ctx, true);
      if (world.Tasks().Count() == 0) return i;
    }
    return -1;
  }
};

TEST(MatchTaskTest, FrameCountsToTheEnd) {
  struct Case {
    const char* name;
    std::function<CGameTask*()> make;
    int frames;
    int updates;
  };
  const Case cases[] = {
      {"goal", [] { return new CGoalTask(); }, 300, 301},
      {"wait", [] { return new CWaitTask(); }, 180, 181},
      {"anim", [] { return new CAnimTask(); }, 360, 362},
      {"fade of 0 frames", [] { return new CFadeTask(ETaskKind::ResultFade, "f", 1, 0); }, 0, 1},
      {"fade of unknown kind", [] { return new CFadeTask(ETaskKind::ResultFade, "f", 7, 0); }, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskBench b;
    EXPECT_EQ(b.RunOut(c.make(), c.frames), c.updates);
  }
}

// A count that reaches 0:00 parks itself and stays until its owner ends it.
TEST(MatchTaskTest, CountStopsAtZeroAndStays) {
  TaskBench b;
  auto* t = new CTimeCountTask("HalfCount", 120, 60, true);
  EXPECT_EQ(b.RunOut(t, 0, 300), -1);
  EXPECT_EQ(t->Status(), kTaskInactive);
  EXPECT_EQ(t->Seconds(), 0);
  EXPECT_EQ(b.world.Tasks().Count(), 1u);
}

// The last seconds' count shows the whole seconds left, as the match clock
// does: 14 at 14.2 s, 15 only at 15.0 s.
TEST(MatchTaskTest, CountShowsWholeSecondsLeft) {
  TaskBench b;
  auto* t = new CTimeCountTask("SecondCount", 900, 60, true);
  b.world.Tasks().Add(std::unique_ptr<CGameTask>(t));
  t->Start(b.ctx, 900);
  EXPECT_EQ(t->Seconds(), 15) << "15.0 s left";
  for (const int left : {899, 852, 841, 840, 839, 61, 60}) {
    while (t->Counter() > left) b.world.Tasks().Update(b.ctx, true);
    EXPECT_EQ(t->Seconds(), left / 60) << left << " frames left";
  }
}

TEST(MatchTaskTest, GoalTimelineAndKickOffWait) {
  TaskBench b;
  b.RunOut(new CGoalTask(), 300);
  EXPECT_EQ(b.flow.log, "freeze actions-off unfreeze actions-on reset unfreeze ");
  TaskBench w;
  w.RunOut(new CWaitTask(), 3);
  EXPECT_EQ(w.flow.log, "wait-end ");
}

TEST(MatchTaskTest, StatusRules) {
  TaskBench b;
  CGameTask* t = b.world.Tasks().Add(std::make_unique<CWaitTask>());
  EXPECT_FALSE(t->Resume());  // never paused
  t->Start(b.ctx, 100);
  EXPECT_TRUE(t->Pause());
  b.world.Tasks().Update(b.ctx, true);
  EXPECT_EQ(t->Counter(), 100);  // parked
  EXPECT_TRUE(t->Resume());
  EXPECT_EQ(t->Status(), kTaskRunning);
  b.world.Tasks().Update(b.ctx, false);  // a predicted step runs no task
  EXPECT_EQ(t->Counter(), 100);
  EXPECT_TRUE(t->Finish(b.ctx, true));
  EXPECT_FALSE(t->Finish(b.ctx, false));  // a finishing task is not revived
  EXPECT_EQ(b.world.Tasks().Count(), 1u);
  b.world.Tasks().Update(b.ctx, true);  // one more update, then gone
  EXPECT_EQ(b.world.Tasks().Count(), 0u);
}

TEST(MatchTaskTest, HalfTimeStartFadeResetsAtFullBlack) {
  TaskBench b;
  b.world.Tasks().Add(std::make_unique<CFadeTask>(ETaskKind::HalfTimeFade, "HalfTimeStartFade", 3, 0));
  CGameTask* t = b.world.Tasks().At(0);
  t->Start(b.ctx, 180);
  int reset = -1, gone = -1;
  for (int i = 1; i <= 400 && gone < 0; ++i) {
    b.world.Tasks().Update(b.ctx, true);
    if (reset < 0 && b.flow.log.find("kickoff-reset") != std::string::npos) reset = i;
    if (b.world.Tasks().Count() == 0) gone = i;
  }
  EXPECT_NEAR(reset, 180, 1);
  EXPECT_NEAR(gone, 360, 2);
}

TEST(MatchTaskTest, ComboPass) {
  SComboPass c;
  for (int i = 0; i < 10; ++i) c.Increment();
  c.Update(1.0f);
  c.Increment();  // the eleventh: nothing changes, not even the timer
  EXPECT_EQ(c.count, 10);
  EXPECT_EQ(c.seconds, 1.0f);
  c.Update(5.0f);
  EXPECT_EQ(c.Alpha(), 0.5f);
  c.Update(1.5f);
  EXPECT_EQ(c.count, 0);
}

TEST(MatchDesyncTest, ReportHoldsBothHashesAndDumps) {
  World a, b;
  for (int i = 0; i < 10; ++i) StepFrame(a.mode, nullptr, true), StepFrame(b.mode, nullptr, true);
  ASSERT_EQ(a.w().Hash(), b.w().Hash());
  b.w().Flow().score[0] = 3;
  const auto dir = std::filesystem::temp_directory_path() / ("yb_desync_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = WriteDesyncReport(dir.string(), a.w(), b.w());
  ASSERT_FALSE(path.empty());
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string text = ss.str();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(b.w().Hash()));
  EXPECT_NE(text.find(hex), std::string::npos);
  EXPECT_NE(text.find("first different line 1"), std::string::npos);
  EXPECT_NE(text.find("score 3:0"), std::string::npos);
  EXPECT_NE(text.find("score 0:0"), std::string::npos);
  EXPECT_EQ(FirstDifferentLine("a\nb\n", "a\nb\n"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
