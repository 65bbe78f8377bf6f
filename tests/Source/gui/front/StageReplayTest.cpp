// The replay browser over folders of replays written by the recorder, with
// damaged and foreign files among them.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/render/ImageFile.h"
#include "Source/gui/GuiStateFixture.h"
#include "Platform/ByteOrder.h"
#include "game/Replay.h"
#include "gui/front/StageReplay.h"
#include "Source/gui/front/StageReplayAccess.h"

namespace fs = std::filesystem;

namespace {

// Answers from plain fields, so a test can change the name or the ticket between two steps and see
// how the browser reacts. LoadReplay plays nothing; it keeps what it was handed.
struct CBrowserClient : IReplayBrowserClient {
  std::u16string me = u"Striker";
  bool ticket = false;
  std::vector<std::string> loaded;
  std::u16string CharacterName() const override { return me; }
  bool HasReplayTicket() const override { return ticket; }
  std::string MapName(int32_t id) const override { return "map " + std::to_string(id); }
  std::string MapImage(int32_t) const override { return "set:Default image:image"; }
  // Works on the caller's string in place and returns false once something was replaced: "a bad
  // game" becomes "a *** game". The loop ends because the stars put in can never form the word
  // again.
  bool FilterText(std::u16string& text) override {
    bool clean = true;
    for (size_t p; (p = text.find(u"bad")) != std::u16string::npos;) {
      text.replace(p, 3, u"***");
      clean = false;
    }
    return clean;
  }
  // Keeps the bare file name, so expectations do not depend on the scratch folder's path.
  // Returning true lets PlayReplay go on as after a successful load.
  bool LoadReplay(const std::string& path) override {
    loaded.push_back(fs::path(path).filename().string());
    return true;
  }
};

// A file that cannot be opened comes back as an empty vector; the helper itself reports no
// failure.
std::vector<uint8_t> ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Replaces a file already there. The stream is closed on return, so the bytes are on file before a
// browser opened afterwards scans the folder.
void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A replay the recorder writes, at a given minute of a fixed day.
std::vector<uint8_t> Recorded(int minute, const std::u16string& recorder, int players) {
  // The steps depend on their order: begin the session, describe the match, add a command, end the
  // session, and then build the file from it. The checks are EXPECT and not ASSERT because ASSERT
  // returns without a value, which a function returning bytes cannot do.
  CReplay r;
  EXPECT_EQ(r.BeginRecording(false), REPLAY_RECORDING);
  SReplaySetup s;
  for (int i = 0; i < players; ++i) {
    SReplayPlayer p;
    p.key = i + 1;
    p.name = u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    s.players.push_back(p);
  }
  s.roomType = 2;
  // The minute also picks the room's letter, so a row can be traced to its file: minute 0 gives
  // "Room A", minute 1 "Room B".
  s.roomName = u"Room " + std::u16string(1, static_cast<char16_t>(u'A' + minute));
  s.recorderName = recorder;
  s.mapName = u"Harbour";
  r.SetMatchSetup(s);
  r.AddCommandRecord(10, CCommandRecord());
  EXPECT_EQ(r.EndSession(), REPLAY_RECORDED);
  // The tm fields count years from 1900 and months from 0, so 126 and 11 mean December 2026, and
  // the seconds stay 0 from the braces. Minute 0 is listed as "2026-12-29 03:00:00". A given time
  // instead of the clock makes the order by date predictable.
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 29;
  t.tm_hour = 3;
  t.tm_min = minute;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(r.BuildFile(t, bytes));
  return bytes;
}

// The mean colour (alpha too, 0..1) of the part of its picture an image
// reference names; false when the set, the image or the picture is missing.
bool MeanColour(const std::string& ref, float (&rgba)[4]) {
  std::string set, image;
  BRELGUI::SImageRect r;
  auto& schemes = BRELGUI::CSchemeManager::Get();
  // Every failing path leaves before rgba is written, so the caller's array keeps its former
  // content when the result is false.
  if (!BRELGUI::CSchemeManager::ParseImageRef(ref, set, image) || !schemes.GetImage(set, image, r)) return false;
  // Used without a null check because GetImage has just found an image in this very set.
  const BRELGUI::SImageset* s = schemes.GetImageset(set);
  yb::render::Image pic;
  std::string error;
  if (!yb::render::LoadImageFile((fs::path(s->folder) / s->imageFile).string(), pic, error)) return false;
  double sum[4] = {};
  int n = 0;
  // The area is clipped to the picture's right and bottom edges, and n counts the pixels really
  // read, so the mean stays right for an area reaching past them. Colours are averaged as stored,
  // not weighted by alpha: a transparent pixel's colour counts in full, so the mean colour tells
  // what is seen only together with the mean alpha.
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < pic.height; ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < pic.width; ++x, ++n)
      for (int c = 0; c < 4; ++c) sum[c] += pic.rgba[(static_cast<size_t>(y) * pic.width + x) * 4 + c] / 255.0;
  // An empty area, or one wholly past the picture's edge, has no pixels; leaving here avoids a
  // division by zero.
  if (n == 0) return false;
  for (int c = 0; c < 4; ++c) rgba[c] = static_cast<float>(sum[c] / n);
  return true;
}

