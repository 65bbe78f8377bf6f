// The login form in the window: controls where the layout puts them, their
// texts drawn, clicks turned into the presses a script would give.
#include "Engine/render/DialogView.h"
#include "Engine/render/Palette.h"
#include "RenderFixture.h"

namespace {

using yb::render::DialogItem;
using yb::render::DialogRect;

std::vector<DialogItem> LoginItems(const std::u16string& account, const std::u16string& password) {
  std::vector<DialogItem> items(6);
  items[0] = DialogItem::Make(1003, DialogItem::Kind::Edit, u"Account", account);
  items[0].focused = true;
  items[1] = DialogItem::Make(1004, DialogItem::Kind::Password, u"Password", password);
  items[2] = DialogItem::Make(1008, DialogItem::Kind::Check, u"Windowed", u"");
  items[2].checked = true;
  items[3] = DialogItem::Make(201, DialogItem::Kind::List, u"", u"");
  items[3].items = {u"800 x 600", u"1024 x 768"};
  items[3].selection = 1;
  items[4] = DialogItem::Make(1, DialogItem::Kind::Button, u"Log in", u"");
  items[5] = DialogItem::Make(2, DialogItem::Kind::Button, u"Close", u"");
  items[5].enabled = false;
  return items;
}

class DialogRenderTest : public RenderTest {
 protected:
  yb::WindowOptions Options() const override {
    yb::WindowOptions o = RenderTest::Options();
    o.width = 480;
    o.height = 360;
    return o;
  }
  yb::render::Image Draw(const std::vector<DialogItem>& items) {
    view.Layout(items, 480, 360);
    return Shoot(u"Login", items);
  }
  // The view as laid out, drawn and read back.
  yb::render::Image Shoot(const std::u16string& caption, const std::vector<DialogItem>& items) {
    front.Renderer().BeginFrame(480, 360, {0, 0, 0, 1});
    view.Draw(front.Renderer(), caption, items);
    front.Renderer().EndFrame();
    yb::render::Image img;
    EXPECT_TRUE(front.Window().ReadPixels(img.rgba, img.width, img.height));
    return img;
  }
  int Dark(const yb::render::Image& img, const DialogRect& r) {
    return CountDark(img, static_cast<int>(r.x) + 2, static_cast<int>(r.y) + 2, static_cast<int>(r.x + r.w) - 2,
                     static_cast<int>(r.y + r.h) - 2, 90);
  }
  yb::render::DialogView view;
};

TEST_F(DialogRenderTest, LoginFormShowsItsControlsAndTexts) {
  yb::render::Image img = Draw(LoginItems(u"tester", u"secret"));
  DialogRect account, password, login, windowed;
  ASSERT_TRUE(view.RectOf(1003, account));
  ASSERT_TRUE(view.RectOf(1004, password));
  ASSERT_TRUE(view.RectOf(1, login));
  ASSERT_TRUE(view.RectOf(1008, windowed));
  // Fields in order down the form, buttons under them.
  EXPECT_LT(account.y, password.y);
  EXPECT_LT(password.y, windowed.y);
  EXPECT_LT(windowed.y, login.y);
  // White fields with their text; the password shows as stars, never as its text.
  Px f = At(img, static_cast<int>(account.x + account.w) - 4, static_cast<int>(account.y) + 4);
  EXPECT_GT(f.r + f.g + f.b, 700);
  EXPECT_GT(Dark(img, account), 20);
  EXPECT_GT(Dark(img, password), 10);
  EXPECT_GT(Dark(img, login), 15);
  yb::render::Image empty = Draw(LoginItems(u"", u""));
  EXPECT_LE(Dark(empty, account), 16);  // only the caret, one pixel wide
  EXPECT_EQ(Dark(empty, password), 0);
}

TEST_F(DialogRenderTest, ClicksPressTheControlUnderThem) {
  Draw(LoginItems(u"", u""));
  DialogRect r;
  ASSERT_TRUE(view.RectOf(1004, r));
  EXPECT_EQ(view.Press(r.x + 5, r.y + 5), "1004");
  ASSERT_TRUE(view.RectOf(1, r));
  EXPECT_EQ(view.Press(r.x + r.w / 2, r.y + r.h / 2), "1");
  ASSERT_TRUE(view.RowRect(201, 1, r));
  EXPECT_EQ(view.Press(r.x + 5, r.y + 5), "201 1");
  // A disabled button and the space between controls press nothing.
  ASSERT_TRUE(view.RectOf(2, r));
  EXPECT_EQ(view.Press(r.x + 5, r.y + 5), "");
  EXPECT_EQ(view.Press(1, 1), "");
}

// The resolution list's rows all start at its margin: a row padded with a
// blank in front (" 800 x 600") is not drawn indented under "1024 x 768".
TEST_F(DialogRenderTest, ListRowsStartAtTheListsMargin) {
  std::vector<DialogItem> items = LoginItems(u"", u"");
  items[3].items = {u" 800 x 600", u"1024 x 768"};
  items[3].selection = -1;
  items[0].focused = false;
  yb::render::Image img = Draw(items);
  int left[2] = {-1, -1};
  for (int row = 0; row < 2; ++row) {
    DialogRect r;
    ASSERT_TRUE(view.RowRect(201, row, r));
    for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.w) && left[row] < 0; ++x)
      if (CountDark(img, x, static_cast<int>(r.y) + 1, x + 1, static_cast<int>(r.y + r.h) - 1, 90) > 0) left[row] = x;
    ASSERT_GE(left[row], 0) << "row " << row << " shows no words";
  }
  EXPECT_LE(std::abs(left[0] - left[1]), 1) << "the first row starts at " << left[0] << ", the second at " << left[1];
  EXPECT_EQ(yb::render::DialogView::WithoutLeadingBlanks(u"  800 x 600 "), u"800 x 600 ");
  EXPECT_EQ(yb::render::DialogView::WithoutLeadingBlanks(u"   "), u"");
}

