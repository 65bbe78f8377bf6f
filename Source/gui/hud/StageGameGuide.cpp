/*
 * Runs one coaching guide at a time, as a panel, a label or a middle guide, and times it in calls
 * of Update. Reported events go through OnGameEvent, which adds them up and tests the table rules,
 * while UpdateHalfTime draws from a list during the break; both hand their choice to Start.
 * m_guide holds the running id, with 0 for a free slot, and m_kind decides which update method
 * moves m_frame and m_step on. Init fills the tables, and the row of a running guide must stay in
 * them until it ends, because each update looks it up again.
 */
#include "gui/hud/StageGameGuide.h"

#include <algorithm>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Platform/TextConvert.h"
#include "gui/StageWidgets.h"
#include "gui/GuiServices.h"

using namespace stagewidgets;

namespace {

std::u16string Res(int id) { return GuiServices().GetResString(id); }

// A step stays at least one frame: a Delay of 0 would never end.
int32_t AtLeastOne(int32_t delay) { return delay < 1 ? 1 : delay; }

}  // namespace

CStageGameGuide::CStageGameGuide(ICoopGuideHost& host, std::string folder) : m_host(host), m_folder(std::move(folder)) {}

// The path is kept in a member because the returned pointer has to stay valid after the call.
const char* CStageGameGuide::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Coop/gui_layout_game_guide.xml";
  return m_strPath.c_str();
}

void CStageGameGuide::SetState(int state) {
  CStage::SetState(state);
  BRELGUIX::CWidget(GetName()).SetAlwaysOnTop(true);
}

void CStageGameGuide::Init() {
  CStage::Init();
  m_tables.Load(m_folder, [this](int k) { return m_host.Statistic(k); });
  BREL_Print("coop guide: %zu rules, %zu panels, %zu middle guides, %zu labels, %zu half-time guides from %s\n",
             m_tables.rules.size(), m_tables.panels.size(), m_tables.middles.size(), m_tables.labels.size(),
             m_tables.half.size(), m_folder.c_str());
  Visible("gui_coop_right_guide", false);
  Visible("gui_coop_middle_guide", false);
  ShowControlLabel();
}

int CStageGameGuide::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (e.code == 16) {
    ++m_labelCounter;
    ShowControlLabel();
  } else if (e.code == 18) {
    SkipGuide();
  }
  return 1;
}

// The counter only grows and is folded into the positions of the current control type: with type
// 1, counter 5 gives 5 % 3 = 2. An unknown type has one position, so the result is 0.
int32_t CStageGameGuide::ControlLabelIndex() const {
  static const int32_t kCounts[3] = {3, 3, 1};
  const int32_t type = m_host.ControlType();
  const int32_t n = type >= 0 && type <= 2 ? kCounts[type] : 1;
  return m_labelCounter % n;
}

void CStageGameGuide::ShowControlLabel() {
  static const char* const kImages[2][2] = {{"set:coop_02 image:bg_0", "set:coop_03 image:bg_1"},
                                            {"set:coop_04 image:bg_2", "set:coop_03 image:bg_1"}};
  const int32_t type = m_host.ControlType();
  const int32_t index = ControlLabelIndex();
  // Position 0 means no hint, so the images begin at index - 1: type 0 at position 2 takes
  // kImages[0][1]. The type test also keeps the array access in range.
  if (index == 0 || type < 0 || type > 1) {
    Visible("gui_coop_left_guide_label", false);
    return;
  }
  Image("gui_coop_left_guide_label", kImages[type][index - 1]);
  Visible("gui_coop_left_guide_label", true);
}

