/*
 * Lists recorded matches from two folders, one per tab, and lets the user sort, inspect, edit,
 * delete and play them. Setting a state closes what was open and starts a new scan, which Update
 * advances a few files at a time; the widgets are set up and drawn only once both folders have
 * been read. After that the handlers mostly change plain members such as tab, page, selection and
 * panel flags, and Update's refreshers compare these with their "shown" twins to redraw what
 * differs. Listed files stay open and locked until they are deleted, rescanned or the browser
 * closes. Game data and replay loading are reached through a replaceable client.
 */
#include "gui/front/StageReplay.h"

#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include <utility>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "game/Replay.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/WidgetArgs.h"
#include "data/WordFilter.h"

namespace {

using BRELGUIX::CWidget;

// Stands in for a map picture when the map is unknown or has no image, and blanks the picture of
// unused rows on the first tab.
constexpr const char* kDefaultImage = "set:Default image:image";
// Bit in the GUI system's flags that is set when a scan starts and cleared when both folders have
// been read.
constexpr uint32_t kWaitAnimated = 0x1;
// The header before this offset is 16 bytes of version text, 14 date digits and two 32-bit words:
// 16 + 14 + 8 = 38. The 4-byte section count follows, so the size table starts at 42.
constexpr long kSectionCountOffset = 38;
constexpr long kSizesOffset = 42;
// Upper bound on the count read from a file, so a damaged header cannot make the size table large.
constexpr int32_t kMaxSections = 16;
// The id HasReplayTicket looks for in the character's skill slots.
constexpr int kTicket = 9007;
// The official movie's information, each value after its label; the line
// that says, before Play, that the official movies want the ticket in use.
constexpr int kTextInfoPlayed = 5120;
constexpr int kTextInfoLeagues = 5121;
constexpr int kTextInfoHome = 5122;
constexpr int kTextInfoAway = 5123;
constexpr int kTextInfoGround = 5124;
constexpr int kTextInfoMode = 5125;
constexpr int kTextTicketNeeded = 5126;
// Byte offset, within the character record's data, of 16 little-endian 16-bit ids.
constexpr size_t kSkills = 958;

using widget_args::Args;
using widget_args::Left;
using widget_args::Name;
// The number SetupAfterScan stored on the widget: a row on the page, a tab, or a sort key from 1
// to 6, depending on the handler.
int Data(const BRELGUI::CEventArgs& e) { return static_cast<int>(widget_args::UserData(e)); }

// Puts the read position back where it was; gives -1 when the end cannot be reached, which
// ReadSections then rejects because any end lies past it.
long FileLength(std::FILE* f) {
  const long at = std::ftell(f);
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long n = std::ftell(f);
  std::fseek(f, at, SEEK_SET);
  return n;
}

// A short read counts as failure, so callers never use a half-filled buffer as valid data.
bool ReadAt(std::FILE* f, long offset, void* out, size_t n) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

// Section count and sizes, checked against the file: false when any size is
// negative or the sections run past the end.
bool ReadSections(std::FILE* f, int32_t& count, std::vector<int32_t>& sizes) {
  // Sizes are summed onto the end of the size table: with 3 sections the table ends at 42 + 12 =
  // 54, and sizes 100, 50 and 10 need a file of at least 214 bytes. Bytes after the last section
  // are allowed.
  uint8_t b[4];
  if (!ReadAt(f, kSectionCountOffset, b, 4)) return false;
  count = yb::LoadLE<int32_t>(b);
  if (count < 1 || count > kMaxSections) return false;
  sizes.assign(static_cast<size_t>(count), 0);
  const long length = FileLength(f);
  long end = kSizesOffset + 4L * count;
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadAt(f, kSizesOffset + 4L * i, b, 4)) return false;
    sizes[static_cast<size_t>(i)] = yb::LoadLE<int32_t>(b);
    if (sizes[static_cast<size_t>(i)] < 0) return false;
    end += sizes[static_cast<size_t>(i)];
  }
  return end <= length;
}

// The client in use unless another is set. It answers from the global data manager and replay
// object, and copes with either being absent.
class CProgramReplayClient : public IReplayBrowserClient {
 public:
  // Empty when no character is chosen; RefreshMyList then marks no movie as the player's own.
  std::u16string CharacterName() const override {
    const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    return r ? r->GetName() : std::u16string();
  }
  bool HasReplayTicket() const override {
    const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    if (!r) return false;
    // The ticket counts only while its id stands in one of the 16 slots; nothing else in the
    // record is looked at.
    for (int i = 0; i < 16; ++i)
      if (yb::LoadLE<uint16_t>(r->m_aData + kSkills + 2 * i) == kTicket) return true;
    return false;
  }
  std::string MapName(int32_t id) const override {
    const SMapEntry* m = Map(id);
    return m ? m->Name.c_str() : "";
  }
  std::string MapImage(int32_t id) const override {
    const SMapEntry* m = Map(id);
    return m && !m->Image.empty() ? m->Image.c_str() : kDefaultImage;
  }
  bool FilterText(std::u16string& text) override { return ::FilterText(text, u'*'); }
  // A refusal is logged with the replay's own reason and reported as false, so the browser stays
  // as it is.
  bool LoadReplay(const std::string& path) override {
    if (!g_pReplay) return false;
    if (g_pReplay->Load(path)) return true;
    BREL_Print(1, "Replay %s refused: %s\n", path.c_str(), g_pReplay->LastError().c_str());
    return false;
  }

 private:
  // The pointer leads into the manager's map and is not owned here; null for an unknown id or
  // without a manager.
  static const SMapEntry* Map(int32_t id) {
    if (!g_pGameDataManager) return nullptr;
    auto it = g_pGameDataManager->m_mapMaps.find(id);
    return it == g_pGameDataManager->m_mapMaps.end() ? nullptr : &it->second;
  }
};

CProgramReplayClient g_programReplayClient;
IReplayBrowserClient* g_pReplayClient = &g_programReplayClient;

// Clearing the pointer makes a second call do nothing, so the delete, rescan, close and destructor
// paths can all call it.
void CloseEntry(CStageReplay::SEntry& e) {
  if (!e.file) return;
  flock(fileno(e.file), LOCK_UN);
  std::fclose(e.file);
  e.file = nullptr;
}

