#pragma once
// The match HUD's widgets, drawn straight into the match scene's 2D views:
// team goal counters with their possession glow, the clock, the fury gauge,
// the kick-power gauge, the camera and look-at icons, the ball pointer at
// the screen border and the coach's shooting hint. Each reads the match
// through an IHudMatchView every frame and allocates nothing after
// construction.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelHud.h"
#include "game/ThrottledEffectNode.h"
#include "gui/hud/HudMatchView.h"

// The goal count of one team (0..99): team 0 left of the centre, team 1
// right of it.
class CTeamQiCounter : public CHudBase {
 public:
  CTeamQiCounter(BrelHierarchy* parent, const BrelString& texture, int team, int alignment, float depth,
                 const IHudMatchView* view);
  ~CTeamQiCounter() override;
  const char* GetRuntimeClass() const override { return "CTeamQiCounter"; }
  void SetCount(uint32_t count);
  void Increment();
  void SetPossession(bool on);
  uint32_t Count() const { return m_count; }
  int Team() const { return m_team; }
  Brel2DRect* Background() const { return m_bg; }
  Brel2DRect* Tens() const { return m_tens; }
  Brel2DRect* Units() const { return m_units; }
  CThrottledEffectNode* IdleEffect() const { return m_idle; }
  CThrottledEffectNode* PossessionEffect() const { return m_possession; }
  static brelhud::SCell DigitCell(uint32_t d);

 private:
  const IHudMatchView* m_view;
  int m_team;
  uint32_t m_count = 0;
  Brel2DRect* m_bg;
  Brel2DRect* m_units;
  Brel2DRect* m_tens;
  CThrottledEffectNode* m_idle;
  CThrottledEffectNode* m_possession;
};

// A dial whose hand turns once per period of match frames, and the period
// label.
class CMatchClock : public CHudBase {
 public:
  CMatchClock(BrelHierarchy* parent, const BrelString& name, const BrelString& texture, int alignment, float depth,
              const IHudMatchView* view);
  const char* GetRuntimeClass() const override { return "CMatchClock"; }
  bool Update(float dt, bool force, bool recurse) override;
  float Step() const { return m_step; }
  uint32_t FrameCounter() const { return m_frames; }
  int32_t StartDelay() const { return m_delay; }
  Brel2DRect* Hand() const { return m_hand; }
  Brel2DRect* Label() const { return m_label; }
  // The hand's turn so far (radians).
  float HandAngle() const { return m_angle; }
  // The time in numbers right of the dial ("m:ss"): what is left of the
  // running period (0:00 through half time: the first period is over), the
  // time played for a match without a limit. Its plate and its text.
  Brel2DRect* TimePlate() const { return m_timePlate; }
  Brel2DString* TimeText() const { return m_time; }
  // The seconds the readout shows for the clock's frame counter n.
  static int32_t ShownSeconds(int64_t n, const IHudMatchView& view);
  static constexpr float kTimePlate[4] = {58, 64, 116, 38};  // about the clock's pivot

 private:
  void Turn(float radians);
  // The clock's step for one match frame.
  void Tick(uint32_t frame);
  void ShowTime();
  const IHudMatchView* m_view;
  Brel2DRect* m_dial;
  Brel2DRect* m_hand;
  Brel2DRect* m_label;
  Brel2DRect* m_timePlate;
  Brel2DString* m_time;
  int32_t m_shownSeconds = -1;
  float m_step = 0.0f;
  float m_angle = 0.0f;
  uint32_t m_frames = 0;
  int32_t m_delay = 0;
  uint32_t m_seenFrame = 0;  // the latest match frame counted
};

// The local player's fury gauge: a fan filled from the left end, down,
// across the bottom and up the right edge, and a flash at full fury.
class CFuryBar : public CHudBase {
 public:
  CFuryBar(const BrelString& name, const BrelString& texture, int alignment, float depth, const IHudMatchView* view);
  ~CFuryBar() override;
  const char* GetRuntimeClass() const override { return "CFuryBar"; }
  bool Update(float dt, bool force, bool recurse) override;
  // Recomputes the fill from the player's fury now.
  void ComputeFill();
  Brel2DEntity* Fill() const { return m_fill; }
  Brel2DRect* Flash() const { return m_flash; }
  int FlashIndex() const { return m_flashIndex; }
  // The angles a1 (absolute) and a2..a4 (relative to a1).
  float Angle(int i) const { return m_angle[i]; }

