#pragma once
// CCommandRecord: one match command of a player as it travels to the other
// clients (9 bytes, little-endian): kind and id as their low 8 bits, the
// target position packed to signed 16 bits at 327.67 per world unit, and a
// kind-specific flag. The sequence number stays local.
//
// A coordinate beyond +-100.0 does not fit the packed form; it is clamped to
// the 16-bit range (a NaN packs as 0), the same way on every client, so the
// simulation stays in lockstep.
#include <cstdint>

#include "Engine/app/BrelSerialize.h"

class CCommandRecord : public BREL_CSerialObject {
 public:
  static constexpr uint32_t kWireSize = 9;
  static constexpr float kPackScale = 327.67f;
  static constexpr float kUnpackScale = 0.0030518507f;  // nearest float to 1 / 327.67

  CCommandRecord() = default;

  void Set(int32_t sequence, int32_t kind, int32_t id, const float position[3], uint8_t flag);
  void Init(int32_t sequence, int32_t kind, int32_t id);

  bool Serialize() override;
  bool Deserialize() override;
  int GetSize() const override { return static_cast<int>(sizeof(*this)); }

  // The wire form without a serializer stream (the same bytes).
  void Pack(uint8_t out[kWireSize]);
  void Unpack(const uint8_t in[kWireSize]);
  static int16_t PackCoordinate(float v);

  int32_t m_nSequence = 0;
  int32_t m_nKind = -1;
  uint8_t m_byKind = 0;
  int32_t m_nId = -1;
  uint8_t m_byId = 0;
  float m_vPosition[3] = {0.0f, 0.0f, 0.0f};
  int16_t m_packed[3] = {0, 0, 0};
  uint8_t m_byFlag = 0;
};
