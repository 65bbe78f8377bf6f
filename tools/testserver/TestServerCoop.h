#pragma once
// The computer players of the test server's co-op rooms (modes 16 to 20):
// which AI positions a mode fills, where they and the people stand in the
// room, the list indices they may take (the shipped AI list's keys) and the
// records the AI messages carry.
#include <cstdint>
#include <string>
#include <vector>

namespace testserver_coop {

// AI ids of a room's computer players: this base plus the AI position.
constexpr uint32_t kComputerIdBase = 0x7D000000;

// One computer player as the AI messages carry it: {id, list index (0 not
// chosen yet), AI position}, 8 bytes.
struct SComputer {
  uint32_t id = 0;
  uint16_t listIndex = 0;
  uint16_t aiPosition = 0;
  bool operator==(const SComputer&) const = default;
};

// Refusals of a change (0x8084), told as 0x808e {operation 1, code}.
enum ChangeError : uint16_t { kChangeOk = 0, kNotCaptain = 1, kUnknownComputer = 2, kUnknownIndex = 3, kOtherRoom = 4 };
constexpr uint16_t kOperationChange = 1;

bool IsCoopMode(int mode);
// The room position of an AI position in a mode; -1 where the mode has none.
int RoomPosition(int mode, int aiPosition);
// The room position of the n-th person's seat in a mode (the people stand
// where no computer player does); -1 past the mode's seats.
int PersonPosition(int mode, int n);
// Room positions a match of the mode fills: its people's and its computer
// players'.
int MatchSeats(int mode);
// The computer players a mode puts into a room, none chosen yet.
std::vector<SComputer> ComputersOf(int mode);

std::vector<uint8_t> EntryBytes(const SComputer& c);
// 0x808f {count, mode, entries}.
std::vector<uint8_t> InfoBody(int mode, const std::vector<SComputer>& computers);

// The captain's change {room, AI id, list index, AI position} checked
// against the room's computer players and the list's indices.
struct SChange {
  uint32_t room = 0;
  uint32_t id = 0;
  uint16_t listIndex = 0;
  uint16_t aiPosition = 0;
};
// 0x8084: 4 not read, 4 player, 8 room, 12 AI id, 16 AI position, 18 index.
bool ReadChange(const uint8_t* body, uint32_t length, SChange& out);
ChangeError ApplyChange(std::vector<SComputer>& computers, const SChange& change, uint32_t room, bool captain,
                        const std::vector<int32_t>& listIndices);

// A room's computer players after its mode changed: those the new mode has
// no place for leave, the ones it adds join with the first list index no
// other takes (0 when none is left).
struct SModeChange {
  std::vector<SComputer> left;
  std::vector<SComputer> joined;
};
SModeChange ChangeMode(std::vector<SComputer>& computers, int mode, const std::vector<int32_t>& listIndices);

// The keys of an AI list file (AI_List.xml), ascending; empty when it does
// not read.
std::vector<int32_t> LoadListIndices(const std::string& path);

}  // namespace testserver_coop
