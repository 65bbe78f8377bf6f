// Two and three client processes (forked, one game-level client each) in
// one room of the loopback test server play a whole match: the server's
// match set-up (room data kind 3) fills the match records and schedules
// the loading state, whose loading type 1 loads the normal mode's world
// step by step and reports the end of loading (room command 9); the server
// tells each loaded member (kind 8) and starts the match (kind 4) once all
// have loaded; the loading state hands over to the mode, which runs its
// confirmed frames to the match's end, reports it (command 10)
// and gets the result (kind 7); its exit goes back through the loading
// state's result screen to the menus, with the members still in the room.
// Once server-paced (one frame per frame bundle), once in lockstep over the
// relay under loss, jitter, duplication and reordering. The world is the
// normal mode's: the real field players, ball and keepers, the members'
// players and two computer players on the room's empty seats; in lockstep
// each member's player runs on generated commands that travel as its
// records. Every client writes its world's state hash and confirmed
// records of each frame; the traces must be identical, and the replay each
// client records plays back to its own trace. Every wait is bounded in time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/app/EngineTestApp.h"
#include "Source/net/client/MOGClientSampleRecorder.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "game/MatchRecord.h"
#include "game/Replay.h"
#include "loading/LoadingHost.h"
#include "loading/LoadingState.h"
#include "loading/MatchStart.h"
#include "mode/GameMode.h"
#include "net/lockstep/MatchComm.h"
#include "net/transport/NetConnection.h"
#include "tools/TestServerProcess.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

using Clock = std::chrono::steady_clock;
using testserver::Count;
using testserver::kServer;
using testserver::ReadFile;

class MatchClient : public gmtest::Recorder {
 public:
  MatchClient() { live = true; }
  std::deque<std::vector<uint8_t>> roomData;
  CMatchComm* comm = nullptr;
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int kind) override {
    if (comm) comm->OnMatchPacket(data, length, sender, kind);
  }
  void OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes d) override {
    if (d.data && d.size) roomData.emplace_back(d.data, d.data + d.size);
  }
  void SendCommand(uint8_t id, const std::vector<uint8_t>& data = {}) {
    std::vector<uint8_t> c = {id, static_cast<uint8_t>(data.size() + 2)};
    c.insert(c.end(), data.begin(), data.end());
    SendRoomData(c.data(), static_cast<uint32_t>(c.size()));
  }
};

// The loading state's host in a client process: the normal mode's world is
// built in the last load step, the loading-done report goes to the server,
// the clock runs a second per frame so the result script's waits pass.
class ClientLoadingHost : public ILoadingHost {
 public:
  ClientLoadingHost(MatchClient& client, CGameMode& mode, CMatchSetup& setup, const MatchPlayerMap& computers,
                    uint32_t& seed)
      : m_client(client), m_mode(mode), m_setup(setup), m_computers(computers), m_seed(seed) {}
  SMatchSetup worldSetup;
  uint32_t playersBuilt = 0;
  bool keepersBuilt = false;
  bool worldBuilt = false, started = false, backInMenus = false;
  int64_t counter = 0;

  int ModeSceneStep(int) override {
    if (m_step > 11) return -1;
    if (m_step == 11) {
      SMatchTiming timing;
      timing.fps = 30;
      timing.matchFrames = 240;  // two halves of 4 s
      timing.fadeTime = 1;
      timing.halfTimeSeconds = 1;
      m_mode.EnterMatch();
      worldSetup = ToWorldSetup(m_setup, m_computers, static_cast<int32_t>(m_client.GetLocalPlayerId()), m_seed, timing);
      worldBuilt = m_mode.CreateWorld(worldSetup, *m_mode.WorldBuilder());
      const CMatchWorld& w = m_mode.World();
      for (size_t i = 0; i < w.ActorCount(); ++i) {
        playersBuilt += w.Actor(i).Kind() == EMatchActorKind::Player;
        keepersBuilt = keepersBuilt || w.Actor(i).Kind() == EMatchActorKind::GoalKeeper;
      }
    }
    return m_step++;
  }
  int GuiBuildStep() override { return m_gui < 70 ? m_gui++ : -1; }
  int ModeKind() override { return 1; }
  uint32_t OnlineTimeCounter() override { return 30 * 600; }
  int32_t Fps() override { return 30; }
  bool PeerLatencyReady() override { return true; }
  void SendLoadingProgress(int32_t seconds, uint8_t ready) override {
    std::vector<uint8_t> d(8, 0);
    for (int i = 0; i < 4; ++i) d[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(seconds) >> (8 * i));
    d[4] = ready;
    m_client.SendCommand(9, d);
  }
  int RoomFlagsSet() override { return 0; }
  void ResetFrameIndex() override {}
  bool StartMode(int kind) override {
    if (kind == 1 && worldBuilt) {
      m_mode.LinkScene();
      started = true;
    }
    return started;
  }
  void StartGui(bool) override { backInMenus = true; }
  int64_t Counter() override { return counter; }
  int64_t Frequency() override { return 1; }
  std::u16string PlayerName(int slot) override {
    auto it = m_setup.players.find(slot);
    return it == m_setup.players.end() ? u"" : it->second.character.Name();
  }
  bool PlayerIdOfSlot(int slot, int32_t& id) override {
    auto it = m_setup.players.find(slot);
    if (it == m_setup.players.end()) return false;
    id = it->second.playerId;
    return true;
  }
  std::u16string Text(int id) override { return id == CLoadingState::kWaitingText ? u"W" : u"L"; }

