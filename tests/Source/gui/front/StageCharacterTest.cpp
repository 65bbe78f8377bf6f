// The character screen driven through its layout events, keys and replies,
// with a recorded client and an account of its own.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Engine/gui/GuiQuery.h"
#include "Source/gui/GuiStateFixture.h"
#include "Source/gui/ShippedIcons.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/CharacterTables.h"
#include "data/InventoryItem.h"
#include "data/ItemRecord.h"
#include "actor/FigureSkin.h"
#include "gui/front/StageCharacter.h"
#include "gui/community/StageMailbox.h"
#include "system/GameServices.h"

namespace {

struct CRecordedClient : ICharacterScreenClient {
  std::vector<std::string> sent;
  std::vector<uint8_t> created;
  std::u16string checkedName;
  void SendGetBonus(uint32_t id) override { sent.push_back("bonus " + std::to_string(id)); }
  void SendSelectCharacter(uint32_t id) override { sent.push_back("select " + std::to_string(id)); }
  void SendDeleteCharacter(uint32_t id) override { sent.push_back("delete " + std::to_string(id)); }
  void SendCreateCharacter(const uint8_t* r, uint32_t n) override {
    created.assign(r, r + n);
    sent.push_back("create " + std::to_string(n));
  }
  void SendCheckNewName(const char16_t* name) override {
    checkedName = name;
    sent.push_back("check");
  }
  void RequestCharacter(uint32_t id) override { sent.push_back("request " + std::to_string(id)); }
  void SendRequestMail(uint32_t v) override { sent.push_back("mail " + std::to_string(v)); }
  void SendGuildCommandListRequest() override { sent.push_back("guild commands"); }
  void SendGuildRequests(uint32_t club) override { sent.push_back("guild " + std::to_string(club)); }
  void GetClubMembers(int32_t club) override { memberClubs.push_back(club); }
  std::vector<int32_t> memberClubs;
  int GetLevelByExp(int32_t) override { return 1; }
  void Quit() override { sent.push_back("quit"); }
  bool ReadShowInfo(int32_t id, bool fallback) override {
    auto it = showInfo.find(id);
    return it == showInfo.end() ? fallback : it->second;
  }
  void WriteShowInfo(int32_t id, bool value) override {
    showInfo[id] = value;
    ++showInfoWrites;
  }
  std::map<int32_t, bool> showInfo;
  int showInfoWrites = 0;
  void SetChatBanCountdown(int kind, int32_t frames) override { bans[kind] = frames; }
  std::map<int, int32_t> bans;
};

// Figure resources that count group references and record attachments.
struct CFigureRecorder : IGuiFigureResources {
  std::map<uint32_t, int> refs;
  std::vector<std::string> attached;
  std::map<uint32_t, std::vector<uint32_t>> owned;  // instance id -> item ids per slot (a package)
  bool LoadGroup(uint32_t id) override {
    if (id == 0) return false;
    ++refs[id];
    return true;
  }
  void UnloadGroup(uint32_t id) override { --refs[id]; }
  bool AttachModel(BrelNode&, const char* bone, uint32_t id, const char* suffix) override {
    attached.push_back(std::to_string(id) + "@" + bone + suffix);
    return true;
  }
  bool AttachEffect(BrelNode&, const char* bone, uint32_t id) override {
    attached.push_back("fx" + std::to_string(id) + "@" + bone);
    return true;
  }
  void ResolveBase(const int32_t* ids, int32_t* slots) override {
    for (int i = 0; i < 12; ++i)
      if (slots[i] == 0) slots[i] = ids[i];
  }
  void ResolveOwned(const int32_t* ids, int32_t* slots) override {
    for (int i = 0; i < 12; ++i) {
      auto it = owned.find(static_cast<uint32_t>(ids[i]));
      if (it != owned.end()) slots[i] = static_cast<int32_t>(it->second[0]);
    }
  }
  std::map<uint32_t, SItemRecord> items;
  std::vector<SSkinRole> skinned;
  const SItemRecord* FindItem(uint32_t id) override {
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
  }
  BrelShaderPtr ApplySkin(BrelNode&, const std::vector<SSkinRole>& roles) override {
    skinned = roles;
    return BrelShaderPtr();
  }
  bool Balanced() const {
    for (const auto& [id, n] : refs)
      if (n != 0) return false;
    return true;
  }
};

std::vector<uint8_t> AccountBlock(int32_t a, int32_t b, int32_t c, int8_t last) {
  std::vector<uint8_t> v(28, 0);
  yb::StoreLE<int32_t>(v.data() + 4, a);
  yb::StoreLE<int32_t>(v.data() + 8, b);
  yb::StoreLE<int32_t>(v.data() + 12, c);
  v[24] = static_cast<uint8_t>(last);
  return v;
}

std::vector<uint8_t> CharacterBlock(int32_t id, const std::u16string& name, uint32_t games, uint32_t wins) {
  std::vector<uint8_t> v(1096, 0);
  yb::StoreLE<int32_t>(v.data(), id);
  for (size_t i = 0; i < name.size() && i < 32; ++i) yb::StoreLE<uint16_t>(v.data() + 4 + 2 * i, name[i]);
  yb::StoreLE<uint32_t>(v.data() + 116, games);
  yb::StoreLE<uint32_t>(v.data() + 120, wins);
  for (int p = 0; p < 12; ++p) yb::StoreLE<uint32_t>(v.data() + 220 + 4 * p, p < 5 ? 1000u + p : 0u);
  yb::StoreLE<int32_t>(v.data() + 1056, -1);
  v[956] = 7;
  return v;
}

class StageCharacterTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    SetFigureResources(&figures);
    screen = dynamic_cast<CStageCharacter*>(gui->GetStage(1));
    ASSERT_NE(screen, nullptr);
    screen->SetServices(&client, &account);
    gui->OpenStage(1, 0);
  }
  void TearDown() override {
    GuiStateTest::TearDown();
    SetFigureResources(nullptr);
  }
  void Account(int32_t a, int32_t b, int32_t c, int8_t last = 0) {
    auto v = AccountBlock(a, b, c, last);
    screen->OnMSG_AccountData(CNetBytes{v.data(), static_cast<uint32_t>(v.size())}, 1);
  }
  void Character(int32_t id, const std::u16string& name, uint32_t games = 0, uint32_t wins = 0) {
    auto v = CharacterBlock(id, name, games, wins);
    screen->OnMSG_CharacterData(static_cast<uint32_t>(id), 0, CNetBytes{v.data(), static_cast<uint32_t>(v.size())}, 1);
  }
  // Two characters in slots 0 and 1, data and items in, main view shown.
  void TwoCharacters() {
    Account(11, 12, -1, 0);
    Character(11, u"Ann", 3, 2);
    Character(12, u"Bob");
    screen->OnGameAddCharItemObjectEnd(11);
    screen->OnGameAddCharItemObjectEnd(12);
    screen->SetState(4);
    client.sent.clear();
  }
  void Press(int code) { screen->OnKeyboardKeyUp(Key(0, code)); }
  std::u16string MessageText() const { return GuiQuery::GetTextW("gui_message_text"); }

  CRecordedClient client;
  CFigureRecorder figures;
  SAccountData account;
  CStageCharacter* screen = nullptr;
};

TEST_F(StageCharacterTest, FirstAccountDataPicksTheLastSlotAndRequestsEachCharacter) {
  Account(-1, 21, 22, 2);
  EXPECT_EQ(screen->CurrentSlot(), 2);
  EXPECT_EQ(screen->PendingRequest(), 2);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"request 21", "request 22"}));
  EXPECT_EQ(account.m_aCharacters[0].m_iState, -1);
  EXPECT_EQ(account.m_aCharacters[1].m_iState, 0);
  // A later block keeps the current slot; a last slot outside 0..2 counts as 0.
  Account(-1, 21, 22, 1);
  EXPECT_EQ(screen->CurrentSlot(), 2);
  account.m_iCurCharacter = -1;
  Account(-1, -1, -1, 9);
  EXPECT_EQ(screen->CurrentSlot(), 0);
  EXPECT_EQ(screen->PendingRequest(), 0);  // 1 (empty slot) is taken back at once
  // A short block is read no further than it goes; an absent one zeroes.
  std::vector<uint8_t> shortBlock(6, 0xFF);
  screen->OnMSG_AccountData(CNetBytes{shortBlock.data(), 6}, 1);
  EXPECT_EQ(account.m_Record.GetCharacterId(1), 0);
  screen->OnMSG_AccountData(CNetBytes{}, 0);
  EXPECT_EQ(account.m_Record.GetCharacterId(0), 0);
}