// Opens a replay for reading and writing, held exclusively while listed.
std::FILE* OpenExclusive(const std::string& path) {
  // Mode "r+b" needs an existing, writable file and never creates one; a read-only replay is
  // therefore not listed.
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (!f) return nullptr;
  // LOCK_NB makes a file locked elsewhere fail at once instead of stalling the frame. The lock
  // belongs to this opening of the file, so even a second opening in the same process is refused
  // until the first is closed.
  if (flock(fileno(f), LOCK_EX | LOCK_NB) != 0) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace

IReplayBrowserClient* ReplayBrowserClient() { return g_pReplayClient; }
// Null brings the built-in client back, so the pointer is never null. The client is not owned and
// must outlive its use here.
void SetReplayBrowserClient(IReplayBrowserClient* c) { g_pReplayClient = c ? c : &g_programReplayClient; }

CStageReplay::CStageReplay() {
  using H = bool (CStageReplay::*)(const BRELGUI::CEventArgs&);
  static const std::pair<const char*, H> kHandlers[] = {
      {"TypeChange", &CStageReplay::OnTypeChange},       {"PageSort", &CStageReplay::OnPageSort},
      {"PageUP", &CStageReplay::OnPageUp},               {"PageDown", &CStageReplay::OnPageDown},
      {"Replay", &CStageReplay::OnReplay},               {"Close", &CStageReplay::OnCloseButton},
      {"InfoOpen", &CStageReplay::OnInfoOpen},           {"InfoEdit", &CStageReplay::OnInfoEdit},
      {"InfoDelete", &CStageReplay::OnInfoDelete},       {"InfoClose", &CStageReplay::OnInfoClose},
      {"OfficialInfoOpen", &CStageReplay::OnOfficialInfoOpen},
      {"OfficialInfoClose", &CStageReplay::OnOfficialInfoClose},
      {"MovieSelect", &CStageReplay::OnMovieSelect},     {"SelectEnter", &CStageReplay::OnSelectEnter},
      {"SelectLeave", &CStageReplay::OnSelectLeave},     {"EditConfirm", &CStageReplay::OnEditConfirm},
      {"EditCancel", &CStageReplay::OnEditCancel},       {"IMEOn", &CStageReplay::OnImeOn},
      {"IMEOff", &CStageReplay::OnImeOff},               {"MDC_Select", &CStageReplay::OnDoubleClickSelect}};
  // RegisterHandler is given the address of each element, so the vector must not reallocate while
  // it is filled; without the reserve, earlier addresses would dangle.
  m_fns.reserve(std::size(kHandlers));
  for (const auto& [key, handler] : kHandlers) {
    m_fns.emplace_back(this, handler);
    RegisterHandler(key, &m_fns.back());
  }
  // The longest name in UTF-16 units. Both limits fit the 62-byte name field, which holds 30 units
  // and a terminating zero.
  const std::u16string lang = GuiServices().GetResString(109);
  m_nNameLimit = lang == u"2052" ? 16 : 29;
}

// Releases whatever is left, including directories of a scan that was cut short.
CStageReplay::~CStageReplay() {
  for (auto& list : m_aLists)
    for (SEntry& e : list) CloseEntry(e);
  for (DIR*& d : m_apSearch)
    if (d) closedir(d);
}

const char* CStageReplay::GetLayoutFile() {
  // The path is kept in a member because the caller receives a bare pointer into it; the next call
  // may invalidate that pointer.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_replay.xml";
  return m_strPath.c_str();
}

// Any state change, whatever its number, throws the lists away and scans again.
void CStageReplay::SetState(int state) {
  CStage::SetState(state);
  ResetAndScan();
}

// Gives each "shown" member a value its partner cannot have, or the opposite flag, so that the
// first refresh after the scan draws everything. For example the page starts at 1 and the shown
// page at 0.
void CStageReplay::ResetAndScan() {
  StartScan(0);
  StartScan(1);
  if (g_pGUISystem) g_pGUISystem->m_nFlags |= kWaitAnimated;
  m_nPhase = 0;
  m_nSelection = -1;
  m_nShownSelection = -2;
  m_nHover = -1;
  m_nShownHover = -2;
  m_nPage = 1;
  m_nShownPage = 0;
  m_bMyInfo = false;
  m_bMyInfoShown = true;
  m_bOfficialInfo = false;
  m_bOfficialInfoShown = true;
  m_bEdit = false;
  m_bEditShown = true;
  m_aSort[0] = m_aSort[1] = m_aSort[2] = -1;
  // After a movie was played the browser returns to that movie's tab; otherwise it opens on tab 0.
  // The file name is moved out here and used by ChooseReturnedMovie once the list is complete. The
  // played tab must be cleared only after both lines have read it.
  m_nTab = m_nPlayedTab == 1 ? 1 : 0;
  m_strReturnFile = m_nPlayedTab >= 0 ? std::exchange(m_strPlayedFile, std::string()) : std::string();
  m_nPlayedTab = -1;
  // Neither tab has the number 2, so RefreshFrame sets the visibility of both tabs' widgets.
  m_nShownTab = 2;
}

// ---- Scan ----

void CStageReplay::StartScan(int tab) {
  // The old entries must be closed before the folder is read again: their own locks would make
  // OpenExclusive refuse the same files.
  for (SEntry& e : m_aLists[tab]) CloseEntry(e);
  m_aLists[tab].clear();
  if (m_apSearch[tab]) closedir(m_apSearch[tab]);
  // A folder that cannot be opened leaves null, which counts as a finished scan with an empty
  // list.
  m_apSearch[tab] = opendir(m_folders[tab].c_str());
  ScanStep(tab);
}

// Takes at most one replay file from the folder per call; other names are skipped without ending
// the call. At the end the directory is closed and set to null, which is how Update knows that
// this tab is done.
void CStageReplay::ScanStep(int tab) {
  DIR* d = m_apSearch[tab];
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // The length test keeps the pointer arithmetic inside the name. Case is ignored, and names
    // ending in ".part", such as ApplyEdit's temporary file, do not match.
    if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, ".kjp") != 0) continue;
    HandleFile(tab, name);
    return;  // one file a pass
  }
  closedir(d);
  m_apSearch[tab] = nullptr;
}

// Accepts a file when its version text agrees with the program's up to and including the last dot;
// what follows that dot may differ. Were the program's text "1.2.9", a file with "1.2.7" would
// pass on the prefix "1.2." and "1.3.0" would be refused.
bool CStageReplay::ReadHeader(std::FILE* f, SEntry& out) {
  char version[16];
  if (!f || !ReadAt(f, 0, version, sizeof version)) return false;
  const char* dot = nullptr;
  // The 16 bytes need not end in a zero, so the search is bounded by the array as well as by a
  // zero.
  for (size_t i = 0; i < sizeof version && version[i]; ++i)
    if (version[i] == '.') dot = version + i;
  const char* ours = std::strrchr(replayfile::kVersionText, '.');
  if (!dot) return false;
  const size_t n = static_cast<size_t>(dot - version) + 1;
  if (n != static_cast<size_t>(ours - replayfile::kVersionText) + 1 || std::memcmp(version, replayfile::kVersionText, n) != 0)
    return false;
  // One byte more than the 14 digits read, so a zero is left for strtoll to stop at.
  char digits[15] = {};
  uint8_t words[8];
  if (!ReadAt(f, 16, digits, 14) || !ReadAt(f, 30, words, 8)) return false;
  out.date = std::strtoll(digits, nullptr, 10);
  out.teamSize = yb::LoadLE<uint32_t>(words);
  out.roomType = yb::LoadLE<uint32_t>(words + 4);
  return true;
}

