/*
 * Plays whole matches without a window, stepping a world frame by frame and hashing its state.
 * RunMatchSim turns the options into a set-up, builds a live world and, when prediction is asked
 * for, a check world from the same set-up, then loops until the live match returns or a frame
 * limit is reached. Each frame's input is generated or read from a recording and goes to both
 * worlds, so their hashes must agree. SSimWorld keeps one world with its builders, random
 * generator and last noted score. The options' callbacks hook into set-up, building, input and
 * inspection, and the two Format functions only turn a finished result into text.
 */
#include "MatchSim.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "mode/AIWorldBuilder.h"
#include "Engine/scene/BrelScene.h"
#include "present/GameModePresentation.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/Player.h"
#include "game/MatchDesync.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "standin/StandInActors.h"

namespace {
constexpr uint32_t kInputMagic = 0x494D4259;  // "YBMI"
constexpr uint32_t kInputVersion = 1;

// Counts only the calling thread's processor time, so waiting for other processes does not
// lengthen the figure.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Caps only the list of frames; the totals go on counting past it.
constexpr size_t kListedAllocatingFrames = 16;

// Fills the set-up from the options alone; adjustSetup may change or replace all of it afterwards.
// The match length is in frames: 120 seconds at 60 fps give 7200.
SMatchSetup SetupOf(const SMatchSimOptions& o) {
  SMatchSetup s;
  s.ownId = o.players.empty() ? 0 : o.players[0].playerId;
  s.mapId = o.mapId;
  s.mapList = {1, 2, 3, 4, 5, 6, 7};
  s.slots = o.players;
  s.fps = o.fps;
  s.matchFrames = o.matchSeconds * o.fps;
  s.intro = o.intro;
  s.halfTime = o.halfTime;
  s.countdown = o.countdown;
  s.singlePeriod = o.singlePeriod;
  s.seed = o.seed;
  if (o.items) {
    std::vector<int32_t> ids;
    for (const SMatchSlot& slot : o.players) ids.push_back(slot.playerId);
    s.items = SampleMatchItems(ids);
  }
  return s;
}

// One world with all it needs to run apart from another. Members are destroyed in reverse order,
// so what the mode points to, such as the random generator, has to be declared above it. The
// return callback holds `this`, so the object must stay at one address.
struct SSimWorld {
  // The actor builder owns the characters' context: it outlives the mode.
  CActorWorldBuilder actorBuilder;
  CAIWorldBuilder aiBuilder;
  SSimWorld(int kind, const SMatchSimOptions& o) : aiBuilder(kind == 2 ? 2 : 1), mode(kind) {
    aiBuilder.SetAllComputer(o.people <= 0);
    // The seats name the computer players only: with 6 players and 2 people, those at indexes 2 to
    // 5.
    if (o.people > 0) {
      std::vector<SAISeat> seats;
      for (size_t i = static_cast<size_t>(o.people); i < o.players.size(); ++i) {
        SAISeat seat;
        seat.playerId = o.players[i].playerId;
        seats.push_back(seat);
      }
      aiBuilder.SetSeats(std::move(seats));
    }
    if (o.makeBuilder) made = o.makeBuilder();
    // Each world draws from its own generator, so the check world's predicted steps cannot use up
    // draws of the live one.
    if (o.reseedAtStart) mode.SetRandom(&random);
    mode.onReturn = [this](int32_t r) {
      returned = true;
      result = r;
    };
  }
  // A builder the options make (declared before the mode, which it outlives).
  std::unique_ptr<IMatchWorldBuilder> made;
  CMatchRandom random;
  CGameModeBase mode;
  CStandInBuilder builder;
  bool returned = false;
  int32_t result = 0;
  int32_t score[2] = {0, 0};
  int32_t goals = 0;

  // Copies the score out of the flow state. It is called ahead of each confirmed step, so the step
  // that ends the match cannot take the score with it; the result shows the score as it stood
  // before the last step.
  void Note() {
    const SMatchFlowState& f = mode.World().Flow();
    score[0] = f.score[0];
    score[1] = f.score[1];
    goals = f.goals;
  }
};

}  // namespace

// A state of zero would stay zero for good, which is why the constructor replaces a zero seed.
// From any other state the sequence never reaches zero.
uint32_t CMatchInputGenerator::Next() {
  // xorshift32
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return m_state;
}