TEST_F(StageCharacterTest, FigureIsBuiltOnceDataAndItemListAreBothInWhicheverComesLast) {
  Account(11, 12, -1, 0);
  screen->OnGameAddCharItemObjectEnd(11);  // items first
  EXPECT_EQ(screen->SlotModel(0), nullptr);
  Character(11, u"Ann");
  ASSERT_NE(screen->SlotModel(0), nullptr);
  EXPECT_EQ(account.m_aCharacters[0].m_iState, 2);
  EXPECT_EQ(account.m_aCharacters[0].m_aData[956], 1);
  Character(12, u"Bob");  // data first
  EXPECT_EQ(screen->SlotModel(1), nullptr);
  screen->OnGameAddCharItemObjectEnd(12);
  ASSERT_NE(screen->SlotModel(1), nullptr);
  EXPECT_EQ(screen->SlotModel(1)->GetParts()[0], 1000u);
  // Data for an id in no slot is ignored.
  Character(99, u"Nobody");
  EXPECT_EQ(account.m_aCharacters[2].GetCharacterId(), 0);
}

TEST_F(StageCharacterTest, InfoPanelShowsTheCurrentCharacterWithinItsFields) {
  Account(11, -1, -1, 0);
  // A name filling its whole 64-byte field, no terminator: read 32 units only.
  auto v = CharacterBlock(11, std::u16string(32, u'N'), 3, 2);
  for (size_t i = 68; i < 116; ++i) v[i] = 'B';  // birthday without terminator
  screen->OnMSG_CharacterData(11, 0, CNetBytes{v.data(), 1096}, 1);
  screen->OnGameAddCharItemObjectEnd(11);
  screen->SetState(4);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_info"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_create"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_character_info_name0"), std::u16string(32, u'N'));
  EXPECT_EQ(GuiQuery::GetText("gui_character_info_name1"), "");
  EXPECT_EQ(GuiQuery::GetText("gui_character_info_birthday"), std::string(48, 'B'));
  EXPECT_EQ(GuiQuery::GetText("gui_character_info_rate"), " 66.6%");
  EXPECT_EQ(GuiQuery::GetText("gui_character_info_games"), "3");
  // An empty current slot shows the creation panel.
  Account(-1, -1, -1, 0);
  screen->SetState(4);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_info"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_create"));
}

// The info panel's rank and emblem images are the image sets their items'
// icons load, through the program's own icon loader: the panel names the
// image "00" and the icon read as a number, so a shipped emblem's icon is
// "00" and its number (five digits for the three-digit ranks and badges,
// six for the worn emblems from 2101). The club's halves (from 2201) are
// read in five digits and are not worn here.
TEST_F(StageCharacterTest, ShippedEmblemsShowTheImageSetsTheirIconsLoad) {
  SShippedTables shipped;
  CGameDataManager& data = shipped.tables;
  SGuiServices icons;
  icons.LoadItemIcon = MakeGameGuiServices().LoadItemIcon;
  SetGuiServices(icons);
  std::vector<int32_t> emblems;
  data.m_apItems.ForEach([&](const SItemRecord& r) {
    if (r.Type == 12 && r.Index < 2200) emblems.push_back(r.Index);
  });
  ASSERT_GE(emblems.size(), 50u);
  data.m_Account.m_iCurCharacter = 0;
  SCharacterRecord& me = data.m_Account.m_aCharacters[0];
  constexpr uint32_t kSerial = 77;
  me.m_aContainers[0][12][12] = kSerial;  // the worn emblem's place
  Account(11, -1, -1, 0);
  Character(11, u"Ann");
  screen->OnGameAddCharItemObjectEnd(11);
  for (int32_t id : emblems) {
    SCOPED_TRACE(id);
    SInventoryItem worn;
    worn.SetObjectId(kSerial);
    worn.SetItemId(static_cast<uint32_t>(id));
    me.m_mapInventory[kSerial] = worn;
    screen->SetState(4);
    const std::string ref = GuiQuery::GetProperty("gui_character_name_emblem1", "Image");
    char want[48];
    std::snprintf(want, sizeof want, "set:00%d image:00%d", id, id);
    EXPECT_EQ(ref, want);
    EXPECT_EQ(LoadedIconFault(ref), "");
  }
}

TEST(CharacterTexts, WinRate) {
  EXPECT_EQ(WinRateText(0, 0), "0%");
  EXPECT_EQ(WinRateText(3, 2), " 66.6%");
  EXPECT_EQ(WinRateText(1, 1), "100.0%");
  EXPECT_EQ(WinRateText(4000000000u, 4000000000u), "100.0%");  // no overflow of wins x 1000
}

TEST_F(StageCharacterTest, PlayingSelectsOnTheServerAndBlocksInputUntilTheAnswer) {
  TwoCharacters();
  GuiQuery::Click("gui_character_info_play");
  EXPECT_EQ(client.sent, (std::vector<std::string>{"bonus 11", "select 11"}));
  EXPECT_EQ(screen->PendingRequest(), 6);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_character_info_play"));
  client.sent.clear();
  Press(1);  // Escape: blocked
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_msg"));
  // The mail of a character chosen before goes with the choice.
  auto* mailbox = dynamic_cast<CStageMailbox*>(gui->GetStage(GUI_STAGE_MAILBOX));
  ASSERT_NE(mailbox, nullptr);
  mailbox->OnMSG_ClubCommand(70, 501, 8, u"Bob", u"4", "2009-1-1 1:1:1", u"join us");
  ASSERT_FALSE(mailbox->ClubMails().empty());
  screen->OnMSG_SelectCharacterOK(11);
  EXPECT_TRUE(mailbox->ClubMails().empty());
  EXPECT_EQ(screen->ConfirmedSlot(), 0);
  EXPECT_EQ(screen->SelectOkSlot(), 0);
  EXPECT_EQ(gui->m_nCurrentStage, 2);  // the lobby opened
  EXPECT_EQ(screen->PendingRequest(), 0);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"mail 1", "guild commands"}));
  // Playing the confirmed character again opens the lobby and sends nothing.
  client.sent.clear();
  screen->PlaySelected();
  EXPECT_TRUE(client.sent.empty());
}

TEST_F(StageCharacterTest, SelectionErrors) {
  struct Row {
    int8_t code;
    bool message;
    bool playEnabled;
    int okSlot;
  };
  for (const Row& r : {Row{1, false, true, 0}, Row{0, true, false, -1}, Row{2, true, false, -1},
                       Row{7, true, false, -1}}) {
    TwoCharacters();
    screen->OnMSG_SelectCharacterOK(11);
    gui->m_aStages[29].bVisible = false;
    screen->PlaySelected();  // confirmed: nothing sent
    account.m_iCurCharacter = 1;
    screen->PlaySelected();
    screen->OnMSG_SelectCharacterError(0, r.code);
    EXPECT_EQ(screen->PendingRequest(), 0) << int(r.code);
    EXPECT_EQ(gui->m_aStages[29].bVisible, r.message) << int(r.code);
    EXPECT_EQ(GuiQuery::IsEnabled("gui_character_info_play"), r.playEnabled) << int(r.code);
    EXPECT_EQ(screen->SelectOkSlot(), r.okSlot) << int(r.code);
    if (r.code == 7) {
      EXPECT_EQ(MessageText(), u"Error : 7");
    }
  }
}

TEST_F(StageCharacterTest, KeysTurnTheSelection) {
  TwoCharacters();
  Press(203);  // Left: to slot 1, occupied and not confirmed: switches at the first leg's end
  EXPECT_EQ(screen->GetState(), 6);
  EXPECT_EQ(screen->CurrentSlot(), 0);
  screen->OnCameraAnimaionOver(1);  // another camera: ignored
  EXPECT_EQ(screen->GetState(), 6);
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->CurrentSlot(), 1);
  EXPECT_EQ(screen->GetState(), 5);
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->GetState(), 4);
  Press(203);  // to slot 2, empty: switches at once
  EXPECT_EQ(screen->CurrentSlot(), 2);
  EXPECT_EQ(screen->GetState(), 6);
  screen->OnCameraAnimaionOver(0);
  screen->OnCameraAnimaionOver(0);
  Press(205);  // Right: (2 + 2) mod 3 = 1
  EXPECT_EQ(screen->GetState(), 7);
}

