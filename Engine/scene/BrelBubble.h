#pragma once
// Pictures that follow a character on screen: the speech bubble, the item
// icons above its head and the chat icon. One textured rectangle with a
// text child that places itself every frame 30 px left of and 50 px above
// the projected head point of its target, plus an offset, scaled.
//
// Hidden: shown false, updates and rendering off, text emptied. Show turns
// updates on; the next Update switches rendering on.
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelHud.h"

namespace brelhud {

// A screen rectangle, y up (top above bottom, both 0 or below on screen).
struct SScreenBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const SScreenBox& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

// Where a bubble of `size` (width, height) goes beside a figure whose head
// and feet stand at `head` and `feet` on a screen of `width` x `height`:
// above the head and clear of the figure's own label (right of the head,
// else left of it), else below the feet (right, then left), else in a
// corner of the screen (bottom left, bottom right, top left, top right),
// the first of these inside the screen that covers none of `mustClear` nor
// of `keepClear`; none such, the one covering least of `mustClear`, then
// least of `keepClear`. The bubble's top left corner; false when no place
// is inside the screen.
bool PlaceClearOf(const BrelVec2& head, const BrelVec2& feet, const BrelVec2& size, float width, float height,
                  const std::vector<SScreenBox>& mustClear, const std::vector<SScreenBox>& keepClear,
                  BrelVec2& topLeft);
// The box a figure with its name label takes on screen.
SScreenBox FigureBox(const BrelVec2& head, const BrelVec2& feet);

}  // namespace brelhud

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
  // The figures the bubble must not cover (their nodes at their feet);
  // with any set, the bubble is placed beside its target clear of them and
  // of the target's own label (brelhud::PlaceClearOf) instead of over it,
  // in a corner of the screen when no place beside him is clear.
  void KeepClearOf(std::vector<const BrelNode*> figures) {
    m_keepClear = std::move(figures);
    m_bPlaceClear = true;
  }
  // Figures it had better not cover (other speakers): given way to where
  // no place is clear of them and of the figures above.
  void RatherClearOf(std::vector<const BrelNode*> figures) { m_ratherClear = std::move(figures); }
  // The share of the screen's height at its top kept clear as well (the
  // HUD's clock and counters live there); placed clear of figures only.
  void KeepClearOfTop(float share) { m_topShare = share; }
  // A tail from the balloon to the target's head, wherever the bubble is
  // placed: `balloon` is the drawn balloon inside the picture (left, top,
  // right, bottom in the bubble's units, y up), `paper` and `ink` two plain
  // cells of its texture, the ink drawn round the paper. No tail shows
  // while the head is off the screen or under the balloon.
  void PointTail(const BrelVec4& balloon, const brelhud::SCell& paper, const brelhud::SCell& ink);
  // The tail as last placed, on screen (y up): its base's two ends and its
  // tip. False when none shows.
  bool TailOnScreen(BrelVec2& base0, BrelVec2& base1, BrelVec2& tip) const;
  BrelVec3 Offset() const { return m_offset; }
  float GetScale() const { return m_fScale; }

  bool Update(float dt, bool force, bool recurse) override;
  void RenderBegin() override;

 private:
  // The picture's place this frame (its origin, then the scale) and the
  // tail towards the head point `head` from there.
  void Place(float x, float y, const BrelVec2& head, bool headOnScreen);
  Brel2DString* m_pText;
  Brel2DEntity* m_pTail[2] = {nullptr, nullptr};  // ink, paper (children)
  BrelVec4 m_balloon;
  BrelVec2 m_tail[3];
  bool m_bTailShown = false;
  const BrelNode* m_pTarget;
  BrelVec3 m_offset;
  float m_fScale;
  bool m_bShown = false;
  bool m_bPlaceClear = false;
  float m_topShare = 0.0f;
  std::vector<const BrelNode*> m_keepClear;
  std::vector<const BrelNode*> m_ratherClear;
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
