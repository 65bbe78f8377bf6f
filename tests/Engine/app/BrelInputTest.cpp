#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelScriptedInput.h"
#include "EngineTestApp.h"
#include "Platform/TextConvert.h"

namespace {

struct Recorder : BREL_COnBasicEvent {
  struct Seen {
    int kind;
    int code;
    int x, y;
    int prevX = 0;
  };
  std::vector<Seen> seen;
  std::u16string typed;
  std::vector<std::string> presses;
  int consumeKind = -1;
  int OnEvent(const BREL_UEvent& e) override {
    seen.push_back({e.kind, e.code, e.x, e.y, e.prevX});
    if (e.kind == BREL_EVT_CHAR) typed += e.ch;
    if (e.kind == BREL_EVT_CONTROL_PRESS) presses.emplace_back(e.text);
    if (e.kind == consumeKind) return 0;
    return BREL_COnBasicEvent::OnEvent(e);
  }
};

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BREL_SetKeyboardStateBuffer(keyState);
    BREL_SetKeyboardTriggerBuffer(keyTrigger);
    BREL_SetMouseStateBuffer(mouseState);
    BREL_SetMouseTriggerBuffer(mouseTrigger);
    BREL_SetJoystickStateBuffer(joyState);
    BREL_SetJoystickTriggerBuffer(joyTrigger);
    BREL_SetInputSource(&script);
    recorder.Register();
  }
  bool Load(const std::string& text) {
    bool ok = script.LoadText(text);
    EXPECT_TRUE(ok) << script.GetError();
    return ok;
  }
  TestApp app;
  BrelScriptedInputSource script;
  Recorder recorder;
  uint8_t keyState[256] = {}, keyTrigger[256] = {};
  uint8_t mouseState[8] = {}, mouseTrigger[8] = {};
  uint8_t joyState[176] = {}, joyTrigger[176] = {};
};

TEST_F(InputFixture, BuffersHoldStateAndOneFrameTriggers) {
  ASSERT_TRUE(Load("1 key_down 28\n3 key_up 28\n1 joy_down 175\n2 joy_up 175\n"
                   "1 mouse_down 1 5 6\n2 mouse_up 1 5 6\n"));
  struct Row {
    int frame;
    uint8_t keyState, keyTrigger, joyState, joyTrigger, mouseState, mouseTrigger;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0, 0, 0},
      {1, 0x80, 2, 0x80, 2, 0x80, 2},
      {2, 0x80, 0, 0, 1, 0, 1},
      {3, 0, 1, 0, 0, 0, 0},
      {4, 0, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    app.RunFrames(1);
    SCOPED_TRACE(r.frame);
    EXPECT_EQ(keyState[28], r.keyState);
    EXPECT_EQ(keyTrigger[28], r.keyTrigger);
    EXPECT_EQ(joyState[175], r.joyState);
    EXPECT_EQ(joyTrigger[175], r.joyTrigger);
    EXPECT_EQ(mouseState[1], r.mouseState);
    EXPECT_EQ(mouseTrigger[1], r.mouseTrigger);
  }
}

// A tap (down and up between two frames, as a quick key press or click
// arrives): the frame shows it pressed with its down edge, the next one its
// release; the events still come both at once.
TEST_F(InputFixture, ATapWithinOneFrameKeepsItsPressForThatFrame) {
  ASSERT_TRUE(Load("1 key_down 57\n1 key_up 57\n1 mouse_down 0 5 6\n1 mouse_up 0 5 6\n1 joy_down 3\n1 joy_up 3\n"
                   "3 key_down 57\n3 key_up 57\n"));
  struct Row {
    int frame;
    uint8_t state, trigger;  // the same for the key, the button and the pad key
  };
  const Row rows[] = {{0, 0, 0}, {1, 0x80, 2}, {2, 0, 1}, {3, 0x80, 2}, {4, 0, 1}, {5, 0, 0}};
  for (const Row& r : rows) {
    recorder.seen.clear();
    app.RunFrames(1);
    SCOPED_TRACE(r.frame);
    EXPECT_EQ(keyState[57], r.state);
    EXPECT_EQ(keyTrigger[57], r.trigger);
    if (r.frame <= 2) {
      EXPECT_EQ(mouseState[0], r.state);
      EXPECT_EQ(mouseTrigger[0], r.trigger);
      EXPECT_EQ(joyState[3], r.state);
      EXPECT_EQ(joyTrigger[3], r.trigger);
    }
    if (r.frame == 1) {
      int downs = 0, ups = 0;
      for (const Recorder::Seen& s : recorder.seen) {
        downs += s.kind == BREL_EVT_KEY_DOWN;
        ups += s.kind == BREL_EVT_KEY_UP;
      }
      EXPECT_EQ(downs, 1);
      EXPECT_EQ(ups, 1);
    }
  }
}

