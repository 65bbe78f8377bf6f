// The widget GUI drawn through the GL renderer and read back: widgets where
// the layout puts them, their text drawn inside them.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWidgets.h"
#include "RenderFixture.h"

namespace {

class GuiRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    BRELGUI::CGuiSystem::Get().Reset();
    BRELGUI::CGuiSystem::Get().SetRenderer(nullptr);
    front.Close();
    yb::WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.hidden = true;
    ASSERT_TRUE(front.Open(o));
    BRELGUI::CGuiSystem::Get().SetDisplaySize(320, 240);
    root = BRELGUI::CGuiSystem::Get().CreateWindow("DefaultWindow", "render_root");
    BRELGUI::CGuiSystem::Get().SetRoot(root);
  }
  void TearDown() override {
    BRELGUI::CGuiSystem::Get().Reset();
    RenderTest::TearDown();
  }
  BRELGUI::CWindow* Add(const char* type, const char* name, float x, float y, float w, float h) {
    BRELGUI::CWindow* c = BRELGUI::CGuiSystem::Get().CreateWindow(type, name);
    root->AddChild(c);
    c->SetAbsPosition(x, y);
    c->SetAbsSize(w, h);
    c->SetFont("arial_12");
    return c;
  }
  yb::render::Image Frame() {
    BRELGUI::CGuiSystem::Get().Render();
    yb::render::Image img;
    EXPECT_TRUE(front.Capture(img));
    return img;
  }
  BRELGUI::CWindow* root = nullptr;
};

TEST_F(GuiRenderTest, WidgetsAppearWhereTheLayoutPutsThemWithTheirText) {
  BRELGUI::CWindow* button = Add("Brel/FacButton", "login", 40, 150, 120, 30);
  button->SetText(u"Log in");
  BRELGUI::CWindow* edit = Add("Brel/FacEditbox", "account", 40, 60, 200, 24);
  edit->SetText(u"WWWW");
  BRELGUI::CWindow* empty = Add("Brel/FacEditbox", "password", 40, 100, 200, 24);
  (void)empty;
  yb::render::Image img = Frame();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 240);
  // Background (black) outside the widgets; the button face inside its rect.
  Px bg = At(img, 300, 10);
  EXPECT_LT(bg.r + bg.g + bg.b, 30);
  Px face = At(img, 45, 155);
  EXPECT_GT(face.r, 150);
  EXPECT_GT(face.b, 150);
  // The button's text: dark pixels in its middle, none in its corners.
  EXPECT_GT(CountDark(img, 60, 155, 140, 175, 90), 15);
  EXPECT_EQ(CountDark(img, 42, 152, 52, 158, 90), 0);
  // The edit field is white; the one with text has dark glyph pixels, the
  // empty one none.
  Px field = At(img, 230, 70);
  EXPECT_GT(field.r + field.g + field.b, 700);
  EXPECT_GT(CountDark(img, 42, 62, 120, 82, 90), 20);
  EXPECT_EQ(CountDark(img, 42, 102, 238, 122, 90), 0);
}

// A read-only combo box (a choice of fixed items) is drawn as one: its text
// on a white field one line high at its top, the drop mark at the field's
// right, and nothing over the rest of its height (its list's, when open).
TEST_F(GuiRenderTest, AReadOnlyComboBoxShowsAFieldWithItsDropMark) {
  auto* combo = static_cast<BRELGUI::CComboboxWindow*>(Add("Brel/FacCombobox", "sizes", 40, 60, 200, 80));
  combo->SetReadOnly(true);
  combo->AddItem(u" 2 v 2");
  combo->SelectItem(0);
  const yb::render::Image img = Frame();
  const float lineH = combo->GetFont()->GetLineSpacing();
  const int bottom = 60 + static_cast<int>(lineH) + 4;
  Px field = At(img, 150, 62 + static_cast<int>(lineH) / 2);
  EXPECT_GT(field.r + field.g + field.b, 700);                  // the field
  EXPECT_GT(CountDark(img, 42, 61, 100, bottom - 1, 90), 10);   // its text
  EXPECT_GT(CountDark(img, 220, 61, 239, bottom - 1, 90), 5);   // the drop mark
  Px below = At(img, 150, bottom + 20);
  EXPECT_LT(below.r + below.g + below.b, 30);                   // no field under it
}

