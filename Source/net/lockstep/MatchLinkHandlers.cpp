/*
 * Passes the pacing step's callbacks on to the game, the confirm switch and the lockstep manager,
 * depending on the link mode and the game-ready flag. OnFrameConfirm hands the step's flag to the
 * switch, and OnSceneUpdate reads the switch back to decide what to post, count and run. Packets
 * and ping notices reach the manager only in mode 2 and with a manager set.
 */
#include "net/lockstep/MatchLinkHandlers.h"

#include "Engine/app/BrelOutput.h"
#include "net/lockstep/MatchComm.h"
#include "net/lockstep/MatchRandom.h"

void CMatchLinkHandlers::OnFrameConfirm(bool confirmed) {
  if (m_random == nullptr) return;
  m_confirm.OnFrameConfirm(confirmed, m_nMatchLinkMode, *m_random, m_game->CurrentMode());
}

void CMatchLinkHandlers::OnSceneUpdate() {
  if (!m_bGameReady) return;
  // A non-zero updater step ends a replay step here, before any frame is posted or counted.
  if (m_game->IsReplay() && m_game->SceneUpdaterStep() != 0) return;
  const bool confirmed = m_confirm.IsConfirmed();
  switch (m_nMatchLinkMode) {
    case 1: m_game->PostGameFrames(confirmed ? 1 : 0); break;
    case 2:
      m_game->PostGameFrames(confirmed ? 1 : 0);
      // Only the manager's own frame run advances a running peer match.
      if (m_comm != nullptr && !m_comm->SceneMayAdvance()) return;
      break;
    default: break;
  }
  m_game->SetFpuMode();
  // An unconfirmed step still runs the scene below but leaves the index alone, so a frame run
  // ahead is not counted here.
  if (confirmed) ++m_nFrameIndex;
  m_game->StepScene();
  if (confirmed)
    m_game->UpdateTasks(true);
  else
    BREL_Print("false logic,Task Skip\n");
  if (m_game->IsReplay()) m_game->ModeSyncFrame();
}

void CMatchLinkHandlers::RaiseFrameRate() {
  // Link mode 0 meets this only before any match start: ignored.
  if (m_nMatchLinkMode == 0 || m_nMatchLinkMode == 2 || !m_bGameReady) return;
  m_game->RaiseFrameRate();
}

void CMatchLinkHandlers::LowerFrameRate() {
  if (m_nMatchLinkMode == 0 || m_nMatchLinkMode == 2 || !m_bGameReady) return;
  m_game->LowerFrameRate();
}

void CMatchLinkHandlers::ResetFrameRate() {
  // Unlike raising and lowering, a reset also goes through in mode 0.
  if (m_nMatchLinkMode == 2 || !m_bGameReady) return;
  m_game->ResetFrameRate();
}

void CMatchLinkHandlers::OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int kind) {
  if (m_nMatchLinkMode != 2 || m_comm == nullptr) return;
  m_comm->OnMatchPacket(data, length, sender, kind);
}

void CMatchLinkHandlers::OnPeerPingReturn(int32_t sequence, uint32_t player) {
  if (m_nMatchLinkMode == 2 && m_comm) m_comm->FindPlayerSlot(1, sequence, player);
}

void CMatchLinkHandlers::OnPeerPingSent(int32_t sequence, uint32_t player) {
  if (m_nMatchLinkMode == 2 && m_comm) m_comm->FindPlayerSlot(0, sequence, player);
}

void CMatchLinkHandlers::OnPeerPing(int32_t sequence, uint32_t player) {
  if (m_nMatchLinkMode == 2 && m_comm) m_comm->FindPlayerSlot(2, sequence, player);
}