TEST(CharacterTexts, DeleteCode) {
  EXPECT_TRUE(DeleteCodeMatches("A7QZ", "A7QZ"));
  EXPECT_TRUE(DeleteCodeMatches("A7QZ", "a7qz"));
  EXPECT_TRUE(DeleteCodeMatches("A7QZ", "A7QZX"));
  EXPECT_FALSE(DeleteCodeMatches("A7QZ", "A7Q"));
  EXPECT_FALSE(DeleteCodeMatches("A7QZ", "A8QZ"));
  EXPECT_FALSE(DeleteCodeMatches("0123", "P123"));  // digits match only themselves (0 + 32 is P)
}

// info.ini's per-character flag: a character that has played never gets
// the beginner offers again; one that has not keeps what was stored (true
// when nothing was); a deleted one is cleared, a created one set.
TEST_F(StageCharacterTest, TheShowInfoFlagFollowsGamesDeletionAndCreation) {
  client.showInfo[13] = false;  // declined before
  Account(11, 12, 13, 0);
  Character(11, u"Ann", 3, 2);
  Character(12, u"Bob");
  Character(13, u"Cid");
  EXPECT_EQ(client.showInfo, (std::map<int32_t, bool>{{11, false}, {12, true}, {13, false}}));
  EXPECT_EQ(client.showInfoWrites, 2);  // nothing rewritten for the declined one
  screen->OnMSG_DeleteCharacterOK(12);
  EXPECT_FALSE(client.showInfo.at(12));
  screen->SetState(8);
  screen->SetCreateResult(14);
  Account(11, 14, 13);
  Character(14, u"Dee", 5);  // the server's record says it played: false first
  screen->OnGameAddCharItemObjectEnd(14);
  EXPECT_TRUE(client.showInfo.at(14));
}

// The character's chat bans go to the notice ticker in frames; a time past
// what a countdown holds keeps its limit.
TEST_F(StageCharacterTest, ChatBansOfTheCharacterDataBecomeCountdowns) {
  Account(11, -1, -1, 0);
  auto v = CharacterBlock(11, u"Ann", 0, 0);
  const int32_t seconds[4] = {0, 10, 0x7FFFFFFF, -1};
  for (size_t k = 0; k < 4; ++k) yb::StoreLE<int32_t>(v.data() + 928 + 4 * k, seconds[k]);
  screen->OnMSG_CharacterData(11, 0, CNetBytes{v.data(), static_cast<uint32_t>(v.size())}, 1);
  EXPECT_EQ(client.bans, (std::map<int, int32_t>{{0, 0}, {1, 300}, {2, 0x7FFFFFFF}, {3, -30}}));
}

// A character in a club has its club's members asked for as its data
// arrive (the club screen asks only when it does not hold them); a
// character without a club, or data for no slot, asks nothing.
TEST_F(StageCharacterTest, CharacterDataOfAClubMemberAsksForTheClubsMembers) {
  Account(11, 12, -1, 0);
  auto v = CharacterBlock(11, u"Ann", 0, 0);
  yb::StoreLE<int32_t>(v.data() + 1056, 501);
  screen->OnMSG_CharacterData(11, 0, CNetBytes{v.data(), static_cast<uint32_t>(v.size())}, 1);
  Character(12, u"Bob");
  yb::StoreLE<uint32_t>(v.data(), 99);
  screen->OnMSG_CharacterData(99, 0, CNetBytes{v.data(), static_cast<uint32_t>(v.size())}, 1);
  EXPECT_EQ(client.memberClubs, std::vector<int32_t>{501});
}

// The program's client keeps the flag in the user folder's info.ini.
TEST_F(StageCharacterTest, TheProgramKeepsTheShowInfoFlagInTheUserFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("yb-showinfo-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  SGuiServices s;
  s.GetAppDataFolder = [dir] { return dir.u16string(); };
  SetGuiServices(s);
  ICharacterScreenClient& program = ProgramCharacterClient();
  EXPECT_TRUE(program.ReadShowInfo(7, true));
  program.WriteShowInfo(7, false);
  program.WriteShowInfo(8, true);
  EXPECT_FALSE(program.ReadShowInfo(7, true));
  EXPECT_TRUE(program.ReadShowInfo(8, false));
  std::ifstream f(dir / "info.ini");
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_NE(text.str().find("[ShowInfo]"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("7=false"), std::string::npos) << text.str();
  std::filesystem::remove_all(dir);
}

// The dialog's title names the character of the current slot, not the
// first one nor the last one shown.
TEST_F(StageCharacterTest, TheDeleteDialogNamesTheCharacterItDeletes) {
  UseShippedTexts();
  TwoCharacters();
  for (const auto& [slot, name] : {std::pair{0, u"Delete Ann"}, std::pair{1, u"Delete Bob"}}) {
    account.m_iCurCharacter = slot;
    screen->OpenDeleteDialog();
    EXPECT_EQ(GuiQuery::GetTextW("gui_character_del_title"), name) << slot;
  }
}

TEST_F(StageCharacterTest, DeletionAsksForTheCodeAndThenYesOrNo) {
  UseShippedTexts();
  TwoCharacters();
  GuiQuery::Click("gui_character_info_delete");
  ASSERT_TRUE(GuiQuery::IsVisible("gui_character_del"));
  const std::string code = screen->DeleteCode();
  ASSERT_EQ(code.size(), 4u);
  for (char c : code) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << code;
  EXPECT_EQ(GuiQuery::GetText("gui_character_del_text"), code);
  // A wrong code, by OK and by Enter: the dialog stays with the same code,
  // says so under its emptied field, and nothing is asked or sent.
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_del_wrong"));
  for (bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter);
    BRELGUIX::CWidget("gui_character_del_psw").SetText("????");
    if (byEnter) Press(28);
    else GuiQuery::Click("gui_character_del_confirm");
    EXPECT_TRUE(GuiQuery::IsVisible("gui_character_del"));
    EXPECT_TRUE(GuiQuery::IsVisible("gui_character_del_wrong"));
    EXPECT_EQ(GuiQuery::GetTextW("gui_character_del_wrong"), CharacterScreenText(5130));
    EXPECT_EQ(GuiQuery::GetText("gui_character_del_psw"), "");
    EXPECT_EQ(screen->DeleteCode(), code);
    EXPECT_FALSE(gui->m_aStages[29].bVisible);
    EXPECT_FALSE(GuiQuery::IsVisible("gui_character_msg"));
  }
  EXPECT_TRUE(client.sent.empty());
  // Typed again, right (in small letters), by Enter: the question box; a
  // later opening starts without the old reason.
  std::string lower = screen->DeleteCode();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  BRELGUIX::CWidget("gui_character_del_psw").SetText(lower.c_str());
  Press(28);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_del"));
  ASSERT_TRUE(GuiQuery::IsVisible("gui_character_msg"));
  screen->OpenDeleteDialog();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_del_wrong"));
  GuiQuery::Click("gui_character_del_cancel");
  GuiQuery::Click("gui_character_msg_yes");
  EXPECT_EQ(client.sent, (std::vector<std::string>{"delete 11"}));
  EXPECT_EQ(screen->PendingRequest(), 5);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_character_info_delete"));
  // While the deletion is pending nothing else starts.
  client.sent.clear();
  GuiQuery::Click("gui_character_info_play");
  screen->OnKeyboardKeyUp(Key(0, 28));
  EXPECT_TRUE(client.sent.empty());
  screen->OnMSG_DeleteCharacterError(0, 1);
  EXPECT_EQ(screen->PendingRequest(), 0);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_character_info_delete"));
  EXPECT_EQ(MessageText(), CharacterScreenText(306));
}

TEST_F(StageCharacterTest, ExitQuestionQuitsOnYes) {
  TwoCharacters();
  Press(1);
  ASSERT_TRUE(GuiQuery::IsVisible("gui_character_msg"));
  GuiQuery::Click("gui_character_msg_no");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_msg"));
  GuiQuery::Click("gui_character_exit_button");
  GuiQuery::Click("gui_character_msg_yes");
  EXPECT_EQ(client.sent, (std::vector<std::string>{"quit"}));
}

TEST_F(StageCharacterTest, CreationWalksTheDefaultsChecksTheNameAndStepsForward) {
  Account(11, -1, -1, 1);
  screen->SetState(4);
  client.sent.clear();
  Press(28);  // Enter on the empty current slot starts creation
  EXPECT_EQ(screen->GetState(), 8);
  EXPECT_EQ(screen->MakeIndex(), 6);
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->GetState(), 9);
  for (int i = 0; i < 8; ++i) screen->MoveDefault(+1);
  EXPECT_EQ(screen->MakeIndex(), 11);  // the row ends at 11
  screen->MoveDefault(-1);
  EXPECT_EQ(screen->MakeIndex(), 10);
  screen->OnCameraAnimaionOver(0);
  GuiQuery::Click("gui_character_new_ok");
  EXPECT_EQ(screen->GetState(), 10);
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->GetState(), 11);
  // The name field takes the typing at once.
  EXPECT_TRUE(BRELGUIX::CWidget("gui_character_name_input_text").IsActive());
  Press(1);  // Escape in the name input does nothing
  EXPECT_EQ(screen->GetState(), 11);
  // A fresh figure has no name yet: Check waits for one of three letters,
  // and neither it nor Enter sends a shorter one.
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_character_name_input_check"));
  Press(28);
  BRELGUIX::CWidget("gui_character_name_input_text").SetTextW(u"Ze");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_character_name_input_check"));
  Press(28);
  EXPECT_TRUE(client.sent.empty());
  GuiQuery::Click("gui_character_name_input_random");
  const std::u16string random = GuiQuery::GetTextW("gui_character_name_input_text");
  ASSERT_EQ(random.size(), CharacterScreenText(320).size() + 5);
  EXPECT_TRUE(client.sent.empty());  // not checked until asked
  BRELGUIX::CWidget("gui_character_name_input_text").SetTextW(u"Zed");
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_character_name_input_check"));
  Press(28);  // Enter in the field checks the name
  EXPECT_EQ(client.sent, (std::vector<std::string>{"check"}));
  EXPECT_EQ(client.checkedName, u"Zed");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_character_name_input_random"));
  screen->OnMSG_CheckNewNameResult(u"Zed", 1);
  EXPECT_EQ(screen->GetState(), 11);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_character_name_input_random"));
  screen->OnMSG_CheckNewNameResult(u"Zed", 0);
  EXPECT_EQ(screen->GetState(), 12);
  EXPECT_EQ(GuiQuery::GetTextW("gui_character_name_confirm_text"), u"Zed");
  // What a second click where the last one was meets: No where Check was
  // (it asks nothing), and after Yes no Create where Yes was.
  const auto onMiddleOf = [](const char* button, const char* spot) {
    const BRELGUI::SRect b = GuiQuery::FindWidget(button)->GetAbsRect(), r = GuiQuery::FindWidget(spot)->GetAbsRect();
    const float x = r.x + r.w / 2, y = r.y + r.h / 2;
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
  };
  EXPECT_TRUE(onMiddleOf("gui_character_name_confirm_no", "gui_character_name_input_check"));
  EXPECT_FALSE(onMiddleOf("gui_character_name_confirm_yes", "gui_character_name_input_check"));
  Press(1);
  EXPECT_EQ(screen->GetState(), 11);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_character_name_input_check"));  // the name is kept
  screen->OnMSG_CheckNewNameResult(u"Zed", 0);
  Press(28);
  EXPECT_EQ(screen->GetState(), 13);
  EXPECT_FALSE(onMiddleOf("gui_character_name_show_ok", "gui_character_name_confirm_yes"));
  Press(28);
  ASSERT_EQ(client.created.size(), 200u);
  EXPECT_EQ(yb::LoadLE<uint16_t>(client.created.data()), u'Z');
  EXPECT_EQ(client.created, std::vector<uint8_t>(screen->CreateRequest().bytes.begin(), screen->CreateRequest().bytes.end()));
  EXPECT_EQ(screen->PendingRequest(), 3);
  // A refusal goes back to the name with the name kept.
  screen->OnMSG_CreateCharacterError(2);
  EXPECT_EQ(screen->GetState(), 11);
  EXPECT_EQ(GuiQuery::GetTextW("gui_character_name_input_text"), u"Zed");
  EXPECT_EQ(MessageText(), CharacterScreenText(303));
  screen->OnMSG_CreateCharacterError(9);
  EXPECT_EQ(MessageText(), u"Error : 9");
  // Success: the new character steps forward into its slot once its items are in.
  screen->SetState(8);
  screen->SetCreateResult(13);
  Account(11, 13, -1);
  Character(13, u"Zed");
  screen->OnGameAddCharItemObjectEnd(13);
  EXPECT_EQ(screen->GetState(), 5);
  EXPECT_EQ(screen->CurrentSlot(), 1);
  // The row's arrows stay behind with the creation.
  EXPECT_FALSE(screen->GetScenePart(0).root->GetSubNode("make_character_node")->IsRender());
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->GetState(), 4);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_info"));
}

