#include "gui/hud/HudElements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"

using brelhud::SCell;
using brelhud::SetCell;

namespace {

constexpr float kTwoPi = 6.28318f;
constexpr float kPi = 3.14159265f;

Brel2DRect* Piece(BrelNode* owner, const BrelString& name, const BrelString& texture, int alignment, float depth) {
  auto* r = new Brel2DRect(name);
  r->SetTexture(texture);
  r->SetAlignment(alignment);
  r->TranslateZ(depth);
  owner->AddChild(r);
  return r;
}

}  // namespace

// ---------------------------------------------------------------- counter

SCell CTeamQiCounter::DigitCell(uint32_t d) {
  d %= 10;
  const float l = 41.0f * static_cast<float>(d % 5);
  const float t = d < 5 ? 0.0f : 55.0f;
  return {l, t, l + 40.0f, t + 54.0f};
}

CTeamQiCounter::CTeamQiCounter(BrelHierarchy* parent, const BrelString& texture, int team, int alignment, float depth,
                               const IHudMatchView* view)
    : m_view(view), m_team(team == 1 ? 1 : 0) {
  if (parent) parent->AddChild(this);
  TranslateZ(depth);
  m_bg = Piece(this, "bg", texture, alignment, depth);
  m_units = Piece(this, "number", texture, alignment, depth);
  m_tens = Piece(this, "Decade", texture, alignment, depth);
  if (m_team == 0) {
    m_bg->SetXY(-228, -11, -48, -67);
    SetCell(*m_bg, {0, 110, 180, 166});
    m_tens->SetXY(-122, -11, -82, -65);
  } else {
    m_bg->SetXY(48, -11, 228, -67);
    SetCell(*m_bg, {0, 167, 180, 223});
    m_tens->SetXY(43, -11, 83, -65);
  }
  SetCount(0);
  const float w = brelhud::Screen().width;
  m_idle = new CThrottledEffectNode(m_team == 0 ? "eff_qi_blue1" : "eff_qi_red1", false);
  m_possession = new CThrottledEffectNode(m_team == 0 ? "eff_qi_blue" : "eff_qi_red", false);
  for (CThrottledEffectNode* e : {m_idle, m_possession}) {
    e->Translate(m_team == 0 ? w / 2 - 208 : w / 2 + 208, -28, -100);
    if (parent) parent->AddChild(e);
    e->SetStrength(70.0f);
  }
  const int32_t goals = view ? view->Goals(m_team) : 0;
  SetCount(goals < 0 ? 0u : static_cast<uint32_t>(goals));
  SetPossession(false);
}

// The effects belong to the parent's tree, the pieces to this node.
CTeamQiCounter::~CTeamQiCounter() = default;

void CTeamQiCounter::SetCount(uint32_t count) {
  if (count > 99) count = 99;
  m_count = count;
  if (count >= 10) {
    if (m_team == 0)
      m_units->SetXY(-83, -11, -43, -65);
    else
      m_units->SetXY(82, -11, 122, -65);
    m_tens->EnableRender(true);
    SetCell(*m_tens, DigitCell(count / 10));
  } else {
    if (m_team == 0)
      m_units->SetXY(-100, -11, -60, -65);
    else
      m_units->SetXY(58, -11, 98, -65);
    m_tens->EnableRender(false);
  }
  SetCell(*m_units, DigitCell(count % 10));
}

void CTeamQiCounter::Increment() {
  if (m_count < 99) SetCount(m_count + 1);
}

void CTeamQiCounter::SetPossession(bool on) {
  const int kind = m_view ? m_view->ModeKind() : 1;
  const bool glow = kind == 1 || kind == 4;
  const bool idle = glow && !on;
  const bool held = glow && on;
  m_idle->EnableRender(idle);
  m_idle->EnableUpdate(idle);
  m_possession->EnableRender(held);
  m_possession->EnableUpdate(held);
}

// ------------------------------------------------------------------ clock

