/*
 * Packs objects into one byte stream and later hands each object its own slice back.
 * BREL_CSerializeX lends an object a byte vector or an input window for the length of one
 * Serialize or Deserialize call, and the object's own Write and Read work only through that loan.
 * CountObjects and ReadObject share Walk, so a stream is checked to its last object before
 * anything is read out of it.
 */
#include "Engine/app/BrelSerialize.h"

#include <cstring>

#include "Platform/ByteOrder.h"

bool BREL_CSerialObject::Write(const void* data, size_t size) {
  if (!m_out || (size && !data)) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  m_out->insert(m_out->end(), p, p + size);
  return true;
}

bool BREL_CSerialObject::Read(void* data, size_t size) {
  if (!m_in || size > m_inLeft || (size && !data)) return false;
  std::memcpy(data, m_in, size);
  m_in += size;
  m_inLeft -= size;
  return true;
}

void BREL_CSerializeX::Reset() {
  m_body.clear();
  m_count = 0;
}

// The object writes into a vector of its own first, so a failed or oversized one leaves m_body and
// m_count as they were.
bool BREL_CSerializeX::AddSerialObject(BREL_CSerialObject* object) {
  if (!object) return false;
  std::vector<uint8_t> bytes;
  object->m_out = &bytes;
  bool ok = object->Serialize();
  object->m_out = nullptr;
  if (!ok || bytes.size() > kMaxObjectBytes) return false;
  uint8_t len[2];
  yb::StoreLE<uint16_t>(len, static_cast<uint16_t>(bytes.size()));
  m_body.insert(m_body.end(), len, len + 2);
  m_body.insert(m_body.end(), bytes.begin(), bytes.end());
  ++m_count;
  return true;
}

size_t BREL_CSerializeX::GetSize() const { return 4 + m_body.size(); }

size_t BREL_CSerializeX::Write(void* buffer, size_t capacity) const {
  size_t n = GetSize();
  if (!buffer || capacity < n) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  yb::StoreLE<uint32_t>(p, static_cast<uint32_t>(m_count));
  if (!m_body.empty()) std::memcpy(p + 4, m_body.data(), m_body.size());
  return n;
}

namespace {
// Walks a stream; fills the offset and length of object `want` when asked.
int Walk(const void* data, size_t size, int want, size_t* offset, size_t* length) {
  if (!data || size < 4) return -1;
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t count = yb::LoadLE<uint32_t>(p);
  if (count > size) return -1;  // each object takes at least two bytes
  size_t pos = 4;
  // The stream has no index table, so an object is found by stepping over those before it: with
  // lengths 3 and 5, object 1 starts at 4 + 2 + 3 + 2 = 11. The walk goes on past `want` to check
  // the rest.
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t len = 0;
    if (!yb::ReadFieldLE<uint16_t>(p, size, pos, len)) return -1;
    pos += 2;
    if (len > size - pos) return -1;
    if (static_cast<int>(i) == want && offset && length) {
      *offset = pos;
      *length = len;
    }
    pos += len;
  }
  return static_cast<int>(count);
}
}  // namespace

int BREL_CSerializeX::CountObjects(const void* data, size_t size) { return Walk(data, size, -1, nullptr, nullptr); }

bool BREL_CSerializeX::ReadObject(const void* data, size_t size, int index, BREL_CSerialObject* object) {
  if (!object || index < 0) return false;
  size_t off = 0, len = 0;
  int count = Walk(data, size, index, &off, &len);
  if (count < 0 || index >= count) return false;
  object->m_in = static_cast<const uint8_t*>(data) + off;
  object->m_inLeft = len;
  bool ok = object->Deserialize();
  object->m_in = nullptr;
  object->m_inLeft = 0;
  return ok;
}