// Back steps out of creation one stage at a time; from the default figures
// it returns to the main view of the slot the creation began on, whose
// create panel stands where the info panel would.
TEST_F(StageCharacterTest, BackLeavesCreationStepByStep) {
  Account(11, -1, -1, 1);
  screen->SetState(4);
  Press(28);
  screen->OnCameraAnimaionOver(0);
  ASSERT_EQ(screen->GetState(), 9);
  GuiQuery::Click("gui_character_new_ok");
  screen->OnCameraAnimaionOver(0);
  ASSERT_EQ(screen->GetState(), 11);
  screen->OnMSG_CheckNewNameResult(u"Zed", 0);
  ASSERT_EQ(screen->GetState(), 12);
  struct Step {
    int camerasToEnd;  // camera ends before the next Back
    int after;         // state right after Back
    int settled;       // state once those cameras have ended
  };
  for (const Step& step : {Step{0, 11, 11}, Step{1, 8, 9}, Step{1, 5, 4}}) {
    const int from = screen->GetState();
    GuiQuery::Click("gui_character_bg_back");
    EXPECT_EQ(screen->GetState(), step.after) << "Back from " << from;
    for (int i = 0; i < step.camerasToEnd; ++i) screen->OnCameraAnimaionOver(0);
    EXPECT_EQ(screen->GetState(), step.settled) << "Back from " << from;
  }
  EXPECT_EQ(screen->CurrentSlot(), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_create"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_info"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_new"));
  // Back in the main view does nothing.
  GuiQuery::Click("gui_character_bg_back");
  EXPECT_EQ(screen->GetState(), 4);
}

// The shipped files: each of the twelve default figures has its profile
// for the tips panel (entry i + 1), of the figure's own sex.
TEST(CharacterTexts, EveryDefaultFigureHasAProfileOfItsSex) {
  std::array<SCreateRequest, 12> defaults{};
  const std::string root = YB_SOURCE_DIR;
  ASSERT_TRUE(ReadDefaultCharacters((root + "/Resource/xml/DefaultCharacter.xml").c_str(), defaults));
  std::map<int32_t, SCharInfo> profiles;
  ASSERT_TRUE(LoadChars(root + "/Resource/1033/Export/Char.xml", profiles));
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(profiles.count(i + 1), 1u);
    const SCharInfo& p = profiles.at(i + 1);
    EXPECT_EQ(p.Sex, defaults[static_cast<size_t>(i)].bytes[64] == 2 ? "Girl" : "Boy");
    for (const std::string* text : {&p.Name, &p.Hobby, &p.Dream, &p.Favorite, &p.Discribe}) EXPECT_FALSE(text->empty());
  }
}

TEST(CharacterTexts, DefaultCharactersFile) {
  const std::string path = ::testing::TempDir() + "DefaultCharacterTest.xml";
  {
    std::ofstream f(path);
    f << "<DefaultCharacter>\n<Character sex=\"1\" hair=\"4001\" face=\"4002\" upper=\"4003\" lower=\"4004\" "
         "shoes=\"4005\" pr=\"0\" accessory_back=\"4012\" gift=\"77\"/>\n<Character hair=\"1\" gift=\"";
    for (int i = 0; i < 25; ++i) f << (i ? "\t" : "") << 500 + i;
    f << "\"/>\n</DefaultCharacter>\n";
  }
  std::array<SCreateRequest, 12> out{};
  out[5].bytes[0] = 0xAA;  // records beyond the file keep what they had
  ASSERT_TRUE(ReadDefaultCharacters(path.c_str(), out));
  EXPECT_EQ(out[0].bytes[64], 1);
  EXPECT_EQ(out[0].Part(0), 4001u);
  EXPECT_EQ(out[0].Part(11), 4012u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(out[0].bytes.data() + 116), 0u);  // a single gift is no gift
  EXPECT_EQ(yb::LoadLE<uint32_t>(out[1].bytes.data() + 116), 500u);
  EXPECT_EQ(yb::LoadLE<uint32_t>(out[1].bytes.data() + 116 + 4 * 20), 520u);  // 21 stored, the rest dropped
  EXPECT_EQ(out[5].bytes[0], 0xAA);
  EXPECT_FALSE(ReadDefaultCharacters("/nonexistent/DefaultCharacter.xml", out));
  std::remove(path.c_str());
}

