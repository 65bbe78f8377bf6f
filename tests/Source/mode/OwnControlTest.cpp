// The own control: mouse, keyboard and joystick situations turned into
// control records through the command gate, the pass key and quick chat,
// and two clients of a real-actor match where one person plays by input
// (their hashes agree frame by frame across a rollback).
#include "mode/OwnControl.h"

#include <gtest/gtest.h>

#include "ActorMatchClient.h"
#include "Source/net/lockstep/FakeInput.h"
#include "InSourceDir.h"
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "mode/ActorWorldBuilder.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "Source/net/lockstep/InputMapAccess.h"

namespace {

struct SRecordingHost : IOwnControlHost {
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3& out) override {
    if (!ground) return false;
    out = point;
    return true;
  }
  int32_t ViewKind() override { return view; }
  bool ViewFollows(int32_t) override { return follows; }
  BrelVec3 point{5.0f, 0.0f, -3.0f};  // under the cursor
  int32_t view = -1;
  bool follows = false;
  void PlaySound(const char* name, const BrelVec3&) override { sounds.push_back(name); }
  void SendQuickChat(int n) override { chats.push_back(n); }
  void TellArrowsNeedKeyboard() override { ++arrowsTold; }
  void TellMouseControl() override { ++mouseTold; }
  void TellBallCalled(int32_t ownId, bool mateHolds, int32_t mateAtLooseBall) override {
    calls.push_back(std::to_string(ownId) + (mateHolds ? " mate" : " none") +
                    (mateAtLooseBall >= 0 ? " at " + std::to_string(mateAtLooseBall) : ""));
  }
  std::vector<std::string> calls;
  void TellKeyboardControl(const CInputMap& map) override {
    ++keyboardTold;
    keyboardBindings = BindingCount(map);
  }
  bool ground = true;
  int keyboardTold = 0;
  size_t keyboardBindings = 0;
  int arrowsTold = 0;
  int mouseTold = 0;
  std::vector<std::string> sounds;
  std::vector<int> chats;
};

std::string Describe(const std::vector<SMatchCommand>& records) {
  std::string s;
  for (const SMatchCommand& c : records) {
    if (!s.empty()) s += ' ';
    s += std::to_string(c.kind) + ":" + std::to_string(c.flag);
  }
  return s;
}

// One frame of a case: events "m0+" (mouse 0 down), "k200-" (key 200 up),
// "j7+"; "opt" marks the option panel open in that frame.
using Frame = std::vector<std::string>;

struct SControlRig {
  explicit SControlRig(int32_t type) : map(0) {
    map.UpdateAxes(0);
    map.SetBuffers(input.Buffers());
    control.Begin();
    frame.controlType = type;
    frame.hasOwn = true;
    frame.ownId = 1;
    frame.ownPos = BrelVec3(0.0f, 0.0f, 0.0f);
    frame.ownYaw = 0.0f;
  }
  void Run(const Frame& events) {
    input.NextFrame();
    frame.playControl = true;
    frame.optionShown = frame.optionActive = false;
    frame.cursorOverHud = false;
    host.ground = true;
    for (const std::string& e : events) {
      if (e == "hud") {
        frame.cursorOverHud = true;
        continue;
      }
      if (e == "sky") {
        host.ground = false;
        continue;
      }
      if (e == "opt") {
        frame.playControl = false;
        frame.optionShown = frame.optionActive = true;
        continue;
      }
      input.Set(e[0], std::stoi(e.substr(1, e.size() - 2)), e.back() == '+');
    }
    control.Update(frame, map, input.Buffers(), host, [this](const SMatchCommand& c) {
      records.push_back(c);
      return true;
    });
  }
  void Idle(int n) {
    for (int i = 0; i < n; ++i) Run({});
  }
  SFakeInput input;
  CInputMap map;
  COwnControl control;
  SRecordingHost host;
  SOwnControlFrame frame;
  std::vector<SMatchCommand> records;
};

struct SCase {
  const char* name;
  int32_t type;
  bool holdsBall;
  std::vector<Frame> frames;  // an empty frame: nothing happens
  const char* expected;       // kind:flag in order
};

