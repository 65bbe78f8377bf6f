#pragma once
// The skeleton the room's costume, item and skill pop-ups share: a bag grid
// of item icons paged by a scrollbar, a row of worn slots, category tabs,
// drag and drop between cells and slots, requests to the network client and
// redraws driven by the item events. Each member adds its own widgets and
// rules; the views change only when the result events arrive.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/app/BrelEvent.h"
#include "Engine/gui/GuiEvents.h"
#include "Engine/scene/BrelString.h"
#include "gui/DragIcon.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"

class Brel2DRect;
struct SCharacterRecord;
struct SInventoryItem;
struct SItemRecord;

// What the pop-ups reach outside the GUI. The program's implementation goes
// to the data manager, the game client and the room screen; tests install a
// recording one. Each Send sets its pending bit in the client first.
class IRoomPopupClient {
 public:
  virtual ~IRoomPopupClient() = default;
  virtual SCharacterRecord* Record() = 0;  // the current character, null when none
  virtual int8_t Sex() const = 0;
  virtual int LocalSlotTeam() const = 0;  // -1 when the local player has no slot
  virtual int Level() const = 0;           // of the current character's experience
  virtual int ItemSlotCount() const = 0;   // open item slots
  virtual const SItemRecord* Item(uint32_t index) const = 0;
  virtual int32_t BonusPlus(uint16_t bonusId) const = 0;
  // Loads the item's icon image set; false when it has none or it fails.
  virtual bool LoadIcon(uint32_t index, std::string& icon) = 0;
  // Drops one icon reference of each listed item (as many as were loaded)
  // and empties the list; the icons other screens hold stay.
  virtual void ReleaseIcons(std::vector<uint32_t>& items) = 0;
  virtual void ShowMessage(int stringId) = 0;
  virtual int32_t PendingItemRequests() const = 0;  // the client's outstanding request bits
  virtual void EnableRoomAutoReady() = 0;
  virtual void SendEquip(int16_t position, uint32_t item) = 0;
  virtual void SendUnload(int16_t worn, int16_t bag) = 0;
  virtual void SendOpenPackage(uint32_t item) = 0;
  virtual void SendMove(uint32_t item, int16_t position) = 0;
  virtual void SendSeparate(uint32_t item, int16_t position, int16_t count) = 0;
  virtual void SendStackUp(uint32_t source, uint32_t target) = 0;
};

IRoomPopupClient* RoomPopupClient();
void SetRoomPopupClient(IRoomPopupClient* client);

class CRoomPopup : public CStage, public IItemEventScreen {
 public:
  struct SMember {
    int slot;
    const char* name;          // root widget and GetName
    const char* layout;        // file under the localized gui folder
    const char* cellFormat;    // bag cell frames
    const char* iconFormat;    // bag cell icons
    int cells;
    int rowWidth;
    const char* slotFormat;    // worn slot frames
    int slots;
    int firstSlotData;         // user data of the first worn slot frame
    const char* scrollbar;
    const char* info;          // hidden info panel
    const char* firstBackground;
    const char* redImages[4][2];   // widget, image for an odd team
    const char* blueImages[4][2];
  };

  explicit CRoomPopup(const SMember& member);
  ~CRoomPopup() override;

  void ResetPanel();
  int OnKeyboardKeyUp(const BREL_UEvent&) override { return 0; }
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  void SetState(int state) override;
  void Update() override;
  void ResumeCB() override { Close(); }
  void OnClose() override;
  const char* GetName() override { return m_member.name; }
  const char* GetLayoutFile() override;

  // The drawn page.
  int Tab() const { return m_nTab; }
  int FirstKey() const { return m_nFirstKey; }
  int WantFirstKey() const { return m_nWantFirstKey; }
  int Selected() const { return m_nSelected; }
  int RowCount() const { return m_nRowCount; }
  bool IsDragging() const { return m_bDragging; }
  const std::string& DragSource() const { return m_strDragSource; }

