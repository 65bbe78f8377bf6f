#pragma once
// The HUD of one match, composed by the game-mode kind: the team counters,
// the HUD node with its score plate and indicators, the clock, the ball
// pointer and the shooting hint, under the match's two 2D views. Built
// once after the world, torn down with the views.
#include <cstdint>
#include <memory>

#include "Engine/scene/Brel2DView.h"
#include "gui/GuiServices.h"
#include "gui/hud/HudElements.h"

class CMatchHud {
 public:
  enum EIndicator { kKickGauge = 0, kFuryGauge = 1, kCornerPlate = 2, kCameraIndicator = 3 };

  // Builds the HUD for the view's mode kind and replay flag.
  CMatchHud(Brel2DView* hudView, Brel2DView* firstView, const IHudMatchView* view);
  ~CMatchHud();
  CMatchHud(const CMatchHud&) = delete;
  CMatchHud& operator=(const CMatchHud&) = delete;

  // One frame: possession marks (match and quest), then the views' update.
  void Update(float dt);
  // A goal of a team: that counter goes up.
  void OnGoal(int team);
  // Rendering of indicator 0..3 on or off (others and unbuilt ones ignored).
  void EnableIndicator(int index, bool on);
  // The match has ended: the widgets of the HUD node freeze.
  void Freeze();
  int32_t ScoreDifference() const;

  CTeamQiCounter* Counter(int team) const { return m_counter[team & 1]; }
  CHudNode* Node() const { return m_node; }
  CHudRect* ScorePlate() const { return m_scorePlate; }
  CMatchClock* Clock() const { return m_clock; }
  CFuryBar* Fury() const { return m_fury; }
  CHudNode* CornerPlate() const { return m_corner; }
  // Whether the shown corner plate (the minimap's) covers the screen point
  // (x, y from the top left of a width x height screen): a click there is
  // the plate's, not the pitch's under it.
  bool CornerPlateHolds(int32_t x, int32_t y, int32_t width, int32_t height) const;
  CMiniMap* MiniMap() const { return m_minimap; }
  CKickGauge* Kick() const { return m_kick; }
  CCameraTypeIndicator* Camera() const { return m_camera; }
  CBallPointer* Pointer() const { return m_pointer; }
  CShootingHint* Hint() const { return m_hint; }
  // The plates the ball pointer keeps clear of: every shown picture of the
  // HUD's own pieces and the boxes the owner gives of the bars it shows
  // over the match (the in-match screens' slots), in the HUD view's units;
  // gathered again each update. They are the HUD view's label plates too:
  // no figure's name is drawn on one.
  void SetPanelPlates(const std::vector<SHudBox>& boxes) { m_panelPlates = boxes; }
  const std::vector<SHudBox>& Plates() const { return m_plates; }
  // The shown pictures of one of the HUD's elements (a counter, the clock,
  // a gauge, the corner plate), in the HUD view's units; none when the
  // element is not rendered.
  static std::vector<SHudBox> BoxesOf(const BrelNode& element);
  // Where the notice bar and the screenshot line stand clear of the plates
  // gathered at the last update: under those that hang from the top over
  // the screen's middle (the score plate and the team counters), right of
  // those at the left that reach down into the bar's rows (the clock), the
  // screenshot line under the bar from its left end. Without such plates
  // both keep the menus' place.
  SNoticePlace NoticePlace() const;
  static constexpr float kNoticeBarRows = 27.0f, kNoticeGap = 4.0f;
  // The screenshot line's plate under the bar.
  static constexpr float kShotLineWidth = 400.0f, kShotLineRows = 25.0f;
  // The mission's process counter ("Complete Stat"), null in other modes.
  CNumberSprite* MissionStat() const { return m_stat.get(); }
  bool MissionStatShown() const { return m_statShown; }

 private:
  Brel2DView* m_hudView;
  Brel2DView* m_firstView;
  const IHudMatchView* m_view;
  CTeamQiCounter* m_counter[2] = {nullptr, nullptr};
  CHudNode* m_node = nullptr;
  CHudRect* m_scorePlate = nullptr;
  CMatchClock* m_clock = nullptr;
  CFuryBar* m_fury = nullptr;
  CHudNode* m_corner = nullptr;
  CMiniMap* m_minimap = nullptr;
  CKickGauge* m_kick = nullptr;
  CCameraTypeIndicator* m_camera = nullptr;
  CBallPointer* m_pointer = nullptr;
  CShootingHint* m_hint = nullptr;
  void UpdateMissionStat();
  void GatherPlates();
  void AddPlates(const BrelHierarchy& node, const BrelMat4& world);
  static void AddBoxes(const BrelHierarchy& node, const BrelMat4& world, const BrelHierarchy* skip,
                       std::vector<SHudBox>& out);
  std::vector<SHudBox> m_plates, m_panelPlates;
  std::vector<Brel2DView::SBox> m_labelPlates;
  std::unique_ptr<CNumberSprite> m_stat;  // its cells belong to the first view
  SHudCounter m_statShows;
  bool m_statShown = false;
};