// Relative luminance and the contrast of two colours (1 to 21).
float Luminance(const float (&rgb)[4]) {
  float l[3];
  // Undoes the sRGB curve, since luminance adds up linear light: a channel of 0x4C / 255 = 0.298
  // becomes about 0.072. Alpha, the fourth value, is not looked at.
  for (int c = 0; c < 3; ++c) l[c] = rgb[c] <= 0.03928f ? rgb[c] / 12.92f : std::pow((rgb[c] + 0.055f) / 1.055f, 2.4f);
  // The weights add up to 1, so white gives 1 and black 0.
  return 0.2126f * l[0] + 0.7152f * l[1] + 0.0722f * l[2];
}
float Contrast(const float (&a)[4], const float (&b)[4]) {
  // The lighter colour goes on top whichever argument it is, so the order does not matter. White
  // against black gives 1.05 / 0.05 = 21, two equal colours give 1; the added 0.05 also keeps the
  // divisor above zero.
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Runs the real browser stage over two scratch folders. The fixture owns the client and the
// folders; the browser belongs to the gui of the base fixture and is merely borrowed here.
class StageReplayTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    SetReplayBrowserClient(&client);
    // The process id keeps test processes running side by side out of each other's folders. Tests
    // within one process share the name and rely on TearDown to empty it.
    root = fs::temp_directory_path() / ("yb_browser_" + std::to_string(::getpid()));
    fs::create_directories(root / "mine");
    fs::create_directories(root / "official");
    browser = dynamic_cast<CStageReplay*>(gui->GetStage(GUI_STAGE_REPLAY));
    // The cast gives null for a missing stage or one of another type; stopping here keeps
    // SetFolders from writing through it.
    ASSERT_NE(browser, nullptr);
    // Must come before the first Open, or the scan would read the program's own replay folders.
    CStageReplayTestAccess::SetFolders(*browser, (root / "mine").string() + "/", (root / "official").string() + "/");
  }
  void TearDown() override {
    // The browser closes while its client is still installed. The client is then taken out because
    // it is a member of this fixture and dies with it, and the folders go last, when nothing reads
    // them any more.
    browser->CloseBrowser();
    SetReplayBrowserClient(nullptr);
    GuiStateTest::TearDown();
    fs::remove_all(root);
  }
  void Open() {
    gui->OpenStage(GUI_STAGE_REPLAY, 0);
    // The browser needs some updates to get from phase 0 to phase 1. The limit of twenty turns an
    // opening that never ends into a failed test instead of an endless loop.
    for (int i = 0; i < 20 && browser->Phase() == 0; ++i) browser->Update();
    ASSERT_EQ(browser->Phase(), 1);
    // One more update in phase 1, so that the widgets have caught up with the list before a test
    // reads them.
    browser->Update();
  }
  CBrowserClient client;
  fs::path root;
  CStageReplay* browser = nullptr;
};

TEST_F(StageReplayTest, EmptyFoldersShowOnePageAndNothingToPlay) {
  Open();
  EXPECT_EQ(browser->PageCount(), 1);
  EXPECT_EQ(GuiQuery::GetText("gui_replay_page_text"), "1/1");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_replay_pageup"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_replay_pagedown"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_replay_play"));
  // With nothing selected both calls must return quietly; a selection of -1 must not be used as a
  // row.
  browser->PlayReplay();  // without a selection: nothing
  browser->DeleteReplay();
  EXPECT_TRUE(client.loaded.empty());
  // The empty tabs say so; my movies also how a match comes to be kept.
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_my_empty0"));
  EXPECT_NE(GuiQuery::GetText("gui_replay_my_empty2").find("Do you want to save the replay?"), std::string::npos);
  ASSERT_TRUE(GuiQuery::Click("gui_replay_label_officialmovie"));
  browser->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_my_empty0"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_official_empty0"));
}

