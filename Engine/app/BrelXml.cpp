#include "Engine/app/BrelXml.h"

#include <pugixml.hpp>

#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Platform/PlatformPath.h"

struct BrelXmlDoc {
  std::string text;  // the file's bytes, parsed in place
  pugi::xml_document doc;
};

namespace {
// The library's handles are its pointers and nothing else: the hot paths
// keep and test them without a library call each time.
static_assert(sizeof(pugi::xml_node) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_node>);
static_assert(sizeof(pugi::xml_attribute) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_attribute>);
pugi::xml_node NodeOf(void* p) { return std::bit_cast<pugi::xml_node>(p); }
void* Raw(pugi::xml_node n) { return std::bit_cast<void*>(n); }
pugi::xml_attribute AttrOf(void* p) { return std::bit_cast<pugi::xml_attribute>(p); }
void* RawAttr(pugi::xml_attribute a) { return std::bit_cast<void*>(a); }
void* NextAttr(void* a) { return RawAttr(AttrOf(a).next_attribute()); }

bool SameName(const char* a, const char* b) { return a[0] == b[0] && std::strcmp(a, b) == 0; }

// The attribute of `node` named `name`, searched from `from` (the first one
// when null) to the last and then from the first up to `from`.
void* FindAttr(void* node, void* from, const char* name) {
  void* a = from ? from : RawAttr(NodeOf(node).first_attribute());
  for (; a; a = NextAttr(a))
    if (SameName(AttrOf(a).name(), name)) return a;
  if (!from) return nullptr;
  for (a = RawAttr(NodeOf(node).first_attribute()); a && a != from; a = NextAttr(a))
    if (SameName(AttrOf(a).name(), name)) return a;
  return nullptr;
}

// The next element after `n` in document order below `top`, or none: the
// walk climbs back through the parents, so it needs no stack however deep
// the document is.
pugi::xml_node NextInOrder(pugi::xml_node n, pugi::xml_node top, bool enterChildren) {
  if (enterChildren) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) return c;
  }
  while (n && n != top) {
    for (pugi::xml_node s = n.next_sibling(); s; s = s.next_sibling())
      if (s.type() == pugi::node_element) return s;
    n = n.parent();
  }
  return {};
}

pugi::xml_node FindNamed(pugi::xml_node top, const char* name) {
  for (pugi::xml_node n = top; n; n = NextInOrder(n, top, true))
    if (std::strcmp(n.name(), name) == 0) return n;
  return {};
}

// The deepest element nesting below `top`, counted without recursion.
size_t ElementDepth(pugi::xml_node top) {
  size_t depth = 0;  // ancestors of n below top
  size_t deepest = 0;
  pugi::xml_node n = top.first_child();
  while (n) {
    if (n.type() == pugi::node_element && depth + 1 > deepest) deepest = depth + 1;
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (!n.next_sibling()) {
      n = n.parent();
      if (!n || n == top) return deepest;
      --depth;
    }
    n = n.next_sibling();
  }
  return deepest;
}

void CollectChildren(pugi::xml_node parent, const char* childName, std::vector<void*>& out) {
  if (childName && *childName) {
    // Only elements have names in a document parsed as Parse does (no
    // declarations or processing instructions are kept).
    for (pugi::xml_node c = parent.child(childName); Raw(c); c = c.next_sibling(childName)) out.push_back(Raw(c));
    return;
  }
  for (pugi::xml_node c = parent.first_child(); Raw(c); c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(Raw(c));
}
}  // namespace

BREL_CXmlElem::BREL_CXmlElem() = default;
BREL_CXmlElem::~BREL_CXmlElem() = default;
BREL_CXmlElem::BREL_CXmlElem(const BREL_CXmlElem&) = default;
BREL_CXmlElem& BREL_CXmlElem::operator=(const BREL_CXmlElem&) = default;

bool BREL_CXmlElem::IsValid() const { return m_node != nullptr; }

const char* BREL_CXmlElem::operator[](const char* attribute) const {
  if (!m_node || !attribute) return "";
  // The tables read an element's columns in file order: the search starts
  // at the one after the last found and wraps around, so a row costs one
  // compare a column instead of one per column before it. (A name twice on
  // one element is not XML; which of the two it gives then depends on the
  // order of the look-ups, the same on every machine.)
  void* a = m_hint && SameName(AttrOf(m_hint).name(), attribute) ? m_hint : FindAttr(m_node, m_hint, attribute);
  if (!a) return "";
  m_hint = NextAttr(a);
  return AttrOf(a).value();
}

bool BREL_CXmlElem::HasAttr(const char* attribute) const {
  if (!m_node || !attribute) return false;
  void* a = FindAttr(m_node, m_hint, attribute);
  // The read that usually follows finds it first.
  if (a) m_hint = a;
  return a != nullptr;
}

const char* BREL_CXmlElem::GetName() const { return m_node ? NodeOf(m_node).name() : ""; }

const char* BREL_CXmlElem::GetText() const { return m_node ? NodeOf(m_node).text().as_string("") : ""; }

