#pragma once
// Pictures that follow a character on screen: the speech bubble, the item
// icons above its head and the chat icon. One textured rectangle with a
// text child that places itself every frame 30 px left of and 50 px above
// the projected head point of its target, plus an offset, scaled.
//
// Hidden: shown false, updates and rendering off, text emptied. Show turns
// updates on; the next Update switches rendering on.
#include <cstdint>

#include "Engine/scene/BrelHud.h"

class CTextBubble : public Brel2DRect {
 public:
  CTextBubble(const BrelNode* target, const BrelString& text, const BrelColor& colour, float fontSize, float alpha,
              float offX, float offY, float offZ, float scale);
  ~CTextBubble() override;
  const char* GetRuntimeClass() const override { return "CTextBubble"; }

  // Appends (after emptying when `replace`); the number of characters
  // appended.
  int SetText(const BrelString& text, bool replace);
  // Relative: moves the text child by (x, y) from where it is.
  void SetTextOffset(float x, float y);
  void SetFontSize(float w, float h);
  void Show();
  void Hide();
  bool IsShown() const { return m_bShown; }
  const BrelString& GetText() const;
  Brel2DString* TextNode() const { return m_pText; }
  const BrelNode* Target() const { return m_pTarget; }
  void SetTarget(const BrelNode* target) { m_pTarget = target; }
  BrelVec3 Offset() const { return m_offset; }
  float GetScale() const { return m_fScale; }

  bool Update(float dt, bool force, bool recurse) override;
  void RenderBegin() override;

 private:
  Brel2DString* m_pText;
  const BrelNode* m_pTarget;
  BrelVec3 m_offset;
  float m_fScale;
  bool m_bShown = false;
};

class CSpeechBubble : public CTextBubble {
 public:
  CSpeechBubble(const BrelString& texture, const BrelNode* target, const BrelString& text, const BrelColor& colour,
                float fontSize, float alpha);
  const char* GetRuntimeClass() const override { return "CSpeechBubble"; }
};

class CCharacterMarker : public CTextBubble {
 public:
  CCharacterMarker(const BrelString& texture, const BrelNode* target, float scale, float offX, float offY, float offZ,
                   const BrelString& text, const BrelColor& colour, float fontSize, float alpha);
  const char* GetRuntimeClass() const override { return "CCharacterMarker"; }
};

class CChatIcon : public CTextBubble {
 public:
  // A chat state outside 0..2 keeps the texture's default area.
  CChatIcon(const BrelString& texture, const BrelNode* target, int chatState, float scale, float offX, float offY,
            float offZ, const BrelString& text, const BrelColor& colour, float fontSize, float alpha);
  const char* GetRuntimeClass() const override { return "CChatIcon"; }
  static bool StateCell(int chatState, brelhud::SCell& out);
};
