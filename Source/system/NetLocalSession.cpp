/*
 * Loops commands straight back into the link of their slot, while an active poll with a host runs
 * its step begin, then its scene update.
 */
#include "system/NetLocalSession.h"

#include "common/FatalError.h"
#include "net/lockstep/FramePacer.h"

CNetLocalSession* g_pNetLocalSession = nullptr;

CNetLocalSession::CNetLocalSession() : CSingleton<CNetLocalSession>(g_pNetLocalSession, this) {}

void CNetLocalSession::Poll() {
  if (!m_bActive || m_pHost == nullptr) return;
  m_pHost->OnSyncBegin();
  m_pHost->OnSceneUpdate();
}

void CNetLocalSession::SendCommand(const uint8_t* data, uint32_t size, int slot) {
  if (slot < 0 || slot >= kSlots) FatalError(".\\Source\\system\\network", 489);
  // Clamped before narrowing to a byte: 300 is passed as 255, where a bare cast would give 44.
  m_links[slot].OnReceive(-1, data, static_cast<uint8_t>(size > 255 ? 255 : size));
}
