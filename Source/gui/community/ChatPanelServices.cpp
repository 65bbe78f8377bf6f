/*
 * Answers the chat panel's questions and carries out its sends through the program's globals: the
 * data manager, the GUI system, the game mode and the game client. One adapter object without
 * state of its own serves the panel, and it looks the globals up again at each call, so a replaced
 * global is picked up at once. Where a global is null, a query gives a neutral value such as 0,
 * null or -1, and a send through the game client is dropped. A separate pointer leads chat bubbles
 * to the running match.
 */
#include "gui/community/ChatPanelServices.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelRate.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/community/StageFriendList.h"
#include "gui/community/StageMailbox.h"
#include "gui/room/StageRoom.h"
#include "gui/front/FrontClient.h"
#include "mode/GameMode.h"
#include "present/GameModePresentation.h"
#include "net/client/GameClient.h"
#include "data/AppResources.h"
#include "data/WordFilter.h"

namespace {

// The six room slot ids as the wire carries them.
std::array<uint32_t, 6> Ids(const int32_t (&ids)[6]) {
  // A negative id keeps its bits: -1 becomes 0xFFFFFFFF.
  std::array<uint32_t, 6> out{};
  for (int i = 0; i < 6; ++i) out[static_cast<size_t>(i)] = static_cast<uint32_t>(ids[i]);
  return out;
}

// The pointer leads into the string's own buffer, so it holds only while the caller's text lives
// unchanged. A UTF-16 unit takes two bytes: "hi" is 4 bytes before its terminator.
const uint8_t* Bytes(const std::u16string& text) { return reinterpret_cast<const uint8_t*>(text.c_str()); }

// The checked cast gives null for an empty slot and for a stage of another class alike, so callers
// test one pointer.
template <class T>
T* Stage(int slot) {
  return g_pGUISystem ? dynamic_cast<T*>(g_pGUISystem->GetStage(slot)) : nullptr;
}

class CProgramChatServices : public IChatPanelServices {
 public:
  uint32_t ChannelNumber() override {
    return g_pGameDataManager ? g_pGameDataManager->m_Account.m_CurChannel.GetChannelNumber() : 0;
  }
  uint32_t ChannelId() override { return g_pGameDataManager ? g_pGameDataManager->m_Account.m_CurChannel.GetId() : 0; }
  SCharacterRecord* Character() override { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }
  uint32_t ClassRights(int32_t clubClass) override {
    return g_pGameDataManager ? static_cast<uint32_t>(g_pGameDataManager->m_Guild.GetDutyRight(clubClass)) : 0;
  }
  const std::vector<SChatCmd>* Commands() override {
    // This is the data manager's own table, not a copy, so the pointer must not outlive the
    // manager.
    return g_pGameDataManager ? &g_pGameDataManager->m_vecChatCmds : nullptr;
  }
  int* Cooldown() override { return GuiServices().ChatCountdown(); }
  int* Ban(int kind) override { return GuiServices().ChatBanCountdown(kind); }
  int CurrentScreen() override { return g_pGUISystem ? g_pGUISystem->m_nCurrentStage : -1; }
  // The menu screens whose panel covers the chat's place all but a strip
  // (never in a match, whose chat is its own).
  bool ChatCovered() override {
    // A running match is ruled out first, so a menu screen left visible behind it does not count
    // as covering the chat.
    if (!g_pGUISystem || ModeRunning()) return false;
    for (int slot : {GUI_STAGE_STATUS, GUI_STAGE_PLAYERLIST, GUI_STAGE_QUEST, GUI_STAGE_REPLAY})
      if (g_pGUISystem->IsStageVisible(slot)) return true;
    return false;
  }
  bool ModeRunning() override { return g_pGameMode && g_pGameMode->m_bActive; }
  int FrameRate() override { return g_pGameSetting ? static_cast<int>(SETTINGS.fps) : 30; }
  long long InputFrame() override { return BREL_GetRenderFrameCount(); }
  int LanguageCode() override { return AppResources() ? GetLanguageCode() : 1033; }
  bool Filter(std::u16string& text) override { return FilterText(text, u'*'); }
  std::array<uint32_t, 6> RoomSlotIds() override {
    // Zeroed first, so without a room screen the panel gets six ids of 0.
    int32_t ids[6] = {};
    if (CStageRoom* room = Stage<CStageRoom>(GUI_STAGE_ROOM)) room->GetSlotMemberIds(ids);
    return Ids(ids);
  }
  std::array<uint32_t, 6> MatchPlayerIds() override { return RunningPlayerIdsByTeam(); }

