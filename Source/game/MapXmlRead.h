#pragma once
// Small helpers the map file readers share: element lookups below a parsed
// document and the conversions the map files use.
#include <string>
#include <vector>

#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"

namespace mapxml {

// The first child named `child` of the first element named `parent`.
bool FirstChild(const BREL_CXmlElemList& list, const char* parent, const char* child, BREL_CXmlElem& out);
// The first child named `child` of element `index` of the list.
bool FirstChildAt(const BREL_CXmlElemList& list, int index, const char* child, BREL_CXmlElem& out);

int32_t Int(const BREL_CXmlElem& e, const char* attr);
uint32_t UInt(const BREL_CXmlElem& e, const char* attr);
float Float(const BREL_CXmlElem& e, const char* attr);
BrelVec3 Vec3(const BREL_CXmlElem& e, const char* attr);
bool Bool(const BREL_CXmlElem& e, const char* attr);
float Degrees(const BREL_CXmlElem& e, const char* attr);
BrelString Text(const BREL_CXmlElem& e, const char* attr);
// Four numbers 0 to 255 scaled by 1/255 and taken through their six-digit
// text form, as the map file's colours are.
BrelColor Colour(const BREL_CXmlElem& e, const char* attr);
// The C library's atof in the "C" locale: blanks, a sign, then the longest
// decimal number; 0 when there is none.
double AtoF(const char* text);

// The data tables' split: pieces between separators, an empty piece kept
// after a separator, the remainder only when not empty.
std::vector<BrelString> SplitPieces(const std::string& text, char separator);

}  // namespace mapxml
