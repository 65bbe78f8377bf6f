#include "Engine/app/BrelXml.h"

#include <gtest/gtest.h>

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