// A held key repeats (the window sends further downs, as the keyboard's
// auto-repeat does): the events come for each, the buffers keep the one
// press, so a held Space or arrow is one kick, one run, not one a repeat.
TEST_F(InputFixture, AHeldKeysRepeatsAreNoNewPress) {
  ASSERT_TRUE(Load("1 key_down 57\n2 key_down 57\n3 key_down 57\n4 key_up 57\n5 key_down 57\n6 key_up 57\n"));
  struct Row {
    int frame;
    uint8_t state, trigger;
    int downs;  // down events the frame dispatched
  };
  const Row rows[] = {{1, 0x80, 2, 1}, {2, 0x80, 0, 1}, {3, 0x80, 0, 1}, {4, 0, 1, 0}, {5, 0x80, 2, 1}, {6, 0, 1, 0}};
  app.RunFrames(1);  // frame 0
  for (const Row& r : rows) {
    recorder.seen.clear();
    app.RunFrames(1);
    SCOPED_TRACE(r.frame);
    EXPECT_EQ(keyState[57], r.state);
    EXPECT_EQ(keyTrigger[57], r.trigger);
    int downs = 0;
    for (const Recorder::Seen& s : recorder.seen) downs += s.kind == BREL_EVT_KEY_DOWN;
    EXPECT_EQ(downs, r.downs);
  }
}

TEST_F(InputFixture, BasicEventsCarryCodeAndClientPoint) {
  BREL_CClickGrp clicks;
  clicks.Setup(1, 1);
  clicks.SetKeyUnit(0, 2);
  clicks.SetClickUnit(0, 0);
  ASSERT_TRUE(clicks.RegisterToMouse());
  ASSERT_TRUE(Load("0 key_down 55\n1 click 0 100 200\n"));
  app.RunFrames(3);
  ASSERT_EQ(recorder.seen.size(), 4u);
  EXPECT_EQ(recorder.seen[0].kind, BREL_EVT_KEY_DOWN);
  EXPECT_EQ(recorder.seen[0].code, 55);
  EXPECT_EQ(recorder.seen[1].kind, BREL_EVT_MOUSE_BTN_DOWN);
  EXPECT_EQ(recorder.seen[2].kind, BREL_EVT_MOUSE_BTN_UP);
  EXPECT_EQ(recorder.seen[3].kind, BREL_EVT_MOUSE_CLICK);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(recorder.seen[i].code, 0);
    EXPECT_EQ(recorder.seen[i].x, 100);
    EXPECT_EQ(recorder.seen[i].y, 200);
  }
  BREL_Point p;
  ASSERT_TRUE(BREL_GetCursorPos(&p));
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 200);
}

TEST_F(InputFixture, ClicksNeedTheClickGroupAndMovingMakesADrag) {
  ASSERT_TRUE(Load("0 click 0 10 10\n5 mouse_down 0 10 10\n6 mouse_move 13 12\n7 mouse_move 40 10\n"
                   "8 mouse_move 50 10\n9 mouse_up 0 50 10\n"));
  app.RunFrames(2);  // no click group yet: only down and up
  ASSERT_EQ(recorder.seen.size(), 2u);
  BREL_CClickGrp clicks;
  clicks.RegisterToMouse();
  recorder.seen.clear();
  app.RunFrames(8);
  std::vector<int> kinds;
  for (const auto& s : recorder.seen) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<int>{BREL_EVT_MOUSE_BTN_DOWN, BREL_EVT_MOUSE_MOVE, BREL_EVT_MOUSE_MOVE,
                                     BREL_EVT_MOUSE_DRAG_START, BREL_EVT_MOUSE_MOVE, BREL_EVT_MOUSE_DRAG_MOVE,
                                     BREL_EVT_MOUSE_BTN_UP, BREL_EVT_MOUSE_DRAG_END}));
  // Drag events carry the previous point: the press for the start, the
  // last drag event's for a move (what a figure turns by).
  EXPECT_EQ(recorder.seen[3].prevX, 10);
  EXPECT_EQ(recorder.seen[5].x, 50);
  EXPECT_EQ(recorder.seen[5].prevX, 40);
}

