// The lobby, room, match-start and match-link rows of the game client: the
// room-command stream's and the frame pacer's hosts, and each handler
// forwarded to CRoomHandlers or CMatchLinkHandlers.
#include "net/client/GameClientBase.h"

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "net/client/GameClientBaseHosts.h"
#include "net/lockstep/MatchComm.h"

void CGameClientBase::BuildMatchPieces() {
  m_upDefaultLinkGame = std::make_unique<CDefaultLinkGame>(*this);
  m_upStreamHost = std::make_unique<CRoomStreamHost>(*this);
  m_upPacingHost = std::make_unique<CPacingHost>(*this);
  m_upStream = std::make_unique<CRoomCommandStream>(m_upStreamHost.get());
  m_upPacer = std::make_unique<CFramePacer>(m_upPacingHost.get());
  m_upStream->SetRandom(&m_matchRandom);
  m_upStream->SetPacer(m_upPacer.get());
  m_roomServices.flags = this;
  m_roomServices.room = this;
  m_roomServices.matchLinkMode = &m_nMatchLinkMode;
  m_roomServices.frameIndex = &m_nFrameIndex;
  m_upRoom = std::make_unique<CRoomHandlers>(m_roomServices);
  m_upLink = std::make_unique<CMatchLinkHandlers>(m_upDefaultLinkGame.get(), &m_matchRandom);
  m_pLinkGame = m_upDefaultLinkGame.get();
}

void CGameClientBase::SetRoomScreens(IRoomScreens* screens) {
  m_roomServices.screens = screens;
  m_upRoom = std::make_unique<CRoomHandlers>(m_roomServices);
}

void CGameClientBase::SetMatchStartTargets(IMatchStartTargets* targets) {
  m_roomServices.match = targets;
  m_upRoom = std::make_unique<CRoomHandlers>(m_roomServices);
}

// Installed before a match: the confirmation state starts over with it.
void CGameClientBase::SetMatchLinkGame(IMatchLinkGame* game) {
  m_pLinkGame = game ? game : m_upDefaultLinkGame.get();
  m_upLink = std::make_unique<CMatchLinkHandlers>(m_pLinkGame, &m_matchRandom);
}

template <typename F>
void CGameClientBase::WithLink(F&& call) {
  CMatchLinkHandlers& link = *m_upLink;
  link.SetMatchComm(g_pMatchComm);
  link.m_nMatchLinkMode = m_nMatchLinkMode;
  link.m_nFrameIndex = m_nFrameIndex;
  link.m_bGameReady = m_bGameReady;
  link.m_bUdpReady = m_bUdpReady;
  call(link);
  m_nFrameIndex = link.m_nFrameIndex;
  m_bUdpReady = link.m_bUdpReady;
  m_bFrameConfirmed = link.IsFrameConfirmed() ? 1 : 0;
}

void CGameClientBase::OnLockstepEnded() { m_upStream->SetMatchRunning(false); }

void CGameClientBase::RunPacedPoll() {
  m_nLastPacedSteps = -1;
  if (m_upStream->IsMatchRunning()) {
    m_upPacer->SyncFrame();
    SetMatchRunning(m_upStream->IsMatchRunning());
    return;
  }
  // The stream may have left lockstep on its own (the game end command).
  SetMatchRunning(false);
  // Outside a match every poll is a confirmed step. The in-match session
  // posts that poll's game frame, whatever link mode a match left behind,
  // so the step here is the network update, then (once the game runs) the
  // scene step and the network tasks.
  UpdateNetwork();
  if (!m_bGameReady) return;
  // A replay plays outside any server match: its frames go through the
  // scene updater (speed, pause), and each step's records are read after
  // it, as the game step of a match does.
  const bool replay = m_pLinkGame->IsReplay();
  if (replay && m_pLinkGame->SceneUpdaterStep() != 0) return;
  // Polls come at the window's rate; a phase that counts in game frames
  // (a match's after-match wait) takes its steps at the rate it names.
  const bool paced = !replay && m_pLinkGame->FreeStepRate() > 0;
  if (paced) m_nLastPacedSteps = 0;
  for (int steps = replay ? 1 : FreeStepsDue(); steps > 0; --steps) {
    m_pLinkGame->SetFpuMode();
    ++m_nFrameIndex;
    m_pLinkGame->StepScene();
    m_pLinkGame->UpdateTasks(true);
    if (replay) m_pLinkGame->ModeSyncFrame();
    if (paced) ++m_nLastPacedSteps;
    // Back in the menus: one step a poll again.
    if (m_pLinkGame->FreeStepRate() == 0) break;
  }
}

