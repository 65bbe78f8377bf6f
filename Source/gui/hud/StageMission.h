#pragma once
// The mission mode's in-match screen "gui_mission" (panel 3): the mission
// list (fourteen entries, seven rows in a basic and an advance group), the
// mission panel with goals, rewards, the own and the server best, the
// pause, description and control-type panels, the talk box, the in-play
// control bar, a yes/no message box, and the result and failed panels. Its
// update follows the mission mode's process state.
//
// A panel counts as shown while its direct children are visible; every
// Show operation makes the panel containers visible, hides the other
// panels' children and sets its own.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "data/MissionInfo.h"
#include "gui/Stage.h"
#include "gui/StageWidgets.h"

class CMissionMode;
class CMissionTable;

// One entry of the server-best cache.
struct SMissionBestEntry {
  int32_t m_nMedal = -1;
  std::u16string m_wstrName;
  std::string m_strScore;
};

class CStageMission : public CStage {
 public:
  static constexpr int kCacheSize = 69;
  // Panel flag bits.
  enum : uint16_t {
    kList = 1 << 0, kMission = 1 << 1, kFailed = 1 << 2, kCtrlBar = 1 << 3, kResult = 1 << 4, kPause = 1 << 5,
    kControl = 1 << 6, kSay = 1 << 7, kDescription = 1 << 8,
  };

  explicit CStageMission(CMissionMode& mode);
  ~CStageMission() override;
  // Makes the screen the mode's panel 3: its update runs after every
  // mission frame (the layout is loaded under `parent` at the first one),
  // the scripts' speech and the server-best replies reach it.
  void AttachTo(CMissionMode& mode, std::string parent = "gui_root");
  // The layout loaded, initialised and shown (once).
  bool Open();  // false while no parent is there to load under
  bool Opened() const { return m_opened; }

  const char* GetName() override { return "gui_mission"; }
  const char* GetLayoutFile() override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void OnClose() override {}
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;

  // ---- What the mode and the handlers call ----
  void ShowSay(const std::u16string& text);
  void CloseSay();
  void ShowServerBest(int32_t missionId);
  void ShowList(bool show);
  void FillList();
  void ShowMissionPanel(bool show);
  void FillMissionPanel();
  // How the control in use plays, with the keys of the mode's bindings.
  std::u16string ControlLesson() const;
  // A coach's words in the speech panel.
  void Say(int32_t textId);
  void ShowResult(bool show);
  void FillResultPanel();
  void ShowFailedPanel(bool show);
  // What the failed run reached: its counter as the HUD read it last and
  // the time it ran ("2/5 in 01:12.40"); empty when it has neither.
  std::string FailedSummary() const;
  void ShowPausePanel(bool show);
  void ShowDescriptionPanel(bool show);
  void ShowControlPanel(bool show);
  void SetControlState(int code);
  void EnableControlButtons(uint16_t mask);
  // Starts the selected mission; `controlType` -1 for the plain start
  // button, 0 or 1 for the one- and two-hand buttons.
  bool StartSelected(int controlType);

  int32_t FindDefaultMission();
  int32_t FindNextMission();
  bool IsBasicTrainingDone();
  // A list entry's tip: its mission's name, with what opens it when locked.
  std::u16string EntryTip(int row, int group) const;
  std::u16string EntryLabel(int row, const SMissionInfo& m) const;
  std::u16string ModeWord(int row) const;
  // The list's hint: which missions to finish before the lobby.
  std::u16string FinishHint() const;
  // The score text of a mission (`index` -1: the selection).
  std::string FormatScore(float value, int32_t index);
  static int32_t GradeScore(const SMissionInfo& record, float value);
  static std::string ScaleRewardText(const std::string& text, int divisor);
  // The reward divisor of an online-time level (0, 1, 2).
  static int RewardDivisor(int onlineLevel) { return onlineLevel == 1 ? 2 : onlineLevel == 2 ? 0 : 1; }
  void SetOnlineLevel(int level) { m_onlineLevel = level; }

