/*
 * Reads the tuning values of computer players and the data of a pitch out of XML into plain
 * records. The file and text loaders differ just in how they parse; both then go through FillFrom
 * or FillMap, which walk the entries under "AIConfig" and stop at the first matching "Id". The
 * parsers at the end turn attribute text into points and flags.
 */
#include "Ai/AIConfig.h"

#include <cstdlib>
#include <cstring>

#include "Engine/app/BrelXml.h"

namespace {

int32_t ToInt(const char* s) { return static_cast<int32_t>(std::strtol(s, nullptr, 10)); }
float ToFloat(const char* s) { return std::strtof(s, nullptr); }

void ReadN(int32_t& v, const char* s) { v = ToInt(s); }
void ReadF(float& v, const char* s) { v = ToFloat(s); }
void ReadB(bool& v, const char* s) { v = ParseAIFlag(s); }

bool FillFrom(SAIConfig& cfg, const BREL_CXmlElemList& doc, int32_t id) {
  BREL_CXmlElemList players;
  if (!doc.GetChildElemList("AIConfig", "AIPlayer", players)) return false;
  for (int i = 0; i < players.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    if (!players.GetElem(i, e) || ToInt(e["Id"]) != id) continue;
// Each YB_AI_FIELD line of the field list becomes one read call: the type letter picks ReadN,
// ReadF or ReadB, and the field's own name is the attribute looked up. Renaming a field therefore
// renames its XML attribute.
#define YB_AI_READ_n ReadN
#define YB_AI_READ_f ReadF
#define YB_AI_READ_F ReadB
#define YB_AI_FIELD(t, name, def) YB_AI_READ_##t(cfg.name, e[#name]);
#include "Ai/AIConfigFields.inc"
#undef YB_AI_FIELD
    return true;
  }
  return false;
}

bool FillMap(SAIMapInfo& m, const BREL_CXmlElemList& doc, int32_t mapId) {
  BREL_CXmlElemList maps;
  if (!doc.GetChildElemList("AIConfig", "MapInfo", maps)) return false;
  for (int i = 0; i < maps.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    if (!maps.GetElem(i, e) || ToInt(e["Id"]) != mapId) continue;
    m.shootLT = ParseAIPoint(e["ShootZoneLT"]);
    m.shootRB = ParseAIPoint(e["ShootZoneRB"]);
    m.mapLT = ParseAIPoint(e["MapLeftTop"]);
    m.mapRB = ParseAIPoint(e["MapRightBottom"]);
    BREL_CXmlElemList regions;
    maps.GetChildElemList(i, "ForbiddenRegion", regions);
    for (int k = 0; k < regions.GetElemNum(); ++k) {
      BREL_CXmlElem r;
      if (!regions.GetElem(k, r)) continue;
      const SAIPoint a = ParseAIPoint(r["LeftTopCorner"]);
      const SAIPoint b = ParseAIPoint(r["RightBottomCorner"]);
      // Corners (2,-4) and (6,4) give the centre (4,0). Contains needs left < right and top <
      // bottom, so the first corner must hold the smaller x and z, the reverse of the shoot zone.
      m.regions.push_back({a.x, a.z, b.x, b.z, (a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f});
    }
    return true;
  }
  return false;
}

}  // namespace

// "3.5,-2" gives (3.5, -2), while "4" and "1,2,3" give the origin.
SAIPoint ParseAIPoint(const char* text) {
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr || std::strchr(comma + 1, ',') != nullptr) return {};
  return {ToFloat(std::string(text, comma).c_str()), ToFloat(comma + 1)};
}

// Folds letters to upper case as it compares: "false" matches all five letters and is false,
// "FALS" and "FALSEX" are true, and so is empty text.
bool ParseAIFlag(const char* text) {
  static const char kFalse[] = "FALSE";
  size_t i = 0;
  for (; text[i] != '\0'; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (i >= 5 || c != kFalse[i]) return true;
  }
  return i != 5;
}

// Looks at the low four bits alone, so 0x13 is trimmed like 3. It clears flags and never sets one.
void SAIConfig::TrimForGameType(int32_t gameTypeCode) {
  if ((gameTypeCode & 0xF) != 3) return;
  bUseItem = false;
  bUseDash = false;
  bUseSpecial = false;
  bUseUltimate = false;
}

bool LoadAIConfigXml(SAIConfig& cfg, const std::string& fileName, int32_t id, const std::string& root) {
  BREL_CXmlElemList doc;
  if (!doc.ParseFile((root + "/Resource/xml/" + fileName).c_str())) return false;
  return FillFrom(cfg, doc, id);
}

bool LoadAIConfigText(SAIConfig& cfg, const std::string& text, int32_t id) {
  BREL_CXmlElemList doc;
  return doc.ParseString(text) && FillFrom(cfg, doc, id);
}

bool SAIMapInfo::Load(const std::string& fileName, int32_t mapId, const std::string& root) {
  // FillMap appends, so without this a second load would keep the former map's regions.
  regions.clear();
  BREL_CXmlElemList doc;
  if (!doc.ParseFile((root + "/Resource/xml/" + fileName).c_str())) return false;
  return FillMap(*this, doc, mapId);
}

bool SAIMapInfo::LoadText(const std::string& text, int32_t mapId) {
  regions.clear();
  BREL_CXmlElemList doc;
  return doc.ParseString(text) && FillMap(*this, doc, mapId);
}