// A dialog with a layout of its own: controls at their places in the
// client area, texts wrapped inside them, a close box in the caption.
TEST_F(DialogRenderTest, PlacedDialogWrapsItsTextsInsideTheirPlaces) {
  auto placed = [](int id, DialogItem::Kind kind, std::u16string text, float x, float y, float w, float h) {
    DialogItem it = DialogItem::Make(id, kind, u"", std::move(text));
    it.px = x;
    it.py = y;
    it.pw = w;
    it.ph = h;
    return it;
  };
  std::vector<DialogItem> items = {
      placed(206, DialogItem::Kind::Static, u"one two three four five six seven eight nine ten\nLine:134", 10, 10,
             150, 120),
      placed(205, DialogItem::Kind::Link, u"http://127.0.0.1/help", 10, 140, 150, 16),
      placed(1005, DialogItem::Kind::Button, u"Detail", 200, 140, 60, 24)};
  items[0].field = true;
  const DialogRect client{100, 80, 280, 200};
  view.LayoutAt(items, client, 12);
  const yb::render::Image img = Shoot(u"Hint", items);
  DialogRect r;
  ASSERT_TRUE(view.RectOf(206, r));
  EXPECT_EQ(r.x, 110);
  EXPECT_EQ(r.y, 90);
  // The caption bar stands over the client area.
  EXPECT_EQ(view.Panel().y, client.y - (view.Panel().h - client.h));
  // The long line wraps: text in the field's upper rows, several rows of
  // it, and none past its right edge (the field's white there is clean).
  EXPECT_GT(CountDark(img, 112, 92, 258, 106, 90), 20);
  EXPECT_GT(CountDark(img, 112, 121, 258, 150, 90), 20);
  EXPECT_EQ(CountDark(img, 262, 92, 370, 210, 90), 0);
  // Presses: the link and the button by their ids, the close box as the
  // close, the static text nothing.
  EXPECT_EQ(view.Press(115, 228), "205");
  EXPECT_EQ(view.Press(320, 230), "1005");
  const DialogRect& c = view.CloseBox();
  ASSERT_GT(c.w, 0);
  EXPECT_GE(c.x + c.w, client.x + client.w - 8);
  EXPECT_LT(c.y, client.y);
  EXPECT_EQ(view.Press(c.x + c.w / 2, c.y + c.h / 2), yb::render::DialogView::kClosePress);
  EXPECT_EQ(view.Press(130, 100), "");
  // A form laid out again has no close box.
  view.Layout(LoginItems(u"", u""), 480, 360);
  EXPECT_EQ(view.CloseBox().w, 0);
}

