#pragma once
// The main menu bar (slot 16), a permanent overlay and the hub of the front
// end: its buttons open every other screen or mode through OpenStage (which
// other screens call too), it shows the balance as image digits and the
// star points as a star gauge in its 3D scene, the new-mail button, up to
// three room invitations, the new-achievement button, and every frame it
// drives the message pop-up's waiting box.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/gui/GuiEvents.h"
#include "Engine/scene/BrelWString.h"
#include "gui/Stage.h"
#include "net/client/ScreenInterfaces.h"

class CGUISystem;
class BrelAnimationController;
class BrelNode;
class CThrottledEffectNode;
class CTrackedEffectNode;

// What the menu bar needs outside the GUI: the balance and privacy flags of
// the data manager, the network requests it sends and the room it leaves.
// The program's implementation goes to the data manager and the game
// client; tests install a recording one.
class IMenuClient {
 public:
  virtual ~IMenuClient() = default;
  struct SBalance {
    int32_t coins = 0;
    int32_t starPoints = 0;
    uint16_t fullStars = 0;
    uint16_t emptyStars = 0;
  };
  // False when no character is selected (the balance reads as zero).
  virtual bool Balance(SBalance& out) const = 0;
  // Each value other than -1 replaces the stored one.
  virtual void ApplySelfBalance(int32_t coins, int32_t starPoints, int32_t fullStars) = 0;
  // The current character's privacy word (0x04 refuse friends' invitations,
  // 0x20 refuse others').
  virtual uint32_t PrivacyFlags() const = 0;
  // 0 nobody, 1 friend, 2 blocked.
  virtual int RelationByName(const std::u16string& name) const = 0;
  // The current channel's star-point rate.
  virtual float StarPointRate() const = 0;
  virtual std::string MapName(int16_t mapId) const = 0;
  virtual void SendAcceptInvite(uint16_t roomSerial) = 0;
  // Room command 13 when the local player is marked ready.
  virtual void SendUnreadyIfReady() = 0;
};

// The friend list's relation look-up by name (0 nobody, 1 friend, 2 blocked).
class IRelationLookup {
 public:
  virtual ~IRelationLookup() = default;
  virtual int GetRelationByName(const std::u16string& name) const = 0;
};

IMenuClient* MenuClient();
void SetMenuClient(IMenuClient* client);

class CStageMenu : public CStage, public IStageMenuEvents {
 public:
  static constexpr int kInviteRows = 3;
  static constexpr int kInviteFrames = 450;  // 15 s at 30 frames a second
  static constexpr int kGroups = 4;
  static constexpr int kBigStarFrames = 300;
  static constexpr int32_t kGaugeFull = 30000;
  // Beyond any 32-bit balance: the star-point figure repaints on the next frame.
  static constexpr int64_t kStarPointsUnshown = INT64_MIN;
  enum ERowState : uint32_t { kRowSlideOut = 8, kRowSlideIn = 9, kRowShown = 12, kRowHidden = 13 };

  static constexpr size_t kInviteRecordSize = 80;  // the room summary the rows read
  struct SInviteEntry {
    std::u16string inviter;
    std::array<uint8_t, kInviteRecordSize> record{};
    int32_t framesLeft = kInviteFrames;
  };

  CStageMenu();
  ~CStageMenu() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void SuspendCB() override;
  void ResumeCB() override;
  void OnClose() override;
  const char* GetName() override { return "gui_menu"; }
  const char* GetLayoutFile() override;
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_star.xml"; }

  // Opens the target of a menu id (0 to 40).
  void OpenStage(int menuId);
  // A room invitation for the local player; false when it was dropped.
  bool AddInvite(const std::u16string& inviter, const void* roomRecord);
  void OnMSG_SelfBalance(uint32_t coins, uint32_t starPoints, uint32_t fullStars) override;

  // The group panel's horizontal position for a slide counter.
  static float GroupSlidePosition(uint32_t counter) { return static_cast<float>(counter) * 0.00125f; }
  // Paints a value on digit widgets "<prefix>1" (units) to "<prefix><digits>".
  static void PaintDigits(const char* prefix, int digits, int64_t value);

  const SInviteEntry* InviteEntry(int row) const { return row >= 0 && row < kInviteRows ? m_apInvites[row].get() : nullptr; }
  uint32_t InviteState(int row) const { return row >= 0 && row < kInviteRows ? m_aInviteState[row] : 0; }
  int CurrentGroup() const { return m_nCurrentGroup; }
  float GaugeTarget() const { return m_fGaugeTarget; }
  float GaugeTime() const { return m_fGaugeTime; }
  float GaugeStep() const { return m_fGaugeStep; }
  bool KeyboardEnabled() const { return m_bKeyboard; }
  uint32_t AchieveState() const { return m_nAchieveState; }

