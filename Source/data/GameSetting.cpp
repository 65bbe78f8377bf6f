#include "data/GameSetting.h"

#include <cstring>
#include <string_view>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "data/DataText.h"
#include "data/AppResources.h"

CGameSetting* g_pGameSetting = nullptr;

namespace {

using yb::data::BoolToText;
using yb::data::FloatToText;
using yb::data::UIntToText;

// Tuning values are read by the engine's converter, in the "C" locale
// whatever locale the process runs in, so every client reads the same bits.
// Each value must be one number of its kind, the whole text (blanks around
// it allowed): a negative or hexadecimal count, a count with a fraction or
// an exponent, a numeric prefix with more after it, a real that is no
// decimal number, a flag other than true/yes/1 or false/no/0 are refused
// with a line and the value held before stays.
void LogNotOfKind(const char* name, const std::string& v, const char* kind, const std::string& kept) {
  BREL_Print(1, "setting.xml: %s = \"%s\" is not %s, refused; %s keeps %s\n", name, v.c_str(), kind, name,
             kept.c_str());
}

// The stored cosine of an angle in degrees, from the project's own cosine
// so that it is the same on every client and build.
float CosDegrees(float degrees) { return BrelMath::Cos(degrees * BrelMath::M_DEG2RAD); }

constexpr float kGravityFactor = 0.00027777778f;  // nearest float to 1/3600

std::string BuiltInResText(int id) {
  if (AppResources()) return GetResStringA(id);  // copied at once: the buffer is shared
  switch (id) {
    case 21: return "times.ttf";
    case 22: return "times_%d";
    default: return std::string();
  }
}

CGameSetting::ResTextFn g_resText = &BuiltInResText;

// Readers divide by these: a zero from the file would stop the game, so it
// is refused and the value held before stays.
constexpr bool RefusesZero(std::string_view name) {
  return name == "fps" || name == "UsingUAPointDivisor" || name == "UsingSAPointDivisor";
}

// The counts and times that size or time something, with the range each
// may take (the seconds and frames made of them stay far inside 32 bits);
// a value outside it is refused with a line and the value held before stays.
struct SUIntRange {
  uint32_t min;
  uint32_t max;
};
constexpr SUIntRange UIntRange(std::string_view name) {
  if (name == "fps") return {1, 240};
  if (name == "singleVersionPlayerNumber") return {1, 6};
  if (name == "periodNumber") return {1, 4};
  if (name == "periodTime") return {1, 3600};  // seconds
  if (name == "halfTime") return {0, 600};     // seconds
  if (name == "fadeTime") return {0, 60};      // seconds
  if (name == "cameraTopDuration") return {0, 60000};  // milliseconds
  if (name == "AssistAvailibleSec") return {0, 3600};
  return {0, UINT32_MAX};
}

// The real values' ranges, in the file's units (gravity in m/s², angles in
// degrees, before they are converted). Those that time something (the
// action delays are frames, the cool time seconds) or size it (fury, the red
// zone's share of a half, distances, speeds, powers) keep a range that holds
// every sensible value; the rest stay within +-1e6, so that no value is
// infinite, not a number or too large for the counts made of it. A value
// outside is refused with a line and the value held before stays.
struct SRealRange {
  float min;
  float max;
};
constexpr bool StartsWith(std::string_view name, std::string_view head) { return name.substr(0, head.size()) == head; }
constexpr SRealRange RealRange(std::string_view name) {
  if (name == "gravity") return {0, 10000};
  if (name == "redZoneRatio") return {0, 1};
  if (StartsWith(name, "Task")) return {0, 3600};  // frames
  if (name == "PlayerCoolTime") return {0, 60};    // seconds
  if (StartsWith(name, "fury")) return {0, 100000};
  if (name == "kickYAngleA" || name == "kickYAngleB") return {-180, 180};
  if (name == "AZoneAngle" || name == "cameraPitch" || name == "cameraTopPitch" || name == "cameraTopYaw")
    return {-3600, 3600};  // degrees, ten turns either way
  if (StartsWith(name, "camera")) return {-1000, 1000};
  if (StartsWith(name, "AZone") || name == "NearDistance" || name == "FarDistance" || name == "Line" ||
      name == "PassAreaLimit")
    return {0, 1000};
  if (StartsWith(name, "Player") || name == "ExpenseSpeed" || name == "BallSpeedCamera" ||
      name == "BallSpeedLimit" || name == "ballWeight" || name == "airFriction" || StartsWith(name, "KickPower") ||
      name == "PassPowerLimit" || name == "resistence" || name == "mResistence" || name == "rResistence")
    return {0, 1000};
  if (name == "StealBallMissRate" || name == "PushMissRate" || name == "WeakKickLimit") return {0, 1};
  return {-1e6f, 1e6f};
}

CGameSetting& Target(CParameterObject& o) { return static_cast<CGameSetting&>(o); }
const CGameSetting& Target(const CParameterObject& o) { return static_cast<const CGameSetting&>(o); }

void LogRefusedZero(const char* name) {
  BREL_Print(1, "setting.xml: %s = 0 refused, %s keeps its value\n", name, name);
}

template <BrelString CGameSetting::*F>
class TextCmd final : public CParamCommand {
 public:
  void Set(CParameterObject& t, const std::string& v) const override { Target(t).*F = v; }
  std::string Get(const CParameterObject& t) const override { return Target(t).*F; }
};

template <uint32_t CGameSetting::*F, uint32_t Min, uint32_t Max>
class UIntCmd final : public CParamCommand {
 public:
  explicit constexpr UIntCmd(const char* name) : m_name(name) {}
  void Set(CParameterObject& t, const std::string& v) const override {
    uint32_t value = 0;
    if (!yb::data::ParseUInt(v, value)) {
      LogNotOfKind(m_name, v, "a whole number of 0 or more", Get(t));
      return;
    }
    if (value < Min || value > Max) {
      BREL_Print(1, "setting.xml: %s = %u outside %u..%u refused, %s keeps %u\n", m_name, value, Min, Max, m_name,
                 Target(t).*F);
      return;
    }
    Target(t).*F = value;
  }
  std::string Get(const CParameterObject& t) const override { return UIntToText(Target(t).*F); }