TEST(OwnControlTest, InputSituationsGiveTheirRecords) {
  const Frame none;
  auto hold = [&](int n) { return std::vector<Frame>(static_cast<size_t>(n), none); };
  auto cat = [](std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const SCase cases[] = {
      // Left button: a tap ends inside the tap window (a move, flag 1); a
      // long press sends a move every third frame and a stop.
      {"left tap", 0, false, {{"m0+"}, {"m0-"}}, "0:0 7:1"},
      {"left hold", 0, false, cat(cat({{"m0+"}}, hold(10)), {{"m0-"}}), "0:0 7:0 7:0 7:0 2:0"},
      // Right button: a tap shoots, a long press passes; both lock the gate.
      {"right tap", 0, true, {{"m1+"}, {"m1-"}, {"m0+"}}, "3:1 10:1"},
      {"right long", 0, true, cat(cat({{"m1+"}}, hold(11)), {{"m1-"}}), "3:1 4:1"},
      // The tap window's edge: let go ten frames after the press still
      // shoots, eleven frames after it is a pass (or a wound-up kick).
      {"right let go on the tenth frame", 0, true, cat(cat({{"m1+"}}, hold(9)), {{"m1-"}}), "3:1 10:1"},
      {"right let go on the eleventh frame", 0, true, cat(cat({{"m1+"}}, hold(10)), {{"m1-"}}), "3:1 4:1"},
      // The option panel takes movement and aiming, not the release.
      {"option panel", 0, false, {{"m0+"}, {"opt"}, {"opt", "m0-"}, {"opt", "m1+"}, {"opt", "m0+"}}, "0:0 7:1"},
      // A click on the minimap's plate ("hud") is the plate's, both
      // buttons; a run begun on the pitch ends over it as anywhere.
      {"left on the minimap", 0, false, {{"hud", "m0+"}, {"hud", "m0-"}}, ""},
      {"right on the minimap", 0, true, {{"hud", "m1+"}, {"hud", "m1-"}}, ""},
      {"run ends over the minimap", 0, false, {{"m0+"}, {"hud", "m0-"}}, "0:0 7:1"},
      {"the next click on the pitch", 0, false, {{"hud", "m0+"}, {"m0-"}, {"m0+"}, {"m0-"}}, "0:0 7:1"},
      // Space kicks without asking the gate, and locks it.
      {"space", 0, false, {{"k57+"}, {"m0+"}}, "12:0"},
      // The pointer over the sky ("sky": no ground point) takes the
      // buttons' aim away, not the keys: Space still kicks, in both
      // controls, a press after a press too.
      {"space over the sky", 0, false, {{"sky", "k57+"}, {"sky", "k57-"}, {"sky", "k57+"}, {"sky", "m0+"}}, "12:0 12:0"},
      {"space over the sky, keyboard", 1, false, {{"sky", "k57+"}, {"sky", "k57-"}}, "12:0"},
      // Keyboard: a run, its first move and the stop on release.
      {"key up", 1, false, {{"k200+"}, {"k200-"}}, "0:0 7:1 2:0"},
      // Two keys held: releasing one keeps running; the stop waits for both.
      {"two keys", 1, false, {{"k200+"}, {"k32+"}, {"k200-"}, {"k32-"}}, "0:0 7:1 7:1 7:1 2:0"},
      // A held key refreshes the move every sixth frame.
      {"key held", 1, false, cat({{"k17+"}}, hold(6)), "0:0 7:1 7:1"},
      // A direction that went down while the option panel had the keys runs
      // as soon as the panel closes, with no new press; its release stops.
      // One pressed and let go inside the panel runs nothing.
      {"key held across the option panel", 1, false, {{"opt", "k200+"}, {"opt"}, {}, {"k200-"}}, "0:0 7:1 2:0"},
      {"two keys held across the option panel", 1, false, {{"opt", "k200+", "k32+"}, {}, {"k200-"}, {"k32-"}},
       "0:0 7:1 7:1 2:0"},
      {"pad held across the option panel", 2, false, {{"opt", "j128+"}, {}, {"j128-"}}, "0:0 7:1 2:0"},
      {"key tapped inside the option panel", 1, false, {{"opt", "k200+"}, {"opt", "k200-"}, {}, {}}, ""},
      // Joystick pad and aim button: a quick release with the ball shoots,
      // without it passes.
      {"pad", 2, false, {{"j128+"}, {"j128-"}}, "0:0 7:1 2:0"},
      {"aim tap with ball", 2, true, {{"j7+"}, {"j7-"}}, "3:0 10:1"},
      {"aim tap without ball", 2, false, {{"j7+"}, {"j7-"}}, "3:0 4:1"},
      // Alt with the ball passes to the teammate in front; without it calls
      // for the ball from its holder.
      {"pass key", 0, true, {{"k56+"}, {"k56-"}}, "11:1"},
      {"call key", 0, false, {{"k184+"}, {"k184-"}}, "14:1"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SControlRig rig(c.type);
    rig.frame.ownHoldsBall = c.holdsBall;
    rig.frame.ballHolderId = c.holdsBall ? 1 : 4;
    rig.frame.teammates = {{2, BrelVec3(0.0f, 0.0f, 8.0f), 1}, {3, BrelVec3(0.0f, 0.0f, -8.0f), 2}};
    for (const Frame& f : c.frames) rig.Run(f);
    EXPECT_EQ(Describe(rig.records), c.expected);
    for (const SMatchCommand& r : rig.records) EXPECT_EQ(r.playerId, 1);
    EXPECT_EQ(rig.control.LastSequence(), static_cast<int32_t>(rig.records.size()));
  }
}

// A case of what the person is told: its frames in a fresh rig of the
// control type, the chat's typing on or off.
struct SToldCase {
  const char* name;
  int32_t type;
  bool chat;
  std::vector<Frame> frames;
  int told;
};

void RunToldCases(std::initializer_list<SToldCase> cases,
                  const std::function<void(const SToldCase&, const SControlRig&)>& check) {
  for (const SToldCase& c : cases) {
    SCOPED_TRACE(c.name);
    SControlRig rig(c.type);
    rig.frame.chatActive = c.chat;
    for (const Frame& f : c.frames) rig.Run(f);
    check(c, rig);
  }
}

// Under mouse control the arrows run nothing: each arrow pressed tells
// the person how to switch (a held one once); not while typing in the
// chat (the arrows move its caret) or in the option panel, and never
// under keyboard control, where they run.
TEST(OwnControlTest, AnArrowUnderMouseControlTellsHowToRunWithThem) {
  RunToldCases(
      {
          {"mouse control", 0, false, {{"k205+"}, {"k205-"}, {"k200+"}, {"k200-"}}, 2},
          {"two arrows at once", 0, false, {{"k205+", "k200+"}}, 1},
          {"over the sky", 0, false, {{"sky", "k203+"}}, 1},
          {"a held arrow", 0, false, {{"k208+"}, {}, {}}, 1},
          {"letters are no arrows", 0, false, {{"k30+"}, {"k30-"}}, 0},
          {"in the option panel", 0, false, {{"opt", "k205+"}}, 0},
          {"typing in the chat", 0, true, {{"k205+"}}, 0},
          {"keyboard control", 1, false, {{"k205+"}, {"k205-"}}, 0},
      },
      [](const SToldCase& c, const SControlRig& rig) {
        EXPECT_EQ(rig.host.arrowsTold, c.told);
        EXPECT_EQ(Describe(rig.records), c.type == 1 ? "0:0 7:1 2:0" : "");
      });
}

// Under mouse control the person is told how he runs when play control
// first comes on in a match (the kick-off), once: not again at later
// kick-offs, again in the next match; not while the option panel or the
// chat's typing holds the keys, and never under keyboard control.
TEST(OwnControlTest, TheFirstKickOffUnderMouseControlTellsHowToRun) {
  RunToldCases(
      {
          {"mouse control", 0, false, {{}, {}, {"opt"}, {}}, 1},
          {"option panel first", 0, false, {{"opt"}, {"opt"}, {}}, 1},
          {"typing in the chat", 0, true, {{}, {}}, 0},
          {"keyboard control", 1, false, {{}, {}}, 0},
          {"joystick control", 2, false, {{}, {}}, 0},
      },
      [](const SToldCase& c, const SControlRig& rig) { EXPECT_EQ(rig.host.mouseTold, c.told); });
  SControlRig rig(0);
  rig.Idle(3);
  rig.control.ResetGate();  // a later kick-off unfreezes the world
  rig.Idle(3);
  EXPECT_EQ(rig.host.mouseTold, 1);
  rig.control.End();
  rig.control.Begin();  // the next match
  rig.Idle(1);
  EXPECT_EQ(rig.host.mouseTold, 2);
}

// Under keyboard control the same moment tells the keys, from the map the
// control plays by; once a match, never under the other controls.
TEST(OwnControlTest, TheFirstKickOffUnderKeyboardControlTellsTheKeys) {
  RunToldCases(
      {
          {"keyboard control", 1, false, {{}, {}, {"opt"}, {}}, 1},
          {"option panel first", 1, false, {{"opt"}, {"opt"}, {}}, 1},
          {"option panel throughout", 1, false, {{"opt"}, {"opt"}}, 0},
          {"typing in the chat", 1, true, {{}, {}}, 0},
          {"mouse control", 0, false, {{}, {}}, 0},
          {"joystick control", 2, false, {{}, {}}, 0},
      },
      [](const SToldCase& c, const SControlRig& rig) {
        EXPECT_EQ(rig.host.keyboardTold, c.told);
        if (c.told) {
          EXPECT_EQ(rig.host.keyboardBindings, BindingCount(rig.map));
        }
      });
  SControlRig rig(1);
  rig.Idle(2);
  rig.control.ResetGate();
  rig.Idle(2);
  EXPECT_EQ(rig.host.keyboardTold, 1);
  rig.control.End();
  rig.control.Begin();
  rig.Idle(1);
  EXPECT_EQ(rig.host.keyboardTold, 2);
}

TEST(OwnControlTest, PointsFollowTheCursorTheAxesAndThePlayers) {
  {  // The mouse run goes to the ground point; no ground point, no record.
    SControlRig rig(0);
    rig.Run({"m0+"});
    ASSERT_EQ(rig.records.size(), 1u);
    EXPECT_NEAR(rig.records[0].point[0], 5.0f, 4e-3f);
    EXPECT_NEAR(rig.records[0].point[2], -3.0f, 4e-3f);
    EXPECT_EQ(rig.host.sounds, std::vector<std::string>{"ACA_ClickGround"});
    rig.Run({"sky", "m0-"});
    EXPECT_EQ(rig.records.size(), 1u);
  }
  {  // Team 0 in the first half: up is +x; up and right together.
    SControlRig rig(1);
    rig.frame.ownPos = BrelVec3(1.0f, 0.0f, 2.0f);
    rig.Run({"k200+"});
    ASSERT_EQ(rig.records.size(), 2u);
    EXPECT_NEAR(rig.records[0].point[0], 17.0f, 1e-2f);
    EXPECT_NEAR(rig.records[0].point[2], 2.0f, 1e-2f);
    rig.Run({"k205+"});
    ASSERT_EQ(rig.records.size(), 3u);
    EXPECT_NEAR(rig.records[2].point[0], 17.0f, 1e-2f);
    EXPECT_NEAR(rig.records[2].point[2], -14.0f, 1e-2f);
  }
  {  // The view turns while Up is held (a goal box's view, the camera
     // key): the held run keeps the axes it started on, to its stop; the
     // next press runs along the new ones.
    SControlRig rig(1);
    rig.Run({"k200+"});
    rig.map.m_nAxisMode = 1;
    rig.map.UpdateAxes(0);
    rig.Idle(6);
    rig.Run({"k200-"});
    ASSERT_EQ(Describe(rig.records), "0:0 7:1 7:1 2:0");
    for (const SMatchCommand& c : rig.records) {  // along +x, the first axes' up
      EXPECT_GT(c.point[0], 15.9f) << int(c.kind);
      EXPECT_NEAR(c.point[2], 0.0f, 1e-2f) << int(c.kind);
    }
    rig.Run({"k200+"});
    ASSERT_GT(rig.records.size(), 4u);
    EXPECT_EQ(rig.records[4].kind, kCmdRunTo);
    EXPECT_NEAR(rig.records[4].point[0], 0.0f, 1e-2f);
    EXPECT_NEAR(rig.records[4].point[2], 16.0f, 1e-2f);
  }
  {  // The pass goes to the teammate the own player faces (yaw 0: +z),
     // named by his match index: ids this large do not fit the point. A
     // mate without an index (none in the record's range) is never named.
    SControlRig rig(0);
    rig.frame.ownHoldsBall = true;
    rig.frame.teammates = {{0x7E000003, BrelVec3(0.0f, 0.0f, -8.0f), 4},
                           {4242, BrelVec3(1.0f, 0.0f, 8.0f), 2},
                           {4243, BrelVec3(0.0f, 0.0f, 9.0f), -1}};
    rig.Run({"k56-"});
    ASSERT_EQ(rig.records.size(), 1u);
    EXPECT_EQ(rig.records[0].flag, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(matchindex::FromCoordinate(rig.records[0].point[i]), 2);
    // Alone: straight ahead, five units, flag 0 (after the lock runs out).
    rig.frame.teammates.clear();
    rig.Idle(CCommandState::LockFrames() + 1);
    rig.Run({"k184-"});
    ASSERT_EQ(rig.records.size(), 2u);
    EXPECT_EQ(rig.records[1].flag, 0);
    EXPECT_NEAR(rig.records[1].point[2], 5.0f, 1e-2f);
  }
  {  // The call names the ball's holder by his match index.
    SControlRig rig(0);
    rig.frame.ballHolderId = 0x7E000005;
    rig.frame.ballHolderIndex = 5;
    rig.Run({"k56-"});
    ASSERT_EQ(rig.records.size(), 1u);
    EXPECT_EQ(rig.records[0].kind, kCmdCallBall);
    EXPECT_EQ(rig.records[0].flag, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(matchindex::FromCoordinate(rig.records[0].point[i]), 5);
    // The person is shown each call that went out, and whether a team
    // mate holds the ball to answer it (here an opponent does).
    EXPECT_EQ(rig.host.calls, std::vector<std::string>{"1 none"});
    rig.frame.teammates = {{0x7E000005, BrelVec3(4.0f, 0.0f, 0.0f), 5}};
    rig.Idle(CCommandState::LockFrames() + 1);
    rig.Run({"k184-"});
    ASSERT_EQ(rig.records.size(), 2u);
    EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"1 none", "1 mate"}));
    // The gate refusing the call (its lock): no record, nothing shown.
    rig.Run({"k56-"});
    EXPECT_EQ(rig.records.size(), 2u);
    EXPECT_EQ(rig.host.calls.size(), 2u);
  }
}

// A held button's point is the pitch point under the pointer, picked afresh
// each frame once the pointer moves. Under a resting pointer a view of
// another kind (the top view, its end, a camera key) puts another point
// under it: the held run, its release and a held aim keep the point they
// had. A view that follows the own player slides the pitch under it as he
// runs: the run's point goes on with him (his way stays), whatever else the
// view does. The next press picks afresh.
TEST(OwnControlTest, AHeldPointStaysOnThePitchWhenTheViewChanges) {
  struct Case {
    const char* what;
    int button;        // 0 left (run), 1 right (aim)
    int32_t nextView;  // the view after the change (kCamTeamSide 0, kCamTop 2)
    bool moves;        // the pointer moves after the change
    int heldFrames;    // frames held after the change before the release
    float expectZ;     // the point of the runs after the change
    bool follows = false;  // the views follow the own player, who goes 2 along z
  };
  const BrelVec3 before(5.0f, 0.0f, -3.0f), after(-7.0f, 0.0f, 9.0f);
  const Case cases[] = {
      {"run, the top view comes", 0, 2, false, 6, before.z},
      {"run, the top view comes, a quick release", 0, 2, false, 1, before.z},
      {"run, the same view follows the play", 0, 0, false, 6, after.z},
      {"run, the top view comes, the pointer moves", 0, 2, true, 6, after.z},
      {"aim, the top view comes", 1, 2, false, 1, before.z},
      {"aim, the top view comes, the pointer moves", 1, 2, true, 1, after.z},
      {"run, the view follows him", 0, 0, false, 6, before.z + 2.0f, true},
      {"run, the view follows him, the pointer moves", 0, 0, true, 6, after.z, true},
      {"run, the view follows him, then the top view comes", 0, 2, false, 6, before.z, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SControlRig rig(0);
    rig.host.view = 0;
    rig.host.follows = c.follows;
    rig.host.point = before;
    const std::string b = "m" + std::to_string(c.button);
    rig.Run({b + "+"});
    rig.Idle(3);
    const size_t changed = rig.records.size();
    rig.host.view = c.nextView;
    rig.host.follows = c.follows && c.nextView == 0;
    rig.host.point = after;
    if (c.moves) rig.frame.cursorX += 3;
    if (c.follows) rig.frame.ownPos.z += 2.0f;
    rig.Idle(c.heldFrames);
    rig.Run({b + "-"});
    ASSERT_GT(rig.records.size(), changed);
    int withPoint = 0;
    for (size_t i = changed; i < rig.records.size(); ++i) {
      const SMatchCommand& r = rig.records[i];
      if (r.kind == kCmdStop || (c.button == 1 && c.follows)) continue;
      ++withPoint;
      EXPECT_NEAR(r.point[2], c.expectZ, 1e-2f) << "record " << i << " kind " << int(r.kind);
    }
    EXPECT_GT(withPoint, 0);
    // The next press picks under the view it finds.
    const size_t next = rig.records.size();
    rig.Idle(CCommandState::LockFrames() + 1);
    rig.Run({b + "+"});
    rig.Run({b + "-"});
    ASSERT_GT(rig.records.size(), next);
    EXPECT_NEAR(rig.records[next].point[2], after.z, 1e-2f);
  }
}

// The answer to a call while nobody holds the ball: a team mate standing at
// the loose ball is named as such (he has not taken it, so no pass comes
// yet); a holder, or a loose ball away from every mate, keeps its answer.
TEST(OwnControlTest, ACallAtALooseBallByAMateSaysHeStandsAtIt) {
  const struct {
    const char* what;
    int32_t holder;  // -1 loose
    bool ballKnown;
    BrelVec3 ball;
    const char* told;
  } cases[] = {
      {"loose at a mate's feet", -1, true, BrelVec3(4.8f, 0.1f, 0.6f), "1 none at 7"},
      {"loose, the nearer of two mates", -1, true, BrelVec3(8.0f, 0.1f, 1.0f), "1 none at 8"},
      {"loose, out of every mate's reach", -1, true, BrelVec3(0.0f, 0.1f, 12.0f), "1 none"},
      {"held by the mate at it", 7, true, BrelVec3(4.5f, 0.1f, 0.0f), "1 mate"},
      {"held by an opponent beside a mate", 0x7E000005, true, BrelVec3(4.5f, 0.1f, 0.0f), "1 none"},
      {"no ball in the world", -1, false, BrelVec3(4.0f, 0.0f, 0.0f), "1 none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SControlRig rig(0);
    rig.frame.teammates = {{7, BrelVec3(4.0f, 0.0f, 0.0f), 2}, {8, BrelVec3(8.5f, 0.0f, 0.5f), 3}};
    rig.frame.ballHolderId = c.holder;
    rig.frame.ballHolderIndex = c.holder == 7 ? 2 : c.holder >= 0 ? 5 : -1;
    rig.frame.ballKnown = c.ballKnown;
    rig.frame.ballPos = c.ball;
    rig.Run({"k56-"});
    // The call's record is the same whatever the answer says.
    ASSERT_EQ(rig.records.size(), 1u);
    EXPECT_EQ(rig.records[0].kind, kCmdCallBall);
    EXPECT_EQ(rig.host.calls, std::vector<std::string>{c.told});
  }
}

TEST(OwnControlTest, TheGateLocksAfterAnActionAndEntersAfresh) {
  SControlRig rig(0);
  rig.frame.ownHoldsBall = true;
  rig.Run({"m1+"});
  rig.Run({"m1-"});  // shoot: locked
  EXPECT_EQ(rig.control.Gate()->m_byState, CCommandState::kLocked);
  rig.Run({"m0+"});
  rig.Run({"m0-"});
  EXPECT_EQ(Describe(rig.records), "3:1 10:1");
  rig.Idle(CCommandState::LockFrames());
  rig.Run({"m0+"});
  EXPECT_EQ(Describe(rig.records), "3:1 10:1 0:0");
  // Unfreezing frees the gate; without a gate (released mode) nothing comes.
  rig.control.ResetGate();
  EXPECT_EQ(rig.control.Gate()->m_byState, CCommandState::kFree);
  rig.control.End();
  EXPECT_EQ(rig.control.Gate(), nullptr);
  rig.Run({"m0-"});
  EXPECT_EQ(rig.records.size(), 3u);
}

TEST(OwnControlTest, QuickChatTakesTheHighestReleasedNumberKey) {
  SControlRig rig(0);
  rig.Run({"k4+", "k6+"});
  rig.Run({"k4-", "k6-"});  // 3 and 5 released together
  EXPECT_EQ(rig.host.chats, std::vector<int>{5});
  rig.frame.chatActive = true;  // typing a number into the chat sends nothing
  rig.Run({"k3-"});
  EXPECT_EQ(rig.host.chats, std::vector<int>{5});
  EXPECT_TRUE(rig.records.empty());
}

// ---- Two clients, one person playing by input ----

using SClient = SActorMatchClient;

// The cursor's ground point is set by the script.
struct SScriptHost : IOwnControlHost {
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = type; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3& out) override {
    out = ground;
    return true;
  }
  int32_t type = 0;
  BrelVec3 ground{6.0f, 0.0f, 10.0f};
};

class OwnControlMatch : public InSourceDir {};

// Two against two on map 1, the own player id 1.
SMatchSetup FourPlayers(uint32_t seed) {
  SMatchSetup setup;
  setup.ownId = 1;
  setup.mapId = 1;
  setup.fps = 60;
  setup.matchFrames = 30 * 60;
  setup.seed = seed;
  for (int i = 0; i < 4; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 2 ? 0 : 1});
  return setup;
}

TEST_F(OwnControlMatch, ScriptedInputMovesTheOwnPlayerAndBothClientsAgree) {
  const SMatchSetup setup = FourPlayers(5);
  SClient a(setup), b(setup);
  ASSERT_TRUE(a.ok && b.ok);
  ASSERT_TRUE(a.builder.CollisionLoaded()) << a.builder.Error();
  SScriptHost host;
  SFakeInput input;
  a.mode.SetControlHost(&host);
  a.mode.InputMap()->SetBuffers(input.Buffers());
  const CPlayer* own = a.builder.Context().players.at(1u);
  // What the person does, by frame: a long left press towards the ground
  // point, a keyboard run, then the right button (shoot or pass) and space.
  struct SStep {
    uint32_t frame;
    int type;
    char device;
    int code;
    bool down;
  };
  const SStep script[] = {
      {200, 0, 'm', 0, true},    {320, 0, 'm', 0, false}, {330, 1, 'k', 200, true}, {370, 1, 'k', 205, true},
      {400, 1, 'k', 200, false}, {420, 1, 'k', 205, false}, {480, 0, 'm', 1, true}, {484, 0, 'm', 1, false},
      {600, 0, 'k', 57, true},   {601, 0, 'k', 57, false},
  };
  std::vector<int> kinds;
  float startDistance = -1.0f, nearest = 1e9f;
  for (uint32_t f = 1; f <= 720; ++f) {
    input.NextFrame();
    for (const SStep& s : script)
      if (s.frame == f) {
        host.type = s.type;
        input.Set(s.device, s.code, s.down);
      }
    if (f % 9 == 0) {
      b.mode.SaveMatchState();
      for (int k = 0; k < 4; ++k) StepFrame(b.mode, nullptr, false);
      b.mode.RestoreMatchState();
    }
    // The person's frame, then the network poll sends the records and both
    // clients get them back for the next confirmed frame.
    a.mode.UpdateOwnControl();
    a.mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
      SMatchFrameInput probe;
      ASSERT_TRUE(probe.AddChannelData(0, channel, data, size));
      for (int i = 0; i < probe.slots[0].controlCount; ++i) kinds.push_back(probe.slots[0].control[i].kind);
      ASSERT_TRUE(a.mode.OnChannelData(0, channel, data, size));
      ASSERT_TRUE(b.mode.OnChannelData(0, channel, data, size));
    });
    StepFrame(a.mode, nullptr, true);
    StepFrame(b.mode, nullptr, true);
    ASSERT_EQ(a.mode.World().Hash(), b.mode.World().Hash()) << "frame " << f;
    const BrelVec3 d = own->Position() - host.ground;
    const float dist = d.Dot(d);
    if (f == 200) startDistance = dist;
    if (f > 200 && f <= 330) nearest = std::min(nearest, dist);
  }
  std::ostringstream seen;
  for (int k : kinds) seen << k << ' ';
  // Run, moves and stop of the mouse; run and stop of the keys; the aim and
  // its release; the kick.
  for (int want : {0, 7, 2, 3, 12}) EXPECT_NE(std::find(kinds.begin(), kinds.end(), want), kinds.end()) << seen.str();
  EXPECT_TRUE(std::find(kinds.begin(), kinds.end(), 10) != kinds.end() ||
              std::find(kinds.begin(), kinds.end(), 4) != kinds.end())
      << seen.str();
  ASSERT_GT(startDistance, 0.0f);
  EXPECT_LT(nearest, startDistance * 0.5f);  // the own player ran towards the click
}