TEST_F(StageReplayTest, OnlyFilesOfTheProgramsVersionLineAreListed) {
  struct Case {
    const char* version;
    bool listed;
  } cases[] = {{"1.5.3.0", true}, {"1.5.3.7", true}, {"1.5.2.0", false}, {"1.5.30.0", false}, {"15300", false}};
  const std::vector<uint8_t> good = Recorded(1, u"Striker", 2);
  int i = 0;
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    // The whole version field is cleared first, so that no characters of the recorder's own
    // version are left behind a shorter one such as "15300".
    std::memset(bytes.data(), 0, 16);
    std::memcpy(bytes.data(), c.version, std::strlen(c.version));
    WriteFile(root / "mine" / ("v" + std::to_string(i++) + ".kjp"), bytes);
  }
  // Its version is the recorder's own, so the missing rest of the header is what keeps it out. The
  // next file is whole and fails by its extension alone.
  WriteFile(root / "mine" / "short.kjp", std::vector<uint8_t>(good.begin(), good.begin() + 20));
  WriteFile(root / "mine" / "other.txt", good);
  Open();
  std::vector<std::string> names;
  for (const auto& e : browser->Entries(0)) names.push_back(e.fileName);
  // Sorted because the order in which a folder is read is not fixed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"v0.kjp", "v1.kjp"}));
}

TEST_F(StageReplayTest, SevenReplaysMakeTwoPagesAndDeletingTheLastReturnsToOne) {
  // A page holds six rows, so seven files leave one on the second page. Their minutes run from 0
  // to 6, which makes r0 the oldest.
  for (int m = 0; m < 7; ++m) WriteFile(root / "mine" / ("r" + std::to_string(m) + ".kjp"), Recorded(m, u"Striker", 2));
  Open();
  EXPECT_EQ(browser->PageCount(), 2);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_my_empty0"));  // a listed tab needs no hint
  ASSERT_TRUE(GuiQuery::Click("gui_replay_date"));  // newest first
  EXPECT_EQ(browser->SortState(0), 0);
  browser->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_replay_pagedown"));
  browser->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_replay_page_text"), "2/2");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_player_0"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_player_1"));
  EXPECT_EQ(GuiQuery::GetText("gui_replay_player_0_time"), "2026-12-29 03:00:00");  // the oldest, last
  // The selection is a row of the page shown, not an index into the whole list: row 0 of page 2 is
  // the seventh entry, r0 when the newest comes first. Deleting it empties page 2, and the browser
  // must step back to page 1.
  browser->SetSelection(0);
  browser->DeleteReplay();
  browser->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_replay_page_text"), "1/1");
  EXPECT_FALSE(fs::exists(root / "mine" / "r0.kjp"));
}

