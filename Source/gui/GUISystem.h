#pragma once
// The GUI state: the engine state that runs the menus. It owns the thirty
// screens in fixed slots, decides which are visible and get input, routes
// the engine's input to them (global panels first, then the tutorial
// pop-up, then slots 29 down to 0), shows the common message box,
// reference-counts the IME, plays the menu camera animations, reports the
// player's whereabouts when a screen opens, builds its scene in steps, and
// hands over to the loading state or the single-player room when a screen
// starts a match, a replay or a single-player mode.
#include <cstdint>
#include <string>

#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelState.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelString.h"
#include "common/Singleton.h"
#include "net/client/RoomScreenInterfaces.h"

class BrelScene;
class Brel2DView;
class Brel2DRect;
class BrelModelNode;
class BrelMovieNode;
class CStage;
class CGUISystem;

// The one instance; set by the constructor, never cleared by it.
extern CGUISystem* g_pGUISystem;

enum EGuiStage : int {
  GUI_STAGE_LOGIN = 0,
  GUI_STAGE_CHARACTER = 1,
  GUI_STAGE_LOBBY = 2,
  GUI_STAGE_ROOMLIST = 3,
  GUI_STAGE_ROOM = 4,
  GUI_STAGE_CLOTH = 5,
  GUI_STAGE_EMBLEM = 6,
  GUI_STAGE_COMMON_SHOP = 7,
  GUI_STAGE_LOTTERY = 8,
  GUI_STAGE_ACTIONCOACH = 9,
  GUI_STAGE_ITEMSTORE = 10,
  GUI_STAGE_BACKPACK = 11,
  GUI_STAGE_SKILL = 12,
  GUI_STAGE_TC = 13,
  GUI_STAGE_PLAYERLIST = 14,
  GUI_STAGE_FRIENDLIST = 15,
  GUI_STAGE_MENU = 16,
  GUI_STAGE_STATUS = 17,
  GUI_STAGE_QUEST = 18,
  GUI_STAGE_REPLAY = 19,
  GUI_STAGE_CLUB = 20,
  GUI_STAGE_ROOM_CLOTH = 21,
  GUI_STAGE_ROOM_SKILL = 22,
  GUI_STAGE_ROOM_ITEM = 23,
  GUI_STAGE_OPTION = 24,
  GUI_STAGE_GMMAIL = 25,
  GUI_STAGE_MAILBOX = 26,
  GUI_STAGE_ACHIEVEMENT = 27,
  GUI_STAGE_MESSAGE_ATTRIBUTE = 28,
  GUI_STAGE_MESSAGE = 29,
  GUI_STAGE_COUNT = 30,
};

// Forwards the eight input callbacks the GUI uses to the GUI state.
class CGUIInputListener : public BREL_COnBasicEvent {
 public:
  CGUIInputListener() : BREL_COnBasicEvent(0, "Unknown") {}
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnChar(const BREL_UEvent& e) override;
  int OnMouseMove(const BREL_UEvent& e) override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  int OnMouseClick(const BREL_UEvent& e) override;
  int OnMouseDblClick(const BREL_UEvent& e) override;
};

// A menu camera that follows the animated node "camera<index>_node" of the
// menu scene model and reports when its animation ends.
class CGUICamera : public BrelCamera {
 public:
  explicit CGUICamera(int index);
  const char* GetRuntimeClass() const override { return "CGUICamera"; }
  bool Update(float dt, bool force, bool recurse) override;
  int GetIndex() const { return m_nIndex; }
  bool IsBusy() const { return m_bBusy; }
  // A move begun: its end is reported even when it stops in the very
  // advance after its start (one begun at its end), before any update of
  // this camera has seen it run.
  void Arm() { m_bArmed = true; }

 private:
  int m_nIndex;
  bool m_bBusy = false;
  bool m_bArmed = false;  // a move begun, its end not yet reported
  char m_szNodeName[32];  // the scene model's node it follows, named once
};