// The login form's full button row (its longest label, "Password help",
// once ran past its button's edge): every label fits inside its button with
// room at both ends, and every button inside the panel.
TEST_F(DialogRenderTest, LoginButtonsHoldTheirLabels) {
  yb::render::GlRenderer& r = front.Renderer();
  const std::string font = yb::render::DialogView::FontFile();
  ASSERT_FALSE(font.empty());
  std::vector<DialogItem> items = LoginItems(u"", u"");
  items[5].enabled = true;
  const std::pair<int, std::u16string> more[] = {{208, u"Minimise"}, {1015, u"Password help"}, {1018, u"Register"}};
  for (const auto& [id, label] : more) items.push_back(DialogItem::Make(id, DialogItem::Kind::Button, label, u""));
  view.Layout(items, 480, 360);
  const DialogRect& panel = view.Panel();
  for (const DialogItem& it : items) {
    if (it.kind != DialogItem::Kind::Button) continue;
    SCOPED_TRACE(std::string(it.label.begin(), it.label.end()));
    DialogRect b;
    ASSERT_TRUE(view.RectOf(it.id, b));
    EXPECT_LE(r.TextWidth(font, yb::render::DialogView::kFontSize, it.label) + 8, b.w);
    EXPECT_GE(b.x, panel.x);
    EXPECT_LE(b.x + b.w, panel.x + panel.w);
  }
}

// Every enabled button of the login form answers the pointer: lighter with
// a blue edge under it, darker while held there, plain again once the
// pointer leaves (a held press dragged off shows plain: its release does
// nothing); a disabled one stays plain under the pointer.
TEST_F(DialogRenderTest, ButtonsShowHoverAndPressedLooks) {
  std::vector<DialogItem> items = LoginItems(u"", u"");
  items.push_back(DialogItem::Make(208, DialogItem::Kind::Button, u"Minimise", u""));
  view.Layout(items, 480, 360);
  using yb::render::Rgba;
  namespace pal = yb::render::palette;
  enum Where { Away, Over };
  struct Case {
    int id;
    Where where;
    bool held;
    Rgba face;
    bool blueEdge;
  };
  const Case cases[] = {
      {1, Away, false, pal::kFace, false},      {1, Over, false, pal::kFaceHover, true},
      {1, Over, true, pal::kFacePushed, false}, {1, Away, true, pal::kFace, false},
      {208, Over, false, pal::kFaceHover, true}, {208, Over, true, pal::kFacePushed, false},
      {2, Over, false, pal::kFace, false},  // disabled
  };
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.id << (c.where == Over ? " over" : " away") << (c.held ? " held" : ""));
    DialogRect b;
    ASSERT_TRUE(view.RectOf(c.id, b));
    const float x = c.where == Over ? b.x + b.w / 2 : 1.0f, y = c.where == Over ? b.y + b.h / 2 : 1.0f;
    view.SetPointer(x, y, c.held ? std::to_string(c.id) : std::string());
    const yb::render::Image img = Shoot(u"Login", items);
    const Px face = At(img, static_cast<int>(b.x) + 3, static_cast<int>(b.y) + 3);
    EXPECT_NEAR(face.r, byte(c.face.r), 3);
    EXPECT_NEAR(face.g, byte(c.face.g), 3);
    EXPECT_NEAR(face.b, byte(c.face.b), 3);
    const Px edge = At(img, static_cast<int>(b.x + b.w / 2), static_cast<int>(b.y));
    EXPECT_EQ(edge.b > 180 && edge.r < 100, c.blueEdge) << edge.r << " " << edge.g << " " << edge.b;
  }
}

TEST_F(DialogRenderTest, WrappedLinesFitTheirWidth) {
  yb::render::GlRenderer& r = front.Renderer();
  const std::string font = yb::render::DialogView::FontFile();
  ASSERT_FALSE(font.empty());
  struct Case {
    std::u16string text;
    float width;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", 100, {u""}},
      {u"a\n\nb", 100, {u"a", u"", u"b"}},
      {u"short", 400, {u"short"}},
      // Breaks at the blank; the blank does not start the next line.
      {u"Can't open resource named 'Resource/movie/Opening.mpg'", r.TextWidth(font, 12, u"'Resource/movie/Opening.mpg'"),
       {u"Can't open resource named", u"'Resource/movie/Opening.mpg'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(yb::render::DialogView::WrapText(r, font, 12, c.text, c.width), c.lines);
  }
  // A word wider than the line breaks inside it; no line is wider.
  const std::u16string word = u"BrelMovieTextureCore::Load";
  const float width = r.TextWidth(font, 12, word) / 2;
  const auto lines = yb::render::DialogView::WrapText(r, font, 12, word, width);
  ASSERT_GE(lines.size(), 2u);
  std::u16string joined;
  for (const std::u16string& l : lines) {
    EXPECT_LE(r.TextWidth(font, 12, l), width);
    joined += l;
  }
  EXPECT_EQ(joined, word);
}

}  // namespace