// Writes at most one control record and one action record per slot. The draws depend only on the
// seed and on the world states seen, so a repeated run gets the same input.
void CMatchInputGenerator::Generate(const CMatchWorld& world, uint32_t frame, SMatchFrameInput& out) {
  out.Clear();
  out.frame = frame;
  const auto* ball = dynamic_cast<const CStandInBall*>(world.Ball());
  for (int s = 0; s < world.SlotCount(); ++s) {
    const SMatchSlot& slot = world.Slot(s);
    const auto* player = dynamic_cast<const CStandInPlayer*>(world.FindPlayer(slot.playerId));
    // Drawn before the skip below, so a slot whose player is absent still uses up one number.
    const uint32_t r = Next();
    if (player == nullptr || ball == nullptr) continue;
    SSlotInput& in = out.slots[s];
    // The records carry the low byte of the id: player 300 appears as 44.
    const auto id = static_cast<uint8_t>(slot.playerId & 0xFF);
    // The order of the tests decides when several match: a draw of 300 divides by both 25 and 12,
    // so the ball's holder shoots while another player runs to the ball.
    if (ball->Holder() == slot.playerId && r % 25 == 0) {
      SMatchCommand& c = in.control[in.controlCount++];
      c.kind = kCmdShoot;
      c.playerId = id;
      // Team 0 shoots towards positive x. The spread across the goal is -2.5 to 2.4, from a
      // remainder of 0 to 49 less 25.
      const float goal[3] = {slot.team == 0 ? 21.0f : -21.0f, 0.0f,
                             static_cast<float>(static_cast<int32_t>(Next() % 50) - 25) * 0.1f};
      c.SetPoint(goal);
    } else if (r % 12 == 0) {
      SMatchCommand& c = in.control[in.controlCount++];
      c.kind = (r >> 8) % 2 ? kCmdRunTo : kCmdMoveTo;
      c.playerId = id;
      // The target lies near the ball, off by -2.0 to 1.9 on each ground axis, with a separate
      // draw for each.
      const float p[3] = {ball->Position()[0] + static_cast<float>(static_cast<int32_t>(Next() % 40) - 20) * 0.1f,
                          0.0f,
                          ball->Position()[2] + static_cast<float>(static_cast<int32_t>(Next() % 40) - 20) * 0.1f};
      c.SetPoint(p);
    } else if (r % 97 == 0) {
      SMatchCommand& c = in.control[in.controlCount++];
      c.kind = kCmdStop;
      c.playerId = id;
    }
    // Tested apart from the chain above, on higher bits of the same draw, so a slot can get this
    // record along with a movement command.
    if ((r >> 12) % 900 == 0) {
      SActionRecord& a = in.sa[in.saCount++];
      a.playerId = id;
      a.value = 1;
      a.id = 7;
    }
  }
}

// Stops at the first bad pair and returns false, leaving the pairs read so far in `out`. An empty
// text fails too, as does a list longer than the input has slots.
bool ParsePlayers(const std::string& text, std::vector<SMatchSlot>& out) {
  out.clear();
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    SMatchSlot s;
    int id = 0, team = 0;
    if (std::sscanf(item.c_str(), "%d:%d", &id, &team) != 2 || team < 0 || team > 1 || id < 0) return false;
    s.playerId = id;
    s.team = team;
    out.push_back(s);
  }
  return !out.empty() && out.size() <= static_cast<size_t>(matchinput::kMaxSlots);
}

