/*
 * Passes lobby, room and match messages on to the screens, the running mode and the match manager
 * reached through m_s, and skips a receiver that is absent. Several handlers first test
 * GuiActive(), SingleRoomBusy(), NormalMatch() or ModeKind() to choose who is told. A match runs
 * through the link mode: OnGameInit resets it to 0, OnGameStart stores 1 or 2, and the result,
 * kick-out, entry and exit code branches on it. Some handlers also leave flags in m_s.room.
 */
#include "net/client/RoomHandlers.h"

#include "Engine/app/BrelOutput.h"

namespace {

// FormatTitle falls back on this text without testing the result, so it must itself satisfy
// ExpandTitle: four %d, then one %s. Parts 1, 2, 3, 4 with the suffix "." give "Vora 1.2.3.4.".
constexpr char16_t kDefaultTitleFormat[] = u"Vora %d.%d.%d.%d%s";

// Expands a title format that takes exactly four numbers and then one text
// ("%%" is a literal percent); false for any other format, so a table text
// never decides what is read.
bool ExpandTitle(const std::u16string& format, const unsigned (&parts)[4], const std::u16string& suffix,
                 std::u16string& out) {
  // A rejected format can leave part of a title in out; clearing here lets FormatTitle reuse the
  // same string for its second attempt.
  out.clear();
  int numbers = 0;
  bool text = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    if (c != u'%') {
      out += c;
      continue;
    }
    // A lone percent sign at the end has no conversion character to read, so the format is
    // refused.
    if (++i >= format.size()) return false;
    const char16_t conversion = format[i];
    if (conversion == u'%') {
      out += u'%';
    } else if (conversion == u'd' && numbers < 4 && !text) {
      // The digits are plain ASCII, so each can be widened to UTF-16 on its own. A fifth %d, or
      // one after the text, falls through to the refusal.
      for (char ch : std::to_string(parts[numbers++])) out += static_cast<char16_t>(ch);
    } else if (conversion == u's' && numbers == 4 && !text) {
      out += suffix;
      text = true;
    } else {
      return false;
    }
  }
  // A format that stops early is refused too: "%d.%d" ends with numbers at 2 and no text.
  return numbers == 4 && text;
}

}  // namespace

// ---- Lobby ----

void CRoomHandlers::OnChannelInfoUpdateOK(MOGGameChannelInfo* channels) {
  // Nothing is delivered before the game is ready. The screens test also covers the direct use of
  // m_s.screens for the logon screen below.
  if (!m_s.flags || !m_s.flags->m_bGameReady || !m_s.screens) return;
  if (IStageLobbyView* lobby = Lobby()) lobby->OnMSG_LobbyList(channels);
  if (IStageLogonRoomView* logon = m_s.screens->Logon()) logon->OnMSG_ChannelInfoUpdateOK();
}

void CRoomHandlers::OnLobbyEnterOK() {
  if (IStageLobbyView* lobby = Lobby()) lobby->OnMSG_JoinLobbyOK();
}

void CRoomHandlers::OnLobbyEnterFailed(uint8_t code) {
  if (IStageLobbyView* lobby = Lobby()) lobby->OnMSG_JoinLobbyFailed(code);
}

void CRoomHandlers::OnLobbyExitOK() {
  if (IStageLobbyView* lobby = Lobby()) lobby->OnMSG_LeaveLobby();
}

void CRoomHandlers::OnLobbyStarRateUpdate(uint16_t channel, uint32_t value) {
  if (IStageLobbyView* lobby = Lobby()) lobby->SetChannelValue(channel, value);
}

void CRoomHandlers::OnLobbyEventRoomData(uint16_t channel, CNetBytes status) {
  if (IStageLobbyView* lobby = Lobby()) lobby->SetChannelStatus(channel, status);
}

void CRoomHandlers::OnLobbyEventLobbyInfo(uint16_t channel, CNetBytes text) {
  if (IStageLobbyView* lobby = Lobby()) lobby->OnMSG_LobbyEventLobbyInfo(channel, text);
}

void CRoomHandlers::OnLobbyEventEventRule(uint16_t channel, CNetBytes text) {
  if (IStageLobbyView* lobby = Lobby()) lobby->OnMSG_LobbyEventEventRule(channel, text);
}

void CRoomHandlers::OnLobbyEventJoinRule(uint16_t channel, CNetBytes text) {
  if (IStageLobbyView* lobby = Lobby()) lobby->OnMSG_LobbyEventJoinRule(channel, text);
}

// ---- Room list and room ----

