// The server-notice bar (layout, scroll, queue) and the frame countdowns of
// the notice ticker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/scene/Brel2DView.h"
#include "data/GameSetting.h"
#include "Platform/ResourceLibrary.h"
#include "Platform/TextConvert.h"
#include "data/AppResources.h"
#include "system/MouseCursor.h"
#include "system/OwnControlHost.h"
#include "TempInstall.h"
#include "standin/EmptyAppResources.h"

namespace {

struct NoticeBarTest : ::testing::Test {
  TempInstall dir;
  std::unique_ptr<CGameSetting> setting;
  std::unique_ptr<CMouseCursor> cursor;
  std::unique_ptr<Brel2DView> layer;
  std::vector<int> requests;

  void SetUp() override {
    setting = std::make_unique<CGameSetting>();
    SETTINGS.screenWidth = 1000;
    SETTINGS.screenHeight = 700;
    std::snprintf(SETTINGS.fontFile, sizeof SETTINGS.fontFile, "%s", "font.ttf");
    cursor = std::make_unique<CMouseCursor>(dir.Path("none.xml").c_str());
    layer = std::make_unique<Brel2DView>("layer");
    cursor->AttachToScene(layer.get());
    CNoticeTicker::SetRequestSender([this](uint16_t index) { requests.push_back(index); });
  }
  void TearDown() override {
    CNoticeTicker::SetRequestSender(nullptr);
    layer.reset();
    cursor.reset();
    g_pMouseCursor = nullptr;
    setting.reset();
    g_pGameSetting = nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) layer->Update(1.0f / 30.0f, false, true);
  }
  CNoticeScroller& Scroller() { return *cursor->Scroller(); }
  CNoticeTicker& Ticker() { return *cursor->Ticker(); }
};

TEST_F(NoticeBarTest, BarLayoutFollowsTheScreenWidth) {
  Brel2DRect* bar = cursor->NoticeBar();
  EXPECT_EQ(bar->GetRenderLayer(), 830);
  EXPECT_FALSE(bar->IsRender());
  EXPECT_EQ(cursor->NoticeBarPiece(0)->GetXY(), BrelVec4(0, -31, 153, -4));
  EXPECT_EQ(cursor->NoticeBarPiece(1)->GetXY(), BrelVec4(153, -31, 847, -4));
  EXPECT_EQ(cursor->NoticeBarPiece(2)->GetXY(), BrelVec4(847, -31, 1000, -4));
  EXPECT_EQ(cursor->NoticeBarPiece(2)->GetUV(), BrelVec4(0, 229.0f / 256, 153.0f / 256, 1));
  EXPECT_EQ(cursor->NoticeBarPiece(1)->GetTexture(), "256psd01_1.png");
  SETTINGS.screenWidth = 1280;
  cursor->AttachToScene(layer.get());
  EXPECT_EQ(cursor->NoticeBarPiece(2)->GetXY(), BrelVec4(1127, -31, 1280, -4));
  // The scroller waits at the right edge; the texts use the setting's font.
  EXPECT_EQ(Scroller().m_nX, 1000);
  EXPECT_EQ(Scroller().GetPosition(), BrelVec3(1000, -7, 0));
  EXPECT_EQ(cursor->NoticeText()->GetFont(), "font.ttf");
  EXPECT_EQ(cursor->NoticeShadow()->GetPosition(), BrelVec3(1, -1, 1));
  EXPECT_EQ(cursor->NoticeText()->GetSize().x, 24.0f);
}