 private:
  MatchClient& m_client;
  CGameMode& m_mode;
  CMatchSetup& m_setup;
  const MatchPlayerMap& m_computers;
  uint32_t& m_seed;
  int m_step = 0;
  int m_gui = 0;
};

// The peer-to-peer match: the lockstep manager over the server's relay,
// one world step per frame it confirms.
class LockstepPlayer : public IMatchCommHost, public IMatchChannelHandler {
 public:
  LockstepPlayer(MatchClient& client, uint32_t index, std::function<void()> step)
      : m_client(client), m_index(index), m_step(std::move(step)) {}
  void SendMatchData(const uint8_t* data, uint32_t length, int copies) override {
    m_client.SendMatchData(data, length, copies);
  }
  void SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) override {
    m_client.SendMatchDataTo(playerId, data, length);
  }
  void OnSceneUpdate() override { m_step(); }
  uint32_t GetLocalPlayerId() override { return m_client.GetLocalPlayerId(); }
  uint32_t GetLocalIndex(uint32_t) override { return m_index; }
  // A member's records of the frame: its slot's input as the frame input
  // format writes it.
  void OnReceive(int player, const uint8_t* data, uint8_t size) override {
    ++received;
    CStateReader in(data, size);
    SMatchFrameInput one;
    if (player < 0 || player >= matchinput::kMaxSlots || !one.Load(in)) {
      inputs += std::to_string(player) + ":bad;";
      return;
    }
    confirmed.slots[player] = one.slots[player];
    const SSlotInput& mine = one.slots[player];
    inputs += std::to_string(player) + ":" + std::to_string(one.frame) + "/" + std::to_string(mine.controlCount) + ";";
    if (mine.controlCount > 0) ++withCommands;
  }
  CMatchComm comm;
  int received = 0;
  int withCommands = 0;
  std::string inputs;          // the records of the frame being confirmed, readable
  SMatchFrameInput confirmed;  // the same as the world applies them

 private:
  MatchClient& m_client;
  uint32_t m_index;
  std::function<void()> m_step;
};

constexpr uint8_t kChannel = 26;

