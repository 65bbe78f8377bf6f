#include "data/ActionItemSetting.h"

#include <array>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToFloat;
using yb::data::TextToInt;

namespace {
// An effect's columns, numbered 0 to 2 in the file; their names made once.
enum EColumn { kUserTargetType, kEffectedAmount, kTime, kFury, kAttribute, kCatch, kPunch, kMiss, kColumnCount };
const char* Column(EColumn c, int k) {
  static const auto names = [] {
    const char* const bases[kColumnCount] = {"UserTargetType", "EffectedAmount", "Time", "Fury",
                                             "Attribute",      "Catch",          "Punch", "Miss"};
    std::array<std::array<std::string, 3>, kColumnCount> n;
    for (int b = 0; b < kColumnCount; ++b)
      for (int j = 0; j < 3; ++j) n[b][j] = std::string(bases[b]) + char('0' + j);
    return n;
  }();
  return names[c][k].c_str();
}
}  // namespace

void ParseActionItemAttributes(const std::string& text, CGrowArray<SActionItemAttribute>& out, const char* where) {
  if (text.empty()) return;
  size_t start = 0;
  for (int part = 0; part < 5; ++part) {
    size_t end = text.find(';', start);
    std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t sep = piece.find('_');
    if (sep == std::string::npos) {
      BREL_Print(1, "%s: attribute part \"%s\" has no '_', skipped", where, piece.c_str());
    } else {
      SActionItemAttribute a;
      a.AttributeId = TextToInt(std::string_view(piece).substr(0, sep));
      a.Value = TextToFloat(std::string_view(piece).substr(sep + 1));
      out.Append(a);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

bool LoadActionItemSettings(const std::string& path, uint32_t fps, ActionItemSettingMap& out) {
  return yb::ForEachXmlEntry(path, "ActionItemSettingInfo", "Item", [&](const BREL_CXmlElem& e) {
    SActionItemSetting s;
    s.Index = TextToInt(e["Index"]);
    s.GoalReset = TextToInt(e["GoalReset"]) != 0;
    s.HalftimeReset = TextToInt(e["HalftimeReset"]) != 0;
    s.SecondReset = TextToInt(e["SecondReset"]) != 0;
    if (out.count(s.Index)) return;  // the first entry of an index stays
    const std::string where = path + " Item " + std::to_string(s.Index);
    for (int k = 0; k < 3; ++k) {
      SActionItemEffect& fx = s.Effects[k];
      // An effect the entry does not name stays absent (-1).
      const char* const target = Column(kUserTargetType, k);
      if (e.HasAttr(target)) fx.UserTargetType = TextToInt(e[target]);
      fx.EffectedAmount = TextToInt(e[Column(kEffectedAmount, k)]);
      const int32_t time = TextToInt(e[Column(kTime, k)]);
      fx.Time = time == -1 ? -1 : static_cast<int32_t>(int64_t(time) * int64_t(fps));
      fx.Fury = TextToFloat(e[Column(kFury, k)]);
      ParseActionItemAttributes(e[Column(kAttribute, k)], fx.Attributes, where.c_str());
      if (SActionItemEffect::IsGoalkeeperTarget(fx.UserTargetType)) {
        fx.Catch = TextToInt(e[Column(kCatch, k)]);
        fx.Punch = TextToInt(e[Column(kPunch, k)]);
        fx.Miss = TextToInt(e[Column(kMiss, k)]);
      }
    }
    out.emplace(s.Index, std::move(s));
  });
}

bool LoadItemDropRatioTypes(const std::string& path, ItemDropRatioTypeMap& out) {
  auto readType = [&](const BREL_CXmlElem& t, const BREL_CXmlElemList& types, int i) {
    const int32_t typeId = TextToInt(t["ID"]);
    std::map<int32_t, SItemDropRatio> inner;
    yb::ForEachXmlChildAt(types, i, "Item", [&](const BREL_CXmlElem& it) {
      SItemDropRatio r{TextToInt(it["ID"]), TextToInt(it["Ratio"])};
      inner.emplace(r.ItemId, r);
    });
    out.emplace(typeId, std::move(inner));
  };
  return yb::ForEachXmlEntry(path, "ItemDropRatioTypes", "Type", readType);
}

bool LoadItemAutoDropTypes(const std::string& path, ItemAutoDropTypeMap& out) {
  // A weight this large would be a broken file, not a pool.
  constexpr int32_t kMaxWeight = 100000;
  auto readDrop = [&](const BREL_CXmlElem& d, const BREL_CXmlElemList& drops, int i) {
    const int32_t typeId = TextToInt(d["TypeID"]);
    yb::ForEachXmlChildAt(drops, i, "ItemCount", [&](const BREL_CXmlElem& c, const BREL_CXmlElemList&, int j) {
      const int32_t value = TextToInt(c["Value"]);
      const int32_t perc = TextToInt(c["Perc"]);
      if (perc <= 0) return;
      if (perc > kMaxWeight) {
        BREL_Print(1, "%s: AutoDrop %d ItemCount %d has weight %d above %d, skipped", path.c_str(), typeId, j, perc,
                   kMaxWeight);
        return;
      }
      out[typeId].insert(out[typeId].end(), static_cast<size_t>(perc), value);
    });
  };
  return yb::ForEachXmlEntry(path, "AutoDropTypes", "AutoDrop", readDrop);
}