// Files that are locked, not writable or of another version are left out without a message. The
// open file passes to the list entry, which keeps it locked.
void CStageReplay::HandleFile(int tab, const std::string& name) {
  SEntry e;
  e.fileName = name;
  e.file = OpenExclusive(m_folders[tab] + name);
  if (!e.file) return;
  if (!ReadHeader(e.file, e)) {
    CloseEntry(e);
    return;
  }
  m_aLists[tab].push_back(std::move(e));
}

void CStageReplay::Update() {
  if (m_nPhase == 0) {
    // Each pass takes up to one file from each folder, so a large collection is spread over
    // several frames. Until both searches are null nothing is refreshed.
    for (int pass = 0; pass < kScanPerFrame && (m_apSearch[0] || m_apSearch[1]); ++pass) {
      ScanStep(0);
      ScanStep(1);
    }
    if (m_apSearch[0] || m_apSearch[1]) return;
    if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kWaitAnimated;
    m_nPhase = 1;
    BREL_Print("replay browser: %zu of my movies, %zu official movies\n", m_aLists[0].size(), m_aLists[1].size());
    SetupAfterScan();
    // Key 0 keeps the order in which the files were found and only computes the page count. It
    // also clears page and selection, so the returned movie must be chosen after it.
    SortAndReset(0);
    ChooseReturnedMovie();
  }
  // The order matters. RefreshFrame requests the list redraw, RefreshSelection updates the shown
  // row, and the list refreshers fill m_aNames; the information and edit panels then read both the
  // shown row and m_aNames.
  RefreshFrame();
  RefreshSelection();
  RefreshMyList();
  RefreshOfficialList();
  RefreshMyInfo();
  RefreshOfficialInfo();
  RefreshEdit();
  RefreshTicketNote();
}

// Said on the official tab before Play is pressed, not only after: the
// ticket is used from the backpack, a few screens away.
void CStageReplay::RefreshTicketNote() {
  // The ticket is asked for on each refresh, so the note disappears once the ticket is in use; the
  // widget is touched only when its visibility has to change.
  if (m_nPhase != 1) return;
  const bool wanted = m_nTab == 1 && !ReplayBrowserClient()->HasReplayTicket();
  if (CWidget note("gui_replay_ticket_note"); note.IsVisible() != wanted) note.SetVisible(wanted);
}

// Rendering and updating are switched separately, on the scene parts and on the root node. The
// window itself is only ever hidden here; SetupAfterScan is what shows it.
void CStageReplay::Show(bool visible, bool active) {
  for (int p = 0; p < kScenePartCount; ++p)
    if (BrelNode* root = GetScenePart(p).root) {
      root->EnableRender(visible);
      root->EnableUpdate(active);
    }
  if (BrelNode* root = GetRootNode()) {
    root->EnableRender(visible);
    root->EnableUpdate(active);
  }
  if (!visible) CWidget(GetName()).SetVisible(false);
}

void CStageReplay::SetupAfterScan() {
  CWidget root(GetName());
  root.SetVisible(true);
  SetWidgetChildrenVisible(GetName(), true);
  // A reset wants every panel closed, but each tab's refresher draws only
  // its own: one left open at the last close (the official information
  // lies over the tab buttons) would stay up on the other tab.
  for (const char* panel : {"gui_replay_player_info", "gui_replay_official_info", "gui_replay_player_edit"})
    CWidget(panel).SetVisible(false);
  CWidget("gui_replay_ticket_note").SetTextW(GuiServices().GetResString(kTextTicketNeeded));
  root.Rise();
  // The tab buttons carry their tab, the sort buttons a key for Sort. An "_up" button is visible
  // while its column is ascending and carries the descending key, and "_down" the reverse, so
  // repeated clicks alternate. The plain button starts with descending: date sends key 2.
  static const std::pair<const char*, uint32_t> kData[] = {
      {"gui_replay_label_mymovie", 0}, {"gui_replay_label_officialmovie", 1}, {"gui_replay_date", 2},
      {"gui_replay_date_down", 1},     {"gui_replay_date_up", 2},             {"gui_replay_number", 4},
      {"gui_replay_number_down", 3},   {"gui_replay_number_up", 4},           {"gui_replay_mode", 6},
      {"gui_replay_mode_down", 5},     {"gui_replay_mode_up", 6}};
  for (const auto& [name, data] : kData) CWidget(name).SetUserData(data);
  // Row widgets carry their row on the page, not an index into the list; SelectedEntry adds the
  // page.
  for (int i = 0; i < kRows; ++i)
    for (const char* f : {"gui_replay_player_%d_info", "gui_replay_official_%d_info", "gui_replay_player_%d_select",
                          "gui_replay_official_%d_select"})
      CWidget(Name(f, i)).SetUserData(static_cast<uint32_t>(i));
  BRELGUIX::CEditboxWidget("gui_replay_player_edit_name").SetMaxTextLen(static_cast<size_t>(m_nNameLimit));
  for (const char* box : {"gui_replay_player_info_text", "gui_replay_official_info_text"}) {
    CWidget w(box);
    w.SetProperty("MaxTextLength", std::to_string(kCommentLimit).c_str());
    BRELGUIX::CMultiLineEditboxWidget(box).SetReadOnly(true);
  }
  CWidget("gui_replay_player_edit_text").SetProperty("MaxTextLength", std::to_string(kCommentLimit).c_str());
  for (const char* bar : {"gui_replay_player_info_text__auto_vscrollbar__",
                          "gui_replay_official_info_text__auto_vscrollbar__",
                          "gui_replay_player_edit_text__auto_vscrollbar__"}) {
    CWidget w(bar);
    w.SetProperty("ThumbTrackAreaImage", "set:Default image:small_stick");
    w.SetProperty("NormalThumbImage", "set:Default image:small_blue_ball_normal");
    w.SetProperty("HoverThumbImage", "set:Default image:small_blue_ball_on");
    w.SetProperty("PushedThumbImage", "set:Default image:small_blue_ball_on");
  }
}

// ---- Sorting and paging ----

