#pragma once
// The network session that the game system polls every frame update: the
// client's lockstep step, then, in a peer-to-peer match, the lockstep
// manager's main side. Commands go by the match link mode.
#include "common/Singleton.h"
#include "system/NetMatchSessionHooks.h"
#include "system/NetSession.h"

class CNetMatchSession;
extern CNetMatchSession* g_pNetMatchSession;

class CNetMatchSession : public CNetSession, public CSingleton<CNetMatchSession> {
 public:
  // Takes the current game client's room-command stream and makes the
  // match hooks its match side: the client is made before the game
  // system and its sessions, and outlives them.
  CNetMatchSession();
  // Polls the network client. The game start (the link mode leaving 0)
  // begins the match world from the room. Outside a match each poll also
  // posts one game frame (the front-end screens and the states run on
  // them): before one, and after one has gone back to the menus while the
  // link mode it left is still set.
  void Poll() override;
  void SendCommand(const uint8_t* data, uint32_t size, int slot) override;
  int PollCount() const { return m_nPollCount; }
  CRoomCommandStream* RoomCommandStream() const { return m_pRoomStream; }
  CNetMatchSessionHooks& Hooks() { return m_hooks; }
  // Whether a poll posts a game frame of its own: with link mode 0, and
  // after a match has gone back to the menus (`played` remembers that one
  // ran since the link mode left 0) while no lockstep runs; during a match
  // the lockstep paces the frames.
  static bool PostsOwnFrame(int linkMode, bool matchStarted, bool lockstepRunning, bool& played);

 private:
  int m_nPollCount = 0;
  int m_nLastLinkMode = 0;
  bool m_bMatchPlayed = false;  // a match ran since the link mode left 0
  CNetMatchSessionHooks m_hooks;
};
