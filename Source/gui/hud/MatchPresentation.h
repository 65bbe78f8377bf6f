#pragma once
// The presentation of a running match in the program: the HUD in two 2D
// views, the in-match screens with their input, and each field player's
// display parts. One frame task follows the running game mode: when a
// match becomes active it builds everything, every game frame it reads the
// match world, and when the match ends it tears it all down. It only reads
// the world; nothing it does is part of the simulation.
#include <array>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelTask.h"
#include "Engine/scene/Brel2DView.h"
#include "present/BallPresentation.h"
#include "present/KeeperPresentation.h"
#include "present/PlayerPresentation.h"
#include "common/Singleton.h"
#include "gui/community/ChatPanelServices.h"
#include "gui/hud/InMatchPanels.h"
#include "gui/hud/LoadingScreen.h"
#include "gui/hud/MatchHud.h"
#include "gui/hud/ResultEffectNode.h"
#include "gui/hud/ResultScreenDriver.h"
#include "game/MatchSound.h"

class CChatBubble;
// The words of the match's screen announcement an effect carries (from the
// string table) and the line they stand on (0 through its centre, -1 one
// text height above); false for an effect that announces nothing.
bool MatchAnnouncement(const std::string& effect, std::u16string& words, int& line);
class CGameCamera;
class CGameMap;
class CGameModeBase;
class CMatchPresentation;
extern CMatchPresentation* g_pMatchPresentation;

// The HUD's reading of a game mode.
class CModeHudView : public IHudMatchView {
 public:
  explicit CModeHudView(CGameModeBase& mode);
  // Moves the ball's stand-in node to the ball (once per frame).
  void Refresh();
  int ModeKind() const override;
  bool IsReplay() const override;
  int32_t Fps() const override;
  bool MatchRunning() const override;
  int32_t ModeState() const override;
  int32_t PeriodFrames() const override;
  int32_t BreakFrames() const override;
  int32_t TotalFrames() const override;
  bool HasHalfTime() const override;
  uint32_t MatchFrame() const override;
  int32_t Goals(int team) const override;
  bool HasSelf() const override;
  int32_t SelfTeam() const override;
  float SelfFury() const override;
  float FuryMax() const override;
  float SelfKickPower() const override;
  float SelfKickMax() const override;
  bool SelfHoldsBall() const override;
  BrelVec3 SelfPosition() const override;
  const BrelNode* BallNode() const override;
  int32_t BallHolderTeam() const override;
  bool HasCamera() const override;
  int32_t CameraKind() const override;
  bool CameraAutoFocus() const override;
  int32_t CameraTargetState() const override;
  uint32_t CameraNameAsked() const override;
  int32_t GameTypeCode() const override;
  std::vector<SHudGoal> MapGoals() const override;
  void MiniMapMarks(std::vector<SHudMark>& out) const override;
  float SettingValue(int32_t id) const override;
  bool MissionCounter(SHudCounter& out) const override;

 private:
  CGameModeBase& m_mode;
  BrelNode m_ball{"HudBall"};
  bool m_hasBall = false;
};

class CMatchPresentation : public BREL_CTask, public CSingleton<CMatchPresentation>, public IMatchChatBubbles {
 public:
  // The period count's digits under the clock, rows from the screen's top
  // (the clock's dial ends at 131): the panels that slide in at the left
  // stand below them.
  static constexpr float kPeriodCountTop = 133.0f, kPeriodCountBottom = 173.0f;
  // The dark plate under the count and its caption (left, top, right,
  // bottom, rows from the top): the two digits (12 .. 89) and the longest
  // caption to their right, clear of the clock's dial above.
  static constexpr float kPeriodCountPlate[4] = {6.0f, kPeriodCountTop - 2.0f, 236.0f, kPeriodCountBottom + 3.0f};
  // The count reads as its words and then the seconds: the caption from
  // the plate's left, the digits (39 px a digit) a gap after its width.
  static constexpr float kPeriodCountLeft = 12.0f, kPeriodCountCaptionSize = 18.0f;
  static constexpr float kPeriodCountDigitStep = 39.0f, kPeriodCountGap = 8.0f;
  static float PeriodCountDigitsLeft(float captionWidth) {
    return kPeriodCountLeft + (captionWidth > 0.0f ? captionWidth + kPeriodCountGap : 0.0f);
  }
  CMatchPresentation();
  ~CMatchPresentation() override;
  int Execute() override;

