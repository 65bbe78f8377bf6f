#pragma once
// The lobby (slot 2): the game server's channels in six kinds behind six
// tabs, eight to a page with a load light each, the event panel of the event
// kind, and the join of one channel, which hands over to the room list.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "data/ChannelInfo.h"
#include "gui/Stage.h"
#include "net/client/RoomScreenInterfaces.h"

class CStageLobby : public CStage, public IStageLobbyView {
 public:
  static constexpr int kKinds = 7;
  static constexpr int kAllKind = 1;  // the ALL tab: every level kind's channels
  static constexpr int kEventKind = 6;
  static constexpr int kRows = 8;

  CStageLobby();
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnMouseClick(const BREL_UEvent&) override { return 0; }
  void SetState(int state) override;
  void Init() override;
  const char* GetName() override { return "gui_lobby"; }
  const char* GetLayoutFile() override;

  // IStageLobbyView
  void OnMSG_LobbyList(MOGGameChannelInfo* channels) override;
  void OnMSG_JoinLobbyOK() override;
  void OnMSG_JoinLobbyFailed(uint8_t code) override;
  void OnMSG_LeaveLobby() override;
  void SetChannelValue(uint16_t channel, uint32_t value) override;
  void SetChannelStatus(uint16_t channel, CNetBytes status) override;
  void OnMSG_LobbyEventLobbyInfo(uint16_t channel, CNetBytes text) override;
  void OnMSG_LobbyEventEventRule(uint16_t channel, CNetBytes text) override;
  void OnMSG_LobbyEventJoinRule(uint16_t channel, CNetBytes text) override;

  // The first channel of that number in kinds 0 to 6, or null.
  const CChannelInfo* FindChannel(uint32_t channelNumber) const;
  void RefreshList();
  void JoinSelected();
  // The load light 0..10 of a channel.
  static int LoadLight(uint16_t players, uint16_t capacity);
  static void LevelRange(int kind, int& lower, int& upper);

  std::map<uint32_t, CChannelInfo> m_aChannels[kKinds];
  int m_iLobbyKind = 0;
  int64_t m_iHighlighted = -1;  // channel number, -1 none
  int m_iPageOffset = 0;
  int m_iPlayerLevel = 1;
  bool m_bJoinPending = false;
  bool m_bListArrived = false;  // a channel list came since the screen was built
  uint32_t m_uPendingChannel = 0;  // the number of the last join sent
  bool m_bEntered = false;
  std::u16string m_strJoinReason;  // the line beside a Join greyed by the level
  std::u16string m_strTitle;       // the title's words last written

 private:
  bool MBU_join(const BRELGUI::CEventArgs& a);
  bool MBU_item(const BRELGUI::CEventArgs& a);
  bool MDC_item(const BRELGUI::CEventArgs& a);
  bool MBU_type(const BRELGUI::CEventArgs& a);
  bool MBU_cancel(const BRELGUI::CEventArgs& a);
  bool MBU_msg_ok(const BRELGUI::CEventArgs& a);
  bool MBU_left(const BRELGUI::CEventArgs& a);
  bool MBU_right(const BRELGUI::CEventArgs& a);
  // The channels the chosen tab lists, in list order.
  std::vector<CChannelInfo*> ShownChannels();
  CChannelInfo* HighlightedChannel();
  // The kind whose levels and rates the highlighted channel keeps.
  int HighlightedKind();
  void HighlightFirst();
  void HighlightPageFirst();
  void ShowLimitMessage();
  void RefreshHeader();
  CChannelInfo* EventChannel(uint16_t channel);
  void SetEnabledButtons(bool on);

  CMemberEventFunctor<CStageLobby> m_fnJoin, m_fnItem, m_fnItemDbl, m_fnType, m_fnCancel, m_fnMsgOk, m_fnLeft,
      m_fnRight;
};

// A UTF-16LE wire text up to its terminator or the field's end.
std::u16string WireText(CNetBytes bytes);