void CStageReplay::Sort(int key) {
  // A key out of range only clears the arrows; the list keeps its order and page.
  if (key < 1 || key > 6) {
    m_aSort[0] = m_aSort[1] = m_aSort[2] = -1;
    return;
  }
  // Keys come in pairs per column, odd for ascending and even for descending. Key 4 gives column
  // (4 - 1) / 2 = 1 and direction 0, so the number column shows its "_down" button.
  const int which = (key - 1) / 2;
  for (int i = 0; i < 3; ++i) m_aSort[i] = -1;
  m_aSort[which] = key % 2 == 1 ? 1 : 0;
  SortAndReset(key);
}

// Sorts the current tab's list and starts again at its first page. The selection is a place on the
// page, not a file, so it must be dropped when the order changes, and the information panels close
// with it.
void CStageReplay::SortAndReset(int comparator) {
  auto& list = m_aLists[m_nTab];
  auto cmp = [comparator](const SEntry& a, const SEntry& b) {
    switch (comparator) {
      case 1: return a.date < b.date;
      case 2: return a.date > b.date;
      case 3: return a.teamSize < b.teamSize;
      case 4: return a.teamSize > b.teamSize;
      case 5: return a.roomType < b.roomType;
      case 6: return a.roomType > b.roomType;
      default: return false;
    }
  };
  // Movies that compare equal may change places, as std::sort does not keep their order.
  if (comparator != 0) std::sort(list.begin(), list.end(), cmp);
  m_nPage = 1;
  m_nShownPage = 0;
  // Rounded up and never below 1: an empty list still has one page, and kRows + 1 entries have
  // two.
  m_nPageCount = std::max<int>(1, static_cast<int>((list.size() + kRows - 1) / kRows));
  m_nSelection = -1;
  m_bMyInfo = m_bOfficialInfo = false;
}

void CStageReplay::ChooseReturnedMovie() {
  // Taking the name out makes the choice happen once per return. If the file is no longer listed,
  // nothing is selected.
  const std::string file = std::exchange(m_strReturnFile, std::string());
  if (file.empty()) return;
  const auto& list = m_aLists[m_nTab];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].fileName != file) continue;
    m_nPage = static_cast<int>(i / kRows) + 1;
    m_nSelection = static_cast<int>(i % kRows);
    BREL_Print("replay browser: the movie played is chosen again (page %d, row %d)\n", m_nPage, m_nSelection);
    return;
  }
}

// Null when no row is selected or the row lies past the end of the list. The pointer leads into
// the list's storage, so erasing or adding entries invalidates it.
CStageReplay::SEntry* CStageReplay::SelectedEntry() {
  if (m_nSelection < 0 || m_nSelection >= kRows) return nullptr;
  const size_t i = static_cast<size_t>((m_nPage - 1) * kRows + m_nSelection);
  return i < m_aLists[m_nTab].size() ? &m_aLists[m_nTab][i] : nullptr;
}

// ---- Names records ----

bool CStageReplay::ReadNames(std::FILE* f, NamesRecord& out) {
  // Unpacks the file's first section, which starts right after the size table. On failure the
  // record is all zeros, so the list refreshers can ignore the result and draw empty texts; a
  // section that unpacks to less than kNamesSize leaves zeros behind it.
  out.fill(0);
  int32_t count = 0;
  std::vector<int32_t> sizes;
  if (!f || !ReadSections(f, count, sizes)) return false;
  std::vector<uint8_t> packed(static_cast<size_t>(sizes[0]));
  if (!packed.empty() && !ReadAt(f, kSizesOffset + 4L * count, packed.data(), packed.size())) return false;
  // In: the room in the record; out: the bytes written. A section that would unpack to more than
  // kNamesSize fails instead of running over.
  uLongf n = kNamesSize;
  if (packed.empty() || uncompress(out.data(), &n, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) {
    out.fill(0);
    return false;
  }
  return true;
}

// Reads little-endian UTF-16 until a zero unit, the given number of bytes or the end of the
// record. A field of 62 bytes therefore yields at most 31 units even without a terminator.
std::u16string CStageReplay::NameAt(const NamesRecord& r, int offset, int bytes) {
  std::u16string s;
  for (int i = 0; i + 1 < bytes && offset + i + 1 < kNamesSize; i += 2) {
    const char16_t c = yb::LoadLE<uint16_t>(r.data() + offset + i);
    if (!c) break;
    s += c;
  }
  return s;
}

// Reads the record from the file again instead of using the copy in m_aNames; false for a row
// without a movie.
bool CStageReplay::RowNames(int row, NamesRecord& out) {
  const size_t i = static_cast<size_t>((m_nPage - 1) * kRows + row);
  if (row < 0 || row >= kRows || i >= m_aLists[m_nTab].size()) return false;
  return ReadNames(m_aLists[m_nTab][i].file, out);
}

std::string CStageReplay::RowDate(const SEntry& e) const {
  // The date is one decimal number, year first and seconds last, taken apart two digits at a time:
  // low digits 153045 give 15:30:45. This layout is also why comparing the plain numbers sorts by
  // time.
  int64_t d = e.date;
  const int s = static_cast<int>(d % 100), mi = static_cast<int>(d / 100 % 100), h = static_cast<int>(d / 10000 % 100);
  const int day = static_cast<int>(d / 1000000 % 100), mo = static_cast<int>(d / 100000000 % 100);
  const int y = static_cast<int>(d / 10000000000LL);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, day, h, mi, s);
  return text;
}

// The room type's name, "-" for an unknown type, with the team size in brackets when asked for:
// type 2 and size 4 give text 2101 followed by " (2V2)". Types 16 to 20 are named only together
// with a size.
std::u16string CStageReplay::ModeText(uint32_t type, bool withSize, uint32_t size) const {
  int id = 0;
  if (type == 1 || type == 4) id = 2100;
  else if (type == 2) id = 2101;
  else if (type == 3) id = 2102;
  else if (type == 5) id = 2104;
  else if (type == 6) id = 2112;
  else if (withSize && type >= 16 && type <= 20) id = 2118;
  std::u16string text = id ? GuiServices().GetResString(id) : u"-";
  if (withSize) {
    static const char16_t* const kSizes[7] = {u"-", u"1V1", u"1V1", u"2V1", u"2V2", u"3V2", u"3V3"};
    text += u" (";
    // The size comes from the file, so values above 6 must not index the table.
    text += size <= 6 ? kSizes[size] : u"-";
    text += u")";
  }
  return text;
}

// ---- Refreshers ----

