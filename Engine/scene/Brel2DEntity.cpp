/*
 * Implements texture coordinate access for 2D entities and the copying behind their clones. Each
 * CloneSelf here creates its own class under the same name, lets Copy2DTo carry over the shared 2D
 * state, then copies what its class adds.
 */
#include "Engine/scene/Brel2DEntity.h"

#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"

void Brel2DEntity::SetTextureCoords(int set, const std::vector<BrelVec2>& uv) {
  if (set >= 0 && set < 4) uv_[set] = uv;
}

void Brel2DEntity::SetTextureCoords(int set, const BrelVec2* uv, int count) {
  // A negative count becomes an empty range, so the set is cleared.
  if (set >= 0 && set < 4) uv_[set].assign(uv, uv + (count > 0 ? count : 0));
}

const std::vector<BrelVec2>& Brel2DEntity::GetTextureCoords(int set) const {
  // Static, so the reference returned for an out-of-range set outlives the call.
  static const std::vector<BrelVec2> none;
  return set >= 0 && set < 4 ? uv_[set] : none;
}

// A field added to Brel2DEntity has to be copied here too, or clones of entities, rects and
// strings lose it.
void Brel2DEntity::Copy2DTo(Brel2DEntity& dst) const {
  CopyNodeBase(dst);
  dst.texture_ = texture_;
  dst.shader_ = shader_;
  dst.alignment_ = alignment_;
  dst.primitiveType_ = primitiveType_;
  dst.primitiveCount_ = primitiveCount_;
  dst.depth_ = depth_;
  dst.clipped_ = clipped_;
  dst.clip_ = clip_;
  dst.positions_ = positions_;
  for (int i = 0; i < 4; ++i) dst.uv_[i] = uv_[i];
}

BrelHierarchy* Brel2DEntity::CloneSelf() const {
  auto* e = new Brel2DEntity(GetName());
  Copy2DTo(*e);
  return e;
}

void Brel2DRect::SetXY(float left, float top, float right, float bottom) { xy_ = BrelVec4(left, top, right, bottom); }

void Brel2DRect::SetUV(float left, float top, float right, float bottom) { uv_ = BrelVec4(left, top, right, bottom); }

BrelHierarchy* Brel2DRect::CloneSelf() const {
  auto* r = new Brel2DRect(GetName());
  Copy2DTo(*r);
  r->xy_ = xy_;
  r->uv_ = uv_;
  return r;
}

BrelHierarchy* Brel2DString::CloneSelf() const {
  auto* s = new Brel2DString(GetName());
  Copy2DTo(*s);
  s->text_ = text_;
  s->font_ = font_;
  s->size_ = size_;
  return s;
}