CMatchClock::CMatchClock(BrelHierarchy* parent, const BrelString& name, const BrelString& texture, int alignment,
                         float depth, const IHudMatchView* view)
    : CHudBase(name), m_view(view) {
  const int32_t fps = view ? view->Fps() : 60;
  m_delay = fps * 6;
  TranslateZ(depth);
  m_dial = Piece(this, "clock_bg", texture, alignment, depth);
  m_dial->SetXY(-47, 81, 57, -47);
  SetCell(*m_dial, {0, 26, 104, 154});
  m_hand = Piece(this, "clock_handle", texture, alignment, depth);
  m_hand->SetXY(-5, 26, 5, 0);
  SetCell(*m_hand, {129, 0, 139, 26});
  Translate(50, -84, 0);
  m_label = Piece(this, "clock_time", texture, alignment, depth);
  m_label->SetXY(13, 62, 53, 36);
  SetCell(*m_label, {48, 0, 88, 26});
  const int32_t period = view ? view->PeriodFrames() : 0;
  if (view && view->TotalFrames() != -1 && period > 0) m_step = -kTwoPi / static_cast<float>(period);
  if (view && view->ModeKind() == 4) SetCell(*m_label, brelhud::kEmptyCell);
  // The time in numbers on a plate of the score's navy right of the dial,
  // clear of the dial, the period label and the score plate.
  m_timePlate = Piece(this, "clock_digits_bg", texture, alignment, depth);
  m_timePlate->SetXY(kTimePlate[0], kTimePlate[1], kTimePlate[2], kTimePlate[3]);
  SetCell(*m_timePlate, {168, 44, 232, 66});
  m_time = new Brel2DString("clock_digits");
  m_time->Font(brelhud::Screen().font);
  m_time->Size(20.0f, 20.0f, -1.0f);
  m_time->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  m_time->SetAlignment(alignment);
  m_time->Translate(kTimePlate[0] + 7.0f, kTimePlate[1] - 3.0f, 0.0f);
  AddChild(m_time);
  const int32_t start = view ? view->StartFrame() : 0;
  m_frames = start < 0 ? 0u : static_cast<uint32_t>(start);
  m_seenFrame = view ? view->MatchFrame() : 0;
  Turn(m_step * static_cast<float>(m_frames));
  ShowTime();
  if (parent) parent->AddChild(this);
}

int32_t CMatchClock::ShownSeconds(int64_t n, const IHudMatchView& view) {
  const int64_t fps = view.Fps() > 0 ? view.Fps() : 60;
  const int64_t p = view.PeriodFrames(), b = view.BreakFrames(), l = view.TotalFrames();
  int64_t frames = 0;
  if (l == -1 || p <= 0) {
    frames = n - view.StartFrame();  // no limit: the time played
  } else if (view.ModeKind() == 4) {
    frames = view.StartFrame() + l - n;
  } else if (n < p || !view.HasHalfTime()) {
    frames = p - n;
  } else if (n < p + b) {
    frames = 0;  // the first period has run out; the second starts full
  } else {
    frames = 2 * p + b - n;
  }
  if (frames <= 0) return 0;
  // Whole seconds left, as the last seconds' count on the pitch shows them:
  // the two never differ by a second.
  return static_cast<int32_t>(frames / fps);
}

void CMatchClock::ShowTime() {
  const int32_t seconds = m_view ? ShownSeconds(m_frames, *m_view) : 0;
  if (seconds == m_shownSeconds) return;
  m_shownSeconds = seconds;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  m_time->SetText(text);
}

void CMatchClock::Turn(float radians) {
  m_hand->RotateZ(radians);
  m_angle += radians;
}

