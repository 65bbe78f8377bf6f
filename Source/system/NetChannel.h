#pragma once
// The three command channels of the in-match session (ids 26, 27 and 28).
// Each keeps the commands its link received, in order, as pooled messages:
// channel 26 the match command records of a frame's batch, 27 and 28 the
// 8-byte records of theirs; a message without data is a frame marker. The
// pools are fixed at creation, so nothing is allocated per command; a batch
// that does not parse, or for which the pool has no room, is dropped whole
// (logged), never half-queued. Given the game system's record pool, every
// queued message also holds one of its records while it waits, so the
// pool's high-water mark counts the match's commands.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/ListnPool.h"
#include "common/Singleton.h"
#include "net/lockstep/CommandRecord.h"

struct CNetCommandMessage {
  int32_t poolIndex = -1;
  uint8_t flag = 0;  // 1 part of a received batch, 0 frame marker
  int32_t frameIndex = 0;
  int32_t position = 0;
  int32_t batchSize = 0;
  CCommandRecord record;
};

struct CNetShortMessage {
  int32_t poolIndex = -1;
  uint8_t flag = 0;
  int32_t frameIndex = 0;
  int32_t position = 0;
  int32_t batchSize = 0;
  uint8_t record[8] = {};
};

class CNetChannel {
 public:
  explicit CNetChannel(int channelId) : m_nChannelId(channelId) {}
  virtual ~CNetChannel() = default;
  CNetChannel(const CNetChannel&) = delete;
  CNetChannel& operator=(const CNetChannel&) = delete;

  int ChannelId() const { return m_nChannelId; }
  // Fixes the pool; false when it exists already or the capacity is 0.
  // records (optional) is the pool each queued message draws a record from.
  virtual bool CreatePool(int capacity, ListnPool* records = nullptr) = 0;
  // One received batch (a serializer stream) at the given frame index, or a
  // frame marker without data. False when dropped.
  virtual bool Receive(const uint8_t* data, uint32_t size, int32_t frameIndex) = 0;
  // Returns the front message to the pool.
  virtual void PopFront() = 0;
  virtual bool IsEmpty() const = 0;
  virtual size_t Count() const = 0;
  virtual void Clear() = 0;
  virtual int Capacity() const = 0;

 private:
  int m_nChannelId;
};

// A channel over a fixed pool of messages and a ring of their indexes.
template <typename Message>
class TNetChannel : public CNetChannel {
 public:
  using CNetChannel::CNetChannel;

  bool CreatePool(int capacity, ListnPool* records = nullptr) override;
  bool Receive(const uint8_t* data, uint32_t size, int32_t frameIndex) override;
  void PopFront() override;
  bool IsEmpty() const override { return m_count == 0; }
  size_t Count() const override { return m_count; }
  void Clear() override {
    while (m_count) PopFront();
  }
  int Capacity() const override { return static_cast<int>(m_pool.size()); }
  const Message* Front() const { return m_count ? &m_pool[m_ring[m_head]] : nullptr; }
  const Message* At(size_t i) const { return i < m_count ? &m_pool[m_ring[(m_head + i) % m_ring.size()]] : nullptr; }

 private:
  Message* Take(int32_t frameIndex, uint8_t flag);
  void Undo(size_t taken);
  // Reads record i of the batch into the message.
  bool ReadRecord(const uint8_t* data, uint32_t size, int i, Message& m);

  // Returns message `index` and its record.
  void Release(int32_t index);

  std::vector<Message> m_pool;
  ListnPool* m_records = nullptr;
  std::vector<ListnNode*> m_nodes;  // each message's record while queued
  std::vector<int32_t> m_free;
  std::vector<int32_t> m_ring;
  size_t m_head = 0;
  size_t m_count = 0;
};

class CNetChannelA;
class CNetChannelB;
class CNetChannelC;
extern CNetChannelA* g_pNetChannelA;
extern CNetChannelB* g_pNetChannelB;
extern CNetChannelC* g_pNetChannelC;

class CNetChannelA : public TNetChannel<CNetCommandMessage>, public CSingleton<CNetChannelA> {
 public:
  static constexpr int kPoolSize = 3000;
  CNetChannelA() : TNetChannel(26), CSingleton<CNetChannelA>(g_pNetChannelA, this) {}
  ~CNetChannelA() override { Clear(); }
};
class CNetChannelB : public TNetChannel<CNetShortMessage>, public CSingleton<CNetChannelB> {
 public:
  static constexpr int kPoolSize = 30;
  CNetChannelB() : TNetChannel(27), CSingleton<CNetChannelB>(g_pNetChannelB, this) {}
  ~CNetChannelB() override { Clear(); }
};
class CNetChannelC : public TNetChannel<CNetShortMessage>, public CSingleton<CNetChannelC> {
 public:
  static constexpr int kPoolSize = 30;
  CNetChannelC() : TNetChannel(28), CSingleton<CNetChannelC>(g_pNetChannelC, this) {}
  ~CNetChannelC() override { Clear(); }
};