void CStageReplay::RefreshFrame() {
  if (m_nTab != m_nShownTab) {
    m_nShownTab = m_nTab;
    for (const char* w : {"gui_replay_label_big0", "gui_replay_player", "gui_replay_my_bg"}) CWidget(w).SetVisible(m_nTab == 0);
    for (const char* w : {"gui_replay_label_big1", "gui_replay_official", "gui_replay_official_bg"})
      CWidget(w).SetVisible(m_nTab == 1);
    // Both lists share this flag, and the refresher of the visible tab clears it.
    m_bListRedraw = true;
  }
  // An empty tab says so, and how a match comes to be kept.
  for (int i = 0; i < 3; ++i) CWidget("gui_replay_my_empty" + std::to_string(i)).SetVisible(m_aLists[0].empty());
  CWidget("gui_replay_official_empty0").SetVisible(m_aLists[1].empty());
  static const char* const kKeys[3] = {"gui_replay_date", "gui_replay_number", "gui_replay_mode"};
  // For each column exactly one of the three buttons is visible: plain when unsorted, otherwise
  // the one for its direction.
  for (int k = 0; k < 3; ++k) {
    CWidget(kKeys[k]).SetVisible(m_aSort[k] == -1);
    CWidget(std::string(kKeys[k]) + "_down").SetVisible(m_aSort[k] == 0);
    CWidget(std::string(kKeys[k]) + "_up").SetVisible(m_aSort[k] == 1);
  }
  if (m_nPage != m_nShownPage) {
    m_nShownPage = m_nPage;
    CWidget("gui_replay_pageup").SetEnabled(m_nPage != 1);
    CWidget("gui_replay_pagedown").SetEnabled(m_nPage != m_nPageCount);
    char text[24];
    std::snprintf(text, sizeof text, "%d/%d", m_nPage, m_nPageCount);
    CWidget("gui_replay_page_text").SetText(text);
    m_bListRedraw = true;
  }
}

void CStageReplay::RefreshSelection() {
  // Only the current tab's rows are marked. OnTypeChange resets the shown selection to -2, so the
  // marks are drawn anew for the other tab even when the selection is -1 both before and after.
  const char* kind = m_nTab == 1 ? "official_" : "player_";
  if (m_nSelection != m_nShownSelection) {
    m_nShownSelection = m_nSelection;
    CWidget("gui_replay_play").SetEnabled(m_nSelection >= 0 && m_nSelection < kRows);
    for (int r = 0; r < kRows; ++r)
      for (const char* side : {"l", "r"})
        CWidget("gui_replay_" + std::string(kind) + std::to_string(r) + "_select_" + side).SetVisible(r == m_nSelection);
  }
  if (m_nHover != m_nShownHover) {
    m_nShownHover = m_nHover;
    for (int r = 0; r < kRows; ++r) {
      const bool on = r == m_nHover;
      const std::string base = "gui_replay_" + std::string(kind) + std::to_string(r) + "_bg_";
      if (m_nTab == 0) {
        CWidget(base + "l").SetProperty("Image", on ? "set:replay_04 image:movie_my_on_l" : "set:replay_03 image:movie_my_normal_l");
        CWidget(base + "r").SetProperty("Image", on ? "set:replay_01 image:movie_my_on_r" : "set:replay_01 image:movie_my_normal_r");
      } else {
        CWidget(base + "l").SetProperty("Image", on ? "set:replay_06 image:movie_official_on_l"
                                                    : "set:replay_05 image:movie_official_normal_l");
        CWidget(base + "r").SetProperty("Image", on ? "set:replay_02 image:movie_official_on_r"
                                                    : "set:replay_02 image:movie_official_normal_r");
      }
    }
  }
}

void CStageReplay::RefreshMyList() {
  if (m_nTab != 0 || !m_bListRedraw) return;
  m_bListRedraw = false;
  const std::u16string me = ReplayBrowserClient()->CharacterName();
  for (int r = 0; r < kRows; ++r) {
    const std::string p = "gui_replay_player_" + std::to_string(r);
    const size_t i = static_cast<size_t>((m_nPage - 1) * kRows + r);
    // Rows past the end of the last page are hidden and emptied, so no text of an earlier page
    // remains.
    if (i >= m_aLists[0].size()) {
      CWidget(p).SetVisible(false);
      for (const char* f : {"_name", "_time", "_maker", "_mode", "_ground"}) CWidget(p + f).SetText("");
      CWidget(p + "_pic").SetProperty("Image", kDefaultImage);
      continue;
    }
    const SEntry& e = m_aLists[0][i];
    // Each visible record is read and unpacked only when the list is redrawn; the copy in m_aNames
    // then serves the panels until the next redraw.
    ReadNames(e.file, m_aNames[static_cast<size_t>(r)]);
    const NamesRecord& n = m_aNames[static_cast<size_t>(r)];
    const std::u16string maker = NameAt(n, 0);
    const int32_t map = yb::LoadLE<int32_t>(n.data() + replayfile::kNamesMapIdOffset);
    CWidget(p).SetVisible(true);
    CWidget name(p + "_name");
    name.SetTextW(NameAt(n, kNameOffset));
    // Another colour marks movies made by the current character; without a character name none is
    // marked, even if the record's maker is empty too.
    name.SetProperty("TextColor", !me.empty() && maker == me ? "FF4C62C2" : "FF000000");
    CWidget(p + "_time").SetText(RowDate(e).c_str());
    CWidget(p + "_maker").SetTextW(maker);
    CWidget(p + "_mode").SetTextW(ModeText(e.roomType, true, e.teamSize));
    CWidget(p + "_ground").SetText(ReplayBrowserClient()->MapName(map).c_str());
    CWidget(p + "_pic").SetProperty("Image", ReplayBrowserClient()->MapImage(map).c_str());
  }
}

void CStageReplay::RefreshOfficialList() {
  if (m_nTab != 1 || !m_bListRedraw) return;
  m_bListRedraw = false;
  static const char* const kPlayers[6] = {"_l_player1", "_r_player1", "_l_player2", "_r_player2", "_l_player3", "_r_player3"};
  for (int r = 0; r < kRows; ++r) {
    const std::string p = "gui_replay_official_" + std::to_string(r);
    const size_t i = static_cast<size_t>((m_nPage - 1) * kRows + r);
    if (i >= m_aLists[1].size()) {
      CWidget(p).SetVisible(false);
      for (const char* f : {"_name", "_l_league", "_r_league"}) CWidget(p + f).SetText("");
      for (const char* f : kPlayers) CWidget(p + f).SetText("");
      continue;
    }
    ReadNames(m_aLists[1][i].file, m_aNames[static_cast<size_t>(r)]);
    const NamesRecord& n = m_aNames[static_cast<size_t>(r)];
    CWidget(p).SetVisible(true);
    CWidget(p + "_name").SetTextW(NameAt(n, kNameOffset));
    CWidget(p + "_l_league").SetTextW(NameAt(n, 496));
    CWidget(p + "_r_league").SetTextW(NameAt(n, 558));
    // The players lie 62 bytes apart with the sides alternating: k = 0 reads the left side's first
    // at 62, k = 1 the right side's first at 124, k = 5 the right side's third at 372.
    for (int k = 0; k < 6; ++k) CWidget(p + kPlayers[k]).SetTextW(NameAt(n, 62 * (k + 1)));
    CWidget(p + "_pic").SetProperty(
        "Image", ReplayBrowserClient()->MapImage(yb::LoadLE<int32_t>(n.data() + replayfile::kNamesMapIdOffset)).c_str());
  }
}