TEST_F(NoticeBarTest, NoticeScrollsFivePixelsAFrameOverBytesTimes24) {
  const std::string text = "Héllo";  // 6 bytes of UTF-8, 5 glyphs
  cursor->PushNotice(text, 0);       // 0 counts as one pass
  EXPECT_TRUE(cursor->NoticeBar()->IsRender());
  EXPECT_EQ(Scroller().m_nTextWidth, 6 * 24);
  EXPECT_EQ(Scroller().m_nPasses, 1);
  EXPECT_EQ(cursor->NoticeText()->GetText(), text);
  EXPECT_EQ(cursor->NoticeShadow()->GetText(), text);
  EXPECT_EQ(cursor->NoticeText()->GetColor(), BrelColor(1, 240.0f / 255, 0, 1));
  EXPECT_EQ(cursor->NoticeShadow()->GetColor(), BrelColor(122.0f / 255, 46.0f / 255, 0, 1));
  EXPECT_EQ(cursor->NoticeBarPiece(0)->GetColor(), BrelColor(21.0f / 255, 0, 220.0f / 255, 1));
  Frames(1);
  EXPECT_EQ(Scroller().m_nX, 995);
  EXPECT_EQ(Scroller().GetPosition(), BrelVec3(995, -7, 0));
  // The pass ends once x is below -(width): on frame 229, (1000 + 144) / 5 = 228.8.
  Frames(227);
  EXPECT_EQ(Scroller().m_nX, 1000 - 5 * 228);
  EXPECT_EQ(Scroller().m_nPasses, 1);
  EXPECT_TRUE(cursor->NoticeBar()->IsRender());
  Frames(1);
  EXPECT_EQ(Scroller().m_nPasses, 0);
  EXPECT_EQ(Scroller().m_nX, 1000);
  EXPECT_FALSE(cursor->NoticeBar()->IsRender());
  Frames(3);  // nothing runs
  EXPECT_EQ(Scroller().m_nX, 1000);
}

TEST_F(NoticeBarTest, QueuedNoticeStartsAtTheRightEdgeAfterAllPasses) {
  cursor->PushNotice("ab", 2);  // 48 pixels: 210 frames a pass
  cursor->PushNotice("second", 1);
  cursor->PushNotice("third", 0);
  EXPECT_EQ(cursor->QueuedNotices(), 2u);
  EXPECT_EQ(cursor->NoticeText()->GetText(), "ab");
  Frames(210);
  EXPECT_EQ(Scroller().m_nPasses, 1);
  EXPECT_EQ(cursor->NoticeText()->GetText(), "ab");
  Frames(210);
  EXPECT_EQ(cursor->NoticeText()->GetText(), "second");
  EXPECT_EQ(Scroller().m_nX, 1000);
  EXPECT_EQ(Scroller().m_nPasses, 1);
  EXPECT_EQ(Scroller().m_nTextWidth, 6 * 24);
  EXPECT_EQ(cursor->QueuedNotices(), 1u);
  EXPECT_TRUE(cursor->NoticeBar()->IsRender());
  Frames(229);
  EXPECT_EQ(cursor->NoticeText()->GetText(), "third");
  EXPECT_EQ(Scroller().m_nPasses, 1);
  Frames(224);  // 120 pixels: 225 frames
  EXPECT_TRUE(cursor->NoticeBar()->IsRender());
  Frames(1);
  EXPECT_FALSE(cursor->NoticeBar()->IsRender());
  EXPECT_FALSE(cursor->UpdateNotice());
}

TEST_F(NoticeBarTest, NoticeRequestEvery1800FramesCyclesTheIndex) {
  Frames(1799);
  EXPECT_TRUE(requests.empty());
  Frames(1);
  EXPECT_EQ(requests, std::vector<int>{0});  // notice count 1: always index 0
  EXPECT_EQ(Ticker().m_nRequestCountdown, 1800);
  Frames(1800);
  EXPECT_EQ(requests, (std::vector<int>{0, 0}));

  Ticker().m_nNoticeCount = 3;
  Frames(1800 * 3);
  EXPECT_EQ(requests, (std::vector<int>{0, 0, 1, 2, 0}));
  // The network handler's own request restarts the countdown.
  Frames(100);
  Ticker().RequestNotice(0x12345);
  EXPECT_EQ(requests.back(), 0x2345);  // low 16 bits
  Frames(1799);
  EXPECT_EQ(requests.size(), 6u);
  Frames(1);
  EXPECT_EQ(requests.size(), 7u);
}

