#pragma once
// The chat panel, global panel 0. This form carries what the GUI framework
// and the match modes use of it: its layout, the input flags and the two
// small operations; the chat itself comes with the community screens.
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelWString.h"
#include "gui/GlobalPanel.h"

// One line of chat output.
struct SChatLine {
  // A line as it arrives: lives 90 display ticks.
  explicit SChatLine(const BrelWString& t) : text(t), value(90), link(nullptr) {}
  // A line of a rebuilt list, with its two link values.
  SChatLine(const BrelWString& t, int32_t v, void* p) : text(t), value(v), link(p) {}
  BrelWString text;
  int32_t value;
  void* link;
};

class CChatPanel : public CGlobalPanel {
 public:
  CChatPanel();
  ~CChatPanel() override;
  const char* GetLayoutFile() override;
  const char* GetName() override { return "gui_chatting"; }

  // Only while input is pending: both input-active flags := on, pending := false.
  void ActivateInput(bool on);
  // The emotion icon under the mouse (page * 30 + index + 1), -1 for none.
  int GetHoverEmotionNumber() const { return m_nHoverEmotion; }
  void ClearOutput();
  void SendChat(int kind, const std::u16string& text, int byteLength, const std::vector<int32_t>* idsByTeam);
  void AddOutputLine(const BrelWString& text) { m_lines.emplace_back(text); }
  size_t GetOutputLineCount() const { return m_lines.size(); }

  bool m_bInputPending = false;
  bool m_bInputActive = false;
  bool m_bInputActive2 = false;
  int m_nHoverEmotion = -1;

 private:
  std::vector<SChatLine> m_lines;
};
