#pragma once
// The frame clock of a server-paced match: how many frame markers a tick's
// bundle adds of its own. A client sends its frame markers only behind a
// command (a batch of markers alone stays home), so without input the
// server's clock is what keeps the match running.
#include <cstddef>
#include <cstdint>

class CFrameClock {
 public:
  // The clock follows the wall clock at framesPerSecond from nowMs, and
  // the frames the members sent count towards it: a one-person match runs
  // as many frames a second as its client steps, however short the tick.
  void Start(int64_t nowMs, int framesPerSecond);
  // The clock's frames for the tick at nowMs, given the most frame markers
  // one member's commands of the tick carry (the clients pad the others to
  // that many). A client takes no more than its pack frames (3 unless
  // configured) of one member from a bundle: the markers past that are no
  // frames, and the clock's own go to that member within the same limit.
  int TickFrames(int64_t nowMs, int memberFrames);
  static constexpr int kMostPerBundle = 3;

 private:
  int64_t m_startMs = 0;
  int64_t m_given = 0;
  int m_rate = 0;
};

// The frame markers (command 0) in a run of room commands {number, length,
// data}; a command whose length byte is below 2 or runs past the end ends
// the count.
int CountFrameMarkers(const uint8_t* commands, size_t size);
