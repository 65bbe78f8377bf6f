#pragma once
// The head-up display's 2D building blocks, shared by the match HUD, the
// bubbles over characters and NPCs, and the renderer.
//
// Conventions: positions and sizes in pixels, x to the right, y upwards (a
// rectangle below its anchor has negative y). Every rectangle is anchored by
// an alignment code 3 * column + row (column 0 left, 1 centre, 2 right; row
// 0 top, 1 middle, 2 bottom). Texture cells are texel rectangles on a 256
// grid; the empty cell (0, 0)-(0, 0) hides a rectangle that stays in the
// tree. Depth goes through TranslateZ.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelVec2.h"

namespace brelhud {

enum EAlign : int {
  kTopLeft = 0,
  kTopCentre = 3,
  kCentre = 4,
  kBottomCentre = 5,
  kTopRight = 6,
  kBottomRight = 8,
};

// The screen the HUD is laid out for and the font its texts use; the game
// sets them from its settings (defaults 800 x 600).
struct SScreen {
  float width = 800.0f;
  float height = 600.0f;
  std::string font = "times_12";
};
SScreen& Screen();

// A texel rectangle on the 256 grid (left, top, right, bottom).
struct SCell {
  float a = 0, b = 0, c = 0, d = 0;
  bool IsEmpty() const { return a == 0 && b == 0 && c == 0 && d == 0; }
};
constexpr SCell kEmptyCell{};
void SetCell(Brel2DRect& rect, const SCell& cell);
// The cell a rectangle shows, back on the 256 grid.
SCell GetCell(const Brel2DRect& rect);

// Normalised device units to screen pixels: sx = w (px + 1) / 2, sy =
// h (py - 1) / 2 (0 at the top edge, -h at the bottom). A coordinate
// outside [-100, 100] (a point far behind the camera) maps to 2000, off
// screen, never to a mirrored position.
BrelVec2 NdcToScreen(float px, float py, float width, float height);
// The head point (1.5 units above the origin) of a node on screen.
BrelVec2 HeadPointOnScreen(const BrelNode& target);

// A triangle fan on a 2D entity: the points in order (centre first) with
// texture coordinates u = (x + du) / 256, v = (dv - y) / 256.
void SetFan(Brel2DEntity& fan, const BrelVec2* points, int count, float du, float dv);

}  // namespace brelhud

// A HUD node: its width and height are its parent's (0 without one).
class CHudBase : public BrelNode {
 public:
  explicit CHudBase(const BrelString& name = BrelString()) : BrelNode(name) {}
  const char* GetRuntimeClass() const override { return "CHudBase"; }
  float GetWidth() const override;
  float GetHeight() const override;
};

// The container of a HUD's widgets; it records what was added (the scene
// tree owns the elements).
class CHudNode : public CHudBase {
 public:
  explicit CHudNode(BrelHierarchy* parent, const BrelString& name = BrelString());
  const char* GetRuntimeClass() const override { return "CHudNode"; }
  void AddElement(BrelHierarchy* element);
  const std::vector<BrelHierarchy*>& Elements() const { return m_elements; }

 private:
  std::vector<BrelHierarchy*> m_elements;
};

// A named textured rectangle: alignment, texture and depth set in this order.
class CHudRect : public Brel2DRect {
 public:
  CHudRect(const BrelString& name, const BrelString& texture, int alignment, float z);
  const char* GetRuntimeClass() const override { return "CHudRect"; }
};

// One line of text 30 px left of and 40 px above a node's head point.
class CHudText : public Brel2DString {
 public:
  CHudText(const BrelNode* target, const BrelString& text, const BrelColor& colour, float size);
  const char* GetRuntimeClass() const override { return "CHudText"; }
  void SetTarget(const BrelNode* target) { m_pTarget = target; }
  const BrelNode* Target() const { return m_pTarget; }
  void RenderBegin() override;
  // Whether the last RenderBegin found the head point in front of the
  // camera and inside the screen: a label is shown only for a figure on
  // screen (one off it shows none, rather than a name at the edge).
  bool HeadOnScreen() const { return m_bHeadOnScreen; }
  // How far in front of the camera the head stood at the last RenderBegin
  // (the projection's w): the renderer draws a nearer figure's name over a
  // farther one's.
  float HeadDepth() const { return m_headDepth; }
  // Which name a crowd shows first where names meet: the own player's
  // (kFirstOwn), then the ball holder's (kFirstHolder), then the nearest.
  static constexpr int32_t kFirstNone = 0, kFirstHolder = 1, kFirstOwn = 2;
  void SetPrecedence(int32_t rank) { m_precedence = rank; }
  int32_t Precedence() const { return m_precedence; }

 private:
  const BrelNode* m_pTarget;
  bool m_bHeadOnScreen = false;
  float m_headDepth = 0.0f;
  int32_t m_precedence = kFirstNone;
};

// A row of 30 x 30 digit cells under a parent; cells are kept between texts
// (changing a counter allocates nothing unless the text grows).
class CNumberSprite {
 public:
  static constexpr float kCellSize = 30.0f;
  CNumberSprite(BrelHierarchy* parent, const BrelString& name, const BrelString& texture);
  ~CNumberSprite();
  CNumberSprite(const CNumberSprite&) = delete;
  CNumberSprite& operator=(const CNumberSprite&) = delete;

  void SetOrigin(float x, float y) {
    m_originX = x;
    m_originY = y;
  }
  void SetText(const std::string& text);
  // min(a, b) "/" b, or a alone when b is 0.
  void SetFraction(int32_t a, int32_t b);
  void Show(bool visible);
  const std::vector<Brel2DRect*>& Cells() const { return m_cells; }
  const BrelString& Name() const { return m_name; }
  static brelhud::SCell GlyphCell(char c);

 private:
  BrelHierarchy* m_pParent;
  BrelString m_name, m_texture;
  float m_originX = 0.0f, m_originY = 0.0f;
  std::vector<Brel2DRect*> m_cells;
};
