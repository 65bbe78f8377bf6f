#pragma once
// A line of 2D text (UTF-8), with font name and size.
#include "Engine/scene/Brel2DEntity.h"

class Brel2DString : public Brel2DEntity {
 public:
  explicit Brel2DString(const BrelString& name = BrelString()) : Brel2DEntity(name) {}
  const char* GetRuntimeClass() const override { return "Brel2DString"; }
  // Returns the number of bytes copied.
  int SetText(const BrelString& text) { text_ = text; return static_cast<int>(text_.size()); }
  const BrelString& GetText() const { return text_; }
  void Font(const BrelString& name) { font_ = name; }
  const BrelString& GetFont() const { return font_; }
  void Size(float w, float h, float d) { size_ = BrelVec3(w, h, d); }
  const BrelVec3& GetSize() const { return size_; }

 protected:
  BrelHierarchy* CloneSelf() const override;

 private:
  BrelString text_, font_;
  BrelVec3 size_{16.0f, 16.0f, -1.0f};
};
