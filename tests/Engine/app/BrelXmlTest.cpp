#include "Engine/app/BrelXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"

TEST(BrelXml, ChildListsElementsAndAttributes) {
  BREL_CXmlElemList doc;
  ASSERT_TRUE(doc.ParseString(R"(<ROOT><Items><Item Index="3" Name="Cap"/><Item Index="4"/><Other/></Items>
    <Setting><fps value="30"/></Setting></ROOT>)"));
  BREL_CXmlElemList items;
  ASSERT_TRUE(doc.GetChildElemList("Items", "Item", items));
  ASSERT_EQ(items.GetElemNum(), 2);
  BREL_CXmlElem e;
  ASSERT_TRUE(items.GetElem(0, e));
  EXPECT_STREQ(e["Index"], "3");
  EXPECT_STREQ(e["Name"], "Cap");
  ASSERT_TRUE(items.GetElem(1, e));
  EXPECT_STREQ(e["Name"], "");  // absent attribute reads empty
  EXPECT_FALSE(items.GetElem(2, e));
  EXPECT_FALSE(e.IsValid());

  BREL_CXmlElemList settings;
  ASSERT_TRUE(doc.GetChildElemList("Setting", nullptr, settings));
  ASSERT_TRUE(settings.GetElem("fps", e));
  EXPECT_STREQ(e["value"], "30");
  EXPECT_FALSE(doc.GetChildElemList("Missing", "X", settings));
  EXPECT_EQ(settings.GetElemNum(), 0);
}

// Columns read in any order (the look-up starts after the last one found,
// on that element only): each gives its own value, an absent one "", and an
// element reused for the next row starts over.
TEST(BrelXml, AttributesReadInAnyOrderOnReusedElements) {
  BREL_CXmlElemList doc;
  ASSERT_TRUE(doc.ParseString(R"(<ROOT><Row A="1" B="2" C="3" D="4"/><Row D="8" C="7" A="5"/></ROOT>)"));
  BREL_CXmlElemList rows;
  ASSERT_TRUE(doc.GetChildElemList("ROOT", "Row", rows));
  struct SCase {
    int row;
    std::vector<std::pair<const char*, const char*>> reads;  // in this order
  };
  const SCase cases[] = {
      {0, {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}},
      {0, {{"D", "4"}, {"A", "1"}, {"C", "3"}, {"C", "3"}, {"X", ""}, {"B", "2"}}},
      {1, {{"A", "5"}, {"B", ""}, {"C", "7"}, {"D", "8"}, {"A", "5"}}},
  };
  BREL_CXmlElem e;
  for (const SCase& c : cases) {
    ASSERT_TRUE(rows.GetElem(c.row, e));
    const BREL_CXmlElem copy = e;
    for (const auto& [name, want] : c.reads) {
      EXPECT_STREQ(e[name], want) << c.row << " " << name;
      EXPECT_STREQ(copy[name], want) << c.row << " " << name;
    }
  }
}

// A presence check between reads: it answers from the same search and
// leaves the next read of that name, and the reads after it, as they were.
TEST(BrelXml, PresenceChecksBetweenReads) {
  BREL_CXmlElemList doc;
  ASSERT_TRUE(doc.ParseString(R"(<ROOT><Row A="1" B="" C="3"/><Row/></ROOT>)"));
  BREL_CXmlElemList rows;
  ASSERT_TRUE(doc.GetChildElemList("ROOT", "Row", rows));
  BREL_CXmlElem e;
  ASSERT_TRUE(rows.GetElem(0, e));
  EXPECT_TRUE(e.HasAttr("B"));  // present though empty
  EXPECT_STREQ(e["B"], "");
  EXPECT_STREQ(e["C"], "3");
  EXPECT_FALSE(e.HasAttr("X"));
  EXPECT_STREQ(e["A"], "1");
  EXPECT_TRUE(e.HasAttr("C"));
  EXPECT_TRUE(e.HasAttr("A"));
  EXPECT_STREQ(e["C"], "3");
  EXPECT_STREQ(e["A"], "1");
  EXPECT_STREQ(e["B"], "");
  ASSERT_TRUE(rows.GetElem(1, e));
  EXPECT_FALSE(e.HasAttr("A"));
  EXPECT_STREQ(e["A"], "");
  EXPECT_FALSE(BREL_CXmlElem().HasAttr("A"));
  EXPECT_STREQ(BREL_CXmlElem()["A"], "");
}

// Elements of different documents read in turn, and a document parsed
// where a freed one was: each element gives its own document's values.
TEST(BrelXml, AttributesComeFromTheElementsOwnDocument) {
  auto first = [](const char* text, BREL_CXmlElemList& doc, BREL_CXmlElem& e) {
    BREL_CXmlElemList rows;
    ASSERT_TRUE(doc.ParseString(text));
    ASSERT_TRUE(doc.GetChildElemList("R", "Row", rows));
    ASSERT_TRUE(rows.GetElem(0, e));
  };
  BREL_CXmlElemList a, b;
  BREL_CXmlElem ea, eb;
  first(R"(<R><Row v="a1" w="a2"/></R>)", a, ea);
  first(R"(<R><Row v="b1"/></R>)", b, eb);
  EXPECT_STREQ(ea["v"], "a1");
  EXPECT_STREQ(eb["v"], "b1");
  EXPECT_STREQ(eb["w"], "");
  EXPECT_STREQ(ea["w"], "a2");
  for (int round = 0; round < 20; ++round) {
    const std::string v = "c" + std::to_string(round);
    BREL_CXmlElemList c;
    BREL_CXmlElem ec;
    first(("<R><Row v=\"" + v + "\"/></R>").c_str(), c, ec);
    EXPECT_EQ(ec["v"], v);
    EXPECT_STREQ(ec["w"], "");
  }
}

TEST(BrelXml, ElementOutlivesItsList) {
  BREL_CXmlElem e;
  {
    BREL_CXmlElemList doc, kids;
    ASSERT_TRUE(doc.ParseString("<R><A v=\"x\"/></R>"));
    ASSERT_TRUE(doc.GetChildElemList("R", "A", kids));
    ASSERT_TRUE(kids.GetElem(0, e));
  }
  EXPECT_STREQ(e["v"], "x");
}

TEST(BrelXml, MalformedAndMissingFilesFail) {
  BREL_CXmlElemList doc;
  EXPECT_FALSE(doc.ParseString("<R><A></R>"));
  EXPECT_FALSE(doc.GetError().empty());
  EXPECT_FALSE(doc.ParseFile("no\\such\\file.xml"));
  EXPECT_EQ(doc.GetElemNum(), 0);
}

namespace {
// A document whose elements nest exactly `depth` deep (at least 2): the root,
// wrappers, and a <Deep> leaf at the bottom, then a <Late> sibling after the
// deep branch.
std::string Nested(size_t depth) {
  std::string s = "<R>";
  for (size_t i = 2; i < depth; ++i) s += "<L>";
  s += "<Deep/>";
  for (size_t i = 2; i < depth; ++i) s += "</L>";
  s += "<Late/></R>";
  return s;
}
}  // namespace

TEST(BrelXml, NestingDepthIsLimitedAndWalksNeedNoStack) {
  struct Case {
    size_t depth;
    bool parses;
  } cases[] = {{2, true}, {kBrelXmlMaxDepth, true}, {kBrelXmlMaxDepth + 1, false}, {50000, false}, {1000000, false}};
  std::vector<std::string> logged;
  BREL_SetPrintCapture([&](int, const std::string& l) { logged.push_back(l); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    logged.clear();
    BREL_CXmlElemList doc;
    EXPECT_EQ(doc.ParseString(Nested(c.depth)), c.parses) << doc.GetError();
    if (!c.parses) {
      EXPECT_NE(doc.GetError().find("nested " + std::to_string(c.depth) + " deep"), std::string::npos);
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_NE(logged[0].find("refused"), std::string::npos);
      EXPECT_EQ(doc.GetElemNum(), 0);
      continue;
    }
    // The search reaches the leaf at the bottom and the element after the
    // deep branch.
    BREL_CXmlElemList kids;
    EXPECT_TRUE(doc.GetChildElemList("Deep", nullptr, kids));
    ASSERT_TRUE(doc.GetChildElemList("R", "Late", kids));
    EXPECT_EQ(kids.GetElemNum(), 1);
    EXPECT_FALSE(doc.GetChildElemList("Missing", nullptr, kids));
  }
  BREL_SetPrintCapture(nullptr);
}

TEST(BrelXml, SearchGoesInDocumentOrderPastDeepBranches) {
  BREL_CXmlElemList doc;
  ASSERT_TRUE(doc.ParseString("<R><A><B><C/></B><B2/></A><X><Hit n=\"1\"/></X><Y><X><Hit n=\"2\"/></X></Y></R>"));
  BREL_CXmlElemList hits;
  ASSERT_TRUE(doc.GetChildElemList("X", "Hit", hits));
  BREL_CXmlElem e;
  ASSERT_TRUE(hits.GetElem(0, e));
  EXPECT_STREQ(e["n"], "1");
  ASSERT_TRUE(doc.GetChildElemList("B2", nullptr, hits));
  EXPECT_EQ(hits.GetElemNum(), 0);
  ASSERT_TRUE(doc.GetChildElemList("C", nullptr, hits));
  EXPECT_FALSE(doc.GetChildElemList("Z", nullptr, hits));
}