// Relies on RefreshSelection having run, because arrow and side follow the shown row. Even rows
// form the left column and odd rows the right.
void CStageReplay::PlaceInfo(const char* panel, const char* arrowPrefix) {
  for (int r = 0; r < kRows; ++r) CWidget(Name(arrowPrefix, r)).SetVisible(r == m_nShownSelection);
  // The panel stands beside the row it tells of, never over it or over the
  // tabs: at its place in the layout (the right half) for a row of the left
  // column, 348 pixels of the 800-wide design further left for a row of the
  // right column.
  CWidget w(panel);
  auto home = m_infoHome.find(panel);
  // The layout position is stored on the first call, before any shift; reading it later could
  // return an already shifted place and the panel would wander.
  if (home == m_infoHome.end()) home = m_infoHome.emplace(panel, w.GetPosition()).first;
  const BRELGUIX::SGuiPoint bg = CWidget("gui_replay_bg").GetSize();
  // 348 / 800 is 0.435 of the screen width; dividing by the background's relative width turns it
  // into a share of the background. A width of 0.8 gives about 0.544, and a width of zero gives no
  // shift.
  const float shift = bg.x > 0.0f ? 348.0f / 800.0f / bg.x : 0.0f;
  w.SetPosition(home->second.x - (m_nShownSelection % 2 == 1 ? shift : 0.0f), home->second.y);
}

void CStageReplay::RefreshMyInfo() {
  // Acts only when the wanted and shown flags differ. A handler that wants an open panel refilled
  // for another row therefore sets the shown flag to false.
  if (m_nTab != 0 || m_bMyInfo == m_bMyInfoShown) return;
  m_bMyInfoShown = m_bMyInfo;
  CWidget("gui_replay_player_info").SetVisible(m_bMyInfo);
  if (!m_bMyInfo || m_nShownSelection < 0 || m_nShownSelection >= kRows) return;
  const NamesRecord& n = m_aNames[static_cast<size_t>(m_nShownSelection)];
  CWidget("gui_replay_player_info_name").SetTextW(NameAt(n, kNameOffset));
  CWidget("gui_replay_player_info_time")
      .SetTextW(CWidget("gui_replay_player_" + std::to_string(m_nShownSelection) + "_time").GetTextW());
  // Three players and then the league for each side; the right side's field lies 62 bytes after
  // the left's.
  static const int kLeft[4] = {62, 186, 310, 496}, kRight[4] = {124, 248, 372, 558};
  for (int k = 0; k < 4; ++k) {
    CWidget(Name("gui_replay_player_info_l_text%d", k)).SetTextW(NameAt(n, kLeft[k]));
    CWidget(Name("gui_replay_player_info_r_text%d", k)).SetTextW(NameAt(n, kRight[k]));
  }
  // Two bytes per character plus the terminating zero.
  CWidget("gui_replay_player_info_text").SetTextW(NameAt(n, kCommentOffset, 2 * kCommentLimit + 2));
  PlaceInfo("gui_replay_player_info", "gui_replay_player_info_arrow_%d");
}

void CStageReplay::RefreshOfficialInfo() {
  if (m_nTab != 1 || m_bOfficialInfo == m_bOfficialInfoShown) return;
  m_bOfficialInfoShown = m_bOfficialInfo;
  CWidget("gui_replay_official_info").SetVisible(m_bOfficialInfo);
  if (!m_bOfficialInfo || m_nShownSelection < 0 || m_nShownSelection >= kRows) return;
  const NamesRecord& n = m_aNames[static_cast<size_t>(m_nShownSelection)];
  // Each value after its label, the names of a list apart ("Keel, Anchor"):
  // bare values read as a riddle.
  auto joined = [&n](std::initializer_list<int> offsets) {
    std::u16string s;
    bool first = true;
    for (int o : offsets) {
      const std::u16string t = NameAt(n, o);
      if (first) s = t;
      else if (!t.empty()) s += u", " + t;
      first = false;
    }
    return s;
  };
  // An empty value also drops its label, so no label stands alone.
  auto labelled = [](const std::u16string& label, const std::u16string& value) {
    return value.empty() ? value : FormatLocalized(label, {value});
  };
  const SGuiServices& svc = GuiServices();
  // Date and mode come from the file header kept in the list entry, the other values from the
  // names record, so the row has to be turned into a list index as well.
  const size_t i = static_cast<size_t>((m_nPage - 1) * kRows + m_nShownSelection);
  const SEntry* e = i < m_aLists[1].size() ? &m_aLists[1][i] : nullptr;
  const int32_t map = yb::LoadLE<int32_t>(n.data() + replayfile::kNamesMapIdOffset);
  CWidget("gui_replay_official_info_name").SetTextW(NameAt(n, kNameOffset));
  const std::u16string date = e ? yb::Utf8ToUtf16(RowDate(*e)) : u"";
  const std::u16string ground = yb::Utf8ToUtf16(ReplayBrowserClient()->MapName(map));
  const std::u16string mode = e ? ModeText(e->roomType, false, 0) : u"";
  CWidget("gui_replay_official_info_time").SetTextW(labelled(svc.GetResString(kTextInfoPlayed), date));
  CWidget("gui_replay_official_info_league").SetTextW(labelled(svc.GetResString(kTextInfoLeagues), joined({496, 558})));
  CWidget("gui_replay_official_info_homeplayers")
      .SetTextW(labelled(svc.GetResString(kTextInfoHome), joined({62, 186, 310})));
  CWidget("gui_replay_official_info_awayplayers")
      .SetTextW(labelled(svc.GetResString(kTextInfoAway), joined({124, 248, 372})));
  CWidget("gui_replay_official_info_ground").SetTextW(labelled(svc.GetResString(kTextInfoGround), ground));
  CWidget("gui_replay_official_info_mode").SetTextW(labelled(svc.GetResString(kTextInfoMode), mode));
  CWidget("gui_replay_official_info_text").SetTextW(NameAt(n, kCommentOffset, 2 * kCommentLimit + 2));
  PlaceInfo("gui_replay_official_info", "gui_replay_official_info_arrow_%d");
}