TEST_F(NoticeBarTest, CountdownsStopAtZero) {
  CNoticeTicker& t = Ticker();
  t.m_nChatCountdown = 30;
  t.m_nMailCountdown = 9000;
  t.m_nChatBanCountdown[0] = 60 * 30;
  t.m_nChatBanCountdown[3] = 2;
  t.m_nChatBanCountdown[1] = -5;  // left as it is
  Frames(30);
  EXPECT_EQ(t.m_nChatCountdown, 0);
  EXPECT_EQ(t.m_nMailCountdown, 8970);
  EXPECT_EQ(t.m_nChatBanCountdown[0], 1770);
  EXPECT_EQ(t.m_nChatBanCountdown[3], 0);
  EXPECT_EQ(t.m_nChatBanCountdown[1], -5);
  Frames(10);
  EXPECT_EQ(t.m_nChatCountdown, 0);
  // Detached, nothing counts.
  cursor->DetachFromScene();
  Frames(100);
  EXPECT_EQ(t.m_nMailCountdown, 8960);
}

TEST_F(NoticeBarTest, ScreenshotMessageShowsFor100FramesRestartingWhenShownAgain) {
  Brel2DString* msg = cursor->ScreenshotMessage();
  EXPECT_FALSE(msg->IsRender());
  EXPECT_EQ(msg->GetRenderLayer(), 845);
  // Under the bar (rows 4 to 31), its plate (25 rows) clear of the bar's text.
  EXPECT_EQ(msg->GetPosition(), BrelVec3(400, -35, 0));
  EXPECT_EQ(msg->GetSize().x, 20.0f);
  EXPECT_EQ(cursor->ScreenshotBackground()->GetXY(), BrelVec4(0, -25, 400, 0));
  EXPECT_EQ(cursor->ScreenshotBackground()->GetColor(), BrelColor(0, 0, 0, 1));
  EXPECT_EQ(cursor->ScreenshotBackground()->GetRenderLayer(), 844);
  cursor->ShowScreenshotMessage(true);
  Frames(60);
  EXPECT_TRUE(msg->IsRender());
  cursor->ShowScreenshotMessage(true);
  Frames(99);
  EXPECT_TRUE(msg->IsRender());
  Frames(1);
  EXPECT_FALSE(msg->IsRender());
}

}  // namespace

namespace {

// The string table as the application answers it, for the hint's text.
class CHintStrings : public CEmptyAppResources {
 public:
  const char* GetResStringA(int id) override { return id == 3990 ? "Arrow keys need the keyboard" : ""; }
};

}  // namespace

