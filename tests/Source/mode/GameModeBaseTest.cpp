// The game-mode base with stand-in actors: the period plan and its event
// frames, kick-off, the goal sequence, every end reason and its return,
// random maps, input rules, and determinism across worlds and rollback.
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MatchSim.h"
#include "game/MatchTasks.h"
#include "standin/StandInActors.h"

namespace {

SMatchSetup BaseSetup(int32_t seconds = 300) {
  SMatchSetup s;
  s.ownId = 1;
  s.slots = {{1, 0}, {2, 0}, {3, 1}, {4, 1}};
  s.fps = 60;
  s.matchFrames = seconds * 60;
  s.intro = true;
  s.halfTime = true;
  s.countdown = true;
  s.seed = 77;
  return s;
}

struct Match {
  explicit Match(int kind = 1, const SMatchSetup& setup = BaseSetup()) : mode(kind) {
    mode.onReturn = [this](int32_t r) {
      returned = true;
      result = r;
    };
    mode.EnterMatch();
    EXPECT_TRUE(mode.CreateWorld(setup, builder));
    mode.LinkScene();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n && !returned; ++i) StepFrame(mode, nullptr, true);
  }
  // Runs until the condition holds; the frames run, -1 when it never did.
  template <typename F>
  int RunUntil(F cond, int limit = 40000) {
    for (int i = 1; i <= limit && !returned; ++i) {
      StepFrame(mode, nullptr, true);
      if (cond()) return i;
    }
    return -1;
  }
  int32_t Clock() const { return mode.World().Clock(); }
  bool HasTask(const char* name) const { return mode.World().Tasks().FindByName(name) != nullptr; }

  CGameModeBase mode;
  CStandInBuilder builder;
  bool returned = false;
  int32_t result = -1;
};

TEST(PeriodPlanTest, FiveMinuteMatchWithIntroHalfTimeAndCountdown) {
  const SPeriodPlan p = SPeriodPlan::Compute(60, 18000, true, true, true, false, 3, 20, 0.1f);
  EXPECT_EQ(p.playFrames, 17640);
  EXPECT_EQ(p.breakFrames, 1740);
  EXPECT_EQ(p.halfFrames, 7950);
  EXPECT_EQ(p.countdownFrames, 795);
  const SPeriodPlan single = SPeriodPlan::Compute(60, 18000, false, false, false, true);
  EXPECT_EQ(single.halfFrames, 18000);
  EXPECT_EQ(single.countdownFrames, 0);
}

// Each flow event happens at the main task's counter the plan gives.
TEST(MatchFlowTest, PeriodEventsAtThePlannedFrames) {
  Match m;
  std::map<std::string, int32_t> at;
  auto note = [&](const std::string& what, bool now) {
    if (now && !at.count(what)) at[what] = m.Clock();
  };
  while (!m.returned && m.mode.Phase() != kPhaseEnded) {
    m.Step();
    note("FirstCount", m.HasTask("FirstCount"));
    note("half", m.mode.Phase() == kPhaseHalfTime);
    note("HalfTimeEndFade", m.HasTask("HalfTimeEndFade"));
    note("second", m.mode.Phase() == kPhaseSecondHalf);
    note("SecondCount", m.HasTask("SecondCount"));
  }
  EXPECT_EQ(at["FirstCount"], 10485);
  EXPECT_EQ(at["half"], 9690);
  EXPECT_EQ(at["HalfTimeEndFade"], 8130);
  EXPECT_EQ(at["second"], 7950);
  EXPECT_EQ(at["SecondCount"], 795);
  EXPECT_EQ(m.Clock(), 0);
  EXPECT_EQ(m.mode.Result(), kResultNormal);
  // The half-time rest count ran between the fades.
  EXPECT_EQ(m.mode.World().Flow().period, std::string("Second"));
}

