#pragma once
// The friend list (slot 15): the player's friends and blocked players in
// one relation map, eight rows a page, with requests to add, block, release
// and delete (one at a time: the pending action), the privacy flags, a
// private comment per relation and an information panel about an online
// player. The map lives with the screen from start-up to shut-down, so the
// mailbox, the chat panel and the other screens ask it whether or not the
// screen is open; it changes only when the server's results arrive.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/Stage.h"
#include "net/client/ScreenInterfacesCommunity.h"

struct SCharacterRecord;
class CGuiCharacter;

struct CRelationInfo {
  uint32_t m_uPlayerId = 0;
  std::u16string m_strName;
  std::u16string m_strComment;
  bool m_bFriend = false;
  bool m_bOnline = false;
  uint8_t m_bySex = 0;
  uint8_t m_byLocation = 6;
  int32_t m_iValue1 = 0;
  int32_t m_iValue2 = 0;
  int32_t m_iExp = 0;
  int16_t m_sChannel = -1;
};

class IFriendListClient {
 public:
  virtual ~IFriendListClient() = default;
  virtual void SendAddFriend(uint32_t player) = 0;
  virtual void SendAddFriendByName(const std::u16string& name) = 0;
  virtual void SendDelFriend(uint32_t player) = 0;
  virtual void SendAddEnemy(uint32_t player) = 0;
  virtual void SendAddEnemyByName(const std::u16string& name) = 0;
  virtual void SendDelEnemy(uint32_t player) = 0;
  virtual void SendChangeComment(bool isFriend, uint32_t player, const std::u16string& comment) = 0;
  virtual void SendChangeFriendMode(uint32_t character, uint32_t flags) = 0;
  virtual void SendRequestOnlinePlayerData(uint32_t player) = 0;
};

class CStageFriendList : public CStage, public IStageFriendListEvents {
 public:
  static constexpr int kRows = 8;
  // The tooltips of a greyed Whisper: the friend is offline; the list was
  // opened where no whisper line is (neither the room list nor a room).
  static constexpr int kTipWhisperOffline = 212;
  static constexpr int kTipWhisperHere = 213;
  // The line an empty friends or blocked tab shows.
  static constexpr int kTextNoFriends = 20214;
  static constexpr int kTextNoneBlocked = 20215;
  static constexpr size_t kStatusSize = 24;
  static constexpr size_t kOnlineInfoSize = 464;
  static constexpr size_t kLookOffset = 168;  // twelve base item ids of the info panel's player
  enum ERelation { NONE = 0, FRIEND = 1, BLOCKED = 2 };
  enum EPending {
    IDLE = 0,
    FRIEND_TO_BLOCK = 1,
    BLOCK_SENT = 2,
    RELEASE = 3,
    BLOCK_TO_FRIEND = 4,
    FRIEND_SENT = 5,
    DELETE_FRIEND = 6,
    COMMENT_SENT = 7
  };
  // Why the server refused an add or a block (the code its error result
  // carries); any other code says no more than the common text.
  enum ERefusal {
    REFUSED_NO_PLAYER = 1,
    REFUSED_OWN_ACCOUNT = 2,
    REFUSED_ALREADY_LISTED = 3,
    REFUSED_LIST_FULL = 4
  };
  // The message of a refusal: the common text of textId, then its reason.
  static std::u16string RefusalText(int textId, uint32_t code, const char16_t* name);

  explicit CStageFriendList(IFriendListClient* client = nullptr);
  ~CStageFriendList() override;
  void SetClient(IFriendListClient* client);

