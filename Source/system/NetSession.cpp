#include "system/NetSession.h"

#include "system/NetChannel.h"

CNetSession::CNetSession() {
  for (int i = 0; i < 4; ++i) m_links[i].m_nChannelId = 26 + i;
}

void CNetSession::Attach() {
  m_links[0].m_pChannel = g_pNetChannelA;
  m_links[1].m_pChannel = g_pNetChannelB;
  m_links[2].m_pChannel = g_pNetChannelC;
  m_bAttached = true;
}

void CNetSession::EnableChannels(bool enabled) {
  for (int i = 0; i < 3; ++i) m_links[i].m_bEnabled = enabled ? 1 : 0;
}
