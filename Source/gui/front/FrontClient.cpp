/*
 * Gives the front screens one interface to the running program, so that they need not reach for
 * its globals themselves. Reads are answered from the data manager, the game client and the club
 * and friend-list stages; requests are passed on to the game client or to the stage or panel that
 * owns the feature. Where a global or stage it looks up is absent, a read gives a neutral default
 * and a request does nothing. A replaceable pointer at the end decides which client the screens
 * get, with the one built here as the default.
 */
#include "gui/front/FrontClient.h"

#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/ProfileFile.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "data/ItemRecord.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/community/ChatPanel.h"
#include "gui/GlobalGUI.h"
#include "gui/community/StageClub.h"
#include "gui/community/StageFriendList.h"
#include "gui/community/StageMailbox.h"
#include "gui/room/StageRoom.h"
#include "net/client/GameClient.h"
#include "data/AppResources.h"
#include "data/WordFilter.h"

namespace {

// The stage is looked up again on each call and not kept. The cast gives null when the stage is
// absent or of another type, so callers have to test the result.
CStageClub* Club() { return g_pGUISystem ? dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr; }
CStageRoom* Room() { return g_pGUISystem ? dynamic_cast<CStageRoom*>(g_pGUISystem->GetStage(GUI_STAGE_ROOM)) : nullptr; }

CStageFriendList* Friends() {
  return g_pGUISystem ? dynamic_cast<CStageFriendList*>(g_pGUISystem->GetStage(GUI_STAGE_FRIENDLIST)) : nullptr;
}

// Holds no state of its own. The globals are tested inside the calls that use them, so the object
// can exist before they are set.
class CProgramFrontClient : public IFrontClient {
 public:
  SCharacterRecord* Character() override { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }
  int32_t Coins() const override { return g_pGameDataManager ? g_pGameDataManager->m_Account.m_Record.GetCoins() : 0; }
  const std::map<int32_t, SAchieveTip>& AchieveTips() const override {
    // The function returns a reference, so the empty fallback must outlive the call; a plain local
    // would leave the caller with a dangling reference. Levelup and SuperStars do the same.
    static const std::map<int32_t, SAchieveTip> kNone;
    return g_pGameDataManager ? g_pGameDataManager->m_mapAchieveTips : kNone;
  }
  const SLevelupTable& Levelup() const override {
    static const SLevelupTable kNone{};
    return g_pGameDataManager ? g_pGameDataManager->m_Levelup : kNone;
  }
  const std::map<int32_t, SSuperStar>& SuperStars() const override {
    static const std::map<int32_t, SSuperStar> kNone;
    return g_pGameDataManager ? g_pGameDataManager->m_mapSuperStars : kNone;
  }
  const SItemRecord* Item(int32_t id) const override { return g_pGameDataManager ? g_pGameDataManager->GetItem(id) : nullptr; }
  // On false, kind and value are left untouched, so the caller must check the result before
  // reading them.
  bool ItemAttribute(int32_t id, int32_t& kind, int32_t& value) const override {
    if (!g_pGameDataManager) return false;
    auto it = g_pGameDataManager->m_mapBonus.find(id);
    if (it == g_pGameDataManager->m_mapBonus.end()) return false;
    kind = it->second.Type;
    value = it->second.Plus;
    return true;
  }
  bool LoadItemIcon(int32_t id, std::string& set) override { return GuiServices().LoadItemIcon(id, set); }
  // Without a game client the level is 1, not 0, while ExpRange gives the range 0 to 0.
  int Level(int32_t exp) const override { return g_pGameClient ? g_pGameClient->GetLevelByExp(exp) : 1; }
  void ExpRange(int level, int32_t& low, int32_t& high) const override {
    // Both bounds are set first, so the caller reads defined values even when there is no game
    // client to fill them.
    low = high = 0;
    if (g_pGameClient) g_pGameClient->GetExpRange(static_cast<uint16_t>(level), low, high);
  }
  std::u16string ClubName(int32_t id) const override {
    const CStageClub* c = Club();
    return c ? c->GetClubName(id) : std::u16string();
  }
  uint32_t ClubEmblem(int32_t id) const override {
    const CStageClub* c = Club();
    return c ? static_cast<uint32_t>(c->GetClubEmblem(id)) : 0;
  }
  uint16_t ChannelNumber() const override {
    return g_pGameDataManager ? static_cast<uint16_t>(g_pGameDataManager->m_Account.m_CurChannel.GetChannelNumber()) : 0;
  }
  int LanguageCode() const override { return GetLanguageCode(); }
  // The leading :: is needed: without it the name would find this one-argument member and the call
  // would not compile.
  bool FilterText(std::u16string& text) override { return ::FilterText(text, u'*'); }
  std::string ReadInfo(const std::string& section, const std::string& key, const std::string& fallback) override {
    if (!g_pGUISystem) return fallback;
    return yb::GetProfileValue(section, key, fallback, yb::Utf16ToUtf8(g_pGUISystem->GetInfoIniPath()));
  }
  void WriteInfo(const std::string& section, const std::string& key, const std::string& value) override {
    if (g_pGUISystem) yb::WritePrivateProfileString(section, key, value, yb::Utf16ToUtf8(g_pGUISystem->GetInfoIniPath()));
  }
  void EnableRoomAutoReady() override {
    if (CStageRoom* r = Room()) r->EnableAutoReady(true);
  }
  // The friend list keeps the relations and makes their requests (with no
  // confirmation, as other screens ask).
  std::vector<SFriendRow> Relations() const override {
    // The rows are copies, so the caller can keep them while the friend list changes. Relations
    // that are not friends are included too, told apart by isFriend.
    std::vector<SFriendRow> rows;
    const CStageFriendList* f = Friends();
    if (!f) return rows;
    for (const auto& [id, r] : f->Relations()) {
      SFriendRow row;
      row.id = id;
      row.name = r.m_strName;
      row.isFriend = r.m_bFriend;
      row.online = r.m_bOnline;
      row.sex = static_cast<int8_t>(r.m_bySex);
      row.state = r.m_byLocation;
      // Going through uint16_t first stops a negative channel from being sign-extended: a 16-bit
      // -1 becomes 65535, not 4294967295.
      row.channel = static_cast<uint32_t>(static_cast<uint16_t>(r.m_sChannel));
      row.games = static_cast<uint32_t>(r.m_iValue1);
      row.wins = static_cast<uint32_t>(r.m_iValue2);
      row.experience = static_cast<uint32_t>(r.m_iExp);
      rows.push_back(row);
    }
    return rows;
  }
  int Relation(uint32_t id) const override {
    const CStageFriendList* f = Friends();
    return f ? f->GetRelation(id) : 0;
  }
  void RequestAddFriend(uint32_t id) override {
    if (CStageFriendList* f = Friends()) f->RequestAddFriend(id, false);
  }
  void RequestDelFriend(uint32_t id) override {
    if (CStageFriendList* f = Friends()) f->RequestDelFriend(id, false);
  }
  void RequestAddEnemy(uint32_t id) override {
    if (CStageFriendList* f = Friends()) f->RequestAddEnemy(id, false);
  }
  void SetWhisperTarget(const std::u16string& name) override {
    // The global GUI and its chat panel may each be missing; the conditional folds both cases into
    // one null test.
    if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) chat->SetWhisperTarget(name);
  }
  void OpenNewMailTo(const std::u16string& name, uint32_t id) override {
    if (CStageMailbox* m = g_pGUISystem ? dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)) : nullptr)
      m->OpenNewMailTo(name, id);
  }
  void SendLevelUp(int32_t id, uint16_t attribute) override {
    if (g_pGameClient) g_pGameClient->SendLevelUp(static_cast<uint32_t>(id), attribute);
  }
  void SendSelfComment(int32_t id, const std::u16string& comment) override {
    if (g_pGameClient) g_pGameClient->SendSetSelfComment(static_cast<uint32_t>(id), comment.c_str());
  }
  void SendPlayerPage(uint8_t page) override {
    if (g_pGameClient) g_pGameClient->SendMsg8043(page);
  }
  void SendPlayerData(uint32_t key, uint32_t id) override {
    if (g_pGameClient) g_pGameClient->SendRequestPlayerData(key, id);
  }
  void SendOnlinePlayerData(uint32_t id) override {
    if (g_pGameClient) g_pGameClient->SendRequestOnlinePlayerData(id);
  }
  void SendRoomInvite(uint32_t target) override {
    CStageRoom* room = Room();
    // The invitation describes the player's own room, so without a room stage or a game client
    // nothing is sent.
    if (!g_pGameClient || !room) return;
    SRoomPlayerInfo own;
    room->GetMyRoomPlayerInfo(&own);
    // The 80-byte room summary the invitee's menu bar reads.
    uint8_t rec[80] = {};
    // The fields are little-endian at fixed offsets: icon at 0, 32 name units at 4 to 67, password
    // at 68, room id at 70, user limit at 72, map at 76 and mode at 78, which ends at byte 80.
    // Byte 69 is not written and stays zero from the initializer. A moved or widened field would
    // break the layout for the reader of the record.
    yb::StoreLE<uint32_t>(rec, own.rankIcon);
    for (size_t i = 0; i < 32; ++i) yb::StoreLE<uint16_t>(rec + 4 + 2 * i, own.name[i]);
    rec[68] = own.password;
    yb::StoreLE<uint16_t>(rec + 70, own.roomId);
    yb::StoreLE<uint32_t>(rec + 72, own.userLimit);
    yb::StoreLE<int16_t>(rec + 76, own.mapId);
    yb::StoreLE<uint16_t>(rec + 78, own.mode);
    g_pGameClient->SendRoomInvite(target, ChannelNumber(), own.roomId, rec, sizeof rec);
  }
};

CProgramFrontClient g_programFrontClient;
IFrontClient* g_pFrontClient = &g_programFrontClient;

}  // namespace

IFrontClient* FrontClient() { return g_pFrontClient; }
// Only the address is stored and nothing is deleted here, so a client passed in must outlive its
// use. Passing null restores the built-in client, which keeps FrontClient() from ever returning
// null.
void SetFrontClient(IFrontClient* client) { g_pFrontClient = client ? client : &g_programFrontClient; }