void CStageReplay::RefreshEdit() {
  // The boxes are filled only at the moment the panel opens or closes; filling them on each
  // refresh would overwrite what the user is typing.
  if (m_bEdit == m_bEditShown) return;
  m_bEditShown = m_bEdit;
  CWidget("gui_replay_player_edit").SetVisible(m_bEdit);
  if (!m_bEdit || m_nShownSelection < 0 || m_nShownSelection >= kRows) return;
  const NamesRecord& n = m_aNames[static_cast<size_t>(m_nShownSelection)];
  CWidget("gui_replay_player_edit_name").SetTextW(NameAt(n, kNameOffset));
  CWidget("gui_replay_player_edit_text").SetTextW(NameAt(n, kCommentOffset, 2 * kCommentLimit + 2));
}

// ---- Edit, delete, play ----

bool CStageReplay::ApplyEdit() {
  // Rewrites the selected movie's name and comment in its file. False means the edit panel stays
  // open: for an empty name, on the official tab, after filtered words, or when reading or writing
  // fails.
  CWidget nameBox("gui_replay_player_edit_name"), textBox("gui_replay_player_edit_text");
  std::u16string name = nameBox.GetTextW(), comment = textBox.GetTextW();
  SEntry* e = SelectedEntry();
  if (name.empty() || !e || m_nTab != 0) return false;
  if (name.size() > static_cast<size_t>(m_nNameLimit)) name.resize(static_cast<size_t>(m_nNameLimit));
  if (comment.size() > static_cast<size_t>(kCommentLimit)) comment.resize(kCommentLimit);
  // Filters again until a pass finds nothing, at most 16 more times, since replacing one word can
  // leave another to find. The result tells whether the first pass was already clean.
  auto filter = [](std::u16string& t) {
    const bool clean = ReplayBrowserClient()->FilterText(t);
    for (int guard = 0; guard < 16 && !ReplayBrowserClient()->FilterText(t); ++guard) {
    }
    return clean;
  };
  // Both texts are filtered before either result is tested, so one message covers both and both
  // boxes show the masked text. The user has to confirm again to save it.
  const bool nameClean = filter(name);
  const bool commentClean = filter(comment);
  if (!nameClean || !commentClean) {
    nameBox.SetTextW(name);
    textBox.SetTextW(comment);
    if (g_pGUISystem) g_pGUISystem->ShowMessageW(GuiServices().GetResString(2500), GuiServices().GetMessageFont().c_str());
    return false;
  }
  NamesRecord& n = m_aNames[static_cast<size_t>(m_nSelection)];
  // Starts from the record on disk, so the fields that are not edited are written back unchanged.
  if (!ReadNames(e->file, n)) return false;
  // Clearing the field first removes the tail of a longer old name; writing at most 30 of its 31
  // units keeps a terminating zero.
  std::memset(n.data() + kNameOffset, 0, 62);
  for (size_t i = 0; i < name.size() && i < 30; ++i) yb::StoreLE<uint16_t>(n.data() + kNameOffset + 2 * i, name[i]);
  // The comment was cut to kCommentLimit units above, so the last unit of the field stays zero.
  std::memset(n.data() + kCommentOffset, 0, 2 * kCommentLimit + 2);
  for (size_t i = 0; i < comment.size(); ++i) yb::StoreLE<uint16_t>(n.data() + kCommentOffset + 2 * i, comment[i]);
  // The whole file again with the new first section, written beside it and
  // moved over it.
  int32_t count = 0;
  std::vector<int32_t> sizes;
  if (!ReadSections(e->file, count, sizes)) return false;
  // The version, date and header words are copied byte for byte.
  std::vector<uint8_t> head(static_cast<size_t>(kSectionCountOffset));
  if (!ReadAt(e->file, 0, head.data(), head.size())) return false;
  // Must use the old packed size, before sizes[0] is replaced below: with 3 sections and a first
  // one of 200 bytes the rest starts at 42 + 12 + 200 = 254.
  const long restAt = kSizesOffset + 4L * count + sizes[0];
  const long length = FileLength(e->file);
  // Not negative, because ReadSections has checked that the sections end within the file.
  std::vector<uint8_t> rest(static_cast<size_t>(length - restAt));
  if (!rest.empty() && !ReadAt(e->file, restAt, rest.data(), rest.size())) return false;
  std::vector<uint8_t> packed(compressBound(kNamesSize));
  uLongf packedSize = packed.size();
  if (compress(packed.data(), &packedSize, n.data(), kNamesSize) != Z_OK) return false;
  packed.resize(packedSize);
  // The temporary file lies in the same folder, so the rename stays on one file system and
  // replaces the replay in one step; until then the old file is untouched.
  const std::string path = m_folders[0] + e->fileName, temp = path + ".part";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return false;
  uint8_t word[4];
  bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
  yb::StoreLE<int32_t>(word, count);
  ok = ok && std::fwrite(word, 1, 4, out) == 4;
  // Only the first section changes its packed length; the other sizes still describe the bytes
  // copied in rest.
  sizes[0] = static_cast<int32_t>(packed.size());
  for (int32_t s : sizes) {
    yb::StoreLE<int32_t>(word, s);
    ok = ok && std::fwrite(word, 1, 4, out) == 4;
  }
  ok = ok && std::fwrite(packed.data(), 1, packed.size(), out) == packed.size();
  ok = ok && (rest.empty() || std::fwrite(rest.data(), 1, rest.size(), out) == rest.size());
  // Closing writes out buffered data and can fail, so its result counts. It stands first in the
  // condition so that the file is closed even after an earlier error.
  ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    BREL_Print(1, "Replay %s not changed: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  // The open handle still refers to the replaced file, so it is closed and the new file opened and
  // locked in its place.
  CloseEntry(*e);
  e->file = OpenExclusive(path);
  return e->file != nullptr;
}

void CStageReplay::DeleteReplay() {
  SEntry* e = SelectedEntry();
  if (!e) return;
  // The path is built before the erase, which invalidates e.
  const std::string path = m_folders[m_nTab] + e->fileName;
  CloseEntry(*e);
  auto& list = m_aLists[m_nTab];
  list.erase(list.begin() + (e - list.data()));
  m_nPageCount = std::max<int>(1, static_cast<int>((list.size() + kRows - 1) / kRows));
  // Deleting the only movie on the last page moves back one page.
  if (m_nPage > m_nPageCount) m_nPage = m_nPageCount;
  // Makes the shown page differ from the page, so RefreshFrame updates the page text and requests
  // a list redraw even when the page number stayed the same.
  m_nShownPage = m_nPage - 1;
  std::remove(path.c_str());
}

void CStageReplay::PlayReplay() {
  SEntry* e = SelectedEntry();
  if (!e) return;
  // Only the official tab needs the ticket; the player's own movies play without it.
  if (m_nTab == 1 && !ReplayBrowserClient()->HasReplayTicket()) {
    BREL_Print("replay browser: an official movie wants the replay ticket in use\n");
    if (g_pGUISystem) g_pGUISystem->ShowMessageW(GuiServices().GetResString(58), GuiServices().GetMessageFont().c_str());
    return;
  }
  // Loading comes before any change of state, so a refused file leaves the browser as it was.
  if (!ReplayBrowserClient()->LoadReplay(m_folders[m_nTab] + e->fileName)) return;
  BREL_Print("replay browser: playing %s%s\n", m_folders[m_nTab].c_str(), e->fileName.c_str());
  // Remembered so that ResetAndScan can come back to this tab and movie when the browser is next
  // set up.
  m_nPlayedTab = m_nTab;
  m_strPlayedFile = e->fileName;
  if (!g_pGUISystem) return;
  // Recorded before the stages are suspended and the steps advance.
  g_pGUISystem->m_nPreviousStage = g_pGUISystem->m_nCurrentStage;
  GuiServices().SetReplayFlag(true);
  GuiServices().SetGameModeKind(1);
  g_pGUISystem->SuspendStages();
  g_pGUISystem->NextStep();
  g_pGUISystem->NextStep();
}

// Closing the entries releases their locks while the browser is away; reopening it scans the
// folders again.
void CStageReplay::CloseBrowser() {
  for (auto& list : m_aLists) {
    for (SEntry& e : list) CloseEntry(e);
    list.clear();
  }
  if (g_pGUISystem) g_pGUISystem->SetStageFlag(GUI_STAGE_REPLAY, false);
}

// ---- Handlers ----

bool CStageReplay::OnTypeChange(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // The tab must change first, because SortAndReset works on the current tab's list. The new tab
  // keeps the order its list already had, although the arrows are cleared.
  m_nTab = Data(e) == 1 ? 1 : 0;
  SortAndReset(0);
  m_nShownSelection = -2;
  m_aSort[0] = m_aSort[1] = m_aSort[2] = -1;
  return true;
}
bool CStageReplay::OnPageSort(const BRELGUI::CEventArgs& e) {
  if (Left(e)) Sort(Data(e));
  return true;
}
bool CStageReplay::OnPageUp(const BRELGUI::CEventArgs& e) {
  if (Left(e) && m_nPage > 1) {
    --m_nPage;
    // The selection is a row on the page, so keeping it would select a different movie on the new
    // page.
    m_nSelection = -1;
  }
  return true;
}
bool CStageReplay::OnPageDown(const BRELGUI::CEventArgs& e) {
  if (Left(e) && m_nPage < m_nPageCount) {
    ++m_nPage;
    m_nSelection = -1;
  }
  return true;
}
bool CStageReplay::OnReplay(const BRELGUI::CEventArgs& e) {
  if (Left(e)) PlayReplay();
  return true;
}
bool CStageReplay::OnCloseButton(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  CloseBrowser();
  if (g_pGUISystem) g_pGUISystem->RefreshStages();
  return true;
}
bool CStageReplay::OnInfoOpen(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  m_bMyInfo = true;
  // Forces a refill when the panel is already open: with both flags true for row 2, a click on row
  // 5's button would otherwise change the selection but not the text.
  m_bMyInfoShown = false;
  m_nSelection = Data(e);
  return true;
}
bool CStageReplay::OnInfoEdit(const BRELGUI::CEventArgs& e) {
  if (Left(e)) m_bEdit = true;
  return true;
}
bool CStageReplay::OnInfoDelete(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // Deletes first, as DeleteReplay finds its movie through the selection cleared below.
  DeleteReplay();
  m_bMyInfo = false;
  m_nSelection = -1;
  return true;
}
bool CStageReplay::OnInfoClose(const BRELGUI::CEventArgs& e) {
  if (Left(e)) m_bMyInfo = false;
  return true;
}
bool CStageReplay::OnOfficialInfoOpen(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  m_bOfficialInfo = true;
  m_bOfficialInfoShown = false;
  m_nSelection = Data(e);
  return true;
}
bool CStageReplay::OnOfficialInfoClose(const BRELGUI::CEventArgs& e) {
  if (Left(e)) m_bOfficialInfo = false;
  return true;
}
bool CStageReplay::OnMovieSelect(const BRELGUI::CEventArgs& e) {
  // Any button but the left also opens the tab's information panel; in both cases the row becomes
  // selected.
  if (!Left(e)) {
    if (m_nTab == 0) {
      m_bMyInfo = true;
      m_bMyInfoShown = false;
    } else {
      m_bOfficialInfo = true;
      m_bOfficialInfoShown = false;
    }
  }
  m_nSelection = Data(e);
  return true;
}
// Only the hovered row is stored; RefreshSelection swaps the row images on the next update.
bool CStageReplay::OnSelectEnter(const BRELGUI::CEventArgs& e) {
  m_nHover = Data(e);
  return true;
}
bool CStageReplay::OnSelectLeave(const BRELGUI::CEventArgs&) {
  m_nHover = -1;
  return true;
}
bool CStageReplay::OnEditConfirm(const BRELGUI::CEventArgs& e) {
  if (Left(e) && ApplyEdit()) {
    // Closes the panel only after a successful save. The list is redrawn to show the new name, and
    // the inverted shown flag makes RefreshMyInfo run again with the new texts.
    m_bEdit = false;
    m_bListRedraw = true;
    m_bMyInfoShown = !m_bMyInfo;
  }
  return true;
}
bool CStageReplay::OnEditCancel(const BRELGUI::CEventArgs& e) {
  if (Left(e)) m_bEdit = false;
  return true;
}
bool CStageReplay::OnImeOn(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  // Input method support is switched on for the widget that raised the event, so an event without
  // widget arguments is ignored.
  if (g_pGUISystem && a) {
    BRELGUIX::CWidget w(a->GetWidgetName());
    g_pGUISystem->SetImeActive(true, &w);
  }
  return true;
}
bool CStageReplay::OnImeOff(const BRELGUI::CEventArgs&) {
  if (g_pGUISystem) g_pGUISystem->SetImeActive(false, nullptr);
  return true;
}
bool CStageReplay::OnDoubleClickSelect(const BRELGUI::CEventArgs& e) {
  if (!Left(e)) return true;
  // PlayReplay works on the selection, so the row has to be stored first.
  m_nSelection = Data(e);
  PlayReplay();
  return true;
}