TEST(CharacterTexts, CreateRequestNameStaysInItsField) {
  SCreateRequest r;
  r.SetName(std::u16string(40, u'x'));
  EXPECT_EQ(r.Name().size(), 31u);
  EXPECT_EQ(yb::LoadLE<uint16_t>(r.bytes.data() + 62), 0u);
}

// ---- Figures ----

class FigureTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFigureResources(&rec); }
  void TearDown() override { SetFigureResources(nullptr); }
  CFigureRecorder rec;
};

TEST_F(FigureTest, SharedSlotsHangOnceAndGroupsBalance) {
  // lower = upper (a one-piece suit), shoes = lower, pr = upper.
  const uint32_t base[12] = {10, 11, 12, 12, 12, 12, 0, 17, 0, 0, 20, 0};
  CGuiCharacter* f = CGuiCharacter::Create(nullptr, base, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(rec.attached, (std::vector<std::string>{"12@top", "10@head", "fx17@item", "20@shoesLL", "20@shoesRR"}));
  EXPECT_EQ(rec.refs[12], 1);
  EXPECT_EQ(rec.refs[20], 1);  // two halves, one group load
  EXPECT_EQ(rec.refs[11], 1);  // the face's group
  delete f;
  EXPECT_TRUE(rec.Balanced());
  EXPECT_EQ(CGuiCharacter::Create(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(FigureTest, OwnedItemsComeFirstThenTheBaseLook) {
  rec.owned[900] = {30};
  const uint32_t base[12] = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0};
  const uint32_t owned[12] = {0, 0, 900, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  CGuiCharacter* f = CGuiCharacter::CreateWithItems(nullptr, owned, base, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetParts()[2], 30u);
  EXPECT_EQ(f->GetParts()[0], 1u);
  delete f;
  EXPECT_TRUE(rec.Balanced());
}

TEST_F(FigureTest, TakeOverKeepsParentMatrixAndAnimation) {
  const std::vector<SAnimEntry> anims = {{0, "breathing", 0}, {1, "jump_01", 0}};
  const uint32_t a[12] = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0};
  const uint32_t b[12] = {1, 2, 3, 4, 6, 0, 0, 0, 0, 0, 0, 0};
  BrelNode parent("parent");
  CGuiCharacter* old = CGuiCharacter::Create(nullptr, a, &anims);
  parent.AddChild(old);
  old->TranslateX(5.0f);
  old->PlayAnimationById(1);
  CGuiCharacter* now = CGuiCharacter::Create(old, b, nullptr);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetParent(), &parent);
  EXPECT_EQ(parent.GetChildCount(), 1);
  EXPECT_FLOAT_EQ(now->GetPosition().x, 5.0f);
  EXPECT_EQ(now->CurrentAnimationId(), 1);
  // Groups both figures use were never released in between.
  EXPECT_EQ(rec.refs[3], 1);
  EXPECT_EQ(rec.refs[5], 0);
  EXPECT_EQ(rec.refs[6], 1);
  parent.RemoveChild(now);
  delete now;
  EXPECT_TRUE(rec.Balanced());
  // An unknown id leaves the animation as it is.
  CGuiCharacter* f = CGuiCharacter::Create(nullptr, a, &anims);
  f->PlayAnimationById(42);
  EXPECT_EQ(f->CurrentAnimationId(), 0);
  delete f;
}

TEST(SkinTexts, TextureNameRules) {
  struct Row {
    const char* model;
    const char* tone;
  };
  for (const Row& r : {Row{"2_face_02_2", "bodyB.dds"}, Row{"1_face_01_0", "bodyW.dds"}, Row{"x_1", "bodyY.dds"},
                       Row{"x_3", "bodyD.dds"}, Row{"face_a", "bodyW.dds"}, Row{"face_7", "bodyW.dds"},
                       Row{"", "bodyW.dds"}})
    EXPECT_EQ(SkinToneTexture(r.model), r.tone) << r.model;
  EXPECT_EQ(NumberedTexture("10020", 3), "10023");
  EXPECT_EQ(NumberedTexture("7", 0), "00007");
  EXPECT_EQ(NumberedTexture("1_top_01", 2), "00003");
  EXPECT_EQ(NumberedTexture("hair", 0), "00000");
  EXPECT_EQ(NumberedTexture("2147483647", 1), "2147483648");  // no overflow
  EXPECT_EQ(FaceStripTexture("2_face_02_1"), "2_face_02_1.dds");
  EXPECT_EQ(SkinCloneName(std::string(300, 'n'), "/body").size(), 255u);
  EXPECT_EQ(SkinCloneName("1_top_01", "/upper"), "1_top_01/upper");
}

TEST_F(FigureTest, SkinRolesFollowTheItems) {
  auto item = [this](uint32_t id, const char* model, int32_t offset) {
    SItemRecord r;
    r.Index = static_cast<int32_t>(id);
    r.Model = model;
    r.TextureOffset = offset;
    rec.items[id] = r;
  };
  item(10, "10_hair", 0);
  item(11, "11_face_2", 0);
  item(12, "10020", 3);
  item(14, "7", 0);
  item(16, "3_glasses", 1);
  const uint32_t base[12] = {10, 11, 12, 12, 14, 0, 16, 0, 0, 0, 0, 0};  // lower = upper
  delete CGuiCharacter::Create(nullptr, base, nullptr);
  std::vector<std::string> got;
  for (const SSkinRole& r : rec.skinned) got.push_back(r.clone + ":" + r.templ + ":" + r.texture);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "10_hair/body:skinHead:bodyB.dds", "10020/body:skinUpper:bodyB.dds",
                     "10020/body:skinLower:bodyB.dds", "7L/body:skinFootL:bodyB.dds", "7R/body:skinFootR:bodyB.dds",
                     "10_hair/face:newFace:11_face_2.dds", "10_hair/hair:skinHair:00010",
                     "10020/upper:skinCloth:10023", "10020/lower:skinTrousers:10023", "7L/shoes:skinShoesL:00007",
                     "7R/shoes:skinShoesR:00007", "3_glasses/ACC_FACE:skinAccFace:00004",
                     "3_glasses/ACC_FACE_B:skinAccFace_B:00004"}));
  EXPECT_TRUE(rec.Balanced());
}

}  // namespace

#include "Engine/scene/Brel2DString.h"
#include "gui/FigureView.h"
#include "Source/gui/WidgetRects.h"