void CRoomHandlers::OnRoomPage(MOGLobbyWaitRoomPageInfo* page) {
  if (IStageRoomlistRooms* list = Roomlist()) list->OnMSG_RoomPage(page);
}

void CRoomHandlers::OnRoomJoinFailed(uint16_t code, uint8_t value) {
  // The two tests are independent, not alternatives: if both hold, the room list and the single
  // room are both told.
  if (GuiActive())
    if (IStageRoomlistRooms* list = Roomlist()) list->OnMSG_Room_JoinFailed(code, value);
  if (SingleRoomBusy())
    if (ISingleRoomView* single = SingleRoom()) single->OnMSG_Room_JoinFailed(code, value);
}

void CRoomHandlers::OnRoomInvite(uint32_t a, uint32_t b, const char16_t* name, uint32_t c, uint32_t d, CNetBytes data,
                                 uint16_t e) {
  // This test has to come first, because m_s.screens is dereferenced below without a check of its
  // own.
  if (!GuiActive()) return;
  if (IGuiInviteView* invites = m_s.screens->Invites()) invites->AddInvite(a, b, name, c, d, data, e);
}

void CRoomHandlers::OnRoomInfo(const SBrelRoomInfo* info) {
  if (GuiActive())
    if (IStageRoomView* room = Room()) room->OnMSG_RoomInfo(info);
  if (SingleRoomBusy())
    if (ISingleRoomView* single = SingleRoom()) single->OnMSG_Room_DataInfo(info);
}

void CRoomHandlers::OnRoomNameUpdate(uint16_t room, const char16_t* name) {
  if (IStageRoomView* r = Room()) r->OnMSG_RoomNameUpdate(room, name);
}

void CRoomHandlers::OnRoomPasswordUpdate(uint16_t room, uint8_t value) {
  if (IStageRoomView* r = Room()) r->OnMSG_RoomPasswordUpdate(room, value);
}

void CRoomHandlers::OnRoomDataUpdate(uint16_t room, CNetBytes data) {
  if (IStageRoomView* r = Room()) r->OnMSG_SlotChange(room, data);
}

void CRoomHandlers::OnRoomUserLimitUpdate(uint16_t room, uint8_t limit) {
  if (IStageRoomView* r = Room()) r->OnMSG_RoomUserLimitUpdate(room, limit);
}

void CRoomHandlers::OnGameRoomSelfJoinOK(uint32_t room) {
  if (GuiActive())
    if (IStageRoomlistRooms* list = Roomlist()) list->OnMSG_AddRoomOK(room);
  if (SingleRoomBusy())
    if (ISingleRoomView* single = SingleRoom()) single->OnGameRoomSelfJoinOK(room);
}

void CRoomHandlers::OnRoomSeatChanged(int32_t seat) {
  if (!NormalMatch()) return;
  if (IStageRoomView* r = Room()) r->OnRoomPositionChanged(seat);
}

void CRoomHandlers::OnGamePlayerAfterJoinRoom(int32_t slot) {
  if (NormalMatch())
    if (IStageRoomView* r = Room()) r->OnRoomMemberJoin(slot);
  if (SingleRoomBusy())
    if (ISingleRoomView* single = SingleRoom()) single->OnGamePlayerAfterJoinRoom(slot);
}

// Unlike joining and leaving, an update does not depend on NormalMatch(); it reaches the room
// screen whenever there is one.
void CRoomHandlers::OnRoomMemberUpdate(int32_t slot) {
  if (IStageRoomView* r = Room()) r->OnRoomMemberUpdate(slot);
}

void CRoomHandlers::OnCaptainChanged(int32_t slot) {
  if (IStageRoomView* r = Room()) r->OnCaptainChanged(slot);
}

void CRoomHandlers::OnAIInfo(uint16_t count, uint16_t value, CNetBytes list) {
  if (IStageRoomView* r = Room()) r->OnAIInfo(count, value, list);
}

void CRoomHandlers::OnAIJoin(CNetBytes record) {
  if (IStageRoomView* r = Room()) r->OnAIJoin(record);
}

void CRoomHandlers::OnAIUpdate(CNetBytes record) {
  if (IStageRoomView* r = Room()) r->OnAIUpdate(record);
}

void CRoomHandlers::OnAILeft(uint32_t id) {
  if (IStageRoomView* r = Room()) r->OnAILeft(id);
}

void CRoomHandlers::OnAIOperFail(uint16_t operation, uint16_t code) {
  if (IStageRoomView* r = Room()) r->OnAIOperError(operation, code);
}

// ---- Room left, kick-out, members leaving ----