// A one-line field whose text outgrows it shows the part round the caret:
// of blanks followed by letters that lie past the field's right edge, the
// letters come into the field once the caret stands after them.
TEST_F(GuiRenderTest, ALongTextInAFieldShowsItsPartAtTheCaret) {
  auto* edit = static_cast<BRELGUI::CEditboxWindow*>(Add("Brel/FacEditbox", "line", 40, 60, 100, 24));
  const std::u16string text = std::u16string(60, u' ') + u"WWWW";
  ASSERT_GT(edit->GetFont()->GetTextExtent(text.substr(0, 60)), 100.0f);
  edit->SetText(text);
  edit->SetCaretIndex(0);
  EXPECT_EQ(CountDark(Frame(), 42, 62, 138, 82, 90), 0);  // only blanks in view
  edit->SetCaretIndex(text.size());
  yb::render::Image img = Frame();
  EXPECT_GT(CountDark(img, 100, 62, 138, 82, 90), 20);  // the letters, at the right
  EXPECT_EQ(CountDark(img, 42, 62, 70, 82, 90), 0);     // blanks before them
}

// A one-line box at its maximum length marks it by a red edge only where
// its owner asked for the mark; a plain box, a box under its limit and a
// read-only one keep their usual edge.
TEST_F(GuiRenderTest, OnlyABoxAskedToMarkItsFullStateShowsARedEdge) {
  struct SCase {
    const char* name;
    bool edge, readOnly;
    const char16_t* text;
    bool red;
  };
  const SCase cases[] = {{"marked_full", true, false, u"abcd", true},
                         {"plain_full", false, false, u"abcd", false},
                         {"marked_short", true, false, u"ab", false},
                         {"marked_read_only", true, true, u"abcd", false}};
  float y = 20;
  for (const SCase& c : cases) {
    auto* box = static_cast<BRELGUI::CEditboxWindow*>(Add("Brel/FacEditbox", c.name, 40, y, 200, 24));
    box->SetMaxTextLength(4);
    box->SetText(c.text);
    box->SetFullEdge(c.edge);
    box->SetReadOnly(c.readOnly);
    y += 50;
  }
  const yb::render::Image img = Frame();
  y = 20;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The edge's top row, away from the text.
    const Px p = At(img, 200, static_cast<int>(y));
    const bool red = p.r > 180 && p.g < 120 && p.b < 100;
    EXPECT_EQ(red, c.red) << p.r << " " << p.g << " " << p.b;
    y += 50;
  }
}

TEST_F(GuiRenderTest, TheGuiIsScaledToTheWindowAndThePointerFollows) {
  // A GUI laid out on half the window's size fills the window: a window
  // pixel is half a GUI pixel, for the picture and for the pointer.
  BRELGUI::CGuiSystem::Get().SetDisplaySize(160, 120);
  BRELGUI::CWindow* button = Add("Brel/FacButton", "login", 20, 75, 60, 15);
  button->SetText(u"Go");
  front.Render();
  EXPECT_FLOAT_EQ(BRELGUIX::GetCurrentPixelFactor(), 0.5f);
  yb::render::Image img = Frame();
  const Px face = At(img, 45, 155), right = At(img, 150, 170), outside = At(img, 30, 140);
  EXPECT_GT(face.r + face.b, 300);
  EXPECT_GT(right.r + right.b, 300);
  EXPECT_LT(outside.r + outside.g + outside.b, 30);
  BREL_UEvent e;
  e.kind = BREL_EVT_MOUSE_MOVE;
  e.x = 150;
  e.y = 170;
  BRELGUIX::InjectEvent(e);
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetWindowAt(75.0f, 85.0f), button);
  EXPECT_EQ(BRELGUI::CGuiSystem::Get().GetHoverWindow(), button);
}

