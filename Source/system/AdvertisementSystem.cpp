#include "system/AdvertisementSystem.h"

#include <map>

#include "Engine/app/BrelOutput.h"

CAdvertSystem* g_pAdvertSystem = nullptr;

namespace {
struct AdvertZone {};
std::map<std::string, AdvertZone> g_zones;
}  // namespace

bool AdvertInit(AdvertLogCallback, const char*, int, int, int, bool create) {
  // Creation off: no system is built, which counts as success.
  if (!create) return true;
  return g_pAdvertSystem != nullptr;
}

void AdvertStart() {
  if (!AdvertInit(&AdvertLog, "AdvertRoot", 0, 5, 5, false) && g_pAdvertSystem)
    BREL_Print("----------------ADVERT\n");
}

int AdvertUpdate() { return 0; }

bool AdvertSwitchZone(const std::string& zoneName, int) {
  // No current zone to leave; entering a named zone needs the absent system.
  return zoneName.empty();
}

bool AdvertOpenNetwork(int, int) { return false; }
bool AdvertCloseNetwork() { return false; }

void AdvertRelease() { g_zones.clear(); }

void AdvertLog(const char* text) { BREL_Print("\n%s\n", text ? text : ""); }

int AdvertZoneCount() { return static_cast<int>(g_zones.size()); }
