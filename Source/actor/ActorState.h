#pragma once
// Small byte-form helpers shared by the characters' snapshots.
#include <cstring>
#include <string>

#include "Engine/scene/BrelVec3.h"
#include "game/MatchState.h"

namespace actorstate {
inline void WriteVec(CStateWriter& out, const BrelVec3& v) {
  uint8_t* p = out.Claim(12);
  CStateWriter::StoreF32(p, v.x);
  CStateWriter::StoreF32(p + 4, v.y);
  CStateWriter::StoreF32(p + 8, v.z);
}
inline BrelVec3 ReadVec(CStateReader& in) {
  BrelVec3 v;
  v.x = in.F32();
  v.y = in.F32();
  v.z = in.F32();
  return v;
}
inline void WriteText(CStateWriter& out, const std::string& s) { out.Block(s.data(), s.size()); }
// The same bytes from a name without making a string of it (action names
// are written every frame, and long ones would allocate).
inline void WriteText(CStateWriter& out, const char* s) { out.Block(s, std::strlen(s)); }
// False when the text is longer than `limit` or the bytes run out.
inline bool ReadText(CStateReader& in, std::string& s, uint32_t limit) {
  uint32_t n = 0;
  const uint8_t* p = in.Block(n);
  if (!in.Ok() || n > limit) return false;
  s.assign(reinterpret_cast<const char*>(p), n);
  return true;
}
}  // namespace actorstate