  int OnKeyboardKeyUp(const BREL_UEvent&) override { return 0; }
  int OnMouseClick(const BREL_UEvent&) override { return 0; }
  void SetState(int state) override;
  void Init() override;
  void Update() override { RefreshAll(); }
  void OnClose() override;
  const char* GetName() override { return "gui_friendlist"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_friendlist.xml"; }

  // Lookups.
  int GetRelation(uint32_t player, uint8_t* online = nullptr) const;
  int GetRelationByName(const std::u16string& name, uint8_t* online = nullptr) const;
  const CRelationInfo* FindRelation(uint32_t player) const;
  static bool MatchFilter(const CRelationInfo& r, int mode, uint32_t currentChannel);
  void CountRelations();
  // The shown list (friends or blocked players) in display order.
  std::vector<const CRelationInfo*> DisplayOrder(bool friends) const;
  // The channel of an online friend on a row, -1 otherwise.
  int GetRowFriendLocation(int row) const;
  bool GetRowFriendLocation(int row, uint32_t& channel) const {
    const int c = GetRowFriendLocation(row);
    if (c < 0) return false;
    channel = static_cast<uint32_t>(c);
    return true;
  }

  // Requests.
  void RequestAddFriend(uint32_t player, bool confirm);
  void RequestAddFriendByName(const std::u16string& name, bool confirm);
  void RequestAddEnemy(uint32_t player, bool confirm);
  void RequestAddEnemyByName(const std::u16string& name, bool confirm);
  void RequestDelFriend(uint32_t player, bool confirm);
  void RequestDelEnemy(uint32_t player, bool confirm);
  void ConfirmYes();
  void ConfirmNo();

  // Results.
  void OnMSG_RelationComment(uint32_t player, const char16_t* comment) override;
  void OnMSG_ChangeFriendCommentError(uint32_t player, const char16_t* comment) override;
  void OnMSG_ChangeEnemyCommentError(uint32_t player, const char16_t* comment) override;
  void OnMSG_AddFriendOK(uint32_t player, const char16_t* name, uint8_t online, CNetBytes status,
                         uint32_t length) override;
  void OnMSG_DelFriendOK(uint32_t player, const char16_t* name) override;
  void OnMSG_AddEnemyOK(uint32_t player, const char16_t* name, uint8_t unused) override;
  void OnMSG_DelEnemyOK(uint32_t player, const char16_t* name) override;
  void OnMSG_AddFriendError(uint32_t code, const char16_t* name) override;
  void OnMSG_AddEnemyError(uint32_t code, const char16_t* name) override;
  void OnMSG_DelFriendError(uint32_t code) override;
  void OnMSG_DelEnemyError(uint32_t code) override;
  void OnMSG_RelationList(uint32_t count, const SBrelRelationEntry* entries) override;
  void OnMSG_RelationHello(uint32_t player, CNetBytes status, uint32_t length) override;
  void OnMSG_RelationBye(uint32_t player) override;
  void OnMSG_ChangeFriendMode(uint32_t character, uint32_t flags) override;
  void OnMSG_OnlinePlayerData(uint8_t found, uint32_t value, CNetBytes record) override;
  void OnMSG_RelationStatus(uint32_t player, int8_t location, uint32_t value1, uint32_t value2, uint32_t exp,
                            uint16_t channel) override;

  // Inspection.
  const std::map<uint32_t, CRelationInfo>& Relations() const { return m_relations; }
  int Pending() const { return m_nPending; }
  int32_t PendingPlayer() const { return m_nPendingPlayer; }
  int FriendCount() const { return m_nFriends; }
  int BlockedCount() const { return m_nBlocked; }
  int FirstRow() const { return m_nFirstRow; }
  bool IsConfirmShown() const { return m_bConfirm; }
  bool IsInfoShown() const { return m_bInfo; }
  int32_t Selected() const { return m_nSelected; }
  void Select(int32_t player) { m_nSelected = player; }
  const std::vector<uint8_t>& InfoPlayer() const { return m_info; }
  CGuiCharacter* Figure() const { return m_pFigure; }

 private:
  using Handler = bool (CStageFriendList::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* key, Handler h);
  IFriendListClient& Client() const;
  SCharacterRecord* Me() const;
  // Whether a name (or a character id) is one of the own account's
  // characters: none of them can be a friend of another.
  bool IsOwnCharacter(const std::u16string& name, uint32_t id) const;
  void RefuseOwnCharacter(const std::string& who);
  void RaiseConfirm();
  void ListChanged();
  void AddManner(int delta) const;
  void StepBackAfterDelete(int count);
  void RefreshAll();
  void RefreshList();
  // A greyed Whisper takes no pointer events: while the pointer rests on
  // the one of the open row menu, the tooltip says why it is greyed.
  void UpdateWhisperTip();
  void RefreshPlayerInfo();
  void ShowOptionMenu();
  void ShowMessage();
  void RefreshCommentBox();
  void Close();
  int32_t RowPlayer(const BRELGUI::CEventArgs& e) const;

  bool MBU_exit(const BRELGUI::CEventArgs& e);
  bool ME_btn(const BRELGUI::CEventArgs& e);
  bool ML_btn(const BRELGUI::CEventArgs& e);
  bool MC_btn(const BRELGUI::CEventArgs& e);
  bool MBU_hidebtn(const BRELGUI::CEventArgs& e);
  bool MC_info(const BRELGUI::CEventArgs& e);
  bool MC_whisper(const BRELGUI::CEventArgs& e);
  bool MC_memo(const BRELGUI::CEventArgs& e);
  bool MC_join(const BRELGUI::CEventArgs& e);
  bool MC_invite(const BRELGUI::CEventArgs& e);
  bool MC_block(const BRELGUI::CEventArgs& e);
  bool MC_friend(const BRELGUI::CEventArgs& e);
  bool MC_delete(const BRELGUI::CEventArgs& e);
  bool MC_release(const BRELGUI::CEventArgs& e);
  bool MBU_msg_yes(const BRELGUI::CEventArgs& e);
  bool MBU_msg_no(const BRELGUI::CEventArgs& e);
  bool MC_friendlist(const BRELGUI::CEventArgs& e);
  bool MC_blocklist(const BRELGUI::CEventArgs& e);
  bool MC_left(const BRELGUI::CEventArgs& e);
  bool MC_right(const BRELGUI::CEventArgs& e);
  bool MC_register(const BRELGUI::CEventArgs& e);
  bool MBU_info_close(const BRELGUI::CEventArgs& e);
  bool MC_comment_edit(const BRELGUI::CEventArgs& e);
  bool MC_comment_cancel(const BRELGUI::CEventArgs& e);
  bool MC_comment_change(const BRELGUI::CEventArgs& e);
  bool MC_option(const BRELGUI::CEventArgs& e);
  bool MBU_option_close(const BRELGUI::CEventArgs& e);
  bool MC_option_btn(const BRELGUI::CEventArgs& e);
  bool MC_option_ok(const BRELGUI::CEventArgs& e);
  bool Ignore(const BRELGUI::CEventArgs&) { return true; }
  bool TipsEnter(const BRELGUI::CEventArgs& e);
  bool TipsLeave(const BRELGUI::CEventArgs& e);
  bool TipsMove(const BRELGUI::CEventArgs& e);
  bool IMEOn(const BRELGUI::CEventArgs& e);
  bool IMEOff(const BRELGUI::CEventArgs& e);

  IFriendListClient* m_pClient;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
  std::map<uint32_t, CRelationInfo> m_relations;
  std::vector<SAnimEntry> m_idle;
  CGuiCharacter* m_pFigure = nullptr;  // the info panel's figure, owned
  // Icon sets this screen loaded (one entry a load), released when it closes.
  std::vector<uint32_t> m_icons;
  uint32_t m_uShownClubEmblem = 0;  // the packed club emblem the info panel shows
  bool m_bClubEmblemShown = false;
  bool SetIcon(const char* widget, uint32_t itemId, const char* form);
  bool m_bInfo = false, m_bOption = false, m_bInfoRebuild = false, m_bListChanged = false, m_bFriendsShown = true;
  int32_t m_nSelected = -1, m_nHovered = -1;
  int m_nContext = 2;
  std::vector<uint8_t> m_info = std::vector<uint8_t>(kOnlineInfoSize, 0);
  bool m_bConfirm = false, m_bConfirmText = false, m_bComment = false, m_bCommentRefill = false;
  bool m_bClearRegister = false;
  int m_nPending = IDLE;
  int32_t m_nPendingPlayer = 0;
  int m_nFriends = 0, m_nBlocked = 0;
  int m_nFirstRow = 0;
  bool m_bOptionRefresh = false;
  uint32_t m_aRowPlayers[kRows] = {};
  int m_nWhisperTip = 0;  // the greyed Whisper's tooltip on show, 0 none
};