// A press soon after a click on the same spot is also a double click; the
// pair is used up by it, and a late or moved press, or one after a drag,
// makes none.
TEST_F(InputFixture, ASecondClickSoonOnTheSameSpotIsADoubleClick) {
  BREL_CClickGrp clicks;
  clicks.RegisterToMouse();
  ASSERT_TRUE(Load("0 click 0 10 10\n3 click 0 11 12\n6 click 0 10 10\n40 click 0 10 10\n43 click 0 30 10\n"
                   "70 mouse_down 0 30 10\n71 mouse_move 60 10\n72 mouse_up 0 60 10\n73 click 0 30 10\n"));
  app.RunFrames(76);
  std::vector<Recorder::Seen> doubles;
  for (const auto& seen : recorder.seen)
    if (seen.kind == BREL_EVT_MOUSE_DBLCLICK) doubles.push_back(seen);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0].code, 0);
  EXPECT_EQ(doubles[0].x, 11);
  EXPECT_EQ(doubles[0].y, 12);
}

TEST_F(InputFixture, ConsumedEventStopsLaterListenersButNotBuffers) {
  Recorder second;
  second.Register();
  recorder.consumeKind = BREL_EVT_KEY_DOWN;
  ASSERT_TRUE(Load("0 key_down 30\n0 key_up 31\n"));
  app.RunFrames(1);
  EXPECT_EQ(recorder.seen.size(), 2u);
  ASSERT_EQ(second.seen.size(), 1u);
  EXPECT_EQ(second.seen[0].kind, BREL_EVT_KEY_UP);
  EXPECT_EQ(keyState[30], 0x80);
  second.RequestUnregister();
  EXPECT_FALSE(second.IsRegistered());
}

TEST_F(InputFixture, ScriptDrivesADialogWithTextPressesAndQuit) {
  ASSERT_TRUE(script.LoadFile((std::string(YB_TEST_DATA_DIR) + "/login_script.txt").c_str())) << script.GetError();
  EXPECT_EQ(app.Run(), 0);  // the script's quit ends the loop
  EXPECT_EQ(BREL_GetRenderFrameCount(), 10);
  EXPECT_EQ(yb::Utf16ToUtf8(recorder.typed), "kim jongp@ss\\1");
  EXPECT_EQ(recorder.presses, (std::vector<std::string>{"LoginButton"}));
  EXPECT_TRUE(script.Finished());
}

TEST_F(InputFixture, ADialogCanPollTheScriptItself) {
  ASSERT_TRUE(Load("0 press Cancel\n1 text \xED\x95\x9C\n"));
  std::vector<BrelInputEvent> out;
  script.Poll(0, out);
  script.Poll(1, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, BREL_EVT_CONTROL_PRESS);
  EXPECT_EQ(out[0].text, "Cancel");
  EXPECT_EQ(out[1].kind, BREL_EVT_CHAR);
  EXPECT_EQ(out[1].ch, u'\uD55C');
}