TEST(MatchFlowTest, WithoutHalfTimeNoFadesAndTheSecondHalfStartsAtH) {
  SMatchSetup s = BaseSetup();
  s.halfTime = false;
  Match m(1, s);
  const int32_t h = m.mode.World().Plan().halfFrames;
  bool fades = false;
  int32_t secondAt = -1;
  while (m.mode.Phase() != kPhaseEnded) {
    m.Step();
    fades = fades || m.mode.World().Tasks().FindByKind(ETaskKind::HalfTimeFade) != nullptr;
    if (secondAt < 0 && m.mode.Phase() == kPhaseSecondHalf) secondAt = m.Clock();
  }
  EXPECT_FALSE(fades);
  EXPECT_EQ(secondAt, h);
  EXPECT_EQ(h, 8820);
}

// Intro: the anim task ends on its (6 fps + 2)-th update, the 3-2-1 wait on
// its (3 fps + 1)-th; play input comes on then.
TEST(MatchFlowTest, KickOffAfterIntroAndWait) {
  Match m;
  const int frames = m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  EXPECT_EQ(frames, 362 + 181);
  EXPECT_FALSE(m.HasTask("AnimTask"));
  EXPECT_FALSE(m.HasTask("WaitTask"));
  EXPECT_EQ(m.mode.World().Flow().itemAllowed, 1);

  SMatchSetup s = BaseSetup();
  s.intro = false;
  Match direct(1, s);
  EXPECT_EQ(direct.RunUntil([&] { return direct.mode.World().Flow().playInput != 0; }), 181);
}

TEST(MatchFlowTest, GoalSequence) {
  Match m;
  m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  m.mode.OnGoal(1);  // into team 1's gate: team 0 scores, team 1 kicks off
  const SMatchFlowState& f = m.mode.World().Flow();
  EXPECT_EQ(f.score[0], 1);
  EXPECT_EQ(f.score[1], 0);
  EXPECT_EQ(f.kickOffTeam, 1);
  EXPECT_EQ(f.goalInProgress, 1);
  EXPECT_EQ(f.worldRun, 0);
  EXPECT_EQ(f.itemAllowed, 0);
  m.mode.OnGoal(0);  // a second goal during the celebration is ignored
  EXPECT_EQ(f.score[1], 0);
  // Unfrozen once 2.1 s have passed, finished on update 5 fps + 1.
  const int unfrozen = m.RunUntil([&] { return f.worldRun != 0; });
  EXPECT_EQ(unfrozen, 127);
  const int finished = m.RunUntil([&] { return !m.HasTask("Goal"); });
  EXPECT_EQ(unfrozen + finished, 301);
  EXPECT_EQ(f.goalInProgress, 0);
  EXPECT_EQ(f.itemAllowed, 1);
  // The kick-off team holds the ball.
  const auto* ball = dynamic_cast<const CStandInBall*>(m.mode.World().Ball());
  ASSERT_NE(ball, nullptr);
  const IMatchActor* holder = m.mode.World().FindPlayer(ball->Holder());
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Team(), 1);
}

TEST(MatchFlowTest, ScoreIsCappedAt99) {
  Match m;
  m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  m.mode.World().Flow().score[0] = 99;
  m.mode.OnGoal(1);
  EXPECT_EQ(m.mode.World().Flow().score[0], 99);
}