int CGameClientBase::FreeStepsDue() {
  const int rate = m_pLinkGame->FreeStepRate();
  // Outside a paced phase one step a poll.
  if (rate <= 0) {
    m_freePacer.Due(0, 0);
    return 1;
  }
  return m_freePacer.Due(BREL_GetClock().NowUs(), rate);
}

void CGameClientBase::OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(uint16_t room) {
  m_bInRoom = 1;
  m_upStream->SendJoinCommands();
  MOGClientSample::OnMSG_BREL_G2B2F2C_ROOM_JOIN_OK(room);
}

// ---- Lobby, room and match start ----

void CGameClientBase::OnMSG_BREL_F2C_CHANNEL_INFOUPDATE_OK(MOGGameChannelInfo* channels) {
  m_upRoom->OnChannelInfoUpdateOK(channels);
}
void CGameClientBase::OnMSG_BREL_F2C_LOBBY_ENTER_OK() { m_upRoom->OnLobbyEnterOK(); }
void CGameClientBase::OnMSG_BREL_F2C_LOBBY_ENTER_FAILED(uint8_t code) { m_upRoom->OnLobbyEnterFailed(code); }
void CGameClientBase::OnMSG_BREL_F2C_LOBBY_EXIT_OK() {
  m_bInRoom = 0;
  m_upRoom->OnLobbyExitOK();
}
void CGameClientBase::OnMSG_BREL_B2F2C_ROOMPAGE(MOGLobbyWaitRoomPageInfo* page) { m_upRoom->OnRoomPage(page); }
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_JOIN_FAILED(uint16_t code, uint8_t value) {
  m_upRoom->OnRoomJoinFailed(code, value);
}
void CGameClientBase::OnMSG_BREL_S2C_ROOM_INVITE(uint32_t f04, uint32_t f08, const char16_t* f0c, uint32_t f4c,
                                                 uint32_t f50, CNetBytes f58, uint16_t f54) {
  m_upRoom->OnRoomInvite(f04, f08, f0c, f4c, f50, f58, f54);
}
void CGameClientBase::OnMSG_BREL_G2B2F2C_ROOM_ROOMINFO(const SBrelRoomInfo* info) { m_upRoom->OnRoomInfo(info); }
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_NAME_UPDATE(uint16_t room, const char16_t* name) {
  m_upRoom->OnRoomNameUpdate(room, name);
}
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_PASSWORD_UPDATE(uint16_t room, uint8_t value) {
  m_upRoom->OnRoomPasswordUpdate(room, value);
}
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_ROOMDATA_UPDATE(uint16_t room, CNetBytes data) {
  m_upRoom->OnRoomDataUpdate(room, data);
}
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_USERLIMIT_UPDATE(uint16_t room, uint8_t limit) {
  m_upRoom->OnRoomUserLimitUpdate(room, limit);
}
void CGameClientBase::OnMSG_BREL_G2B2F2C_ROOM_EXIT_OK(uint16_t record) {
  m_bInRoom = 0;
  m_upRoom->OnRoomExitOK(record);
}
void CGameClientBase::OnMSG_BREL_G2B2F2C_ROOM_KICKOUT(uint16_t record) {
  m_bInRoom = 0;
  m_upRoom->OnRoomKickOut(record);
}
void CGameClientBase::OnMSG_BREL_G2B2F2C_ROOM_USERDATA(CNetBytes data) {
  // Room data outside a room (a match set-up after login, a start for a
  // room already left) would prepare a match with no players.
  if (!m_bInRoom && !m_upRoom->SingleRoomBusy()) {
    BREL_Print("Room data kind %d of %u bytes outside a room dropped\n", data.size ? data.data[0] : -1, data.size);
    return;
  }
  m_upStream->OnRoomUserData(data.data, data.size);
  SetMatchRunning(m_upStream->IsMatchRunning());
}
void CGameClientBase::OnMSG_VORA_S2C_LOBBY_STARRATE_UPDATE(uint16_t f00, uint32_t f04) {
  m_upRoom->OnLobbyStarRateUpdate(f00, f04);
}
void CGameClientBase::OnMSG_VORA_S2C_LOBBY_EVENT_ROOM_DATA(uint16_t f04, CNetBytes f08) {
  m_upRoom->OnLobbyEventRoomData(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_LOBBY_EVENT_LOBBYINFO(uint16_t f04, CNetBytes f08) {
  m_upRoom->OnLobbyEventLobbyInfo(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_LOBBY_EVENT_EVENTRULE(uint16_t f04, CNetBytes f08) {
  m_upRoom->OnLobbyEventEventRule(f04, f08);
}
void CGameClientBase::OnMSG_VORA_S2C_LOBBY_EVENT_JOINRULE(uint16_t f04, CNetBytes f08) {
  m_upRoom->OnLobbyEventJoinRule(f04, f08);
}
void CGameClientBase::OnMSG_BREL_G2B2F2C_ROOM_AIINFO(uint16_t f04, uint16_t f06, CNetBytes f08) {
  m_upRoom->OnAIInfo(f04, f06, f08);
}
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_AIJOIN(CNetBytes f08) { m_upRoom->OnAIJoin(f08); }
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_AILEFT(uint32_t f08) { m_upRoom->OnAILeft(f08); }
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_AIUPDATE(CNetBytes f08) { m_upRoom->OnAIUpdate(f08); }
void CGameClientBase::OnMSG_BREL_B2F2C_ROOM_AIOPER_FAIL(uint16_t f04, uint16_t f06) {
  m_upRoom->OnAIOperFail(f04, f06);
}
void CGameClientBase::OnGameRoomSelfJoinOK(uint32_t room) { m_upRoom->OnGameRoomSelfJoinOK(room); }
void CGameClientBase::OnGameInit(uint32_t value) { m_upRoom->OnGameInit(value); }
void CGameClientBase::OnGameStart(uint8_t peerToPeer) { m_upRoom->OnGameStart(peerToPeer); }
void CGameClientBase::OnGameResult(const uint8_t* result, uint32_t length) { m_upRoom->OnGameResult(result, length); }
void CGameClientBase::OnGamePlayerLoaded(int8_t slot) { m_upRoom->OnGamePlayerLoaded(slot); }
void CGameClientBase::OnRoomSeatChanged(int32_t seat) { m_upRoom->OnRoomSeatChanged(seat); }
void CGameClientBase::OnRoomMemberLeft(int32_t slot) { m_upRoom->OnRoomMemberLeft(slot); }
void CGameClientBase::OnGamePlayerAfterJoinRoom(int32_t slot) { m_upRoom->OnGamePlayerAfterJoinRoom(slot); }
void CGameClientBase::OnRoomMemberUpdate(int32_t slot) { m_upRoom->OnRoomMemberUpdate(slot); }
void CGameClientBase::OnCaptainChanged(int32_t slot) { m_upRoom->OnCaptainChanged(slot); }

// ---- Match link and frame pacing ----

void CGameClientBase::OnSyncBegin() {
  WithLink([](CMatchLinkHandlers& l) { l.OnSyncBegin(); });
}
void CGameClientBase::OnFrameConfirm(bool confirmed) {
  WithLink([confirmed](CMatchLinkHandlers& l) { l.OnFrameConfirm(confirmed); });
}
void CGameClientBase::OnSceneUpdate() {
  WithLink([](CMatchLinkHandlers& l) { l.OnSceneUpdate(); });
}
void CGameClientBase::OnSyncEnd() {
  WithLink([](CMatchLinkHandlers& l) { l.OnSyncEnd(); });
}
void CGameClientBase::RaiseFrameRate() {
  WithLink([](CMatchLinkHandlers& l) { l.RaiseFrameRate(); });
}
void CGameClientBase::LowerFrameRate() {
  WithLink([](CMatchLinkHandlers& l) { l.LowerFrameRate(); });
}
void CGameClientBase::ResetFrameRate() {
  WithLink([](CMatchLinkHandlers& l) { l.ResetFrameRate(); });
}
void CGameClientBase::OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int kind) {
  WithLink([&](CMatchLinkHandlers& l) { l.OnRoomData(sender, data, length, kind); });
}
void CGameClientBase::OnPeerPingReturn(int32_t sequence, uint32_t player) {
  WithLink([&](CMatchLinkHandlers& l) { l.OnPeerPingReturn(sequence, player); });
}
void CGameClientBase::OnPeerPingSent(int32_t sequence, uint32_t player) {
  WithLink([&](CMatchLinkHandlers& l) { l.OnPeerPingSent(sequence, player); });
}
void CGameClientBase::OnPeerPing(int32_t sequence, uint32_t player) {
  WithLink([&](CMatchLinkHandlers& l) { l.OnPeerPing(sequence, player); });
}
void CGameClientBase::OnUdpLoginOK() {
  WithLink([](CMatchLinkHandlers& l) { l.OnUdpLoginOK(); });
}
void CGameClientBase::OnUdpLoginFailed() {
  WithLink([](CMatchLinkHandlers& l) { l.OnUdpLoginFailed(); });
}
void CGameClientBase::OnPeersReady() {
  WithLink([](CMatchLinkHandlers& l) { l.OnPeersReady(); });
}