namespace {

// Clicks and hovers through the GUI camera into the screen's own scene: the
// camera looks along +Z from in front of the point it is told to aim at.
class CharacterPickTest : public StageCharacterTest {
 protected:
  // The shipped scene's slot arrows stand this high beside their stands.
  static constexpr float kSlotArrowUp = 0.45f;
  // Points are given relative to the scene's own origin ("character_root"
  // of the shipped scene).
  void Aim(float x, float y, float z) {
    CGUICamera* camera = gui->GetCamera(0);
    ASSERT_NE(camera, nullptr);
    BrelVec3 origin(0.0f, 0.0f, 0.0f);
    if (BrelNode* root = screen->GetScenePart(0).root)
      if (const BrelNode* at = root->GetSubNode("character_root")) origin = at->ComputeWorldMatrix().GetTranslation();
    camera->SetWorldMatrixCache(BrelMat4::Translation(origin + BrelVec3(x, y, z - 10.0f)));
  }
  BREL_UEvent Centre() const {
    BREL_UEvent e = Mouse(BREL_EVT_MOUSE_CLICK, 0, 0, 0);
    const float f = BRELGUIX::GetCurrentPixelFactor();
    e.x = static_cast<int32_t>(400.0f / f);
    e.y = static_cast<int32_t>(300.0f / f);
    return e;
  }
  static bool Shown(BrelNode* root, const char* holder, const char* child) {
    const BrelNode* n = root->GetSubNode(holder)->GetSubNode(child);
    return n->IsRender() && n->IsUpdate();
  }
  // The same characters, the camera still on its opening move.
  void OuterSlotsOnTheWay() {
    Account(11, -1, 13, 0);
    Character(11, u"Ann", 3, 2);
    Character(13, u"Cid", 2, 1);
    screen->OnGameAddCharItemObjectEnd(11);
    screen->OnGameAddCharItemObjectEnd(13);
    screen->SetState(0);
  }
  // Slots 0 and 2 hold characters whose figures have no part to hit (no
  // item model), as a character without a base look has; the opening
  // move over, every slot in sight.
  void OuterSlotsInSight() {
    OuterSlotsOnTheWay();
    screen->OnCameraAnimaionOver(0);
    ASSERT_EQ(screen->GetState(), 4);
  }
  // From that view, a turn in place to the empty middle slot and Enter:
  // the default figures' row.
  void MakeInTheMiddleSlot() {
    ASSERT_NO_FATAL_FAILURE(OuterSlotsInSight());
    Press(203);
    ASSERT_EQ(screen->CurrentSlot(), 1);
    Press(28);
    screen->OnCameraAnimaionOver(0);
    ASSERT_EQ(screen->GetState(), 9);
  }
};

TEST_F(CharacterPickTest, ArrowsHighlightAndTurnPlaceholdersStartCreationFiguresPlay) {
  TwoCharacters();
  BrelNode* root = screen->GetScenePart(0).root;
  ASSERT_NE(root, nullptr);
  // Slot 0 stands at x -3; its left arrow 0.8 further left, low beside the stand.
  Aim(-3.8f, kSlotArrowUp, 0.0f);
  screen->OnMouseMove(Centre());
  EXPECT_TRUE(Shown(root, "arrow0_select_l_node", "arrow_select_l_on"));
  EXPECT_FALSE(Shown(root, "arrow0_select_l_node", "arrow_select_l"));
  // The hidden normal arrow still decides: the highlight stays.
  screen->OnMouseMove(Centre());
  EXPECT_TRUE(Shown(root, "arrow0_select_l_node", "arrow_select_l_on"));
  Aim(20.0f, 20.0f, 0.0f);
  screen->OnMouseMove(Centre());
  EXPECT_TRUE(Shown(root, "arrow0_select_l_node", "arrow_select_l"));
  // A click on the left arrow turns to slot 1.
  Aim(-3.8f, kSlotArrowUp, 0.0f);
  screen->OnMouseClick(Centre());
  EXPECT_EQ(screen->GetState(), 6);
  screen->OnCameraAnimaionOver(0);
  screen->OnCameraAnimaionOver(0);
  ASSERT_EQ(screen->CurrentSlot(), 1);
  // A click on the current slot's figure (its upper body) plays it.
  figures.items[1002].Model = "m1002";
  CGuiCharacter* bob = screen->SlotModel(1);
  ASSERT_NE(bob, nullptr);
  bob->AddChild(figure_view::MakePickNode("m1002", BrelVec3(-0.5f, 0.5f, -0.5f), BrelVec3(0.5f, 1.5f, 0.5f)));
  Aim(0.0f, 1.0f, 0.0f);
  // The delete box's Cancel closes the box on its release: the click that
  // release makes stays the box's, though the figure stands behind it.
  ASSERT_TRUE(GuiQuery::Click("gui_character_info_delete"));
  ASSERT_TRUE(GuiQuery::IsVisible("gui_character_del"));
  float cx = 0, cy = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_character_del_cancel", cx, cy));
  const float f = BRELGUIX::GetCurrentPixelFactor();
  BREL_UEvent press = Mouse(BREL_EVT_MOUSE_BTN_DOWN, 0, static_cast<int>(cx / f), static_cast<int>(cy / f));
  BRELGUIX::InjectEvent(press);
  press.kind = BREL_EVT_MOUSE_BTN_UP;
  BRELGUIX::InjectEvent(press);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_del"));
  client.sent.clear();
  screen->OnMouseClick(Centre());
  EXPECT_TRUE(client.sent.empty());
  // The next frame's click is the figure's again.
  screen->Update();
  screen->OnMouseClick(Centre());
  EXPECT_EQ(client.sent, (std::vector<std::string>{"bonus 12", "select 12"}));
  // Only the left button picks.
  client.sent.clear();
  BREL_UEvent right = Centre();
  right.code = 1;
  screen->OnMouseClick(right);
  EXPECT_TRUE(client.sent.empty());
}

// The guide line under the stage says what the arrows and figures do; over
// an arrow it names the place that arrow turns to (the left one the next
// place, the right one the previous), and it comes back off the arrows.
TEST_F(CharacterPickTest, TheGuideLineNamesWhereEachArrowTurns) {
  UseShippedTexts();
  TwoCharacters();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_character_guide"));
  const std::u16string guide = GuiQuery::GetTextW("gui_character_guide_text");
  EXPECT_NE(guide.find(u"yellow stand"), std::u16string::npos);
  EXPECT_NE(guide.find(u"back row"), std::u16string::npos);
  struct Case {
    float x;
    const char16_t* opens;
    const char16_t* names;
  };
  // Slot 0 stands at x -3, its arrows 0.8 to either side; slot 1 holds
  // Bob, slot 2 is empty.
  for (const Case& c : {Case{-3.8f, u"Left arrow", u"turn to Bob"}, Case{-2.2f, u"Right arrow", u"empty place"}}) {
    Aim(c.x, kSlotArrowUp, 0.0f);
    screen->OnMouseMove(Centre());
    const std::u16string text = GuiQuery::GetTextW("gui_character_guide_text");
    EXPECT_EQ(text.rfind(c.opens, 0), 0u) << c.x;
    EXPECT_NE(text.find(c.names), std::u16string::npos) << c.x;
    EXPECT_EQ(text.find(u"%s"), std::u16string::npos) << c.x;
  }
  Aim(20.0f, 20.0f, 0.0f);
  screen->OnMouseMove(Centre());
  EXPECT_EQ(GuiQuery::GetTextW("gui_character_guide_text"), guide);
  // The delete dialog stands across the middle of the screen, below the
  // info panel: Play and Delete stay uncovered.
  ASSERT_TRUE(GuiQuery::Click("gui_character_info_delete"));
  const BRELGUI::SRect box = WidgetRect("gui_character_del"), screenBox = WidgetRect("gui_character");
  EXPECT_NEAR(box.x + box.w / 2, screenBox.x + screenBox.w / 2, 2.0f);
  for (const char* button : {"gui_character_info_play", "gui_character_info_delete"})
    EXPECT_FALSE(RectsMeet(box, WidgetRect(button))) << button;
  EXPECT_LE(box.y + box.h, screenBox.y + screenBox.h);
}

// A button pressed and released through the engine's input, then the click
// that release makes, handed to the GUI state as the program does.
void ClickThrough(CGUISystem* gui, const char* button) {
  float cx = 0, cy = 0;
  ASSERT_TRUE(GuiQuery::GetCentre(button, cx, cy)) << button;
  const float f = BRELGUIX::GetCurrentPixelFactor();
  BREL_UEvent e;
  e.kind = BREL_EVT_MOUSE_BTN_DOWN;
  e.code = 0;
  e.x = static_cast<int>(cx / f);
  e.y = static_cast<int>(cy / f);
  BRELGUIX::InjectEvent(e);
  e.kind = BREL_EVT_MOUSE_BTN_UP;
  BRELGUIX::InjectEvent(e);
  e.kind = BREL_EVT_MOUSE_CLICK;
  gui->OnMouseClick(e);
}

// A wrong code keeps the delete dialog, whose buttons stand over the
// current figure: its Cancel closes it and nothing else. A message's OK
// there closes the message only; the next click there is the figure's again.
TEST_F(CharacterPickTest, TheWrongCodeMessagesOkOnlyClosesTheMessage) {
  TwoCharacters();
  figures.items[1002].Model = "m1002";
  CGuiCharacter* ann = screen->SlotModel(0);
  ASSERT_NE(ann, nullptr);
  ann->AddChild(figure_view::MakePickNode("m1002", BrelVec3(-1.0f, 0.0f, -0.5f), BrelVec3(1.0f, 2.0f, 0.5f)));
  Aim(-3.0f, 1.0f, 0.0f);
  ASSERT_NO_FATAL_FAILURE(ClickThrough(gui, "gui_character_info_delete"));
  ASSERT_TRUE(GuiQuery::IsVisible("gui_character_del"));
  screen->Update();
  ASSERT_NO_FATAL_FAILURE(ClickThrough(gui, "gui_character_del_confirm"));  // the code left empty
  EXPECT_FALSE(gui->IsStageVisible(29));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_del"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_del_wrong"));
  screen->Update();
  ASSERT_NO_FATAL_FAILURE(ClickThrough(gui, "gui_character_del_cancel"));
  EXPECT_FALSE(gui->IsStageVisible(29));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_character_del"));
  EXPECT_TRUE(client.sent.empty());
  EXPECT_NE(screen->PendingRequest(), 6);  // no selection under way
  EXPECT_EQ(screen->GetState(), 4);
  // A release on OK that ends a drag makes no click: the mark goes with the
  // drag's end and does not swallow the next click.
  gui->ShowMessageW(CharacterScreenText(313), nullptr);
  float cx = 0, cy = 0;
  ASSERT_TRUE(GuiQuery::GetCentre("gui_message_ok", cx, cy));
  ASSERT_TRUE(GuiQuery::Click("gui_message_ok"));
  EXPECT_FALSE(gui->IsStageVisible(29));
  gui->OnMouseDragEnd(Mouse(BREL_EVT_MOUSE_DRAG_END, 0, 0, 0));
  screen->Update();
  const float f = BRELGUIX::GetCurrentPixelFactor();
  gui->OnMouseClick(Mouse(BREL_EVT_MOUSE_CLICK, 0, static_cast<int>(cx / f), static_cast<int>(cy / f)));
  EXPECT_EQ(client.sent, (std::vector<std::string>{"bonus 11", "select 11"}));
}

