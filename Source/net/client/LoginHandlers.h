#pragma once
// The login and connection-loss handlers of the game client. Before the GUI
// exists (m_bGameReady clear) every outcome goes to the login dialog and a
// failure ends the attempt (m_bLoginEnded); afterwards a lost connection is
// told to the single-player room, the running game mode or the player.
//
// The disconnect latch makes the first closed connection, message error or
// game-master kick of a login the only one reported; it is cleared when a
// new login starts (BeginLogin), so a failed first attempt does not swallow
// the disconnects of every later one.
#include <cstdint>

#include "net/client/GameClientFlags.h"
#include "net/client/GameScreenInterfaces.h"

class CLoginHandlers {
 public:
  // Text ids of the string table.
  static constexpr int kTextConnectError = 212;
  static constexpr int kTextUnknownSocketError = 217;

  CLoginHandlers(SGameClientFlags& flags, IGameClientWorld* world) : m_flags(flags), m_pWorld(world) {}
  void SetWorld(IGameClientWorld* world) { m_pWorld = world; }

  // A new login attempt: clears the ended and queued flags and the latch.
  void BeginLogin();
  static bool DisconnectLatched() { return s_bDisconnectLatch; }

  void OnLoginOnlineTime(int32_t seconds, int64_t counterNow);
  void OnLoginOK();
  void OnLoginError(int code);
  void OnWaitStart(int16_t position);
  void OnWaitCountUpdate(int16_t position);
  // Also the room and lobby error exits.
  void OnConnectionClosed();
  void OnConnectionMsgError();
  void OnConnectionError();
  void OnGmKick();
  void OnConnectFailed(int errorCode);

  // The string-table text of a socket error, 0 when it has none (then the
  // unknown-error text takes the number).
  static int SocketErrorText(int errorCode);

 private:
  ILoginDialogReport* Dialog() const { return m_pWorld ? m_pWorld->LoginDialog() : nullptr; }
  void Report(int status, int code, int extra);
  bool Latch();
  void Disconnected(int kind);

  static bool s_bDisconnectLatch;
  SGameClientFlags& m_flags;
  IGameClientWorld* m_pWorld;
};