  void SendChatToPlayers(uint32_t n, const uint32_t* ids, const std::u16string& text, uint8_t bytes,
                         uint8_t type) override {
    if (g_pGameClient) g_pGameClient->SendChatToPlayers(n, ids, Bytes(text), bytes, type);
  }
  void SendChatType1(uint16_t channel, const std::u16string& text, uint8_t bytes) override {
    if (g_pGameClient) g_pGameClient->SendChatType1(channel, Bytes(text), bytes);
  }
  void SendWhisper(const std::u16string& name, const std::u16string& text, uint8_t bytes) override {
    if (g_pGameClient) g_pGameClient->SendWhisper(name.c_str(), Bytes(text), bytes, 3);
  }
  void SendClubChat(uint32_t club, const std::u16string& text, uint8_t bytes) override {
    if (g_pGameClient) g_pGameClient->SendClubChat(club, Bytes(text), bytes);
  }
  void SendChatType5(uint32_t club, const std::u16string& text, uint8_t bytes) override {
    if (g_pGameClient) g_pGameClient->SendChatType5(club, Bytes(text), bytes);
  }
  void SendChatType6(uint16_t channel, const std::u16string& text, uint8_t bytes) override {
    if (g_pGameClient) g_pGameClient->SendChatType6(channel, Bytes(text), bytes);
  }
  void SendUseItem(uint32_t serial) override {
    if (!g_pGameClient) return;
    // The request bit goes up before the send, and without a client neither happens.
    g_pGameClient->m_nPendingRequests |= 0x400;
    g_pGameClient->SendUseItem(serial);
  }
  void SendGuildQuit(uint32_t club) override {
    if (g_pGameClient) g_pGameClient->SendGuildQuit(club);
  }
  void SendGuildDisband(uint32_t club) override {
    if (g_pGameClient) g_pGameClient->SendGuildDisband(club);
  }
  void SendMoneyRequest(int32_t value) override {
    // The cast keeps the bits of a negative value.
    if (g_pGameClient) g_pGameClient->SendMsg80DF(static_cast<uint32_t>(value));
  }
  void SetWaitBits(uint32_t bits) override {
    if (g_pGUISystem) g_pGUISystem->m_nFlags |= bits;
  }
  int32_t CacheReceiverId(const std::u16string& name, int32_t id) override {
    CStageMailbox* mailbox = Stage<CStageMailbox>(GUI_STAGE_MAILBOX);
    return mailbox ? mailbox->CacheReceiverId(name, id) : 0;
  }
  void RequestAddFriend(uint32_t id) override {
    if (CStageFriendList* f = Stage<CStageFriendList>(GUI_STAGE_FRIENDLIST)) f->RequestAddFriend(id, false);
  }
  void RequestAddEnemy(uint32_t id) override {
    if (CStageFriendList* f = Stage<CStageFriendList>(GUI_STAGE_FRIENDLIST)) f->RequestAddEnemy(id, false);
  }
  void OpenMailTo(const std::u16string& name, uint32_t id) override {
    if (!g_pGUISystem) return;
    // The mailbox is opened before the letter is addressed; the stage is looked up after that, and
    // if it is not there the name is dropped.
    g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 7);
    if (CStageMailbox* mailbox = Stage<CStageMailbox>(GUI_STAGE_MAILBOX)) mailbox->OpenNewMailTo(name, id);
  }
  void InviteToRoom(uint32_t id) override {
    // CurrentScreen gives -1 without a GUI, so the invitation goes out from the room screen alone.
    if (CurrentScreen() != GUI_STAGE_ROOM) return;
    FrontClient()->SendRoomInvite(id);
  }
  void ShowMatchBubble(uint32_t senderId, const std::u16string& text) override {
    // With no match presentation set, the text is dropped without a bubble.
    if (IMatchChatBubbles* bubbles = MatchChatBubbles()) bubbles->ShowChatBubble(static_cast<int32_t>(senderId), text);
  }
};

}  // namespace

namespace {
// Borrowed, not owned: whoever sets the pointer must set null before its object dies, or
// ShowMatchBubble would call into freed memory.
IMatchChatBubbles* g_matchChatBubbles = nullptr;
}  // namespace

void SetMatchChatBubbles(IMatchChatBubbles* bubbles) { g_matchChatBubbles = bubbles; }
IMatchChatBubbles* MatchChatBubbles() { return g_matchChatBubbles; }

IChatPanelServices& ProgramChatServices() {
  // Built at the first call and kept until the program ends, so the returned reference can be
  // stored.
  static CProgramChatServices services;
  return services;
}
