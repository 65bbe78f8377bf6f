#pragma once
// The label over a player figure in the room: the name, a ping icon with
// its value, up to four item icons and a chat icon, all 2D pieces under one
// root node that the screen hangs below the figure's name node. The plate
// owns its root; a torn-down scene only lets it go.
#include <array>
#include <cstdint>

#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"
#include "Engine/scene/BrelNode.h"

class CPlayerNamePlate {
 public:
  // The texts' scale and how far under the root the item icons reach (their
  // rectangles' bottom -12 at scale 0.01), in the plate's units.
  static constexpr float kTextScale = 0.015f;
  static constexpr float kIconFoot = 0.12f;
  // Clear space between the icons' foot and the name's top: a badge's
  // point (a club shield) ends right at the foot.
  static constexpr float kNameGap = 0.04f;
  // The chat icon's foot, in hundredths: just above the name's top.
  static constexpr float kChatFoot = -14.0f;
  CPlayerNamePlate(const BrelString& name, const float (&colour)[4], float size, const char* font);
  virtual ~CPlayerNamePlate();
  CPlayerNamePlate(const CPlayerNamePlate&) = delete;
  CPlayerNamePlate& operator=(const CPlayerNamePlate&) = delete;

  // The ping icon's cell by the value (0 and -1 show nothing, below -1 not
  // measurable, then the 60/120/180 bands); the value's text for 1 and up.
  void SetPing(int32_t ping);
  // Rank icon, emblems of kinds 1, 2 (two ids in one entry) and 3.
  void SetItemIcons(const std::array<uint32_t, 4>& entries);
  // The chat icon's cell 0, 1 or 2.
  void SetChatState(int32_t state, bool eventChannel);

  BrelNode* Root() const { return m_pRoot; }
  const Brel2DString* NameText() const { return m_pName; }
  const Brel2DString* PingText() const { return m_pPingText; }
  const Brel2DRect* PingIcon() const { return m_pPing; }
  const Brel2DRect* Icon(int entry, int half = 0) const { return half ? m_apSecond[entry] : m_apIcons[entry]; }
  const Brel2DRect* ChatIcon() const { return m_pChat; }

 private:
  Brel2DRect* MakeIcon(uint32_t itemId);
  void DropIcon(Brel2DRect*& icon, uint32_t itemId);

  BrelNode* m_pRoot;
  Brel2DRect* m_pPing = nullptr;
  std::array<Brel2DRect*, 4> m_apIcons{};
  std::array<Brel2DRect*, 4> m_apSecond{};
  Brel2DString* m_pName = nullptr;
  Brel2DRect* m_pChat = nullptr;
  Brel2DString* m_pPingText = nullptr;
  std::array<uint32_t, 4> m_shown{};
  int32_t m_nChatState = 3;
  float m_colour[4];
  BrelString m_font;
};
