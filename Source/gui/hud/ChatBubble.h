#pragma once
// A chat balloon: a 2D node of the match's 2D layer that follows a 3D
// scene node, drawn above it for a number of frames. Ten frame pieces and
// the text are its children. The balloon sizes itself from the text as the
// chat widgets measure it.
#include <cstdint>
#include <string>

#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"

class BrelNode;

class CChatBubble : public Brel2DRect {
 public:
  static constexpr int kPieceCount = 10;
  static constexpr const char* kTexture = "256psd01_1.png";
  static constexpr const char* kWidthWidget = "gui_chat_input_hide";
  static constexpr const char* kLinesWidget = "gui_tips_text";
  static constexpr float kMinWidth = 18.0f;
  static constexpr float kLineHeight = 15.0f;
  static constexpr float kAnchorHeight = 1.5f;
  static constexpr float kOffScreen = 2000.0f;

  CChatBubble(const std::u16string& text, BrelNode* anchor, bool tail, int lifetime);
  ~CChatBubble() override;
  const char* GetRuntimeClass() const override { return "CChatBubble"; }

  // The text's width in pixels (widest line, from the chat input widget)
  // and its line count (from the tips widget).
  static float MeasureWidth(const std::u16string& text);
  static int CountLines(const std::u16string& text);

  bool IsActive() const { return m_bActive != 0; }
  int RemainingFrames() const { return m_nRemaining; }
  BrelNode* Anchor() const { return m_pAnchor; }
  Brel2DRect* Piece(int i) const { return m_pPieces[i]; }
  Brel2DString* Text() const { return m_pText; }
  float TextWidth() const { return m_fWidth; }
  int LineCount() const { return m_nLines; }

 protected:
  // Every frame before the base update: follow the anchor, count down.
  void UpdateSelf(float dt) override;

 private:
  Brel2DRect* m_pPieces[kPieceCount] = {};
  Brel2DString* m_pText = nullptr;
  BrelNode* m_pAnchor = nullptr;
  int m_nRemaining = 0;
  uint8_t m_bActive = 0;
  float m_fWidth = 0.0f;
  int m_nLines = 1;
};
