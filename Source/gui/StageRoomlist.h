#pragma once
// The room list (slot 3). Not built yet: an empty screen with its layout
// root "gui_roomlist".
#include <cstdint>
#include <string>
#include <vector>

#include "gui/EmptyStage.h"

class CStageRoomlist : public CEmptyStage {
 public:
  CStageRoomlist() : CEmptyStage(3, "roomlist", "CStageRoomlist") {}
  // One room of a page: its name, map and mode.
  struct SRoomRecord {
    std::u16string name;
    uint16_t mapId = 0;
    uint16_t mode = 0;
  };
  // The page on show (room tooltips read its rows).
  const SRoomRecord* GetRoomOfRow(int row) const {
    if (m_nCurrentPage < 0 || static_cast<size_t>(m_nCurrentPage) >= m_pages.size() || row < 0) return nullptr;
    const auto& page = m_pages[static_cast<size_t>(m_nCurrentPage)];
    return static_cast<size_t>(row) < page.size() ? &page[static_cast<size_t>(row)] : nullptr;
  }
  int m_nCurrentPage = 0;
  std::vector<std::vector<SRoomRecord>> m_pages;
};