// Every end reason: the result stored, how long the after-match phase
// lasts, the notice it shows and the return to the menus.
TEST(MatchFlowTest, EndAndReturnForEveryReason) {
  struct Case {
    const char* name;
    int kind;
    std::function<void(CGameModeBase&)> end;
    int32_t result;
    int framesToReturn;  // -1: does not return by itself
    int32_t notice;
  };
  const Case cases[] = {
      {"peer left", 1, [](CGameModeBase& m) { m.OnPeerLeft(); }, kResultPeerLeft, 181, 0},
      {"kicked out", 1, [](CGameModeBase& m) { m.OnKickedOut(); }, kResultKicked, 181, 3302},
      {"room left", 1, [](CGameModeBase& m) { m.OnRoomLeft(); }, kResultRoomLeft, 181, 3303},
      {"disconnected", 1, [](CGameModeBase& m) { m.OnDisconnected(0); }, kResultDisconnected, -1, 230},
      {"normal end, practice", 2, [](CGameModeBase& m) { m.EndGame(kResultNormal); }, kResultNormal, 1, 0},
      {"normal end, normal match", 1, [](CGameModeBase& m) { m.EndGame(kResultNormal); }, kResultNormal, 301, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match m(c.kind);
    m.Step(600);
    c.end(m.mode);
    EXPECT_EQ(m.mode.Phase(), kPhaseEnded);
    EXPECT_EQ(m.mode.StateStep(), 3);
    EXPECT_EQ(m.mode.World().Flow().playInput, 0);
    // Later connection events change nothing.
    m.mode.OnDisconnected(1);
    m.mode.EndGame(kResultPeerLeft);
    EXPECT_EQ(m.mode.Result(), c.result);
    int frames = 0;
    while (!m.returned && frames < 2000) {
      m.Step();
      ++frames;
    }
    if (c.framesToReturn < 0) {
      EXPECT_FALSE(m.returned);
      EXPECT_EQ(m.mode.NoticeId(), c.notice);
      m.mode.OnNoticeConfirmed();
      EXPECT_TRUE(m.returned);
    } else {
      EXPECT_EQ(frames, c.framesToReturn);
      if (c.notice) { EXPECT_EQ(m.mode.NoticeId(), c.notice); }
    }
    EXPECT_EQ(m.result, c.result);
    EXPECT_FALSE(m.mode.MatchActive());
  }
}

// A match ended before its time (here a lost connection) stops its clock:
// no half time, second half or second end follows, and it waits for the
// notice's confirmation.
TEST(MatchFlowTest, AnEarlyEndStopsTheClock) {
  Match m;
  m.Step(600);
  ASSERT_EQ(m.mode.World().Flow().period, std::string("First"));
  m.mode.OnDisconnected(0);
  m.Step(20000);  // past the planned half time and end
  EXPECT_FALSE(m.returned);
  EXPECT_EQ(m.mode.Phase(), kPhaseEnded);
  EXPECT_EQ(m.mode.Result(), kResultDisconnected);
  EXPECT_EQ(m.mode.World().Flow().period, std::string("First"));
  EXPECT_EQ(m.mode.NoticeId(), 230);
  m.mode.OnNoticeConfirmed();
  EXPECT_TRUE(m.returned);
  EXPECT_EQ(m.result, kResultDisconnected);
}

TEST(MatchFlowTest, TimeUpEndsNormallyWithTheResultFade) {
  Match m(1, BaseSetup(30));
  const int ended = m.RunUntil([&] { return m.mode.Phase() == kPhaseEnded; });
  EXPECT_EQ(ended, 1800);
  EXPECT_EQ(m.mode.Result(), kResultNormal);
  // The fade starts (wait - fadeTime) seconds in and stays black.
  const int fade = m.RunUntil([&] { return m.HasTask("GameResultFadeTask"); });
  EXPECT_EQ(fade, 120);
  int more = 0;
  while (!m.returned) m.Step(), ++more;
  EXPECT_EQ(fade + more, 301);
}

TEST(MatchFlowTest, ExitBlockedHoldsTheReturn) {
  Match m(2);
  m.mode.EndGame(kResultNormal);
  m.mode.SetExitBlocked(true);
  m.Step(10);
  EXPECT_FALSE(m.returned);
  m.mode.SetExitBlocked(false);
  m.Step();
  EXPECT_TRUE(m.returned);
}

// A random map draws once on every client; an empty list still draws once
// and falls back to map 0.
TEST(MatchWorldBuildTest, RandomMapKeepsTheDrawCount) {
  for (const bool empty : {false, true}) {
    SMatchSetup s = BaseSetup();
    s.mapId = -1;
    if (!empty) s.mapList = {3, 5, 9};
    // The items are read for the drawn map, once, before the world is built.
    std::vector<int32_t> readFor;
    s.itemsOfDrawnMap = [&readFor](int32_t map) {
      readFor.push_back(map);
      SMatchItemSetup items;
      items.dropList = {map};
      return items;
    };
    CGameModeBase a(1), b(1);
    CStandInBuilder ba, bb;
    ASSERT_TRUE(a.CreateWorld(s, ba));
    ASSERT_TRUE(b.CreateWorld(s, bb));
    EXPECT_EQ(a.Setup().mapId, b.Setup().mapId);
    EXPECT_EQ(readFor, std::vector<int32_t>(2, a.Setup().mapId));
    EXPECT_EQ(a.Setup().items.dropList, std::vector<int32_t>{a.Setup().mapId});
    EXPECT_FALSE(a.Setup().itemsOfDrawnMap);
    CMatchRandom r;
    r.SetSeed(s.seed);
    const int32_t draw = r.Rand();
    EXPECT_EQ(a.World().Random().GetSeed(), r.GetSeed());
    EXPECT_EQ(a.Setup().mapId, empty ? 0 : s.mapList[static_cast<size_t>(draw) % 3]);
  }
}

TEST(MatchWorldBuildTest, NoPlayersIsRefused) {
  SMatchSetup s = BaseSetup();
  s.slots.clear();
  CGameModeBase m(1);
  CStandInBuilder b;
  EXPECT_FALSE(m.CreateWorld(s, b));
}

// The second half starts with no kick-off team: the draw still happens so
// the generator stays in step, and the ball is free.
TEST(MatchFlowTest, SecondHalfKickOffWithoutCandidatesDrawsOnce) {
  Match m;
  m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  m.mode.StartHalfTime();
  m.mode.UnfreezeWorld();
  const uint32_t before = m.mode.World().Random().GetSeed();
  m.mode.StartSecondHalf();
  CMatchRandom r;
  r.SetSeed(before);
  r.Rand();
  EXPECT_EQ(m.mode.World().Random().GetSeed(), r.GetSeed());
  const auto* ball = dynamic_cast<const CStandInBall*>(m.mode.World().Ball());
  EXPECT_EQ(ball->Holder(), -1);
}

// Only the slot's own player and only issued command kinds.
TEST(MatchInputRulesTest, RecordsOnlyForTheControlledPlayerAndIssuedKinds) {
  Match m;
  m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  SMatchFrameInput in;
  in.Clear();
  const float p[3] = {5.0f, 0.0f, 5.0f};
  auto add = [&](int slot, uint8_t kind, uint8_t id) {
    SMatchCommand& c = in.slots[slot].control[in.slots[slot].controlCount++];
    c.kind = kind;
    c.playerId = id;
    c.SetPoint(p);
  };
  add(0, kCmdRunTo, 1);   // slot 0 controls player 1: applied
  add(0, kCmdRunTo, 3);   // slot 0 speaking for player 3: rejected
  add(1, 99, 2);          // a kind the input layer never issues: rejected
  add(2, kCmdStop, 3);    // applied
  EXPECT_EQ(m.mode.World().ApplyInput(in), 2);
}

// Two worlds fed the same records stay equal every frame; predicting and
// rolling back equals never predicting, frame by frame.
TEST(MatchDeterminismTest, TwoWorldsAndRollbackAgreeEveryFrame) {
  for (const int predict : {1, 5, 30}) {
    SCOPED_TRACE(predict);
    SMatchSetup s = BaseSetup(40);
    Match a(1, s), b(1, s);
    CMatchInputGenerator gen(99);
    SMatchFrameInput in;
    int frame = 0;
    bool itemsDuringPrediction = false;
    while (!a.returned) {
      ++frame;
      gen.Generate(a.mode.World(), static_cast<uint32_t>(frame), in);
      if (frame % 11 == 0) {
        const size_t before = b.mode.World().ActorCount();
        b.mode.SaveMatchState();
        for (int i = 0; i < predict; ++i) StepFrame(b.mode, nullptr, false);
        itemsDuringPrediction = itemsDuringPrediction || b.mode.World().ActorCount() != before;
        b.mode.RestoreMatchState();
        ASSERT_EQ(b.mode.World().ActorCount(), before);
      }
      StepFrame(a.mode, &in, true);
      StepFrame(b.mode, &in, true);
      if (a.returned || b.returned) break;
      ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << frame;
    }
    EXPECT_TRUE(a.returned);
    EXPECT_TRUE(b.returned);
    if (predict == 30) { EXPECT_TRUE(itemsDuringPrediction); }
  }
}

}  // namespace

