#pragma once
// A scripted input source: a text file of timed events, for tests and
// headless runs. It also drives modal dialogs: a dialog polls it with its
// own tick count and reads the control presses and typed text.
//
// Format: one event a line; '#' starts a comment line; blank lines are
// ignored. Fields are separated by blanks:
//   <frame> key_down <code>            key codes are decimal or 0x.. hex
//   <frame> key_up <code>
//   <frame> key <code>                 key_down now, key_up one frame later
//   <frame> key_every <n> <code>       "key" from that frame on, every n
//                                      (2 or more) frames, or steps under
//                                      a mark_steps, until the next mark
//                                      is seen (a mark must follow): a
//                                      press the program may refuse is
//                                      made until what it waits for shows
//   <frame> mouse_move <x> <y>
//   <frame> mouse_down <button> <x> <y>
//   <frame> mouse_up <button> <x> <y>
//   <frame> click <button> <x> <y>     mouse_down now, mouse_up next frame
//   <frame> wheel <delta> <x> <y>
//   <frame> joy_down <button>          joystick buttons 0..175
//   <frame> joy_up <button>
//   <frame> joy_axis <axis> <value>    stick axis 0 (across) or 1 (up and
//                                      down), -32768..32767, negative left/up
//   <frame> text <text>                the rest of the line, one character
//                                      event per UTF-16 unit; escapes \n \t
//                                      \\ and \s (a blank)
//   <frame> press <control id>         a control press (a dialog button)
//   <frame> quit                       asks the application to quit
//   <frame> mark <text>                waits, from that frame on, for a
//                                      printed line holding the text (the
//                                      rest of the line); the frames of
//                                      the lines after it count from the
//                                      frame the line was seen on
//   <frame> mark_steps <text>          a mark whose lines count match
//                                      steps (BREL_MatchSteps) from the
//                                      step the line was printed on
//   0 or_mark <text>                   the mark before it is met by a line
//                                      holding this text too: the script
//                                      then goes on at its next mark of
//                                      this text (the marks between are
//                                      passed), so a wait for what may
//                                      never come (a ball missed) ends;
//                                      a mark may take several
// Frames are counted from 0 and need not be in order; events of one frame
// keep their file order. A mark's frame counts from the mark before it
// (the first one's from 0), and the next mark waits only once the one
// before was seen. Marks need the printed lines (OnPrinted, from any
// thread): a run's moments that come after loading of varying length, such
// as a match's kick-off, are then met on the same game frame. A loaded
// client runs several match steps in one frame, so in a match a script times
// its lines in steps (`mark_steps`): a poll gives the lines of one due step
// (the earliest), so a press and its release a step or two later still come
// on two frames. A mark's own frame counts in the clock of the mark before.
// A bad line is reported with its number and the whole script is refused.
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"

class BrelScriptedInputSource : public BrelInputSource {
 public:
  bool LoadFile(const char* path);
  bool LoadText(const std::string& text);
  const std::string& GetError() const { return m_error; }

  void Poll(int64_t frame, std::vector<BrelInputEvent>& out) override;
  bool Finished() const override;
  bool WantsQuit(int64_t frame) const override;

  BrelScriptedInputSource() = default;
  BrelScriptedInputSource(const BrelScriptedInputSource&) = delete;
  BrelScriptedInputSource& operator=(const BrelScriptedInputSource&) = delete;
  ~BrelScriptedInputSource() override;

  // A printed line: the mark being waited for is seen when it holds its text.
  void OnPrinted(const std::string& line);
  // Every printed line from now on comes to OnPrinted (until destroyed).
  void WatchPrints();

  int64_t LastFrame() const;  // -1 when empty (the seen marks' lines counted)
  size_t EventCount() const;

 private:
  struct SRepeat {
    int64_t next = 0;  // the frame or step of the next press
    int64_t every = 2;
    uint8_t code = 0;
    bool steps = false;
  };
  struct SMark {
    std::string text;
    int64_t frame = 0;  // from the mark before, in that mark's clock
    bool steps = false;  // its lines count match steps
    std::multimap<int64_t, BrelInputEvent> events;
    std::vector<int64_t> quits;
    std::vector<SRepeat> repeats;  // next: from the mark's line
    struct SOr {
      std::string text;  // also met by this text (or_mark), then at
      int target = -1;   // the next mark of that text
      int line = 0;
    };
    std::vector<SOr> ors;
  };
  // The mark `index` seen on `frame`: its lines join the timed ones.
  void ReachMark(size_t index, int64_t frame, int64_t step);

  std::multimap<int64_t, BrelInputEvent> m_events;
  std::vector<int64_t> m_quitFrames;
  std::vector<SRepeat> m_repeats;  // the keys pressed until the next mark
  // The lines of step-counted marks, by match step.
  std::multimap<int64_t, BrelInputEvent> m_stepEvents;
  std::vector<int64_t> m_stepQuits;
  int64_t m_watchFromStep = -1;  // the next mark's wait, by match step
  std::atomic<int64_t> m_seenStep{0};  // the match step a mark's line was printed on
  int64_t m_polledUpTo = -1;
  std::string m_error;
  std::vector<SMark> m_marks;
  size_t m_nextMark = 0;        // the first mark not yet seen
  int64_t m_watchFrom = -1;     // when the next mark's wait begins (-1: none)
  std::atomic<int> m_watching{-1};  // the mark whose line is waited for
  std::atomic<int> m_seen{-1};      // a mark seen, not yet reached
  bool m_watchingPrints = false;
};