bool CMatchClock::Update(float dt, bool force, bool recurse) {
  if (!IsUpdate() && !force) return false;
  // The clock goes by the match's frames, not by the screen's: a screen
  // frame may run no step or several, and a rolled-back step comes again.
  const uint32_t now = m_view ? m_view->MatchFrame() : m_seenFrame;
  const uint32_t from = m_seenFrame;
  if (now > m_seenFrame) m_seenFrame = now;
  if (m_view && m_view->MatchRunning())
    for (uint32_t f = from + 1; f <= m_seenFrame; ++f) Tick(f);
  return CHudBase::Update(dt, force, recurse);
}

void CMatchClock::Tick(uint32_t frame) {
  if (m_delay > 0) {
    --m_delay;
    return;
  }
  const int32_t state = m_view->ModeState();
  if (state != 2 && state != 4) Turn(m_step);
  ++m_frames;
  const int64_t n = m_frames;
  const int64_t p = m_view->PeriodFrames();
  const int64_t b = m_view->BreakFrames();
  const int64_t s = m_view->StartFrame();
  const int64_t l = m_view->TotalFrames();
  if (m_view->ModeKind() != 4) {
    if (n == p + static_cast<int64_t>(m_view->Fps()) * m_view->FadeSeconds() && m_view->HasHalfTime()) {
      SetCell(*m_label, brelhud::kEmptyCell);
    } else if (n == p + b) {
      SetCell(*m_label, {88, 0, 128, 26});
      BREL_Print("match clock: second period at its frame %u (match frame %u)\n", m_frames, frame);
    } else if (n > s + l && m_step != 0.0f) {
      m_step = 0.0f;
      BREL_Print("match clock: the hand stops at its frame %u (match frame %u)\n", m_frames, frame);
    }
  } else if (l != -1 && n > s + l) {
    m_step = 0.0f;
  }
  ShowTime();
}

// ------------------------------------------------------------------- fury

namespace {
// Fan points: M, P1 (start), P2, P3 (bottom corners), P4 (end).
constexpr float kFanX[5] = {-89, -119, -119, -33, -33};
constexpr float kFanY[5] = {75, 31, 11, 11, 49};
}  // namespace

CFuryBar::CFuryBar(const BrelString& name, const BrelString& texture, int alignment, float depth,
                   const IHudMatchView* view)
    : CHudBase(name), m_view(view) {
  TranslateZ(depth);
  m_bg = Piece(this, "furybar_bg", texture, alignment, depth + 0.03f);
  m_bg->SetXY(-119, 55, -33, 11);
  SetCell(*m_bg, {93, 187, 179, 231});
  m_flash = new Brel2DRect("furybar_flash");
  m_flash->SetTexture("128psd02.png");
  m_flash->SetAlignment(alignment);
  m_flash->TranslateZ(depth + 0.02f);
  m_flash->SetXY(-119, 55, -33, 11);
  SetCell(*m_flash, brelhud::kEmptyCell);
  m_fill = new Brel2DEntity("fury");
  m_fill->SetTexture(texture);
  m_fill->SetAlignment(alignment);
  m_fill->SetPrimitiveType(5);
  m_fill->SetPrimitiveCount(3);
  m_fill->TranslateZ(depth + 0.03f);
  // The fan turns about a centre above the card: only its part on the card
  // is drawn, none over the plate the card stands on.
  m_fill->SetClipBox(BrelVec4(-119, 55, -33, 11));
  AddChild(m_fill);
  m_angle[1] = BrelMath::Atan2(kFanY[1] - kFanY[0], kFanX[1] - kFanX[0]);
  for (int i = 2; i <= 4; ++i) m_angle[i] = BrelMath::Atan2(kFanY[i] - kFanY[0], kFanX[i] - kFanX[0]) - m_angle[1];
  ComputeFill();
}

CFuryBar::~CFuryBar() {
  if (m_flash->GetParent() == nullptr) delete m_flash;
}