namespace {

TEST(MatchRecordsTest, ChannelRecordsApplyOnTheNextStepAndOwnRecordsLeaveOnce) {
  Match m;
  SMatchCommand run;
  run.kind = kCmdRunTo;
  run.playerId = 1;
  const float target[3] = {5.0f, 0.0f, 5.0f};
  run.SetPoint(target);
  uint8_t bytes[64];
  const size_t n = EncodeControlBatch(&run, 1, bytes, sizeof bytes);
  const auto* p = dynamic_cast<const CStandInPlayer*>(m.mode.World().FindPlayer(1));
  ASSERT_TRUE(m.mode.OnChannelData(0, 0, bytes, n));
  const uint64_t before = m.mode.World().Hash();
  m.Step();  // before kick-off the records are not applied
  EXPECT_EQ(p->Position()[0], -4.0f);
  EXPECT_NE(m.mode.World().Hash(), before);
  m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  EXPECT_FALSE(m.mode.OnChannelData(0, 0, bytes, n - 2));
  ASSERT_TRUE(m.mode.OnChannelData(0, 0, bytes, n));
  const float x0 = p->Position()[0];
  m.Step();
  EXPECT_GT(p->Position()[0], x0);  // running towards x = 5

  std::vector<std::pair<int, size_t>> sent;
  const auto send = [&](const uint8_t*, uint32_t size, int channel) { sent.emplace_back(channel, size); };
  m.mode.SendOwnRecords(send);
  EXPECT_TRUE(sent.empty());  // nothing queued, nothing sent
  EXPECT_TRUE(m.mode.QueueOwnCommand(run));
  EXPECT_TRUE(m.mode.QueueOwnCommand(run));
  EXPECT_TRUE(m.mode.QueueOwnAction(matchinput::kSpecialAction, SActionRecord{1, 1, 7}));
  m.mode.SendOwnRecords(send);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, matchinput::kControl);
  EXPECT_EQ(sent[1], std::make_pair(int{matchinput::kSpecialAction}, size_t{9}));
  m.mode.SendOwnRecords(send);
  EXPECT_EQ(sent.size(), 2u);
}

}  // namespace