  // Follows a mode (tests and the frame task): Begin when a match starts,
  // Frame every game frame, End when it stops.
  void Begin(CGameModeBase& mode);
  void Frame();
  // After each game step: the players' and keepers' labels and rings moved
  // to where their figures now stand, so a frame of several steps (a
  // replay at speed) draws them under the figures, not where the frame
  // before left them.
  void FollowFigures();
  void End();
  bool Running() const { return m_mode != nullptr; }

  CMatchHud* Hud() const { return m_hud.get(); }
  CInMatchPanels* Panels() const { return m_panels.get(); }
  // The services the in-match screens use (null between matches).
  IInMatchHost* Host() const;
  // A console line of what the shown match's view holds (a picture's
  // record): the camera (kind, target state, auto or fixed focus), the
  // own player, the ball and each field player and keeper with his team,
  // as the fractions of the view their points lie at and whether they are
  // in it ("match view: camera 0 1 fixed; own 0.512 0.431 in; ball ...;
  // figure 3 1 <body x y> <head x y> in; ...; keeper 1 0 ...; in front of
  // own: stand1 faded; frame 412;"): a camera's occluder between it and
  // the own player or the ball, and whether it is faded, then the match
  // step shown. The camera's place follows its kind ("eye -12.30 8.45
  // 0.00;"); a camera standing in a stand or a figure names it
  // ("camera inside stand2;", "camera inside figure 3;").
  void NoteView() const;
  // Console lines of the HUD a picture shows, in the HUD screen's units
  // (left, top, right, bottom; y down from the top edge): each element's
  // box ("match hud: elements clock 3.0 3.0 166.0 131.0; ..."), the
  // pictures names are kept off ("match hud: pieces ..."), and the names
  // the last frame drew ("match hud: labels solid 300.0 80.0 371.2 100.0
  // Striker; faded ...").
  void NoteHud() const;
  // YB_VIEW_RECORD_STEPS=N: the same record every N match steps of play,
  // with or without a picture (a run without a window saves none), so a
  // job can tell what each camera showed.
  void NoteViewEverySteps();
  CResultScreenDriver& Result() { return m_result; }
  Brel2DView* HudView() { return &m_hudView; }
  // The attack arrow standing on the pitch (null: none).
  const BrelEffectNode* AttackArrow() const { return m_attackArrow; }
  // The pass combo's label and the number of its count in the HUD corner
  // (null before the first combo; the number null while none counts).
  const BrelEffectNode* ComboLabel() const { return m_comboLabel; }
  const BrelEffectNode* ComboNumber() const { return m_comboNumber; }
  // The effects of a mission's or a quest's result, under the HUD view.
  const CResultEffectNode& ResultEffects() const { return m_resultEffects; }
  // An in-match chat line in a balloon over the player's character, in
  // the HUD view; null when no match runs or no player has that id.
  CChatBubble* AddChatBubble(int32_t playerId, const std::u16string& text);
  // A player's words in his speech bubble over his name, replacing what it
  // held, for `frames` presentation frames; false when no match runs or no
  // player has that id.
  bool SayOver(int32_t playerId, const std::u16string& text, int32_t frames);
  int32_t Fps() const;
  // A chat line of the match over its sender (the chat panel's bubbles).
  void ShowChatBubble(int32_t playerId, const std::u16string& text) override { AddChatBubble(playerId, text); }
  const CBallPresentation* BallPart() const { return m_ball.get(); }
  // The shown map's node (its collision is what the cursor picks on); null
  // between matches and in missions.
  CGameMap* MapNode() const { return m_pMapNode; }
  // Where the presentation's sounds go (the sound manager unless set).
  void SetSoundSink(MatchSoundSink sink) { m_sound = std::move(sink); }
  // Where the music the match switches to goes (the sound manager's BGM
  // unless set).
  void SetMusicSink(std::function<void(const char* name)> sink) { m_music = std::move(sink); }
  // Whether match input may reach the world (the screens clear it).
  bool WorldInput() const { return m_worldInput; }
  void SetWorldInput(bool on) { m_worldInput = on; }