// Returns true only when the live match returned by itself and the check world never differed.
// Every false return leaves a reason in res.error.
bool RunMatchSim(const SMatchSimOptions& o, SMatchSimResult& res) {
  res = SMatchSimResult{};
  if (o.players.empty() || o.players.size() > static_cast<size_t>(matchinput::kMaxSlots)) {
    res.error = "the player set needs 1 to 8 players";
    return false;
  }
  if (o.mode < 1 || o.mode > 4 || o.fps <= 0 || o.matchSeconds < 0) {
    res.error = "mode must be 1 to 4, fps above 0, match seconds 0 or more";
    return false;
  }
  // Recorded inputs.
  std::vector<uint8_t> recorded;
  // The first input record follows the two 32-bit header words.
  size_t recordedPos = 8;
  if (!o.inputFile.empty()) {
    std::ifstream f(o.inputFile, std::ios::binary);
    if (!f) {
      res.error = "cannot read " + o.inputFile;
      return false;
    }
    recorded.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    CStateReader head(recorded);
    if (head.U32() != kInputMagic || head.U32() != kInputVersion) {
      res.error = o.inputFile + " is not a matchsim input file";
      return false;
    }
  }
  CStateWriter record;
  if (!o.recordFile.empty()) {
    record.U32(kInputMagic);
    record.U32(kInputVersion);
  }

  SMatchSetup setup = SetupOf(o);
  if (o.adjustSetup) o.adjustSetup(setup);
  SSimWorld live(o.mode, o);
  std::unique_ptr<SSimWorld> check;
  if (o.predict > 0) check = std::make_unique<SSimWorld>(o.mode, o);
  // Both worlds take the same steps in the same order, so they start equal; only the live one gets
  // the replay and the presentation.
  for (SSimWorld* w : {&live, check.get()}) {
    if (w == nullptr) continue;
    if (w == &live && o.replay != nullptr) w->mode.SetReplay(o.replay);
    w->mode.EnterMatch();
    IMatchWorldBuilder& builder = w->made        ? *w->made
                                  : o.computers ? static_cast<IMatchWorldBuilder&>(w->aiBuilder)
                                  : o.actors    ? static_cast<IMatchWorldBuilder&>(w->actorBuilder)
                                                : w->builder;
    if (!w->mode.CreateWorld(setup, builder)) {
      res.error = "the world could not be built";
      return false;
    }
    if (o.presentation && w == &live) {
      InstallModePresentation();
      w->mode.BuildPresentation();
    }
    // The seed comes from the set-up, not the options, because adjustSetup may have replaced it.
    if (o.reseedAtStart) w->random.SetSeed(setup.seed);
    w->mode.LinkScene();
  }
  // The product wraps at 32 bits: seed 1 gives 2654435778, seed 2 gives 1013904243.
  CMatchInputGenerator gen(o.seed * 2654435761u + 17u);
  CActorInputGenerator actorGen(o.seed * 2654435761u + 17u);
  actorGen.SetItems(o.items);
  // Keeps a match that never returns from looping forever: 7200 match frames at 60 fps give a
  // limit of 43200.
  const uint32_t limit = o.maxFrames ? o.maxFrames : static_cast<uint32_t>(setup.matchFrames + 600 * o.fps);
  SMatchFrameInput input;
  std::string dumpA, dumpB;
  uint32_t frame = 0;
  const double cpuStart = ThreadCpuSeconds();
  while (!live.returned && frame < limit) {
    ++frame;
    // Read before the input is made, so allocations for making and recording it count towards the
    // frame.
    const uint64_t allocsBefore = o.allocationCount ? o.allocationCount() : 0;
    if (recorded.empty()) {
      if (o.computers && o.people > 0) {
        // The people's generated input; the computer players' slots get none.
        actorGen.Generate(live.mode.World(), frame, input);
        for (int s = o.people; s < matchinput::kMaxSlots; ++s) input.slots[s] = SSlotInput();
      } else if (o.computers) {
        input.Clear();
        input.frame = frame;
      } else if (o.actors) actorGen.Generate(live.mode.World(), frame, input);
      else gen.Generate(live.mode.World(), frame, input);
    } else {
      // Once the recording is used up, the match plays on with empty input until it returns or
      // meets the limit.
      if (recordedPos >= recorded.size()) {
        input.Clear();
      } else {
        CStateReader in(recorded.data() + recordedPos, recorded.size() - recordedPos);
        if (!input.Load(in)) {
          res.error = "bad input record at byte " + std::to_string(recordedPos);
          return false;
        }
        // The reader began at the current record, so its position is that record's length.
        recordedPos += in.Pos();
      }
    }
    // Runs before the input is saved, so a recording already contains the added records.
    if (o.addInput) o.addInput(frame, input);
    if (!o.recordFile.empty()) input.Save(record, live.mode.World().SlotCount());
    live.Note();
    StepFrame(live.mode, &input, true);
    // Asked for anew each frame, since the step that ends the match may let the presentation go.
    if (CModePresentation* p = live.mode.Presentation()) {
      p->AfterStep();
      p->AfterConfirmedFrame();
      if (p->Scene()) p->Scene()->Update(1.0f / static_cast<float>(o.fps), false, true);
    }
    // The frame as the program plays it: the step and the presentation, not
    // this tool's hashes, trace and check world.
    const uint64_t allocsAfter = o.allocationCount ? o.allocationCount() : 0;
    // The hash costs a fifth of a frame, so only the frames it is read for
    // get one: traced, compared, and those that may be the last to run (the
    // match returns only from its after-match step, so the final hash stays
    // that of the last running frame).
    uint64_t hash = 0;
    const bool running = !live.returned;
    const bool traced = o.hashEvery > 0 && frame % static_cast<uint32_t>(o.hashEvery) == 0;
    const bool hashed = running && (traced || (check && !check->returned && res.desyncFrame == 0) || frame == limit ||
                                    live.mode.World().Flow().stateStep >= 3);
    if (hashed) hash = live.mode.World().Hash();
    if (check && !check->returned) {
      // With predict 8 and predictEvery 7, frame 7 saves, runs 8 steps without input, restores,
      // and only then takes the real input. State that the restore fails to bring back shows up as
      // a different hash.
      if (o.predictEvery > 0 && frame % static_cast<uint32_t>(o.predictEvery) == 0) {
        check->mode.SaveMatchState();
        for (int i = 0; i < o.predict; ++i) StepFrame(check->mode, nullptr, false);
        check->mode.RestoreMatchState();
      }
      check->Note();
      StepFrame(check->mode, &input, true);
      if (running && !check->returned && res.desyncFrame == 0 && check->mode.World().Hash() != hash) {
        res.desyncFrame = frame;
        res.desyncReport = WriteDesyncReport(o.reportDir, live.mode.World(), check->mode.World());
      }
      // One world returning while the other plays on also counts as going apart, though no report
      // is written for it.
      if (running != !check->returned && res.desyncFrame == 0) res.desyncFrame = frame;
    }
    // Frames count from 1, so a dumpAt of 0 never matches.
    if (running && frame == o.dumpAt) live.mode.World().Dump(res.dump);
    if (running && o.afterFrame) o.afterFrame(live.mode.World(), frame);
    if (hashed) {
      res.finalHash = hash;
      const CMatchWorld& w = live.mode.World();
      // Overwritten at each hashed frame, so the credits end up belonging to the same frame as
      // finalHash.
      for (size_t i = 0; i < w.ActorCount(); ++i)
        if (const auto* p = dynamic_cast<const CPlayer*>(&w.Actor(i)))
          res.credits[p->Id()] = {p->Stats()[0], p->Stats()[1], p->Stats()[2]};
      if (traced) res.trace.emplace_back(frame, hash);
    }
    if (o.allocationCount) {
      const uint64_t made = allocsAfter - allocsBefore;
      if (made > 0) {
        res.stats.allocations += made;
        ++res.stats.allocatingFrames;
        // With 7200 match frames this counts from frame 3601 on.
        if (frame > static_cast<uint32_t>(setup.matchFrames / 2) && !live.returned) res.stats.lateAllocations += made;
        if (res.stats.firstAllocating.size() < kListedAllocatingFrames)
          res.stats.firstAllocating.emplace_back(frame, made);
      }
    }
  }
  // Unlike the allocation counts, this covers the hashes, the trace and the check world as well.
  res.stats.cpuSeconds = ThreadCpuSeconds() - cpuStart;
  if (!o.recordFile.empty()) {
    std::ofstream f(o.recordFile, std::ios::binary);
    f.write(reinterpret_cast<const char*>(record.Bytes().data()), static_cast<std::streamsize>(record.Size()));
    // One test after the write covers a file that could not be opened too, since writing to such a
    // stream fails.
    if (!f) {
      res.error = "cannot write " + o.recordFile;
      return false;
    }
  }
  res.frames = frame;
  res.score[0] = live.score[0];
  res.score[1] = live.score[1];
  res.goals = live.goals;
  res.result = live.returned ? live.result : -1;
  res.ok = live.returned && res.desyncFrame == 0;
  // The desync message below replaces this one when both apply.
  if (!live.returned) res.error = "the match did not end within " + std::to_string(limit) + " frames";
  if (res.desyncFrame) res.error = "the check world went apart at frame " + std::to_string(res.desyncFrame);
  return res.ok;
}