// Exit status 0 when the whole path ran; the trace goes to "hashes<slot>".
int PlayWholeMatch(uint16_t port, const char16_t* name, const char16_t* password, uint32_t members,
                   const std::string& dir, bool peerToPeer) {
  MatchClient c;
  const auto deadline = Clock::now() + std::chrono::seconds(40);
  auto poll = [&](const std::function<bool()>& done, int ms, const std::function<void()>& also = nullptr) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      if (also) also();
      c.UpdateNetwork();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  c.Connect("127.0.0.1", port, 0, 3, 0, 0.7f);
  c.Login(name, password, nullptr);
  if (!poll([&] { return c.IsLoggedIn(); }, 5000)) return 2;
  c.SendJoinRoom(11, nullptr);
  // The set-up (kind 3): seed and start value.
  if (!poll([&] { return !c.roomData.empty() && c.GetOccupiedCount() == members; }, 8000)) return 3;
  const std::vector<uint8_t> init = c.roomData.front();
  c.roomData.pop_front();
  if (init.size() < 10 || init[0] != 3) return 3;
  uint32_t seed = 0, startValue = 0;
  for (int i = 0; i < 4; ++i) {
    seed |= static_cast<uint32_t>(init[2 + static_cast<size_t>(i)]) << (8 * i);
    startValue |= static_cast<uint32_t>(init[6 + static_cast<size_t>(i)]) << (8 * i);
  }

  // The room screen's part: the match records from the six room slots.
  SRoomAiSlot slots[kMatchRoomSlots];
  for (int s = 0; s < kMatchRoomSlots; ++s) {
    const RoomSlotInfo* r = c.GetRoomSlot(s);
    if (!r || !r->occupied) continue;
    slots[s].occupied = 1;
    slots[s].playerId = static_cast<int32_t>(r->playerId);
    slots[s].networkId = static_cast<int32_t>(r->playerId);
    slots[s].character.Assign(r->block, RoomSlotInfo::kBlockSize);
  }
  // The room's last two seats are empty: computer players take them, as
  // the program's game start does.
  for (int s = kMatchRoomSlots - 2; s < kMatchRoomSlots; ++s) slots[s] = EmptySeatComputer(s);
  CMatchSetup setup;
  MatchPlayerMap computers;
  SNormalMatchRoom room;
  room.roomNumber = 11;
  room.startValue = static_cast<int32_t>(startValue);
  FillNormalMatchSetup(setup, computers, room, slots, {});
  if (setup.PlayerCount() != static_cast<int32_t>(members) || computers.size() != 2) return 4;

  // The actors read the embedded map and the computer players' table from
  // the data folder.
  if (chdir(YB_SOURCE_DIR) != 0) return 4;
  TestApp app;
  CGameMode mode;
  SetComputerSeatsFromMap(mode, computers);
  CReplay replay;
  mode.SetReplay(&replay);
  CLoadingState loading;
  ClientLoadingHost host(c, mode, setup, computers, seed);
  loading.SetHost(&host);
  loading.SetLoadingType(1);
  loading.BuildScene(true);
  loading.Schedule();

  const std::string self = std::to_string(c.GetLocalSlotIndex());
  std::ofstream trace(dir + "/hashes" + self);
  int loadedSeen = 0;
  bool ended = false, resultIn = false;
  uint32_t frame = 0;
  // One confirmed frame of the match: the world's step, its hash and the
  // records the lockstep confirmed for it.
  std::unique_ptr<LockstepPlayer> lockstep;
  std::vector<uint64_t> hashes;
  auto stepWorld = [&] {
    if (!host.started || ended) return;
    // The confirmed records of every member's player.
    StepFrame(mode, peerToPeer ? &lockstep->confirmed : nullptr, true);
    lockstep->confirmed.Clear();
    ++frame;
    hashes.push_back(mode.World().Hash());
    trace << frame << " " << mode.World().Hash() << " " << lockstep->inputs << "\n";
    lockstep->inputs.clear();
    if (mode.Phase() == kPhaseEnded) {
      ended = true;
      c.SendCommand(10);
    } else if (!peerToPeer) {
      c.SendCommand(0, {static_cast<uint8_t>(frame), static_cast<uint8_t>(frame >> 8), 0, 0});
    }
  };
  std::vector<int32_t> ids;
  for (const auto& [slot, p] : setup.players) ids.push_back(p.playerId);
  const int ownSlot = c.GetLocalSlotIndex();
  CActorInputGenerator commands(static_cast<uint32_t>(1000 + ownSlot));
  lockstep = std::make_unique<LockstepPlayer>(c, static_cast<uint32_t>(c.GetLocalSlotIndex()), stepWorld);
  bool lockstepRunning = false;
  while (Clock::now() < deadline && !host.backInMenus) {
    c.UpdateNetwork();
    while (!c.roomData.empty()) {
      const std::vector<uint8_t> d = std::move(c.roomData.front());
      c.roomData.pop_front();
      switch (d[0]) {
        case 8:  // a member finished loading
          if (d.size() >= 3) {
            const int slot = static_cast<int8_t>(d[2]);
            if (setup.players.count(slot)) loading.SetPlayerLoaded(setup.players[slot].playerId);
            ++loadedSeen;
          }
          break;
        case 4:  // everyone loaded: the match starts
          loading.AdvanceTwoSteps();
          if (!peerToPeer) c.SendCommand(0, {0, 0, 0, 0});  // the first frame's command
          break;
        case 2:  // server-paced: one frame bundle = one confirmed frame
          if (!peerToPeer) stepWorld();
          break;
        case 7:  // the result: the mode's exit goes back through the loading state
          if (!ended || resultIn) break;
          resultIn = true;
          if (!setup.SetResult(d.data() + 2, d.size() - 2)) return 12;
          {
            const int32_t reason = mode.Result();
            mode.ExitMatch();
            int variant = 0;
            const int type = NormalMatchExitType(setup, reason, false, variant);
            if (type != 3) return 13;
            loading.SetResultVariant(variant);
            loading.SetLoadingType(type);
            loading.BuildScene(true);
            loading.Schedule();
          }
          break;
        default: break;
      }
    }
    // The result screen runs its own codes at once.
    if (resultIn) {
      const int code = loading.ScriptCode();
      if (code == 1 || code == 4 || code == 5 || code == 6 || (code >= 8 && code <= 10) || code == 12 || code == 14 ||
          code == 15 || (code >= 17 && code <= 19) || (code >= 22 && code <= 26))
        loading.NextScriptStep();
    }
    if (peerToPeer && host.started && !lockstepRunning) {
      // The lockstep starts with the mode, so no confirmed frame finds it
      // still loading.
      CMatchComm& comm = lockstep->comm;
      comm.SetManualTick(true);
      comm.SetSettingFile(std::string(YB_BINARY_DIR) + "/no-such-T_Setting.ini");
      comm.Init(nullptr, lockstep.get());
      if (comm.SetPlayers(members, ids.data()) != CMatchComm::kOk) return 11;
      if (comm.RegisterChannel(kChannel, lockstep.get()) != CMatchComm::kOk) return 11;
      if (comm.Start(0, 0) != CMatchComm::kOk) return 11;
      c.comm = &comm;
      lockstepRunning = true;
    }
    if (lockstepRunning) {
      // Each sampled frame carries this client's input: its own slot's
      // share of the generated commands.
      if (host.started && !ended) {
        SMatchFrameInput all;
        commands.Generate(mode.World(), frame + 1, all);
        SMatchFrameInput own;
        own.frame = frame + 1;
        own.slots[ownSlot] = all.slots[ownSlot];
        CStateWriter out;
        own.Save(out, mode.World().SlotCount());
        lockstep->comm.AddCommand(kChannel, out.Bytes().data(), static_cast<uint32_t>(out.Size()));
      }
      lockstep->comm.Tick();
      lockstep->comm.Update();
    }
    ++host.counter;
    app.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  trace.close();
  // Back in the menus, still in the room; nobody leaves before everyone got
  // this far.
  const bool stillInRoom = c.GetOccupiedCount() == members;
  std::ofstream(dir + "/back" + self) << "1";
  poll(
      [&] {
        for (uint32_t s = 0; s < members; ++s)
          if (!std::filesystem::exists(dir + "/back" + std::to_string(s))) return false;
        return true;
      },
      10000,
      [&] {
        // The last resend answers leave before the manager stops.
        if (lockstepRunning) lockstep->comm.Update();
      });
  if (lockstepRunning) {
    c.comm = nullptr;
    lockstep->comm.Stop();
    g_pMatchComm = nullptr;
  }
  c.Connection()->Close();
  if (!host.started) return 5;
  if (host.playersBuilt != members + 2 || !host.keepersBuilt) return 19;
  if (peerToPeer && (lockstep->received == 0 || lockstep->withCommands == 0)) return 14;
  // The recording plays back to the live trace, frame by frame.
  if (replay.GetState() != REPLAY_RECORDED) return 15;
  const std::string file = dir + "/replay" + self + ".kjp";
  if (!replay.Save(std::u16string(file.begin(), file.end()))) return 15;
  CReplay store;
  if (!store.Load(file)) return 16;
  const SReplaySetup& saved = store.GetMatchSetup();
  SMatchSetup again = host.worldSetup;
  if (!SlotsFromReplay(saved, again.slots)) return 16;
  again.seed = 1;  // the replay's own generator states win
  CGameMode play;
  SetComputerSeatsFromMap(play, computers);
  play.SetReplay(&store);
  bool playReturned = false;
  play.onReturn = [&](int32_t) { playReturned = true; };
  play.EnterMatch();
  if (!play.CreateWorld(again, *play.WorldBuilder())) return 17;
  play.LinkScene();
  if (!play.IsPlayback()) return 17;
  for (size_t f = 0; f < hashes.size(); ++f) {
    play.SyncFrame();
    StepFrame(play, nullptr, true);
    if (playReturned || play.World().Hash() != hashes[f]) return 18;
  }
  if (loadedSeen != static_cast<int>(members)) return 6;
  if (!ended) return 7;
  if (!resultIn) return 8;
  if (!host.backInMenus) return 9;
  if (!stillInRoom) return 10;
  return 0;
}

struct Account {
  const char16_t* name;
  const char16_t* password;
};

constexpr const char* kScenario =
    "account tester\npassword letmein\nplayer 4242\n"
    "extra_account second pass2 8001 -1 -1\nextra_account third pass3 9001 -1 -1\n"
    "match_seed 777\nmatch_start_value 31\nmatch_loading on\nmatch_result on\nframe_tick 10\n";

void ExpectWholeMatch(uint32_t members, bool peerToPeer) {
  ASSERT_TRUE(std::filesystem::exists(kServer)) << kServer << " is not built";
  testserver::ServerProcess server("yb-wholematch");
  // Peer to peer through the relay: a fifth of the match data lost, every
  // seventh message twice, every fourth behind the next, 30 to 50 ms late.
  const std::string p2p =
      "match_p2p 1\npeers relay\nrelay_drop_every 5\nrelay_delay 30\nrelay_jitter 20\n"
      "relay_dup_every 7\nrelay_reorder_every 4\n";
  ASSERT_TRUE(server.Start(std::string(kScenario) + "match_start " + std::to_string(members) + "\n" +
                               (peerToPeer ? p2p : std::string()),
                           60000));
  const Account all[] = {{u"tester", u"letmein"}, {u"second", u"pass2"}, {u"third", u"pass3"}};
  std::vector<pid_t> children;
  for (uint32_t i = 0; i < members; ++i) {
    const pid_t child = fork();
    if (child == 0)
      _exit(PlayWholeMatch(server.port, all[i].name, all[i].password, members, server.Dir(), peerToPeer));
    ASSERT_GT(child, 0);
    children.push_back(child);
  }
  const auto end = Clock::now() + std::chrono::seconds(50);
  for (pid_t child : children) {
    const int code = testserver::WaitChild(child, end);
    EXPECT_EQ(code, 0) << "client exit status " << code << "\n" << server.Log();
  }
  std::vector<std::string> traces;
  for (uint32_t s = 0; s < members; ++s) traces.push_back(ReadFile(server.Dir() + "/hashes" + std::to_string(s)));
  const size_t frames = static_cast<size_t>(std::count(traces[0].begin(), traces[0].end(), '\n'));
  EXPECT_GE(frames, 240u);  // the whole match, both halves and the breaks
  for (uint32_t s = 1; s < members; ++s) EXPECT_EQ(traces[s], traces[0]) << "slot " << s;
  const std::string log = server.Log();
  EXPECT_EQ(Count(log, "finished loading"), members) << log;
  EXPECT_EQ(Count(log, "the result goes out"), 1u) << log;
  if (peerToPeer) {
    EXPECT_GE(Count(log, "relay: dropped match data"), 1u) << log;
    // The confirmed frames carry every member's input.
    for (uint32_t s = 0; s < members; ++s) EXPECT_GE(Count(traces[0], std::to_string(s) + ":"), 100u) << s;
  }
}

TEST(MatchLoadingLoopback, TwoClientsPlayAWholeMatchFromTheRoomAndBack) { ExpectWholeMatch(2, false); }

TEST(MatchLoadingLoopback, ThreeClientsPlayAWholeMatchFromTheRoomAndBack) { ExpectWholeMatch(3, false); }

// The same match in lockstep between the clients over the server's relay
// under loss, jitter, duplication and reordering.
TEST(MatchLoadingLoopback, TwoClientsInLockstepUnderLossAndJitter) { ExpectWholeMatch(2, true); }

TEST(MatchLoadingLoopback, ThreeClientsInLockstepUnderLossAndJitter) { ExpectWholeMatch(3, true); }

}  // namespace
