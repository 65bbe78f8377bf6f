#pragma once
// Decoders of the game's community replies (mail, friend data and every
// club reply), from the payload bytes through the bounds-checked body
// reader to the community handlers or the club screen. The chat, notice and
// relation messages below 0x8000 are the base library's: its own decoders
// deliver them to the same handlers.
#include <cstdint>
#include <string>

class CCommunityHandlers;

class CCommunityMessages {
 public:
  static constexpr uint32_t kTextBufferChars = 1024;

  // Decodes the payload of message `id` and calls its handler (club replies
  // go to the club screen while the GUI system exists). False for an id
  // that is not one of these or a payload that does not hold its fields
  // (logged; nothing is called).
  static bool Dispatch(uint16_t id, const uint8_t* body, uint32_t length, CCommunityHandlers& handlers);

  // An OLE date as the club command list shows it: "%d-%d-%d %d:%d:%d"
  // (year, month, day, hour, minute, second); "0-0-0 0:0:0" for a value
  // that is no date.
  static std::string FormatCommandTime(double date);
};
