/*
 * Passes decoded server replies to whichever screen or running mode is present. Each service
 * pointer is tested before use, so a reply with no receiver is dropped without an error. Some
 * handlers also change client state: they set arrival flags, bump the initial-data count or write
 * into the account's character records, and these steps do not depend on a screen. Two handlers
 * continue the exchange by sending a request, one after the level table and one after a paid quest
 * ends.
 */
#include "net/client/CharacterHandlers.h"

#include "Engine/app/BrelOutput.h"

void CCharacterHandlers::OnCreateCharacterOK(uint32_t value) {
  if (IStageCharacterView* s = Character()) s->SetCreateResult(value);
}

void CCharacterHandlers::OnDeleteCharacterOK(uint32_t value) {
  if (IStageCharacterView* s = Character()) s->OnMSG_DeleteCharacterOK(value);
}

void CCharacterHandlers::OnSelectCharacterOK(uint32_t value) {
  if (IStageCharacterView* s = Character()) s->OnMSG_SelectCharacterOK(value);
}

void CCharacterHandlers::OnCreateCharacterError(int8_t code) {
  if (IStageCharacterView* s = Character()) s->OnMSG_CreateCharacterError(code);
}

void CCharacterHandlers::OnDeleteCharacterError(uint32_t a, int8_t b) {
  if (IStageCharacterView* s = Character()) s->OnMSG_DeleteCharacterError(a, b);
}

void CCharacterHandlers::OnSelectCharacterError(uint32_t a, int8_t b) {
  if (IStageCharacterView* s = Character()) s->OnMSG_SelectCharacterError(a, b);
}

void CCharacterHandlers::OnAccountData(CNetBytes record, uint32_t value) {
  if (IStageCharacterView* s = Character()) s->OnMSG_AccountData(record, value);
}

void CCharacterHandlers::OnCharacterData(uint32_t a, uint16_t b, CNetBytes data, uint32_t c) {
  // The flag is set before the screen is looked up, so the arrival counts even when no screen can
  // take the data.
  if (m_s.flags) m_s.flags->m_bCharacterDataReceived = 1;
  IStageCharacterView* s = m_s.screens ? m_s.screens->CharacterRecords() : nullptr;
  if (s) s->OnMSG_CharacterData(a, b, data, c);
}

void CCharacterHandlers::OnCheckNewNameResult(const char16_t* name, uint8_t result) {
  if (IStageCharacterView* s = Character()) s->OnMSG_CheckNewNameResult(name, result);
}

namespace {

// A record count the bytes cannot hold is cut to the whole records present.
template <typename N>
N WholeRecords(N count, CNetBytes bytes, uint32_t recordSize, const char* what) {
  // Division drops a partial record at the end: 200 bytes of 88-byte records hold 2, so an
  // announced 5 becomes 2. Null data holds none. The cast back to N below loses nothing, because
  // whole is then smaller than count.
  const uint32_t whole = bytes.data ? bytes.size / recordSize : 0;
  if (count <= whole) return count;
  BREL_Print("%s: %u records announced, %u present; the rest is not read\n", what, static_cast<unsigned>(count), whole);
  return static_cast<N>(whole);
}

}  // namespace

void CCharacterHandlers::OnPlayerPage(uint16_t a, uint8_t b, uint8_t c, uint8_t d, CNetBytes entries) {
  // The cut count replaces the announced one before the screen sees it, so a loop over d entries
  // stays inside the bytes.
  d = WholeRecords(d, entries, 88, "Player page");
  if (IStagePlayerListView* s = PlayerList()) s->OnMSG_PlayerPage(a, b, c, d, entries);
}

void CCharacterHandlers::OnPlayerData(uint8_t a, uint32_t b, CNetBytes data) {
  if (IStagePlayerListView* s = PlayerList()) s->OnMSG_PlayerData(a, b, data);
}

void CCharacterHandlers::OnQuestRecord(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint16_t count,
                                       CNetBytes records) {
  if (m_s.flags) m_s.flags->m_bQuestRecordReceived = 1;
  // With 45 bytes and 3 announced records the screen is told 2. The arrival flag above is set
  // whatever the count turns out to be.
  count = WholeRecords(count, records, 20, "Quest record");
  if (IStageQuestView* s = m_s.screens ? m_s.screens->Quest() : nullptr) s->OnMSG_QuestWins(a, b, c, d, count, records);
}

void CCharacterHandlers::OnMissionRecord(uint32_t value, uint16_t count, CNetBytes records) {
  if (IMissionModeView* mode = m_s.world ? m_s.world->RunningMissionMode() : nullptr)
    mode->ApplyMissionRecords(value, count, records);
}

void CCharacterHandlers::OnMissionResult(uint32_t value, uint16_t count, CNetBytes entries) {
  // A running mission mode takes the results alone; the room list gets them only when no such mode
  // runs.
  if (IMissionModeView* mode = m_s.world ? m_s.world->RunningMissionMode() : nullptr) {
    mode->ApplyMissionResults(value, count, entries);
    return;
  }
  if (IStageRoomlistView* s = m_s.screens ? m_s.screens->Roomlist() : nullptr)
    s->OnMSG_GetMissionResult(value, count, entries);
}

void CCharacterHandlers::OnExpUpdate(uint32_t a, uint32_t b, uint32_t c) {
  if (!m_s.world) return;
  const int kind = m_s.world->CurrentModeKind();
  // Only kinds from kModeNormal to kModeQuest, both included, take experience updates; other kinds
  // are ignored.
  if (kind < kModeNormal || kind > kModeQuest) return;
  if (IGameModeView* mode = m_s.world->RunningMode(kind)) mode->OnExpUpdate(a, b, c);
}

void CCharacterHandlers::OnQuestPayEnd(uint32_t character, uint32_t quest, uint8_t) {
  IQuestModeView* mode = m_s.world ? m_s.world->QuestMode() : nullptr;
  // Without a quest mode the log shows -1 as the client's quest.
  const int32_t current = mode ? mode->CurrentQuestId() : -1;
  BREL_Print("OnQuestPayEnd:char:%d, serverid:%d, clientid:%d\n", static_cast<int32_t>(character),
             static_cast<int32_t>(quest), current);
  // The mode test has to stay beside the comparison: a quest id of 0xffffffff also casts to -1 and
  // would match the placeholder, leading to a call on a null mode.
  if (!mode || static_cast<int32_t>(quest) != current) return;
  if (m_s.requests) m_s.requests->SendGetQuestRecord(character);
  mode->RequestSelfCharacterData();
}

void CCharacterHandlers::OnMannerUpdate(uint32_t character, uint32_t value) {
  if (!m_s.account) return;
  // The loop does not stop at the first match, so duplicate records of one character stay in step.
  for (SCharacterRecord& r : m_s.account->m_aCharacters)
    if (static_cast<uint32_t>(r.GetCharacterId()) == character)
      yb::StoreLE<uint32_t>(r.m_aData + kMannerOffset, value);
}

void CCharacterHandlers::OnLevelTableLoaded(uint16_t) {
  // The count goes up even when there is no request object to send the follow-up.
  if (m_s.flags) ++m_s.flags->m_nInitialDataCount;
  BREL_Print("*********OnRecvVugeList & SdMSG_GetAccountData now.\n");
  if (m_s.requests) m_s.requests->SendAccountDataRequest();
}