 private:
  const char* m_name;
};

enum class RealConv { kNone, kGravity, kAngle };

template <float CGameSetting::*F, RealConv Conv, bool NoZero>
class RealCmd final : public CParamCommand {
 public:
  explicit constexpr RealCmd(const char* name) : m_name(name), m_range(RealRange(name)) {}
  void Set(CParameterObject& t, const std::string& v) const override {
    float checked = 0.0f;
    if (!yb::data::ParseFloat(v, checked)) {
      LogNotOfKind(m_name, v, "a decimal number", Get(t));
      return;
    }
    float value = BrelStringConverter::ToFloat(v);
    if (!(value >= m_range.min && value <= m_range.max)) {  // not a number fails too
      BREL_Print(1, "setting.xml: %s = %s outside %g..%g refused, %s keeps %s\n", m_name, v.c_str(),
                 static_cast<double>(m_range.min), static_cast<double>(m_range.max), m_name, Get(t).c_str());
      return;
    }
    if constexpr (Conv == RealConv::kGravity) {
      value = value * kGravityFactor;
    } else if constexpr (Conv == RealConv::kAngle) {
      value = CosDegrees(value);
    }
    if (NoZero && value == 0.0f) {
      LogRefusedZero(m_name);
      return;
    }
    Target(t).*F = value;
  }
  std::string Get(const CParameterObject& t) const override { return FloatToText(Target(t).*F, 6); }

 private:
  const char* m_name;
  SRealRange m_range;
};

template <bool CGameSetting::*F>
class FlagCmd final : public CParamCommand {
 public:
  explicit constexpr FlagCmd(const char* name) : m_name(name) {}
  void Set(CParameterObject& t, const std::string& v) const override {
    bool value = false;
    if (!yb::data::ParseBool(v, value)) {
      LogNotOfKind(m_name, v, "true or false", Get(t));
      return;
    }
    Target(t).*F = value;
  }
  std::string Get(const CParameterObject& t) const override { return BoolToText(Target(t).*F); }

