#include "data/DataServices.h"

#include "data/AppResources.h"

namespace {

// Until the network client's level table arrives from the server: as an
// empty table answers, level 1 for no experience, else 0 (unknown).
int BuiltInLevel(int64_t exp) { return exp <= 0 ? 1 : 0; }

SDataServices BuiltIns() {
  SDataServices s;
  // The application object's string table once it exists.
  s.GetResString = [](int id) {
    if (AppResources()) return std::u16string(GetResString(id));
    return BuiltInDataText(id);
  };
  s.GetResourceRoot = [] {
    const char* root = AppResources() ? GetResourceRoot() : nullptr;
    return std::string(root && *root ? root : "./Resource/1033");
  };
  s.GetLevelByExp = &BuiltInLevel;
  s.GetClubEmblem = [](int32_t) { return 0; };
  s.SetBgmVolume = [](int) {};
  s.SetSeVolume = [](int) {};
  s.ShowChatLine = [](const std::u16string&, const std::u16string&, int) {};
  s.ApplyDisplayMode = [](int, int, const std::string&) {};
  return s;
}

SDataServices& Current() {
  static SDataServices s = BuiltIns();
  return s;
}

}  // namespace

const SDataServices& DataServices() { return Current(); }

void SetDataServices(const SDataServices& services) {
  SDataServices merged = BuiltIns();
  if (services.GetResString) merged.GetResString = services.GetResString;
  if (services.GetResourceRoot) merged.GetResourceRoot = services.GetResourceRoot;
  if (services.GetLevelByExp) merged.GetLevelByExp = services.GetLevelByExp;
  if (services.GetClubEmblem) merged.GetClubEmblem = services.GetClubEmblem;
  if (services.SetBgmVolume) merged.SetBgmVolume = services.SetBgmVolume;
  if (services.SetSeVolume) merged.SetSeVolume = services.SetSeVolume;
  if (services.ShowChatLine) merged.ShowChatLine = services.ShowChatLine;
  if (services.ApplyDisplayMode) merged.ApplyDisplayMode = services.ApplyDisplayMode;
  Current() = merged;
}

void ResetDataServices() { Current() = BuiltIns(); }

std::u16string BuiltInDataText(int id) {
  switch (id) {
    case 1206: return u"System";
    case 9001: return u"Chinatown";
    case 9002: return u"Boracay";
    case 9003: return u"Shaolin Monastery";
    case 9004: return u"Kuala Lumpur";
    case 9005: return u"Practice";
    case 9006: return u"Chinatown 2";
    case 9007: return u"Boracay 2";
    case 9008: return u"Little Tokyo";
    case 9009: return u"Grand Coliseum";
    case 9010: return u"Training Ground";
    case 45007: return u"Can not move character in this quest.";
    case 45008: return u"Can not use \"Normal Shoot\" in this quest.";
    case 45009: return u"Can not use \"Auto Shoot\" in this quest.";
    case 45010: return u"Can not use \"Auto Pass\" in this quest.";
    case 45011: return u"Can not use \"Steal\" in this quest.";
    case 45012: return u"Can not use \"Push\" in this quest.";
    case 45013: return u"Can not use \"item\" in this quest.";
    case 45014: return u"Can not use \"Special Action\" in this quest.";
    case 45015: return u"Can not use \"Ultra Action\" in this quest.";
    case 45016: return u"Can not open \"Skills Menu\" in this quest.";
    default: return std::u16string();
  }
}
