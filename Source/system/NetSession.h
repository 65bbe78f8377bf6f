#pragma once
// The in-match session: the game's entry point for match commands and the
// per-frame network poll. Four channel links (ids 26 to 29); links 0-2 are
// bound to the channel objects when the session is attached.
#include <cstdint>

class CNetChannel;

struct CNetChannelLink {
  int m_nChannelId = 0;
  std::uint8_t m_bEnabled = 0;
  CNetChannel* m_pChannel = nullptr;
  void* m_pListener = nullptr;
  int m_nLastFrame = 0;
};

class CNetSession {
 public:
  CNetSession();
  virtual ~CNetSession() = default;

  virtual void Attach();
  virtual void Detach() {}
  virtual void Poll() = 0;
  virtual void Stop() {}

  void EnableChannels(bool enabled);
  const CNetChannelLink& Link(int slot) const { return m_links[slot]; }
  bool IsAttached() const { return m_bAttached; }

  std::uint8_t m_bActive = 1;

 protected:
  CNetChannelLink m_links[4];
  bool m_bAttached = false;
};