 private:
  // The tests read the players' and keepers' parts in place.
  friend struct CMatchPresentationTestAccess;
  class CHost;
  class CReplayPrompt;
  class CInput : public BREL_COnBasicEvent {
   public:
    explicit CInput(CMatchPresentation& owner) : BREL_COnBasicEvent(0, "MatchPresentationInput"), m_owner(owner) {}
    int OnKeyboardKeyUp(const BREL_UEvent& e) override;
    int OnKeyboardKeyDown(const BREL_UEvent& e) override;
    int OnJoystickKeyUp(const BREL_UEvent& e) override;
    int OnJoystickKeyDown(const BREL_UEvent& e) override;
    int OnMouseDragStart(const BREL_UEvent& e) override;
    int OnMouseDragMove(const BREL_UEvent& e) override;
    int OnMouseDragEnd(const BREL_UEvent& e) override;
    int OnMouseWheelRoll(const BREL_UEvent& e) override;
    int OnMouseMove(const BREL_UEvent& e) override;
    int OnMouseClick(const BREL_UEvent& e) override;

   private:
    CInMatchPanels* Panels() const { return m_owner.m_panels.get(); }
    CMatchPresentation& m_owner;
  };
  void BuildPitch(CGameModeBase& mode);
  void UpdatePlayers();
  // The second half's banner and 3-2-1 count on the HUD, the own team's
  // attack arrow of the period on the pitch.
  void ShowSecondHalf();
  void ShowReplayEnd();
  void ShowAttackArrow(const char* period);
  void RemoveAttackArrow();
  // The main task's pass combo: at each new pass a burst, the combo sound
  // and the count's number beside the label; both fade out over the last
  // two of the combo's seven seconds and go when it ends.
  void UpdateCombo();
  void RemoveComboNumber();
  void UpdateBallAndKeepers();
  // Whether the own player's carried items differ from the last seen ones
  // (which then take their place).
  bool SelfItemsChanged();
  void UpdateStatistics();
  // The mode's end notices in the message box: the lost connection
  // (purpose 1, its OK quits), another player gone with the seconds left
  // (2), removed from the room or the own quit (3).
  void UpdateNotice();
  // The sync worker's missing inputs: a player whose frames stay missing
  // for more than 45 frames is named in the lag notice (purpose 0).
  void UpdateLagNotice();
  // The own player frozen in an ice block (his body action "Ice"): the
  // notice bar says so as the block closes round him, since his clicks and
  // keys then do nothing until it melts or a rush breaks it.
  void UpdateFrozenNotice();
  // A mission's team mate waits for the person's pass where he stands and
  // nothing brings a ball that stopped short back to him: the notice bar
  // tells the person, once per such pass, to fetch it.
  void UpdateShortPassNotice();
  int32_t SlotOfPlayer(int32_t playerId) const;
  // What the match's flow shows on the screen: the first kick-off's half
  // and count effects, the fade covers of half time and of the end, the
  // period countdown's digits and the half-time rest effect.
  void UpdateFlowShow();
  // The camera's name (or what it now watches) for a moment over the upper
  // middle when the person changes it with the camera keys: the side,
  // tracking and follow cameras and their focus; none for the cameras
  // the match itself shows (the goal's, the top view, edge scrolling).
  void UpdateCameraCaption();
  void UpdateMissionClock();
  // The effect nodes of the mission process set up last (its Effect
  // records: start rings, target boxes) on the mission's map, until the
  // next process or the way back to the coach.
  void UpdateMissionEffects();
  void RemoveMissionEffects();
  // The boxes of the in-match bars shown now, for the HUD's ball pointer
  // to keep clear of.
  void GatherBarPlates();
  std::vector<SHudBox> m_barPlates;
  std::vector<const char*> m_barNames;  // each bar plate's widget
  // The panels of the mission record's StageID list (the special-action
  // and item bars among them) stand while the process's HUD shows and go
  // with it: the person's Z/X/C/V and item keys reach them only then.
  void UpdateMissionPanels();
  // The HUD indicators (kick gauge 0, fury 1, corner plate 2, camera 3)
  // the running process's mission record names; the others hidden.
  void ShowMissionIndicators(const std::vector<int32_t>& ids);
  // The own side's result effect, when the server's result of a normal
  // match comes.
  void ShowMatchResult();
  BrelEffectNode* ScreenEffect(const char* name, float strength, bool oneShot);
  // A half's name and the kick-off count, at kKickOffHeight of the screen
  // from its top. They follow the kick-off's wait, not their own clock: the
  // count says the whole seconds the wait has left in match frames, however
  // slowly the window draws them, and both go when the wait ends.
  void KickOffEffect(const char* name);
  void FollowKickOffWait();
  static constexpr float kKickOffHeight = 0.27f;
  // Over half time's fade cover (850): the second half's kick-off begins
  // under its black.
  static constexpr int kKickOffLayer = 852;
  // How far the half's name plate reaches above the count's middle, in HUD
  // units.
  static constexpr float kKickOffReach = 84.0f;
  // The mode's cameras that hold the map's objects in their occluder lists:
  // the team-side, tracking, follow and scroll cameras, which fade those in
  // their way, and the goal camera, which keeps in front of them.
  static void ForEachOccludedCamera(CGameModeBase& mode, const std::function<void(CGameCamera&)>& each);

