#pragma once
// The three command channels of the in-match session (ids 26, 27, 28).
// Their message pools and queues come with the match commands.
#include "common/Singleton.h"

class CNetChannel {
 public:
  explicit CNetChannel(int channelId) : m_nChannelId(channelId) {}
  virtual ~CNetChannel() = default;
  int ChannelId() const { return m_nChannelId; }
  virtual bool IsEmpty() const { return true; }

 private:
  int m_nChannelId;
};

class CNetChannelA;
class CNetChannelB;
class CNetChannelC;
extern CNetChannelA* g_pNetChannelA;
extern CNetChannelB* g_pNetChannelB;
extern CNetChannelC* g_pNetChannelC;

class CNetChannelA : public CNetChannel, public CSingleton<CNetChannelA> {
 public:
  CNetChannelA() : CNetChannel(26), CSingleton<CNetChannelA>(g_pNetChannelA) {}
};
class CNetChannelB : public CNetChannel, public CSingleton<CNetChannelB> {
 public:
  CNetChannelB() : CNetChannel(27), CSingleton<CNetChannelB>(g_pNetChannelB) {}
};
class CNetChannelC : public CNetChannel, public CSingleton<CNetChannelC> {
 public:
  CNetChannelC() : CNetChannel(28), CSingleton<CNetChannelC>(g_pNetChannelC) {}
};
