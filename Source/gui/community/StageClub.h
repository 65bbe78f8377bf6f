#pragma once
// The club screen (slot 20) and the client's whole knowledge of clubs: the
// list of all clubs, detailed club records by id, the own club's members,
// member cards, the message board (placard and notes). A character without
// a club sees the no-club face (create or join); a member sees the club
// face: the club's emblem, name and information on the left, and tabbed
// pages on the right (message board, member list, member information,
// attributes, uniform, club list). Results from the server keep the records
// up to date whether or not the screen is open, once the player has entered
// the game.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/Stage.h"
#include "gui/community/CommunityText.h"
#include "net/client/ScreenInterfacesCommunity.h"

struct SCharacterRecord;
class CGuiCharacter;
class CGUIPrevRoot;

struct SClubListRow {
  static constexpr size_t kSize = 188;
  int32_t clubId = 0;
  std::u16string name;
  int32_t leader = 0;
  int32_t emblem = 0;  // front icon item id in the high 16 bits, back in the low
  uint32_t points = 0;
  uint32_t coins = 0;
  uint16_t level = 1;
  uint16_t members = 1;
  uint16_t maxMembers = 0;
  std::array<uint8_t, kSize> raw{};
};

struct SClubMemberInfo {
  static constexpr size_t kSize = 160;
  std::array<uint8_t, kSize> raw{};
  int32_t CharacterId() const;
  int32_t ClubId() const;
  int32_t Class() const;
  std::u16string Nickname() const;
  int32_t PlayerPoints() const;
  uint32_t Experience() const;
  bool Online() const { return raw[153] != 0; }
  void SetClubId(int32_t v);
  void SetClass(int32_t v);
  void SetOnline(bool on) { raw[153] = on ? 1 : 0; }
};

struct CClubInfo {
  static constexpr size_t kBaseSize = 304;
  static constexpr size_t kLimitsSize = 28;
  int32_t clubId = -1;
  std::array<uint8_t, kBaseSize> base{};
  std::array<uint8_t, kLimitsSize> limits{};
  std::u16string comment;
  std::u16string Name() const;
  std::u16string Leader() const;
  uint32_t Points() const;
  uint32_t Coins() const;
  uint32_t Emblem() const;
  uint16_t Level() const;
  uint16_t MemberCount() const;
  uint16_t MaxMembers() const;
  int32_t Uniform(int sexTab, int slot) const;  // sexTab 1 boys, 2 girls
  uint8_t Attribute(int i) const { return base[296 + static_cast<size_t>(i)]; }
  void SetCoins(uint32_t v);
  void SetEmblem(uint32_t v);
  void SetLevel(uint16_t v);
  void SetMemberCount(uint16_t v);
  void SetDisbanding(double v);
  double Disbanding() const;
  void SetUniform(int index, int32_t item);  // 0 to 23
  void SetAttribute(int i, uint8_t v) { base[296 + static_cast<size_t>(i)] = v; }
};

struct CClubBbsMessage {
  uint32_t id = 0;
  uint32_t flags = 0;
  double date = 0;
  std::u16string author;
  std::u16string text;
};

struct SClubMemberCard {
  int32_t characterId = -1;
  SClubMemberInfo member;
  std::vector<uint8_t> online;  // the 464-byte on-line record
};

