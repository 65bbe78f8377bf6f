/*
 * Lays out the match HUD on two 2D views and refreshes it from the match view it is given. The
 * constructor decides by mode kind, replay flag and own team which elements exist, so several
 * members may be null. Each Update first collects the screen boxes of the shown plates, then
 * updates the views, so the ball pointer and the figures' names work with current boxes. The same
 * boxes decide where the notice bar and the screenshot line go.
 */
#include "gui/hud/MatchHud.h"

#include <algorithm>

CMatchHud::CMatchHud(Brel2DView* hudView, Brel2DView* firstView, const IHudMatchView* view)
    : m_hudView(hudView), m_firstView(firstView), m_view(view) {
  const int kind = view->ModeKind();
  const bool replay = view->IsReplay();
  const bool scoreShown = kind == 1 || kind == 4;
  for (int t = 0; t < 2; ++t) {
    m_counter[t] = new CTeamQiCounter(hudView, "256psd03.png", t, brelhud::kTopCentre, 0.0f, view);
    // The counters are built in every mode and only hidden here, because OnGoal and
    // ScoreDifference use them without a null test.
    if (!scoreShown) {
      m_counter[t]->EnableRender(false);
      m_counter[t]->EnableUpdate(false);
    }
  }
  m_node = new CHudNode(hudView, "hud");
  if (scoreShown) {
    m_scorePlate = new CHudRect("score", "256psd01.png", brelhud::kTopCentre, 0.0f);
    m_scorePlate->SetXY(-33, -11, 35, -79);
    brelhud::SetCell(*m_scorePlate, {166, 0, 234, 68});
    m_node->AddElement(m_scorePlate);
    m_clock = new CMatchClock(firstView, "clock", "256psd01.png", brelhud::kTopLeft, 0.0f, view);
  }
  // Without an own player the team is -1, which outside the mission means no corner plate or
  // minimap, and the kick gauge of side 0.
  const int team = view->HasSelf() ? view->SelfTeam() : -1;
  const bool mission = kind == 3;
  if (mission || !replay) {
    m_fury = new CFuryBar("fury_bg", "256psd02.png", brelhud::kBottomRight, 0.0f, view);
    if (mission || team == 0 || team == 1) {
      m_corner = new CHudNode(nullptr, "corner");
      const char* tex = mission || team == 0 ? "new_blue.png" : "256psd02.png";
      auto* a = new CHudRect("1", tex, brelhud::kBottomRight, 0.0f);
      a->SetXY(-274, 114, -180, 3);
      brelhud::SetCell(*a, {0, 143, 94, 254});
      auto* b = new CHudRect("2", tex, brelhud::kBottomRight, 0.0f);
      b->SetXY(-180, 145, -3, 3);
      brelhud::SetCell(*b, {0, 0, 177, 142});
      m_corner->AddElement(a);
      m_corner->AddElement(b);
      // The minimap in the plate's pitch, over the plate's picture.
      m_minimap = new CMiniMap(tex, brelhud::kBottomRight, view);
      m_corner->AddElement(m_minimap);
    }
    m_kick = new CKickGauge(hudView, "KickGauge.png", team == 1 ? 1 : 0, brelhud::kBottomCentre, view);
    m_camera = new CCameraTypeIndicator("256psd02.png", brelhud::kBottomRight, 0.0f, view);
    // The mission adds them in this order; the other modes as built.
    m_node->AddElement(m_fury);
    if (m_corner) m_node->AddElement(m_corner);
    m_node->AddElement(m_kick);
    m_node->AddElement(m_camera);
  }
  if (mission) {
    // On the first view, right of the centre; hidden until a process shows it.
    m_stat = std::make_unique<CNumberSprite>(firstView, "Complete Stat", "mission_stat_number.png");
    m_stat->SetOrigin(650.0f, -30.0f);
    m_stat->SetText("");
    m_stat->Show(false);
  }
  m_pointer = new CBallPointer(hudView, "KickGauge.png", view);
  m_plates.reserve(64);
  m_labelPlates.reserve(64);
  // The pointer keeps the address of this vector, so the list must be refilled in place and stay a
  // member.
  m_pointer->SetPlates(&m_plates);
  m_hint = new CShootingHint(hudView, "eff_coach_shooting", view);
}

