#pragma once
// The game's named tuning values. Every value is a plain field with a
// built-in default; the named ones are also parameters of the "setting"
// dictionary, through which "Resource\xml\setting.xml" overrides them while
// the object is built. Afterwards code reads (and in a few places writes)
// the fields directly through SETTINGS. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/scene/BrelString.h"
#include "common/Singleton.h"
#include "data/ParameterDictionary.h"

class CGameSetting;
// The one instance; set by the constructor, cleared or replaced by owners.
extern CGameSetting* g_pGameSetting;
#define SETTINGS (*g_pGameSetting)

class CGameSetting : public CParameterObject, public CSingleton<CGameSetting> {
 public:
  static constexpr const char* kSettingFile = "Resource\\xml\\setting.xml";
  static constexpr int kFontNameCount = 8;
  static constexpr int kFontTextSize = 48;

  CGameSetting();
  ~CGameSetting() override;

  // Reads setting.xml (or `path`) and applies each item to SETTINGS.
  void LoadSettingXml();
  void LoadSettingXml(const char* path);
  // fontFile and fontName from string-table texts 21 and 22.
  void FormatFontNames();

  float GetFuryMax() const { return furyMax; }
  // Whole-match length in game frames.
  uint32_t GetMatchFrames() const { return (periodTime * periodNumber + 3 * fadeTime + halfTime) * fps; }

  // Where the font texts come from: by default the application object's
  // string table (GetResStringA), or the built-in English texts while there
  // is no application object; tests may install another source.
  using ResTextFn = std::string (*)(int id);
  static void SetResTextSource(ResTextFn fn);

  // The parameters registered (their names in the dictionary's definitions;
  // a match map's own settings replace those IsMapParameter marks).
  static int ParameterCount();
  static bool IsMapParameter(const std::string& name);
  // Whether a real value, in the file's units, lies in the range its
  // parameter keeps (the name compared without case, as the maps' tuning
  // files spell it); writes the range to min and max. Unknown names and
  // values that are not numbers are out of range.
  static bool InRealRange(std::string_view name, float value, float& min, float& max);

  // Identity
  BrelString version;
  uint32_t singleVersionPlayerNumber;
  // Physics and cameras
  float gravity;
  float cameraDistance;
  float cameraPitch;
  float cameraTranY;
  float cameraDistanceMax;
  float cameraDistanceMin;
  float cameraDistanceStep;
  float cameraTopDistance;
  float cameraTopPitch;
  float cameraTopYaw;
  float cameraTopTranY;
  uint32_t cameraTopDuration;
  float cameraZoomNormal;
  float cameraZoomIn1;
  float cameraZoomIn2;
  float cameraZoomInCeremony1;
  // Fury and A-zone
  float furyInit;
  float furyMin;
  float furyMax;
  float furyIncrease;
  bool AzoneEnable;
  float AZoneHeight;
  float AZoneEffectArea;
  float AZoneActiveArea;
  float AZoneAngle;  // stored as the cosine of the angle
  float BallSpeedCamera;
  // Match timing
  uint32_t fps;
  uint32_t periodNumber;
  uint32_t periodTime;
  float redZoneRatio;
  uint32_t halfTime;
  uint32_t fadeTime;
  // Kicks, fury costs and movement
  float kickYAngleA;
  float kickYAngleB;
  float furyRushCost;
  float furyConcedeBonus;
  float NearDistance;
  float FarDistance;
  float Line;
  float ExpenseSpeed;
  float PlayerLowSpeed;
  float PlayerSpeedupRate;
  float PlayerHighSpeed;
  float PlayerSpeedupRateHigh;
  float StrongKickPrecise;
  float WeakKickPrecise;
  float KickPowerMax;
  float KickPowerMin;
  float WeakKickLimit;
  float BallSpeedLimit;
  float StealBallMissRate;
  float PassAreaLimit;
  float PassPowerLimit;
  float SuddenKickRate;
  float LoopKickRate;
  float PushMissRate;
  // Action delays
  float TaskPassDelay;
  float TaskKickDelay;
  float TaskSuperKickDelay;
  float TaskSnatchDelay;
  float TaskSnatchContinue;
  float TaskSnatchEnd;
  float TaskSuddenKickDelay;
  float TaskLoopKickDelay;
  float TaskHeadHoldContinue;
  float TaskPassSignDelay;
  float PlayerCoolTime;
  float PlayerPowerSpeed;
  // Ball physics
  float ballWeight;
  float airFriction;
  float resistence;
  float mResistence;
  float rResistence;
  // Assists and points ("1vs1TSPRatio" and its siblings cannot begin an
  // identifier with a digit: the fields carry a leading underscore)
  uint32_t AssistAvailibleSec;
  float AverageSP;
  float _1vs1TSPRatio;
  float _2vs2TSPRatio;
  float _3vs3TSPRatio;
  float GoalPoint;
  float GoalGetterBonusRatio;
  float PassComboPoint;
  float AssistPoint;
  float PassPoint;
  float StealPoint;
  float PushPoint;
  float UsingItemPoint;
  float UsingUAPointDivisor;
  float UsingSAPointDivisor;
  float WinSPRatio;
  float LoseSPRatio;
  // Option defaults
  uint32_t ControlType;
  uint32_t BGMSound;
  uint32_t SESound;
  uint32_t GraphicAntialiasing;
  uint32_t GraphicShadow;
  uint32_t GraphicCartoonRendering;
  // Practice and goalkeeper
  float PractiseFuryIncMultiple;
  float GKMoveSpdUpper;
  float GKMoveSpdLower;
  // Display
  int32_t screenWidth;
  int32_t screenHeight;
  char fontFile[kFontTextSize];
  char fontName[kFontNameCount][kFontTextSize];
};