  // The rows a category of this largest key fills (at least 3; a full last
  // row adds an empty one).
  static int RowsFor(int maxKey, int rowWidth);

 protected:
  // Category map and owned items of the current character.
  const std::map<int32_t, uint32_t>* Category(int category) const;
  uint32_t ItemAt(int category, int key) const;  // 0 when empty
  const SInventoryItem* Owned(uint32_t item) const;
  const SItemRecord* RecordOf(uint32_t item) const;
  uint32_t WornId(int position) const;
  // The first free bag key of a category (100, 101, ...).
  int16_t FirstFreeKey(int category) const;
  // "set:%s image:%s" with the item's icon, or the default picture.
  std::string IconImage(uint32_t item, std::vector<uint32_t>& loaded);
  void EndDrag();
  // A click ends a running drag and forgets both names.
  void EndClickDrag();
  static void HideTips();
  void Close();
  void RequestRedraw() { m_bRedrawWorn = m_bRedrawBag = true; }

  // The member's parts.
  virtual int DefaultTab() const = 0;
  virtual void MemberSetUp() {}
  virtual void RefreshBagExtras(int cell, int key, uint32_t item) { (void)cell; (void)key; (void)item; }
  virtual void RefreshBagDone() {}
  virtual void RefreshWorn() = 0;
  virtual int WornKeyOf(uint32_t data) const { return static_cast<int>(data); }
  // The category a worn slot's drag or hover looks in.
  virtual int WornCategory(int key) const { (void)key; return m_nWantTab; }
  // The item category a hovered cell or slot's tooltip shows.
  virtual int TipsCategory(bool worn, int key) const { (void)worn; (void)key; return m_nTab; }
  // The tip id naming an empty worn slot, shown while the pointer rests on
  // it (0: none).
  virtual int EmptyWornTip(int key) const { (void)key; return 0; }
  virtual void Drop(uint32_t source, uint32_t target) = 0;

  // Handlers shared by the three members.
  bool OnMouseEnter(const BRELGUI::CEventArgs& e);
  bool OnMouseLeave(const BRELGUI::CEventArgs& e);
  using CStage::OnMouseMove;
  bool OnMouseMove(const BRELGUI::CEventArgs& e);
  bool OnLabChange(const BRELGUI::CEventArgs& e);
  bool OnStageClose(const BRELGUI::CEventArgs& e);
  bool OnScrollbarPosChanged(const BRELGUI::CEventArgs& e);
  virtual void OnTabChosen() {}
  virtual uint32_t TabOfLabel(uint32_t data) const { return data; }

  IRoomPopupClient& Client() const { return *RoomPopupClient(); }

  SMember m_member;
  CDragIcon m_dragIcon{"RoomPopupDragIcon"};
  std::string m_strDragSource;
  std::string m_strHover;
  bool m_bDragging = false;
  bool m_bSlotNameTip = false;  // the tip shown names an empty worn slot
  int m_nWantTab = 0;
  int m_nWantFirstKey = 100;
  int m_nTab = -1;
  int m_nFirstKey = 100;
  int m_nMaxKey = 0;
  int m_nSelected = -1;
  int m_nRowCount = 3;
  bool m_bRedrawWorn = true;
  bool m_bRedrawBag = true;
  std::vector<uint32_t> m_vecBagIcons;
  std::vector<uint32_t> m_vecWornIcons;

 private:
  void InitScrollbar();
  void RefreshBag();
  void RefreshHighlights();

  CMemberEventFunctor<CRoomPopup> m_fnEnter, m_fnLeave, m_fnMove, m_fnLab, m_fnClose, m_fnScroll;
};

// Widget helpers the members share.
std::string PopupName(const char* format, int i);
int PopupButton(const BRELGUI::CEventArgs& e);
uint32_t PopupUserData(const BRELGUI::CEventArgs& e);
