/*
 * Shows one text per page for the achievement hints whose range holds the current character's
 * counter. BuildPages walks the hint table, reads the counter through Statistic and stores the
 * finished texts under page numbers from 1. The page buttons change the requested number and
 * nothing else; RefreshPage, run by Update and SetState, compares it with the shown number and
 * redraws on a difference. BuildPages has to run before the screen opens, otherwise the old pages
 * stay.
 */
#include "gui/front/StageAchievement.h"

#include "data/AccountData.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/FrontClient.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/WidgetArgs.h"

namespace {

using BRELGUIX::CWidget;
using widget_args::Left;

constexpr int kSlot = 27;
constexpr int kTextBase = 29999;
constexpr size_t kMaxText = 999;

}  // namespace

CStageAchievement::CStageAchievement() {
  using H = bool (CStageAchievement::*)(const BRELGUI::CEventArgs&);
  static const std::pair<const char*, H> kHandlers[] = {{"Close", &CStageAchievement::OnCloseKey},
                                                        {"PageUp", &CStageAchievement::OnPageUp},
                                                        {"PageDn", &CStageAchievement::OnPageDn}};
  // Registration takes the address of an element, so the vector must not reallocate: the reserve
  // covers the whole handler table before the first address is handed out.
  m_fns.reserve(std::size(kHandlers));
  for (const auto& [key, handler] : kHandlers) {
    m_fns.emplace_back(this, handler);
    RegisterHandler(key, &m_fns.back());
  }
}

const char* CStageAchievement::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_achievement.xml";
  return m_strPath.c_str();
}

bool CStageAchievement::Statistic(const uint8_t* d, int32_t type, int32_t& out) {
  using namespace profile;
  size_t at = 0;
  // Types 2 to 6 and 11 to 15 are runs of consecutive 32-bit counters: type 4 reads kCareer + 8.
  // The other types have no common step and are listed singly.
  if (type >= 2 && type <= 6) {
    at = kCareer + 4 * static_cast<size_t>(type - 2);
  } else if (type >= 11 && type <= 15) {
    at = kGrades + 4 * static_cast<size_t>(type - 11);
  } else {
    switch (type) {
      case 0: at = kGoals; break;
      case 1: at = kAssists; break;
      case 7: at = kGames; break;
      case 8: at = kWins; break;
      case 9: at = kDraws; break;
      case 10: at = kLosses; break;
      case 16: at = kDisconnections; break;
      case 19: at = kManner; break;
      case 22: at = kBestAttacker; break;
      case 23: at = kBestDefender; break;
      case 24: at = kBestAssistant; break;
      case 25: at = kBestPlayer; break;
      case 28: at = kCareerLast; break;
      case 29: at = kExperience; break;
      default: return false;
    }
  }
  out = I32(d, at);
  return true;
}

int CStageAchievement::BuildPages() {
  // Requested 1 against shown 0 makes the next RefreshPage draw, even if page 1 was on the screen
  // before.
  m_nRequestedPage = 1;
  m_nShownPage = 0;
  m_nPageCount = 0;
  m_pages.clear();
  const SCharacterRecord* c = FrontClient()->Character();
  if (!c) return 0;
  for (const auto& [id, tip] : FrontClient()->AchieveTips()) {
    int32_t value = 0;
    if (!Statistic(c->m_aData, tip.type, value) || value < tip.min || value > tip.max) continue;
    const std::u16string text = GuiServices().GetResString(id + kTextBase);
    // A nonzero Value is a goal, and the text receives the distance to it: Value 10 with a counter
    // of 7 inserts 3. The subtraction is done in 64 bits, so extreme values do not overflow.
    std::u16string page =
        tip.Value != 0 ? FormatLocalized(text, {static_cast<int64_t>(tip.Value) - value}) : text;
    if (page.size() > kMaxText) page.resize(kMaxText);
    m_pages[static_cast<uint32_t>(++m_nPageCount)] = std::move(page);
  }
  return m_nPageCount;
}

const std::u16string* CStageAchievement::Page(int page) const {
  auto it = m_pages.find(static_cast<uint32_t>(page));
  return it == m_pages.end() ? nullptr : &it->second;
}

void CStageAchievement::SetState(int state) {
  CStage::SetState(state);
  SetWidgetChildrenVisible("gui_achievement", true);
  CWidget("gui_achievement").Rise();
  BRELGUIX::CMultiLineEditboxWidget("gui_achievement_systemmail_text").SetReadOnly(true);
  RefreshPage();
}

void CStageAchievement::RefreshPage() {
  if (m_nShownPage == m_nRequestedPage) return;
  m_nShownPage = m_nRequestedPage;
  CWidget left("gui_achievement_systemmail_arrow_l"), right("gui_achievement_systemmail_arrow_r");
  CWidget text("gui_achievement_systemmail_text"), counter("gui_achievement_systemmail_page");
  if (m_nPageCount <= 0) {
    left.SetEnabled(false);
    right.SetEnabled(false);
    text.SetTextW(u"");
    counter.SetTextW(u"");
    return;
  }
  // The arrow that would lead out of 1..count is switched off here; the button handlers do not
  // look at the range.
  left.SetEnabled(m_nShownPage != 1);
  right.SetEnabled(m_nShownPage != m_nPageCount);
  const std::u16string* page = Page(m_nShownPage);
  text.SetTextW(page ? *page : std::u16string());
  counter.SetText((std::to_string(m_nShownPage) + "/" + std::to_string(m_nPageCount)).c_str());
}

void CStageAchievement::Close() {
  SetWidgetChildrenVisible("gui_achievement", false);
  if (!g_pGUISystem) return;
  g_pGUISystem->SetStageFlag(kSlot, false);
  g_pGUISystem->RefreshStages();
}

bool CStageAchievement::OnCloseKey(const BRELGUI::CEventArgs& e) {
  if (Left(e)) Close();
  return true;
}

bool CStageAchievement::OnPageUp(const BRELGUI::CEventArgs& e) {
  if (Left(e)) --m_nRequestedPage;
  return true;
}

bool CStageAchievement::OnPageDn(const BRELGUI::CEventArgs& e) {
  if (Left(e)) ++m_nRequestedPage;
  return true;
}