// The views own every node; the mode tears them down.
CMatchHud::~CMatchHud() = default;

void CMatchHud::Update(float dt) {
  const int kind = m_view->ModeKind();
  if (kind == 1 || kind == 4)
    for (int t = 0; t < 2; ++t) m_counter[t]->SetPossession(m_view->BallHolderTeam() == t);
  if (m_stat) UpdateMissionStat();
  // Has to come before the views update, or the pointer and the names would use the boxes of the
  // frame before.
  GatherPlates();
  if (m_hudView) m_hudView->Update(dt, false, true);
  if (m_firstView) m_firstView->Update(dt, false, true);
}

void CMatchHud::GatherPlates() {
  // Starts the list afresh with the panels' boxes; hidden HUD elements add none.
  m_plates.assign(m_panelPlates.begin(), m_panelPlates.end());
  for (int t = 0; t < 2; ++t)
    if (m_counter[t] && m_counter[t]->IsRender()) AddPlates(*m_counter[t], m_counter[t]->GetMatrix());
  if (m_node && m_node->IsRender()) AddPlates(*m_node, m_node->GetMatrix());
  if (m_clock && m_clock->IsRender()) AddPlates(*m_clock, m_clock->GetMatrix());
  // The figures' names hang under the HUD view: none is drawn on a plate.
  if (m_hudView) {
    m_labelPlates.clear();
    for (const SHudBox& b : m_plates) m_labelPlates.push_back({b.left, b.top, b.right, b.bottom});
    // Nor on the notice bar or the screenshot line while they show: a
    // far figure's name would stand half under the bar's words.
    const int lines = GuiServices().NoticeLinesShown ? GuiServices().NoticeLinesShown() : 0;
    if (lines != 0) {
      // NoticePlace reads the plates gathered above, so it can only be asked now. Its rows count
      // downwards and are negated for the boxes, whose y points up.
      const SNoticePlace p = NoticePlace();
      if (lines & 1) m_labelPlates.push_back({p.barLeft, -p.barTop, brelhud::Screen().width, -p.barTop - kNoticeBarRows});
      if (lines & 2)
        m_labelPlates.push_back({p.shotLeft, -p.shotTop, p.shotLeft + kShotLineWidth, -p.shotTop - kShotLineRows});
    }
    m_hudView->SetLabelPlates(m_labelPlates);
  }
}

SNoticePlace CMatchHud::NoticePlace() const {
  SNoticePlace place;
  const float w = brelhud::Screen().width;
  // Rows from the top: a plate's box has y upwards, 0 at the top edge.
  float under = 0.0f;
  // Finds the lowest edge among plates that start in the bar's top rows and cross the middle
  // third. On a width of 1024 that is about x 341 to 683; a plate ending at y -79 gives 79. With
  // no such plate the default place is returned.
  for (const SHudBox& b : m_plates)
    if (b.top >= -kNoticeBarRows && b.left < w * 2.0f / 3.0f && b.right > w / 3.0f) under = std::max(under, -b.bottom);
  if (under <= 0.0f) return place;
  place.barTop = under + kNoticeGap;
  const float barBottom = place.barTop + kNoticeBarRows;
  float left = 0.0f;
  // Plates wholly in the left third that share rows with the lowered bar push its start to the
  // right of the widest one.
  for (const SHudBox& b : m_plates)
    if (b.right < w / 3.0f && -b.top < barBottom && -b.bottom > place.barTop) left = std::max(left, b.right);
  place.barLeft = left > 0.0f ? left + kNoticeGap : 0.0f;
  place.shotLeft = place.barLeft;
  place.shotTop = barBottom + kNoticeGap;
  return place;
}

namespace {
// A shown rectangle's corners about its alignment's anchor (3 * column + row).
void AddRectBox(const Brel2DRect& rect, const BrelMat4& m, std::vector<SHudBox>& out) {
  // An empty cell draws nothing and so covers nothing.
  if (brelhud::GetCell(rect).IsEmpty()) return;
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  const int a = rect.GetAlignment() >= 0 && rect.GetAlignment() <= 8 ? rect.GetAlignment() : 0;
  // Alignment 7 gives column 2 and row 1, an anchor at the right edge and half way down. Values
  // outside 0 to 8 count as 0, the top left corner.
  const float ax = static_cast<float>(a / 3) * w * 0.5f, ay = -static_cast<float>(a % 3) * h * 0.5f;
  const SHudBox b = SHudBox::Around(m, rect.GetXY(), ax, ay);
  if (b.right > b.left && b.top > b.bottom) out.push_back(b);
}
}  // namespace

