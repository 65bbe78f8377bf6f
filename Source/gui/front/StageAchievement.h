#pragma once
// The achievement screen (slot 27): one hint of the achievement table per
// page, for the current character's counters that lie in a hint's range.
// The menu bar builds the pages and announces them; the screen only pages.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"

class CStageAchievement : public CStage {
 public:
  CStageAchievement();
  void SetState(int state) override;
  void Update() override { RefreshPage(); }
  const char* GetName() override { return "gui_achievement"; }
  const char* GetLayoutFile() override;

  // Rebuilds the pages from the current character; the page count.
  int BuildPages();
  void Close();

  // The counter an achievement type looks at; false for a type no hint uses.
  static bool Statistic(const uint8_t* data, int32_t type, int32_t& out);

  int RequestedPage() const { return m_nRequestedPage; }
  int PageCount() const { return m_nPageCount; }
  const std::u16string* Page(int page) const;

 private:
  bool OnCloseKey(const BRELGUI::CEventArgs& e);
  bool OnPageUp(const BRELGUI::CEventArgs& e);
  bool OnPageDn(const BRELGUI::CEventArgs& e);
  void RefreshPage();

  std::vector<CMemberEventFunctor<CStageAchievement>> m_fns;
  int m_nRequestedPage = 1;
  int m_nShownPage = 0;
  int m_nPageCount = 0;
  std::map<uint32_t, std::u16string> m_pages;
};
