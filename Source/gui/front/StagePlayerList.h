#pragma once
// The player list (slot 14): the online users of the channel, one page of
// ten from the server at a time, or the player's friends from the friend
// list's relations; row menus to invite (from a room), add, delete, block,
// whisper, mail and ask for a player's data, shown in an info panel with
// the player's model. Modal for mouse clicks and key releases.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/front/FrontClient.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"
#include "net/client/ScreenInterfacesCommunity.h"

class CGuiCharacter;

class CStagePlayerList : public CStage, public IStagePlayerListView, public IStagePlayerListEvents {
 public:
  static constexpr size_t kPageRecordSize = 88;
  static constexpr size_t kInfoSize = 464;
  static constexpr int kRows = 10;
  using PageRecord = std::array<uint8_t, kPageRecordSize>;

  CStagePlayerList();
  ~CStagePlayerList() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnMouseClick(const BREL_UEvent&) override { return 0; }
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void OnClose() override;
  const char* GetName() override { return "gui_playerlist"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_userlist.xml"; }

  void OnMSG_PlayerPage(uint16_t channel, uint8_t pageCount, uint8_t pageIndex, uint8_t count,
                        CNetBytes records) override;
  void OnMSG_PlayerData(uint8_t success, uint32_t value, CNetBytes block) override;

  int Mode() const { return m_nMode; }
  uint32_t PageIndex() const { return m_nPageIndex; }
  const std::map<uint32_t, PageRecord>& Page() const { return m_page; }
  bool InfoShown() const { return m_bInfoShown; }
  int FriendOffset() const { return m_nFriendOffset; }

 private:
  bool OnUser(const BRELGUI::CEventArgs& e);
  bool OnFriend(const BRELGUI::CEventArgs& e);
  bool OnLeft(const BRELGUI::CEventArgs& e);
  bool OnRight(const BRELGUI::CEventArgs& e);
  bool OnEnterRow(const BRELGUI::CEventArgs& e);
  bool OnLeaveRow(const BRELGUI::CEventArgs& e);
  bool OnMoveOverRow(const BRELGUI::CEventArgs& e);
  // The words of the tip of any mark of a row under a point (the
  // whereabouts, the sex, the rank), empty for none; and the tip shown for
  // them, its box clear of the row.
  std::u16string MarkTipAt(float x, float y, int* row = nullptr) const;
  void ShowMarkTip(const std::u16string& words, int row, float x, float y);
  bool OnClickRow(const BRELGUI::CEventArgs& e);
  bool OnHideMenu(const BRELGUI::CEventArgs& e);
  bool OnInfo(const BRELGUI::CEventArgs& e);
  bool OnWhisper(const BRELGUI::CEventArgs& e);
  bool OnAdd(const BRELGUI::CEventArgs& e);
  bool OnDel(const BRELGUI::CEventArgs& e);
  bool OnInvite(const BRELGUI::CEventArgs& e);
  bool OnFollow(const BRELGUI::CEventArgs& e);
  bool OnMail(const BRELGUI::CEventArgs& e);
  bool OnBlock(const BRELGUI::CEventArgs& e);
  bool OnInfoClose(const BRELGUI::CEventArgs& e);
  bool OnExit(const BRELGUI::CEventArgs& e);
  void PaintList();
  void PaintUsers();
  void PaintFriends();
  void PaintInfoPanel();
  void CloseList();
  const PageRecord* Record(uint32_t key) const;
  const SFriendRow* FindFriend(uint32_t id, const std::vector<SFriendRow>& rows) const;
  uint32_t MyId() const;

  int m_nMode = 0;
  int m_nFriendOffset = 0;
  int m_nFriendCount = 0;
  uint32_t m_nPageIndex = 0, m_nPageCount = 0;
  int m_nRequestMarker = 0;
  bool m_bPageReplied = true;
  int64_t m_nSelectedUser = -1, m_nHoveredUser = -1;
  int64_t m_nSelectedFriend = -1, m_nHoveredFriend = -1;
  std::map<uint32_t, PageRecord> m_page;
  std::array<uint8_t, kInfoSize> m_info{};
  bool m_bInfoShown = false;
  CGuiCharacter* m_pInfoModel = nullptr;
  bool m_bInfoRebuild = false;
  bool m_bIconsRefresh = false;
  int m_nInviteMode = 0;
  std::u16string m_strMarkTip;  // the words of the mark tip shown, and its row
  int m_nMarkTipRow = -1;
  std::map<int, std::u16string> m_rowRanks;  // each row's rank name, for its rank mark's tip
  std::vector<CMemberEventFunctor<CStagePlayerList>> m_fns;
};
