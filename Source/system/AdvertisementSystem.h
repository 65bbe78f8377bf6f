#pragma once
// Hooks of the in-game advertising service. Start-up initialises them with
// creation switched off, so no advertising system exists and every hook
// returns at once with its "nothing there" result.
#include <string>

class CAdvertSystem;
extern CAdvertSystem* g_pAdvertSystem;  // always null here

using AdvertLogCallback = void (*)(const char* text);

void AdvertStart();
bool AdvertInit(AdvertLogCallback log, const char* rootFolder, int a, int b, int c, bool create);
int AdvertUpdate();
bool AdvertSwitchZone(const std::string& zoneName, int enter);
bool AdvertOpenNetwork(int bandwidthLimit, int second);
bool AdvertCloseNetwork();
void AdvertRelease();
void AdvertLog(const char* text);
// Number of known zone names (always 0 after AdvertRelease).
int AdvertZoneCount();
