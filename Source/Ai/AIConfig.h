#pragma once
// SAIConfig: the tuning values of one computer player (probabilities,
// distances, angles, fury thresholds, waits in game frames), read from the
// "AIPlayer" entries of Resource/xml/AIConfig.xml; SAIMapInfo: one pitch's
// shoot zone, rectangle and forbidden regions from its "MapInfo" entries.
#include <cstdint>
#include <string>
#include <vector>

struct SAIConfig {
#define YB_AI_TYPE_n int32_t
#define YB_AI_TYPE_f float
#define YB_AI_TYPE_F bool
#define YB_AI_FIELD(t, name, def) YB_AI_TYPE_##t name = def;
#include "Ai/AIConfigFields.inc"
#undef YB_AI_FIELD
  bool bUseSpecial = true;   // special action 2003 and the dash's action
  bool bUseUltimate = true;  // the ultimate action

  // Game types without items use no dash, special or ultimate actions.
  void TrimForGameType(int32_t gameTypeCode);
};

// Fills `cfg` from the first "AIPlayer" whose "Id" is `id` in
// "Resource/xml/" + fileName (relative to `root`); false, with the record
// untouched, when the file does not parse or has no such entry.
bool LoadAIConfigXml(SAIConfig& cfg, const std::string& fileName, int32_t id, const std::string& root = ".");
// The same from XML text (tests).
bool LoadAIConfigText(SAIConfig& cfg, const std::string& text, int32_t id);

struct SAIPoint {
  float x = 0.0f, z = 0.0f;
};

struct SAIRegion {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  float cx = 0.0f, cz = 0.0f;
  bool Contains(float x, float z) const { return x > left && x < right && z > top && z < bottom; }
};

struct SAIMapInfo {
  SAIPoint shootLT, shootRB;  // the first corner carries the larger x and z
  SAIPoint mapLT, mapRB;
  std::vector<SAIRegion> regions;
  // Empties the regions first; then the first "MapInfo" with "Id" = mapId
  // sets the four points and appends its regions. False when the file does
  // not parse or has no such map: the points stay, the regions stay empty.
  bool Load(const std::string& fileName, int32_t mapId, const std::string& root = ".");
  bool LoadText(const std::string& text, int32_t mapId);
};

// "x,z" as two floats; any other split gives (0, 0).
SAIPoint ParseAIPoint(const char* text);
// True unless the text is "FALSE" in any letter case.
bool ParseAIFlag(const char* text);