TEST_F(StageReplayTest, TheSortButtonsCycleThroughTheirStates) {
  WriteFile(root / "mine" / "a.kjp", Recorded(1, u"Striker", 2));
  Open();
  // The state is -1 while unsorted, 0 for descending and 1 for ascending, and further clicks
  // switch between the last two. Each state has a button of its own, so an update has to show the
  // next one before it can be clicked.
  ASSERT_TRUE(GuiQuery::Click("gui_replay_date"));  // plain -> descending
  browser->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_date_down"));
  ASSERT_TRUE(GuiQuery::Click("gui_replay_date_down"));  // -> ascending
  browser->Update();
  EXPECT_EQ(browser->SortState(0), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_date_up"));
  ASSERT_TRUE(GuiQuery::Click("gui_replay_date_up"));  // -> descending
  browser->Update();
  EXPECT_EQ(browser->SortState(0), 0);
  // Clicking the date leaves the other sort key as it was.
  EXPECT_EQ(browser->SortState(1), -1);
}

TEST_F(StageReplayTest, OwnReplaysAreColouredAndRenamingRewritesOnlyTheNames) {
  WriteFile(root / "mine" / "mine.kjp", Recorded(1, u"Striker", 2));
  WriteFile(root / "mine" / "theirs.kjp", Recorded(2, u"Keeper", 3));
  Open();
  browser->Sort(1);  // date ascending: mine first
  browser->Update();
  EXPECT_EQ(GuiQuery::GetProperty("gui_replay_player_0_name", "TextColor"), "FF4C62C2");
  EXPECT_EQ(GuiQuery::GetProperty("gui_replay_player_1_name", "TextColor"), "FF000000");
  // An odd number of players gives the first side one more: three are shown as 2V1.
  EXPECT_EQ(GuiQuery::GetTextW("gui_replay_player_1_mode"), GuiServices().GetResString(2101) + u" (2V1)");
  EXPECT_EQ(GuiQuery::GetTextW("gui_replay_player_0_name"), u"Room B");
  const std::vector<uint8_t> before = ReadFile(root / "mine" / "mine.kjp");

  // An empty name, then a prohibited word: nothing is written.
  browser->SetSelection(0);
  browser->Update();
  BRELGUIX::CWidget name("gui_replay_player_edit_name"), text("gui_replay_player_edit_text");
  name.SetTextW(u"");
  EXPECT_FALSE(browser->ApplyEdit());
  name.SetTextW(u"a bad game");
  text.SetTextW(u"fine");
  EXPECT_FALSE(browser->ApplyEdit());
  // The filtered words are put back into the field, so the player sees what was objected to, while
  // the file stays as it was.
  EXPECT_EQ(name.GetTextW(), u"a *** game");
  EXPECT_EQ(ReadFile(root / "mine" / "mine.kjp"), before);

  name.SetTextW(u"Cup final");
  text.SetTextW(u"Two goals in the last minute.");
  ASSERT_TRUE(browser->ApplyEdit());
  const std::vector<uint8_t> after = ReadFile(root / "mine" / "mine.kjp");
  // The header but the first size, and every section after the first, are unchanged.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 42, after.begin()));
  // The first section's size stands at byte 42, and the section itself starts at byte 58, after
  // the header. Everything behind it therefore begins at 58 plus that size: if the size went from
  // 100 to 90, the unchanged rest would move from byte 158 to 148.
  const int32_t oldFirst = yb::LoadLE<int32_t>(before.data() + 42), newFirst = yb::LoadLE<int32_t>(after.data() + 42);
  EXPECT_TRUE(std::equal(before.begin() + 46, before.begin() + 58, after.begin() + 46));
  // Given both ends of both ranges, the comparison also fails when the lengths differ, so bytes
  // lost or added at the end are noticed.
  EXPECT_TRUE(std::equal(before.begin() + 58 + oldFirst, before.end(), after.begin() + 58 + newFirst,
                         after.end()));
  std::FILE* f = std::fopen((root / "mine" / "mine.kjp").c_str(), "rb");
  CStageReplay::NamesRecord names{};
  ASSERT_TRUE(CStageReplay::ReadNames(f, names));
  std::fclose(f);
  EXPECT_EQ(CStageReplay::NameAt(names, CStageReplay::kNameOffset), u"Cup final");
  EXPECT_EQ(CStageReplay::NameAt(names, CStageReplay::kCommentOffset, 402), u"Two goals in the last minute.");
  // A full load shows that the file is still a whole replay for the game, not just for the
  // browser's own reader of names.
  CReplay check;
  EXPECT_TRUE(check.Load((root / "mine" / "mine.kjp").string())) << check.LastError();
  EXPECT_FALSE(fs::exists(root / "mine" / "mine.kjp.part"));
}

TEST_F(StageReplayTest, DamagedSectionsShowEmptyRowsAndPlayingHandsTheFileOver) {
  std::vector<uint8_t> bad = Recorded(1, u"Striker", 2);
  // The size is so near the 32-bit limit that adding the 58 bytes of the header no longer fits a
  // signed 32-bit number: 2147483632 + 58 exceeds 2147483647. The file still gets its row, with an
  // empty name.
  yb::StoreLE<int32_t>(bad.data() + 42, 0x7FFFFFF0);  // a first section past the end
  WriteFile(root / "mine" / "bad.kjp", bad);
  WriteFile(root / "official" / "cup.kjp", Recorded(2, u"League", 6));
  Open();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_player_0"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_replay_player_0_name"), u"");
  // Official replays need the ticket.
  ASSERT_TRUE(GuiQuery::Click("gui_replay_label_officialmovie"));
  browser->Update();
  ASSERT_EQ(browser->Tab(), 1);
  browser->SetSelection(0);
  browser->PlayReplay();
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_MESSAGE));
  EXPECT_TRUE(client.loaded.empty());
  // The ticket is asked for at every Play, so the same selection goes through now without opening
  // the browser again.
  client.ticket = true;
  browser->PlayReplay();
  EXPECT_EQ(client.loaded, std::vector<std::string>{"cup.kjp"});
  EXPECT_TRUE(svc.replay);
  EXPECT_EQ(svc.modeKind, 1);
  // Back from the playback the browser shows the tab the movie was on,
  // the movie's row chosen and Play ready; any later opening starts on the
  // own movies again, nothing chosen.
  browser->CloseBrowser();
  Open();
  EXPECT_EQ(browser->Tab(), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_official_0"));
  EXPECT_EQ(browser->Selection(), 0);
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_replay_play"));
  // The movie played is remembered for one opening only; this second one must start afresh.
  browser->CloseBrowser();
  Open();
  EXPECT_EQ(browser->Tab(), 0);
  EXPECT_EQ(browser->Selection(), -1);
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_replay_play"));
}