void CRoomHandlers::OnRoomExitOK(uint16_t record) {
  // With the GUI active the exit takes the room screen's kick-out path at once, and the single
  // room is not told. The exit flag below is set in either case, after the screens have been
  // called.
  if (GuiActive()) {
    if (IStageRoomView* r = Room()) r->OnMSG_Room_KickOut(record);
  } else {
    // Outside the GUI the room screen cannot act now; it handles the exit
    // when it resumes.
    if (NormalMatch())
      if (IStageRoomView* r = Room()) r->DeferKickOut(record);
    if (SingleRoomBusy())
      if (ISingleRoomView* single = SingleRoom()) single->OnMSG_Room_ExitOK(record);
  }
  if (m_s.room) m_s.room->m_bRoomExited = 1;
}

void CRoomHandlers::OnRoomKickOut(uint16_t record) {
  // The kind is read once, so the room screen's branch and the mode lookup work from the same
  // value even if a call in between changes the state.
  const int kind = ModeKind();
  BREL_Print("SYSTEMINFO.m_ModeType =%d\n", kind);
  if (kind == 1) {
    if (IStageRoomView* r = Room()) {
      // The room screen gets the kick-out twice, once to act on now and once through DeferKickOut,
      // the call OnRoomExitOK uses for a screen that has to act later.
      r->OnMSG_Room_KickOut(record);
      r->DeferKickOut(record);
    }
  }
  if (IRoomModeView* mode = RunningMode(kind)) {
    BREL_Print("FrameIndex:%d GameMode IsActive~~~~~~~~~~~~~~~~~~~\n", m_s.frameIndex ? *m_s.frameIndex : 0);
    mode->OnKickedOut();
  }
  if (m_s.room) m_s.room->m_bKickedOut = 1;
  // The mode has ended the game first, so the manager stops after it.
  if (LinkMode() == 2 && m_s.match) m_s.match->StopMatchComm();
}

void CRoomHandlers::OnRoomMemberLeft(int32_t slot) {
  if (NormalMatch())
    if (IStageRoomView* r = Room()) r->OnRoomMemberLeft(slot);
  // The lookup is fixed to kind 1 instead of using ModeKind(), so modes of other kinds do not hear
  // of a member leaving.
  if (IRoomModeView* mode = RunningMode(1)) mode->OnMemberLeft(slot);
  if (m_s.room) {
    // The slot is stored before the flag, so code that finds the flag set also finds the slot that
    // goes with it.
    m_s.room->m_nLeftMemberIndex = slot;
    m_s.room->m_bMemberLeft = 1;
  }
}

// ---- Match ----

void CRoomHandlers::OnGameInit(uint32_t value) {
  if (!m_s.room || m_s.room->m_bGameStarting) return;  // repeated set-up: a screen clears the guard
  // The guard is set before the binding is tried, so a repeated message is ignored after a failed
  // attempt as well, until the guard is cleared.
  m_s.room->m_bGameStarting = 1;
  // Clears the link of the previous match. Until OnGameStart stores a new one, OnGameResult
  // ignores results.
  SetLinkMode(0);
  // Past this test m_s.match is known to be set, so the calls below use it directly. The room
  // screen hears of the start only once the manager is bound.
  if (!m_s.match || !m_s.match->BindMatchComm()) {
    BREL_Print("OnGameInit: the communication manager could not be bound\n");
    if (m_s.match) m_s.match->FatalError(kTextCommunicateError, kTextCommunicateCaption, -1);
    return;
  }
  if (GuiActive())
    if (IStageRoomView* r = Room()) r->OnMSG_GameStart(value);
  // Kinds other than 1 get a single player and no id list; for kind 1 the player list is left
  // alone here.
  if (ModeKind() != 1) m_s.match->SetMatchPlayers(1, nullptr);
  m_s.match->RegisterChannels();
  if (SingleRoomBusy())
    if (ISingleRoomView* single = SingleRoom()) single->OnGameInit(value);
}

void CRoomHandlers::OnGameStart(uint8_t peerToPeer) {
  // Nonzero means a peer link (2), zero a server link (1). The mode is stored even without a match
  // manager, since later handlers branch on it.
  SetLinkMode(peerToPeer ? 2 : 1);
  if (m_s.match) {
    unsigned parts[4] = {};
    m_s.match->FileVersion(parts);
    // The title shows the link type: a peer match ends in ".", a server match has nothing after
    // the version.
    m_s.match->SetWindowTitle(FormatTitle(m_s.match->ResString(kTextWindowTitle), parts, peerToPeer ? u"." : u""));
  }
  if (m_s.screens)
    if (ILoadingStateView* loading = m_s.screens->Loading()) loading->AdvanceTwoSteps();
  if (m_s.room) m_s.room->m_bMatchStarted = 1;
}