class IClubClient {
 public:
  virtual ~IClubClient() = default;
  virtual void SendGuildInfoQuery(uint32_t club) = 0;
  virtual void SendGuildMemberListQuery(uint32_t club) = 0;
  virtual void SendRequestOnlinePlayerData(uint32_t character) = 0;
  virtual void SendGuildBbsMessage(uint32_t club, uint8_t kind, const std::u16string* text, uint32_t id) = 0;
  virtual void SendGuildScreen(uint32_t club, bool open) = 0;
  virtual void SendGuildChangeMemberClass(uint32_t club, const std::u16string& name, uint16_t cls) = 0;
  virtual void SendGuildKickMember(uint32_t club, uint32_t character) = 0;
  virtual void SendGuildQuit(uint32_t club) = 0;
  virtual void SendGuildChangeLeader(uint32_t club, const std::u16string& name) = 0;
  virtual void SendGuildDisband(uint32_t club, bool cancel) = 0;
  virtual void SendGuildInvite(uint32_t club, const std::u16string& name) = 0;
  virtual void SendGuildLevelUp(uint32_t club, uint16_t count, const uint32_t* serials) = 0;
  virtual void SendGuildClothBuy(uint32_t club, uint8_t slot, uint32_t item) = 0;
  virtual void SendRequest3015(uint32_t character) = 0;
  virtual void SendGuildCreate(uint32_t serial, const std::u16string& name, const std::array<int32_t, 24>& uniform,
                               uint32_t emblem, const std::u16string& comment) = 0;
  virtual void SendGuildJoin(uint32_t club, const std::u16string& letter) = 0;
  virtual void SendGuildCancelJoin(uint32_t mail) = 0;
  // comment null: the emblem alone.
  virtual void SendGuildInfoChange(uint32_t club, uint32_t emblem, const std::u16string* comment) = 0;
  // personal: the player's own bonus (0x80a9), else the club's attributes (0x80a6).
  virtual void SendGuildPowerChange(uint32_t club, uint32_t mask, const std::array<uint8_t, 8>& levels, bool personal) = 0;
  virtual void SendGuildClothEquip(uint8_t wear) = 0;
};

class CStageClub : public CStage, public IStageClubEvents {
 public:
  static constexpr int kRowsPerPage = 8;
  static constexpr int kBoardRows = 3;
  static constexpr int kRightText = 6200;  // the name of right n is text 6200 + n
  static constexpr int kUniformSlots = 24;
  static constexpr uint32_t kBusyBit = 2;
  static constexpr size_t kOnlineLookOffset = 168;  // the member's look in the on-line player record
  static constexpr size_t kOnlineSexOffset = 164;
  static constexpr size_t kOnlineExpOffset = 340;
  enum EPage { PAGE_NOCLUB = 0, PAGE_JOIN = 5, PAGE_BOARD = 100, PAGE_MEMBERS = 101, PAGE_MEMBER_INFO = 102,
               PAGE_ATTRIBUTES = 103, PAGE_ATTRIBUTES_ALL = 104, PAGE_CLUB_ATTRIBUTES = 105, PAGE_EMBLEM = 106,
               PAGE_UNIFORM = 107, PAGE_UNIFORM_EDIT = 108, PAGE_CLUB_LIST = 109, PAGE_SIXTH = 110 };