TEST_F(CharacterPickTest, TheFirstViewShowsEverySlotAndAClickOnAnotherFigureChoosesItThere) {
  ASSERT_NO_FATAL_FAILURE(OuterSlotsInSight());
  ASSERT_EQ(screen->CurrentSlot(), 0);
  client.sent.clear();
  // Slot 2's figure, 3 to the right, at its middle: chosen at once, its panel shown.
  Aim(3.0f, 1.0f, 0.0f);
  screen->OnMouseClick(Centre());
  EXPECT_EQ(screen->GetState(), 4);
  EXPECT_EQ(screen->CurrentSlot(), 2);
  EXPECT_EQ(GuiQuery::GetTextW("gui_character_info_name0") + GuiQuery::GetTextW("gui_character_info_name1") +
                GuiQuery::GetTextW("gui_character_info_name2") + GuiQuery::GetTextW("gui_character_info_name3"),
            u"Cid");
  EXPECT_TRUE(client.sent.empty());
  // Right turns in place to the empty middle slot: the creation panel
  // replaces the info panel, its play and delete buttons go with it.
  Press(205);
  EXPECT_EQ(screen->GetState(), 4);
  EXPECT_EQ(screen->CurrentSlot(), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_create"));
  for (const char* w : {"gui_character_info", "gui_character_info_play", "gui_character_info_delete"})
    EXPECT_FALSE(GuiQuery::IsVisible(w)) << w;
  // Left back to slot 2, and a second click on its figure plays it.
  Press(203);
  ASSERT_EQ(screen->CurrentSlot(), 2);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_info_play"));
  screen->OnMouseClick(Centre());
  EXPECT_EQ(client.sent, (std::vector<std::string>{"bonus 13", "select 13"}));
}

// The chosen slot wears the mark of the shipped scene (a ring on its stand,
// a model one sees, with its turning arrows), the other slots none; a click
// on another figure moves the mark there. Play and Delete stand on the info
// panel's last row, inside it, not over the scene between the figures.
TEST_F(CharacterPickTest, TheChosenSlotIsMarkedAndItsButtonsStandOnItsPanel) {
  ASSERT_NO_FATAL_FAILURE(OuterSlotsInSight());
  BrelNode* root = screen->GetScenePart(0).root;
  ASSERT_NE(root, nullptr);
  const auto marked = [&] {
    std::vector<int> slots;
    for (int i = 0; i < 3; ++i) {
      const BrelNode* group = root->GetSubNode("arrow" + std::to_string(i) + "_select_node");
      const auto* mark = group ? dynamic_cast<const CGuiCharacter*>(group->GetSubNode("select_mark")) : nullptr;
      if (!group || !mark || !mark->GetModel() || mark->GetModel()->GetMeshes().empty()) continue;
      if (group->IsRender() && mark->IsRender()) slots.push_back(i);
    }
    return slots;
  };
  EXPECT_EQ(marked(), std::vector<int>{0});
  Aim(3.0f, 1.0f, 0.0f);  // slot 2's figure
  screen->OnMouseClick(Centre());
  ASSERT_EQ(screen->CurrentSlot(), 2);
  EXPECT_EQ(marked(), std::vector<int>{2});
  const BRELGUI::SRect panel = GuiQuery::FindWidget("gui_character_info")->GetAbsRect();
  for (const char* b : {"gui_character_info_play", "gui_character_info_delete"}) {
    ASSERT_TRUE(GuiQuery::IsVisible(b)) << b;
    EXPECT_EQ(GuiQuery::HitAtCentre(b), b);
    const BRELGUI::SRect r = GuiQuery::FindWidget(b)->GetAbsRect();
    EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.x + r.w <= panel.x + panel.w && r.y + r.h <= panel.y + panel.h)
        << b << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << "; the panel at " << panel.x << ","
        << panel.y << " " << panel.w << "x" << panel.h;
  }
}

// A click on a figure while the camera is still on its way (the opening
// flight from the login, a turn's legs) is not lost: through the GUI state's
// input it waits for the view to arrive, then takes the figure it aimed at.
// One made on the way and then overtaken by another screen lapses.
TEST_F(CharacterPickTest, AClickDuringTheCamerasMoveTakesItsFigureWhenTheViewArrives) {
  OuterSlotsOnTheWay();
  client.sent.clear();
  Aim(3.0f, 1.0f, 0.0f);  // slot 2's figure
  gui->OnMouseClick(Centre());
  EXPECT_EQ(screen->CurrentSlot(), 0);  // not yet: the camera flies
  Aim(0.0f, 1.0f, 0.0f);                // the camera moves on; the click keeps its aim
  screen->OnCameraAnimaionOver(0);
  ASSERT_EQ(screen->GetState(), 4);
  EXPECT_EQ(screen->CurrentSlot(), 2);
  EXPECT_EQ(GuiQuery::GetTextW("gui_character_info_name0") + GuiQuery::GetTextW("gui_character_info_name1") +
                GuiQuery::GetTextW("gui_character_info_name2") + GuiQuery::GetTextW("gui_character_info_name3"),
            u"Cid");
  EXPECT_TRUE(client.sent.empty());
  // Taken once: the next arrival picks nothing.
  screen->SetState(5);
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->CurrentSlot(), 2);
  // A click kept on the way lapses when the screen turns to creation.
  screen->SetState(0);
  Aim(-3.0f, 1.0f, 0.0f);  // slot 0's figure
  gui->OnMouseClick(Centre());
  screen->SetState(8);
  screen->SetState(5);
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->CurrentSlot(), 2);
}

// Each figure on the stage carries its name on the floor before its stand,
// whether or not it is the chosen one; an empty slot shows none, and the
// plates go with the figures when the screen closes.
TEST_F(CharacterPickTest, EveryFigureShowsItsNameBeforeItsStand) {
  ASSERT_NO_FATAL_FAILURE(OuterSlotsInSight());
  BrelNode* root = screen->GetScenePart(0).root;
  ASSERT_NE(root, nullptr);
  const struct {
    int slot;
    const char* name;  // nullptr: no plate
  } cases[] = {{0, "Ann"}, {1, nullptr}, {2, "Cid"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const BrelNode* plate = root->GetSubNode("player" + std::to_string(c.slot) + "_name_plate");
    if (!c.name) {
      EXPECT_EQ(plate, nullptr);
      continue;
    }
    ASSERT_NE(plate, nullptr);
    const auto* text = dynamic_cast<const Brel2DString*>(plate->GetSubNode("name"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->GetText().c_str()).rfind(c.name, 0), 0u) << text->GetText().c_str();
    const BrelVec3 at = plate->ComputeWorldMatrix().GetTranslation();
    const BrelVec3 feet = root->GetSubNode("player" + std::to_string(c.slot) + "_select_node")->ComputeWorldMatrix().GetTranslation();
    // Its lines start left of the figure by about half their width.
    EXPECT_LT(at.x, feet.x);
    EXPECT_GT(at.x, feet.x - 1.0f);
    EXPECT_LT(at.z, feet.z);                // before the stand, nearer the camera
    EXPECT_LT(std::abs(at.y - feet.y), 0.5f);  // at the floor, under the figure's knees
  }
  screen->OnClose();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(root->GetSubNode("player" + std::to_string(i) + "_name_plate"), nullptr);
}

TEST_F(CharacterPickTest, TheCurrentEmptySlotsPlaceholderStartsCreation) {
  Account(-1, -1, -1, 1);
  screen->SetState(4);
  Aim(0.0f, 1.0f, 0.0f);  // slot 1's placeholder
  screen->OnMouseClick(Centre());
  EXPECT_EQ(screen->GetState(), 8);
  EXPECT_EQ(screen->MakeIndex(), 6);
}

}  // namespace