void CFuryBar::ComputeFill() {
  const float f = m_view && m_view->HasSelf() ? m_view->SelfFury() : 0.0f;
  const float fmax = m_view ? m_view->FuryMax() : 0.0f;
  // No maximum: an empty gauge rather than a division by zero.
  const bool full = fmax > 0.0f && f >= fmax;
  if (full) {
    if (m_flash->GetParent() != this) AddChild(m_flash);
  } else if (m_flash->GetParent() == this) {
    RemoveChild(m_flash);
  }
  float theta = fmax > 0.0f ? f / fmax * m_angle[4] : 0.0f;
  if (theta < 0.0f) theta = 0.0f;
  const float a1 = m_angle[1];
  BrelVec2 v[5] = {{kFanX[0], kFanY[0]}, {kFanX[1], kFanY[1]}, {}, {}, {}};
  const BrelVec2 p2{kFanX[2], kFanY[2]}, p3{kFanX[3], kFanY[3]}, p4{kFanX[4], kFanY[4]};
  if (theta < m_angle[2]) {
    const BrelVec2 q{-119.0f, 75.0f - 30.0f * BrelMath::Tan(a1 + theta)};
    v[2] = v[3] = v[4] = q;
  } else if (theta < m_angle[3]) {
    const BrelVec2 q{-89.0f + 64.0f * BrelMath::Tan(a1 + theta - kPi / 2.0f), 11.0f};
    v[2] = p2;
    v[3] = v[4] = q;
  } else if (theta < m_angle[4]) {
    v[2] = p2;
    v[3] = p3;
    v[4] = {-33.0f, 75.0f - 56.0f * BrelMath::Tan(kPi - a1 - theta)};
  } else {
    v[2] = p2;
    v[3] = p3;
    v[4] = p4;
  }
  brelhud::SetFan(*m_fill, v, 5, 212.0f, 198.0f);
}

bool CFuryBar::Update(float dt, bool force, bool recurse) {
  if (!IsUpdate() && !force) return false;
  const int32_t fps = m_view ? m_view->Fps() : 60;
  if (m_view && fps > 0 && m_view->MatchFrame() % static_cast<uint32_t>(fps) == 0) ComputeFill();
  static constexpr SCell kFlash[3] = {{0, 0, 0, 0}, {0, 88, 172, 176}, {0, 0, 172, 88}};
  m_flashIndex = (m_flashIndex + 1) % 3;
  SetCell(*m_flash, kFlash[m_flashIndex]);
  return CHudBase::Update(dt, force, recurse);
}

// ------------------------------------------------------------- kick gauge

int& CKickGauge::SharedToggle() {
  static int toggle = 1;
  return toggle;
}

CKickGauge::CKickGauge(BrelHierarchy* parent, const BrelString& texture, int team, int alignment,
                       const IHudMatchView* view)
    : m_view(view) {
  if (parent) parent->AddChild(this);
  m_frame = Piece(this, "kick_frame", texture, alignment, 0.0f);
  m_frame->SetXY(-139, 27, 45, 17);
  SetCell(*m_frame, {0, 89, 184, 99});
  m_bar = Piece(this, "kick_bar", texture, alignment, 0.0f);
  m_bar->SetXY(-139, 27, -139, 17);
  SetCell(*m_bar, {0, 78, 0, 88});
  m_banner = Piece(this, "kick_team", texture, alignment, 0.0f);
  m_banner->SetXY(-157, 48, 74, 10);
  SetCell(*m_banner, team == 0 ? SCell{0, 39, 231, 77} : SCell{0, 0, 231, 38});
  m_indicator = Piece(this, "kick_full", texture, alignment, 0.0f);
  m_indicator->SetXY(15, 59, 96, 11);
  SetCell(*m_indicator, {82, 100, 163, 148});
}

