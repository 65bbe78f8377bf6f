/*
 * Passes incoming match commands through one link per slot, which may queue a command on its
 * channel and then hands it to its listener. Attach binds links 0-2 to the global channels as they
 * stand at that moment and gives all four links to the room-command stream if one is set. Queueing
 * also needs EnableChannels; the listener is called either way.
 */
#include "system/NetSession.h"

#include "common/FatalError.h"
#include "net/client/GameClient.h"
#include "system/NetChannel.h"

namespace {
constexpr const char* kSourceName = ".\\Source\\system\\network";
}

void CNetChannelLink::OnReceive(int player, const uint8_t* data, uint8_t size) {
  if (m_bEnabled && data != nullptr && m_pChannel != nullptr) {
    const int f = g_pGameClient ? g_pGameClient->m_nFrameIndex : 0;
    // The first command of a new frame is preceded by an empty one if the channel still holds
    // messages: for commands in frames 7, 7, 8 only the first and the third can bring it.
    if (f != m_nLastFrame) {
      m_nLastFrame = f;
      if (!m_pChannel->IsEmpty()) m_pChannel->Receive(nullptr, 0, f);
    }
    m_pChannel->Receive(data, size, f);
  }
  if (m_pListener != nullptr) {
    m_nLastPlayer = player;
    // Only the pointer is kept, so it is good no longer than the caller's buffer.
    m_pLastData = data;
    m_nLastSize = size;
    m_pListener->OnChannelCommand(player, data, size);
  }
}

CNetSession::CNetSession() {
  for (int i = 0; i < kSlots; ++i) m_links[i].SetChannelId(kFirstChannel + i);
}

void CNetSession::Attach() {
  CNetChannel* channels[3] = {g_pNetChannelA, g_pNetChannelB, g_pNetChannelC};
  const int sizes[3] = {CNetChannelA::kPoolSize, CNetChannelB::kPoolSize, CNetChannelC::kPoolSize};
  for (int i = 0; i < 3; ++i) {
    // A pool that already has capacity is kept, so a repeated Attach does not create it again.
    if (channels[i] && channels[i]->Capacity() == 0) channels[i]->CreatePool(sizes[i], m_pRecords);
    m_links[i].m_pChannel = channels[i];
  }
  if (m_pRoomStream)
    for (auto& link : m_links) m_pRoomStream->RegisterCommandHandler(&link);
  m_bAttached = true;
}

void CNetSession::EnableChannels(bool enabled) {
  for (int i = 0; i < 3; ++i) m_links[i].m_bEnabled = enabled ? 1 : 0;
}

void CNetSession::RegisterChannels(CMatchComm* comm) {
  if (comm == nullptr) return;
  for (int i = 0; i < 3; ++i) comm->RegisterChannel(static_cast<uint32_t>(m_links[i].m_nChannelId), &m_links[i]);
}

void CNetSession::SetChannelListener(INetChannelListener* listener, int slot) {
  if (slot < 0 || slot >= kSlots) FatalError(kSourceName, 413);
  m_links[slot].m_pListener = listener;
}
