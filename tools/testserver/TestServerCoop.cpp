/*
 * Two tables indexed by mode minus 16 say who stands where in a co-op room; the lookups, the seat
 * count and the computer player lists come from them. ComputersOf builds a starting list,
 * ApplyChange edits one entry in place and ChangeMode refits the list to another mode. No state is
 * kept here: the caller owns the list and passes in the allowed indices.
 */
#include "TestServerCoop.h"

#include <algorithm>
#include <map>

#include "Platform/ByteOrder.h"
#include "data/QuestTables.h"

namespace testserver_coop {
namespace {

// Room position of each AI position, modes 16 to 20.
constexpr int kLayout[5][6] = {{-1, -1, 1, -1, -1, -1},
                               {-1, -1, 1, 3, -1, -1},
                               {-1, -1, 2, 3, -1, -1},
                               {-1, -1, -1, 1, 3, 5},
                               {-1, 2, 4, 1, 3, 5}};
// The people's room positions in seat order (-1 ends), the inverse of the
// client's seat mapping of a move request.
constexpr int kPeople[5][3] = {{0, 2, -1}, {0, 2, -1}, {0, 1, -1}, {0, 2, 4}, {0, -1, -1}};

}  // namespace

bool IsCoopMode(int mode) { return mode >= 16 && mode <= 20; }

int RoomPosition(int mode, int aiPosition) {
  if (!IsCoopMode(mode) || aiPosition < 0 || aiPosition > 5) return -1;
  return kLayout[mode - 16][aiPosition];
}

int PersonPosition(int mode, int n) {
  if (!IsCoopMode(mode) || n < 0 || n > 2) return -1;
  return kPeople[mode - 16][n];
}

// Counts a position once if either table names it: in mode 17 computer players hold 1 and 3,
// people 0 and 2, so 4.
int MatchSeats(int mode) {
  if (!IsCoopMode(mode)) return 0;
  int seats = 0;
  for (int p = 0; p < 6; ++p) {
    bool used = false;
    for (int a = 0; a < 6; ++a) used = used || kLayout[mode - 16][a] == p;
    for (int n = 0; n < 3; ++n) used = used || kPeople[mode - 16][n] == p;
    seats += used;
  }
  return seats;
}

std::vector<SComputer> ComputersOf(int mode) {
  std::vector<SComputer> out;
  for (int a = 0; a < 6; ++a)
    if (RoomPosition(mode, a) >= 0) out.push_back({kComputerIdBase + static_cast<uint32_t>(a), 0, static_cast<uint16_t>(a)});
  return out;
}

std::vector<uint8_t> EntryBytes(const SComputer& c) {
  std::vector<uint8_t> b(8);
  yb::StoreLE<uint32_t>(b.data(), c.id);
  yb::StoreLE<uint16_t>(b.data() + 4, c.listIndex);
  yb::StoreLE<uint16_t>(b.data() + 6, c.aiPosition);
  return b;
}

// The header's first four bytes stay zero; mode 20 with its five computer players gives 8 + 5 * 8
// = 48 bytes.
std::vector<uint8_t> InfoBody(int mode, const std::vector<SComputer>& computers) {
  std::vector<uint8_t> b(8, 0);
  yb::StoreLE<uint16_t>(b.data() + 4, static_cast<uint16_t>(computers.size()));
  yb::StoreLE<uint16_t>(b.data() + 6, static_cast<uint16_t>(mode));
  for (const SComputer& c : computers) {
    const std::vector<uint8_t> e = EntryBytes(c);
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

// The last field ends at byte 20; longer bodies pass, and out is untouched on failure. AI position
// precedes the index here, the reverse of EntryBytes.
bool ReadChange(const uint8_t* body, uint32_t length, SChange& out) {
  if (!body || length < 20) return false;
  out.room = yb::LoadLE<uint32_t>(body + 8);
  out.id = yb::LoadLE<uint32_t>(body + 12);
  out.aiPosition = yb::LoadLE<uint16_t>(body + 16);
  out.listIndex = yb::LoadLE<uint16_t>(body + 18);
  return true;
}

// Every check returns before the only write, so a refused change leaves the list as it was.
ChangeError ApplyChange(std::vector<SComputer>& computers, const SChange& change, uint32_t room, bool captain,
                        const std::vector<int32_t>& listIndices) {
  if (change.room != room) return kOtherRoom;
  if (!captain) return kNotCaptain;
  auto it = std::find_if(computers.begin(), computers.end(), [&](const SComputer& c) {
    return c.id == change.id && c.aiPosition == change.aiPosition;
  });
  if (it == computers.end()) return kUnknownComputer;
  if (std::find(listIndices.begin(), listIndices.end(), static_cast<int32_t>(change.listIndex)) == listIndices.end())
    return kUnknownIndex;
  it->listIndex = change.listIndex;
  return kChangeOk;
}

SModeChange ChangeMode(std::vector<SComputer>& computers, int mode, const std::vector<int32_t>& listIndices) {
  SModeChange out;
  std::vector<SComputer> kept;
  // Those who stay keep their index even if their room position moves.
  for (const SComputer& c : computers) (RoomPosition(mode, c.aiPosition) >= 0 ? kept : out.left).push_back(c);
  for (SComputer c : ComputersOf(mode)) {
    if (std::any_of(kept.begin(), kept.end(), [&](const SComputer& k) { return k.id == c.id; })) continue;
    for (int32_t index : listIndices) {
      // kept includes earlier newcomers, so no two are given the same key. With AI position 2 on
      // index 1 and keys 1, 2, 3, going from mode 16 to 17 gives the newcomer 2.
      const bool taken = std::any_of(kept.begin(), kept.end(), [&](const SComputer& k) { return k.listIndex == index; });
      // Zero means not chosen and the field has 16 bits, so other keys are passed over.
      if (!taken && index > 0 && index <= 0xFFFF) {
        c.listIndex = static_cast<uint16_t>(index);
        break;
      }
    }
    kept.push_back(c);
    out.joined.push_back(c);
  }
  // Newcomers were appended: from mode 16 to 20, AI position 1 would otherwise follow 2.
  std::sort(kept.begin(), kept.end(), [](const SComputer& a, const SComputer& b) { return a.aiPosition < b.aiPosition; });
  computers = kept;
  return out;
}

std::vector<int32_t> LoadListIndices(const std::string& path) {
  std::map<int32_t, SAIListInfo> list;
  std::vector<int32_t> keys;
  if (!LoadAIList(path, list)) return keys;
  for (const auto& [key, entry] : list) keys.push_back(key);
  return keys;
}

}  // namespace testserver_coop