// Records the person queues just before his client predicts, and records a
// client receives just before it predicts, keep their confirmed frame: the
// clients agree with one that never predicts.
TEST_F(OwnControlMatch, RecordsAroundPredictedStepsKeepTheirFrame) {
  const SMatchSetup setup = FourPlayers(9);
  SClient a(setup), b(setup), steady(setup);
  ASSERT_TRUE(a.ok && b.ok && steady.ok);
  SScriptHost host;
  SFakeInput input;
  a.mode.SetControlHost(&host);
  a.mode.InputMap()->SetBuffers(input.Buffers());
  int records = 0;
  for (uint32_t f = 1; f <= 640; ++f) {
    input.NextFrame();
    // A click every 40 frames, released 12 frames later.
    if (f % 40 == 0) input.Set('m', 0, true);
    if (f % 40 == 12) input.Set('m', 0, false);
    a.mode.UpdateOwnControl();
    if (f % 7 == 0) {
      a.mode.SaveMatchState();
      for (int k = 0; k < 3; ++k) StepFrame(a.mode, nullptr, false);
      a.mode.RestoreMatchState();
    }
    a.mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
      ++records;
      for (SClient* c : {&a, &b, &steady}) ASSERT_TRUE(c->mode.OnChannelData(0, channel, data, size));
    });
    if (f % 5 == 0) {
      b.mode.SaveMatchState();
      for (int k = 0; k < 2; ++k) StepFrame(b.mode, nullptr, false);
      b.mode.RestoreMatchState();
    }
    for (SClient* c : {&a, &b, &steady}) StepFrame(c->mode, nullptr, true);
    ASSERT_EQ(a.mode.World().Hash(), steady.mode.World().Hash()) << "frame " << f;
    ASSERT_EQ(b.mode.World().Hash(), steady.mode.World().Hash()) << "frame " << f;
  }
  EXPECT_GT(records, 5);
}