bool CKickGauge::Update(float dt, bool force, bool recurse) {
  if (!IsUpdate() && !force) return false;
  const float power = m_view && m_view->HasSelf() ? m_view->SelfKickPower() : 0.0f;
  const float pmax = m_view && m_view->HasSelf() ? m_view->SelfKickMax() : 0.0f;
  float w = 0.0f;
  if (pmax > 0.0f) {
    if (power >= pmax)
      m_overflow = m_overflow + 3 > 33 ? 33 : m_overflow + 3;
    else
      m_overflow = 0;
    w = power / pmax * 151.0f + static_cast<float>(m_overflow);
  } else {
    m_overflow = 0;  // no maximum: an empty bar
  }
  m_bar->SetXY(-139, 27, w - 139.0f, 17);
  SetCell(*m_bar, {0, 78, w, 88});
  if (m_overflow == 33) {
    m_full = true;
    ++m_fullFrames;
  } else {
    m_full = false;
    m_fullFrames = 0;
  }
  if (m_full && m_fullFrames > 2) {
    const float t = static_cast<float>(SharedToggle());
    SetCell(*m_indicator, {82.0f * t, 100, 82.0f * t + 81.0f, 148});
    m_fullFrames = 0;
    SharedToggle() ^= 1;
  } else if (!m_full) {
    SetCell(*m_indicator, {82, 100, 163, 148});
  }
  return CHudBase::Update(dt, force, recurse);
}

// ------------------------------------------------------- camera indicator

CCameraTypeIndicator::CCameraTypeIndicator(const BrelString& texture, int alignment, float depth,
                                           const IHudMatchView* view)
    : m_view(view) {
  TranslateZ(depth);
  m_camera = Piece(this, "camera_type", texture, alignment, depth);
  m_camera->SetXY(-23, 103, -14, 94);
  SetCell(*m_camera, brelhud::kEmptyCell);
  m_lookAt = Piece(this, "lookat_type", texture, alignment, depth);
  m_lookAt->SetXY(-44, 90, -9, 55);
  SetCell(*m_lookAt, brelhud::kEmptyCell);
}

CCameraTypeIndicator::~CCameraTypeIndicator() = default;

bool CCameraTypeIndicator::Update(float dt, bool force, bool recurse) {
  if (!IsUpdate() && !force) return false;
  if (m_view && m_view->HasCamera()) {
    switch (m_view->CameraKind()) {
      case 0: SetCell(*m_camera, {198, 35, 207, 44}); break;
      case 1: SetCell(*m_camera, {188, 35, 197, 44}); break;
      case 6: SetCell(*m_camera, {178, 35, 187, 44}); break;
      default: break;
    }
    if (m_view->CameraAutoFocus()) {
      SetCell(*m_lookAt, {212, 72, 247, 107});
    } else {
      const int32_t t = m_view->CameraTargetState();
      if (t == 1) SetCell(*m_lookAt, {212, 36, 247, 71});
      if (t == 2) SetCell(*m_lookAt, {212, 0, 247, 35});
    }
  }
  return CHudBase::Update(dt, force, recurse);
}

// ----------------------------------------------------------- ball pointer

CBallPointer::CBallPointer(BrelHierarchy* parent, const BrelString& texture, const IHudMatchView* view)
    : Brel2DRect(texture), m_view(view) {
  if (parent) parent->AddChild(this);
  SetRenderLayer(810);
  SetTexture(texture);
  SetCell(*this, {0, 212, 37, 256});
  SetXY(-19, 0, 19, -44);
  SetAlignment(brelhud::kCentre);
}