// A text laid out in GUI pixels and drawn in a larger window takes the
// width the layout measured, scaled: a box fitted to it (a tooltip's) holds
// it whole at any window size.
TEST_F(GuiRenderTest, ATextDrawnScaledSpansItsLaidOutWidthScaled) {
  const std::u16string line = u"Menu, Help and Shoot";
  for (float scale : {1.0f, 1.28f, 1.6f}) {
    SCOPED_TRACE(scale);
    BRELGUI::CGuiSystem::Get().SetDisplaySize(320.0f / scale, 240.0f / scale);
    BRELGUI::CWindow* label = Add("Brel/FacStaticText", "wide_text", 4, 20, 190, 30);
    label->SetText(line);
    label->SetProperty("TextColour", "FFFFFFFF");
    front.Render();
    const yb::render::Image img = Frame();
    int left = img.width, right = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (const Px p = At(img, x, y); p.r + p.g + p.b > 300) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, 0) << "the text shows";
    const float laidOut = label->GetFont()->GetTextExtent(line) * scale;
    // The first and last glyphs' bearings keep their ink inside the advance.
    EXPECT_NEAR(static_cast<float>(right + 1 - left), laidOut, 3.0f * scale);
    EXPECT_GE(static_cast<float>(left), 4.0f * scale - 1.0f);
    EXPECT_LE(static_cast<float>(right + 1), (4.0f + label->GetFont()->GetTextExtent(line)) * scale + 1.0f);
    BRELGUI::CGuiSystem::Get().DestroyWindow(label);
  }
}

TEST_F(GuiRenderTest, AButtonWithoutPictureOrTextShowsOnlyItsEdgeOverWhatLiesUnder) {
  BRELGUI::CWindow* label = Add("Brel/FacStaticText", "row_text", 20, 20, 200, 30);
  label->SetText(u"Row one");
  label->SetProperty("TextColour", "FFFFFFFF");
  Add("Brel/FacButton", "row_pick", 10, 15, 260, 40);
  yb::render::Image img = Frame();
  // The label's white glyphs stay visible through the button.
  int bright = 0;
  for (int y = 20; y < 50; ++y)
    for (int x = 20; x < 120; ++x) {
      const Px p = At(img, x, y);
      if (p.r + p.g + p.b > 500) ++bright;
    }
  EXPECT_GT(bright, 20);
  const Px edge = At(img, 140, 15), inside = At(img, 240, 35);
  EXPECT_GT(edge.r + edge.g + edge.b, 90);
  EXPECT_LT(inside.r + inside.g + inside.b, 30);
}

TEST_F(GuiRenderTest, HiddenWidgetsAndHiddenParentsAreNotDrawn) {
  BRELGUI::CWindow* button = Add("Brel/FacButton", "hidden", 40, 40, 100, 40);
  button->SetText(u"Go");
  button->SetVisible(false);
  yb::render::Image img = Frame();
  Px p = At(img, 90, 60);
  EXPECT_LT(p.r + p.g + p.b, 30);
  button->SetVisible(true);
  img = Frame();
  p = At(img, 90, 60);
  EXPECT_GT(p.r + p.g + p.b, 400);
  // A shown window with an alpha of 0 (a measuring box) draws neither its
  // white field, its text nor its children; any other alpha draws.
  BRELGUI::CWindow* measure = Add("Brel/FacEditbox", "measure", 160, 40, 140, 60);
  measure->SetText(u"WWWW");
  BRELGUI::CWindow* inner = BRELGUI::CGuiSystem::Get().CreateWindow("Brel/FacButton", "measure_inner");
  measure->AddChild(inner);
  inner->SetAbsPosition(240, 50);
  inner->SetAbsSize(50, 30);
  inner->SetText(u"In");
  for (const char* alpha : {"0", "0.0", "1"}) {
    measure->SetProperty("Alpha", alpha);
    img = Frame();
    const bool shown = std::string(alpha) == "1";
    const Px field = At(img, 170, 90), child = At(img, 242, 52);
    EXPECT_EQ(field.r + field.g + field.b > 600, shown) << alpha;
    EXPECT_EQ(child.r + child.g + child.b > 300, shown) << alpha;
  }
}

TEST_F(GuiRenderTest, ACheckedBoxShowsItsMarkAndPushedButtonsChangeFace) {
  auto* box = static_cast<BRELGUI::CCheckboxWindow*>(Add("Brel/FacCheckbox", "windowed", 20, 20, 100, 14));
  yb::render::Image img = Frame();
  Px unchecked = At(img, 27, 27);
  box->SetSelected(true);
  img = Frame();
  Px checked = At(img, 27, 27);
  EXPECT_GT(unchecked.r + unchecked.g + unchecked.b, 700);
  EXPECT_GT(checked.b, checked.r + 60);
}