// An arrow key under mouse control is told on the notice bar's plate, its
// text string 3990, in one pass across that is over in a few seconds (at
// most eight of 60 frames), after which the bar is free again. Presses
// while it crosses (or waits behind another notice) add no second pass; a
// press after it crossed tells it again.
TEST_F(NoticeBarTest, TheArrowKeysHintCrossesTheBarOnceInAFewSecondsAndAgainOnTheNextPress) {
  CHintStrings strings;
  SetAppResources(&strings);
  struct SInstalled {
    ~SInstalled() { SetAppResources(nullptr); }
  } installed;
  COwnControlHost host;
  host.TellArrowsNeedKeyboard();
  EXPECT_EQ(cursor->NoticeText()->GetText(), BrelString("Arrow keys need the keyboard"));
  EXPECT_TRUE(cursor->NoticeBar()->IsRender());
  EXPECT_EQ(Scroller().m_nPasses, 1);
  host.TellArrowsNeedKeyboard();
  EXPECT_EQ(cursor->QueuedNotices(), 0u);
  EXPECT_EQ(Scroller().m_nPasses, 1);
  int frames = 0;
  while (Scroller().m_nPasses > 0 && frames < 60 * 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Scroller().m_nPasses, 0);
  EXPECT_LE(frames, 60 * 8);
  host.TellArrowsNeedKeyboard();
  EXPECT_EQ(Scroller().m_nPasses, 1);
  // Behind a server's notice it waits once.
  Frames(60 * 8);
  cursor->PushNotice(BrelString("Server notice"), 1);
  host.TellArrowsNeedKeyboard();
  host.TellArrowsNeedKeyboard();
  EXPECT_EQ(cursor->QueuedNotices(), 1u);
  // The shipped text is done as quickly: it stands, then crosses from where
  // it stood over its drawn width.
  yb::ResourceLibrary language;
  ASSERT_TRUE(language.LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll"));
  char16_t shipped[256] = {};
  ASSERT_GT(language.LoadStringW(3990, shipped, 256), 0);
  const int drawn = CMouseCursor::DrawnWidth(BrelString(yb::Utf16ToUtf8(shipped)));
  EXPECT_LE(CMouseCursor::kHintHoldFrames + (std::max(0, 1000 - drawn - 24) + drawn) / CNoticeScroller::kStep, 60 * 8);
}

// The hint enters with all of it on the bar (a server's notice creeps in
// from beyond the right edge): at once on a free bar, and when it takes
// over from a notice it waited behind.
TEST_F(NoticeBarTest, TheArrowKeysHintEntersWhole) {
  CHintStrings strings;
  SetAppResources(&strings);
  struct SInstalled {
    ~SInstalled() { SetAppResources(nullptr); }
  } installed;
  const BrelString hint("Arrow keys need the keyboard");
  const int width = CMouseCursor::DrawnWidth(hint);
  ASSERT_GT(width, 0);
  const auto expectWhole = [&](const char* when) {
    EXPECT_EQ(cursor->NoticeText()->GetText(), hint) << when;
    EXPECT_GE(Scroller().m_nX, 0) << when;
    EXPECT_LE(Scroller().m_nX + width, 1000) << when;
    EXPECT_EQ(Scroller().GetPosition(), BrelVec3(static_cast<float>(Scroller().m_nX), -7, 0)) << when;
  };
  COwnControlHost host;
  host.TellArrowsNeedKeyboard();
  expectWhole("on a free bar");
  // It stands whole for a while before it moves on.
  Frames(CMouseCursor::kHintHoldFrames);
  expectWhole("standing");
  EXPECT_EQ(Scroller().m_nX, std::max(0, 1000 - width - 24));
  // A press while it leaves has it stand whole again, for a new hold.
  const int stand = Scroller().m_nX;
  Frames(20);
  ASSERT_LT(Scroller().m_nX, stand);
  host.TellArrowsNeedKeyboard();
  expectWhole("pressed again while leaving");
  EXPECT_EQ(cursor->QueuedNotices(), 0u);
  Frames(CMouseCursor::kHintHoldFrames);
  EXPECT_EQ(Scroller().m_nX, stand);
  Frames(60 * 8);
  ASSERT_EQ(Scroller().m_nPasses, 0);
  cursor->PushNotice(BrelString("Server notice"), 1);
  EXPECT_EQ(Scroller().m_nX, 1000);  // a notice starts beyond the edge
  host.TellArrowsNeedKeyboard();
  int frames = 0;
  while (cursor->NoticeText()->GetText() != hint && frames < 60 * 60) {
    Frames(1);
    ++frames;
  }
  expectWhole("after the notice it waited behind");
}

// A hint wider than the bar is never cut off at its edge: it runs as
// pieces of whole words, one after the other, each whole on the bar, and
// counts as carried until its last piece has gone. A word wider than the
// bar stands alone.
TEST_F(NoticeBarTest, AHintWiderThanTheBarRunsInPiecesOfWholeWords) {
  const BrelString hint(
      "Your team mates pass to you when you call with Alt, but only the one who has the ball can answer the call now");
  const int room = 1000 - 24;
  ASSERT_GT(CMouseCursor::DrawnWidth(hint), room);
  const std::vector<BrelString> pieces = cursor->FitHint(hint);
  ASSERT_GT(pieces.size(), 1u);
  // Every piece but the last says it goes on, every one but the first
  // that it goes on from the one before; without the marks they make the
  // hint again.
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string p = pieces[i];
    EXPECT_LE(CMouseCursor::DrawnWidth(pieces[i]), room) << p;
    EXPECT_NE(p.front(), ' ');
    EXPECT_NE(p.back(), ' ');
    if (i + 1 < pieces.size()) {
      ASSERT_GE(p.size(), 4u) << p;
      EXPECT_EQ(p.substr(p.size() - 4), " ...") << p;
      p.resize(p.size() - 4);
    }
    if (i > 0) {
      EXPECT_EQ(p.substr(0, 4), "... ") << p;
      p = p.substr(4);
    }
    joined += (joined.empty() ? "" : " ") + p;
  }
  EXPECT_EQ(joined, hint);
  cursor->PushHint(hint);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(cursor->NoticeText()->GetText(), pieces[i]) << i;
    EXPECT_GE(Scroller().m_nX, 0) << i;
    EXPECT_LE(Scroller().m_nX + CMouseCursor::DrawnWidth(pieces[i]), 1000) << i;
    EXPECT_TRUE(cursor->CarriesNotice(hint)) << i;
    // Told again while a piece runs: that piece stands again, none doubles.
    EXPECT_TRUE(cursor->HoldHint(hint));
    EXPECT_EQ(cursor->NoticeText()->GetText(), pieces[i]);
    EXPECT_EQ(cursor->QueuedNotices(), pieces.size() - 1 - i);
    int frames = 0;
    while (cursor->NoticeText()->GetText() == pieces[i] && Scroller().m_nPasses > 0 && frames++ < 60 * 60) Frames(1);
  }
  EXPECT_EQ(Scroller().m_nPasses, 0);
  EXPECT_FALSE(cursor->CarriesNotice(hint));
  const BrelString word(std::string(120, 'w') + " end");
  EXPECT_EQ(cursor->FitHint(word),
            (std::vector<BrelString>{BrelString(std::string(120, 'w') + " ..."), BrelString("... end")}));
  EXPECT_EQ(cursor->FitHint(BrelString("short")), std::vector<BrelString>{BrelString("short")});
  // Where a clause ends in a piece's second half the piece ends there: the
  // shipped short-pass notice reads as two sentences' halves, not as a line
  // cut at the bar's end after "he waits where he stands,".
  const BrelString pass(
      "Your pass stopped short of Sander: he waits where he stands, so fetch the ball and pass it to him again.");
  ASSERT_GT(CMouseCursor::DrawnWidth(pass), room);
  const std::vector<BrelString> halves = cursor->FitHint(pass);
  ASSERT_GE(halves.size(), 2u);
  const std::string first = halves[0];
  ASSERT_GE(first.size(), 5u);
  EXPECT_TRUE(std::strchr(",:;.", first[first.size() - 5]) != nullptr) << first;
}