class CGUISystem : public BREL_CState, public CSingleton<CGUISystem>, public IGuiInviteView {
 public:
  static constexpr int kScreenSlotCount = GUI_STAGE_COUNT;
  // BuildScene counts 0 to 101, then -1.
  static constexpr int kLastLoadStep = 101;
  // Calls of BuildScene from idle until it returns -1.
  static constexpr int kLoadStepCount = kLastLoadStep + 1;
  static constexpr int kSchemeCount = 26;
  static constexpr uint32_t kModalMask = 0x1FFFF;
  static constexpr uint32_t kFlagCameraMoving = 0x4;
  static constexpr uint32_t kFlagRequestPending = 0x8;
  static constexpr uint32_t kFlagMessage = 0x80;
  static constexpr uint32_t kFlagCameraArrived = 0x1000000;

  struct SStageSlot {
    CStage* pStage = nullptr;
    bool bVisible = false;
    bool bActive = false;
  };

  CGUISystem();
  ~CGUISystem() override;

  // Screens.
  void OpenStage(int index, int argument);
  void SetStageFlag(int index, bool on);
  void RefreshStages();
  void SuspendStages();
  void OpenOptionStage();
  void CloseOptionStage();
  void CloseMailboxStage();
  CStage* GetStage(int index) const;
  bool IsStageVisible(int index) const;
  bool IsStageActive(int index) const;
  // The flag bit of a slot (0 for slots without one).
  static uint32_t StageFlagBit(int index);
  // The file of the menus' numbered scheme (GUI_scheme<n>.xml), which the
  // menus' build loads one a step.
  static std::string MenuSchemePath(int scheme);
  // The whereabouts an opening of the slot reports (-1: none).
  static int StageWhereabouts(int index, int argument);
  static bool IsPopupStage(int index);
  static const char* StageLayoutName(int index);

  // Messages.
  void ShowMessage(const char* text, const char* font);
  void ShowMessageW(const std::u16string& text, const char* font);
  void ShowSystemMessage(const char* text, const char* font);
  void ShowSystemMessageW(const std::u16string& text, const char* font);
  void ShowAttributeMessage(int32_t itemId, int32_t kind, int32_t first, int32_t second);
  // A room invitation for the menu bar when it names the local player's
  // channel and character; a room record shorter than the menu's 80 bytes
  // is padded with zeros.
  void AddInvite(uint32_t characterId, uint32_t, const char16_t* inviter, uint32_t channelNumber, uint32_t,
                 CNetBytes roomRecord, uint16_t) override;

  // Other services.
  void SetImeActive(bool on, const BRELGUIX::CWidget* editBox);
  int GetImeCount() const { return m_nImeCount; }
  // At once: the camera stands at the move's end by the next update, which
  // reports the end as the whole move would.
  void PlayCameraAnimation(int camera, const char* animation, bool forward, bool atOnce = false);
  void OnCameraAnimaionOver(int camera);
  void SetToonRendering(int value);
  void ToggleToonRendering();
  const std::u16string& GetInfoIniPath();
  BrelString GetAdvertZone() const { return m_strAdvertZone; }
  // Opens a link of a screen (http and https only).
  bool OpenLink(const std::string& url);
  // A looping movie node for the path, the caller's to own (null when it
  // cannot be made); the first call ever warms the decoder up first.
  BrelMovieNode* CreateMovieTexture(const char* path);

  // Input from the listener; each returns 1.
  int OnKeyboardKeyUp(const BREL_UEvent& e);
  int OnKeyboardChar(const BREL_UEvent& e);
  int OnMouseMove(const BREL_UEvent& e);
  int OnMouseDragStart(const BREL_UEvent& e);
  int OnMouseDragMove(const BREL_UEvent& e);
  int OnMouseDragEnd(const BREL_UEvent& e);
  int OnMouseClick(const BREL_UEvent& e);
  int OnMouseDoubleClick(const BREL_UEvent& e);