namespace {

// A recording kept in memory, as the replay player gives it back.
struct MemoryRecording : IMatchPlaybackSource {
  bool ReadFrame(uint32_t frame, SMatchFrameInput& out) override {
    auto it = frames.find(frame);
    if (it == frames.end()) return false;
    out = it->second;
    return true;
  }
  std::map<uint32_t, SMatchFrameInput> frames;
};

// Playback of the recorded records reproduces the live hash of every
// frame, the records applied through SyncFrame as the frame stepper calls
// it.
TEST(MatchPlaybackTest, RecordedMatchPlaysBackToTheLiveHashes) {
  MemoryRecording rec;
  std::vector<uint64_t> live;
  {
    CGameModeBase m(1);
    CStandInBuilder b;
    m.EnterMatch();
    ASSERT_TRUE(m.CreateWorld(BaseSetup(40), b));
    m.LinkScene();
    CMatchInputGenerator gen(5);
    SMatchFrameInput in;
    bool done = false;
    m.onReturn = [&](int32_t) { done = true; };
    while (!done) {
      gen.Generate(m.World(), m.World().Frame(), in);
      if (m.World().Flow().playInput) rec.frames[m.World().Frame()] = in;
      StepFrame(m, &in, true);
      if (!done) live.push_back(m.World().Hash());
    }
  }
  EXPECT_GT(rec.frames.size(), 100u);
  SMatchSetup other = BaseSetup(40);
  CGameModeBase p(1);
  CStandInBuilder b;
  p.SetPlayback(&rec);
  p.EnterMatch();
  ASSERT_TRUE(p.CreateWorld(other, b));
  p.LinkScene();
  bool done = false;
  p.onReturn = [&](int32_t) { done = true; };
  size_t i = 0;
  while (!done) {
    StepFrame(p, nullptr, true);
    if (done) break;
    ASSERT_LT(i, live.size());
    ASSERT_EQ(p.World().Hash(), live[i]) << "frame " << i + 1;
    ++i;
    p.SyncFrame();
  }
  EXPECT_EQ(i, live.size());
}

// The viewer's Exit from a replay leaves at once; the same quit of a live
// match and a replay that runs out keep the after-match wait, which the
// viewer's going on after the end cuts short. Only a replay that runs out
// tells its end (once), not one quit nor a live match.
TEST(MatchPlaybackTest, TheViewersQuitReturnsWithoutTheAfterMatchWait) {
  struct Case {
    const char* name;
    bool playback;
    bool quit;  // else the match runs out
    bool goOn;  // the viewer goes on once it ran out
    int framesToReturn;
    int endsTold;
  };
  const Case cases[] = {
      {"replay quit", true, true, false, 1, 0},
      {"live match quit", false, true, false, 301, 0},
      {"replay run out", true, false, false, 301, 1},
      {"replay run out, the viewer goes on", true, false, true, 0, 1},
      {"live match run out", false, false, false, 301, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRecording rec;
    CGameModeBase m(1);
    CStandInBuilder b;
    if (c.playback) m.SetPlayback(&rec);
    m.EnterMatch();
    ASSERT_TRUE(m.CreateWorld(BaseSetup(30), b));
    m.LinkScene();
    bool done = false;
    int endsTold = 0;
    m.onReturn = [&](int32_t) { done = true; };
    m.onPlaybackEnd = [&] { ++endsTold; };
    int frames = 0;
    if (c.quit) {
      for (int i = 0; i < 600; ++i) StepFrame(m, nullptr, true);
      m.QuitPlayback();
    } else {
      while (m.Phase() != kPhaseEnded && frames++ < 4000) StepFrame(m, nullptr, true);
      ASSERT_EQ(m.Phase(), kPhaseEnded);
    }
    EXPECT_EQ(m.Result(), kResultNormal);
    EXPECT_EQ(endsTold, c.endsTold);
    if (c.goOn) EXPECT_TRUE(m.AdvanceToExit());
    frames = 0;
    while (!done && frames < 2000) {
      StepFrame(m, nullptr, true);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToReturn);
  }
}

}  // namespace

namespace {

TEST(MatchOwnActionsTest, TriggersNeedAConfirmedStepAndTheirPermission) {
  Match m;
  EXPECT_FALSE(m.mode.TriggerSpecialAction(7, 1));  // before kick-off: no hook
  m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  EXPECT_TRUE(m.mode.TriggerSpecialAction(7, 1));
  EXPECT_TRUE(m.mode.TriggerUltimateAction());
  EXPECT_TRUE(m.mode.TriggerUseItem(1001, 2));
  EXPECT_FALSE(m.mode.TriggerUseItem(1002, 2));  // one item use until records come back
  std::vector<int> channels;
  std::vector<uint8_t> itemBytes;
  m.mode.SendOwnRecords([&](const uint8_t* d, uint32_t n, int ch) {
    channels.push_back(ch);
    if (ch == matchinput::kItem) itemBytes.assign(d, d + n);
  });
  EXPECT_EQ(channels, (std::vector<int>{0, 1, 2}));
  // The item record comes back in a confirmed frame: item use allowed again.
  ASSERT_TRUE(m.mode.OnChannelData(0, matchinput::kItem, itemBytes.data(), itemBytes.size()));
  m.Step();
  EXPECT_TRUE(m.mode.TriggerUseItem(1002, 2));
}

// The channels of the own records the next network poll sends.
std::vector<int> SentChannels(CGameModeBase& mode) {
  std::vector<int> channels;
  mode.SendOwnRecords([&](const uint8_t*, uint32_t, int ch) { channels.push_back(ch); });
  return channels;
}

// A press made while the steps run ahead of their frames (a late frame) is
// held, not lost: the next confirmed step queues it, or refuses it by the
// confirmed state's own rules. Holding changes nothing of the match state.
TEST(MatchOwnActionsTest, APressOnAStepRunAheadWaitsForTheNextConfirmedStep) {
  Match m;
  m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; });
  const uint64_t before = m.mode.World().Hash();
  m.mode.SaveMatchState();
  StepFrame(m.mode, nullptr, false);
  const uint64_t predicted = m.mode.World().Hash();
  EXPECT_TRUE(m.mode.TriggerSpecialAction(7, 1));
  EXPECT_TRUE(m.mode.TriggerUltimateAction());
  EXPECT_TRUE(m.mode.TriggerUseItem(1001, 2));
  EXPECT_FALSE(m.mode.TriggerUseItem(1002, 2));  // one item use, held ones too
  EXPECT_FALSE(m.mode.ItemUseAllowed());
  EXPECT_EQ(m.mode.World().Hash(), predicted);
  // Still ahead of the frames: held through further predicted steps.
  StepFrame(m.mode, nullptr, false);
  m.mode.QueueHeldPresses();
  EXPECT_TRUE(SentChannels(m.mode).empty());
  m.mode.RestoreMatchState();
  EXPECT_EQ(m.mode.World().Hash(), before);
  m.mode.UpdateOwnControl();
  EXPECT_EQ(SentChannels(m.mode), (std::vector<int>{0, 1, 2}));
  // Queued once: nothing is left held.
  m.mode.UpdateOwnControl();
  EXPECT_TRUE(SentChannels(m.mode).empty());