 private:
  const IHudMatchView* m_view;
  Brel2DRect* m_bg;
  Brel2DRect* m_flash;  // a child only at full fury
  Brel2DEntity* m_fill;
  int m_flashIndex = 0;
  float m_angle[5] = {};
};

// The local player's kick power: the bar, an overflow that grows while the
// power stays at its maximum, and a blinking indicator when full.
class CKickGauge : public CHudBase {
 public:
  CKickGauge(BrelHierarchy* parent, const BrelString& texture, int team, int alignment, const IHudMatchView* view);
  const char* GetRuntimeClass() const override { return "CKickGauge"; }
  bool Update(float dt, bool force, bool recurse) override;
  int32_t Overflow() const { return m_overflow; }
  bool Full() const { return m_full; }
  Brel2DRect* Bar() const { return m_bar; }
  Brel2DRect* Banner() const { return m_banner; }
  Brel2DRect* Indicator() const { return m_indicator; }
  // The toggle every kick gauge of the program shares.
  static int& SharedToggle();

 private:
  const IHudMatchView* m_view;
  Brel2DRect* m_frame;
  Brel2DRect* m_bar;
  Brel2DRect* m_banner;
  Brel2DRect* m_indicator;
  int32_t m_overflow = 0;
  int32_t m_fullFrames = 0;
  bool m_full = false;
};

class CCameraTypeIndicator : public CHudBase {
 public:
  CCameraTypeIndicator(const BrelString& texture, int alignment, float depth, const IHudMatchView* view);
  ~CCameraTypeIndicator() override;
  const char* GetRuntimeClass() const override { return "CCameraTypeIndicator"; }
  bool Update(float dt, bool force, bool recurse) override;
  Brel2DRect* CameraIcon() const { return m_camera; }
  Brel2DRect* LookAtIcon() const { return m_lookAt; }

 private:
  const IHudMatchView* m_view;
  Brel2DRect* m_camera;
  Brel2DRect* m_lookAt;
};

// A plate of the HUD (a gauge, a counter, a bar of slots) as a box in the
// HUD view's units: x right, y up, the top edge at 0 (bottom -height).
struct SHudBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Meets(const SHudBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  // The box round a rectangle's corners (left, top, right, bottom in xy)
  // taken through m, moved by (ox, oy).
  static SHudBox Around(const BrelMat4& m, const BrelVec4& xy, float ox, float oy) {
    SHudBox b{1e30f, -1e30f, -1e30f, 1e30f};
    for (const BrelVec3& c : {BrelVec3(xy.x, xy.y, 0), BrelVec3(xy.z, xy.y, 0), BrelVec3(xy.z, xy.w, 0),
                              BrelVec3(xy.x, xy.w, 0)}) {
      const BrelVec3 p = m.TransformPoint(c);
      b.left = std::min(b.left, ox + p.x);
      b.right = std::max(b.right, ox + p.x);
      b.top = std::max(b.top, oy + p.y);
      b.bottom = std::min(b.bottom, oy + p.y);
    }
    return b;
  }
};

// An arrow at the screen border towards the ball while it is off screen,
// coloured by the holder's team. The border it keeps to is the picture's
// open part: the score plates' band along the top and the bars' band
// along the bottom are the HUD's, and an arrow there read as one of its
// marks (or lay under it). Where a plate of the HUD still stands at that
// border the arrow comes in along its line just far enough to clear it,
// so it never lies over the kick gauge or another plate. A ball hidden
// whole under the plates (one, or plates laid against each other) gets
// the arrow too, just clear of them on the ball's line from the centre.
class CBallPointer : public Brel2DRect {
 public:
  // Half the side of the ball's picture in pixels: a ball this far inside
  // a plate's edges is hidden by it.
  static constexpr float kBallReach = 4.0f;
  // The bands the arrow keeps out of, as shares of the screen's height.
  static constexpr float kTopBand = 0.12f;
  static constexpr float kBottomBand = 1.0f / 6.0f;
  CBallPointer(BrelHierarchy* parent, const BrelString& texture, const IHudMatchView* view);
  const char* GetRuntimeClass() const override { return "CBallPointer"; }
  bool Update(float dt, bool force, bool recurse) override;
  float Rotation() const { return m_rotation; }
  // The plates to keep clear of (the owner's, read every update; null: none).
  void SetPlates(const std::vector<SHudBox>* plates) { m_plates = plates; }
  // The arrow's box where it stands now, in the plates' units.
  SHudBox Box() const;

