/*
 * Passes the peer routes' messages on to the connection, and the match's sends and questions on to
 * the peer routes or the client; without a connection or routes a send is silently dropped.
 */
#include "net/client/MatchLinkHosts.h"

#include "net/client/MOGClient.h"
#include "net/client/MOGClientSample.h"
#include "net/transport/NetConnection.h"

void CPeerConnectionHost::SendPeerUdp(const CSockAddr& to, uint16_t messageId, const uint8_t* body, uint32_t length) {
  if (m_pConnection == nullptr) return;
  // Both senders share m_message, so Reset must come before Append, or the previous body would go
  // out in front of this one.
  m_message.Reset(messageId);
  m_message.Append(body, length);
  m_pConnection->SendUdp(to, m_message);
}

void CPeerConnectionHost::SendServerTcp(uint16_t messageId, const uint8_t* body, uint32_t length) {
  if (m_pConnection == nullptr) return;
  m_message.Reset(messageId);
  m_message.Append(body, length);
  m_pConnection->Send(m_message);
}

void CMatchCommClientHost::SendMatchData(const uint8_t* data, uint32_t length, int copies) {
  if (m_pRoutes) m_pRoutes->SendMatchData(data, length, copies);
}

void CMatchCommClientHost::SendMatchDataTo(uint32_t playerId, const uint8_t* data, uint32_t length) {
  if (m_pRoutes) m_pRoutes->SendMatchDataTo(playerId, data, length);
}

uint32_t CMatchCommClientHost::GetLocalPlayerId() { return m_pClient ? m_pClient->GetLocalPlayerId() : 0; }

uint32_t CMatchCommClientHost::GetLocalIndex(uint32_t ruleCategory) {
  auto* sample = dynamic_cast<MOGClientSample*>(m_pClient);
  // A null client or a plain MOGClient fails the cast and gives index 0.
  if (sample == nullptr) return 0;
  const int index = ruleCategory == 6 ? sample->GetLocalSlotIndex() : sample->GetLocalSeat();
  // No seat (-1) is refused by CMatchComm::Start as out of range.
  return static_cast<uint32_t>(index);
}