void CRoomHandlers::OnGameResult(const uint8_t* result, uint32_t length) {
  // Read before anything is stopped, so both tests below see the link the match was played on.
  const int link = LinkMode();
  if (link == 0) {
    // Only a server that sends the result before any match start gets
    // here; there is no match to end.
    BREL_Print("OnGameResult: no match link, result ignored\n");
    return;
  }
  // Here communication stops before the mode gets the result, the reverse of the order in
  // OnRoomKickOut.
  if (link == 2 && m_s.match) m_s.match->StopMatchComm();
  IRoomModeView* mode = RunningMode(ModeKind());
  // Outside the playing phase the result is dropped, although a peer link has already been stopped
  // by then.
  if (mode && mode->MatchPhase() == kMatchPhasePlaying) mode->OnMatchResult(result, length);
}

void CRoomHandlers::OnGamePlayerLoaded(int8_t slot) {
  if (!m_s.screens) return;
  if (ILoadingStateView* loading = m_s.screens->Loading()) loading->SetPlayerLoaded(slot);
}

// ---- Match entry and link ----

void CRoomHandlers::CollectMatchPlayers(const IRoomSlotSource& slots, uint32_t ruleCode, int32_t (&ids)[kPlayers]) {
  // Rule category 6 lists the players by slot index, the others by seat, so the same room can
  // yield its ids in a different order.
  const bool bySlot = RuleCategory(ruleCode) == 6;
  for (int i = 0; i < kPlayers; ++i) {
    const RoomSlotInfo* s = bySlot ? slots.GetRoomSlot(i) : slots.GetRoomSlotBySeat(i);
    // Empty places keep their position as -1 instead of being closed up, so index i still names
    // slot or seat i.
    ids[i] = s && s->occupied ? static_cast<int32_t>(s->playerId) : -1;
  }
}

int CRoomHandlers::SetMatchPlayersFromRoom(const IRoomSlotSource& slots, uint32_t ruleCode, uint32_t count) {
  if (!m_s.match) return -1;
  // All kPlayers entries are filled whatever count says; count is handed on unchanged next to the
  // full list.
  int32_t ids[kPlayers];
  CollectMatchPlayers(slots, ruleCode, ids);
  return m_s.match->SetMatchPlayers(count, ids);
}

void CRoomHandlers::EnterMatchLink() {
  if (!m_s.match) return;
  // Has to run after OnGameStart has stored the link mode. With mode 0 the default branch turns
  // frame-rate control off and leaves the render target as it was.
  switch (LinkMode()) {
    case 1:
      m_s.match->SetFrameRateControl(false);
      m_s.match->SetRenderRateTarget(kServerStreamRenderTarget);
      break;
    case 2:
      m_s.match->SetFrameRateControl(true);
      m_s.match->SetRenderRateTarget(kPeerRenderTarget);
      break;
    default:
      m_s.match->SetFrameRateControl(false);
      break;
  }
  BREL_Print("match link %d: frame-rate control %s\n", LinkMode(), LinkMode() == 2 ? "on" : "off");
}

int CRoomHandlers::LinkMatchScene(uint32_t ruleCode, bool playback) {
  // Only a live peer match starts communication. Playback, a server link or a missing manager
  // returns 0 without touching anything.
  if (playback || LinkMode() != 2 || !m_s.match) return 0;
  const int result = m_s.match->StartMatchComm(RuleCategory(ruleCode), 0);
  // The frame parameter is set after the start and whatever its result; the caller gets that
  // result unchanged.
  m_s.match->SetMatchFrameParam(kPeerFrameParam);
  return result;
}

void CRoomHandlers::ExitMatchLink() {
  // Asks the manager to finish, where a kick-out or a result calls StopMatchComm instead. Links
  // other than 2 need no call here.
  if (LinkMode() == 2 && m_s.match) m_s.match->RequestMatchFinish();
}

std::u16string CRoomHandlers::FormatTitle(const std::u16string& format, const unsigned (&parts)[4],
                                          const std::u16string& suffix) {
  std::u16string title;
  // A table text that breaks the format rules is replaced as a whole by the default, never shown
  // half expanded.
  if (!ExpandTitle(format, parts, suffix, title)) ExpandTitle(kDefaultTitleFormat, parts, suffix, title);
  // The limit counts UTF-16 units and applies after expansion, so a long title loses its end, the
  // suffix first.
  if (title.size() > kTitleChars - 1) title.resize(kTitleChars - 1);
  return title;
}
