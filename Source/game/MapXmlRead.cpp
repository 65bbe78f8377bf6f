/*
 * Finds elements in a parsed map file and turns their attribute text into numbers, vectors,
 * colours and strings. The attribute readers hand the text to the engine's converter, while AtoF
 * parses plain text by itself, independent of the process locale.
 */
#include "game/MapXmlRead.h"

#include <charconv>
#include <cstring>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "data/DataTextOps.h"

namespace mapxml {

bool FirstChild(const BREL_CXmlElemList& list, const char* parent, const char* child, BREL_CXmlElem& out) {
  BREL_CXmlElemList children;
  // On this path the output is left as it was, so a caller that reuses an element must reset it
  // first.
  if (!list.GetChildElemList(parent, child, children)) return false;
  return children.GetElem(0, out);
}

bool FirstChildAt(const BREL_CXmlElemList& list, int index, const char* child, BREL_CXmlElem& out) {
  BREL_CXmlElemList children;
  if (!list.GetChildElemList(index, child, children)) return false;
  return children.GetElem(0, out);
}

int32_t Int(const BREL_CXmlElem& e, const char* attr) { return BrelStringConverter::ToInt(e[attr]); }
uint32_t UInt(const BREL_CXmlElem& e, const char* attr) { return BrelStringConverter::ToUInt(e[attr]); }
float Float(const BREL_CXmlElem& e, const char* attr) { return BrelStringConverter::ToFloat(e[attr]); }
BrelVec3 Vec3(const BREL_CXmlElem& e, const char* attr) { return BrelStringConverter::ToVec3(e[attr]); }
bool Bool(const BREL_CXmlElem& e, const char* attr) { return BrelStringConverter::ToBool(e[attr]); }
float Degrees(const BREL_CXmlElem& e, const char* attr) { return Float(e, attr) * BrelMath::M_DEG2RAD; }
BrelString Text(const BREL_CXmlElem& e, const char* attr) { return BrelString(e[attr]); }

BrelColor Colour(const BREL_CXmlElem& e, const char* attr) {
  const float k = 0.003921569f;  // 1/255 as the files' single-precision constant
  BrelVec4 v = BrelStringConverter::ToVec4(e[attr]);
  // For example, 128 becomes about 0.5019608 here and comes back from the text below as 0.501961.
  v = BrelVec4(v.x * k, v.y * k, v.z * k, v.w * k);
  // The six-digit text round trip rounds the components; every client reads
  // the same rounded values. The engine's ToColor scales 0-255 input, so the
  // 0-1 text is read back as plain numbers.
  const BrelVec4 r = BrelStringConverter::ToVec4(BrelStringConverter::ToString(v, 6, 0, ' '));
  return BrelColor(r.x, r.y, r.z, r.w);
}

double AtoF(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  // The sign is taken by hand because std::from_chars does not accept a leading plus, nor does it
  // skip the blanks passed over above.
  if (*p == '+' || *p == '-') {
    negative = (*p == '-');
    ++p;
  }
  double value = 0.0;
  const char* end = p + std::strlen(p);
  // Parsing stops at the first character that does not fit, so "12.5m" gives 12.5 and "1e2" gives
  // 100.
  const auto res = std::from_chars(p, end, value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Out-of-range numbers read as 0: a tuning value must stay finite.
    return 0.0;
  }
  // Text without a number, such as an empty string or "abc", ends here.
  if (res.ec != std::errc()) return 0.0;
  return negative ? -value : value;
}

std::vector<BrelString> SplitPieces(const std::string& text, char separator) {
  const CTextArray pieces = SplitTextArray(text, separator);
  return std::vector<BrelString>(pieces.begin(), pieces.end());
}

}  // namespace mapxml