namespace {

// The row of default figures is walked by its labelled buttons as by its
// arrows (greyed at the row's ends), an arrow that can be taken lights up
// under the pointer, and Back from the row returns to the view the
// creation began in: all three slots in sight, the row's arrows gone.
TEST_F(CharacterPickTest, TheRowIsWalkedByButtonsAndArrowsAndBackReturnsToTheFirstView) {
  ASSERT_NO_FATAL_FAILURE(MakeInTheMiddleSlot());
  BrelNode* root = screen->GetScenePart(0).root;
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_character_new_previous"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_character_new_next"));
  EXPECT_TRUE(GuiQuery::Click("gui_character_new_next"));
  EXPECT_EQ(screen->GetState(), 8);
  EXPECT_EQ(screen->MakeIndex(), 7);
  screen->OnCameraAnimaionOver(0);
  for (int i = 7; i > 0; --i) {
    ASSERT_TRUE(GuiQuery::Click("gui_character_new_previous")) << i;
    screen->OnCameraAnimaionOver(0);
  }
  EXPECT_EQ(screen->MakeIndex(), 0);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_character_new_previous"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_character_new_next"));
  // Each arrow stands in the gap between the figure in front and its
  // neighbour on that side, clear of both.
  {
    const float make = root->GetSubNode("make_character_node")->ComputeWorldMatrix().GetTranslation().x;
    const float spacing = root->GetSubNode("default_holder7")->ComputeWorldMatrix().GetTranslation().x -
                          root->GetSubNode("default_holder6")->ComputeWorldMatrix().GetTranslation().x;
    ASSERT_GT(std::abs(spacing), 1.0f);
    for (const char* node : {"arrow_make_l_node", "arrow_make_r_node"}) {
      const float off = std::abs(root->GetSubNode(node)->ComputeWorldMatrix().GetTranslation().x - make);
      EXPECT_GE(off, 0.4f * std::abs(spacing)) << node;
      EXPECT_GE(std::abs(spacing) - off, 0.4f * std::abs(spacing)) << node;
    }
  }
  // The pointer on the right arrow lights it; the grey left one stays grey.
  CGUICamera* camera = gui->GetCamera(0);
  ASSERT_NE(camera, nullptr);
  const BrelVec3 arrow = root->GetSubNode("arrow_make_r_node")->ComputeWorldMatrix().GetTranslation();
  camera->SetWorldMatrixCache(BrelMat4::Translation(arrow + BrelVec3(0.0f, 0.0f, -10.0f)));
  screen->OnMouseMove(Centre());
  EXPECT_TRUE(Shown(root, "arrow_make_r_node", "arrow_make_r_on"));
  EXPECT_FALSE(Shown(root, "arrow_make_r_node", "arrow_make_r"));
  EXPECT_TRUE(Shown(root, "arrow_make_l_node", "arrow_make_l_gray"));
  EXPECT_FALSE(Shown(root, "arrow_make_l_node", "arrow_make_l_on"));
  // Back: out of the row to the slot, then on to the first view, where a
  // turn picks the other slot in place again.
  ASSERT_TRUE(GuiQuery::Click("gui_character_bg_back"));
  EXPECT_EQ(screen->GetState(), 5);
  EXPECT_FALSE(root->GetSubNode("make_character_node")->IsRender());
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->GetState(), 5);
  screen->OnCameraAnimaionOver(0);
  EXPECT_EQ(screen->GetState(), 4);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_create"));
  Press(203);
  EXPECT_EQ(screen->GetState(), 4);
  EXPECT_EQ(screen->CurrentSlot(), 2);
}


// Back from the channel list (the lobby left a channel: state 1) and from a
// channel to the characters (state 2): the screen comes back as on its
// first entry, every slot in sight, so a turn picks the other slot in place
// and the chosen one's panel shows.
TEST_F(CharacterPickTest, TheWayBackFromAChannelEndsInTheViewOfEverySlot) {
  struct Case {
    int state;
    int movesToMainView;  // camera ends until the main view
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE(c.state);
    ASSERT_NO_FATAL_FAILURE(OuterSlotsInSight());
    const int from = screen->CurrentSlot();
    screen->SetState(c.state);
    EXPECT_FALSE(GuiQuery::IsVisible("gui_character_info"));
    for (int i = 0; i < c.movesToMainView; ++i) screen->OnCameraAnimaionOver(0);
    ASSERT_EQ(screen->GetState(), 4);
    if (c.state == 1) {
      EXPECT_TRUE(gui->IsStageVisible(2));  // the channel list over it
      ASSERT_TRUE(GuiQuery::Click("gui_lobby_cancel"));
      EXPECT_FALSE(gui->IsStageVisible(2));
    }
    // The camera's last move ends in that view: an arrival there keeps it.
    screen->OnCameraAnimaionOver(0);
    EXPECT_EQ(screen->GetState(), 4);
    EXPECT_TRUE(GuiQuery::IsVisible("gui_character_info"));
    Press(205);  // to the previous slot, in place
    EXPECT_EQ(screen->GetState(), 4);
    EXPECT_EQ(screen->CurrentSlot(), (from + 2) % 3);
    Press(203);  // and back
    EXPECT_EQ(screen->CurrentSlot(), from);
  }
}

}  // namespace

namespace {

// A character made from the view of every slot: the camera's flight to the
// new figure goes on back to that view, so the three figures stand in sight
// with their names under them, a turn picks in place, and a click on a
// name picks its figure as a click on the figure does.
TEST_F(CharacterPickTest, ACreationFromTheFirstViewEndsThereWithEveryNameClickable) {
  ASSERT_NO_FATAL_FAILURE(MakeInTheMiddleSlot());
  ASSERT_TRUE(GuiQuery::Click("gui_character_new_ok"));
  screen->OnCameraAnimaionOver(0);
  ASSERT_EQ(screen->GetState(), 11);
  // The server made character 12 in the middle slot; its items are in.
  screen->SetCreateResult(12);
  Account(11, 12, 13);
  Character(12, u"Zed");
  screen->OnGameAddCharItemObjectEnd(12);
  ASSERT_EQ(screen->GetState(), 5);
  screen->OnCameraAnimaionOver(0);  // close on the new figure: on to every slot
  EXPECT_EQ(screen->GetState(), 5);
  screen->OnCameraAnimaionOver(0);
  ASSERT_EQ(screen->GetState(), 4);
  EXPECT_EQ(screen->CurrentSlot(), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_character_info_play"));
  BrelNode* root = screen->GetScenePart(0).root;
  ASSERT_NE(root, nullptr);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(root->GetSubNode("player" + std::to_string(i) + "_name_plate"), nullptr) << i;
  Press(205);  // turns in place, no camera move
  EXPECT_EQ(screen->GetState(), 4);
  EXPECT_EQ(screen->CurrentSlot(), 0);
  // The pointer on a name's lines, under the figure's feet.
  CGUICamera* camera = gui->GetCamera(0);
  ASSERT_NE(camera, nullptr);
  auto clickName = [&](int slot) {
    const BrelVec3 at = root->GetSubNode("player" + std::to_string(slot) + "_name_plate")->ComputeWorldMatrix().GetTranslation();
    camera->SetWorldMatrixCache(BrelMat4::Translation(at + BrelVec3(0.1f, -0.3f, -10.0f)));
    screen->OnMouseClick(Centre());
  };
  client.sent.clear();
  clickName(2);  // another figure's name: chosen there
  EXPECT_EQ(screen->GetState(), 4);
  EXPECT_EQ(screen->CurrentSlot(), 2);
  EXPECT_TRUE(client.sent.empty());
  clickName(2);  // the chosen one's name: played
  EXPECT_EQ(client.sent, (std::vector<std::string>{"bonus 13", "select 13"}));
}

}  // namespace