// The stick's axes: their steps (-8 inside the dead zone) and the one
// direction button the stick's position holds down.
TEST_F(InputFixture, TheStickGivesAxisStepsAndADirectionButton) {
  int32_t x = 0, y = 0;
  EXPECT_FALSE(BREL_GetJoystickAxisPos(&x, &y));  // no stick reported yet
  ASSERT_TRUE(Load("1 joy_axis 0 32767\n2 joy_axis 1 -32768\n3 joy_axis 0 0\n4 joy_axis 1 -5000\n"
                   "5 joy_axis 0 -20000\n5 joy_axis 1 20000\n"));
  struct Row {
    int32_t x, y;
    uint8_t down;     // the direction button held (0 none)
    uint8_t pressed;  // its trigger 2 this frame
    uint8_t let;      // a button let go this frame (trigger 1)
  };
  const Row rows[] = {
      {-8, -8, 0, 0, 0},
      {7, -8, BREL_JOY_RIGHT, BREL_JOY_RIGHT, 0},
      {7, -7, BREL_JOY_UP_RIGHT, BREL_JOY_UP_RIGHT, BREL_JOY_RIGHT},
      {-8, -7, BREL_JOY_UP, BREL_JOY_UP, BREL_JOY_UP_RIGHT},
      {-8, -8, 0, 0, BREL_JOY_UP},
      {-4, 4, BREL_JOY_DOWN_LEFT, BREL_JOY_DOWN_LEFT, 0},
  };
  for (size_t f = 0; f < std::size(rows); ++f) {
    const Row& r = rows[f];
    app.RunFrames(1);
    SCOPED_TRACE(f);
    if (f == 0) continue;  // nothing reported on frame 0
    ASSERT_TRUE(BREL_GetJoystickAxisPos(&x, &y));
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
    for (uint8_t b = BREL_JOY_UP; b <= BREL_JOY_DOWN_RIGHT; ++b) {
      EXPECT_EQ(joyState[b], b == r.down ? 0x80 : 0) << int(b);
      EXPECT_EQ(joyTrigger[b], b == r.pressed ? 2 : b == r.let ? 1 : 0) << int(b);
    }
  }
  // Axis events never reach the listeners.
  for (const Recorder::Seen& s : recorder.seen) EXPECT_NE(s.kind, BREL_EVT_JOY_AXIS);
}

TEST(BrelScriptedInput, BadLinesAreRefusedWithTheirNumber) {
  const char* bad[] = {
      "x key_down 1",      "1 key_down",         "1 key_down 256",  "1 mouse_down 8 0 0",
      "1 fly 3",           "1 text",             "1 press   ",      "1 joy_down 176",
      "1 wheel 1 2",       "-1 key_down 1",      "1 quit now",      "1 mouse_move 1 2 3",
      "1 joy_axis 2 0",    "1 joy_axis 0 40000", "1 joy_axis 0",      "1 mark   ",
      "1 key_every 1 44",  "1 key_every 30",     "1 key_every 30 44",  // the last: no mark after it
      "0 or_mark panel",   // no mark before it
  };
  for (const char* line : bad) {
    BrelScriptedInputSource s;
    EXPECT_FALSE(s.LoadText(std::string("# ok\n0 key 1\n") + line + "\n")) << line;
    EXPECT_NE(s.GetError().find("line 3"), std::string::npos) << s.GetError();
    EXPECT_EQ(s.EventCount(), 0u);
  }
  // An or_mark names a later mark of its text, at frame 0.
  for (const char* text : {"0 mark a\n0 or_mark panel\n0 mark b\n", "0 mark a\n0 or_mark b\n0 or_mark c\n0 mark b\n",
                           "0 mark a\n3 or_mark b\n0 mark b\n"}) {
    BrelScriptedInputSource s;
    EXPECT_FALSE(s.LoadText(text)) << text;
    EXPECT_NE(s.GetError().find("line "), std::string::npos) << s.GetError();
  }
  BrelScriptedInputSource s;
  EXPECT_FALSE(s.LoadFile("no/such/script.txt"));
}