bool CBallPointer::Update(float dt, bool force, bool recurse) {
  if (!IsUpdate() && !force) return false;
  const BrelNode* ball = m_view ? m_view->BallNode() : nullptr;
  BrelVec4 p(0, 0, 0, 0);
  if (ball) {
    p = ball->ProjectVector(BrelVec4(0, 0, 0, 1));
    if (p.w < 0.0f) p = BrelVec4(0, 0, 0, 0);
  }
  bool off = false;
  if (std::fabs(p.x) > 1.0f) {
    const float a = std::fabs(p.x);
    p.y /= a;
    p.x /= a;
    off = true;
  }
  if (std::fabs(p.y) > 1.0f) {
    const float a = std::fabs(p.y);
    p.x /= a;
    p.y /= a;
    off = true;
  }
  float x = brelhud::Screen().width * p.x * 0.5f;
  float y = brelhud::Screen().height * p.y * 0.5f;
  // A ball in the picture but under a plate (the bars along the bottom)
  // is as lost to the eye as one off it: the arrow points at it from
  // just clear of the plate.
  if (!off && ball && p.w > 0.0f && m_plates) {
    const float bx = x + brelhud::Screen().width * 0.5f, by = y - brelhud::Screen().height * 0.5f;
    // Hidden whole by the plates together: one laid against another (the
    // minimap and its key) covers a ball across their seam as well.
    const auto covered = [&](float px, float py) {
      for (const SHudBox& plate : *m_plates)
        if (px >= plate.left && px <= plate.right && py <= plate.top && py >= plate.bottom) return true;
      return false;
    };
    bool hidden = true;
    for (float dx : {-kBallReach, 0.0f, kBallReach})
      for (float dy : {-kBallReach, 0.0f, kBallReach}) hidden = hidden && covered(bx + dx, by + dy);
    if (hidden) off = true;
  }
  const bool visible = off && ball && m_view->BallRendered();
  if (visible) {
    m_rotation = -BrelMath::Atan2(x, y);
    // On the ball's line from the centre, no further out than the open
    // part's border (its tip there, its body inside).
    const float w = brelhud::Screen().width, h = brelhud::Screen().height;
    const float top = h * (0.5f - kTopBand), bottom = h * (0.5f - kBottomBand), side = w * 0.5f;
    float k = 1.0f;
    if (y > top) k = std::min(k, top / y);
    if (-y > bottom) k = std::min(k, bottom / -y);
    if (std::fabs(x) > side) k = std::min(k, side / std::fabs(x));
    x *= k;
    y *= k;
    Place(x, y);
    // In from there along the ball's line, a few units a step, to the
    // first place where the whole arrow (turned, its corners reach past
    // its tip) lies in the open part and clear of every plate; none on the
    // way: the border.
    const float reach = std::sqrt(x * x + y * y);
    const SHudBox open{0.0f, -h * kTopBand, w, -h * (1.0f - kBottomBand)};
    const auto clear = [&] {
      const SHudBox b = Box();
      if (b.left < open.left || b.right > open.right || b.top > open.top || b.bottom < open.bottom) return false;
      if (m_plates)
        for (const SHudBox& plate : *m_plates)
          if (b.Meets(plate)) return false;
      return true;
    };
    if (reach > 0.0f && !clear()) {
      constexpr float kStep = 4.0f;
      bool found = false;
      for (float d = kStep; d < reach * 0.8f && !found; d += kStep) {
        const float f = (reach - d) / reach;
        Place(x * f, y * f);
        found = clear();
      }
      if (!found) Place(x, y);
    }
  }
  EnableRender(visible);
  const int32_t team = ball ? m_view->BallHolderTeam() : -1;
  if (team == 0)
    SetCell(*this, {76, 212, 113, 256});
  else if (team == 1)
    SetCell(*this, {38, 212, 75, 256});
  else
    SetCell(*this, {0, 212, 37, 256});
  return Brel2DRect::Update(dt, force, recurse);
}

void CBallPointer::Place(float x, float y) {
  Identity();
  WTranslate(x, y, 0);
  RotateZ(m_rotation);
}

SHudBox CBallPointer::Box() const {
  // The arrow's corners where its transform puts them about the screen's
  // centre, moved to the plates' top-left origin.
  return SHudBox::Around(GetMatrix(), GetXY(), brelhud::Screen().width * 0.5f, -brelhud::Screen().height * 0.5f);
}

// ---------------------------------------------------------------- minimap

