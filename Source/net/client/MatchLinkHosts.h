#pragma once
// The glue between the lockstep pieces and the network client:
//
// CPeerConnectionHost sends the peer-route messages on the process's
// connection: UDP messages to an address, the relay send on the TCP link.
// Receiving stays with the connection's callbacks, which hand each body to
// CPeerRoutes::OnPeerUdp / OnRelayedMatchData.
//
// CMatchCommClientHost gives CMatchComm the client's side: the match-data
// senders of the peer routes, the local player id and slot, and the scene
// update (a callback, the game client's handler).
#include <cstdint>
#include <functional>

#include "net/lockstep/MatchComm.h"
#include "net/transport/NetMessage.h"
#include "net/lockstep/PeerRoutes.h"

class CNetConnection;
class MOGClient;

class CPeerConnectionHost : public IPeerRouteHost {
 public:
  explicit CPeerConnectionHost(CNetConnection* connection) : m_pConnection(connection) {}
  void SetConnection(CNetConnection* connection) { m_pConnection = connection; }

  void SendPeerUdp(const CSockAddr& to, uint16_t messageId, const uint8_t* body, uint32_t length) override;
  void SendServerTcp(uint16_t messageId, const uint8_t* body, uint32_t length) override;

  // The client's events, when set.
  std::function<void()> onPeersReady;
  std::function<void(uint32_t, const uint8_t*, uint32_t, int)> onRoomData;
  void OnPeersReady() override {
    if (onPeersReady) onPeersReady();
  }
  void OnRoomData(uint32_t sender, const uint8_t* data, uint32_t length, int value) override {
    if (onRoomData) onRoomData(sender, data, length, value);
  }

 private:
  CNetConnection* m_pConnection;
  CNetMessage m_message;  // reused: its body keeps its capacity
};

class CMatchCommClientHost : public IMatchCommHost {
 public:
  CMatchCommClientHost(MOGClient* client, CPeerRoutes* routes, std::function<void()> sceneUpdate)
      : m_pClient(client), m_pRoutes(routes), m_sceneUpdate(std::move(sceneUpdate)) {}

  void SendMatchData(const uint8_t* data, uint32_t length, int copies) override;
  void SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) override;
  void OnSceneUpdate() override {
    if (m_sceneUpdate) m_sceneUpdate();
  }
  uint32_t GetLocalPlayerId() override;
  // Rule category 6: the local room slot; otherwise the local seat (both
  // from the game-level client; 0 with only a base client).
  uint32_t GetLocalIndex(uint32_t ruleCategory) override;
  // A lost player was dropped (the match plays on without it); the game may
  // end the match here.
  std::function<void(uint32_t slot, uint32_t fromFrame)> onPlayerLost;
  void OnPlayerLost(uint32_t slot, uint32_t fromFrame) override {
    if (onPlayerLost) onPlayerLost(slot, fromFrame);
  }

 private:
  MOGClient* m_pClient;
  CPeerRoutes* m_pRoutes;
  std::function<void()> m_sceneUpdate;
};
