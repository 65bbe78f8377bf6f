#pragma once
// The skill screen (slot 12): the special actions (Z, X and C in a match)
// and the ultimate action (V with a full fury gauge) a player equips, in two
// tabs with a grid of twelve owned actions, the slots of the shown kind,
// equip and remove buttons, the selected action's name, description and
// fury cost, a movie preview and the player's figure. It works on the same
// inventory as the room's skill pop-up and sends the same requests.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/room/RoomPopup.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"

class Brel2DRect;
class BrelMovieNode;
class CGuiCharacter;

class CStageSkill : public CStage, public IItemEventScreen {
 public:
  static constexpr int kCells = 12;
  static constexpr int kColumns = 4;

  CStageSkill();
  ~CStageSkill() override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void OnClose() override;
  void Show(bool visible, bool active) override;
  void Rebuild3DScene() override { BuildCharacter(); }
  const char* GetName() override { return "gui_skill"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_shop.xml"; }

  void SwitchTab(int tab);
  void EquipSelected();
  void RemoveSelected();
  // -1 no preview (background), 0 not yet (the first call only arms), 1 started.
  int PlayMovie();

  int Tab() const { return m_nTab; }
  int Selected() const { return m_nTab >= 0 && m_nTab < 2 ? m_nSelected[m_nTab] : -1; }
  int ScrollRow() const { return m_nTab >= 0 && m_nTab < 2 ? m_nScrollRow[m_nTab] : 0; }
  bool Ready() const { return m_bReady; }
  bool ShowsBackground() const { return m_bShowSkillBg; }
  bool MovieRequested() const { return m_bMovieRequest; }
  const BrelMovieNode* Movie() const { return m_pMovie; }
  // Forgets that a preview was ever asked for (the first one waits a frame).
  static void ResetFirstPreview();

  void OnGameEquipOK(int32_t, int32_t, uint32_t) override;
  void OnGameEquipError(int32_t, int32_t, uint32_t) override;
  void OnGameUnloadOK(int32_t, int32_t, int32_t oldPosition, uint32_t) override;
  void OnGameUnloadError(int32_t, int32_t) override;
  void OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) override;
  void OnGameMoveItemError(int32_t, int32_t, uint32_t) override;

 private:
  bool OnMouseClickDone(const BRELGUI::CEventArgs& e);
  bool OnMouseClickTab(const BRELGUI::CEventArgs& e);
  bool OnMouseClickIcon(const BRELGUI::CEventArgs& e);
  bool OnMouseEnterIcon(const BRELGUI::CEventArgs& e);
  bool OnMouseLeaveIcon(const BRELGUI::CEventArgs& e);
  bool OnMouseMoveIcon(const BRELGUI::CEventArgs& e);
  bool OnMouseClickEquip(const BRELGUI::CEventArgs& e);
  bool OnMouseClickRemove(const BRELGUI::CEventArgs& e);
  bool OnBigBlueScrollbarPosChanged(const BRELGUI::CEventArgs& e);

  int Category() const { return m_nTab == 0 ? 14 : m_nTab == 1 ? 13 : 19; }
  uint32_t ActionAt(int key) const;
  int FirstFreeSlot() const;
  void BuildCharacter();
  void UpdateScrollbar();
  void RefreshGrid();
  void RefreshSelection();
  void RefreshButtons();
  void RefreshInfo();
  void StopMovie();
  void ReleaseIcons();
  void ShowStep(bool checkSlot);

  CMemberEventFunctor<CStageSkill> m_fnDone, m_fnTab, m_fnIcon, m_fnEnter, m_fnLeave, m_fnMove, m_fnEquip, m_fnRemove,
      m_fnScroll;
  std::vector<uint32_t> m_vecIcons;
  CDragIcon m_dragIcon{"SkillDragIcon"};
  Brel2DRect* m_pGrayFrame = nullptr;
  CGuiCharacter* m_pGuiChar = nullptr;
  BrelMovieNode* m_pMovie = nullptr;
  int m_nTab = 0;
  std::string m_strHover;
  int m_nScrollRow[2] = {0, 0};
  int m_nSelected[2] = {-1, -1};
  bool m_bReady = true;
  uint32_t m_nDragId = 0;
  bool m_bMovieRequest = false;
  bool m_bShowSkillBg = true;
};