// The own player's state (frozen in a block) takes the bar at once from
// a client's hint, which runs again after it; behind a server notice it is
// the next to run, before the hints queued earlier.
TEST_F(NoticeBarTest, AStateHintGoesBeforeTheOtherHints) {
  const BrelString kickOff("Click the pitch to run"), frozen("Frozen in a block of ice"), later("Later");
  cursor->PushHint(kickOff);
  cursor->PushHintFirst(frozen);
  EXPECT_EQ(cursor->NoticeText()->GetText(), frozen);
  EXPECT_EQ(Scroller().m_nHold, CMouseCursor::kHintHoldFrames);
  EXPECT_TRUE(cursor->CarriesNotice(kickOff));
  int frames = 0;
  while (cursor->NoticeText()->GetText() == frozen && frames++ < 60 * 60) Frames(1);
  EXPECT_EQ(cursor->NoticeText()->GetText(), kickOff);
  while (Scroller().m_nPasses > 0 && frames++ < 2 * 60 * 60) Frames(1);
  ASSERT_EQ(Scroller().m_nPasses, 0);
  cursor->PushNotice(BrelString("Server notice"), 1);
  cursor->PushHint(later);
  cursor->PushHintFirst(frozen);
  EXPECT_EQ(cursor->NoticeText()->GetText(), "Server notice");
  EXPECT_EQ(cursor->QueuedNotices(), 2u);
  ASSERT_TRUE(cursor->UpdateNotice());
  EXPECT_EQ(cursor->NoticeText()->GetText(), frozen);
  ASSERT_TRUE(cursor->UpdateNotice());
  EXPECT_EQ(cursor->NoticeText()->GetText(), later);
}

