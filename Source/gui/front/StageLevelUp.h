#pragma once
// The level-up screen (slot 13) beside the shop scene: the current
// character's attributes in four groups (Heart, Brain, Leg, Foot), each
// raising two attributes together for full stars, a detail panel for the
// selected group, a confirmation box and the character's model. A raise
// sends one request per attribute; the results come back as events.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"

class CGuiCharacter;

class CStageLevelUp : public CStage, public IItemEventScreen {
 public:
  static constexpr int kGroups = 4;
  static constexpr int kMaxLevel = 10;
  struct SGroup {
    int32_t level = 0;
    int32_t price = 0;
    bool canRaise = true;
    int32_t kind = 1;  // 1 full stars, 2 coins
  };
  // The two attributes of each group and the level-table columns they are
  // priced by.
  struct SGroupAttributes {
    int a, tableA, b, tableB;
  };
  static const SGroupAttributes kGroupAttributes[kGroups];

  CStageLevelUp();
  ~CStageLevelUp() override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void OnClose() override;
  void Show(bool visible, bool active) override;
  void Rebuild3DScene() override;
  const char* GetName() override { return "gui_tc"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_shop.xml"; }

  void OnGameLevelUpOK(int32_t character, int32_t attribute, int32_t price) override;
  void OnGameLevelUpError(int32_t a, int32_t b) override;

  void ShowMsgBox(const std::u16string& text, const char* font, int buttons, int action);
  void ComputeGroups();
  const SGroup& Group(int g) const { return m_groups[static_cast<size_t>(g)]; }
  int Selected() const { return m_nSelected; }

 private:
  bool OnMouseClickDone(const BRELGUI::CEventArgs& e);
  bool OnMouseClickAttribute(const BRELGUI::CEventArgs& e);
  bool OnMouseEnterAttribute(const BRELGUI::CEventArgs& e);
  bool OnMouseLeaveAttribute(const BRELGUI::CEventArgs& e);
  bool OnMouseClickLevelup(const BRELGUI::CEventArgs& e);
  bool OnMouseClickNothing(const BRELGUI::CEventArgs& e);
  bool OnMouseClickMsgBoxYes(const BRELGUI::CEventArgs& e);
  bool OnMouseClickMsgBoxNo(const BRELGUI::CEventArgs& e);
  void PaintSelection();
  void PaintGroups();
  bool ValidSelection() const { return m_nSelected >= 0 && m_nSelected < kGroups; }

  std::vector<CMemberEventFunctor<CStageLevelUp>> m_fns;
  CGuiCharacter* m_pModel = nullptr;
  std::string m_strHovered;
  int32_t m_nSelected = 0;
  std::array<SGroup, kGroups> m_groups{};
};