// The own player's taking and loss of the ball are logged by the confirmed
// step that made them, with its frame, though no network poll ran between
// the steps (a loaded client runs several a poll); a predicted step that is
// rolled back logs nothing.
TEST_F(OwnControlMatch, OwnBallIsLoggedByTheConfirmedStepThatChangedIt) {
  const SMatchSetup setup = FourPlayers(3);
  SClient a(setup);
  ASSERT_TRUE(a.ok);
  SScriptHost host;
  a.mode.SetControlHost(&host);
  std::vector<std::string> lines;
  BREL_SetPrintWatch([&](const std::string& line) {
    if (line.rfind("own control: own player", 0) == 0) lines.push_back(line);
  });
  for (int f = 0; f < 400 && !a.mode.World().Flow().playInput; ++f) StepFrame(a.mode, nullptr, true);
  ASSERT_TRUE(a.mode.World().Flow().playInput);
  auto* ball = dynamic_cast<CBall*>(a.mode.World().Ball());
  ASSERT_TRUE(ball != nullptr);
  const auto holds = [&] { return ball->HolderId() == 1; };
  ASSERT_FALSE(holds());
  // A predicted step with the ball at his feet, rolled back: nothing.
  a.mode.SaveMatchState();
  ball->ResetBall(1);
  StepFrame(a.mode, nullptr, false);
  a.mode.RestoreMatchState();
  EXPECT_TRUE(lines.empty()) << lines.front();
  // Confirmed steps with no poll between: given the ball, then taken from
  // him on the next step, each change is logged by its own step.
  bool held = false;
  int changes = 0;
  for (int k = 0; k < 40; ++k) {
    if (k == 10) ball->ResetBall(1);
    if (k == 11) ball->ResetBall(-1);
    const size_t before = lines.size();
    StepFrame(a.mode, nullptr, true);
    if (holds() == held) {
      EXPECT_EQ(lines.size(), before) << "frame " << a.mode.World().Frame();
      continue;
    }
    held = holds();
    ++changes;
    const std::string want = std::string("own control: own player ") + (held ? "has" : "lost") +
                             " the ball, frame " + std::to_string(a.mode.World().Frame()) + ",";
    ASSERT_EQ(lines.size(), before + 1) << "frame " << a.mode.World().Frame();
    EXPECT_EQ(lines.back().rfind(want, 0), 0u) << lines.back();
  }
  BREL_SetPrintWatch(nullptr);
  EXPECT_EQ(changes, 2);
}