  explicit CStageClub(IClubClient* client = nullptr);
  ~CStageClub() override;
  void SetClient(IClubClient* client);

  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void OnClose() override;
  void Update() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnMouseClick(const BREL_UEvent& e) override;
  const char* GetName() override { return "gui_club"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_club.xml"; }

  // Lookups.
  int32_t GetClubEmblem(int32_t clubId) const;
  std::u16string GetClubName(int32_t clubId) const;
  const CClubInfo* FindClubInfo(int32_t clubId);
  void ShowMemberInfo(int32_t characterId);
  // The club's members when the screen holds them (the own club's list, once
  // received); otherwise asks the server for them and returns null.
  const std::vector<SClubMemberInfo>* GetClubMembers(int32_t clubId);
  const std::vector<SClubListRow>& AllClubs() const { return m_allClubs; }
  const std::vector<SClubListRow>& ShownClubs() const { return m_shownClubs; }
  const std::map<int32_t, CClubInfo>& ClubInfos() const { return m_infos; }
  const std::vector<SClubMemberInfo>& Members() const { return m_members; }
  const std::vector<CClubBbsMessage>& Notes() const { return m_notes; }
  const std::vector<CClubBbsMessage>& Placard() const { return m_placard; }
  const std::map<int32_t, SClubMemberCard>& Cards() const { return m_cards; }
  void SortMembers(int key);

  // State.
  void AcceptResults(bool on) { m_bAccepted = on; }
  bool ResultsAccepted() const { return m_bAccepted; }
  int PageRequested() const { return m_nPage; }
  int PageShown() const { return m_nPageShown; }
  void RequestPage(int page) { m_nPage = page; }
  int Confirmation() const { return m_nConfirm; }
  int32_t AppliedClub() const { return m_nAppliedClub; }
  uint32_t ApplicationMail() const { return m_uApplicationMail; }
  void SetApplication(int32_t club, uint32_t mail);
  uint32_t OwnRights() const { return m_uRights; }
  int ListPosition() const { return m_nListPos; }
  const SClubMemberInfo& SelectedMember() const { return m_selected; }
  // The member row chosen (an index of the member list; outside it the
  // selection keeps its member, the row none).
  void SelectMember(int32_t index);
  int32_t InfoClubRequested() const { return m_nInfoClub; }
  const std::array<int32_t, kUniformSlots>& EditedUniform() const { return m_editedUniform; }
  const std::array<uint8_t, 8>& PersonalLevels() const { return m_personal; }
  const std::array<uint8_t, 8>& ClubLevels() const { return m_clubLevels; }
  // Attribute level i up or down by one, within the page's bounds.
  void MovePower(int i, int delta);
  void LevelUp();
  // The no-club face and the club lists.
  void CreatePageNext();
  void SearchClubs(const std::u16string& text);
  void SortClubs(int key);
  int ClubSortKey() const { return m_nClubSort; }
  int32_t SelectedRow() const { return m_nSelectedRow; }
  uint32_t CreationEmblem() const { return m_uCreateEmblem; }
  const std::array<int32_t, kUniformSlots>& CreationUniform() const { return m_createUniform; }
  // The uniform the members' view wears: the own club's items, the default
  // club uniform where the club's slot is 0 (boys 0-11, girls 12-23).
  const std::array<int32_t, kUniformSlots>& ShownUniform() const { return m_shownUniform; }
  CGuiCharacter* PlayerModel() const { return m_pPlayerModel; }
  CGuiCharacter* UniformModel() const { return m_pUniformModel; }
  // The uniform model wearing twelve parts (layer 810, rendered); null
  // only stops rendering it.
  void ShowUniformModel(const uint32_t* parts);
  // The turntable the uniform editor's try-on shows one item on.
  const CGUIPrevRoot* ItemPreview() const { return m_pItemPreview; }
  int32_t TryOnItem() const { return m_nTryOn; }

  // Results.
  void OnMSG_OnlinePlayerData(uint8_t found, uint32_t character, CNetBytes record) override;
  void OnMSG_GuildCommandList(uint32_t, uint32_t, uint32_t, CNetBytes, CNetBytes, const char*, const char16_t*) override {}
  void OnMSG_GuildCreateOK(uint32_t club, uint32_t creator, double, uint16_t, uint32_t emblem, uint16_t maxMembers,
                           CNetBytes name) override;
  void OnMSG_GuildJoinMailOK(uint32_t mail) override;
  void OnMSG_GuildCancelMailOK(uint32_t) override;
  void OnMSG_GuildInviteMailOK(uint32_t) override;
  void OnMSG_GuildJoinOK(CNetBytes record) override;
  void OnMSG_GuildDenyJoin(uint32_t) override;
  void OnMSG_GuildExitOK(uint32_t club, uint32_t character, uint16_t) override;
  void OnMSG_GuildResignOK(uint32_t, uint32_t oldLeader, uint32_t newLeader, uint16_t) override;
  void OnMSG_GuildEraseGuildOK(uint32_t club, uint32_t state) override;
  void OnMSG_GuildCancelEraseOK(uint32_t club) override;
  void OnMSG_GuildEraseMemberOK(uint32_t, uint32_t kicker, uint32_t, CNetBytes nickname) override;
  void OnMSG_GuildChangeMemberRankOK(uint32_t, uint32_t character, uint16_t cls) override;
  void OnMSG_GuildBbsMsg(uint32_t club, double date, CNetBytes author, uint32_t id, uint8_t kind, uint8_t operation,
                         const char16_t* text) override;
  void OnMSG_FundsChange(uint32_t club, uint32_t, uint32_t coins) override;
  void OnMSG_EquipOK(uint32_t club, uint32_t item, uint32_t character, uint8_t slot) override;
  void OnMSG_BonusOK(uint32_t club, uint32_t coins, CNetBytes levels) override;
  void OnMSG_PayOK(uint32_t club, uint32_t coins) override;
  void OnMSG_BaseInfoOK(uint32_t club, uint32_t emblem, uint32_t coins, uint16_t, CNetBytes comment) override;
  void OnMSG_BuyGuildBonusOK(uint32_t club, uint32_t value, double date, CNetBytes levels) override;
  void OnMSG_RankUpOK(uint32_t club, uint32_t character, uint16_t level, uint16_t, uint32_t coins) override;
  void OnMSG_GuildMemberList(uint32_t club, uint16_t count, CNetBytes records) override;
  void OnMSG_GuildMemberUpdate(uint32_t club, uint32_t character, uint32_t state, uint32_t) override;
  void OnMSG_GuildList(uint32_t count, CNetBytes rows) override;
  void OnMSG_GuildList(uint32_t count, const uint8_t* rows, size_t size) { OnMSG_GuildList(count, CNetBytes{rows, static_cast<uint32_t>(size)}); }
  void OnMSG_GuildInfo(uint32_t club, CNetBytes base, CNetBytes limits, uint16_t count, const char16_t* text) override;
  void OnMSG_ChangeCharInfoOK(uint8_t flag) override;
  void OnMSG_GuildErr(uint32_t code) override;

 private:
  using Handler = bool (CStageClub::*)(const BRELGUI::CEventArgs&);
  void Bind(const char* key, Handler h);
  IClubClient& Client() const { return *m_pClient; }
  SCharacterRecord* Me() const;
  int32_t OwnClub() const;
  int32_t OwnClass() const;
  void RefreshRights();
  void Busy(bool on) const;
  CClubInfo& InfoEntry(int32_t club);
  int32_t ApplicationClub() const;
  SClubListRow* Row(std::vector<SClubListRow>& list, int32_t club);
  void Enter();
  void SetUpTexts();
  void Leave();
  void CloseRoutine();
  void SwitchPage();
  void PaintLeftPanel();
  // The help window: the rights of the four classes, nine rows from the
  // help scroll on.
  void PaintHelp();
  void PaintBoard();
  void PaintMembers();
  void PaintConfirm();
  void PaintMemberInfo();
  void PaintClubInfo();
  void PaintAttributes();
  void PaintIconTable();
  void PaintUniform();
  void PaintClubList();
  // The club list's page as its widgets show it, for the console.
  static std::string PaintedClubRows();
  void SetUpCreationStep(int step);
  void PaintJoinStatus();
  // A list line's three background pieces (prefix + 0, 1, 2), lit or plain.
  static void HighlightLine(const std::string& prefix, bool lit);
  std::u16string LevelName(int level) const;
  static int32_t RankItem(uint32_t exp);
  void PaintEmblemPreview(uint32_t packed);
  void PaintEditorTabs();
  void PaintEmblem(const std::string& place, uint32_t packed, const char* front, const char* back);
  // The picture for an item's icon in one place (a cell, a preview half, a
  // uniform label): the place's icon set is held until another item replaces
  // it or the screen closes.
  std::string HoldIcon(const std::string& place, int32_t item);
  void ReleaseIcons();
  void SetClassEverywhere(int32_t character, int32_t cls);
  void PaintDialogs();
  void BuildModels();
  void DestroyModels();
  void PaintTryOn();
  void LoadShownUniform();

  bool MC_StageClose(const BRELGUI::CEventArgs& e);
  bool MC_ClubPageChange(const BRELGUI::CEventArgs& e);
  bool MC_EditTopMsg(const BRELGUI::CEventArgs& e);
  bool MC_NewMsg(const BRELGUI::CEventArgs& e);
  bool MC_NewMsgConfirm(const BRELGUI::CEventArgs& e);
  bool MC_NewMsgCancel(const BRELGUI::CEventArgs& e);
  bool MC_EditNormalMsg(const BRELGUI::CEventArgs& e);
  bool SPC_IconTable(const BRELGUI::CEventArgs& e);
  bool SPC_Help(const BRELGUI::CEventArgs& e);
  bool SPC_ClubCommonInfo(const BRELGUI::CEventArgs& e);
  bool MC_MemberListUp(const BRELGUI::CEventArgs& e);
  bool MC_MemberListDown(const BRELGUI::CEventArgs& e);
  bool MC_MemberList(const BRELGUI::CEventArgs& e);
  bool MDC_MemberList(const BRELGUI::CEventArgs& e);
  bool MC_MemberListFunction(const BRELGUI::CEventArgs& e);
  bool MC_MemberListSort(const BRELGUI::CEventArgs& e);
  bool MC_AddMember(const BRELGUI::CEventArgs& e);
  bool MC_MemberInfoClose(const BRELGUI::CEventArgs& e);
  bool MC_MemberInfoQuit(const BRELGUI::CEventArgs& e);
  bool MC_MsgYes(const BRELGUI::CEventArgs& e);
  bool MC_MsgNo(const BRELGUI::CEventArgs& e);
  bool MC_ClubLVUp(const BRELGUI::CEventArgs& e);
  bool MC_PowerPlus(const BRELGUI::CEventArgs& e);
  bool MC_PowerMinus(const BRELGUI::CEventArgs& e);
  bool MC_ClothBuy(const BRELGUI::CEventArgs& e);
  bool MC_Mail(const BRELGUI::CEventArgs& e);
  bool MC_CreateClub(const BRELGUI::CEventArgs& e);
  bool MC_JoinClub(const BRELGUI::CEventArgs& e);
  bool MC_CreatePageBack(const BRELGUI::CEventArgs& e);
  bool MC_CreatePageNext(const BRELGUI::CEventArgs& e);
  bool MC_CreateEnd(const BRELGUI::CEventArgs& e);
  bool MC_CreateEmblemTypeChange(const BRELGUI::CEventArgs& e);
  bool MC_CreateClothSexChange(const BRELGUI::CEventArgs& e);
  bool MC_IconTable(const BRELGUI::CEventArgs& e);
  bool MC_ClubList(const BRELGUI::CEventArgs& e);
  bool MDC_ClubList(const BRELGUI::CEventArgs& e);
  bool MC_ClubListBack(const BRELGUI::CEventArgs& e);
  bool MC_ClubListNext(const BRELGUI::CEventArgs& e);
  bool MC_ClubListSearch(const BRELGUI::CEventArgs& e);
  bool MC_ClubListReturn(const BRELGUI::CEventArgs& e);
  bool MC_ClubListSort(const BRELGUI::CEventArgs& e);
  bool MC_JionClubOK(const BRELGUI::CEventArgs& e);
  bool MC_JionClubCancel(const BRELGUI::CEventArgs& e);
  bool MC_JoinSelectClub(const BRELGUI::CEventArgs& e);
  bool MC_CancelJoinClub(const BRELGUI::CEventArgs& e);
  bool MC_JoinClubInfo(const BRELGUI::CEventArgs& e);
  bool MC_MemberInfoRank(const BRELGUI::CEventArgs& e, bool up);
  bool MC_MemberInfoRankUp(const BRELGUI::CEventArgs& e) { return MC_MemberInfoRank(e, true); }
  bool MC_MemberInfoRankDown(const BRELGUI::CEventArgs& e) { return MC_MemberInfoRank(e, false); }
  bool Confirm(const BRELGUI::CEventArgs& e, int kind);
  bool MC_MemberInfoBan(const BRELGUI::CEventArgs& e) { return Confirm(e, 0); }
  bool MC_MemberInfoLeader(const BRELGUI::CEventArgs& e) { return Confirm(e, 2); }
  bool MC_MemberInfoDisband(const BRELGUI::CEventArgs& e) { return Confirm(e, 3); }
  bool MC_MemberInfoCancelDisband(const BRELGUI::CEventArgs& e) { return Confirm(e, 4); }
  bool MC_ClubInfoChange(const BRELGUI::CEventArgs& e);
  bool MC_ChangeClubExplainOK(const BRELGUI::CEventArgs& e);
  bool MC_ChangeClubExplainCancel(const BRELGUI::CEventArgs& e);
  bool GoToPage(const BRELGUI::CEventArgs& e, int page);
  bool MC_ClubPowerChange(const BRELGUI::CEventArgs& e) { return GoToPage(e, PAGE_CLUB_ATTRIBUTES); }
  bool MC_EmblemBack(const BRELGUI::CEventArgs& e) { return GoToPage(e, PAGE_ATTRIBUTES_ALL); }
  bool MC_ChangeEmblem(const BRELGUI::CEventArgs& e) { return GoToPage(e, PAGE_EMBLEM); }
  bool MC_PersonalPowerChange(const BRELGUI::CEventArgs& e);
  bool MC_ClubPowerChangeOK(const BRELGUI::CEventArgs& e);
  bool MC_EmblemChange(const BRELGUI::CEventArgs& e);
  bool MC_ClothEquip(const BRELGUI::CEventArgs& e);
  bool MC_ClothReset(const BRELGUI::CEventArgs& e);
  bool MC_ClothTry(const BRELGUI::CEventArgs& e);
  bool MC_ClothViewOK(const BRELGUI::CEventArgs& e);
  bool MC_Help(const BRELGUI::CEventArgs& e);
  bool MC_HelpClose(const BRELGUI::CEventArgs& e);
  bool Ignore(const BRELGUI::CEventArgs&) { return true; }
  bool IMEOn(const BRELGUI::CEventArgs& e) { return community::ImeOn(e); }
  bool IMEOff(const BRELGUI::CEventArgs& e) { return community::ImeOff(e); }

  IClubClient* m_pClient;
  std::vector<BRELGUI::CEventFunctor*> m_functors;
  bool m_bActive = false, m_bHasClub = false, m_bRefresh = false, m_bAccepted = false;
  // The chat panel's placement before the club screen took it over; put
  // back on leaving.
  int m_nChatPlacementBefore = -1;
  int m_nListPos = 1, m_nListPosShown = 0;
  std::array<int32_t, 18> m_aIconCells{};  // the item each icon cell shows, -1 stale
  int32_t m_nSelectedRow = -1, m_nSelectedRowShown = -2;
  int32_t m_nInfoClub = -1;
  int m_nPage = 0, m_nPageShown = 111;
  int m_nConfirm = 10, m_nConfirmShown = 0;
  int m_nEditor = 0, m_nEditorShown = 1;
  int m_nFunctionMenu = -1, m_nFunctionMenuShown = 0;
  int m_nMemberSort = 0;
  int m_nSexTab = 1, m_nIconKind = 2;
  int m_nSexTabShown = 0, m_nIconKindShown = -1;  // the editors' tabs last marked
  bool m_bClubList = false;
  // A search by Enter that found nothing: its notice waits for the key's
  // release, which would close a message box opened on the key's press.
  bool m_bNoMatchNotice = false;
  std::string m_strEmblemShown;  // the own emblem's pictures last painted
  std::string m_strListLit;      // the club list's lit line last painted (its number and club)
  std::string m_strInfoShown;    // the information pop-up's club and emblem last painted
  std::string m_strPanelShown;   // the information panel's lines and level-up button last told
  int32_t m_nAppliedClub = -1;
  uint32_t m_uApplicationMail = 0;
  uint32_t m_uRights = 0;
  SClubMemberInfo m_selected;
  std::array<int32_t, kUniformSlots> m_editedUniform{};
  std::array<uint8_t, 8> m_personal{}, m_clubLevels{};
  std::array<int32_t, kUniformSlots> m_createUniform{};
  uint32_t m_uCreateEmblem = 0, m_uEditedEmblem = 0;
  int m_nClubSort = 0;
  bool m_bInfoAllowed = false, m_bJoinDialog = false, m_bDescriptionEditor = false, m_bHelp = false;
  // As last painted: each opening empties the letter or fills the comment.
  bool m_bJoinDialogShown = true, m_bDescriptionEditorShown = true;
  bool m_bHelpShown = true;
  int m_nHelpScroll = 0, m_nHelpScrollShown = -1;
  int m_nInfoScroll = 0, m_nInfoScrollShown = 1;
  int32_t m_nTryOn = 0, m_nTryOnShown = 0;
  std::array<int32_t, kUniformSlots> m_shownUniform{};
  std::string m_strOwnCardShown;  // the own card's buttons as last told
  int m_nUniformSexShown = 0;  // the sex the members' view last dressed the model in
  CGuiCharacter* m_pPlayerModel = nullptr;   // owned
  CGuiCharacter* m_pUniformModel = nullptr;  // owned
  CGUIPrevRoot* m_pItemPreview = nullptr;    // owned
  std::map<int32_t, CClubInfo> m_infos;
  std::vector<SClubListRow> m_allClubs, m_shownClubs;
  std::vector<SClubMemberInfo> m_members;
  int32_t m_nMembersClub = -1;  // the club m_members was received for
  struct SHeldIcon {
    int32_t item = 0;
    std::string image;
  };
  std::map<std::string, SHeldIcon> m_heldIcons;
  std::map<int32_t, SClubMemberCard> m_cards;
  std::vector<CClubBbsMessage> m_placard, m_notes;
};