namespace {
const BrelColor kTeamColour[2] = {BrelColor(0.16f, 0.35f, 0.86f, 1.0f), BrelColor(0.86f, 0.2f, 0.16f, 1.0f)};
const BrelColor kBallColour(1.0f, 1.0f, 1.0f, 1.0f);
// Half the dots' sides in pixels: players, the ball.
constexpr float kDotHalf = 4.0f, kBallHalf = 3.0f;
}  // namespace

CMiniMap::CMiniMap(const BrelString& texture, int alignment, const IHudMatchView* view)
    : CHudBase("minimap"), m_view(view), m_texture(texture), m_alignment(alignment) {
  // Six players, two keepers and the ball without growing.
  m_dots.reserve(16);
  m_marks.reserve(16);
  m_ring = Piece(this, "minimap_self", texture, alignment, 0.0f);
  m_ring->SetColor(kSelfRingColour);
  SetCell(*m_ring, brelhud::kEmptyCell);
}

void CMiniMap::Frame() {
  m_framed = false;
  const std::vector<SHudGoal> goals = m_view ? m_view->MapGoals() : std::vector<SHudGoal>();
  if (goals.size() < 2) return;
  BrelVec3 along = goals[1].position - goals[0].position;
  along.y = 0.0f;
  const float length = along.Length();
  if (length <= 0.0f) return;
  along = along * (1.0f / length);
  // The pitch runs a tenth past each goal line; its width keeps the drawn
  // pitch's proportions.
  m_halfLength = length * 0.55f;
  m_halfWidth = m_halfLength * (kPitch[1] - kPitch[3]) / (kPitch[2] - kPitch[0]);
  m_centre = (goals[0].position + goals[1].position) * 0.5f;
  // One fixed orientation, whatever way the camera looks: the goal the
  // local player's team defends on the left, the one it attacks on the
  // right (goal 0 on the left without a local player or goal teams), so a
  // turn of the view never swaps the ends.
  // Where the goals' teams say nothing (the match over, its halves' ends
  // no longer named), the ends stay where they were: the own goal does not
  // jump to the right as the result shows.
  if (m_view->HasSelf() && goals[0].team != goals[1].team) m_flipped = goals[1].team == m_view->SelfTeam();
  if (m_flipped) along = along * -1.0f;
  m_along = along;
  m_across = BrelVec3(-along.z, 0.0f, along.x);
  m_framed = true;
}

bool CMiniMap::Place(const BrelVec3& at, float& x, float& y) const {
  if (!m_framed) return false;
  const BrelVec3 d = at - m_centre;
  float u = (d.x * m_along.x + d.z * m_along.z) / m_halfLength;
  float v = (d.x * m_across.x + d.z * m_across.z) / m_halfWidth;
  u = u < -1.0f ? -1.0f : u > 1.0f ? 1.0f : u;
  v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  x = (kPitch[0] + kPitch[2]) * 0.5f + u * (kPitch[2] - kPitch[0]) * 0.5f;
  y = (kPitch[1] + kPitch[3]) * 0.5f + v * (kPitch[1] - kPitch[3]) * 0.5f;
  return true;
}