// Hashes are padded to 16 hex digits, so traces of two runs can be compared as text.
std::string FormatMatchSim(const SMatchSimResult& r) {
  std::string out;
  char line[128];
  for (const auto& [frame, hash] : r.trace) {
    std::snprintf(line, sizeof line, "frame %u hash %016llx\n", frame, static_cast<unsigned long long>(hash));
    out += line;
  }
  std::snprintf(line, sizeof line, "result %d score %d:%d goals %d frames %u hash %016llx\n", r.result, r.score[0],
                r.score[1], r.goals, r.frames, static_cast<unsigned long long>(r.finalHash));
  out += line;
  return out;
}

// 7200 frames at 60 fps are 120 match seconds; done in 0.5 CPU seconds that is 240 times real time
// and about 69 us per frame. Zero divisors give 0.
std::string FormatMatchSimStats(const SMatchSimResult& r, int32_t fps) {
  const double matchSeconds = fps > 0 ? static_cast<double>(r.frames) / fps : 0.0;
  const double times = r.stats.cpuSeconds > 0 ? matchSeconds / r.stats.cpuSeconds : 0.0;
  char line[256];
  std::snprintf(line, sizeof line,
                "stats frames %u cpu %.4f s us-per-frame %.2f x-real-time %.0f allocations %llu allocating-frames %u "
                "late-allocations %llu",
                r.frames, r.stats.cpuSeconds, r.frames ? r.stats.cpuSeconds * 1e6 / r.frames : 0.0, times,
                static_cast<unsigned long long>(r.stats.allocations), r.stats.allocatingFrames,
                static_cast<unsigned long long>(r.stats.lateAllocations));
  std::string out = line;
  for (const auto& [frame, count] : r.stats.firstAllocating) {
    std::snprintf(line, sizeof line, " %u:%llu", frame, static_cast<unsigned long long>(count));
    out += line;
  }
  out += "\n";
  return out;
}
