#pragma once
// The game client's flags that the rest of the game reads (the login
// dialog, the GUI state, the loading state, the single-player room and the
// game modes), kept apart so that the handler classes can change them
// without the client object. The game client derives from it, so every flag
// stays a member of the client.
#include <cstdint>
#include <limits>

// Seconds from the wire as frames of the client's 30-frame countdowns: a
// value past what a 32-bit countdown holds keeps the countdown's limit.
inline int32_t SecondsToFrames(int64_t seconds) {
  constexpr int64_t kFramesPerSecond = 30;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  if (seconds > kMax / kFramesPerSecond) return static_cast<int32_t>(kMax);
  if (seconds < kMin / kFramesPerSecond) return static_cast<int32_t>(kMin);
  return static_cast<int32_t>(seconds * kFramesPerSecond);
}

struct SGameClientFlags {
  uint8_t m_bGameReady = 0;     // the GUI exists; before, results go to the login dialog
  uint8_t m_bLoginEnded = 0;    // the login attempt ended without success
  uint8_t m_bLoginQueued = 0;   // the server queued the login
  uint8_t m_bDisconnected = 0;  // a disconnect was reported
  int32_t m_nDisconnectKind = 0;  // 0 connection closed, 1 closed by a message error
  int32_t m_nOnlineFrames = 0;
  int32_t m_nOnlineFramesAtLogin = 0;
  int64_t m_llLoginCounter = 0;
  int32_t m_nPendingRequests = 0;
  int32_t m_nInitialDataCount = 0;
  uint8_t m_bCharacterDataReceived = 0;
  uint8_t m_bQuestRecordReceived = 0;
};
