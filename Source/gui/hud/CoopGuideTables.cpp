/*
 * Reads seven XML files from one folder into the maps and lists of SCoopGuideTables. Load drives
 * it: ForRows walks the rows of a file, ForChildren fills the fixed arrays inside a row, and Int,
 * Float and Str turn attributes into values. Guide rules take one extra step, where CoopRuleChance
 * reduces their Info rows to a single ratio using a counter from the caller. That ratio is stored,
 * so a later change of the counter shows only after another Load.
 */
#include "gui/hud/CoopGuideTables.h"

#include <cstdlib>

#include "Engine/app/BrelXml.h"

namespace {

// A missing attribute and one without a leading number both give 0, so callers can't tell either
// from a written 0.
int32_t Int(const BREL_CXmlElem& e, const char* a) {
  const char* v = e[a];
  return v ? static_cast<int32_t>(std::atoi(v)) : 0;
}
float Float(const BREL_CXmlElem& e, const char* a) {
  const char* v = e[a];
  return v ? static_cast<float>(std::atof(v)) : 0.0f;
}
std::string Str(const BREL_CXmlElem& e, const char* a) {
  const char* v = e[a];
  // The null check must stay: building a std::string from a null pointer is undefined.
  return v ? v : "";
}

// Each row of a file, with its index in the list for its children.
template <class F>
void ForRows(const std::string& path, const char* root, const char* row, F&& f) {
  BREL_CXmlElemList doc, rows;
  if (!doc.ParseFile(path.c_str()) || !doc.GetChildElemList(root, row, rows)) return;
  for (int i = 0; i < rows.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    if (rows.GetElem(i, e)) f(rows, i, e);
  }
}

// The children of row i, at most `max` of them.
template <class F>
int ForChildren(const BREL_CXmlElemList& rows, int i, const char* name, int max, F&& f) {
  BREL_CXmlElemList kids;
  if (!rows.GetChildElemList(i, name, kids)) return 0;
  // n ends as the number of children handed to f, so it serves directly as the record's step
  // count; children past max are ignored.
  int n = 0;
  for (; n < kids.GetElemNum() && n < max; ++n) {
    BREL_CXmlElem k;
    kids.GetElem(n, k);
    f(n, k);
  }
  return n;
}

}  // namespace

// Picks the last row whose Range is not above v, which needs rows in ascending Range. With {0,10},
// {5,30}, {10,60}, v = 7 stops at i = 1 because 10 > 7 and gives 30; v = 12 passes every row and
// gives 60.
int32_t CoopRuleChance(const std::vector<std::pair<int32_t, int32_t>>& info, int32_t playerInfo, uint32_t v) {
  if (info.empty()) return 0;
  if (playerInfo < 1 || playerInfo > 25) return info.front().second;
  // A counter below the first Range gives no chance at all, not the first row's ratio.
  if (v < static_cast<uint32_t>(info.front().first)) return 0;
  for (size_t i = 0; i + 1 < info.size(); ++i)
    if (static_cast<uint32_t>(info[i + 1].first) > v) return info[i].second;
  return info.back().second;
}