// The movie played is chosen again on its own page, whichever of the list
// it was; one gone from the folder meanwhile leaves nothing chosen.
TEST_F(StageReplayTest, BackFromAPlaybackTheMoviePlayedIsChosenOnItsPage) {
  // Eight files put two rows on page 2, so row 1 there is the very last entry. The list is not
  // sorted here, so the test learns which file that is from the name the client was handed.
  for (int m = 0; m < 8; ++m) WriteFile(root / "mine" / ("r" + std::to_string(m) + ".kjp"), Recorded(m, u"Striker", 2));
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed meanwhile" : "still there");
    Open();
    ASSERT_TRUE(GuiQuery::Click("gui_replay_pagedown"));
    browser->Update();
    ASSERT_EQ(browser->Page(), 2);
    browser->SetSelection(1);
    // Emptied for the second pass, so that loaded[0] below is the movie of this pass.
    client.loaded.clear();
    browser->PlayReplay();
    ASSERT_EQ(client.loaded.size(), 1u);
    browser->CloseBrowser();
    // Removed while the browser is closed, so the next scan misses it. Seven files still make two
    // pages: the selection is lost because the movie is gone, not because its page is.
    if (removed) fs::remove(root / "mine" / client.loaded[0]);
    Open();
    if (removed) {
      EXPECT_EQ(browser->Selection(), -1);
      EXPECT_FALSE(GuiQuery::IsEnabled("gui_replay_play"));
    } else {
      EXPECT_EQ(browser->Page(), 2);
      EXPECT_EQ(browser->Selection(), 1);
      EXPECT_TRUE(GuiQuery::IsEnabled("gui_replay_play"));
      EXPECT_EQ(GuiQuery::GetText("gui_replay_page_text"), "2/2");
    }
    browser->CloseBrowser();
  }
}

