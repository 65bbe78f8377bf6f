#pragma once
// The coop guide "gui_game_guide": coaches the local player in coop
// matches with a panel guide at the right, a label guide over the player
// (texts and button animations) and a middle guide, chosen by the guide
// tables from the events the players report and, in the half-time break,
// drawn from the half-time list. At most one guide shows at a time; Q
// cycles the control hint, E skips a guide in the break.
#include <cstdint>
#include <string>

#include "Engine/gui/GuiEvents.h"
#include "gui/hud/CoopGuideTables.h"
#include "gui/Stage.h"

// What the guide needs of the match and the local player.
class ICoopGuideHost {
 public:
  virtual ~ICoopGuideHost() = default;
  virtual int32_t ControlType() = 0;   // game option 0
  virtual bool InHalfTimeBreak() = 0;  // period state 2
  virtual int32_t Rand() = 0;          // the C library generator, not the match's
  virtual uint32_t Statistic(int k) = 0;
  // The label guide's presentation over the local player.
  virtual void Say(const std::u16string&, int32_t /*delay*/) {}
  virtual void ShowPlayerMarks(bool) {}
  virtual void ShowButtonFrame(const SButtonAnim&, int /*step*/) {}
  virtual void HideSpeechBubble() {}
  virtual void ShowIndicator0(bool) {}
};

class CStageGameGuide : public CStage {
 public:
  enum EKind { kPanel = 0, kLabel = 1, kMiddle = 2 };

  explicit CStageGameGuide(ICoopGuideHost& host, std::string tableFolder = "Resource/xml/Export/");
  const char* GetName() override { return "gui_game_guide"; }
  const char* GetLayoutFile() override;
  void SetState(int state) override;
  void Init() override;  // the tables
  void Update() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;

  // A reported guide event (codes 1..18 and 25..30 count).
  void OnGameEvent(int32_t code, int32_t amount);
  void SkipGuide();

  int32_t GuideId() const { return m_guide; }
  int32_t GuideKind() const { return m_kind; }
  int32_t Step() const { return m_step; }
  int32_t Counter(int32_t code) const { return code >= 0 && code <= 30 ? m_counters[code] : 0; }
  const SCoopGuideTables& Tables() const { return m_tables; }
  SCoopGuideTables& Tables() { return m_tables; }
  int32_t ControlLabelIndex() const;

 private:
  bool Start(int32_t kind, int32_t id);
  void ShowPanel(int32_t id);
  void ShowMiddle(int32_t id);
  void ShowLabel(int32_t id);
  void PresentLabelStep();
  void UpdateHalfTime();
  void UpdatePanel();
  void UpdateMiddle();
  void UpdateLabel();
  void ShowControlLabel();
  void EndGuide();

  ICoopGuideHost& m_host;
  std::string m_folder;
  SCoopGuideTables m_tables;
  int32_t m_guide = 0;
  int32_t m_labelCounter = 0;
  int32_t m_kind = 0;
  int32_t m_frame = 0;
  int32_t m_step = 0;
  uint32_t m_halfFrames = 0;
  int32_t m_counters[31] = {};
  // The button animation of the current label step.
  const SButtonAnim* m_anim = nullptr;
  int32_t m_animStep = 0, m_animLeft = 0;
  bool m_animDone = true;
};