void CStageGameGuide::OnGameEvent(int32_t code, int32_t amount) {
  if (code < 0 || code > 30) return;
  // Counting comes before the test for a running guide, so events reported meanwhile still raise
  // the totals that later rules see. A code such as 20 is not counted, but its rules are still
  // tested, against a counter of 0.
  if ((code >= 1 && code <= 18) || (code >= 25 && code <= 30)) m_counters[code] += amount;
  if (m_guide != 0 || m_host.InHalfTimeBreak()) return;
  const int32_t control = m_host.ControlType();
  for (auto& [index, rule] : m_tables.rules) {
    if (rule.Event != code || rule.Oper != control) continue;
    // The roll is 1 to 100, so a Ratio of 30 passes on 1 to 30. As unsigned, a negative Ratio
    // becomes huge and passes every roll.
    if (static_cast<uint32_t>(m_host.Rand() % 100 + 1) > static_cast<uint32_t>(rule.Ratio)) continue;
    int level = -1;
    // Takes the highest level whose threshold is reached: with Range 5, 10, 20 and a counter of
    // 12, level 2 fails and level 1 is chosen. Below all three the rule does not apply.
    for (int n = 2; n >= 0 && level < 0; --n)
      if (m_counters[code] >= rule.Range[n]) level = n;
    if (level < 0 || rule.Times == 0) continue;
    for (int i = 0; i < rule.ContentCount; ++i) {
      // Each content gets a roll of its own, in table order, and the first to pass is taken, so
      // the ratios are not shares of one hundred. Times goes down even if the chosen guide turns
      // out to be missing.
      if (m_host.Rand() % 100 + 1 > rule.ContentRatio[i][level]) continue;
      --rule.Times;
      if (Start(rule.ContentType[i], rule.ContentIndex[i])) return;
      break;  // the chosen guide is missing: the next rule
    }
  }
}

// The id is stored before the show method runs, since PresentLabelStep looks its row up through
// m_guide. A show method that finds no usable row clears m_guide again, which is how failure
// reaches the caller.
bool CStageGameGuide::Start(int32_t kind, int32_t id) {
  m_kind = kind;
  m_guide = id;
  switch (kind) {
    case kPanel: ShowPanel(id); break;
    case kLabel: ShowLabel(id); break;
    default: ShowMiddle(id); break;
  }
  return m_guide != 0;
}

void CStageGameGuide::EndGuide() { m_guide = 0; }

void CStageGameGuide::ShowPanel(int32_t id) {
  auto it = m_tables.panels.find(id);
  if (it == m_tables.panels.end() || it->second.StepCount == 0) return EndGuide();
  const SCoopGui& g = it->second;
  // UpdatePanel tests m_frame first and raises it afterwards, so starting at 1 makes a step last
  // Delay calls: with Delay 3 the tests see 1, 2 and 3, and the third moves on.
  m_frame = 1;
  m_step = 0;
  BRELGUIX::CWidget("gui_coop_tital").SetTextW(Res(g.Title));
  BREL_Print("coop guide: panel %d \"%s\" shown\n", id, yb::Utf16ToUtf8(Res(g.Title)).c_str());
  Image("gui_coop_bg_0", g.Color);
  BRELGUIX::CWidget("gui_coop_text").SetTextW(Res(g.Content[0]));
  Image("gui_coop_pic", g.Pic[0]);
  Visible("gui_coop_right_guide", true);
  // The goal broadcast's right panel gives way to this one; UpdatePanel shows it again when the
  // guide ends.
  Visible("game_broadcast_right", false);
}

void CStageGameGuide::UpdatePanel() {
  if (m_guide == 0 || m_kind != kPanel) return;
  const SCoopGui& g = m_tables.panels.at(m_guide);
  if (m_frame >= g.Delay[m_step]) {
    if (m_step < g.StepCount - 1) {
      ++m_step;
      // 0 and not 1, because the increment at the end of this call still follows.
      m_frame = 0;
      BRELGUIX::CWidget("gui_coop_text").SetTextW(Res(g.Content[m_step]));
      Image("gui_coop_pic", g.Pic[m_step]);
    } else {
      EndGuide();
      Visible("gui_coop_right_guide", false);
      Visible("game_broadcast_right", true);
    }
  }
  ++m_frame;
}

void CStageGameGuide::ShowMiddle(int32_t id) {
  auto it = m_tables.middles.find(id);
  if (it == m_tables.middles.end()) return EndGuide();
  m_frame = 1;
  m_step = 0;
  BREL_Print("coop guide: middle guide %d shown\n", id);
  Image("gui_coop_middle_text_bg", it->second.TextPic);
  Image("gui_coop_middle_pic", it->second.Pic);
  Visible("gui_coop_middle_guide", true);
  m_host.ShowIndicator0(false);
}

void CStageGameGuide::UpdateMiddle() {
  if (m_guide == 0 || m_kind != kMiddle) return;
  if (m_frame >= m_tables.middles.at(m_guide).Delay) {
    EndGuide();
    Visible("gui_coop_middle_guide", false);
    m_host.ShowIndicator0(true);
  }
  ++m_frame;
}

void CStageGameGuide::ShowLabel(int32_t id) {
  auto it = m_tables.labels.find(id);
  if (it == m_tables.labels.end() || it->second.StepCount == 0) return EndGuide();
  m_frame = 1;
  m_step = 0;
  m_host.ShowPlayerMarks(false);
  PresentLabelStep();
}

