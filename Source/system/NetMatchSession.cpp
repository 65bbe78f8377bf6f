#include "system/NetMatchSession.h"

#include "Engine/app/BrelOutput.h"
#include "common/FatalError.h"
#include "net/client/GameClient.h"
#include "net/lockstep/MatchComm.h"
#include "system/GameSystem.h"

CNetMatchSession* g_pNetMatchSession = nullptr;

CNetMatchSession::CNetMatchSession() : CSingleton<CNetMatchSession>(g_pNetMatchSession, this) {
  if (g_pGameClient) SetRoomCommandStream(&g_pGameClient->RoomCommandStream());
  m_hooks.Install(g_pGameClient);
}

void CNetMatchSession::Poll() {
  if (!m_bActive) return;
  ++m_nPollCount;
  int mode = 0;
  if (g_pGameClient) {
    mode = g_pGameClient->m_nMatchLinkMode;
    if (mode != 0 && m_nLastLinkMode == 0 && !m_hooks.MatchStarted()) m_hooks.BeginMatch();
    m_nLastLinkMode = mode;
    g_pGameClient->SyncFrame();
    m_hooks.CheckConnectionEvents();
    m_hooks.UpdateModeKeys();
    mode = g_pGameClient->m_nMatchLinkMode;
  }
  if (mode == 2 && g_pMatchComm) g_pMatchComm->Update();
  // Outside a match each poll is one game frame: before one (link mode 0)
  // and after one has gone back to the menus, whatever link mode it left;
  // a match's end after its stream stopped has the frames of its paced
  // steps.
  const bool lockstep = g_pGameClient && g_pGameClient->RoomCommandStream().IsMatchRunning();
  const bool own = PostsOwnFrame(mode, m_hooks.MatchStarted(), lockstep, m_bMatchPlayed);
  // The HUD follows the end and shows its notice on those frames.
  const int paced = g_pGameClient ? g_pGameClient->LastPacedSteps() : -1;
  if (g_pGameSystem == nullptr) return;
  if (paced > 0)
    g_pGameSystem->PostGameFrames(paced);
  else if (paced < 0 && own)
    g_pGameSystem->PostGameFrames(1);
}

bool CNetMatchSession::PostsOwnFrame(int linkMode, bool matchStarted, bool lockstepRunning, bool& played) {
  if (matchStarted) played = true;
  if (linkMode == 0) played = false;
  return linkMode == 0 || (played && !matchStarted && !lockstepRunning);
}

void CNetMatchSession::SendCommand(const uint8_t* data, uint32_t size, int slot) {
  if (slot < 0 || slot >= kSlots) FatalError(".\\Source\\system\\network", 556);
  const CNetChannelLink& link = m_links[slot];
  const uint8_t channel = static_cast<uint8_t>(link.m_nChannelId);
  const int mode = g_pGameClient ? g_pGameClient->m_nMatchLinkMode : 0;
  if (mode == 1) {
    if (m_pRoomStream) m_pRoomStream->PushRoomCommand(channel, data, size);
    BREL_Print("Send Command To TCP Server! [Size:%d]\n", static_cast<int>(size));
  } else if (mode == 2) {
    if (g_pMatchComm) g_pMatchComm->AddCommand(channel, data, size);
    if (slot == 1 || slot == 2) {
      if (m_pRoomStream) m_pRoomStream->PushRoomCommand(channel, data, size);
      BREL_Print("Send Command To UDP Server! [Size:%d]\n", static_cast<int>(size));
    }
  }
}