// The official tab says before Play that its movies want the replay
// ticket in use, and no more once it is; its information names each value,
// and the only button reading Close on the screen is the browser's.
TEST_F(StageReplayTest, TheOfficialTabToldOfTheTicketAndItsInformationLabelled) {
  // The labels and the ticket line are compared with the words the game ships, so those texts must
  // be in place before the browser opens.
  UseShippedTexts();
  WriteFile(root / "mine" / "own.kjp", Recorded(1, u"Striker", 2));
  WriteFile(root / "official" / "cup.kjp", Recorded(2, u"League", 6));
  Open();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_ticket_note"));
  ASSERT_TRUE(GuiQuery::Click("gui_replay_label_officialmovie"));
  browser->Update();
  ASSERT_EQ(browser->Tab(), 1);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_replay_ticket_note"));
  EXPECT_EQ(GuiQuery::GetTextW("gui_replay_ticket_note"), GuiServices().GetResString(5126));
  EXPECT_NE(GuiQuery::GetText("gui_replay_ticket_note").find("Official Replay Ticket"), std::string::npos);
  ASSERT_TRUE(GuiQuery::Click("gui_replay_official_0_info"));
  browser->Update();
  ASSERT_TRUE(GuiQuery::IsVisible("gui_replay_official_info"));
  const struct {
    const char* widget;
    const char* label;
  } labels[] = {{"gui_replay_official_info_time", "Played: "},     {"gui_replay_official_info_homeplayers", "Home: "},
                {"gui_replay_official_info_awayplayers", "Away: "}, {"gui_replay_official_info_ground", "Ground: "},
                {"gui_replay_official_info_mode", "Mode: "}};
  // This file names no league: no label stands alone.
  EXPECT_EQ(GuiQuery::GetText("gui_replay_official_info_league"), "");
  for (const auto& l : labels) {
    const std::string text = GuiQuery::GetText(l.widget);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The size check after it rejects a label with nothing behind it.
    EXPECT_EQ(text.rfind(l.label, 0), 0u) << l.widget << ": " << text;
    EXPECT_GT(text.size(), std::string(l.label).size()) << l.widget << ": no value";
  }
  // Three names a side, apart.
  const std::string home = GuiQuery::GetText("gui_replay_official_info_homeplayers");
  // The six recorded players are split three a side, and three names need two commas. Reading one
  // past a comma at the very end is allowed for a string and gives a zero character, which fails
  // the comparison.
  EXPECT_EQ(std::count(home.begin(), home.end(), ','), 2) << home;
  for (size_t p = home.find(','); p != std::string::npos; p = home.find(',', p + 1))
    EXPECT_EQ(home[p + 1], ' ') << home;
  int closes = 0;
  // The draw list is searched, not all windows, so a hidden button with the same word does not
  // count.
  for (const BRELGUI::CWindow* w : BRELGUI::CGuiSystem::Get().CollectDrawList())
    if (w->GetText() == u"Close") ++closes;
  EXPECT_EQ(closes, 1);
  // With the ticket in use the line goes.
  client.ticket = true;
  // An update alone must bring the change; the tab is not opened again.
  browser->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_ticket_note"));
  client.ticket = false;
  ASSERT_TRUE(GuiQuery::Click("gui_replay_label_mymovie"));
  browser->Update();
  EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_ticket_note"));
  browser->CloseBrowser();
}

// A panel left open when the browser closed is not drawn over the next
// opening.
TEST_F(StageReplayTest, PanelsLeftOpenAreClosedWhenTheBrowserOpensAgain) {
  WriteFile(root / "mine" / "own.kjp", Recorded(1, u"Striker", 2));
  WriteFile(root / "official" / "cup.kjp", Recorded(2, u"League", 6));
  struct Case {
    const char* tab;
    const char* info;
    const char* panel;
  } cases[] = {{"gui_replay_label_mymovie", "gui_replay_player_0_info", "gui_replay_player_info"},
               {"gui_replay_label_officialmovie", "gui_replay_official_0_info", "gui_replay_official_info"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Open();
    ASSERT_TRUE(GuiQuery::Click(c.tab));
    browser->Update();
    ASSERT_TRUE(GuiQuery::Click(c.info));
    browser->Update();
    ASSERT_TRUE(GuiQuery::IsVisible(c.panel));
    // Closed with the panel still open, which is the case under test.
    browser->CloseBrowser();
    Open();
    // Nothing was played, so the official tab left behind is not restored either.
    EXPECT_EQ(browser->Tab(), 0);
    EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_player_info"));
    EXPECT_FALSE(GuiQuery::IsVisible("gui_replay_official_info"));
    ASSERT_TRUE(GuiQuery::Click("gui_replay_label_officialmovie"));
    browser->Update();
    EXPECT_EQ(browser->Tab(), 1);
    browser->CloseBrowser();
  }
}

// The information panel stands beside the row it tells of: never over that
// row, nor over the tabs, in either column and on either tab.
TEST_F(StageReplayTest, TheInformationPanelStandsBesideItsRow) {
  // Two files in each folder give rows 0 and 1 on both tabs, one for each column.
  for (int k = 0; k < 2; ++k) {
    WriteFile(root / "mine" / ("own" + std::to_string(k) + ".kjp"), Recorded(1 + k, u"Striker", 2));
    WriteFile(root / "official" / ("cup" + std::to_string(k) + ".kjp"), Recorded(3 + k, u"League", 6));
  }
  const auto rect = [](const std::string& name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    EXPECT_NE(w, nullptr) << name;
    // A missing widget has already failed the check above; the empty rectangle just lets the
    // lambda return something.
    return w ? w->GetAbsRect() : BRELGUI::SRect{};
  };
  const auto apart = [](const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
    // Two boxes are apart once one ends before the other begins on either axis, with half a pixel
    // allowed for rounding: a box ending at 30 is clear of one starting at 29.6, but not of one
    // starting at 29.4.
    return a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f || a.y + a.h <= b.y + 0.5f || b.y + b.h <= a.y + 0.5f;
  };
  struct Case {
    const char* tab;
    const char* rows;
    const char* panel;
  } const cases[] = {{"gui_replay_label_mymovie", "gui_replay_player_", "gui_replay_player_info"},
                     {"gui_replay_label_officialmovie", "gui_replay_official_", "gui_replay_official_info"}};
  for (const Case& c : cases) {
    for (int row = 0; row < 2; ++row) {
      SCOPED_TRACE(std::string(c.panel) + " row " + std::to_string(row));
      Open();
      ASSERT_TRUE(GuiQuery::Click(c.tab));
      browser->Update();
      const std::string info = c.rows + std::to_string(row) + "_info";
      ASSERT_TRUE(GuiQuery::Click(info));
      browser->Update();
      ASSERT_TRUE(GuiQuery::IsVisible(c.panel));
      const BRELGUI::SRect panel = rect(c.panel);
      EXPECT_TRUE(apart(panel, rect(c.rows + std::to_string(row)))) << "over its row";
      for (const char* t : {"gui_replay_label_mymovie", "gui_replay_label_officialmovie"})
        EXPECT_TRUE(apart(panel, rect(t))) << "over " << t;
      browser->CloseBrowser();
    }
  }
}

}  // namespace

