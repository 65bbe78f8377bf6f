#include "data/ExpressionTable.h"

#include <algorithm>

#include "Engine/app/BrelXml.h"
#include "data/DataText.h"

bool LoadExpressions(const std::string& path, CGrowArray<SExpression>& out) {
  BREL_CXmlElemList doc, list;
  if (!doc.ParseFile(path.c_str())) return false;
  doc.GetChildElemList("Expressions", "Animation", list);
  for (int i = 0; i < list.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    list.GetElem(i, e);
    SExpression x;
    x.Name = e["Name"];
    BREL_CXmlElemList frames;
    list.GetChildElemList(i, "Express", frames);
    for (int j = 0; j < frames.GetElemNum(); ++j) {
      BREL_CXmlElem f;
      frames.GetElem(j, f);
      x.Frames.Append(SExpressionFrame{yb::data::TextToInt(f["Shader"]), yb::data::TextToInt(f["Frame"])});
    }
    std::sort(x.Frames.begin(), x.Frames.end(),
              [](const SExpressionFrame& a, const SExpressionFrame& b) { return a.Frame < b.Frame; });
    out.Append(x);
  }
  return true;
}
