#pragma once
// The emblem screen (slot 6): the current character's worn emblem and its
// emblem bag page by page, a catalogue of every emblem kind marked owned or
// locked, wearing, taking off and rearranging by drag and drop, and the
// discarding of duplicate emblems (one of a kind per character). Requests
// leave through IEmblemClient; the network client has applied each
// confirmed change to the character record before the item event arrives.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/DragIcon.h"
#include "gui/GuiCharacter.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"

struct SCharacterRecord;

class IEmblemClient {
 public:
  virtual ~IEmblemClient() = default;
  // Each sets its bit in the client's pending-request word first.
  virtual void SendEquip(uint16_t slot, uint32_t serial) = 0;
  virtual void SendUnload(uint16_t slot, uint16_t key) = 0;
  virtual void SendMove(uint32_t serial, uint16_t key) = 0;
  virtual void SendDrop(uint32_t serial) = 0;
};

class CStageEmblem : public CStage, public IItemEventScreen {
 public:
  static constexpr int kEmblemSlot = 12;
  static constexpr int kColumns = 6;
  static constexpr int kRowsPerPage = 3;
  static constexpr int kCellsPerPage = 18;
  // A duplicate the server refuses to drop is asked again this many times;
  // after that it is kept and the screen no longer waits for it.
  static constexpr int kMaxDropRequests = 3;
  // A drop the server never answers does not keep the screen hidden longer
  // than this many frames.
  static constexpr int kMaxWaitFrames = 300;

  struct SCatalogueEntry {
    int32_t kind = 0;
    bool owned = false;
  };

  explicit CStageEmblem(IEmblemClient* client = nullptr);
  ~CStageEmblem() override;
  void SetServices(IEmblemClient* client, SCharacterRecord* record) {
    m_pClient = client;
    m_pFixedRecord = record;
  }

  void ResetView() override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  bool IsDragging() const { return m_bDragging; }
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override;
  void Rebuild3DScene() override;
  const char* GetName() override { return "gui_emblem"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_shop.xml"; }

  // Drops every further emblem of a kind already seen (the worn one first).
  void Refresh();
  // The drag's end, from the source cell s to the target cell t (-1 none).
  void EndDrag(int source, int target);
  void SelectCell(int cell, int button);
  void Use();
  void Remove();
  void SetRequestedTab(int tab) { m_nRequestedTab = tab; }
  void SetRequestedRow(int row) { m_nRequestedRow = row; }
  // The shown page moves off the requested one, so the next update paints it again.
  void ForcePage() { --m_nShownRow; }

  // Item events.
  void OnGameDropItemOK(int32_t character, uint32_t serial) override;
  void OnGameDropItemError(int32_t character, uint32_t serial, uint32_t error) override;
  void OnGameEquipOK(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameEquipError(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameUnloadOK(int32_t character, int32_t newKey, int32_t slot, uint32_t serial) override;
  void OnGameUnloadError(int32_t character, int32_t position) override;
  void OnGameMoveItemUpdate(int32_t character, int32_t keyA, uint32_t serialA, int32_t keyB, uint32_t serialB) override;
  void OnGameMoveItemError(int32_t character, int32_t position, uint32_t serial) override;

  // Inspection.
  const std::map<int32_t, SCatalogueEntry>& Catalogue() const { return m_catalogue; }
  const std::set<uint32_t>& PendingDrops() const { return m_pendingDrops; }
  bool WaitingToShow() const { return m_bWaitingToShow; }
  int32_t SelectedKind() const { return m_nSelectedKind; }
  int ShownTab() const { return m_nShownTab; }
  int RequestedRow() const { return m_nRequestedRow; }
  const std::vector<int32_t>& LoadedIcons() const { return m_loadedIcons; }
  const CDragIcon& DragPicture() const { return m_dragIcon; }
  // The cell under the pointer (the drag source while idle, the target while dragging).
  void EnterCell(int cell, int x, int y);
  void LeaveCell();
  int32_t FirstFreeKey() const;
  int32_t CellKey(int cell, int row) const { return cell == 0 ? kEmblemSlot : row * kColumns + cell + 99; }

 private:
  using Handler = bool (CStageEmblem::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* key, Handler h);
  bool OnBack(const BRELGUI::CEventArgs& e);
  bool OnUseEvent(const BRELGUI::CEventArgs& e);
  bool OnRemoveEvent(const BRELGUI::CEventArgs& e);
  bool OnSelectEvent(const BRELGUI::CEventArgs& e);
  bool OnEnterEvent(const BRELGUI::CEventArgs& e);
  bool OnLeaveEvent(const BRELGUI::CEventArgs& e);
  bool OnScrollEvent(const BRELGUI::CEventArgs& e);
  bool OnTabEvent(const BRELGUI::CEventArgs& e);
  bool OnMoveEvent(const BRELGUI::CEventArgs& e);

  SCharacterRecord* Record() const;
  std::map<int32_t, uint32_t>* Bag() const;
  int32_t KindOf(uint32_t serial) const;
  int32_t KindAt(int32_t key) const;
  uint32_t SerialAt(int32_t key) const;
  void ShowTab();
  void InitWidgets();
  void DrawEmblemPage();
  void DrawSelectedEmblem();
  void DrawEmblemTip();
  void DrawLevelPanel();
  // The kind a cell shows on the shown tab and row (0 none).
  int32_t CellKind(int cell, int row) const;
  // The icon image of a kind: its icon set loaded (noted once a load), else
  // the default image.
  std::string IconImage(int32_t kind);
  void ShowBonuses(const char* prefix, uint32_t serial, float& height);
  void EndDragState();
  void LoadPlayerModel();
  void ReleaseResources();
  void AfterEvent();
  void DropReplied(uint32_t serial, bool refused);

  IEmblemClient* m_pClient;
  SCharacterRecord* m_pFixedRecord = nullptr;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
  CGuiCharacter* m_pCharacter = nullptr;
  int m_nRequestedTab = 0, m_nRequestedRow = 0;
  int32_t m_nSelectedKind = 0;
  int m_nHoveredCell = -1;
  int m_nShownTab = -1, m_nShownRow = -1;
  int32_t m_nShownKind = -1;
  bool m_bDragging = false;
  int m_nDragSource = -1, m_nDropTarget = -1;
  std::map<int32_t, SCatalogueEntry> m_catalogue;
  std::set<uint32_t> m_pendingDrops;         // outstanding on the server: never sent again
  std::map<uint32_t, int> m_dropRequests;    // how often each duplicate was asked to go
  bool m_bWaitingToShow = false;
  int m_nWaitFrames = 0;
  bool m_bTipDue = false;                    // the tips panel's delay at 0, as the tip painter last saw it
  std::vector<int32_t> m_loadedIcons;        // one entry a successful icon load
  CDragIcon m_dragIcon{"emblem_drag"};
};