  // The render layer of the HUD's two views: over the figures' labels
  // (790), under the ball pointer (810) and the GUI's widgets (820).
  static constexpr int kHudLayer = 800;
  static constexpr int32_t kFrozenNoticeText = 3973;
 public:
  // The camera caption's words: the side, tracking and follow cameras,
  // then watching the own player, the ball and the play; its size, its
  // top (a share of the screen's height, under the score plate and the
  // mission's clock) and how long it stays.
  static constexpr int32_t kCameraCaptionText = 4860, kFocusCaptionText = 4863, kTopCaptionText = 4920;
  static constexpr float kCameraCaptionSize = 20.0f, kCameraCaptionTop = 0.16f, kCameraCaptionSeconds = 2.0f;

 private:
  static constexpr int32_t kShortPassNoticeText = 4520;
  // The replay question's answer on the notice bar: saved, or not.
  static constexpr int32_t kReplaySavedText = 4470;
  static constexpr int32_t kReplayNotSavedText = 4471;
  CGameModeBase* m_mode = nullptr;
  Brel2DView m_hudView{"HUD_VIEW"};
  Brel2DView m_firstView{"HUD_FIRST_VIEW"};
  BrelNode m_effectRoot{"HUD_EFFECTS"};
  CResultEffectNode m_resultEffects;
  std::unique_ptr<CModeHudView> m_view;
  std::unique_ptr<CMatchHud> m_hud;
  std::unique_ptr<CHost> m_host;
  std::unique_ptr<CReplayPrompt> m_replayPrompt;
  std::unique_ptr<CInMatchPanels> m_panels;
  std::map<int32_t, std::unique_ptr<CPlayerPresentation>> m_players;
  std::map<int32_t, std::unique_ptr<CKeeperPresentation>> m_keepers;
  std::unique_ptr<CBallPresentation> m_ball;
  // Each field player's body action as last seen (the keepers' shoves).
  std::map<int32_t, const void*> m_seenBody;
  CInput m_input{*this};
  // The loading screen the loading state draws. Declared before the result
  // screen, which stands in its scene: the result is taken down first.
  CLoadingScreen m_loading;
  CResultScreenDriver m_result;
  int32_t m_score[2] = {0, 0};
  // The period last seen and the attack arrow standing until play resumes.
  int32_t m_seenPhase = 0;
  // The view record's period in steps (0: none) and the step last noted.
  uint32_t m_viewRecordSteps = 0;
  uint32_t m_viewNotedAt = 0;
  class BrelEffectNode* m_attackArrow = nullptr;
  class BrelEffectNode* m_comboLabel = nullptr;   // the HUD view owns both
  class BrelEffectNode* m_comboNumber = nullptr;
  int32_t m_comboSeen = 0;
  // Each player's statistic counters as last seen (CPlayer::EStat), by
  // player id.
  std::map<int32_t, std::array<int32_t, 8>> m_stats;
  int32_t m_lastScorer = -1, m_lastAssister = -1;
  bool m_lastOwnGoal = false;
  int32_t m_noticeShown = 0, m_noticeSeconds = -1;
  std::array<int32_t, 6> m_lagFrames{};
  bool m_lagShown = false;
  bool m_selfFrozen = false;
  int32_t m_passMate = -1;  // the mate the person's pass in flight is for
  std::vector<int32_t> m_selfItems;
  SPlayerLook m_look, m_selfLook;  // reused every frame
  bool m_worldInput = true;
  bool m_ended = false;
  bool m_replayEndShown = false;
  MatchSoundSink m_sound = SoundManagerSink();
  std::function<void(const char* name)> m_music;
  // A goal's two sounds (group, name): the fanfare and the crowd's cheer.
  static constexpr std::pair<const char*, const char*> kGoalSounds[2] = {{"system", "SYS_Ceremony"},
                                                                          {"spectator", "SPT_Crowd"}};
  static constexpr const char* kInterfaceGroup = "Interface";
  static constexpr const char* kMapGroup = "Map";
  static constexpr const char* kDefaultMapFolder = "./Resource/map/default/";
  std::string m_pitchFolder;     // the map folder whose scene is shown
  std::string m_pitchCollision;  // its collision map (the ball's shadow)
  CGameMap* m_pMapNode = nullptr;  // the shown map's node (the tree owns it)
  // The flow's screen pieces (children of the HUD view, freed with it).
  Brel2DRect* m_fadeCover = nullptr;
  Brel2DRect* m_countDigits[2] = {nullptr, nullptr};  // units, tens
  // What the period count's digits count, beside them: the break's end or
  // the half's last seconds.
  Brel2DString* m_countCaption = nullptr;
  Brel2DRect* m_countPlate = nullptr;  // under the digits and the caption
  int m_countCaptionKind = 0;  // its words: 0 none yet, 1 the break's, 2 a half's
  float m_countDigitsLeft = kPeriodCountLeft;  // where the tens digit starts
  int32_t m_countSeen = -1;  // the seconds the period count showed (-1: none)
  Brel2DString* m_cameraCaption = nullptr;
  Brel2DRect* m_cameraCaptionPlate = nullptr;  // under its words
  int32_t m_cameraSeen = -1;  // the person's camera last seen (0, 1, 2 or 6; -1 none yet)
  uint32_t m_nameAskedSeen = 0;  // its name asks when last seen
  int32_t m_focusSeen = -1;   // what it watched: 0 the play, 1 the own player, 2 the ball
  int32_t m_cameraCaptionFrames = 0;  // frames it still shows
  static constexpr int32_t kTickThreshold = 6;
  // The mission clock: tens and units of the minutes, the seconds and the
  // hundredths, then the ":" and the "." between them.
  std::array<Brel2DRect*, 8> m_clock{};
  bool m_clockShown = false;
  std::vector<BrelEffectNode*> m_processEffects;
  int32_t m_processEffectsOf[2] = {-1, -1};  // mission and process shown
  std::string m_clockText;  // the time it shows, MM:SS.hh
  bool m_missionHudShown = false;
  std::vector<int> m_missionPanels;  // the StageID panels shown for it
  BrelEffectNode* m_restEffect = nullptr;
  std::vector<BrelEffectNode*> m_kickOffEffects;  // the shown half's name and count
  bool m_firstKickShown = false;
  bool m_resultShown = false;
  bool m_ownInterfaceGroup = false, m_ownMapGroup = false;
  // The chat panel's place and visibility before the match (-1: none kept).
  int m_chatPlacement = -1;
  bool m_chatShown = false;
};