// The input is sampled every rendered frame and read at the next network
// poll: a click that goes down and up between two polls still gives its run
// and its quick-release move, and a press seen only on a frame without a
// poll still gives its run.
TEST_F(OwnControlMatch, InputBetweenPollsIsNotMissed) {
  const SMatchSetup setup = FourPlayers(0);
  SClient a(setup);
  ASSERT_TRUE(a.ok);
  SScriptHost host;
  SFakeInput input;
  a.mode.SetControlHost(&host);
  a.mode.InputMap()->SetBuffers(input.Buffers());
  for (int f = 0; f < 400 && !a.mode.World().Flow().playInput; ++f) StepFrame(a.mode, nullptr, true);
  ASSERT_TRUE(a.mode.World().Flow().playInput);
  auto poll = [&] {
    std::vector<std::pair<int, int>> got;  // kind, flag
    a.mode.UpdateOwnControl();
    a.mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
      SMatchFrameInput probe;
      ASSERT_TRUE(probe.AddChannelData(0, channel, data, size));
      for (int i = 0; i < probe.slots[0].controlCount; ++i)
        got.emplace_back(probe.slots[0].control[i].kind, probe.slots[0].control[i].flag);
    });
    StepFrame(a.mode, nullptr, true);
    return got;
  };
  auto rendered = [&](int down) {  // one rendered frame: -1 nothing, 1 press, 0 release
    input.NextFrame();
    if (down >= 0) input.Set('m', 0, down != 0);
    a.mode.SampleInput();
  };
  using Records = std::vector<std::pair<int, int>>;
  rendered(1);
  rendered(0);
  EXPECT_EQ(poll(), (Records{{kCmdRunTo, 0}, {kCmdMoveTo, 1}}));
  rendered(1);
  rendered(-1);
  EXPECT_EQ(poll(), (Records{{kCmdRunTo, 0}}));
  // Without sampling the poll reads the live buffers, whose edge is gone.
  input.NextFrame();
  input.Set('m', 0, false);
  input.NextFrame();
  EXPECT_EQ(poll(), (Records{}));
}

}  // namespace