  // Pressed ahead of the frames before the kick-off: the confirmed step,
  // with no special-action hook yet, refuses it.
  Match early;
  early.Step();
  early.mode.SaveMatchState();
  StepFrame(early.mode, nullptr, false);
  EXPECT_TRUE(early.mode.TriggerSpecialAction(7, 1));
  early.mode.RestoreMatchState();
  early.mode.QueueHeldPresses();
  EXPECT_TRUE(SentChannels(early.mode).empty());
}

// The person's own item use changes nothing of the match state until its
// record comes back confirmed: the pressing client and another (whose
// person is someone else) keep equal hashes through the wait, a predicted
// step and its rollback, and the record's frame; only the pressing client
// waits, and only for its own record.
TEST(MatchOwnActionsTest, OwnItemUseWaitsOutsideTheMatchState) {
  SMatchSetup other = BaseSetup();
  other.ownId = 3;
  Match a, b(1, other);
  const auto toKickOff = [](Match& m) { m.RunUntil([&] { return m.mode.World().Flow().playInput != 0; }); };
  toKickOff(a);
  toKickOff(b);
  ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash());
  const uint64_t before = a.mode.World().Hash();
  ASSERT_TRUE(a.mode.TriggerUseItem(1001, 2));
  EXPECT_EQ(a.mode.World().Hash(), before);
  EXPECT_FALSE(a.mode.ItemUseAllowed());
  EXPECT_TRUE(b.mode.ItemUseAllowed());
  EXPECT_FALSE(a.mode.TriggerUseItem(1002, 2));
  std::vector<uint8_t> own;
  a.mode.SendOwnRecords([&](const uint8_t* d, uint32_t n, int ch) {
    if (ch == matchinput::kItem) own.assign(d, d + n);
  });
  ASSERT_FALSE(own.empty());
  // The record's way through the network: confirmed frames without it, and
  // on the pressing client a predicted step rolled back.
  for (int i = 0; i < 5; ++i) {
    a.Step();
    b.Step();
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << a.mode.World().Frame();
  }
  a.mode.SaveMatchState();
  StepFrame(a.mode, nullptr, false);
  a.mode.RestoreMatchState();
  EXPECT_FALSE(a.mode.ItemUseAllowed());
  // Another player's item record does not end the wait.
  const SActionRecord theirs{3, 0, 1003};
  uint8_t bytes[32];
  const size_t n = EncodeActionList(&theirs, 1, bytes, sizeof bytes);
  for (Match* m : {&a, &b}) {
    ASSERT_TRUE(m->mode.OnChannelData(2, matchinput::kItem, bytes, n));
    m->Step();
  }
  ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash());
  EXPECT_FALSE(a.mode.ItemUseAllowed());
  // The own record confirmed on both: equal states, and the next use open.
  for (Match* m : {&a, &b}) {
    ASSERT_TRUE(m->mode.OnChannelData(0, matchinput::kItem, own.data(), own.size()));
    m->Step();
  }
  EXPECT_EQ(a.mode.World().Hash(), b.mode.World().Hash());
  EXPECT_TRUE(a.mode.ItemUseAllowed());
  EXPECT_TRUE(a.mode.TriggerUseItem(1002, 2));
}

}  // namespace

