#include "data/BonusTables.h"

#include <array>

#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToInt;

std::string SBonusStarPoint::AttributeName(int i) {
  static const char* const kGroups[kGroupCount] = {"BestAttacker", "BestHelper", "BestDefender", "BestPlayer"};
  static const char* const kPlaces[6] = {"First1v1", "Second1v1", "First2v2", "Second2v2", "First3v3", "Second3v3"};
  if (i < 0 || i >= kValueCount) return std::string();
  const int g = i / kValuesPerGroup;
  const int p = i % kValuesPerGroup;
  std::string name = p >= 6 ? "Bonus" : "";
  return name + kGroups[g] + kPlaces[p % 6];
}

bool LoadBonus(const std::string& path, std::map<int32_t, SBonusInfo>& out) {
  return yb::ForEachXmlEntry(path, "BonusInfo", "Bonus", [&](const BREL_CXmlElem& e) {
    SBonusInfo b;
    b.Index = TextToInt(e["Index"]);
    b.Type = TextToInt(e["Type"]);
    b.Plus = TextToInt(e["Plus"]);
    b.Description = e["Description"];
    out[b.Index] = std::move(b);
  });
}

bool LoadBonusStarPoint(const std::string& path, std::map<int32_t, SBonusStarPoint>& out) {
  out.clear();
  return yb::ForEachXmlEntry(path, "BonusStarPoint", "StarPoint", [&](const BREL_CXmlElem& e) {
    SBonusStarPoint s;
    static const auto names = [] {
      std::array<std::string, SBonusStarPoint::kValueCount> n;
      for (int v = 0; v < SBonusStarPoint::kValueCount; ++v) n[v] = SBonusStarPoint::AttributeName(v);
      return n;
    }();
    for (int v = 0; v < SBonusStarPoint::kValueCount; ++v) s.values[v] = TextToInt(e[names[v].c_str()]);
    out[TextToInt(e["mode"])] = s;
  });
}

bool LoadBonusSetGroup(const std::string& path, std::map<int32_t, BrelWString>& out) {
  // A file that does not parse keeps what was loaded before.
  BREL_CXmlElemList doc;
  if (!doc.ParseFile(path.c_str())) return false;
  out.clear();
  yb::ForEachXmlChild(doc, "BonusSetGroups", "BonusSetGroup", [&](const BREL_CXmlElem& e) {
    BrelWString text = BrelString(e["text"]).ToWString();
    text.Replace(u"\\n", u"\n");
    out[TextToInt(e["id"])] = std::move(text);
  });
  return true;
}

bool LoadAchieveTips(const std::string& path, std::map<int32_t, SAchieveTip>& out) {
  return yb::ForEachXmlEntry(path, "AchieveTips", "Data", [&](const BREL_CXmlElem& e) {
    SAchieveTip t{TextToInt(e["type"]), TextToInt(e["min"]), TextToInt(e["max"]), TextToInt(e["Value"]), 0};
    out[TextToInt(e["id"])] = t;
  });
}