 private:
  const char* m_name;
};

// One static command per parameter.
#define YB_CMD_TEXT(field, name) const TextCmd<&CGameSetting::field> g_cmd_##field;
#define YB_CMD_UINT(field, name) \
  const UIntCmd<&CGameSetting::field, UIntRange(name).min, UIntRange(name).max> g_cmd_##field{name};
#define YB_CMD_REAL(field, name) \
  const RealCmd<&CGameSetting::field, RealConv::kNone, RefusesZero(name)> g_cmd_##field{name};
#define YB_CMD_GRAVITY(field, name) const RealCmd<&CGameSetting::field, RealConv::kGravity, false> g_cmd_##field{name};
#define YB_CMD_ANGLE(field, name) const RealCmd<&CGameSetting::field, RealConv::kAngle, false> g_cmd_##field{name};
#define YB_CMD_FLAG(field, name) const FlagCmd<&CGameSetting::field> g_cmd_##field{name};
#define YB_SETTING(kind, field, name, code, map) YB_CMD_##kind(field, name)
#include "data/GameSettingParams.inc"
#undef YB_SETTING

struct SParamEntry {
  const char* name;
  int code;
  bool map;
  const CParamCommand* command;
};

const SParamEntry kParams[] = {
#define YB_SETTING(kind, field, name, code, map) {name, code, map, &g_cmd_##field},
#include "data/GameSettingParams.inc"
#undef YB_SETTING
};
constexpr int kParamCount = static_cast<int>(sizeof kParams / sizeof kParams[0]);
static_assert(kParamCount == 99, "the setting dictionary has 99 parameters");

void CopyText(char* dst, size_t size, const std::string& text) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
}

}  // namespace

CGameSetting::CGameSetting() : CParameterObject(), CSingleton<CGameSetting>(g_pGameSetting, this) {
  version = "Ver 2006";
  singleVersionPlayerNumber = 6;

  gravity = 9.8f * kGravityFactor;
  cameraDistance = -20;
  cameraPitch = 25;
  cameraTranY = 0;
  cameraDistanceMax = -10;
  cameraDistanceMin = -30;
  cameraDistanceStep = 2;
  cameraTopDistance = -60;
  cameraTopPitch = 90;
  cameraTopYaw = 0;
  cameraTopTranY = 0;
  cameraTopDuration = 5000;
  cameraZoomNormal = -25;
  cameraZoomIn1 = -10;
  cameraZoomIn2 = -15;
  cameraZoomInCeremony1 = -7;

  furyInit = 500;
  furyMin = 0;
  furyMax = 1000;
  furyIncrease = 3;
  AzoneEnable = true;
  AZoneHeight = 0.5f;
  AZoneEffectArea = 1;
  AZoneActiveArea = 3;
  AZoneAngle = CosDegrees(90.0f);
  BallSpeedCamera = 0.02f;

  fps = 60;
  periodNumber = 2;
  periodTime = 300;
  redZoneRatio = 0.1f;
  halfTime = 20;
  fadeTime = 3;

  kickYAngleA = 7;
  kickYAngleB = 5;
  furyRushCost = 50;
  furyConcedeBonus = 180;
  NearDistance = 0.6f;
  FarDistance = 1;
  Line = 0.015f;
  ExpenseSpeed = 0.65f;
  PlayerLowSpeed = 1.1f;
  PlayerSpeedupRate = 0.0367f;
  PlayerHighSpeed = 1.4f;
  PlayerSpeedupRateHigh = 0.0467f;
  StrongKickPrecise = 30;
  WeakKickPrecise = 50;
  KickPowerMax = 50;
  KickPowerMin = 15;
  WeakKickLimit = 0.5f;
  BallSpeedLimit = 0.04f;
  StealBallMissRate = 0.2f;
  PassAreaLimit = 0.6f;
  PassPowerLimit = 25;
  SuddenKickRate = 1;
  LoopKickRate = 1;
  PushMissRate = 0.2f;

  TaskPassDelay = 9;
  TaskKickDelay = 24;
  TaskSuperKickDelay = 78;
  TaskSnatchDelay = 15;
  TaskSnatchContinue = 15;
  TaskSnatchEnd = 30;
  TaskSuddenKickDelay = 24;
  TaskLoopKickDelay = 9;
  TaskHeadHoldContinue = 360;
  TaskPassSignDelay = 81;
  PlayerCoolTime = 1;
  PlayerPowerSpeed = 1.2f;

  ballWeight = 5;
  airFriction = 0.007f;
  resistence = 0.1f;
  mResistence = 3.2f;
  rResistence = 4.9f;

  AssistAvailibleSec = 10;
  AverageSP = 400;
  _1vs1TSPRatio = 0.7f;
  _2vs2TSPRatio = 0.85f;
  _3vs3TSPRatio = 1;
  GoalPoint = 100;
  GoalGetterBonusRatio = 1;
  PassComboPoint = 20;
  AssistPoint = 50;
  PassPoint = 15;
  StealPoint = 5;
  PushPoint = 10;
  UsingItemPoint = 20;
  UsingUAPointDivisor = 20;
  UsingSAPointDivisor = 20;
  WinSPRatio = 2;
  LoseSPRatio = 1;

  ControlType = 0;
  BGMSound = 5;
  SESound = 5;
  GraphicAntialiasing = 0;
  GraphicShadow = 0;
  GraphicCartoonRendering = 1;

  PractiseFuryIncMultiple = 10;
  GKMoveSpdUpper = 100;
  GKMoveSpdLower = -50;

  screenWidth = 0;
  screenHeight = 0;
  std::memset(fontFile, 0, sizeof fontFile);
  std::memset(fontName, 0, sizeof fontName);

  if (CreateParamDictionary("setting")) {
    for (const SParamEntry& p : kParams) AddParameter(SParameterDef{p.name, std::string(), p.code}, p.command);
  }
  LoadSettingXml();
  FormatFontNames();
}