namespace {

// Records that arrive while a predicted state is up (here one predicted
// past the kick-off) are judged by the confirmed state after the restore.
TEST(MatchDeterminismTest, RecordsArrivingDuringPredictionFollowTheConfirmedState) {
  SMatchSetup s = BaseSetup(40);
  Match a(1, s), b(1, s);
  CMatchInputGenerator gen(3);
  SMatchFrameInput in;
  a.Step(538);
  b.Step(538);
  uint8_t buf[512];
  for (int frame = 539; frame < 700; ++frame) {
    gen.Generate(a.mode.World(), static_cast<uint32_t>(frame), in);
    b.mode.SaveMatchState();
    for (int i = 0; i < 6; ++i) StepFrame(b.mode, nullptr, false);
    for (int slot = 0; slot < 4; ++slot) {
      const SSlotInput& si = in.slots[slot];
      if (si.controlCount) {
        const size_t n = EncodeControlBatch(si.control, si.controlCount, buf, sizeof buf);
        ASSERT_TRUE(b.mode.OnChannelData(slot, matchinput::kControl, buf, n));
      }
      if (si.saCount) {
        const size_t n = EncodeActionList(si.sa, si.saCount, buf, sizeof buf);
        ASSERT_TRUE(b.mode.OnChannelData(slot, matchinput::kSpecialAction, buf, n));
      }
    }
    b.mode.RestoreMatchState();
    StepFrame(a.mode, &in, true);
    StepFrame(b.mode, nullptr, true);
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << frame;
  }
}

}  // namespace