  // Scene build, resources and teardown.
  int BuildScene();
  int LoadStep() const { return m_nLoadStep; }
  void CreateResources();
  void DestroyResources();
  void Close(bool keepScreens);
  void StartCoverFade(bool on);
  // A match has just handed back its screen: the first frame whose menu
  // camera is at rest afterwards logs how long the way back took.
  void NoteMatchReturned();
  // The login has been answered: the character screen's first frame at
  // rest afterwards logs how long the way there took.
  void NoteLoginAnswered();
  void SetTutorialPopup(CStage* stage) { m_pTutorial = stage; }
  CStage* GetTutorialPopup() const { return m_pTutorial; }

  // Engine state steps.
  void EntryCB() override;
  void MainCB() override;
  void ShutCB() override;
  void ExitCB() override;
  void FrameStep() { MainCB(); }

  BrelScene* GetScene() const { return m_pScene; }
  Brel2DView* Get3DView() const { return m_p3DView; }
  CGUICamera* GetCamera(int i) const { return i >= 0 && i < 3 ? m_pCameras[i] : nullptr; }
  BrelModelNode* GetSceneModel() const { return m_pSceneModel; }
  Brel2DRect* GetCloud(int i) const { return i >= 0 && i < 2 ? m_pClouds[i] : nullptr; }
  Brel2DRect* GetCover() const { return m_pCover; }
  bool IsFading() const { return m_bFading; }
  float GetFadeAlpha() const { return m_fFadeAlpha; }
  int GetScrollCounter() const { return m_nScrollCounter; }
  bool IsFirstEntry() const { return m_bFirstEntry; }
  CGUIInputListener* GetInputListener() const { return m_pListener; }

  // Fields that screens, panels and network handlers read and write.
  int m_nScrollCounter = 0;
  bool m_bActive = false;
  bool m_bFirstEntry = true;
  SStageSlot m_aStages[kScreenSlotCount];
  int m_nShopKind = 0;
  uint32_t m_nFlags = 0;
  int m_nCurrentStage = 0;
  int m_nPreviousStage = 0;
  int m_nReturnStage = 0;
  int m_nMailIndicator = 0;
  // Whether the widget GUI took the current click (its press or release
  // on a widget): such a click reaches neither the notice board nor what
  // the screens pick in their scenes.
  uint8_t m_bClickConsumed = 0;
  bool m_bReturnedFromMatch = false;
  int m_nInviteSerial = -1;
  // A new achievement waits to be announced (the lobby hands it to the menu bar).
  uint8_t m_bNewAchievement = 0;

 private:
  void BuildBackground();
  void BuildStage(int slot);
  void ScrollBackground();
  void UpdateCoverFade();
  void ApplyToon(int value);
  bool CameraBlocksInput() const;
  bool MessageOkTookRelease();
  // Slots 29 down to 0 that exist and are active, until one consumes.
  int DispatchToStages(const BREL_UEvent& e, int (CStage::*slot)(const BREL_UEvent&));

  CGUIInputListener* m_pListener = nullptr;
  std::u16string m_strInfoPath;
  BRELGUIX::CWidget* m_pRootWidget = nullptr;
  // Camera moves without keys end at the next update of the GUI state.
  bool m_abCameraEndPending[3] = {false, false, false};
  BrelScene* m_pScene = nullptr;
  Brel2DView* m_p3DView = nullptr;
  Brel2DRect* m_pClouds[2] = {nullptr, nullptr};
  CGUICamera* m_pCameras[3] = {nullptr, nullptr, nullptr};
  BrelModelNode* m_pSceneModel = nullptr;
  int m_nImeCount = 0;
  CStage* m_pTutorial = nullptr;
  int m_nLoadStep = -1;
  bool m_bFading = false;
  int64_t m_llMatchReturnedUs = -1;  // the engine clock when a match handed back, -1 none
  int64_t m_llLoginAnsweredUs = -1;  // the engine clock when the login was answered, -1 none
  float m_fFadeAlpha = 0.0f;
  Brel2DRect* m_pCover = nullptr;
  BrelString m_strAdvertZone;
};