 private:
  void Place(float x, float y);
  const IHudMatchView* m_view;
  const std::vector<SHudBox>* m_plates = nullptr;
  float m_rotation = 0.0f;
};

// The minimap on the corner plate: the pitch drawn in the plate's picture
// (its cell kPitchCell, on the screen at kPitch), a dot for every field
// player and keeper in his team's colour and one for the ball (white),
// laid along the line of the goals, the local team's own goal on the left
// whichever way the view looks. The local player's dot is larger, drawn over the others, and
// ringed in gold by a ring that swells and shrinks: a colour no team and
// not the ball has. The ball's dot is drawn over every one of them.
class CMiniMap : public CHudBase {
 public:
  // The pitch's rectangle on the screen (bottom-right anchored, y up) and
  // its cell in the plate's picture, the dot's and the ring's cells. The
  // pitch keeps left of the camera marks and above the fury gauge.
  static constexpr float kPitch[4] = {-176, 138, -56, 66};
  static constexpr brelhud::SCell kPitchCell{4, 7, 124, 79};
  static constexpr brelhud::SCell kDotCell{232, 232, 242, 242};
  static constexpr brelhud::SCell kRingCell{242, 242, 256, 256};
  // The local player's dot and ring (half sides in pixels), the ring's
  // swell and its period in seconds.
  static constexpr float kSelfHalf = 5.0f, kRingHalf = 8.5f, kRingSwell = 1.5f, kPulseSeconds = 1.0f;
  static constexpr BrelColor kSelfRingColour{1.0f, 0.82f, 0.15f, 1.0f};
  CMiniMap(const BrelString& texture, int alignment, const IHudMatchView* view);
  const char* GetRuntimeClass() const override { return "CMiniMap"; }
  bool Update(float dt, bool force, bool recurse) override;
  // Where a point of the pitch lies on the minimap (false without goals).
  bool Place(const BrelVec3& at, float& x, float& y) const;
  // The dots shown now: mark i is dot i (the local player's ring apart).
  int32_t DotsShown() const { return m_shown; }
  Brel2DRect* Dot(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(m_dots.size()) ? m_dots[static_cast<size_t>(i)] : nullptr; }
  Brel2DRect* Ring() const { return m_ring; }

 private:
  void Frame();
  void DrawLast(Brel2DRect* selfDot, Brel2DRect* ballDot);
  const IHudMatchView* m_view;
  BrelString m_texture;
  int m_alignment;
  std::vector<Brel2DRect*> m_dots;  // children, kept between frames
  Brel2DRect* m_ring = nullptr;
  std::vector<SHudMark> m_marks;
  int32_t m_shown = 0;
  float m_pulse = 0.0f;  // seconds into the ring's swell
  // The pitch frame: its centre, the goals' line and across it (unit
  // vectors, already turned the way the view shows them), half extents.
  bool m_framed = false;
  bool m_flipped = false;  // goal 1 is the own side's: it stands on the left
  BrelVec3 m_centre, m_along, m_across;
  float m_halfLength = 0.0f, m_halfWidth = 0.0f;
};

// The coach's hint that the local player stands where a shot may score.
class CShootingHint : public CThrottledEffectNode {
 public:
  CShootingHint(BrelHierarchy* parent, const BrelString& effect, const IHudMatchView* view);
  const char* GetRuntimeClass() const override { return "CShootingHint"; }
  bool Update(float dt, bool force, bool recurse) override;
  // Whether the local player stands in a hint zone now.
  bool InZone() const;

 private:
  const IHudMatchView* m_view;
};
