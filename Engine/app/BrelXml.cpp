#include "Engine/app/BrelXml.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Platform/PlatformPath.h"

struct BrelXmlDoc {
  BrelXmlDoc() : serial(g_nextSerial.fetch_add(1) + 1) {}
  // Tells a node of this document from one at the same address in a
  // document made after it.
  const uint64_t serial;
  std::string text;  // the file's bytes, parsed in place
  pugi::xml_document doc;

 private:
  static inline std::atomic<uint64_t> g_nextSerial{0};
};

namespace {
// The attributes of the element this thread read last, in file order: a
// table's row looks up its columns in one array instead of making library
// calls and a compare for every attribute it passes.
struct SAttrCache {
  struct SAttr {
    const char* name;
    const char* value;
  };
  uint64_t doc = 0;
  const void* node = nullptr;
  std::vector<SAttr> attrs;
};
thread_local SAttrCache t_attrs;

pugi::xml_node NodeOf(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }
void* Raw(const pugi::xml_node& n) { return n.internal_object(); }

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
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (childName && *childName && std::strcmp(c.name(), childName) != 0) continue;
    out.push_back(Raw(c));
  }
}
}  // namespace

BREL_CXmlElem::BREL_CXmlElem() = default;
BREL_CXmlElem::~BREL_CXmlElem() = default;
BREL_CXmlElem::BREL_CXmlElem(const BREL_CXmlElem&) = default;
BREL_CXmlElem& BREL_CXmlElem::operator=(const BREL_CXmlElem&) = default;

bool BREL_CXmlElem::IsValid() const { return m_node != nullptr; }

const char* BREL_CXmlElem::operator[](const char* attribute) const {
  if (!m_node || !m_doc || !attribute) return "";
  SAttrCache& cache = t_attrs;
  if (cache.node != m_node || cache.doc != m_doc->serial) {
    cache.attrs.clear();
    for (pugi::xml_attribute a = NodeOf(m_node).first_attribute(); a; a = a.next_attribute())
      cache.attrs.push_back({a.name(), a.as_string("")});
    cache.node = m_node;
    cache.doc = m_doc->serial;
  }
  // The tables read an element's columns in file order: the search starts
  // after the last one found (on this element) and wraps around, so a row
  // costs one compare a column instead of one per column before it. (A name
  // twice on one element is not XML; which of the two it gives then depends
  // on the order of the look-ups, the same on every machine.)
  const size_t n = cache.attrs.size();
  const size_t from = m_hintNode == m_node && m_hint < n ? m_hint : 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = from + k < n ? from + k : from + k - n;
    const SAttrCache::SAttr& a = cache.attrs[i];
    if (a.name[0] == attribute[0] && std::strcmp(a.name, attribute) == 0) {
      m_hintNode = m_node;
      m_hint = i + 1;
      return a.value;
    }
  }
  return "";
}

bool BREL_CXmlElem::HasAttr(const char* attribute) const {
  return m_node && attribute && NodeOf(m_node).attribute(attribute);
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
  if (own) {
    doc->text = std::move(*own);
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
  const size_t depth = ElementDepth(doc->doc);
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
  out = BREL_CXmlElem();
  if (index < 0 || index >= GetElemNum()) return false;
  out.m_doc = m_doc;
  out.m_node = m_nodes[static_cast<size_t>(index)];
  out.m_hint = 0;
  out.m_hintNode = nullptr;
  return true;
}

bool BREL_CXmlElemList::GetElem(const char* name, BREL_CXmlElem& out) const {
  out = BREL_CXmlElem();
  if (!name) return false;
  for (void* n : m_nodes) {
    if (std::strcmp(NodeOf(n).name(), name) == 0) {
      out.m_doc = m_doc;
      out.m_node = n;
      out.m_hint = 0;
      out.m_hintNode = nullptr;
      return true;
    }
  }
  return false;
}
