/*
 * Queues received records in arrival order without allocating messages after setup. Messages sit
 * in a fixed pool, a free list holds the unused indices, and a ring of indices gives the order; a
 * queued message may also hold a node from an optional record pool. Receive fills the queue at its
 * tail, taking a batch whole or not at all, and PopFront gives the oldest message back.
 */
#include "system/NetChannel.h"

#include <algorithm>
#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSerialize.h"

CNetChannelA* g_pNetChannelA = nullptr;
CNetChannelB* g_pNetChannelB = nullptr;
CNetChannelC* g_pNetChannelC = nullptr;

namespace {

// The game's 8-byte record of channels 27 and 28, as the serializer reads it.
class CShortRecord : public BREL_CSerialObject {
 public:
  bool Serialize() override { return Write(bytes, sizeof bytes); }
  bool Deserialize() override { return Read(bytes, sizeof bytes); }
  int GetSize() const override { return static_cast<int>(sizeof(*this)); }
  uint8_t bytes[8] = {};
};

}  // namespace

template <typename Message>
bool TNetChannel<Message>::CreatePool(int capacity, ListnPool* records) {
  // A second call is refused: resizing would move messages whose addresses the record nodes were
  // given.
  if (!m_pool.empty() || capacity <= 0) return false;
  m_records = records;
  m_pool.resize(static_cast<size_t>(capacity));
  m_nodes.assign(static_cast<size_t>(capacity), nullptr);
  m_ring.resize(static_cast<size_t>(capacity));
  m_free.reserve(static_cast<size_t>(capacity));
  // Pushed in descending order, so Take, which pops from the back, hands out index 0 first.
  for (int i = capacity - 1; i >= 0; --i) m_free.push_back(i);
  return true;
}

template <typename Message>
Message* TNetChannel<Message>::Take(int32_t frameIndex, uint8_t flag) {
  // This test also covers a channel without a pool, where the modulo below would divide by zero.
  if (m_free.empty() || (m_records != nullptr && m_records->FreeList().Empty())) return nullptr;
  const int32_t index = m_free.back();
  m_free.pop_back();
  Message& m = m_pool[static_cast<size_t>(index)];
  m = Message();
  if (m_records != nullptr) m_nodes[static_cast<size_t>(index)] = m_records->Alloc(&m);
  m.poolIndex = index;
  m.flag = flag;
  m.frameIndex = frameIndex;
  m_ring[(m_head + m_count) % m_ring.size()] = index;
  ++m_count;
  return &m;
}

template <typename Message>
void TNetChannel<Message>::Undo(size_t taken) {
  // Takes back the last `taken` messages queued.
  for (size_t i = 0; i < taken; ++i) {
    // The tail is the newest entry: with 8 slots, head 6 and count 3, it is slot (6 + 3 - 1) % 8 =
    // 0.
    Release(m_ring[(m_head + m_count - 1) % m_ring.size()]);
    --m_count;
  }
}

// Leaves the ring and m_count alone; the caller must adjust them.
template <typename Message>
void TNetChannel<Message>::Release(int32_t index) {
  m_pool[static_cast<size_t>(index)].poolIndex = -1;
  if (ListnNode*& node = m_nodes[static_cast<size_t>(index)]) {
    m_records->Free(node);
    node = nullptr;
  }
  m_free.push_back(index);
}

template <>
bool TNetChannel<CNetCommandMessage>::ReadRecord(const uint8_t* data, uint32_t size, int i, CNetCommandMessage& m) {
  return BREL_CSerializeX::ReadObject(data, size, i, &m.record);
}

template <>
bool TNetChannel<CNetShortMessage>::ReadRecord(const uint8_t* data, uint32_t size, int i, CNetShortMessage& m) {
  CShortRecord r;
  if (!BREL_CSerializeX::ReadObject(data, size, i, &r)) return false;
  std::memcpy(m.record, r.bytes, sizeof m.record);
  return true;
}

template <typename Message>
bool TNetChannel<Message>::Receive(const uint8_t* data, uint32_t size, int32_t frameIndex) {
  // Null data queues one message with flag 0, marking a frame; records carry flag 1.
  if (data == nullptr) {
    if (Take(frameIndex, 0) != nullptr) return true;
    BREL_Print("Channel %d: no room for a frame marker\n", ChannelId());
    return false;
  }
  const int n = BREL_CSerializeX::CountObjects(data, size);
  if (n < 0) {
    BREL_Print("Channel %d: malformed batch of %u bytes dropped\n", ChannelId(), size);
    return false;
  }
  const size_t room = m_records != nullptr ? std::min(m_free.size(), static_cast<size_t>(m_records->FreeList().Count()))
                                            : m_free.size();
  // Checked before anything is queued, so Take cannot return null in the loop below.
  if (static_cast<size_t>(n) > room) {
    BREL_Print("Channel %d: batch of %d records dropped, %zu free\n", ChannelId(), n, room);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    Message* m = Take(frameIndex, 1);
    m->position = i;
    m->batchSize = n;
    if (!ReadRecord(data, size, i, *m)) {
      // The failed record is already queued, hence the + 1: failing at i = 2 takes back three
      // messages.
      Undo(static_cast<size_t>(i) + 1);
      BREL_Print("Channel %d: record %d of a batch does not read, batch dropped\n", ChannelId(), i);
      return false;
    }
  }
  return true;
}

template <typename Message>
void TNetChannel<Message>::PopFront() {
  if (m_count == 0) return;
  Release(m_ring[m_head]);
  m_head = (m_head + 1) % m_ring.size();
  --m_count;
}

// The member templates are defined in this source file, so another message type needs its own line
// here to link.
template class TNetChannel<CNetCommandMessage>;
template class TNetChannel<CNetShortMessage>;
