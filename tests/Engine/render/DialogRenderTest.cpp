// The login form in the window: controls where the layout puts them, their
// texts drawn, clicks turned into the presses a script would give.
#include "Engine/render/DialogView.h"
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
    front.Renderer().BeginFrame(480, 360, {0, 0, 0, 1});
    view.Draw(front.Renderer(), u"Login", items);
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

}  // namespace
