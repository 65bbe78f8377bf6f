#pragma once
// The club screen (slot 20). Not built yet: an empty screen with its layout
// root "gui_club". It already keeps the list of all clubs as the server
// sends it (188-byte rows), because player emblems and names of other
// screens are looked up in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/EmptyStage.h"

struct SClubListRow {
  static constexpr size_t kSize = 188;
  int32_t clubId = 0;
  std::u16string name;
  int32_t emblem = 0;  // front icon item id in the high 16 bits, back in the low
};

class CStageClub : public CEmptyStage {
 public:
  CStageClub() : CEmptyStage(20, "club", "CStageClub") {}

  // Replaces the list of all clubs by `count` rows read from `rows` (at
  // most `size` bytes); rows past the end are not read.
  void OnMSG_GuildList(uint32_t count, const uint8_t* rows, size_t size);
  // The first row with that id; 0 / empty when none has it.
  int32_t GetClubEmblem(int32_t clubId) const;
  std::u16string GetClubName(int32_t clubId) const;
  const std::vector<SClubListRow>& AllClubs() const { return m_allClubs; }

 private:
  const SClubListRow* Find(int32_t clubId) const;
  std::vector<SClubListRow> m_allClubs;
};