// The reset lets Load run again without mixing in old rows. File names are appended to folder as
// it stands, so it must end with a separator.
void SCoopGuideTables::Load(const std::string& folder, const std::function<uint32_t(int)>& statistic) {
  *this = SCoopGuideTables{};
  ForRows(folder + "ButtonAnim.xml", "ButtonAnimInfo", "Anim", [&](const auto& rows, int i, const BREL_CXmlElem& e) {
    SButtonAnim a;
    a.StepCount = ForChildren(rows, i, "Step", SButtonAnim::kSteps, [&](int n, const BREL_CXmlElem& s) {
      a.FrameFile[n] = Str(s, "File");
      a.U1[n] = Float(s, "u1");
      a.V1[n] = Float(s, "v1");
      a.U2[n] = Float(s, "u2");
      a.V2[n] = Float(s, "v2");
      a.Delay[n] = Int(s, "Delay");
    });
    // emplace keeps the first row when a name repeats; the maps keyed by Index behave alike.
    anims.emplace(Str(e, "Name"), a);
  });
  ForRows(folder + "Half-Guide.xml", "Half-GuideInfo", "Half-Guide", [&](const auto&, int, const BREL_CXmlElem& e) {
    // A plain list: file order and repeated rows are kept.
    half.push_back({Int(e, "Type"), Int(e, "Content"), Int(e, "Oper")});
  });
  ForRows(folder + "Co-Gui.xml", "Co-GuiInfo", "Gui", [&](const auto& rows, int i, const BREL_CXmlElem& e) {
    SCoopGui g;
    g.Color = Str(e, "Color");
    g.Title = Int(e, "Title");
    g.StepCount = ForChildren(rows, i, "Step", SCoopGui::kSteps, [&](int n, const BREL_CXmlElem& s) {
      g.Content[n] = Int(s, "Content");
      g.Pic[n] = Str(s, "Pic");
      g.Delay[n] = Int(s, "Delay");
    });
    panels.emplace(Int(e, "Index"), g);
  });
  ForRows(folder + "Co-Label.xml", "Co-LabelInfo", "Label", [&](const auto& rows, int i, const BREL_CXmlElem& e) {
    SCoopLabel l;
    l.StepCount = ForChildren(rows, i, "Step", SCoopLabel::kSteps, [&](int n, const BREL_CXmlElem& s) {
      l.Type[n] = Int(s, "type");
      l.Content[n] = Str(s, "Content");
      l.Delay[n] = Int(s, "Delay");
    });
    labels.emplace(Int(e, "Index"), l);
  });
  ForRows(folder + "Co-Guide.xml", "Co-GuideInfo", "Guide", [&](const auto& rows, int i, const BREL_CXmlElem& e) {
    SCoopGuideRule r;
    r.Event = Int(e, "Event");
    r.Range[0] = Int(e, "Range1");
    r.Range[1] = Int(e, "Range2");
    r.Range[2] = Int(e, "Range3");
    r.Times = Int(e, "Times");
    r.Oper = Int(e, "Oper");
    std::vector<std::pair<int32_t, int32_t>> info;
    ForChildren(rows, i, "Info", 64, [&](int, const BREL_CXmlElem& s) { info.emplace_back(Int(s, "Range"), Int(s, "Ratio")); });
    const int32_t k = Int(e, "PlayerInfo");
    // The callback runs only for a counter in 1..25 and only if one was given; otherwise the value
    // is 0.
    r.Ratio = CoopRuleChance(info, k, k >= 1 && k <= 25 && statistic ? statistic(k) : 0);
    r.ContentCount = ForChildren(rows, i, "Content", SCoopGuideRule::kContents, [&](int n, const BREL_CXmlElem& s) {
      r.ContentIndex[n] = Int(s, "Index");
      r.ContentType[n] = Int(s, "Type");
      r.ContentRatio[n][0] = Int(s, "Ratio1");
      r.ContentRatio[n][1] = Int(s, "Ratio2");
      r.ContentRatio[n][2] = Int(s, "Ratio3");
    });
    rules.emplace(Int(e, "Index"), r);
  });
  ForRows(folder + "Co-MidGui.xml", "Co-MidGuiInfo", "MidGui", [&](const auto&, int, const BREL_CXmlElem& e) {
    middles.emplace(Int(e, "Index"), SCoopMidGui{Str(e, "TextPic"), Str(e, "Pic"), Int(e, "Delay")});
  });
  ForRows(folder + "MissionGuide.xml", "MissionGuideInfo", "MissionGuide",
          [&](const auto&, int, const BREL_CXmlElem& e) {
            const int32_t oper = Int(e, "Oper");
            // Oper selects one of three maps, so the range check keeps the index inside the array
            // and drops other rows.
            if (oper >= 0 && oper <= 2) missionGuides[oper].emplace(Str(e, "MissionID"), Int(e, "No"));
          });
}
