#pragma once
// The status screen (slot 17): the current character's profile: identity,
// manner, club, rank emblem with level progress, the emblem slots, match
// statistics with a grade bar, the eight trained abilities in four groups
// with a radar chart and a famous player's chart over it, and the model.
// Simple or complex presentation, remembered per character in the info
// file; the self comment is edited here and sent to the server.
#include <array>
#include <cstdint>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"

class CGuiCharacter;

// The manner mark of a manner value (the status screen and the player
// list's info panel).
const char* MannerImage(int32_t manner);
class CPolygonChartNode;
struct SCharacterRecord;

class CStageStatus : public CStage {
 public:
  struct SAbility {
    uint32_t base = 0, bonus = 0, value = 0;
  };
  static constexpr int kRows = 8;

  CStageStatus();
  ~CStageStatus() override;
  void SetState(int state) override;
  void Update() override { ApplyMode(); }
  void OnClose() override;
  const char* GetName() override { return "gui_status"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_status.xml"; }

  void Refresh();
  void ComputeAttributes();
  void CloseStatus();
  void ConfirmComment();

  const SAbility& Ability(int row) const { return m_rows[static_cast<size_t>(row)]; }
  bool Complex() const { return m_bComplex; }
  bool Editing() const { return m_bEditing; }
  int SelectedStar() const { return m_nSelectedStar; }
  const CPolygonChartNode* OwnChart() const { return m_pOwnChart; }
  const CPolygonChartNode* StarChart() const { return m_pStarChart; }

  // ⌊n × 1000 / total⌋ × 0.1, and 0 for no total.
  static float Share(uint64_t n, uint64_t total);
  // count / games, shown as at least 0.01 when the count is not 0.
  static float PerGame(uint32_t count, uint32_t games);
  // The level bar's fill, 0 to 1; full at level 50 and for an empty range.
  static float LevelProgress(int level, int32_t exp, int32_t low, int32_t high);

 private:
  bool OnModeChange(const BRELGUI::CEventArgs& e);
  bool OnCloseKey(const BRELGUI::CEventArgs& e);
  bool OnEdit(const BRELGUI::CEventArgs& e);
  bool OnChange(const BRELGUI::CEventArgs& e);
  bool OnEditConfirm(const BRELGUI::CEventArgs& e);
  bool OnEditCancel(const BRELGUI::CEventArgs& e);
  bool OnImeOn(const BRELGUI::CEventArgs& e);
  bool OnImeOff(const BRELGUI::CEventArgs& e);
  bool OnGotoQuest(const BRELGUI::CEventArgs& e);
  void LoadCharacter();
  void PaintPanels();
  void PaintStatistics(const uint8_t* d);
  void PaintGradeBar(const uint8_t* d);
  void PaintAbilities(const uint8_t* d);
  void ApplyMode();
  void UpdateStarChart();
  void ReleaseScene();

  SCharacterRecord* m_pCharacter = nullptr;
  CPolygonChartNode* m_pOwnChart = nullptr;
  CPolygonChartNode* m_pStarChart = nullptr;
  CGuiCharacter* m_pModel = nullptr;
  int32_t m_nSelectedStar = 1;
  int32_t m_nShownStar = 0;
  std::array<SAbility, kRows> m_rows{};
  bool m_bComplex = false;
  bool m_bEditing = false;
  std::vector<CMemberEventFunctor<CStageStatus>> m_fns;
};