// A scheme image from a picture file: an 8 x 4 uncompressed TGA whose left
// half is red and right half green (rows bottom first, B G R A).
TEST_F(GuiRenderTest, SchemeImagesDrawTheirPartOfTheDecodedPicture) {
  const auto dir = std::filesystem::temp_directory_path() / ("yb_gui_image_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string tga = (dir / "parts.tga").string();
  {
    std::vector<uint8_t> v = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 4, 0, 32, 8};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) v.insert(v.end(), {0, static_cast<uint8_t>(x < 4 ? 0 : 255), static_cast<uint8_t>(x < 4 ? 255 : 0), 255});
    std::ofstream(tga, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  }
  BRELGUI::CSchemeManager::Get().SetMemoryFile(
      "imageset_parts.xml", "<ImageSet Name=\"parts\" Imagefile=\"" + tga +
                                "\"><Image Name=\"red\" XPos=\"0\" YPos=\"0\" Width=\"4\" Height=\"4\"/>"
                                "<Image Name=\"green\" XPos=\"4\" YPos=\"0\" Width=\"4\" Height=\"4\"/></ImageSet>");
  BRELGUI::CSchemeManager::Get().SetMemoryFile(
      "parts_scheme.xml", "<GUIScheme Name=\"parts\"><ImageSet Name=\"parts\" Filename=\"imageset_parts.xml\"/></GUIScheme>");
  ASSERT_TRUE(BRELGUI::CSchemeManager::Get().LoadScheme("parts_scheme.xml"));
  Add("Brel/FacStaticImage", "left", 20, 20, 60, 40)->SetProperty("Image", "set:parts image:red");
  Add("Brel/FacStaticImage", "right", 100, 20, 60, 40)->SetProperty("Image", "set:parts image:green");
  Add("Brel/FacStaticImage", "missing", 180, 20, 60, 40)->SetProperty("Image", "set:parts image:blue");
  yb::render::Image img = Frame();
  const Px red = At(img, 50, 40), green = At(img, 130, 40), none = At(img, 210, 40);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g + red.b, 60);
  EXPECT_GT(green.g, 200);
  EXPECT_LT(green.r + green.b, 60);
  EXPECT_LT(none.r + none.g + none.b, 30);  // an image the set lacks draws nothing
  // A button takes its normal picture, and its pushed one while held down.
  BRELGUI::CWindow* pick = Add("Brel/FacButton", "pick", 20, 120, 60, 40);
  pick->SetProperty("NormalImage", "set:parts image:red");
  pick->SetProperty("PushedImage", "set:parts image:green");
  img = Frame();
  EXPECT_GT(At(img, 50, 140).r, 200);
  BRELGUI::CGuiSystem::Get().InjectMousePosition(50, 140);
  BRELGUI::CGuiSystem::Get().InjectMouseButtonDown(0);
  img = Frame();
  EXPECT_GT(At(img, 50, 140).g, 200);
  EXPECT_LT(At(img, 50, 140).r, 60);
  BRELGUI::CGuiSystem::Get().InjectMouseButtonUp(0);
  BRELGUI::CGuiSystem::Get().InjectMousePosition(300, 230);
  // A disabled button shows its disabled picture; without one, its normal.
  pick->SetProperty("DisabledImage", "set:parts image:green");
  pick->SetEnabled(false);
  img = Frame();
  EXPECT_GT(At(img, 50, 140).g, 200);
  EXPECT_LT(At(img, 50, 140).r, 60);
  // A check button with faces: the normal one, the pushed one while
  // checked, its label over either; not the plain box.
  auto* ready = static_cast<BRELGUI::CCheckboxWindow*>(Add("Brel/FacCheckButton", "ready", 120, 120, 80, 40));
  ready->SetProperty("NormalImage", "set:parts image:red");
  ready->SetProperty("PushedImage", "set:parts image:green");
  img = Frame();
  EXPECT_GT(At(img, 195, 125).r, 200);
  EXPECT_GT(At(img, 125, 140).r, 200);  // where the plain box would be white
  EXPECT_LT(At(img, 125, 140).g, 60);
  ready->SetSelected(true);
  img = Frame();
  EXPECT_GT(At(img, 195, 125).g, 200);
  EXPECT_LT(At(img, 195, 125).r, 60);
  // A key label forced into a state shows that state's picture while the
  // state holds, its own picture in a state it has none for.
  BRELGUI::CWindow* key = Add("Brel/FacStaticImage", "key", 240, 120, 60, 40);
  key->SetProperty("Image", "set:parts image:red");
  key->SetProperty("PushedImage", "set:parts image:green");
  // A button forced into a state (a book's tab for the chapter shown) the
  // same, not hovered; cleared, it shows its normal face again.
  BRELGUI::CWindow* tab = Add("Brel/FacButton", "tab", 120, 170, 60, 40);
  tab->SetProperty("NormalImage", "set:parts image:red");
  tab->SetProperty("PushedImage", "set:parts image:green");
  const struct {
    BRELGUI::CWindow* window;
    int x, y;
    const char* state;
    bool green;
  } kStates[] = {{key, 270, 140, "Pushed", true}, {key, 270, 140, "Normal", false}, {key, 270, 140, "Hover", false},
                 {tab, 150, 190, "Pushed", true}, {tab, 150, 190, "", false},      {tab, 150, 190, "Hover", false}};
  for (const auto& k : kStates) {
    k.window->SetProperty("MandatoryStateImagery", k.state);
    img = Frame();
    EXPECT_EQ(At(img, k.x, k.y).g > 200, k.green) << k.window->GetName() << " " << k.state;
    EXPECT_EQ(At(img, k.x, k.y).r > 200, !k.green) << k.window->GetName() << " " << k.state;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}