bool CMiniMap::Update(float dt, bool force, bool recurse) {
  if (!IsUpdate() && !force) return false;
  Frame();
  if (m_view) m_view->MiniMapMarks(m_marks);
  else m_marks.clear();
  m_pulse += dt;
  if (m_pulse >= kPulseSeconds) m_pulse -= kPulseSeconds * static_cast<float>(static_cast<int>(m_pulse / kPulseSeconds));
  int32_t shown = 0;
  Brel2DRect* selfDot = nullptr;
  Brel2DRect* ballDot = nullptr;
  for (const SHudMark& m : m_marks) {
    float x = 0.0f, y = 0.0f;
    if (!Place(m.position, x, y)) break;
    if (static_cast<size_t>(shown) == m_dots.size())
      m_dots.push_back(Piece(this, "minimap_dot", m_texture, m_alignment, 0.0f));
    Brel2DRect* dot = m_dots[static_cast<size_t>(shown++)];
    const float h = m.team < 0 ? kBallHalf : m.self ? kSelfHalf : kDotHalf;
    dot->SetXY(x - h, y + h, x + h, y - h);
    SetCell(*dot, kDotCell);
    dot->SetColor(m.team < 0 ? kBallColour : kTeamColour[m.team == 1 ? 1 : 0]);
    dot->EnableRender(true);
    if (m.team < 0) ballDot = dot;
    if (m.self && selfDot == nullptr) {
      // The ring breathes, so the eye finds it among the team's dots.
      const float r = kRingHalf + kRingSwell * BrelMath::Sin(m_pulse * (2.0f * BrelMath::PI / kPulseSeconds));
      m_ring->SetXY(x - r, y + r, x + r, y - r);
      SetCell(*m_ring, kRingCell);
      selfDot = dot;
    }
  }
  for (size_t i = static_cast<size_t>(shown); i < m_dots.size(); ++i) m_dots[i]->EnableRender(false);
  if (selfDot == nullptr) SetCell(*m_ring, brelhud::kEmptyCell);
  DrawLast(selfDot, ballDot);
  m_shown = shown;
  return CHudBase::Update(dt, force, recurse);
}

void CMiniMap::DrawLast(Brel2DRect* selfDot, Brel2DRect* ballDot) {
  // The own dot and then its ring over every other dot (a team-mate
  // standing beside him never covers the mark), and the ball over them
  // all: on a player's dot, or the own one as he dribbles, it stays seen.
  // Children keep their order between frames; only a change moves them.
  Brel2DRect* const last[3] = {selfDot, selfDot ? m_ring : nullptr, ballDot};
  int want = 0;
  for (Brel2DRect* r : last) want += r != nullptr;
  const int n = GetChildCount();
  bool inPlace = n >= want;
  for (int i = 0, k = n - want; inPlace && i < 3; ++i)
    if (last[i] != nullptr) inPlace = GetChild(k++) == last[i];
  if (inPlace) return;
  for (Brel2DRect* r : last)
    if (r != nullptr) {
      RemoveChild(r);
      AddChild(r);
    }
}

// ---------------------------------------------------------- shooting hint

CShootingHint::CShootingHint(BrelHierarchy* parent, const BrelString& effect, const IHudMatchView* view)
    : CThrottledEffectNode(effect, false), m_view(view) {
  SetStrength(50.0f);
  Translate(brelhud::Screen().width - 85.0f, -110.0f, 0.0f);
  if (parent) parent->AddChild(this);
  EnableRender(false);
}

bool CShootingHint::InZone() const {
  if (m_view == nullptr || !m_view->HasSelf() || !m_view->SelfHoldsBall()) return false;
  const int32_t nibble = m_view->GameTypeCode() & 0xF000;
  if (nibble != 0x2000 && nibble != 0x6000) return false;
  const BrelVec3 me = m_view->SelfPosition();
  for (const SHudGoal& g : m_view->MapGoals()) {
    if (g.team == m_view->SelfTeam()) continue;
    const BrelVec3 d = me - g.position;
    const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
    if (sq <= 0.0f) continue;
    const float inv = BrelMath::FastInvSqrt(sq);
    const float dist = sq * inv;
    const BrelVec3 u = d * inv;
    if (dist < m_view->SettingValue(1101) || dist > m_view->SettingValue(1102)) continue;
    const float cosine = u.x * g.direction.x + u.y * g.direction.y + u.z * g.direction.z;
    if (cosine <= 0.0f) continue;
    const float alpha = cosine >= 1.0f ? 0.0f : BrelMath::Acos(cosine);
    const float k = alpha * (u.z * g.direction.x - u.x * g.direction.z);
    if (k >= m_view->SettingValue(1103) && k <= m_view->SettingValue(1104)) return true;
  }
  return false;
}

bool CShootingHint::Update(float dt, bool force, bool recurse) {
  EnableRender(InZone());
  return CThrottledEffectNode::Update(dt, force, recurse);
}
