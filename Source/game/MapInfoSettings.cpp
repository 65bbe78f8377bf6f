// The map tuning reader of CMapInfo: 38 values that overwrite the same
// parameters of the game settings for the rest of the client's life.
#include <cmath>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelStringConverter.h"
#include "data/GameSetting.h"
#include "game/MapInfo.h"
#include "game/MapXmlRead.h"

namespace {

struct SettingKey {
  const char* key;
  float CGameSetting::*field;  // null for cameraTopDuration, an unsigned count
};

// In reading order; the index is the value's place in CMapInfo.
const SettingKey kKeys[CMapInfo::kSettingCount] = {
    {"Gravity", &CGameSetting::gravity},
    {"CameraDistance", &CGameSetting::cameraDistance},
    {"CameraDistanceMax", &CGameSetting::cameraDistanceMax},
    {"CameraDistanceMin", &CGameSetting::cameraDistanceMin},
    {"CameraDistanceStep", &CGameSetting::cameraDistanceStep},
    {"CameraPitch", &CGameSetting::cameraPitch},
    {"CameraTopDistance", &CGameSetting::cameraTopDistance},
    {"CameraTopPitch", &CGameSetting::cameraTopPitch},
    {"CameraTopYaw", &CGameSetting::cameraTopYaw},
    {"CameraTopTranY", &CGameSetting::cameraTopTranY},
    {"CameraTopDuration", nullptr},
    {"CameraZoomNormal", &CGameSetting::cameraZoomNormal},
    {"CameraZoomIn1", &CGameSetting::cameraZoomIn1},
    {"CameraZoomIn2", &CGameSetting::cameraZoomIn2},
    {"CameraZoomInCeremony1", &CGameSetting::cameraZoomInCeremony1},
    {"FuryIncrease", &CGameSetting::furyIncrease},
    {"AZoneHeight", &CGameSetting::AZoneHeight},
    {"AZoneEffectArea", &CGameSetting::AZoneEffectArea},
    {"AZoneActiveArea", &CGameSetting::AZoneActiveArea},
    {"BallSpeedCamera", &CGameSetting::BallSpeedCamera},
    {"NearDistance", &CGameSetting::NearDistance},
    {"FarDistance", &CGameSetting::FarDistance},
    {"PlayerLowSpeed", &CGameSetting::PlayerLowSpeed},
    {"PlayerSpeedupRate", &CGameSetting::PlayerSpeedupRate},
    {"PlayerHighSpeed", &CGameSetting::PlayerHighSpeed},
    {"PlayerSpeedupRateHigh", &CGameSetting::PlayerSpeedupRateHigh},
    {"KickPowerMax", &CGameSetting::KickPowerMax},
    {"KickPowerMin", &CGameSetting::KickPowerMin},
    {"PassPowerLimit", &CGameSetting::PassPowerLimit},
    {"SuddenKickRate", &CGameSetting::SuddenKickRate},
    {"LoopKickRate", &CGameSetting::LoopKickRate},
    {"kickYAngleA", &CGameSetting::kickYAngleA},
    {"kickYAngleB", &CGameSetting::kickYAngleB},
    {"BallWeight", &CGameSetting::ballWeight},
    {"AirFriction", &CGameSetting::airFriction},
    {"Resistence", &CGameSetting::resistence},
    {"MResistence", &CGameSetting::mResistence},
    {"RResistence", &CGameSetting::rResistence},
};

constexpr int kGravity = 0;
constexpr int kCameraTopDuration = 10;

// Truncation toward zero into the unsigned count; values that do not fit
// (negative, too large, not finite) give 0 rather than an undefined cast.
uint32_t ToCount(float v) {
  if (!std::isfinite(v) || v <= -1.0f || v >= 4294967296.0f) return 0;
  return v < 0.0f ? 0u : static_cast<uint32_t>(v);
}

}  // namespace

void CMapInfo::LoadSettings(const char* path) {
  BREL_CXmlElemList doc;
  BREL_CXmlElemList children;
  if (path == nullptr || !doc.ParseFile(path)) {
    BREL_Print("map tuning file %s not read: %s\n", path != nullptr ? path : "", doc.GetError().c_str());
  } else {
    doc.GetChildElemList("Setting", nullptr, children);
  }
  CGameSetting* settings = m_setup.settings;

  auto keep = [&](int i) {
    if (settings == nullptr) {
      m_settingValues[i] = 0.0f;
    } else if (kKeys[i].field == nullptr) {
      m_settingValues[i] = static_cast<float>(settings->cameraTopDuration);
    } else {
      m_settingValues[i] = settings->*kKeys[i].field;
    }
  };
  for (int i = 0; i < kSettingCount; ++i) {
    BREL_CXmlElem e;
    if (!children.GetElem(kKeys[i].key, e) || !e.HasAttr("value")) {
      // Every tuning file should hold all keys; a missing one keeps the
      // value the game settings have instead of turning it into 0.
      BREL_Print("map tuning file %s lacks %s\n", path != nullptr ? path : "", kKeys[i].key);
      keep(i);
      continue;
    }
    // The engine's converter, in the "C" locale; out-of-range numbers read
    // as 0, since a tuning value must stay finite.
    float v = BrelStringConverter::ToFloat(e["value"]);
    if (!std::isfinite(v)) v = 0.0f;
    // A real value outside the range setting.xml keeps is refused the same
    // way, and the game settings' value stays.
    float min = 0, max = 0;
    if (kKeys[i].field != nullptr && !CGameSetting::InRealRange(kKeys[i].key, v, min, max)) {
      BREL_Print("map tuning file %s: %s = %s outside %g..%g refused\n", path != nullptr ? path : "", kKeys[i].key,
                 e["value"], static_cast<double>(min), static_cast<double>(max));
      keep(i);
      continue;
    }
    if (i == kGravity) v = v * 0.00027777778f;
    m_settingValues[i] = v;
  }

  if (settings == nullptr) return;
  for (int i = 0; i < kSettingCount; ++i) {
    if (i == kCameraTopDuration) {
      settings->cameraTopDuration = ToCount(m_settingValues[i]);
    } else {
      settings->*kKeys[i].field = m_settingValues[i];
    }
  }
}