namespace {
// The match's message box as the replay question sees it.
struct SRecordingPrompt : CGameModeBase::IReplayPrompt {
  void Ask(int32_t id) override { asked.push_back(id), up = true; }
  bool Asking() const override { return up; }
  void Refresh() override { ++refreshed; }
  void Close() override { up = false, ++closed; }
  std::vector<int32_t> asked;
  bool up = false;
  int refreshed = 0, closed = 0;
};
}  // namespace

TEST(MatchFlowTest, TheReplayQuestionHoldsTheFadeUntilAnsweredOrTimedOut) {
  struct Case {
    const char* name;
    bool offer;
    int answerAfter;  // frames of the question before the player answers; -1 never
  };
  const Case cases[] = {{"no ticket", false, -1}, {"answered", true, 40}, {"timed out", true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match m(1, BaseSetup(30));
    SRecordingPrompt prompt;
    m.mode.SetReplayPrompt(&prompt);
    m.RunUntil([&] { return m.mode.Phase() == kPhaseEnded; });
    m.mode.SetReplayOffer(c.offer);
    // The question comes where the fade would start, 120 frames in.
    const int asked = m.RunUntil([&] { return prompt.up || m.HasTask("GameResultFadeTask"); });
    EXPECT_EQ(asked, 120);
    if (!c.offer) {
      EXPECT_TRUE(prompt.asked.empty());
      continue;
    }
    ASSERT_EQ(prompt.asked, std::vector<int32_t>{3910});
    EXPECT_EQ(m.mode.ReplayCountdown(), 5 * 60 - 1);
    const int32_t counter = m.mode.World().Flow().afterMatchCounter;
    int frames = 0;
    while (prompt.up && frames < 1000) {
      if (frames == c.answerAfter) prompt.up = false;  // the box was answered
      m.Step(), ++frames;
    }
    // The after-match wait stood still while the question was up (the
    // answering frame counts again).
    EXPECT_EQ(m.mode.World().Flow().afterMatchCounter, counter + (c.answerAfter >= 0 ? 1 : 0));
    EXPECT_EQ(frames, c.answerAfter >= 0 ? c.answerAfter + 1 : 5 * 60 - 1);
    EXPECT_EQ(prompt.closed, 1);
    EXPECT_FALSE(m.mode.ReplayOffer());
    EXPECT_EQ(prompt.asked.size(), 1u);  // asked once
    // Then the fade runs as without the question.
    EXPECT_TRUE(m.RunUntil([&] { return m.HasTask("GameResultFadeTask"); }) >= 0);
    while (!m.returned) m.Step();
  }
}
