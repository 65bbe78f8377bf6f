/*
 * Fills a two-level lookup of parameter records from an XML file and answers queries by copying
 * one record out. Loading walks from entry to set element to node and files each node's attributes
 * as a record under the node's key. The getters find the entry by index and then the record by
 * key, so they have nothing to give until Load has run.
 */
#include "data/GoalkeeperAITable.h"

#include <algorithm>

#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToInt;

namespace {

// The file's integers are hundredths for every float field.
float Hundredths(const char* text) { return static_cast<float>(TextToInt(text)) * 0.01f; }

// The outer walk finds the elements called setName inside one entry, the inner walk their Node
// children, so several elements of one name add to the same map.
void ReadSet(const BREL_CXmlElemList& entries, int entryIndex, const char* setName,
             std::map<int32_t, SAntiAIParams>& set) {
  yb::ForEachXmlChildAt(entries, entryIndex, setName, [&](const BREL_CXmlElem&, const BREL_CXmlElemList& sets, int s) {
    yb::ForEachXmlChildAt(sets, s, "Node", [&](const BREL_CXmlElem& n) {
      SAntiAIParams p;
      p.Catch = TextToInt(n["CATCH"]);
      p.Punch = TextToInt(n["PUNCH"]);
      p.Miss = TextToInt(n["MISS"]);
      p.MoveSpeed = Hundredths(n["MOVESPD"]);
      p.CatchRadius = Hundredths(n["CATCHRADIUS"]);
      p.CatchHeight = Hundredths(n["CATCHHEIGHT"]);
      p.PunchRadiusHand = Hundredths(n["PUNCHRADIUS_HAND"]);
      p.PunchRadiusHead = Hundredths(n["PUNCHRADIUS_HEAD"]);
      p.PunchRadiusBody = Hundredths(n["PUNCHRADIUS_BODY"]);
      p.PunchRadiusFoot = Hundredths(n["PUNCHRADIUS_FOOT"]);
      // Goals nodes carry their key in Level too, so there the attribute holds a goal difference.
      set.emplace(TextToInt(n["Level"]), p);
    });
  });
}

void CopyIfPresent(const std::map<int32_t, SAntiAIParams>& set, int32_t key, SAntiAIParams* out) {
  auto it = set.find(key);
  // A null out is accepted and receives nothing.
  if (it != set.end() && out) *out = it->second;
}

}  // namespace

bool CGoalkeeperAITable::Load(const std::string& path) {
  return yb::ForEachXmlEntry(
      path, "AntiAIInfo", "AntiAI", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& entries, int i) {
        const int32_t index = TextToInt(e["Index"]);
        SAntiAIInfo info;
        info.Level = TextToInt(e["Level"]);
        ReadSet(entries, i, "RealVuge", info.RealVuge);
        ReadSet(entries, i, "AI", info.AI);
        ReadSet(entries, i, "Goals", info.Goals);
        m_mapAntiAI.emplace(index, std::move(info));
      });
}

void CGoalkeeperAITable::GetRealVuge(int32_t index, int32_t level, SAntiAIParams* out) const {
  auto it = m_mapAntiAI.find(index);
  if (it != m_mapAntiAI.end()) CopyIfPresent(it->second.RealVuge, level, out);
}

void CGoalkeeperAITable::GetControl(int32_t index, int32_t level, SAntiAIParams* out) const {
  auto it = m_mapAntiAI.find(index);
  if (it != m_mapAntiAI.end()) CopyIfPresent(it->second.AI, level, out);
}

void CGoalkeeperAITable::GetGoals(int32_t index, int32_t goalDifference, SAntiAIParams* out) const {
  auto it = m_mapAntiAI.find(index);
  if (it == m_mapAntiAI.end() || goalDifference == 0) return;
  // Larger margins share the outermost keys: 15 is looked up as 11 and -15 as -11.
  const int32_t key = std::clamp(goalDifference, -kMaxGoalDifference, kMaxGoalDifference);
  CopyIfPresent(it->second.Goals, key, out);
}