// The pointer is named as the node to skip, so its own picture does not count as a plate.
void CMatchHud::AddPlates(const BrelHierarchy& node, const BrelMat4& world) { AddBoxes(node, world, m_pointer, m_plates); }

std::vector<SHudBox> CMatchHud::BoxesOf(const BrelNode& element) {
  std::vector<SHudBox> out;
  if (!element.IsRender()) return out;
  const BrelHierarchy* parent = element.GetParent();
  const BrelNode* p = parent ? parent->AsNode() : nullptr;
  // An element under the HUD node stands where that node puts it.
  const BrelMat4 world = p ? element.GetMatrix() * p->GetMatrix() : element.GetMatrix();
  // AddBoxes looks only at children, so the element's own rectangle is added first.
  if (const auto* rect = dynamic_cast<const Brel2DRect*>(&element)) AddRectBox(*rect, world, out);
  AddBoxes(element, world, nullptr, out);
  return out;
}

void CMatchHud::AddBoxes(const BrelHierarchy& node, const BrelMat4& world, const BrelHierarchy* skip,
                         std::vector<SHudBox>& out) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    const BrelHierarchy* c = node.GetChild(i);
    const auto* r = dynamic_cast<const BrelRenderable*>(c);
    // A hidden child is passed over with everything below it.
    if (!c || c == skip || (r && !r->IsRender())) continue;
    const BrelNode* n = c->AsNode();
    // A child that is no node has no matrix of its own and hands its parent's on to its children.
    const BrelMat4 m = n ? n->GetMatrix() * world : world;
    if (const auto* rect = dynamic_cast<const Brel2DRect*>(c)) AddRectBox(*rect, m, out);
    AddBoxes(*c, m, skip, out);
  }
}

// The digits are laid out again only when the counter changes.
void CMatchHud::UpdateMissionStat() {
  SHudCounter c;
  const bool shown = m_view->MissionCounter(c);
  bool relaid = false;
  // Laid out when the counter appears or its content differs from the last one laid out; while it
  // is hidden the old text stays.
  if (shown && (!m_statShown || !(c == m_statShows))) {
    if (c.text)
      m_stat->SetText(c.label);
    else
      m_stat->SetFraction(c.value, c.of);
    m_statShows = c;
    relaid = true;
  }
  if (relaid || shown != m_statShown) m_stat->Show(shown);
  m_statShown = shown;
}

void CMatchHud::OnGoal(int team) {
  if (team == 0 || team == 1) m_counter[team]->Increment();
}

void CMatchHud::EnableIndicator(int index, bool on) {
  // An element this mode did not build is null, and the call then changes nothing.
  BrelNode* n = nullptr;
  switch (index) {
    case kKickGauge: n = m_kick; break;
    case kFuryGauge: n = m_fury; break;
    case kCornerPlate: n = m_corner; break;
    case kCameraIndicator: n = m_camera; break;
    default: return;
  }
  if (n) n->EnableRender(on);
}

bool CMatchHud::CornerPlateHolds(int32_t x, int32_t y, int32_t width, int32_t height) const {
  if (m_corner == nullptr || !m_corner->IsRender()) return false;
  // The plate's two pieces, as built: from the bottom-right corner, the
  // wing 274..180 left and 114..3 up, the main plate 180..3 left and 145..3 up.
  const int32_t left = width - x, up = height - y;
  return (left <= 274 && left >= 180 && up <= 114 && up >= 3) || (left <= 180 && left >= 3 && up <= 145 && up >= 3);
}

// Stops the elements under the HUD node; the clock and the score counters are not among them.
void CMatchHud::Freeze() { m_node->EnableUpdate(false); }

int32_t CMatchHud::ScoreDifference() const {
  // Both counts are made signed before subtracting, so 1 to 3 gives -2.
  return static_cast<int32_t>(m_counter[0]->Count()) - static_cast<int32_t>(m_counter[1]->Count());
}
