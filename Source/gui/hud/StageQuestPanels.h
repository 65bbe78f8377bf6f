#pragma once
// The quest mode's in-match panels: the objectives list "gui_quest_objects"
// (panel 5) with the player's progress beside each objective and the
// give-up button, and the result screen "gui_questresult" (panel 4) with
// the outcome, the objectives ticked or crossed, the quest's name,
// difficulty, cost, wins and reward, and the bar of the rewarded attribute.
#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"

class CQuestMode;
class CQuestData;

// The text of objective `index` (string 40000 + index, or 40100 + index in
// the singular for a target of one) with its target put
// in place of the first "%d"; the table's text is never used as a format.
std::u16string QuestObjectiveText(int32_t index, int32_t target);

class CStageQuestObjects : public CStage {
 public:
  static constexpr int kRows = 7;
  struct SRow {
    int32_t index = 0;
    int32_t op = -1;
    int32_t target = 0;
    int32_t current = 0;
  };
  enum EStatus { kNoStatus, kDone, kInProgress, kFailed };
  static EStatus StatusOf(int32_t op, int32_t current, int32_t target);

  explicit CStageQuestObjects(CQuestMode& mode);
  ~CStageQuestObjects() override;
  const char* GetName() override { return "gui_quest_objects"; }
  const char* GetLayoutFile() override;
  void Init() override;
  void Update() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void Hide();
  // The give-up question's string id (0: nothing to ask).
  int32_t GiveUpQuestion() const;

  const std::array<SRow, kRows>& Rows() const { return m_rows; }
  bool Shown() const { return m_shown; }

 private:
  void Collect();
  void FitPlate(int rows);
  void Draw();
  bool OnQuit(const BRELGUI::CEventArgs& e);

  CQuestMode& m_mode;
  BRELGUI::CEventFunctor* m_quit = nullptr;
  std::array<SRow, kRows> m_rows{};
  float m_plateHeight = -1.0f;  // the layout's, for all the rows
  bool m_shown = false;
};

struct SCharacterRecord;
struct SLevelupTable;

class CStageQuestResult : public CStage {
 public:
  // The current character and the level table (default: the data
  // manager's).
  struct SSources {
    std::function<const SCharacterRecord*()> character;
    std::function<const SLevelupTable*()> levels;
  };
  explicit CStageQuestResult(CQuestMode& mode);
  CStageQuestResult(CQuestMode& mode, SSources sources);
  ~CStageQuestResult() override;
  const char* GetName() override { return "gui_questresult"; }
  const char* GetLayoutFile() override;
  void Init() override;
  // The outcome computed and the screen filled.
  void Reset();
  void ShowObjectives();
  void Scroll(int32_t firstRow);
  void SetOnlineLevel(int level) { m_onlineLevel = level; }

  bool Succeeded() const { return m_succeeded; }
  bool Animating() const { return m_animating; }
  int32_t ShownLevel() const { return m_shownLevel; }
  int32_t ShownProgress() const { return m_shownProgress; }
  int32_t ObjectiveCount() const { return static_cast<int32_t>(m_objectives.size()); }
  int32_t RewardAmount() const { return m_rewardAmount; }
  int32_t RewardKind() const { return m_rewardKind; }

 private:
  void Fill();
  void BarStep();
  int32_t Needed(int32_t level) const;
  bool OnScroll(const BRELGUI::CEventArgs& e);
  bool OnQuit(const BRELGUI::CEventArgs& e);

  CQuestMode& m_mode;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
  bool m_succeeded = false;
  uint8_t m_met[25] = {};
  int32_t m_questId = -1;
  int32_t m_firstRow = 0;
  int32_t m_drawnFirstRow = -1;
  int32_t m_rewardKind = -1;
  int32_t m_rewardAmount = 0;
  int m_onlineLevel = 0;
  std::map<int32_t, int32_t> m_objectives;  // index -> target
  SSources m_sources;
  int32_t m_oldLevel[4] = {}, m_oldProgress[4] = {};
  int32_t m_targetLevel = 0, m_targetProgress = 0;
  int32_t m_shownLevel = 0, m_shownProgress = 0;
  bool m_animating = false;
};

// The program's quest panels for the global quest mode, made after the mode
// and gone before it.
void InstallQuestPanels();
void UninstallQuestPanels();