// A row's texts (black, the recorder's own name in blue) stand on an
// opaque plate they read on, in both tabs and in every state of the row:
// as the list first shows, under the pointer and chosen.
TEST_F(StageReplayTest, RowTextsReadOnEveryStateOfTheirRow) {
  WriteFile(root / "mine" / "mine.kjp", Recorded(1, u"Striker", 2));
  WriteFile(root / "official" / "cup.kjp", Recorded(2, u"League", 6));
  Open();
  // The blue is the text colour FF4C62C2 that the browser gives the recorder's own name, without
  // its alpha byte.
  const float black[4] = {0, 0, 0, 1}, own[4] = {0x4C / 255.0f, 0x62 / 255.0f, 0xC2 / 255.0f, 1};
  for (const std::string tab : {"player", "official"}) {
    if (tab == "official") {
      ASSERT_TRUE(GuiQuery::Click("gui_replay_label_officialmovie"));
      browser->Update();
    }
    // The states build on one another: the test does not take the hover back before it chooses the
    // row.
    for (const char* state : {"shown", "hovered", "chosen"}) {
      if (std::string(state) == "hovered") CStageReplayTestAccess::SetHover(*browser, 0);
      if (std::string(state) == "chosen") browser->SetSelection(0);
      browser->Update();
      for (const char* side : {"l", "r"}) {
        const std::string row = "gui_replay_" + tab + "_0_";
        // When the selection plate is visible it lies over the row's background, so it is the one
        // the texts are read on.
        const std::string top = GuiQuery::IsVisible(row + "select_" + side) ? row + "select_" + side : row + "bg_" + side;
        const std::string ref = GuiQuery::GetProperty(top, "Image");
        float plate[4];
        ASSERT_TRUE(MeanColour(ref, plate)) << tab << " " << state << " " << side << ": " << ref;
        // Checked before the contrast, because a plate that lets the list through would look
        // different from its own mean colour.
        EXPECT_GT(plate[3], 0.9f) << tab << " " << state << " " << side << ": " << ref << " lets the list show through";
        // Against black, 4.5 asks for a plate luminance of at least 4.5 * 0.05 - 0.05 = 0.175.
        EXPECT_GE(Contrast(plate, black), 4.5f) << tab << " " << state << " " << side << ": " << ref;
        // The blue has a luminance of about 0.142, so a lighter plate needs at least 3 * 0.192 -
        // 0.05, about 0.525. On this tab the blue name therefore sets the stricter limit, although
        // its ratio is the lower one.
        if (tab == "player") EXPECT_GE(Contrast(plate, own), 3.0f) << state << " " << side << ": " << ref;
      }
    }
  }
}
