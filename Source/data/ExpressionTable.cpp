/*
 * Reads the expression file into SExpression records, one per "Animation" entry, each filled from
 * its "Express" children before being appended.
 */
#include "data/ExpressionTable.h"

#include <algorithm>

#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

bool LoadExpressions(const std::string& path, CGrowArray<SExpression>& out) {
  return yb::ForEachXmlEntry(
      path, "Expressions", "Animation", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& list, int i) {
        SExpression x;
        x.Name = e["Name"];
        yb::ForEachXmlChildAt(list, i, "Express", [&](const BREL_CXmlElem& f) {
          x.Frames.Append(SExpressionFrame{yb::data::TextToInt(f["Shader"]), yb::data::TextToInt(f["Frame"])});
        });
        // File order is not relied on; std::sort is not stable, so entries sharing a frame may
        // change places.
        std::sort(x.Frames.begin(), x.Frames.end(),
                  [](const SExpressionFrame& a, const SExpressionFrame& b) { return a.Frame < b.Frame; });
        out.Append(x);
      });
}