  // ---- Reading ----
  uint16_t Panels() const { return m_panels; }
  int32_t Selected() const { return m_nSelected; }
  void Select(int32_t index) { m_nSelected = index; }
  int LastControlState() const { return m_lastControl; }
  uint16_t ControlMask() const { return m_controlMask; }
  bool TalkOpen() const { return m_talkOpen; }
  const SMissionBestEntry& Best(int32_t id) const { return m_cache[static_cast<size_t>(id) % kCacheSize]; }
  // Image references the screen shows ("set:S image:I").
  static std::string MedalImage(int32_t medal, bool large);
  static std::string ModeImage(int row, int group, bool completed);

 private:
  using Handler = bool (CStageMission::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* name, Handler h);
  void PanelsVisible(uint16_t hide, const char* show, bool on, uint16_t bit);
  void ShowRewardIcon(const char* widget, const BrelString& type, int32_t value);
  CMissionTable* Table() const;
  const SMissionInfo* Before(int row, int group) const;
  SMissionInfo* At(int32_t index) const;
  void Ask(int textId, bool yesNo);

  bool OnSelectClick(const BRELGUI::CEventArgs& e);
  bool OnSelectDbBClick(const BRELGUI::CEventArgs& e);
  bool OnTipsEnter(const BRELGUI::CEventArgs& e);
  bool OnTipsLeave(const BRELGUI::CEventArgs& e);
  bool OnTipsMove(const BRELGUI::CEventArgs& e);
  bool OnButtonEnter(const BRELGUI::CEventArgs& e);
  bool OnButtonBack(const BRELGUI::CEventArgs& e);
  bool OnButtonStart(const BRELGUI::CEventArgs& e);
  bool OnButtonOneHand(const BRELGUI::CEventArgs& e);
  bool OnButtonTwoHand(const BRELGUI::CEventArgs& e);
  bool OnButtonPlayAgain(const BRELGUI::CEventArgs& e);
  bool OnButtonRestart(const BRELGUI::CEventArgs& e);
  bool OnButtonRetry(const BRELGUI::CEventArgs& e);
  bool OnButtonQuit(const BRELGUI::CEventArgs& e);
  bool OnButtonPause(const BRELGUI::CEventArgs& e);
  bool OnButtonResume(const BRELGUI::CEventArgs& e);
  bool OnButtonStop(const BRELGUI::CEventArgs& e);
  bool OnButtonSkip(const BRELGUI::CEventArgs& e);
  bool OnButtonGuide(const BRELGUI::CEventArgs& e);
  bool OnButtonQuitDesc(const BRELGUI::CEventArgs& e);
  bool OnButtonExit(const BRELGUI::CEventArgs& e);
  bool OnCtrlBGEnter(const BRELGUI::CEventArgs& e);
  bool OnCtrlBGLeave(const BRELGUI::CEventArgs& e);
  bool OnClickMessageHide(const BRELGUI::CEventArgs& e);
  bool OnClickMessageYes(const BRELGUI::CEventArgs& e);
  bool OnClickMessageNo(const BRELGUI::CEventArgs& e);
  bool OnClickMessageConfirm(const BRELGUI::CEventArgs& e);
  bool OnButtonV(const BRELGUI::CEventArgs& e);
  bool OnOneHandEnter(const BRELGUI::CEventArgs& e);
  bool OnTwoHandEnter(const BRELGUI::CEventArgs& e);
  bool OnNothing(const BRELGUI::CEventArgs&) { return true; }

  CMissionMode& m_mode;
  stagewidgets::CHandlerTable<CStageMission> m_handlers;
  int32_t m_nSelected = 0;
  uint16_t m_panels = 0;
  uint16_t m_controlMask = 0;
  int32_t m_lastState = 0;
  bool m_skipMark = false;
  bool m_selectNext = false;
  int32_t m_controlType = 0;
  bool m_talkOpen = false;
  // The own control's record count as the process began: the talk box
  // the guide left up goes with the person's first run, shot or kick.
  int32_t m_talkRecordMark = -1;
  bool m_firstList = true;
  bool m_trainingPending = false;
  int m_lastControl = 0;
  int m_onlineLevel = 0;
  SMissionBestEntry m_cache[kCacheSize];
  static constexpr const char* kHudRoot = "gui_hud_root";
  const char* ParentName() const;
  std::string m_parent = "gui_root";
  bool m_opened = false;
};

// The program's mission screen for the global mission mode, made after the
// mode and gone before it.
void InstallMissionScreen();
void UninstallMissionScreen();