// A direction held on and on runs the own player to the pitch's wall on
// each side, and the wall holds him there (the shipped map's collision).
TEST_F(OwnControlMatch, AHeldKeyRunsToTheWallAndNoFurther) {
  for (uint32_t key : {CInputMap::kKeyUp, CInputMap::kKeyDown, CInputMap::kKeyLeft, CInputMap::kKeyRight}) {
    SMatchSetup setup = FourPlayers(3);
    setup.matchFrames = 120 * 60;  // no half time while he runs
    SClient a(setup);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(a.builder.CollisionLoaded()) << a.builder.Error();
    SScriptHost host;
    host.type = 1;
    SFakeInput input;
    a.mode.SetControlHost(&host);
    a.mode.InputMap()->SetBuffers(input.Buffers());
    BrelVec3 start, held;
    const auto own = [&] { return a.builder.Context().players.at(1u); };
    for (uint32_t f = 1; f <= 2400; ++f) {
      input.NextFrame();
      if (f == 150) {
        input.Set('k', static_cast<int>(key), true);
        start = own()->Position();
      }
      a.mode.UpdateOwnControl();
      a.mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
        ASSERT_TRUE(a.mode.OnChannelData(0, channel, data, size));
      });
      StepFrame(a.mode, nullptr, true);
      if (f == 2100) held = own()->Position();
    }
    const BrelVec3 end = own()->Position();
    const BrelVec3 ran = end - start, still = end - held;
    EXPECT_GT(ran.Dot(ran), 3.0f * 3.0f) << "key " << key;
    EXPECT_LT(still.Dot(still), 0.01f) << "key " << key << " still moving at (" << end.x << ", " << end.z << ")";
    // Map 1's walls: the pitch and its run-off, |x| to 21.5, |z| to 12.5.
    EXPECT_LE(std::fabs(end.x), 21.51f) << "key " << key;
    EXPECT_LE(std::fabs(end.z), 12.51f) << "key " << key;
  }
}
