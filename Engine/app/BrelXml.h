#pragma once
// The engine's XML reader. A parsed document is shared by every list and
// element taken from it, so elements stay valid after the list that gave
// them is gone. Attribute texts are UTF-8; an absent attribute reads "".
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

struct BrelXmlDoc;

// Documents whose elements nest deeper than this are refused as malformed
// (ParseFile/ParseString false, GetError names the depth). Every walk of the
// reader is iterative, so the limit is about sane data, not the stack.
constexpr size_t kBrelXmlMaxDepth = 256;

class BREL_CXmlElem {
 public:
  BREL_CXmlElem();
  ~BREL_CXmlElem();
  BREL_CXmlElem(const BREL_CXmlElem&);
  BREL_CXmlElem& operator=(const BREL_CXmlElem&);

  bool IsValid() const;
  // Attribute text by name; "" when the element or the attribute is absent.
  const char* operator[](const char* attribute) const;
  bool HasAttr(const char* attribute) const;
  const char* GetName() const;
  // The element's own character data ("" when none).
  const char* GetText() const;
  // Attribute names in file order.
  std::vector<std::string> GetAttrNames() const;

 private:
  friend class BREL_CXmlElemList;
  std::shared_ptr<BrelXmlDoc> m_doc;
  void* m_node = nullptr;  // pugi::xml_node_struct*
  // The attribute of m_node where the next look-up starts (null: the first);
  // cleared whenever a list hands the element another node.
  mutable void* m_hint = nullptr;  // pugi::xml_attribute_struct*
};

class BREL_CXmlElemList {
 public:
  BREL_CXmlElemList();
  ~BREL_CXmlElemList();
  BREL_CXmlElemList(const BREL_CXmlElemList&);
  BREL_CXmlElemList& operator=(const BREL_CXmlElemList&);

  // Parses a whole file (the path may use backslashes); the list then holds
  // the root element. False when the file is missing or does not parse; the
  // reason is kept in GetError().
  bool ParseFile(const char* path);
  bool ParseString(const char* text, size_t length);
  bool ParseString(const std::string& text) { return ParseString(text.data(), text.size()); }
  const std::string& GetError() const { return m_error; }

  // The children named `childName` (every child element when null or "") of
  // the first element named `parentName`, searched among this list's
  // elements and their descendants in document order. False, with `out`
  // empty, when there is no such parent.
  bool GetChildElemList(const char* parentName, const char* childName, BREL_CXmlElemList& out) const;
  // The children named `childName` of this list's element at `index`.
  bool GetChildElemList(int index, const char* childName, BREL_CXmlElemList& out) const;

  int GetElemNum() const { return static_cast<int>(m_nodes.size()); }
  bool GetElem(int index, BREL_CXmlElem& out) const;
  // The first element of this list with that element name.
  bool GetElem(const char* name, BREL_CXmlElem& out) const;
  void Clear();

 private:
  // `own`: the text's storage, which the document takes over and parses in place.
  bool Parse(const char* text, size_t length, std::string* own, const char* source);

  std::shared_ptr<BrelXmlDoc> m_doc;
  std::vector<void*> m_nodes;  // pugi::xml_node_struct*
  std::string m_error;
};