std::vector<std::string> BREL_CXmlElem::GetAttrNames() const {
  std::vector<std::string> names;
  if (!m_node) return names;
  for (pugi::xml_attribute a = NodeOf(m_node).first_attribute(); a; a = a.next_attribute()) names.emplace_back(a.name());
  return names;
}

BREL_CXmlElemList::BREL_CXmlElemList() = default;
BREL_CXmlElemList::~BREL_CXmlElemList() = default;
BREL_CXmlElemList::BREL_CXmlElemList(const BREL_CXmlElemList&) = default;
BREL_CXmlElemList& BREL_CXmlElemList::operator=(const BREL_CXmlElemList&) = default;

void BREL_CXmlElemList::Clear() {
  m_doc.reset();
  m_nodes.clear();
}

bool BREL_CXmlElemList::ParseString(const char* text, size_t length) {
  return Parse(text, length, nullptr, "XML text");
}

bool BREL_CXmlElemList::Parse(const char* text, size_t length, std::string* own, const char* source) {
  Clear();
  m_error.clear();
  auto doc = std::make_shared<BrelXmlDoc>();
  pugi::xml_parse_result r;
  if (own) doc->text = std::move(*own);
  const char* const bytes = own ? doc->text.data() : text;
  const size_t size = own ? doc->text.size() : length;
  // Every level of nesting takes a start tag, and every start tag a '<' byte
  // in any encoding the parser reads: a text with no more of them than the
  // limit cannot nest past it, so the walk below is only made for the others.
  size_t tags = 0;
  for (const char* p = bytes; p && tags <= kBrelXmlMaxDepth; ++tags) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(bytes + size - p)));
    if (!p) break;
    ++p;
  }
  const bool mayNestTooDeep = tags > kBrelXmlMaxDepth;
  if (own) {
    r = doc->doc.load_buffer_inplace(doc->text.data(), doc->text.size(), pugi::parse_default, pugi::encoding_auto);
  } else {
    r = doc->doc.load_buffer(text, length, pugi::parse_default, pugi::encoding_auto);
  }
  if (!r) {
    m_error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return false;
  }
  // The parser itself keeps no stack per level; the limit keeps every
  // reader above it (layouts, tables, map files) to sane documents.
  const size_t depth = mayNestTooDeep ? ElementDepth(doc->doc) : 0;
  if (depth > kBrelXmlMaxDepth) {
    m_error = "elements nested " + std::to_string(depth) + " deep, more than the " +
              std::to_string(kBrelXmlMaxDepth) + " levels a data file may have";
    BREL_Print(1, "XML reader: %s refused: %s\n", source, m_error.c_str());
    return false;
  }
  pugi::xml_node root = doc->doc.document_element();
  if (!root) {
    m_error = "no root element";
    return false;
  }
  m_doc = std::move(doc);
  m_nodes.push_back(Raw(root));
  return true;
}

bool BREL_CXmlElemList::ParseFile(const char* path) {
  Clear();
  std::string data;
  if (!path || !BrelReadDataFile(path, data)) {
    m_error = std::string("cannot read ") + (path ? path : "(null)");
    return false;
  }
  if (!Parse(nullptr, 0, &data, path)) {
    m_error = std::string(path) + ": " + m_error;
    return false;
  }
  return true;
}

bool BREL_CXmlElemList::GetChildElemList(const char* parentName, const char* childName, BREL_CXmlElemList& out) const {
  BREL_CXmlElemList result;
  result.m_doc = m_doc;
  bool found = false;
  if (parentName) {
    for (void* n : m_nodes) {
      pugi::xml_node p = FindNamed(NodeOf(n), parentName);
      if (p) {
        CollectChildren(p, childName, result.m_nodes);
        found = true;
        break;
      }
    }
  }
  if (!found) result.m_doc.reset();
  out = std::move(result);
  return found;
}

bool BREL_CXmlElemList::GetChildElemList(int index, const char* childName, BREL_CXmlElemList& out) const {
  BREL_CXmlElemList result;
  if (index < 0 || index >= GetElemNum()) {
    out = std::move(result);
    return false;
  }
  result.m_doc = m_doc;
  CollectChildren(NodeOf(m_nodes[static_cast<size_t>(index)]), childName, result.m_nodes);
  out = std::move(result);
  return true;
}

bool BREL_CXmlElemList::GetElem(int index, BREL_CXmlElem& out) const {
  if (index < 0 || index >= GetElemNum()) {
    out = BREL_CXmlElem();
    return false;
  }
  // An element reused for the rows of one list keeps its share of the
  // document: no count changes hands (two atomic operations a row).
  if (out.m_doc != m_doc) out.m_doc = m_doc;
  out.m_node = m_nodes[static_cast<size_t>(index)];
  out.m_hint = nullptr;
  return true;
}

bool BREL_CXmlElemList::GetElem(const char* name, BREL_CXmlElem& out) const {
  out = BREL_CXmlElem();
  if (!name) return false;
  for (void* n : m_nodes) {
    if (std::strcmp(NodeOf(n).name(), name) == 0) {
      out.m_doc = m_doc;
      out.m_node = n;
      out.m_hint = nullptr;
      return true;
    }
  }
  return false;
}
