/*
 * Keeps the latest club list received and answers emblem and name lookups from it. Each list
 * message replaces the whole list; lookups scan it in order, and an unknown club gives 0 or an
 * empty name.
 */
#include "gui/StageClub.h"

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"

void CStageClub::OnMSG_GuildList(uint32_t count, const uint8_t* rows, size_t size) {
  m_allClubs.clear();
  const size_t whole = rows ? size / SClubListRow::kSize : 0;
  if (count > whole) {
    BREL_Print(1, "Club list: %u rows announced, %zu present; the rest is not read\n", count, whole);
    count = static_cast<uint32_t>(whole);
  }
  m_allClubs.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = rows + static_cast<size_t>(i) * SClubListRow::kSize;
    SClubListRow row;
    row.clubId = yb::LoadLE<int32_t>(r);
    // The name field: 32 UTF-16 units at +4, cut at the first zero.
    for (size_t c = 0; c < 32; ++c) {
      const char16_t ch = yb::LoadLE<uint16_t>(r + 4 + 2 * c);
      if (ch == 0) break;
      row.name.push_back(ch);
    }
    // The name fills bytes 4 to 67 of the row; bytes 68 to 71 are passed over unread.
    row.emblem = yb::LoadLE<int32_t>(r + 72);
    m_allClubs.push_back(std::move(row));
  }
}

// The pointer goes stale at the next OnMSG_GuildList, which refills the list; of duplicate ids the
// first row wins.
const SClubListRow* CStageClub::Find(int32_t clubId) const {
  for (const SClubListRow& row : m_allClubs)
    if (row.clubId == clubId) return &row;
  return nullptr;
}

int32_t CStageClub::GetClubEmblem(int32_t clubId) const {
  const SClubListRow* row = Find(clubId);
  return row ? row->emblem : 0;
}

std::u16string CStageClub::GetClubName(int32_t clubId) const {
  const SClubListRow* row = Find(clubId);
  return row ? row->name : std::u16string();
}