  // Set by the GUI state (5 when its camera starts, 6 when it arrives).
  uint32_t m_nCameraState = 7;
  // The lobby sets 15 to announce a new achievement.
  uint32_t m_nAchieveState = 7;
  // The wardrobe's tab (31 or 32) as the menu last asked it.
  int m_nWardrobeTab = 31;

 private:
  bool OnMouseClickMenu(const BRELGUI::CEventArgs& e);
  bool OnMenuChage(const BRELGUI::CEventArgs& e);
  bool OnInviteEnter(const BRELGUI::CEventArgs& e);
  bool OnInviteCancel(const BRELGUI::CEventArgs& e);
  bool TipsEnter(const BRELGUI::CEventArgs& e);
  bool TipsLeave(const BRELGUI::CEventArgs& e);
  // Under a covering screen the veiled buttons say, under a moving pointer, why they take no click.
  bool CoverTipsEnter(const BRELGUI::CEventArgs& e);
  bool TipsMove(const BRELGUI::CEventArgs& e);
  bool AchieveOpen(const BRELGUI::CEventArgs& e);
  bool AchieveCancel(const BRELGUI::CEventArgs& e);
  bool OnBarPress(const BRELGUI::CEventArgs& e);

  void OpenNext(int next);
  void OpenChargePage();
  // Whether an open pop-up hides the screen it opens over (the veil under the bar).
  static bool VeilsScreenBelow(const CGUISystem& gui);
  void VisibilityStep();
  void BalanceStep();
  void GroupStep();
  void AchieveStep();
  void InviteSlides();
  void InviteTimers();
  void MailStep();
  void FillInviteRow(int row);
  void ReleaseInvites();
  // Whether the screen that menu id opens is the one shown.
  bool ShowsMenuId(int id) const;
  void RowMarkStep();
  // The frame and row follow the screen shown (see the definition).
  void GroupFollowStep();
  // Whether room-row button `button` (0 to 4) opened the pop-up now open.
  static bool RoomRowShows(int button, uint32_t popups, int shopKind);
  // The star-point caption and figure stand over the screens beside the
  // bar (drawn in the group over them) but under the windows that open
  // over its foot: the club and the invitation list.
  void StarPlateStep();
  int m_nStarPlateInRoom = -1;  // the plate's place last set: 1 the room's, 0 the foot's, -1 none yet
  void BuildGauge();
  void GaugeChange();
  void GaugeMove();
  BrelNode* SceneNode(const char* name) const;
  CThrottledEffectNode* AttachEffect(const char* name, BrelNode* parent, float strength, int layer);

  CMemberEventFunctor<CStageMenu> m_fnClickMenu, m_fnMenuChange, m_fnInviteEnter, m_fnInviteCancel, m_fnTipsEnter,
      m_fnCoverTipsEnter, m_fnTipsLeave, m_fnTipsMove, m_fnAchieveOpen, m_fnAchieveCancel, m_fnBarPress;

  int32_t m_nShownCoins = 100000000;
  int16_t m_nShownFullStars = 10000;
  // The record's whole 32-bit points: a 16-bit copy wraps above 32767, and
  // a fall from 40000 to 20000 then read as a rise.
  int32_t m_nGaugePoints = 0;
  int16_t m_nShownEmptyStars = 10000;
  int64_t m_nShownStarPoints = kStarPointsUnshown;
  int64_t m_nRowMarkedFor = -1;  // the screen the row marks were set for
  // The group whose row holds the screen shown (0 none), and the screen
  // the group last followed.
  int m_nShownGroup = 0;
  int64_t m_nGroupFollowedFor = -1;
  uint32_t m_nLastFlags = 0xFFFFFFFFu;
  bool m_bKeyboard = true;
  BrelAnimationController* m_pGauge = nullptr;
  float m_fGaugeTarget = -1.0f;
  float m_fGaugeTime = 0.0f;
  float m_fGaugeStep = 6.0f;
  int m_nCurrentGroup = 0;
  int m_nRequestedGroup = 0;
  uint32_t m_nGroupCounter = 0;
  uint32_t m_nAchieveCounter = 0;
  uint32_t m_aInviteCounter[kInviteRows] = {};
  uint32_t m_aInviteState[kInviteRows] = {kRowHidden, kRowHidden, kRowHidden};
  uint32_t m_nWaitCounter = 0;
  int32_t m_nLastMailState = 3;
  int32_t m_nBigStarCountdown = kBigStarFrames;
  uint32_t m_nMailBlink = 0;
  std::unique_ptr<SInviteEntry> m_apInvites[kInviteRows];
  CTrackedEffectNode* m_pAchieveEffect = nullptr;
  bool m_bStarRateShown = false;
  CTrackedEffectNode* m_pStarRateEffect = nullptr;
  float m_aSavedCamera[16] = {};
  bool m_bCameraSaved = false;
  // The pop-up (status, quests, replays, friends) open when a mission or
  // practice was started from it, -1 none: it comes back with its screen.
  int m_nReturnPopup = -1;
};
