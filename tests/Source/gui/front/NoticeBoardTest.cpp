// The notice board's file form, its regions and their clicks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "Engine/scene/Brel2DEntity.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DString.h"
#include "Platform/UrlOpener.h"
#include "Engine/scene/BrelNode.h"
#include "gui/front/NoticeBoard.h"

namespace {

TEST(NoticeBoard, ParsesElementsAndStopsAtTheFirstFault) {
  std::vector<SBoardElement> out;
  ASSERT_TRUE(ParseBoardText("<Board><Data type='1' x='10' y='20' context='Hi\\nthere' link='https://a.example/'/>"
                             "junk <Data type='0' context='p.png' w='5.5'/></Board>",
                             out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, 1);
  EXPECT_FLOAT_EQ(out[0].y, 20.0f);
  EXPECT_EQ(out[0].link, "https://a.example/");
  EXPECT_FLOAT_EQ(out[1].w, 5.5f);
  EXPECT_EQ(out[1].link, "0");  // left out: read as "0", which is a link
  EXPECT_TRUE(out[1].HasLink());
  out.clear();
  EXPECT_FALSE(ParseBoardText("<Data type='1'  x='1'/>", out));  // two blanks: a name starting with a blank
  EXPECT_FALSE(ParseBoardText("<Data colour='1'/>", out));
  EXPECT_FALSE(ParseBoardText("<Data type='1' x='1", out));
}

class NoticeBoardFile : public ::testing::Test {
 protected:
  void Write(const std::string& text) { std::ofstream(path) << text; }
  void TearDown() override { std::remove(path.c_str()); }
  std::string path = ::testing::TempDir() + "TempBoardTest.xml";
  CNoticeBoard board;
};

TEST_F(NoticeBoardFile, RegionsBelongToTheirBuildAndClicksIncludeTheEdges) {
  Write("<Data type='1' context='a' lx='10' ly='10' lw='20' lh='5' link='http://one.example/'/>"
        "<Data type='1' context='b' lx='25' ly='10' lw='20' lh='5' link='https://two.example/'/>"
        "<Data type='1' context='c' lx='0' ly='0' lw='100' lh='100' link=''/>");
  board.Build(path, "font");
  ASSERT_EQ(board.Links().size(), 2u);
  std::vector<std::string> opened;
  auto open = [&opened](const std::string& l) { opened.push_back(l); };
  board.Click(30, 15, open);  // the right and bottom edge of the first, inside the second
  EXPECT_EQ(opened, (std::vector<std::string>{"http://one.example/", "https://two.example/"}));
  opened.clear();
  board.Click(50, 50, open);  // only the region without a link is there
  EXPECT_TRUE(opened.empty());
  // A rebuild from another file keeps none of the old regions.
  Write("<Data type='1' context='a' lx='0' ly='0' lw='1' lh='1' link='https://three.example/'/>");
  board.Build(path, "font");
  ASSERT_EQ(board.Links().size(), 1u);
  EXPECT_EQ(board.Links().begin()->second.link, "https://three.example/");
  // A faulty file: nothing shows and nothing is clickable.
  Write("<Data type='1' context='a' lx='0' ly='0' lw='1' lh='1' link='https://x.example/'/><Data bad='1'/>");
  board.Build(path, "font");
  EXPECT_TRUE(board.Links().empty());
  EXPECT_EQ(board.Node()->GetChildCount(), 0);
  // A missing file: an empty board.
  std::remove(path.c_str());
  board.Build(path, "font");
  EXPECT_TRUE(board.Links().empty());
  EXPECT_FALSE(board.IsShown());
  // Linked texts are blue, the others black; a left-out link still counts.
  Write("<Data type='1' context='a' link='https://a.example/'/><Data type='1' context='b' link=''/>"
        "<Data type='1' context='c' lx='1' lw='2'/>");
  board.Build(path, "font");
  ASSERT_EQ(board.Node()->GetChildCount(), 3);
  const BrelColor blue(0, 0, 1, 1), black(0, 0, 0, 1);
  EXPECT_EQ(dynamic_cast<Brel2DEntity&>(*board.Node()->GetChild(0)).GetColor(), blue);
  EXPECT_EQ(dynamic_cast<Brel2DEntity&>(*board.Node()->GetChild(1)).GetColor(), black);
  EXPECT_EQ(dynamic_cast<Brel2DEntity&>(*board.Node()->GetChild(2)).GetColor(), blue);
  ASSERT_EQ(board.Links().size(), 2u);
  EXPECT_EQ(board.Links().at(1).link, "0");
  EXPECT_FLOAT_EQ(board.Links().at(1).lw, 2.0f);
  BrelNode parent("screen");
  board.Attach(&parent);
  EXPECT_TRUE(board.IsShown());
  board.Detach(&parent);
  EXPECT_FALSE(board.IsShown());
}

// The shipped board: its picture drawn from the folder's file with a
// region over it, its texts (the notice on two lines, the linked one blue)
// and two pages to open, each reached by a click inside its region and
// only there.
TEST(NoticeBoard, TheShippedBoardShowsItsPictureAndOpensItsPages) {
  ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
  CNoticeBoard board;
  board.Build(std::string(CNoticeBoard::kFolder) + "TempBoard.xml", "font");
  const BrelNode* node = board.Node();
  ASSERT_NE(node, nullptr);
  const Brel2DRect* picture = nullptr;
  std::vector<const Brel2DString*> texts;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    if (const auto* r = dynamic_cast<const Brel2DRect*>(node->GetChild(i))) picture = r;
    if (const auto* t = dynamic_cast<const Brel2DString*>(node->GetChild(i))) texts.push_back(t);
  }
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(std::ifstream(std::string(CNoticeBoard::kFolder) + std::string(picture->GetTexture())).good());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0]->GetText().find('\n'), std::string::npos);
  EXPECT_EQ(texts[1]->GetColor(), BrelColor(0, 0, 1, 1));
  ASSERT_EQ(board.Links().size(), 2u);
  for (const auto& [n, l] : board.Links()) EXPECT_TRUE(yb::IsOpenableUrl(l.link)) << l.link;
  // The picture's region is the picture.
  const BrelVec4 xy = picture->GetXY();
  const SBoardLink& cup = board.Links().at(0);
  EXPECT_FLOAT_EQ(cup.lx, xy.x);
  EXPECT_FLOAT_EQ(-cup.ly, xy.y);
  EXPECT_FLOAT_EQ(cup.lx + cup.lw, xy.z);
  const struct {
    float x, y;
    const char* opens;
  } kClicks[] = {{64, 52, "https://yardball.example/cup"},
                 {200, 72, "https://yardball.example/news"},
                 {200, 40, nullptr},  // the notice itself opens nothing
                 {500, 300, nullptr}};
  for (const auto& c : kClicks) {
    std::vector<std::string> opened;
    board.Click(c.x, c.y, [&opened](const std::string& l) { opened.push_back(l); });
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{}) << c.x << "," << c.y;
  }
}

}  // namespace
