/*
 * Converts a command between its fields and the wire bytes; Serialize and Deserialize only add the
 * stream transfer around Pack and Unpack.
 */
#include "net/lockstep/CommandRecord.h"

#include <cmath>

#include "Platform/ByteOrder.h"

void CCommandRecord::Set(int32_t sequence, int32_t kind, int32_t id, const float position[3], uint8_t flag) {
  m_nSequence = sequence;
  m_nKind = kind;
  m_nId = id;
  for (int i = 0; i < 3; ++i) m_vPosition[i] = position[i];
  m_byFlag = flag;
}

void CCommandRecord::Init(int32_t sequence, int32_t kind, int32_t id) {
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  Set(sequence, kind, id, zero, 0);
}

int16_t CCommandRecord::PackCoordinate(float v) {
  const float scaled = v * kPackScale;
  // The range and NaN tests come before the cast, because converting a float that int16_t cannot
  // hold is undefined. In range, 1.0 scales to 327.67, is stored as 327 and unpacks to about
  // 0.998.
  if (std::isnan(scaled)) return 0;
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<int16_t>(scaled);  // truncates toward zero
}

void CCommandRecord::Pack(uint8_t out[kWireSize]) {
  for (int i = 0; i < 3; ++i) m_packed[i] = PackCoordinate(m_vPosition[i]);
  // Only the low byte travels, so a kind of -1 goes out as 255 and Unpack gives back 255, not -1.
  m_byKind = static_cast<uint8_t>(m_nKind & 0xFF);
  m_byId = static_cast<uint8_t>(m_nId & 0xFF);
  out[0] = m_byKind;
  out[1] = m_byId;
  for (int i = 0; i < 3; ++i) yb::StoreLE<int16_t>(out + 2 + 2 * i, m_packed[i]);
  out[8] = m_byFlag;
}

void CCommandRecord::Unpack(const uint8_t in[kWireSize]) {
  m_byKind = in[0];
  m_byId = in[1];
  for (int i = 0; i < 3; ++i) m_packed[i] = yb::LoadLE<int16_t>(in + 2 + 2 * i);
  m_byFlag = in[8];
  m_nKind = m_byKind;
  m_nId = m_byId;
  for (int i = 0; i < 3; ++i) m_vPosition[i] = static_cast<float>(m_packed[i]) * kUnpackScale;
}

bool CCommandRecord::Serialize() {
  uint8_t b[kWireSize];
  Pack(b);
  return Write(b, kWireSize);
}

bool CCommandRecord::Deserialize() {
  uint8_t b[kWireSize];
  if (!Read(b, kWireSize)) return false;
  Unpack(b);
  return true;
}