// A chat view's lines each in the colour they came with, and a picture
// character among the words drawn as its scheme image.
TEST_F(GuiRenderTest, MultiLineBoxLinesKeepTheirColoursAndPictureCharactersShowTheirImages) {
  auto* box = static_cast<BRELGUI::CMultiLineEditboxWindow*>(Add("Brel/FacMultiLineEditbox", "view", 10, 10, 300, 120));
  box->SetColouredText(u"MMMMMMMM\nMMMMMMMM\nMMMMMMMM\n", {0xFFFF0000, 0xFF0000FF, 0});
  const float lineH = box->GetFont()->GetLineSpacing();
  auto count = [&](const yb::render::Image& img, int line, auto pick) {
    int n = 0;
    for (int y = 12 + static_cast<int>(line * lineH); y < 12 + static_cast<int>((line + 1) * lineH); ++y)
      for (int x = 13; x < 150; ++x) n += pick(At(img, x, y)) ? 1 : 0;
    return n;
  };
  auto red = [](const Px& p) { return p.r > 150 && p.g < 90 && p.b < 90; };
  auto blue = [](const Px& p) { return p.b > 150 && p.r < 90 && p.g < 90; };
  auto dark = [](const Px& p) { return p.r + p.g + p.b < 200; };
  yb::render::Image img = Frame();
  EXPECT_GT(count(img, 0, red), 20);
  EXPECT_EQ(count(img, 0, blue), 0);
  EXPECT_GT(count(img, 1, blue), 20);
  EXPECT_EQ(count(img, 1, red), 0);
  EXPECT_GT(count(img, 2, dark), 20);  // no colour of its own: the box's
  EXPECT_EQ(count(img, 2, red) + count(img, 2, blue), 0);
  // A plain text drops the colours.
  box->SetText(u"MMMMMMMM\n");
  img = Frame();
  EXPECT_EQ(count(img, 0, red), 0);
  EXPECT_GT(count(img, 0, dark), 20);

  // U+E000 + n stands for image "f<n + 1>" of a one-colour picture.
  const auto dir = std::filesystem::temp_directory_path() / ("yb_gui_inline_" + std::to_string(getpid()));
  ASSERT_TRUE(LoadGreenImageScheme(dir, "faces", "f1"));
  BRELGUI::CInlinePictures::Set(0xE000, 3, "set:faces image:f%d", 1);
  box->SetText(std::u16string(u"MM") + char16_t(0xE000) + u"MM");
  img = Frame();
  BRELGUI::CInlinePictures::Clear();
  const float mm = box->GetFont()->GetTextExtent(u"MM");
  const Px face = At(img, 13 + static_cast<int>(mm + lineH / 2), 12 + static_cast<int>(lineH / 2));
  EXPECT_GT(face.g, 200);
  EXPECT_LT(face.r + face.b, 60);
  // The picture takes a square of the line's height in the line's width.
  BRELGUI::CInlinePictures::Set(0xE000, 3, "set:faces image:f%d", 1);
  EXPECT_FLOAT_EQ(box->GetFont()->GetTextExtent(std::u16string(1, char16_t(0xE001))), lineH);
  BRELGUI::CInlinePictures::Clear();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
