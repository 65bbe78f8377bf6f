/*
 * Turns a text script into timed input events and hands them out poll by poll. LoadText parses
 * into locals and moves them into the members once every line has passed. Poll opens the wait for
 * the next mark, OnPrinted records that a printed line met it, and a later Poll picks that up and
 * has ReachMark shift the mark's lines onto the running clock. Frames and match steps are separate
 * clocks, each with its own event and quit lists. The atomics m_watching, m_seen and m_seenStep
 * carry the result from the printing thread to the polling one.
 */
#include "Engine/app/BrelScriptedInput.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Platform/TextConvert.h"
#include "Platform/TextEscape.h"

namespace {
// The whole string must be a number: "12x" and a bare "0x" fail, and "010" is decimal 10. On
// overflow strtoll returns its extreme value, which the far narrower ranges used here reject.
// `out` is written only on success.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  int base = (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) ? 16 : 10;
  long long v = std::strtoll(s.c_str(), &end, base);
  if (!end || *end != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Script texts write a space as "\s" so that it shows at a line's ends.
std::string UnescapeScriptText(const std::string& t) { return yb::UnescapeText(t, "nts\\", "\n\t \\"); }
}  // namespace

// An earlier script does not survive a failed read: its lines are dropped here, as `fail` in
// LoadText does for a bad line.
bool BrelScriptedInputSource::LoadFile(const char* path) {
  std::string data;
  if (!path || !BrelReadDataFile(path, data)) {
    m_events.clear();
    m_quitFrames.clear();
    m_marks.clear();
    m_stepEvents.clear();
    m_stepQuits.clear();
    m_repeats.clear();
    m_watchFrom = m_watchFromStep = -1;
    m_error = std::string("cannot read input script ") + (path ? path : "(null)");
    return false;
  }
  return LoadText(data);
}

bool BrelScriptedInputSource::LoadText(const std::string& text) {
  std::multimap<int64_t, BrelInputEvent> firstEvents;
  std::vector<int64_t> firstQuits;
  std::vector<SMark> marks;
  // The lines go to the last mark read, before any to the timed ones.
  auto events = [&]() -> std::multimap<int64_t, BrelInputEvent>& {
    // Looked up afresh on each call, because adding a mark may move the vector's elements.
    return marks.empty() ? firstEvents : marks.back().events;
  };
  auto quits = [&]() -> std::vector<int64_t>& { return marks.empty() ? firstQuits : marks.back().quits; };
  std::vector<SRepeat> firstRepeats;
  int openRepeatLine = 0;  // a key_every with no mark after it yet
  m_error.clear();
  // Closes any open wait, so lines printed from here on are ignored until Poll opens the next one.
  m_watching = -1;
  m_seen = -1;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Uses lineNo by reference, so the checks after the loop set it to the offending line before
  // they call this. It returns false to let callers write `return fail(...)`.
  auto fail = [&](const std::string& why) {
    m_error = "input script line " + std::to_string(lineNo) + ": " + why;
    m_events.clear();
    m_quitFrames.clear();
    m_marks.clear();
    m_stepEvents.clear();
    m_stepQuits.clear();
    m_repeats.clear();
    m_watchFrom = m_watchFromStep = -1;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    std::string frameText, verb;
    ls >> frameText >> verb;
    long long frame = 0;
    // The upper bound leaves ample room in 64 bits for adding a frame to the point where its mark
    // was seen.
    if (!ParseInt(frameText, 0, (1LL << 40), frame)) return fail("bad frame number");
    std::vector<std::string> args;
    std::string a;
    // "text", "press" and "mark" take the rest of the line.
    if (verb == "text" || verb == "press" || verb == "mark" || verb == "mark_steps" || verb == "or_mark") {
      std::string rest;
      std::getline(ls, rest);
      size_t b = rest.find_first_not_of(" \t");
      rest = b == std::string::npos ? "" : rest.substr(b);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
      if (rest.empty()) return fail(verb + " needs an argument");
      if (verb == "or_mark") {
        if (marks.empty()) return fail("or_mark needs a mark before it");
        if (frame != 0) return fail("or_mark takes frame 0");
        // The target stays -1 until all lines are read, since the mark it names comes later in the
        // script.
        marks.back().ors.push_back({rest, -1, lineNo});
      } else if (verb == "mark" || verb == "mark_steps") {
        SMark m;
        m.text = rest;
        m.frame = frame;
        m.steps = verb == "mark_steps";
        marks.push_back(std::move(m));
        openRepeatLine = 0;
      } else if (verb == "press") {
        BrelInputEvent e;
        e.kind = BREL_EVT_CONTROL_PRESS;
        e.text = rest;
        events().emplace(frame, e);
      } else {
        // Unescaped only after the trimming above, so a final "\s" still yields a blank.
        for (char16_t c : yb::Utf8ToUtf16(UnescapeScriptText(rest))) {
          BrelInputEvent e;
          e.kind = BREL_EVT_CHAR;
          e.ch = c;
          events().emplace(frame, e);
        }
      }
      continue;
    }
    while (ls >> a) args.push_back(a);
    // Has to be tested before `nums`, which indexes args without checking how many there are.
    auto need = [&](size_t n) { return args.size() == n; };
    long long v[4] = {0, 0, 0, 0};
    auto nums = [&](std::initializer_list<std::pair<long long, long long>> ranges) {
      size_t i = 0;
      for (auto r : ranges) {
        if (!ParseInt(args[i], r.first, r.second, v[i])) return false;
        ++i;
      }
      return true;
    };
    constexpr long long kCoord = 1 << 20;
    BrelInputEvent e;
    // A "*_down" or "*_up" verb is one event; "key" and "click" are a press
    // and, a frame later, its release.
    auto pressRelease = [&](const char* upVerb, const char* bothVerb, BREL_EventKind down, BREL_EventKind up) {
      // "10 click 0 5 6" gives a button down on frame 10 and the button up on frame 11. The
      // joystick verbs pass "" as bothVerb, which matches neither of them, so they add one event.
      e.kind = verb == upVerb ? up : down;
      events().emplace(frame, e);
      if (verb == bothVerb) {
        e.kind = up;
        events().emplace(frame + 1, e);
      }
    };
    if (verb == "key_down" || verb == "key_up" || verb == "key") {
      if (!need(1) || !nums({{0, 255}})) return fail("expected: " + verb + " <code 0..255>");
      e.code = static_cast<uint8_t>(v[0]);
      pressRelease("key_up", "key", BREL_EVT_KEY_DOWN, BREL_EVT_KEY_UP);
    } else if (verb == "key_every") {
      // The release follows one frame or step after the press, so with an interval of 1 it would
      // fall due together with the next press.
      if (!need(2) || !nums({{2, 1 << 20}, {0, 255}})) return fail("expected: key_every <n 2..> <code 0..255>");
      SRepeat r;
      r.next = frame;
      r.every = v[0];
      r.code = static_cast<uint8_t>(v[1]);
      (marks.empty() ? firstRepeats : marks.back().repeats).push_back(r);
      openRepeatLine = lineNo;
    } else if (verb == "mouse_move") {
      if (!need(2) || !nums({{-kCoord, kCoord}, {-kCoord, kCoord}})) return fail("expected: mouse_move <x> <y>");
      e.kind = BREL_EVT_MOUSE_MOVE;
      e.x = static_cast<int32_t>(v[0]);
      e.y = static_cast<int32_t>(v[1]);
      events().emplace(frame, e);
    } else if (verb == "mouse_down" || verb == "mouse_up" || verb == "click") {
      if (!need(3) || !nums({{0, 7}, {-kCoord, kCoord}, {-kCoord, kCoord}}))
        return fail("expected: " + verb + " <button 0..7> <x> <y>");
      e.code = static_cast<uint8_t>(v[0]);
      e.x = static_cast<int32_t>(v[1]);
      e.y = static_cast<int32_t>(v[2]);
      pressRelease("mouse_up", "click", BREL_EVT_MOUSE_BTN_DOWN, BREL_EVT_MOUSE_BTN_UP);
    } else if (verb == "wheel") {
      if (!need(3) || !nums({{-kCoord, kCoord}, {-kCoord, kCoord}, {-kCoord, kCoord}}))
        return fail("expected: wheel <delta> <x> <y>");
      e.kind = BREL_EVT_MOUSE_WHEEL;
      e.wheel = static_cast<int32_t>(v[0]);
      e.x = static_cast<int32_t>(v[1]);
      e.y = static_cast<int32_t>(v[2]);
      events().emplace(frame, e);
    } else if (verb == "joy_down" || verb == "joy_up") {
      if (!need(1) || !nums({{0, 175}})) return fail("expected: " + verb + " <button 0..175>");
      e.code = static_cast<uint8_t>(v[0]);
      pressRelease("joy_up", "", BREL_EVT_JOY_KEY_DOWN, BREL_EVT_JOY_KEY_UP);
    } else if (verb == "joy_axis") {
      if (!need(2) || !nums({{0, 1}, {-32768, 32767}})) return fail("expected: joy_axis <axis 0..1> <-32768..32767>");
      e.kind = BREL_EVT_JOY_AXIS;
      e.code = static_cast<uint8_t>(v[0]);
      e.x = static_cast<int32_t>(v[1]);
      events().emplace(frame, e);
    } else if (verb == "quit") {
      if (!need(0)) return fail("quit takes no argument");
      quits().push_back(frame);
    } else {
      return fail("unknown event \"" + verb + "\"");
    }
  }
  // Only reaching a mark clears the repeats, so a key_every after the last mark would never end.
  if (openRepeatLine != 0) {
    lineNo = openRepeatLine;
    return fail("key_every needs a mark after it");
  }
  // The search starts after the mark itself and takes the first match, so an or_mark can only move
  // the script forward.
  for (size_t i = 0; i < marks.size(); ++i)
    for (SMark::SOr& o : marks[i].ors) {
      for (size_t j = i + 1; j < marks.size() && o.target < 0; ++j)
        if (marks[j].text == o.text) o.target = static_cast<int>(j);
      lineNo = o.line;
      if (o.target < 0) return fail("or_mark names no later mark");
    }
  m_events = std::move(firstEvents);
  m_repeats = std::move(firstRepeats);
  m_quitFrames = std::move(firstQuits);
  m_marks = std::move(marks);
  m_stepEvents.clear();
  m_stepQuits.clear();
  m_nextMark = 0;
  // The first mark's wait is counted in frames even if it is a mark_steps, as no earlier mark has
  // set another clock.
  m_watchFrom = m_marks.empty() ? -1 : m_marks.front().frame;
  m_watchFromStep = -1;
  m_polledUpTo = -1;
  return true;
}

// The watch holds `this`, so it has to go before the object does.
BrelScriptedInputSource::~BrelScriptedInputSource() {
  if (m_watchingPrints) BREL_SetPrintWatch(nullptr);
}

void BrelScriptedInputSource::WatchPrints() {
  m_watchingPrints = true;
  BREL_SetPrintWatch([this](const std::string& line) { OnPrinted(line); });
}

void BrelScriptedInputSource::OnPrinted(const std::string& line) {
  const int w = m_watching.load();
  if (w < 0 || static_cast<size_t>(w) >= m_marks.size()) return;
  const SMark& m = m_marks[static_cast<size_t>(w)];
  int reached = -1;
  // The mark's own text is tried first, then its or_mark texts in file order; the first one found
  // decides where the script goes on.
  if (line.find(m.text) != std::string::npos) reached = w;
  for (size_t i = 0; i < m.ors.size() && reached < 0; ++i)
    if (line.find(m.ors[i].text) != std::string::npos) reached = m.ors[i].target;
  if (reached < 0) return;
  int expected = w;
  // Several threads may print matching lines at once; the exchange lets one of them win and closes
  // the wait for the rest. The step is stored before m_seen, because Poll reads m_seen first and
  // then relies on the step.
  if (m_watching.compare_exchange_strong(expected, -1)) {
    m_seenStep = BREL_MatchSteps();
    m_seen = reached;
  }
}

// An or_mark can make `index` larger than m_nextMark. The lines of the marks in between are then
// never added to the timed ones.
void BrelScriptedInputSource::ReachMark(size_t index, int64_t frame, int64_t step) {
  SMark& m = m_marks[index];
  // Not the mark's text: the line would meet a later mark of the same text.
  const int64_t from = m.steps ? step : frame;
  if (index > m_nextMark) BREL_Print("input script: marks %zu to %zu passed\n", m_nextMark + 1, index);
  BREL_Print("input script: mark %zu seen, its lines count from %s %lld\n", index + 1,
             m.steps ? "match step" : "frame", static_cast<long long>(from));
  auto& events = m.steps ? m_stepEvents : m_events;
  auto& quits = m.steps ? m_stepQuits : m_quitFrames;
  // For a mark seen on frame 200, its line for frame 5 lands on 205. A line for frame 0 lands on
  // the current frame and is still delivered, since Poll calls this before it collects events.
  for (const auto& [at, e] : m.events) events.emplace(from + at, e);
  for (int64_t q : m.quits) quits.push_back(from + q);
  // The mark ends the presses of the lines before it.
  m_repeats.clear();
  for (SRepeat r : m.repeats) {
    r.next += from;
    // The parser does not know a repeat's clock from its own line; it takes the mark's here.
    r.steps = m.steps;
    m_repeats.push_back(r);
  }
  m.events.clear();
  m.quits.clear();
  m.repeats.clear();
  m_nextMark = index + 1;
  m_watchFrom = m_watchFromStep = -1;
  // The mark just seen, not the next one, chooses the clock of the next wait: seen at 200 with the
  // next mark's frame 30, the wait opens at 230.
  if (m_nextMark < m_marks.size()) (m.steps ? m_watchFromStep : m_watchFrom) = from + m_marks[m_nextMark].frame;
}

void BrelScriptedInputSource::Poll(int64_t frame, std::vector<BrelInputEvent>& out) {
  const int64_t step = BREL_MatchSteps();
  // Compared with >= because steps can jump by several between polls. Both starts are then
  // cleared, so a wait opens once.
  if ((m_watchFrom >= 0 && frame >= m_watchFrom) || (m_watchFromStep >= 0 && step >= m_watchFromStep)) {
    m_watchFrom = m_watchFromStep = -1;
    m_watching = static_cast<int>(m_nextMark);
  }
  if (const int seen = m_seen.exchange(-1); seen >= 0) ReachMark(static_cast<size_t>(seen), frame, m_seenStep.load());
  // Matched by equality, so each frame has to be polled in turn. Delivered events stay in the map,
  // where LastFrame still needs them.
  auto range = m_events.equal_range(frame);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  // The earliest due step's lines; a quit due by step quits on this frame.
  if (!m_stepEvents.empty() && m_stepEvents.begin()->first <= step) {
    // With lines due at steps 10 and 11 and the count already at 14, this poll gives those of 10
    // and the next poll those of 11. They are erased because the test above would find them due
    // again.
    auto due = m_stepEvents.equal_range(m_stepEvents.begin()->first);
    for (auto it = due.first; it != due.second; ++it) out.push_back(it->second);
    m_stepEvents.erase(due.first, due.second);
  }
  // After the due lines, so a repeated key's release comes before its next press.
  for (SRepeat& r : m_repeats) {
    const int64_t now = r.steps ? step : frame;
    if (now < r.next) continue;
    BrelInputEvent e;
    e.kind = BREL_EVT_KEY_DOWN;
    e.code = r.code;
    out.push_back(e);
    e.kind = BREL_EVT_KEY_UP;
    // This poll's due lines have been taken already, so the release comes on a later poll even
    // when steps run ahead.
    if (r.steps)
      m_stepEvents.emplace(step + 1, e);
    else
      m_events.emplace(frame + 1, e);
    // Counted from now rather than from the missed time, so a late poll makes one press, not a
    // burst: every 3, due at 10 and polled at 14, the next is at 17.
    r.next = now + r.every;
  }
  for (auto it = m_stepQuits.begin(); it != m_stepQuits.end();) {
    if (*it <= step) {
      // WantsQuit knows only frames, so a quit due by step is turned into one on this frame.
      m_quitFrames.push_back(frame);
      it = m_stepQuits.erase(it);
    } else {
      ++it;
    }
  }
  if (frame > m_polledUpTo) m_polledUpTo = frame;
}

int64_t BrelScriptedInputSource::LastFrame() const {
  int64_t last = m_events.empty() ? -1 : m_events.rbegin()->first;
  for (int64_t q : m_quitFrames) last = std::max(last, q);
  return last;
}

bool BrelScriptedInputSource::Finished() const {
  // A mark not yet seen keeps the source unfinished even when no timed line is left. An empty
  // script is finished at once, as -1 >= -1.
  return m_nextMark >= m_marks.size() && m_stepEvents.empty() && m_stepQuits.empty() && m_polledUpTo >= LastFrame();
}

bool BrelScriptedInputSource::WantsQuit(int64_t frame) const {
  return std::find(m_quitFrames.begin(), m_quitFrames.end(), frame) != m_quitFrames.end();
}

// Leaves out the lines of marks not yet seen. Frame events still count after delivery, while step
// events drop out.
size_t BrelScriptedInputSource::EventCount() const { return m_events.size() + m_stepEvents.size(); }
