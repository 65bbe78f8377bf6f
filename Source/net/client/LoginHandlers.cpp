/*
 * Routes login results and connection losses to whoever can show them, chosen by m_bGameReady.
 * Results before that go through the dialog the world supplies, and without a world or dialog they
 * are dropped while the flags are still set. Closed connections and message errors share
 * Disconnected, which lets only the first past the latch; connection errors and failed connects do
 * not touch the latch and can be reported repeatedly.
 */
#include "net/client/LoginHandlers.h"

#include "Engine/app/BrelOutput.h"

// Static, so all handler objects share one latch and BeginLogin on one of them reopens it for the
// others.
bool CLoginHandlers::s_bDisconnectLatch = false;

void CLoginHandlers::BeginLogin() {
  m_flags.m_bLoginEnded = 0;
  m_flags.m_bLoginQueued = 0;
  s_bDisconnectLatch = false;
}

void CLoginHandlers::Report(int status, int code, int extra) {
  if (ILoginDialogReport* d = Dialog()) d->ReportLoginStatus(status, code, extra);
}

bool CLoginHandlers::Latch() {
  if (s_bDisconnectLatch) return false;
  s_bDisconnectLatch = true;
  return true;
}

void CLoginHandlers::OnLoginOnlineTime(int32_t seconds, int64_t counterNow) {
  BREL_Print("Log in time: %d(s)\n", seconds);
  m_flags.m_nOnlineFrames = seconds;
  // A value of -1 is stored as it came and leaves the login baseline and counter untouched; other
  // values are converted to frames.
  if (seconds != -1) {
    m_flags.m_nOnlineFrames = SecondsToFrames(seconds);
    m_flags.m_nOnlineFramesAtLogin = m_flags.m_nOnlineFrames;
    m_flags.m_llLoginCounter = counterNow;
  }
}

void CLoginHandlers::OnLoginOK() {
  ILoginDialogReport* d = Dialog();
  if (!d) return;
  d->ReportLoginStatus(-1, 0, 0);
  d->ReportLoginProgress(-1);
}

void CLoginHandlers::OnLoginError(int code) {
  m_flags.m_bLoginEnded = 1;
  Report(-2, code, 0);
}

void CLoginHandlers::OnWaitStart(int16_t position) {
  m_flags.m_bLoginQueued = 1;
  if (ILoginDialogReport* d = Dialog()) d->ReportLoginProgress(position);
}

void CLoginHandlers::OnWaitCountUpdate(int16_t position) {
  if (ILoginDialogReport* d = Dialog()) d->ReportLoginProgress(position);
}

void CLoginHandlers::Disconnected(int kind) {
  // The single-player room waiting for the server hears of every loss.
  if (m_pWorld && m_pWorld->SingleRoomBusy()) m_pWorld->AbortSingleRoom();
  // The single-player room was aborted above, ahead of the latch. From here on a repeated loss
  // changes nothing, so m_nDisconnectKind keeps the kind of the first one.
  if (!Latch()) return;
  if (m_flags.m_bGameReady) {
    if (m_pWorld) {
      IGameModeView* mode = nullptr;
      if (kind == 0) {
        mode = m_pWorld->RunningMode(m_pWorld->CurrentModeKind());
      } else {
        // A message error is told to the normal match, else the mission.
        mode = m_pWorld->RunningMode(kModeNormal);
        if (!mode) mode = m_pWorld->RunningMode(kModeMission);
      }
      if (mode) mode->OnDisconnected(kind);
    }
  } else {
    Report(-2, kind == 0 ? -3 : -4, 0);
    m_flags.m_bLoginEnded = 1;
  }
  m_flags.m_bDisconnected = 1;
  m_flags.m_nDisconnectKind = kind;
}

void CLoginHandlers::OnConnectionClosed() { Disconnected(0); }

void CLoginHandlers::OnConnectionMsgError() { Disconnected(1); }

void CLoginHandlers::OnConnectionError() {
  if (m_flags.m_bGameReady) {
    if (m_pWorld) m_pWorld->ShowSystemMessageW(kTextConnectError);
  } else {
    Report(-2, -1, 0);
    m_flags.m_bLoginEnded = 1;
  }
}

void CLoginHandlers::OnGmKick() {
  // The kick takes the latch even when nothing can be shown, so a closed connection that follows
  // is not reported as well.
  if (!Latch()) return;
  if (!m_pWorld) return;
  if (m_pWorld->IsGuiActive()) {
    m_pWorld->ShowSystemMessage("gm Kick");
    return;
  }
  if (m_pWorld->IsLoadingOpen()) return;
  if (IGameModeView* mode = m_pWorld->RunningMode(kModeNormal)) mode->OnDisconnected(0);
}

int CLoginHandlers::SocketErrorText(int e) {
  switch (e) {
    case 10014: return 229;
    case 10022: return 228;
    case 10024: return 223;
    case 10036: return 222;
    case 10041: return 226;
    case 10043: return 225;
    case 10044: return 227;
    case 10047: return 221;
    case 10050: return 220;
    case 10055: return 224;
    case 10093: return 219;
    default: return 0;
  }
}

void CLoginHandlers::OnConnectFailed(int e) {
  if (m_flags.m_bGameReady) {
    if (!m_pWorld) return;
    const int text = SocketErrorText(e);
    // Errors without a text of their own give 0 and are shown by number through the unknown-error
    // text.
    if (text)
      m_pWorld->ShowSystemMessageW(text);
    else
      m_pWorld->ShowSystemMessageFormatted(kTextUnknownSocketError, e);
  } else {
    Report(-2, -2, e);
    m_flags.m_bLoginEnded = 1;
  }
}