CGameSetting::~CGameSetting() = default;

void CGameSetting::LoadSettingXml() { LoadSettingXml(kSettingFile); }

void CGameSetting::LoadSettingXml(const char* path) {
  BREL_CXmlElemList doc;
  if (!doc.ParseFile(path)) {
    BREL_Print(1, "setting.xml: %s; built-in defaults kept", doc.GetError().c_str());
    return;
  }
  BREL_CXmlElemList items;
  if (!doc.GetChildElemList("Setting", "Item", items)) return;
  if (!g_pGameSetting) return;
  for (int i = 0; i < items.GetElemNum(); ++i) {
    BREL_CXmlElem item;
    if (!items.GetElem(i, item)) continue;
    if (!item.HasAttr("name") || !item.HasAttr("value")) {
      BREL_Print(1, "setting.xml: Item %d has no name or value, skipped", i);
      continue;
    }
    SETTINGS.SetParameter(item["name"], item["value"]);
  }
}

void CGameSetting::SetResTextSource(ResTextFn fn) { g_resText = fn ? fn : &BuiltInResText; }

void CGameSetting::FormatFontNames() {
  CopyText(fontFile, sizeof fontFile, g_resText(21));
  const std::string pattern = g_resText(22);
  static const int kSizes[kFontNameCount] = {6, 8, 10, 12, 14, 15, 16, 18};
  for (int i = 0; i < kFontNameCount; ++i) {
    CopyText(fontName[i], sizeof fontName[i], yb::data::FormatNumberInto(pattern, kSizes[i]));
  }
}

int CGameSetting::ParameterCount() { return kParamCount; }

bool CGameSetting::InRealRange(std::string_view name, float value, float& min, float& max) {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
  };
  for (const SParamEntry& p : kParams) {
    if (!same(name, p.name)) continue;
    const SRealRange r = RealRange(p.name);
    min = r.min;
    max = r.max;
    return value >= r.min && value <= r.max;
  }
  min = max = 0;
  return false;
}

bool CGameSetting::IsMapParameter(const std::string& name) {
  for (const SParamEntry& p : kParams) {
    if (name == p.name) return p.map;
  }
  return false;
}