// A mark with or_marks is met by its own line or by another text, which
// goes on at the script's next mark of that text, past the marks between
// (a try that needed the ball again after a miss).
TEST(BrelScriptedInput, AnOrMarkGoesOnAtTheMarkOfItsText) {
  const char* script =
      "0 mark_steps has the ball\n0 or_mark result panel\n0 or_mark failed panel\n1 key 1\n"
      "0 mark_steps has the ball\n0 or_mark result panel\n0 or_mark failed panel\n1 key 2\n"
      "0 mark result panel\n1 key 3\n1 quit\n0 mark failed panel\n1 key 4\n";
  struct Case {
    std::vector<std::pair<int64_t, const char*>> printed;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {{{2, "has the ball"}, {8, "has the ball"}, {14, "result panel"}}, {1, 2, 3}},
      {{{2, "has the ball"}, {14, "mission result panel: +1"}}, {1, 3}},  // the second ball never came
      {{{2, "mission result panel: 0"}}, {3}},
      {{{2, "has the ball"}, {14, "mission failed panel shown"}}, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size());
    BrelScriptedInputSource s;
    ASSERT_TRUE(s.LoadText(script)) << s.GetError();
    std::vector<int> keys;
    for (int64_t frame = 0; frame < 30; ++frame) {
      std::vector<BrelInputEvent> out;
      s.Poll(frame, out);
      for (const BrelInputEvent& e : out)
        if (e.kind == BREL_EVT_KEY_DOWN) keys.push_back(e.code);
      for (const auto& [at, line] : c.printed)
        if (at == frame) s.OnPrinted(line);
      BREL_CountMatchStep();
    }
    EXPECT_EQ(keys, c.keys);
  }
}

// A mark's lines count from the poll after its line was printed; a line
// printed before the mark's wait began, or before the mark ahead of it was
// seen, does not count.
TEST(BrelScriptedInput, MarksTimeTheirLinesFromTheLineSeen) {
  BrelScriptedInputSource s;
  ASSERT_TRUE(s.LoadText("0 key 1\n5 mark kick-off\n2 key 2\n0 quit\n3 mark second half\n1 key 3\n"))
      << s.GetError();
  const std::vector<std::pair<int64_t, std::string>> printed = {
      {1, "second half"}, {3, "kick-off (First)"}, {7, "match 273: kick-off (First)"}, {9, "second half"},
      {12, "match 1080: second half"}, {13, "kick-off (First)"}};
  std::vector<std::pair<int64_t, int>> keys;
  std::vector<int64_t> quits;
  for (int64_t frame = 0; frame < 20; ++frame) {
    if (frame == 12) { EXPECT_FALSE(s.Finished()); }
    std::vector<BrelInputEvent> out;
    s.Poll(frame, out);
    for (const BrelInputEvent& e : out)
      if (e.kind == BREL_EVT_KEY_DOWN) keys.emplace_back(frame, e.code);
    if (s.WantsQuit(frame)) quits.push_back(frame);
    for (const auto& [at, line] : printed)
      if (at == frame) s.OnPrinted(line);
  }
  EXPECT_EQ(keys, (std::vector<std::pair<int64_t, int>>{{0, 1}, {10, 2}, {14, 3}}));
  EXPECT_EQ(quits, std::vector<int64_t>{8});
  EXPECT_TRUE(s.Finished());
}

// After a `mark_steps` the lines count match steps from the step its line
// was printed on, however many steps each frame runs: each key comes on the
// first poll its step is due (a poll gives one due step, so the release of
// a key and the next press come on frames of their own), the next mark's
// wait and the quit by step too.
TEST(BrelScriptedInput, StepMarksTimeTheirLinesInMatchSteps) {
  for (int64_t perFrame : {1, 3, 7}) {
    SCOPED_TRACE(perFrame);
    BrelScriptedInputSource s;
    ASSERT_TRUE(s.LoadText("0 mark_steps has the ball\n0 key 1\n30 key 2\n31 key 3\n"
                           "40 mark fury full\n5 key 4\n0 mark_steps second half\n10 quit\n"))
        << s.GetError();
    const int64_t start = BREL_MatchSteps();
    int64_t ballStep = -1, furyFrame = -1;
    std::vector<std::pair<int, int64_t>> downs;  // key, steps run when it came
    std::vector<int64_t> keyFrames;
    int64_t quitStep = -1;
    for (int64_t frame = 0; frame < 200 && quitStep < 0; ++frame) {
      std::vector<BrelInputEvent> out;
      s.Poll(frame, out);
      const int64_t step = BREL_MatchSteps() - start;
      for (const BrelInputEvent& e : out)
        if (e.kind == BREL_EVT_KEY_DOWN) {
          downs.emplace_back(e.code, step);
          keyFrames.push_back(frame);
        }
      if (s.WantsQuit(frame)) quitStep = step;
      // The frame's steps; the lines print on steps within it.
      for (int64_t i = 0; i < perFrame; ++i) {
        const int64_t now = BREL_MatchSteps() - start;
        if (now == 10) {
          ballStep = now;
          s.OnPrinted("own control: own player has the ball");
        }
        if (now == 60 && furyFrame < 0) {
          furyFrame = frame;
          s.OnPrinted("own control: own player's fury full");
        }
        if (now == 90) s.OnPrinted("second half");
        BREL_CountMatchStep();
      }
    }
    ASSERT_EQ(downs.size(), 4u);
    const int wanted[4] = {1, 2, 3, 4};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(downs[i].first, wanted[i]);
      const int64_t due = ballStep + (i == 0 ? 0 : i == 1 ? 30 : 31);
      EXPECT_GE(downs[i].second, due) << i;
      EXPECT_LT(downs[i].second, due + 2 * perFrame) << i;
    }
    EXPECT_NE(keyFrames[1], keyFrames[2]);
    // The fury mark counts frames: its key 5 frames after the poll that saw it.
    EXPECT_EQ(downs[3].first, 4);
    EXPECT_EQ(keyFrames[3], furyFrame + 1 + 5);
    EXPECT_GE(quitStep, 90 + 10);
    EXPECT_LT(quitStep, 90 + 10 + 2 * perFrame);
    EXPECT_TRUE(s.Finished());
  }
}