void CStageGameGuide::PresentLabelStep() {
  const SCoopLabel& l = m_tables.labels.at(m_guide);
  if (l.Type[m_step] == 1) {
    auto it = m_tables.anims.find(l.Content[m_step]);
    static const SButtonAnim kNone;
    // An unknown animation falls back to an empty static one, so m_anim is never null for this
    // step type. UpdateLabel takes a null m_anim to mean a text step.
    m_anim = it == m_tables.anims.end() ? &kNone : &it->second;
    m_animStep = 0;
    m_animLeft = AtLeastOne(m_anim->Delay[0]);
    m_animDone = false;
    m_host.ShowButtonFrame(*m_anim, 0);
    return;
  }
  m_anim = nullptr;
  std::u16string t = Res(std::atoi(l.Content[m_step].c_str()));
  BREL_Print("coop guide: label %d says \"%s\"\n", m_guide, yb::Utf16ToUtf8(t).c_str());
  m_host.Say(t, l.Delay[m_step]);
}

void CStageGameGuide::UpdateLabel() {
  if (m_guide == 0 || m_kind != kLabel) return;
  const SCoopLabel& l = m_tables.labels.at(m_guide);
  if (m_anim) {
    // A finished animation starts over on the next call, so it loops for as long as the label step
    // lasts. In between, the bubble is hidden for one update.
    if (m_animDone) {
      m_animStep = 0;
      m_animLeft = AtLeastOne(m_anim->Delay[0]);
      m_animDone = false;
      m_host.ShowButtonFrame(*m_anim, 0);
    }
    if (--m_animLeft <= 0) {
      if (m_animStep + 1 < m_anim->StepCount) {
        ++m_animStep;
        m_animLeft = AtLeastOne(m_anim->Delay[m_animStep]);
        m_host.ShowButtonFrame(*m_anim, m_animStep);
      } else {
        m_animDone = true;
        m_host.HideSpeechBubble();
      }
    }
  }
  // The label step has its own clock, apart from the animation's, and may cut the animation off at
  // any frame.
  if (m_frame >= l.Delay[m_step]) {
    if (m_step < l.StepCount - 1) {
      ++m_step;
      m_frame = 0;
      PresentLabelStep();
    } else {
      EndGuide();
      m_anim = nullptr;
      m_host.HideSpeechBubble();
      m_host.ShowPlayerMarks(true);
    }
  }
  ++m_frame;
}

void CStageGameGuide::UpdateHalfTime() {
  if (!m_host.InHalfTimeBreak()) return;
  // Draws are made only while the slot is free and the count is within 60 to 540. The returns
  // below skip the increment, so the count stands still while a fitting row is sought and runs on
  // while a guide shows.
  if (m_guide == 0 && m_halfFrames >= 60 && m_halfFrames <= 540) {
    if (m_tables.half.empty()) return;
    const size_t pick = static_cast<size_t>(m_host.Rand()) % m_tables.half.size();
    // Copied, because the erase below would leave a reference dangling. A row for another control
    // type stays in the list, and the next update draws afresh.
    const SHalfGuide row = m_tables.half[pick];
    if (row.Oper != m_host.ControlType()) return;
    m_tables.half.erase(m_tables.half.begin() + static_cast<std::ptrdiff_t>(pick));
    // A row of an unknown kind starts nothing and leaves the slot free.
    if (row.Type >= kPanel && row.Type <= kMiddle) Start(row.Type, row.Content);
    return;
  }
  ++m_halfFrames;
}

// Jumps to the last step with its time already up, so the next update takes the normal ending path
// and restores the widgets that the guide had hidden. Ending it here would bypass that.
void CStageGameGuide::SkipGuide() {
  if (!m_host.InHalfTimeBreak() || m_guide == 0) return;
  m_frame = 99999999;
  if (m_kind == kPanel)
    m_step = std::max(0, m_tables.panels.at(m_guide).StepCount - 1);
  else if (m_kind == kLabel)
    m_step = std::max(0, m_tables.labels.at(m_guide).StepCount - 1);
  else
    m_step = 0;
}

// The half-time draw runs first, so a guide it starts has its first frame counted in this same
// call.
void CStageGameGuide::Update() {
  UpdateHalfTime();
  UpdatePanel();
  UpdateMiddle();
  UpdateLabel();
}
