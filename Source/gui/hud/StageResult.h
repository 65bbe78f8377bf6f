#pragma once
// The result screen of a normal match ("gui_result"): the podium of the
// players and the 2D panels that slide in and out one after another (the
// result, the four awards, the local ranking with its experience gauge,
// the level-up), while the local player's star points are counted up piece
// by piece. The loading state's script paces it: every code it does not
// run itself comes here, and the screen reports when the code has settled.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actor/TeamKit.h"
#include "gui/GuiCharacter.h"
#include "gui/room/PlayerNamePlate.h"
#include "gui/Stage.h"
#include "gui/hud/ResultData.h"

class BrelModelNode;
class CTrackedEffectNode;

class IResultHost {
 public:
  virtual ~IResultHost() = default;
  virtual int ScriptCode() const = 0;
  virtual void NextScriptStep() = 0;
  virtual std::u16string Text(int32_t id) const { (void)id; return {}; }
  virtual int32_t LevelByExp(int32_t exp) const { (void)exp; return 1; }
  virtual void ExpRange(int32_t level, int32_t& low, int32_t& high) const {
    low = (level - 1) * 100;
    high = level * 100;
  }
  virtual int32_t CharacterExperience() const { return 0; }
  // The image name of the rank icon of a level ("" none).
  virtual std::string RankIcon(int32_t level) const { (void)level; return {}; }
  virtual void PlayMusic(const char* name) { (void)name; }
  virtual void PlayBoardSound() {}
  // The folder of a map's preview models ("" none).
  virtual std::string MapPreviewFolder(int32_t mapId) const { (void)mapId; return {}; }
  // The person goes on: the rest of the screen is passed over.
  virtual void Continue() {}
  // The script's codes from the current one to its end (empty: none).
  virtual std::vector<int> CodesAhead() const { return {}; }
  // Seconds the loading state's own wait at the current code has still to
  // run (0: none).
  virtual float WaitLeft() const { return 0.0f; }
};

// The podium's reactions, slot by slot: the animation entry played, the
// face frame and where the character stands.
struct SPodiumSlot {
  bool present = false;
  int32_t animation = -1;
  int32_t face = 0;
  bool forward = false;  // moved under "player_result_node"
  AppearanceSlots look{};  // the figure's twelve ids, in the side's kit
};

class CStageResult : public CStage {
 public:
  CStageResult(IResultHost& host, const SResultInputs& inputs);
  ~CStageResult() override;
  const char* GetName() override { return "gui_result"; }
  const char* GetLayoutFile() override;
  // The podium scene: the nodes the figures stand on (part 0).
  const char* GetSceneFile() override;
  void Init() override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override;
  // The Continue button (left button only).
  bool OnContinue(const BRELGUI::CEventArgs& a);
  // The time left before the screen goes back by itself, in whole seconds
  // at the program's 30 frames a second (rounded up; -1 once the person
  // went on), and its text redrawn; every frame, the loading state's own
  // codes included.
  int ShowTimeLeft();
  static constexpr int kFramesPerSecond = 30;

  const SResultModel& Model() const { return m_model; }
  const std::vector<SAnimEntry>& Animations() const { return m_anims; }
  // Idles, the heading moves and the award poses, by id.
  static std::vector<SAnimEntry> AnimationTable();
  const SPodiumSlot& Podium(int slot) const { return m_podium[static_cast<size_t>(slot & 7) % 6]; }
  // The menu character standing on a slot (null: none built).
  const CGuiCharacter* Figure(int slot) const { return slot >= 0 && slot < 6 ? m_figures[slot].get() : nullptr; }
  // The name plate over a slot's figure (null: none).
  const CPlayerNamePlate* Plate(int slot) const { return slot >= 0 && slot < 6 ? m_plates[slot].get() : nullptr; }
  // The effects of the last celebration ("eff_lihua", "eff_Position_Bonus").
  const std::vector<std::string>& Effects() const { return m_effects; }
  // Where they hang in the podium scene (null: not placed).
  const CTrackedEffectNode* CelebrationEffect() const { return m_pCelebration; }
  const CTrackedEffectNode* BonusEffect() const { return m_pBonus; }
  int32_t StarPointsBefore() const { return m_before; }
  int32_t ExperienceShown() const { return m_expShown; }
  bool LevelUp() const { return m_levelUp; }
  float RingTarget() const { return m_ringTarget; }
  // The ring's picture: frame 0 empty to the last one a full lap.
  static constexpr int kRingFrames = 21;
  int RingFrame() const;
  // The played map's preview behind the podium: the five models of its
  // preview folder under the scene's l_node, m_node and r_node (none when
  // the map has no folder); with `deleteOnly` the models and their
  // resource group only go.
  void BuildMapPreview(bool deleteOnly);
  static constexpr int kPreviewModels = 5;
  // The preview model built for part i (0 to 4; null: none).
  const BrelModelNode* PreviewModel(int i) const {
    return i >= 0 && i < kPreviewModels ? m_previews[static_cast<size_t>(i)] : nullptr;
  }

