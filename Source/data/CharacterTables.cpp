#include "data/CharacterTables.h"

#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToInt;
using yb::data::TextToUInt;

const char* const SLevelupTable::kAttributeNames[SLevelupTable::kAttributeCount] = {
    "KICKPOWER", "PASSPOWER", "STARPOINTUP", "KICKPREISION", "DRIBBLESPEED", "RUNNINGSPEED",
    "KEEPING",   "BALANCE",   "INITFURY",    "FURYINC",      "AZONEACT",     "AZONEEFF",
};

bool LoadLevelup(const std::string& path, SLevelupTable& out) {
  return yb::ForEachXmlEntry(path, "Levelup", "Level", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList&, int n) {
    if (n >= SLevelupTable::kLevelCount) {
      // One line for the whole overflowing tail.
      if (n == SLevelupTable::kLevelCount)
        BREL_Print(1, "%s: Level %d and later lie beyond the %d level slots, skipped", path.c_str(), n,
                   SLevelupTable::kLevelCount);
      return;
    }
    for (int a = 0; a < SLevelupTable::kAttributeCount; ++a) {
      const char* const text = e[SLevelupTable::kAttributeNames[a]];
      const char* const sep = std::strchr(text, ';');
      if (sep == nullptr) {
        if (*text != '\0')
          BREL_Print(1, "%s: Level %d %s \"%s\" has no ';', skipped", path.c_str(), n,
                     SLevelupTable::kAttributeNames[a], text);
        continue;
      }
      SLevelupEntry& entry = out.attributes[a][n];
      entry.first = TextToUInt(std::string_view(text, static_cast<size_t>(sep - text)));
      entry.second = TextToUInt(sep + 1);
    }
    out.heart[n] = TextToInt(e["heart"]);
    out.brain[n] = TextToInt(e["brain"]);
    out.leg[n] = TextToInt(e["leg"]);
    out.foot[n] = TextToInt(e["foot"]);
  });
}

bool LoadChars(const std::string& path, std::map<int32_t, SCharInfo>& out) {
  return yb::ForEachXmlEntry(path, "CharInfo", "Char", [&](const BREL_CXmlElem& e) {
    SCharInfo c;
    c.Name = e["Name"];
    c.Sex = e["Sex"];
    c.Hobby = e["Hobby"];
    c.Dream = e["Dream"];
    c.Favorite = e["Favorite"];
    c.Discribe = e["Discribe"];
    out[TextToInt(e["Index"])] = std::move(c);
  });
}

bool LoadDefaultLooks(const std::string& path, DefaultLooks& out) {
  static const char* const kParts[12] = {"hair",           "face",          "upper",          "lower",
                                         "shoes",          "pr",            "accessory_face", "accessory_body",
                                         "accessory_hand", "accessory_arm", "accessory_foot", "accessory_back"};
  bool taken[2] = {false, false};
  return yb::ForEachXmlEntry(path, "DefaultCharacter", "Character", [&](const BREL_CXmlElem& e) {
    const int sex = TextToInt(e["sex"]);
    if ((sex != 1 && sex != 2) || taken[sex - 1]) return;
    taken[sex - 1] = true;
    for (int p = 0; p < 12; ++p) out[static_cast<size_t>(sex - 1)][static_cast<size_t>(p)] = TextToUInt(e[kParts[p]]);
  });
}

bool LoadSuperStars(const std::string& path, std::map<int32_t, SSuperStar>& out) {
  // A file that does not parse keeps what was loaded before.
  BREL_CXmlElemList doc;
  if (!doc.ParseFile(path.c_str())) return false;
  out.clear();
  yb::ForEachXmlChild(doc, "SuperStar", "SuperStarData", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList&, int i) {
    SSuperStar s;
    s.name = e["name"];
    s.heart = TextToInt(e["heart"]);
    s.brain = TextToInt(e["brain"]);
    s.leg = TextToInt(e["leg"]);
    s.foot = TextToInt(e["foot"]);
    out[i + 1] = std::move(s);
  });
  return true;
}