// A match's place: the bar under its HUD's top plates and right of the
// clock, the screenshot line under the bar from its left end; a notice's
// text never draws left of the bar's left end: its characters go there
// one by one, and the pass is over once all of them went. The menus'
// place comes back whole.
TEST_F(NoticeBarTest, APlaceMovesTheBarAndClipsItsTextAtTheLeftEnd) {
  cursor->PlaceNotices({.barLeft = 110, .barTop = 83, .shotLeft = 110, .shotTop = 114});
  EXPECT_EQ(cursor->NoticeBarPiece(0)->GetXY(), BrelVec4(110, -110, 263, -83));
  EXPECT_EQ(cursor->NoticeBarPiece(1)->GetXY(), BrelVec4(263, -110, 847, -83));
  EXPECT_EQ(cursor->NoticeBarPiece(2)->GetXY(), BrelVec4(847, -110, 1000, -83));
  EXPECT_EQ(cursor->ScreenshotMessage()->GetPosition(), BrelVec3(110, -114, 0));
  const BrelString text("Notice with several words in it");
  cursor->PushNotice(text, 2);
  EXPECT_EQ(Scroller().GetPosition(), BrelVec3(1000, -86, 0));
  bool clipped = false;
  int frames = 0;
  while (Scroller().m_nPasses == 2 && frames < 1000) {
    Frames(1);
    ++frames;
    const float left = Scroller().GetPosition().x + cursor->NoticeText()->GetPosition().x;
    if (!cursor->NoticeText()->GetText().empty()) EXPECT_GE(left, 110.0f) << "frame " << frames;
    const std::string shown = cursor->NoticeText()->GetText();
    EXPECT_EQ(text.substr(text.size() - shown.size()), shown) << "frame " << frames;  // the text's end, whole
    EXPECT_EQ(cursor->NoticeShadow()->GetText(), shown);
    clipped = clipped || (shown.size() < text.size() && !shown.empty());
  }
  EXPECT_TRUE(clipped);
  // The pass ended once all of it went at the left end, long before the
  // scroller's left edge reached the screen's.
  EXPECT_EQ(Scroller().m_nPasses, 1);
  EXPECT_LT(frames, (1000 - 110 + CMouseCursor::DrawnWidth(text)) / CNoticeScroller::kStep + 2);
  // The next pass starts whole again; the queue still knows the text.
  EXPECT_EQ(cursor->NoticeText()->GetText(), text);
  EXPECT_EQ(cursor->NoticeText()->GetPosition(), BrelVec3(0, 0, 0));
  EXPECT_TRUE(cursor->CarriesNotice(text));
  cursor->PlaceNotices(SNoticePlace());
  EXPECT_EQ(cursor->NoticeBarPiece(0)->GetXY(), BrelVec4(0, -31, 153, -4));
  EXPECT_EQ(cursor->ScreenshotMessage()->GetPosition(), BrelVec3(400, -35, 0));
  EXPECT_EQ(Scroller().GetPosition().y, -7.0f);
}
