#pragma once
// Walking the entries of the XML data files: every element of one name below
// another element (a table's root and its rows, a map file's section and its
// items, a row and its nodes), in file order.
//
// A reader takes read(element), or read(element, entries, index) when it
// also walks the entry's own children (entries.GetChildElemList(index, ...)
// or ForEachXmlChildAt(entries, index, ...)) or names its place in a log.
#include <string>
#include <type_traits>

#include "Engine/app/BrelXml.h"

namespace yb {

namespace xml_detail {
template <typename Read>
void ReadEach(const BREL_CXmlElemList& entries, Read& read) {
  BREL_CXmlElem e;  // one for every entry: it keeps its share of the document
  for (int i = 0; i < entries.GetElemNum(); ++i) {
    entries.GetElem(i, e);
    if constexpr (std::is_invocable_v<Read&, const BREL_CXmlElem&>) {
      read(static_cast<const BREL_CXmlElem&>(e));
    } else {
      read(static_cast<const BREL_CXmlElem&>(e), entries, i);
    }
  }
}
}  // namespace xml_detail

// Each child named `child` (every child when null) of the first element
// named `parent` in the list; a missing parent reads as no children.
template <typename Read>
void ForEachXmlChild(const BREL_CXmlElemList& list, const char* parent, const char* child, Read&& read) {
  BREL_CXmlElemList entries;
  list.GetChildElemList(parent, child, entries);
  xml_detail::ReadEach(entries, read);
}

// Each child named `child` of the list's element at `index`.
template <typename Read>
void ForEachXmlChildAt(const BREL_CXmlElemList& list, int index, const char* child, Read&& read) {
  BREL_CXmlElemList entries;
  list.GetChildElemList(index, child, entries);
  xml_detail::ReadEach(entries, read);
}

// ForEachXmlChild over the file at path (system form, backslashes allowed):
// false, reading nothing, when it is missing or does not parse.
template <typename Read>
bool ForEachXmlEntry(const std::string& path, const char* root, const char* entry, Read&& read) {
  BREL_CXmlElemList doc;
  if (!doc.ParseFile(path.c_str())) return false;
  ForEachXmlChild(doc, root, entry, read);
  return true;
}

}  // namespace yb