 private:
  void RunCode(int code, bool first);
  bool Settled();
  void SlideIn(const char* panel);
  void SlideOut(const char* panel);
  bool StepSlide();
  bool StepBadges();
  bool StepRing();
  void ShowRing();
  // The badge of one piece of the star points gained, the caption naming
  // the piece: the pieces shown one after another add up to the gain.
  void StarBadge(int32_t value, const char* caption);
  void StatusBadge(int icon, int32_t value);
  void SpBadges(int32_t a, const char* aImage, int32_t b, const char* bImage);
  void HideBadges();
  // Hides an award value row; the rows still shown stand one under
  // another from the first row's place: a row gone leaves no gap.
  void HideAwardRow(int row);
  // Skip: every page still to come is passed over, the screen stands as
  // at its end.
  void PassOverPages();
  void AddStars(int32_t n);
  // The star points the ring stands for, as a number beside it.
  void ShowStarCount();
  // The person's own counters of the result, shown from the start.
  void ShowOwnCounters();
  // The line naming the person's side and its outcome (margin: own goals
  // less the other side's).
  void ShowOwnSide(int32_t margin);
  void DrawExperience();
  // Frames a code still takes: the current one from where it stands, a
  // later one as it runs from its start.
  int FramesLeftOfCurrent(int code) const;
  int FramesOfCode(int code) const;
  // The top level: its gain shows as 0 and its rate as "MAX". A level
  // below it is never the top, even the last of a shorter table.
  static constexpr int32_t kTopLevel = 50;
  bool TopLevel(int32_t level) const;
  // Podium reactions.
  void LookUp();
  void Outcome();
  void Celebrate(int award);
  void CelebrateLocal();
  // The figures play what the podium slots say, under their scene nodes.
  void ApplyPodium();
  // The celebration's effects under the winner's scene nodes, anew when
  // they change.
  void PlaceEffects();
  void DeleteEffects();

  IResultHost& m_host;
  CMemberEventFunctor<CStageResult> m_fnContinue;
  bool m_continued = false;
  SResultInputs m_inputs;
  SResultModel m_model;
  std::vector<SAnimEntry> m_anims;
  SPodiumSlot m_podium[6];
  std::unique_ptr<CGuiCharacter> m_figures[6];
  // The match's kits: each side stands on the podium in the kit it played in.
  CTeamKits m_kits;
  std::unique_ptr<CPlayerNamePlate> m_plates[6];
  std::vector<std::string> m_effects;
  std::vector<std::string> m_placedEffects;
  CTrackedEffectNode* m_pCelebration = nullptr;  // "eff_lihua" under "player_result_node"
  CTrackedEffectNode* m_pBonus = nullptr;        // "eff_Position_Bonus" under "player_result_effect_node"
  std::array<BrelModelNode*, kPreviewModels> m_previews{};
  int32_t m_before = 0;
  int32_t m_expAfter = 0, m_expShown = 0;
  bool m_levelUp = false, m_expAnim = false;
  // Slide.
  std::string m_slideWidget;
  float m_slideTarget = 0.0f, m_slideX = -1.0f;
  bool m_stepOnce = false;
  int m_lastCode = -1;
  // Badges.
  bool m_starShown = false, m_starDrawn = false;
  int32_t m_starValue = 0;
  const char* m_starCaption = "";
  bool m_statusShown = false, m_statusDrawn = false;
  int m_statusIcon = 0;
  int32_t m_statusValue = 0;
  int m_hold = 0;
  // Star ring (animation time units; the length is one lap).
  float m_ringLength = 30000.0f;
  float m_ringTime = 0.0f, m_ringTarget = 0.0f;
  int m_ringFrame = -1;
  int m_timeLeft = -1;  // last shown (it only counts down)
  // The award value rows' places in the layout, top to bottom.
  float m_awardRowY[4] = {};
  bool m_awardRowShown[4] = {};
};