// A key_every line presses its key from its frame until the next mark is
// seen, each press released before the next; under a mark_steps it counts
// match steps (here two a frame).
TEST(BrelScriptedInput, KeyEveryPressesUntilTheNextMarkIsSeen) {
  struct Case {
    const char* kickOff;
    std::vector<int64_t> presses;  // the frames of key 44
  };
  const Case cases[] = {{"mark", {4, 7, 10}}, {"mark_steps", {2, 4, 6, 8, 10, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kickOff);
    BrelScriptedInputSource s;
    ASSERT_TRUE(s.LoadText(std::string("0 ") + c.kickOff + " kick-off\n2 key_every 3 44\n0 mark dance\n1 key 9\n"))
        << s.GetError();
    std::vector<int64_t> presses, keyNine;
    int held = 0;
    for (int64_t frame = 0; frame < 30; ++frame) {
      std::vector<BrelInputEvent> out;
      s.Poll(frame, out);
      for (const BrelInputEvent& e : out) {
        if (e.code == 9 && e.kind == BREL_EVT_KEY_DOWN) keyNine.push_back(frame);
        if (e.code != 44) continue;
        if (e.kind == BREL_EVT_KEY_DOWN) {
          EXPECT_EQ(held, 0) << frame;
          ++held;
          presses.push_back(frame);
        } else if (e.kind == BREL_EVT_KEY_UP) {
          --held;
        }
      }
      if (frame == 1) s.OnPrinted("kick-off");
      if (frame == 12) s.OnPrinted("dance");
      BREL_CountMatchStep();
      BREL_CountMatchStep();
    }
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(keyNine, std::vector<int64_t>{14});
    EXPECT_TRUE(s.Finished());
  }
}

// The program hands the script every printed line through the print watch.
TEST(BrelScriptedInput, AMarkSeesPrintedLines) {
  BrelScriptedInputSource s;
  ASSERT_TRUE(s.LoadText("0 mark kick-off (First)\n1 key 7\n"));
  s.WatchPrints();
  std::vector<BrelInputEvent> out;
  s.Poll(0, out);
  BREL_Print("match %u: %s\n", 273u, "kick-off (First)");
  s.Poll(1, out);
  s.Poll(2, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].code, 7);
}

TEST(BrelInput, SmallRegisteredBuffersAreNotOverrun) {
  TestApp app;
  uint8_t small[4] = {};
  BREL_SetKeyboardStateBuffer(small, sizeof small);
  BrelScriptedInputSource s;
  ASSERT_TRUE(s.LoadText("0 key_down 200\n0 key_down 3\n"));
  BREL_SetInputSource(&s);
  app.RunFrames(1);  // ASan would catch a write at 200
  EXPECT_EQ(small[3], 0x80);
}

}  // namespace
