/*
 * Runs the login step on a StartupRecord: a dialog that collects account, password, server and
 * display choices, then a wait dialog that polls the connection until it succeeds, fails or is
 * cancelled. Both dialogs hold their state in CDialogControls and draw nothing; a CLoginFrontEnd,
 * scripted or terminal, changes the controls and returns the button pressed. Connection results
 * come back through ReportLoginStatus and ReportLoginProgress, which reach the wait dialog through
 * g_pWaitDialog, while a socket error is also kept in globals for CLoginDlg::OnLogin to show.
 * Server groups come from a config file, and remembered choices from a settings store that is
 * written only once the input has passed validation. RunLoginStep picks the front end, and hands a
 * script from the environment on to the engine when the dialogs are done.
 */
#include "system/LoginDialog.h"

#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelScriptedInput.h"
#include "Platform/FileVersion.h"
#include "Platform/SettingsStore.h"
#include "Platform/TextConvert.h"
#include "Platform/UrlOpener.h"
#include "net/client/GameClient.h"
#include "net/lockstep/MatchComm.h"
#include "system/GameApp.h"
#include "system/GameStartup.h"
#include "system/WindowMode.h"

const char* const kLoginStepStopLine =
    "yardball: start-up checks passed, network objects built; stopped at the login step (no login front end: "
    "no input script and no terminal)";

namespace {

// One dialog tick in microseconds. The scripted front end sleeps this long on the engine clock;
// the terminal one divides it by 1000 and uses it as its 30 ms poll timeout.
constexpr int64_t kWaitTimerUs = 30000;
// The screen size that decides which resolutions are offered; these values hold until
// SetScreenSize replaces them.
int g_screenWidth = 1600;
int g_screenHeight = 1200;

// The wait dialog that receives reports, or null. It is set in CLoginWaitDlg::OnInitDialog and
// cleared as soon as that dialog ends, so a later report cannot reach a finished dialog.
CLoginWaitDlg* g_pWaitDialog = nullptr;
// Set by a (-2, -2) status report and held until OnLogin or ClearLoginSocketError clears it. The
// code beside it keeps its last value after the flag is cleared.
bool g_bSocketError = false;
int g_nSocketErrorCode = 0;

const char16_t kDefaultCaption[] = u"Error";

// The characters are overwritten first because clear() alone only sets the length to zero and
// leaves them in the buffer.
void Wipe(std::u16string& s) {
  std::fill(s.begin(), s.end(), u'\0');
  s.clear();
}

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

// A null table entry becomes an empty string here, since building a u16string from a null pointer
// is undefined.
std::u16string Res(int id) {
  const char16_t* t = GetResString(id);
  return t ? std::u16string(t) : std::u16string();
}

void ShowMessage(const std::u16string& text, const std::u16string& caption = kDefaultCaption) {
  BREL_ShowMessageBoxW(text, caption, BREL_MB_OK);
}

// The config file's messages have an empty caption.
void ShowConfigMessage(const char* text) { BREL_ShowMessageBox(text, "", BREL_MB_OK); }

// Replaces the first "%d" of a table text with the number; the text comes
// from a data file, so it is never used as a printf format.
std::u16string FormatNumber(const std::u16string& format, int value, size_t maxChars = 255) {
  // With the format "Error %d!" and the value 42 the result is "Error 42!". A text without "%d"
  // comes back unchanged, apart from the cut to maxChars, which applies after the number has gone
  // in.
  std::u16string out = format;
  const size_t at = out.find(u"%d");
  const std::u16string number = yb::Utf8ToUtf16(std::to_string(value));
  if (at != std::u16string::npos) out.replace(at, 2, number);
  if (out.size() > maxChars) out.resize(maxChars);
  return out;
}

// Strips spaces and tabs only, at both ends. A string of nothing else gives b == e and so an empty
// result, which ValidateInput then treats as a missing entry.
std::u16string Trim(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.substr(b, e - b);
}

// Whitespace-separated tokens of the configuration file.
class TokenReader {
 public:
  explicit TokenReader(FILE* f) : m_file(f) {}
  // False at the end of the file.
  bool Next(std::string& token) {
    // Skips leading white space, then collects up to the next white space, which is consumed with
    // the token. A token that runs into the end of the file still counts, and the call after it
    // returns false.
    token.clear();
    int c;
    while ((c = std::fgetc(m_file)) != EOF && std::isspace(c)) {
    }
    if (c == EOF) return false;
    do {
      token.push_back(static_cast<char>(c));
    } while ((c = std::fgetc(m_file)) != EOF && !std::isspace(c));
    return true;
  }
  // Skips white space to see whether another token follows. The character that ends the skip is
  // pushed back, so the following Next reads its token whole.
  bool AtEnd() {
    int c;
    while ((c = std::fgetc(m_file)) != EOF && std::isspace(c)) {
    }
    if (c == EOF) return true;
    std::ungetc(c, m_file);
    return false;
  }

 private:
  FILE* m_file;
};

// Accepts an optional sign and digits, at most 6 characters, so atoi cannot overflow an int. "+80"
// gives 80; "-1" and "70000" parse but fail the range test; "80a" fails on the letter. Zero is
// accepted because the config file uses it as an end mark.
bool ParsePort(const std::string& token, int& port) {
  if (token.empty() || token.size() > 6) return false;
  size_t i = token[0] == '-' || token[0] == '+' ? 1 : 0;
  if (i == token.size()) return false;
  for (size_t k = i; k < token.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(token[k]))) return false;
  port = std::atoi(token.c_str());
  return port >= 0 && port <= 65535;
}

}  // namespace

// ---------------------------------------------------------------- controls

CDialogControls::~CDialogControls() {
  // Any control's text may be a password or an account, so all of them are overwritten before the
  // map frees them.
  for (auto& [id, c] : m_controls) Wipe(c.text);
}

// Adding an id that already exists reuses its entry: kind and visibility are replaced, while its
// text, check mark and items stay.
SDialogControl& CDialogControls::Add(int id, ControlKind kind, bool visible) {
  SDialogControl& c = m_controls[id];
  c.id = id;
  c.kind = kind;
  c.visible = visible;
  return c;
}

// The setters and getters below go through Find, so an id that was not added is ignored on writing
// and reads as empty, false, 0 or -1.
SDialogControl* CDialogControls::Find(int id) {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : &it->second;
}

const SDialogControl* CDialogControls::Find(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : &it->second;
}

void CDialogControls::SetText(int id, const std::u16string& text) {
  if (SDialogControl* c = Find(id)) {
    // The old text is wiped before the assignment, as a shorter new text could otherwise leave the
    // tail of the old one in the buffer.
    Wipe(c->text);
    c->text = text;
  }
}

std::u16string CDialogControls::GetText(int id) const {
  const SDialogControl* c = Find(id);
  return c ? c->text : std::u16string();
}

void CDialogControls::ClearText(int id) {
  if (SDialogControl* c = Find(id)) Wipe(c->text);
}

void CDialogControls::Check(int id, bool checked) {
  if (SDialogControl* c = Find(id)) c->checked = checked;
}

bool CDialogControls::IsChecked(int id) const {
  const SDialogControl* c = Find(id);
  return c && c->checked;
}

// Keeps the server radios exclusive by setting each id in the range to whether it is the chosen
// one. Ids in the range with no control are skipped by Check.
void CDialogControls::CheckRadio(int id) {
  for (int r = kIdServer1; r <= kIdServer1 + 5; ++r) Check(r, r == id);
}

void CDialogControls::Show(int id, bool visible) {
  if (SDialogControl* c = Find(id)) c->visible = visible;
}

bool CDialogControls::IsVisible(int id) const {
  const SDialogControl* c = Find(id);
  return c && c->visible;
}

void CDialogControls::Enable(int id, bool enabled) {
  if (SDialogControl* c = Find(id)) c->enabled = enabled;
}

bool CDialogControls::IsEnabled(int id) const {
  const SDialogControl* c = Find(id);
  return c && c->enabled;
}

void CDialogControls::AddItem(int id, const std::u16string& item) {
  if (SDialogControl* c = Find(id)) c->items.push_back(item);
}

void CDialogControls::Select(int id, int index) {
  // An index outside the list clears the selection to -1, so the items must be added before one of
  // them can be selected.
  if (SDialogControl* c = Find(id)) c->selection = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
}

int CDialogControls::GetSelection(int id) const {
  const SDialogControl* c = Find(id);
  return c ? c->selection : -1;
}

int CDialogControls::ItemCount(int id) const {
  const SDialogControl* c = Find(id);
  return c ? static_cast<int>(c->items.size()) : 0;
}

// ---------------------------------------------------------------- reports

bool LoginSocketErrorPending() { return g_bSocketError; }
int LoginSocketErrorCode() { return g_nSocketErrorCode; }
void ClearLoginSocketError() { g_bSocketError = false; }

// The pair (-2, -2) is a socket error with its code in value; it is recorded even when no wait
// dialog is up, so that OnLogin finds it. Other reports go to the wait dialog or are dropped if
// there is none.
void ReportLoginStatus(int kind, int code, int value) {
  if (kind == -2 && code == -2) {
    g_bSocketError = true;
    // The code and flag are stored before the dialog is told, because the dialog ends on this
    // status and OnLogin reads both right after.
    g_nSocketErrorCode = value;
    // A socket that fails while the wait dialog polls (the front end's
    // connection) ends the attempt; the login dialog then shows the error.
    if (g_pWaitDialog) g_pWaitDialog->OnStatus(-2, -2);
    return;
  }
  if (g_pWaitDialog) g_pWaitDialog->OnStatus(kind, code);
}

void ReportLoginProgress(int value) {
  if (g_pWaitDialog) g_pWaitDialog->OnProgress(value);
}

// Known codes have a text of their own: 10050 gives string 220. Any other code goes into the "%d"
// of string 217, with room for 511 characters instead of the usual 255.
std::u16string LoginSocketErrorText(int code) {
  static const struct {
    int code;
    int id;
  } kTexts[] = {{10014, 229}, {10022, 228}, {10024, 223}, {10036, 222}, {10041, 226}, {10043, 225},
                {10044, 227}, {10047, 221}, {10050, 220}, {10055, 224}, {10093, 219}};
  for (const auto& t : kTexts)
    if (t.code == code) return Res(t.id);
  return FormatNumber(Res(217), code, 511);
}

// Codes without a case give an empty text, which tells CLoginWaitDlg::OnStatus to show no message.
// That includes -2, the socket error, whose text OnLogin shows instead.
std::u16string LoginStatusText(int code) {
  switch (code) {
    case 0: return Res(201);
    case 1: return Res(202);
    case 2: return Res(203);
    case 3: return Res(204);
    case 4: return Res(205);
    case 5: return Res(206);
    case 6: return Res(207);
    case 7: return Res(208);
    case 8: return Res(218);
    case -1: return Res(212);
    case -3: return Res(230);
    case -4: return Res(231);
    default: return std::u16string();
  }
}

// ---------------------------------------------------------------- login dialog

void CLoginDlg::SetScreenSize(int width, int height) {
  g_screenWidth = width;
  g_screenHeight = height;
}

// Returns how many entries, counted from choice 0, the list gets. Choice 0 is offered whatever the
// screen size, and the largest choice that fits sets the count: if choice 2 is the last to fit,
// the result is 3.
int CLoginDlg::OfferedResolutions() {
  int count = 1;
  for (int i = 1; i < 4; ++i) {
    const WindowSize size = WindowSizeFromChoice(i);
    if (g_screenWidth >= size.width && g_screenHeight >= size.height) count = i + 1;
  }
  return count;
}

int CLoginDlg::StartingResolution() {
  // With 4 resolutions offered the default is (4 + 1) / 2 - 1 = 1, with 3 it is also 1, and with 1
  // or 2 it is 0.
  const int count = OfferedResolutions();
  // The middle of what the screen offers, unless the store holds the
  // choice with the values saved before it (as the rest of the restore
  // needs them); a choice this screen does not offer selects nothing.
  int choice = (count + 1) / 2 - 1;
  yb::SettingsStore key;
  uint32_t server = 0, window = 0, stored = 0;
  if (key.Open(kRegistryKey) && key.QueryType("ID") == yb::SettingType::String && key.QueryDword("Server", server) &&
      key.QueryDword("Window", window) && key.QueryDword("WindowSize", stored)) {
    // The cast back to signed lets a stored "nothing selected" return as -1: it was saved as
    // 0xFFFFFFFF, fails the range test and selects nothing again.
    const int s = static_cast<int32_t>(stored);
    choice = s >= 0 && s < count ? s : -1;
  }
  return choice;
}

void CLoginDlg::RememberResolution(int choice) {
  yb::SettingsStore key;
  if (!key.Create(kRegistryKey)) return;
  key.SetDword("WindowSize", static_cast<uint32_t>(choice));
  key.Close();
}

// Window mode and size start at 0 in the record, so a dialog that is closed without a login does
// not pass on values left there before. The server radios start hidden, and OnInitDialog shows one
// for each server it lists.
CLoginDlg::CLoginDlg(StartupRecord& record) : m_pRecord(&record) {
  record.m_bWindowed = 0;
  record.m_nWindowSize = 0;
  m_controls.Add(kIdWebPage, ControlKind::Web);
  m_controls.Add(kIdAccount, ControlKind::Edit);
  m_controls.Add(kIdPassword, ControlKind::PasswordEdit);
  m_controls.Add(kIdLogin, ControlKind::Button);
  m_controls.Add(kIdResolution, ControlKind::List);
  m_controls.Add(kIdRemember, ControlKind::CheckBox);
  m_controls.Add(kIdOpeningMovie, ControlKind::CheckBox);
  m_controls.Add(kIdWindowed, ControlKind::CheckBox);
  for (int i = 0; i < 4; ++i) m_controls.Add(kIdServer1 + i, ControlKind::Radio, false);
  m_controls.Add(kIdRegister, ControlKind::Button);
  m_controls.Add(kIdForgotten, ControlKind::Button);
  m_controls.Add(kIdMinimise, ControlKind::Button);
  m_controls.Add(kIdClose, ControlKind::Button);
}

CLoginDlg::~CLoginDlg() {
  Wipe(m_cmdAccount);
  Wipe(m_cmdPassword);
  Wipe(m_account);
  Wipe(m_password);
}

// Only marks the dialog as finished. The loop in DoModal sees the flag after the current command
// returns.
void CLoginDlg::End(int result) {
  m_bEnded = true;
  m_result = result;
}

// Credentials from the command line stay, because their edits are disabled and the user could not
// type the password again for another attempt.
void CLoginDlg::ClearPasswordEdit() {
  if (!m_bCommandLineCredentials) m_controls.ClearText(kIdPassword);
}

// Reads groups made of a navigate address followed by name, address and port triples. For example
// "url A host1 5000 B host2 5001 x x 0" is one group with two servers; the closing triple needs
// all three tokens, and its zero port ends the group. Every failure shows a message and returns
// false, which makes OnInitDialog end the dialog.
bool CLoginDlg::LoadServerConfig() {
  FILE* f = std::fopen(kServerConfig, "rt");
  if (!f) {
    ShowConfigMessage("Can't open config file");
    return false;
  }
  // Both groups are emptied first, so reading the file again does not add to the servers of an
  // earlier read.
  m_nGroupCount = 0;
  for (auto& g : m_groups) g = ServerGroup();
  TokenReader in(f);
  bool ok = true;
  std::string token;
  while (ok && !in.AtEnd()) {
    if (m_nGroupCount >= 2) {
      BREL_Print("server.cfg: only two server groups are read; the rest of the file is ignored\n");
      break;
    }
    // The count is also the index of the group being filled. It goes up only after that group has
    // been read without an error.
    ServerGroup& group = m_groups[m_nGroupCount];
    if (!in.Next(token) || token.size() > kFieldMax) {
      ShowConfigMessage("Can't get navigate url");
      ok = false;
      break;
    }
    group.navigateAddress = yb::Utf8ToUtf16(token);
    // Server lines until a port of 0 or the end of the file.
    while (!in.AtEnd()) {
      std::string name, address, port;
      int portValue = 0;
      if (!in.Next(name) || !in.Next(address) || !in.Next(port) || name.size() > kFieldMax ||
          address.size() > kFieldMax || !ParsePort(port, portValue)) {
        ShowConfigMessage("Load server configuration failed\n");
        ok = false;
        break;
      }
      // The end mark is tested before the entry is stored, so it never becomes a server in the
      // list.
      if (portValue == 0) break;
      group.servers.push_back(ServerEntry{yb::Utf8ToUtf16(name), address, portValue});
    }
    if (ok) ++m_nGroupCount;
  }
  std::fclose(f);
  if (!ok) return false;
  // A file that names no server cannot log in: it is refused here, with
  // what is wrong, not later as a login error.
  if (m_nGroupCount == 0) {
    ShowConfigMessage("server.cfg names no server group (a navigate url, then server lines)");
    return false;
  }
  // Later code indexes the chosen group with server 0 as its fallback, so each group that was read
  // must have at least one server.
  for (int i = 0; i < m_nGroupCount; ++i)
    if (m_groups[i].servers.empty()) {
      ShowConfigMessage(i == 0 ? "server.cfg: the first server group has no server line (name, address, port)"
                               : "server.cfg: the second server group has no server line (name, address, port)");
      return false;
    }
  return true;
}

// Handles one switch at p, which points to its '/', and returns where scanning goes on, or null
// for a malformed or unknown switch. The tests on p[1] and p[2] come first so that a string ending
// right after the '/' is not read past its terminator.
const char* CLoginDlg::ParseSwitch(const char* p) {
  // '/', an upper-case letter, ':' and a value.
  if (!p[1] || !p[2] || p[2] != ':' || !std::isupper(static_cast<unsigned char>(p[1]))) return nullptr;
  const char letter = p[1];
  const char* v = p + 3;
  // This switch's value is not consumed: the caller's scan walks on through it from its first
  // character.
  if (letter == 'L') return v;
  if (letter != 'N' && letter != 'V' && letter != 'S') return nullptr;
  const char* e = v;
  while (*e && *e != ' ') ++e;
  // A value runs to the next space, so it may itself contain '/'. An overlong value is cut to
  // kCommandValueMax, but resume still skips all of it, and the cut-off rest is not read as
  // further switches.
  std::string value(v, std::min<size_t>(static_cast<size_t>(e - v), kCommandValueMax));
  const char* resume = *e ? e + 1 : e;
  switch (letter) {
    case 'N':
      Wipe(m_cmdAccount);
      m_cmdAccount = yb::Utf8ToUtf16(value);
      m_bHasCmdAccount = true;
      break;
    case 'V':
      Wipe(m_cmdPassword);
      m_cmdPassword = yb::Utf8ToUtf16(value);
      m_bHasCmdPassword = true;
      break;
    case 'S':
      // Only the exact word "Internal" selects the second group. When the file has one group the
      // choice falls back to 0, which is why the config must be loaded before the command line is
      // parsed.
      m_nGroup = value == "Internal" ? 1 : 0;
      if (m_nGroup >= m_nGroupCount) m_nGroup = 0;
      break;
  }
  Wipe(value);
  return resume;
}

// Walks the string from '/' to '/', ignoring text between switches. "/N:abc /V:xyz" turns
// command-line credentials on; a missing name or password, or a bad switch such as "/n:abc",
// leaves them off. A group chosen before the bad switch stays chosen.
void CLoginDlg::ParseCommandLine(const char* commandLine) {
  m_bCommandLineCredentials = false;
  const char* p = commandLine ? commandLine : "";
  bool stopped = false;
  while (*p) {
    if (*p != '/') {
      ++p;
      continue;
    }
    const char* next = ParseSwitch(p);
    if (!next) {
      stopped = true;
      break;
    }
    p = next;
  }
  m_bCommandLineCredentials = !stopped && m_bHasCmdAccount && m_bHasCmdPassword;
}

// Restores what SaveRegistrySettings stored, stopping at the first value that is missing or has
// another type. Whatever is not reached keeps the defaults OnInitDialog set before the call.
void CLoginDlg::LoadRegistrySettings() {
  yb::SettingsStore key;
  if (!key.Open(kRegistryKey)) return;
  uint32_t cg = 1;
  // The movie box is ticked unless the store holds an explicit 0, so a key without this value
  // counts as yes.
  if (!(key.QueryDword("CG", cg) && cg == 0)) m_controls.Check(kIdOpeningMovie, true);
  if (key.QueryType("ID") != yb::SettingType::String) return;
  std::string id;
  key.QueryString("ID", id);
  // The tick stands for the account it remembered, and only for one: both
  // come back together, even from a key whose later values are missing or
  // of another type (where the rest of the restore stops), and a login
  // without the tick, which stored an empty account, brings back neither.
  if (!id.empty()) {
    m_controls.Check(kIdRemember, true);
    m_controls.SetText(kIdAccount, yb::Utf8ToUtf16(id));
  }
  uint32_t server = 0, window = 0, windowSize = 0;
  if (!key.QueryDword("Server", server)) return;
  if (!key.QueryDword("Window", window)) return;
  m_pRecord->m_bWindowed = window ? 1 : 0;
  // The stored resolution is StartingResolution's.
  if (!key.QueryDword("WindowSize", windowSize)) return;
  // The stored index may come from a longer server list or from the other group; one past the end
  // of the current group falls back to the first server.
  if (server >= m_groups[m_nGroup].servers.size()) server = 0;
  m_controls.CheckRadio(kIdServer1 + static_cast<int>(server));
  m_controls.Check(kIdWindowed, window != 0);
}

// Index 0 is both the first server and the answer when no radio is checked, so callers get a
// usable index in either case.
int CLoginDlg::CheckedServerIndex() const {
  for (int i = 1; i <= 5; ++i)
    if (m_controls.IsChecked(kIdServer1 + i)) return i;
  return 0;
}

// Without the remember tick the account is stored empty and the server as 0, replacing what an
// earlier login saved. The window, resolution and movie choices are stored either way.
void CLoginDlg::SaveRegistrySettings() {
  if (g_pGameApp) g_pGameApp->m_bPlayOpeningMovie = m_controls.IsChecked(kIdOpeningMovie) ? 1 : 0;
  yb::SettingsStore key;
  if (!key.Create(kRegistryKey)) return;
  std::string id;
  uint32_t server = 0;
  if (m_controls.IsChecked(kIdRemember)) {
    id = yb::Utf16ToUtf8(m_controls.GetText(kIdAccount));
    server = static_cast<uint32_t>(CheckedServerIndex());
  }
  key.SetString("ID", id);
  key.SetDword("Server", server);
  key.SetDword("Window", m_controls.IsChecked(kIdWindowed) ? 1 : 0);
  key.SetDword("WindowSize", static_cast<uint32_t>(m_controls.GetSelection(kIdResolution)));
  key.SetDword("CG", m_controls.IsChecked(kIdOpeningMovie) ? 1 : 0);
  key.Close();
}

// The order matters: the config gives the groups, the command line picks one, and only then can
// the servers be listed. Stored settings come after the defaults so that they override them, and
// command-line credentials come last so that they replace a remembered account.
bool CLoginDlg::OnInitDialog() {
  // The background and button images belong to a windowed front end.
  if (!LoadServerConfig()) {
    End(kDialogFailed);
    return false;
  }
  ParseCommandLine(m_pRecord->m_pszCommandLine);
  m_forgottenPage = GetResStringA(40);
  m_registrationPage = GetResStringA(41);
  const int count = OfferedResolutions();
  for (int i = 0; i < count; ++i) m_controls.AddItem(kIdResolution, yb::Utf8ToUtf16(GetResStringA(5 + i)));
  // Select checks the index against the items, so the list has to be filled before this call.
  m_controls.Select(kIdResolution, StartingResolution());
  const ServerGroup& group = m_groups[m_nGroup];
  // There are four server radios, so at most four servers of the group are shown.
  const size_t shown = std::min<size_t>(group.servers.size(), 4);
  for (size_t i = 0; i < shown; ++i) {
    m_controls.SetText(kIdServer1 + static_cast<int>(i), group.servers[i].name);
    m_controls.Show(kIdServer1 + static_cast<int>(i), true);
  }
  m_controls.CheckRadio(kIdServer1);
  LoadRegistrySettings();
  m_controls.SetText(kIdWebPage, group.navigateAddress);
  m_controls.caption = yb::Utf8ToUtf16(FormatWindowTitle(GetResStringA(216), yb::GetFileVersionMajor(),
                                                          yb::GetFileVersionMinor(), yb::GetFileVersionBuild(),
                                                          yb::GetFileVersionRevision()));
  m_controls.SetFocus(kIdAccount);
  if (m_bCommandLineCredentials) {
    m_controls.SetText(kIdAccount, m_cmdAccount);
    m_controls.SetText(kIdPassword, m_cmdPassword);
    m_controls.Enable(kIdAccount, false);
    m_controls.Enable(kIdPassword, false);
    m_controls.Show(kIdRegister, false);
    m_controls.Show(kIdForgotten, false);
    m_controls.SetFocus(kIdResolution);
  } else {
    // An incomplete pair or a stopped parse is discarded as a whole, so that a lone name or
    // password does not linger in memory.
    Wipe(m_cmdAccount);
    Wipe(m_cmdPassword);
    m_bHasCmdAccount = m_bHasCmdPassword = false;
  }
  // This runs after the stored settings, so a restored windowed tick is cleared again.
  // ValidateInput then writes 0 to the record, as the hidden box can no longer be changed.
  if (std::atoi(GetResStringA(150)) == 3) {
    m_controls.Check(kIdWindowed, false);
    m_controls.Show(kIdWindowed, false);
  }
  return true;
}

// Checks the entries in order, shows a message for the first that fails, and fills m_account,
// m_password, m_address and m_port for OnLogin. Nothing goes to the record or the store until all
// checks pass, so a refused attempt leaves the saved settings alone.
bool CLoginDlg::ValidateInput() {
  Wipe(m_account);
  Wipe(m_password);
  std::u16string account = m_bCommandLineCredentials ? m_cmdAccount : m_controls.GetText(kIdAccount);
  std::u16string password = m_bCommandLineCredentials ? m_cmdPassword : m_controls.GetText(kIdPassword);
  // The cut to the edit limit comes before trimming, so spaces at the front count towards that
  // limit.
  if (account.size() > kEditMax) account.resize(kEditMax);
  if (password.size() > kEditMax) password.resize(kEditMax);
  m_account = Trim(account);
  m_password = Trim(password);
  // These local copies are wiped by hand, since the string destructor frees the memory without
  // clearing it.
  Wipe(account);
  Wipe(password);
  if (m_account.empty()) {
    ShowMessage(Res(209));
    return false;
  }
  if (m_password.empty()) {
    ShowMessage(Res(210));
    return false;
  }
  // The request carries the account in 64 bytes and the password in 256:
  // a longer one is refused here rather than cut on the way.
  if (m_account.size() > kAccountMax) {
    ShowMessage(u"Your ID is too long: at most 32 characters.");
    return false;
  }
  if (m_password.size() > kPasswordMax) {
    ShowMessage(u"Your password is too long: at most 128 characters.");
    return false;
  }
  const int index = CheckedServerIndex();
  const ServerGroup& group = m_groups[m_nGroup];
  if (index >= static_cast<int>(group.servers.size())) {
    ShowMessage(Res(213));
    return false;
  }
  m_address = group.servers[static_cast<size_t>(index)].address;
  m_port = group.servers[static_cast<size_t>(index)].port;
  m_pRecord->m_bWindowed = m_controls.IsChecked(kIdWindowed) ? 1 : 0;
  m_pRecord->m_nWindowSize = m_controls.GetSelection(kIdResolution);
  SaveRegistrySettings();
  return true;
}

// Sends the request, then lets the wait dialog run until the connection is decided. Returns true
// only when that dialog ended with kDialogOk and no socket error is pending; otherwise the login
// dialog stays open for another try.
bool CLoginDlg::OnLogin() {
  if (!ValidateInput()) {
    Wipe(m_password);
    return false;
  }
  // A return of 0 means the request is under way and -1 has a message of its own. With no request
  // function the value is 1, which shows the general failure text.
  const int rc = m_pRecord->m_pfnLoginRequest
                     ? m_pRecord->m_pfnLoginRequest(m_account.c_str(), m_password.c_str(), u"", m_address.c_str(),
                                                    m_port, m_pRecord->m_pContext)
                     : 1;
  // The client has its own copy now.
  Wipe(m_password);
  if (rc == -1) {
    ClearPasswordEdit();
    ShowMessage(Res(201));
    return false;
  }
  if (rc != 0) {
    ShowMessage(Res(213));
    return false;
  }
  bool accepted = false;
  // The request itself may already have reported a socket error; waiting would then be pointless,
  // so the wait dialog is skipped.
  if (!g_bSocketError) {
    CLoginWaitDlg wait(*m_pRecord);
    accepted = m_pFrontEnd && wait.DoModal(*m_pFrontEnd) == kDialogOk;
  }
  // This is tested before accepted, so a socket error refuses the login even if the wait ended
  // with success. The flag is cleared here because a leftover one would make the next attempt skip
  // its wait and fail.
  if (g_bSocketError) {
    g_bSocketError = false;
    ShowMessage(LoginSocketErrorText(g_nSocketErrorCode));
    if (g_pGameClient) {
      // The global is set to null before the delete, so code reached from the destructor does not
      // find a client that is being destroyed. MatchComm is then given null in place of the old
      // client.
      CGameClient* old = g_pGameClient;
      g_pGameClient = nullptr;
      delete old;
      if (g_pMatchComm) g_pMatchComm->Init(nullptr);
    }
    new CGameClient();
    ClearPasswordEdit();
    return false;
  }
  if (accepted) return true;
  ClearPasswordEdit();
  return false;
}

// Returns true only when the command ended the dialog. Ids without a case, including the 0 a front
// end returns for no button, do nothing, and DoModal simply asks for the next command.
bool CLoginDlg::OnCommand(int id) {
  switch (id) {
    case kIdLogin:
      if (OnLogin()) {
        ClearPasswordEdit();
        End(kDialogOk);
        return true;
      }
      return false;
    case kIdClose:
    case kIdCancelAlt:
      End(kDialogCancel);
      return true;
    case kIdForgotten:
    case kIdRegister: {
      const std::string& page = id == kIdForgotten ? m_forgottenPage : m_registrationPage;
      if (yb::OpenUrl(page) == yb::UrlOpenResult::Refused) BREL_Print("login: page address refused: %s\n", page.c_str());
      return false;
    }
    default:
      return false;
  }
}

// If OnInitDialog fails it has already set the result to kDialogFailed, and the command loop is
// skipped. The front end pointer is valid only during this call; OnLogin needs it to run the wait
// dialog.
int CLoginDlg::DoModal(CLoginFrontEnd& frontEnd) {
  m_pFrontEnd = &frontEnd;
  if (OnInitDialog()) {
    while (!m_bEnded) {
      const int id = frontEnd.NextCommand(*this);
      OnCommand(id);
    }
  }
  // Whatever ended the dialog, no password stays in its controls.
  m_controls.ClearText(kIdPassword);
  Wipe(m_cmdPassword);
  m_pFrontEnd = nullptr;
  return m_result;
}

// ---------------------------------------------------------------- wait dialog

CLoginWaitDlg::CLoginWaitDlg(StartupRecord& record) : m_pRecord(&record) {
  m_controls.Add(kIdWaitText, ControlKind::Static);
  m_controls.Add(kIdClose, ControlKind::Button);
}

CLoginWaitDlg::~CLoginWaitDlg() {
  if (g_pWaitDialog == this) g_pWaitDialog = nullptr;
}

// Unregisters at once rather than in the destructor, because message boxes may still be shown
// after the end and reports arriving meanwhile must not act on this dialog.
void CLoginWaitDlg::End(int result) {
  m_bEnded = true;
  m_result = result;
  if (g_pWaitDialog == this) g_pWaitDialog = nullptr;
}

void CLoginWaitDlg::OnInitDialog() {
  // Registered before the first poll, so that a report made during that call already reaches this
  // dialog. Such a report can end the dialog before its loop has run once.
  g_pWaitDialog = this;
  m_controls.SetText(kIdWaitText, Res(215));
  m_controls.SetText(kIdClose, Res(233));
  m_controls.caption = Res(232);
  m_nTimer = 1;
  if (m_pRecord->m_pfnPoll) m_pRecord->m_pfnPoll(m_pRecord->m_pContext);
}

// Each tick polls the connection until a status of kind -1 sets m_bDone; from then on it calls the
// idle function instead. The dialog stays up in that phase until a progress value, an error or a
// cancel ends it.
void CLoginWaitDlg::OnTimer() {
  if (m_nTimer == -1 || m_bEnded) return;
  if (m_bDone) {
    if (m_pRecord->m_pfnIdle) m_pRecord->m_pfnIdle(m_pRecord->m_pContext);
  } else if (m_pRecord->m_pfnPoll) {
    m_pRecord->m_pfnPoll(m_pRecord->m_pContext);
  }
}

// The reset callback drops the attempt under way before the dialog reports kDialogCancel to
// OnLogin.
void CLoginWaitDlg::OnCancel() {
  if (m_pRecord->m_pfnReset) m_pRecord->m_pfnReset(m_pRecord->m_pContext);
  End(kDialogCancel);
}

void CLoginWaitDlg::OnStatus(int kind, int code) {
  if (kind == -1) {
    m_bDone = 1;
    return;
  }
  // Kinds other than -1 and -2 are ignored. For -2 the dialog is ended before the message is
  // shown, so its timer and its registration are gone while the box is up.
  if (kind != -2) return;
  StopTimer();
  End(kDialogCancel);
  const std::u16string text = LoginStatusText(code);
  if (!text.empty()) ShowMessage(text);
}

// The value doubles as a signal: -1 ends the wait with success, -2 ends it with a failure message,
// and any other number is put into the wait text. A 3, for example, replaces the "%d" of string
// 211.
void CLoginWaitDlg::OnProgress(int value) {
  if (value == -1) {
    StopTimer();
    End(kDialogOk);
  } else if (value == -2) {
    StopTimer();
    End(kDialogCancel);
    ShowMessage(Res(213));
  } else {
    m_controls.SetText(kIdWaitText, FormatNumber(Res(211), value));
  }
}

// Each round gives the front end one tick, which also does the waiting, and then one OnTimer. When
// WaitTick returns true the user has cancelled, and the connection is not polled again.
int CLoginWaitDlg::DoModal(CLoginFrontEnd& frontEnd) {
  OnInitDialog();
  while (!m_bEnded) {
    if (frontEnd.WaitTick(*this)) {
      OnCancel();
      break;
    }
    OnTimer();
  }
  if (g_pWaitDialog == this) g_pWaitDialog = nullptr;
  return m_result;
}

// ---------------------------------------------------------------- front ends

namespace {

constexpr uint8_t kKeyBackspace = 14;

// Applies typing, checks and selections to a dialog's controls; returns
// the button pressed (0: none). Pressing an edit focuses it with its text
// selected, as tabbing into an edit does: what is typed next replaces it.
int ApplyControlEvent(CDialogControls& controls, const BrelInputEvent& e, bool& selected) {
  if (e.kind == BREL_EVT_CHAR) {
    SDialogControl* c = controls.Find(controls.GetFocus());
    if (c && c->enabled && (c->kind == ControlKind::Edit || c->kind == ControlKind::PasswordEdit)) {
      // The first character after an edit was pressed replaces the whole text; later ones are
      // appended. Characters beyond kEditMax are dropped without notice.
      if (selected) controls.ClearText(c->id);
      selected = false;
      if (c->text.size() < CLoginDlg::kEditMax) c->text.push_back(e.ch);
    }
    return 0;
  }
  if (e.kind == BREL_EVT_KEY_DOWN && e.code == kKeyBackspace) {
    SDialogControl* c = controls.Find(controls.GetFocus());
    if (c && c->enabled && selected) {
      controls.ClearText(c->id);
      selected = false;
    } else if (c && c->enabled && !c->text.empty()) {
      // The last character is overwritten before it is removed, for the same reason as in Wipe.
      c->text.back() = 0;
      c->text.pop_back();
    }
    return 0;
  }
  if (e.kind != BREL_EVT_CONTROL_PRESS) return 0;
  // A press is written as a control id with an optional index: "12 2" presses control 12 with
  // argument 2. Only a list uses the second number; without it the list just takes the focus.
  int id = 0, arg = -1;
  const int n = std::sscanf(e.text.c_str(), "%d %d", &id, &arg);
  if (n < 1) {
    BREL_Print("login script: \"%s\" names no control\n", e.text.c_str());
    return 0;
  }
  SDialogControl* c = controls.Find(id);
  if (!c || !c->visible || !c->enabled) {
    BREL_Print("login script: control %d is not there to press\n", id);
    return 0;
  }
  switch (c->kind) {
    case ControlKind::Edit:
    case ControlKind::PasswordEdit:
      controls.SetFocus(id);
      selected = true;
      return 0;
    case ControlKind::CheckBox:
      c->checked = !c->checked;
      return 0;
    case ControlKind::Radio:
      controls.CheckRadio(id);
      return 0;
    case ControlKind::List:
      if (n == 2) controls.Select(id, arg);
      controls.SetFocus(id);
      return 0;
    case ControlKind::Button:
      return id;
    default:
      return 0;
  }
}

// Feeds input events to the dialogs tick by tick. Events wait in m_pending, so when a button press
// ends one NextCommand, the rest of that tick's events are applied by the next one.
class CScriptedLoginFrontEnd : public CLoginFrontEnd {
 public:
  explicit CScriptedLoginFrontEnd(BrelInputSource* source) : m_source(source) {}

  int NextCommand(CLoginDlg& dialog) override {
    for (;;) {
      while (!m_pending.empty()) {
        const BrelInputEvent e = m_pending.front();
        m_pending.pop_front();
        const int id = ApplyControlEvent(dialog.Controls(), e, m_selected);
        if (id) return id;
      }
      // Quit and the end of the script are looked at only once the queue is empty, so events
      // already read still take effect, including a login press in the same tick. Both close the
      // dialog, which would otherwise wait forever.
      if (m_quit) {
        BREL_Print("login: the input script asks to quit; the login dialog is closed\n");
        return kIdClose;
      }
      if (!m_source || m_source->Finished()) {
        BREL_Print("login: the input script has nothing more for the login dialog; it is closed\n");
        return kIdClose;
      }
      Tick();
    }
  }

  bool WaitTick(CLoginWaitDlg&) override {
    // Only the wait dialog's cancel button means anything while it is up;
    // other input of these ticks stays for the login dialog.
    Tick();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
      if (it->kind == BREL_EVT_CONTROL_PRESS && std::atoi(it->text.c_str()) == kIdClose) {
        // Everything queued up to and including the cancel press is dropped. What was queued after
        // it stays for the login dialog.
        m_pending.erase(m_pending.begin(), it + 1);
        return true;
      }
    }
    if (m_quit) {
      BREL_Print("login: the input script asks to quit; the login wait is cancelled\n");
      return true;
    }
    return false;
  }

 private:
  // One dialog tick: 30 ms on the engine clock, then the tick's events.
  void Tick() {
    BrelClock& clock = BREL_GetClock();
    clock.SleepUntilUs(clock.NowUs() + kWaitTimerUs);
    std::vector<BrelInputEvent> events;
    if (m_source) {
      m_source->Poll(m_tick, events);
      if (m_source->WantsQuit(m_tick)) m_quit = true;
    }
    // The tick is the script's frame number and runs on through both dialogs, so each frame is
    // polled once. After 40 ticks frames 0 to 39 are used up, and TicksUsed returns 40.
    ++m_tick;
    for (auto& e : events) m_pending.push_back(std::move(e));
  }

  BrelInputSource* m_source;
  bool m_selected = false;
  bool m_quit = false;  // the script asked to quit during the dialogs
  int64_t m_tick = 0;

 public:
  // The script frames the dialogs consumed.
  int64_t TicksUsed() const { return m_tick; }
  std::deque<BrelInputEvent> m_pending;
};

// Reads a line from the terminal a byte at a time straight from the
// descriptor: no stdio buffer keeps a copy of a password, and what is typed
// ahead stays for the next prompt. False at the end of input.
constexpr size_t kTerminalLineMax = 4095;  // the terminal's own line limit

// A last line without a newline still returns true if at least one byte came; the next call then
// returns false. Bytes beyond the limit are read and dropped, so they do not turn up in the next
// prompt's answer.
bool ReadTerminalLine(std::string& line) {
  Wipe(line);
  line.reserve(kTerminalLineMax);  // no reallocation leaves copies behind
  bool any = false;
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    // A signal can interrupt the read before any byte arrives; that is not the end of input, so
    // the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return any;
    any = true;
    if (c == '\n') return true;
    if (line.size() < kTerminalLineMax) line.push_back(c);
  }
}

// Echo goes off before the prompt shows, so nothing typed in answer to it
// reaches the screen; what was typed before the prompt is dropped (it was
// shown). Without a way to turn echo off the password is not asked for.
enum class PasswordRead { Read, EndOfInput, NoEchoControl };

PasswordRead ReadTerminalPassword(const char* prompt, std::string& line) {
  Wipe(line);
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return PasswordRead::NoEchoControl;
  termios quiet = saved;
  // ECHONL is turned off too, as it would show the newline even with ECHO off. The newline printed
  // after the read moves the cursor on instead.
  quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
  termios check{};
  // tcsetattr succeeds when any change took: read the modes back.
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0 || tcgetattr(STDIN_FILENO, &check) != 0 ||
      (check.c_lflag & ECHO)) {
    // The change may have taken hold in part, so the saved modes are put back before giving up.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return PasswordRead::NoEchoControl;
  }
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  const bool got = ReadTerminalLine(line);
  // TCSANOW: the answers typed ahead after the password are kept.
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  return got ? PasswordRead::Read : PasswordRead::EndOfInput;
}

class CTerminalLoginFrontEnd : public CLoginFrontEnd {
 public:
  // Asks in turn for the account, the password, the server and a confirmation, and puts the
  // answers into the controls. End of input at any prompt closes the dialog. With command-line
  // credentials both edits are disabled, and only the server and the confirmation are asked for.
  int NextCommand(CLoginDlg& dialog) override {
    CDialogControls& c = dialog.Controls();
    std::printf("\n== %s ==\n", yb::Utf16ToUtf8(c.caption).c_str());
    std::vector<int> radios;
    for (int id = kIdServer1; id < kIdServer1 + 4; ++id)
      if (c.IsVisible(id)) radios.push_back(id);
    for (size_t i = 0; i < radios.size(); ++i)
      std::printf("  %zu) %s%s\n", i + 1, yb::Utf16ToUtf8(c.GetText(radios[i])).c_str(),
                  c.IsChecked(radios[i]) ? "  [selected]" : "");
    std::fflush(stdout);
    std::string line;
    if (c.IsEnabled(kIdAccount)) {
      const std::string current = yb::Utf16ToUtf8(c.GetText(kIdAccount));
      std::printf("ID%s%s%s: ", current.empty() ? "" : " [", current.c_str(), current.empty() ? "" : "]");
      std::fflush(stdout);
      if (!ReadTerminalLine(line)) return kIdClose;
      // An empty answer keeps the account shown in brackets.
      if (!line.empty()) c.SetText(kIdAccount, yb::Utf8ToUtf16(line));
    }
    if (c.IsEnabled(kIdPassword)) {
      const PasswordRead got = ReadTerminalPassword("Password: ", line);
      if (got == PasswordRead::NoEchoControl) {
        std::printf("This terminal cannot hide what is typed; the password is not asked for here.\n");
        std::fflush(stdout);
        BREL_Print("login: the terminal cannot turn echo off; the dialog is closed\n");
      }
      std::u16string wide = yb::Utf8ToUtf16(line);
      // The line is wiped before the result is tested, so a partly read password does not survive
      // the early return either.
      Wipe(line);
      if (got != PasswordRead::Read) return kIdClose;
      c.SetText(kIdPassword, wide);
      Wipe(wide);
    }
    if (radios.size() > 1) {
      std::printf("Server [1-%zu, Enter keeps the selection]: ", radios.size());
      std::fflush(stdout);
      if (!ReadTerminalLine(line)) return kIdClose;
      // Enter alone or a word gives 0, which is out of range and keeps the selection. The number
      // counts the visible radios from 1, hence the n - 1.
      const int n = std::atoi(line.c_str());
      if (n >= 1 && n <= static_cast<int>(radios.size())) c.CheckRadio(radios[static_cast<size_t>(n - 1)]);
    }
    std::printf("Log in? [Y/n, q quits]: ");
    std::fflush(stdout);
    if (!ReadTerminalLine(line)) return kIdClose;
    if (!line.empty() && (line[0] == 'q' || line[0] == 'Q')) return kIdClose;
    // Returning 0 presses nothing, so the dialog stays open and all the questions are asked again,
    // with the account just typed offered in brackets.
    if (!line.empty() && (line[0] == 'n' || line[0] == 'N')) return 0;
    return kIdLogin;
  }

  bool WaitTick(CLoginWaitDlg& dialog) override {
    const std::string text = yb::Utf16ToUtf8(dialog.Controls().GetText(kIdWaitText));
    // The text is printed only when it changes; otherwise each 30 ms tick would add another line.
    if (text != m_shown) {
      std::printf("%s (type c and Enter to cancel)\n", text.c_str());
      std::fflush(stdout);
      m_shown = text;
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // The poll is also this tick's wait. In the terminal's usual line mode input becomes readable
    // when Enter is pressed, so the read that follows gets a full line and does not hold up the
    // connection's polling.
    if (::poll(&p, 1, static_cast<int>(kWaitTimerUs / 1000)) > 0 && (p.revents & POLLIN)) {
      std::string line;
      if (!ReadTerminalLine(line)) return true;
      if (!line.empty() && (line[0] == 'c' || line[0] == 'C')) return true;
    }
    return false;
  }

 private:
  std::string m_shown;
};

// The input script named by YB_INPUT_SCRIPT drives the dialogs first,
// then the engine: the frames the dialogs consumed are not replayed to it.
class CAfterLoginSource : public BrelInputSource {
 public:
  void Set(BrelInputSource* inner, int64_t consumed) {
    m_inner = inner;
    m_consumed = consumed;
  }
  void Poll(int64_t frame, std::vector<BrelInputEvent>& out) override {
    // Frame numbers are passed on unshifted. If the dialogs used 40 frames, the engine gets
    // nothing for frames 0 to 39 and the script's own events from frame 40 on.
    if (m_inner && frame >= m_consumed) m_inner->Poll(frame, out);
  }
  bool Finished() const override { return !m_inner || m_inner->Finished(); }
  bool WantsQuit(int64_t frame) const override { return m_inner && frame >= m_consumed && m_inner->WantsQuit(frame); }

 private:
  BrelInputSource* m_inner = nullptr;
  int64_t m_consumed = 0;
};

// The script is static because the engine goes on reading it after the login step has returned. It
// is loaded once; an unset path or a failed load gives null, and the next call tries again.
BrelScriptedInputSource* ScriptFromEnvironment() {
  static BrelScriptedInputSource script;
  static bool loaded = false;
  if (loaded) return &script;
  const char* path = std::getenv("YB_INPUT_SCRIPT");
  if (!path || !*path) return nullptr;
  if (!script.LoadFile(path)) {
    BREL_Print("login: input script %s refused: %s\n", path, script.GetError().c_str());
    return nullptr;
  }
  loaded = true;
  // The script's marks wait for the console's lines.
  script.WatchPrints();
  return &script;
}

}  // namespace

std::unique_ptr<CLoginFrontEnd> MakeScriptedLoginFrontEnd(BrelInputSource* source) {
  return std::make_unique<CScriptedLoginFrontEnd>(source);
}

std::unique_ptr<CLoginFrontEnd> MakeTerminalLoginFrontEnd() { return std::make_unique<CTerminalLoginFrontEnd>(); }

int RunLoginStep(StartupRecord& record, CLoginFrontEnd& frontEnd) {
  CLoginDlg dialog(record);
  return dialog.DoModal(frontEnd);
}

// Chooses the first front end available: an input source already installed, then the script from
// the environment, then a terminal on both standard input and output. With none of these it prints
// the stop line and returns kDialogCancel.
int RunLoginStep(StartupRecord& record) {
  if (BrelInputSource* source = BREL_GetInputSource()) {
    auto frontEnd = MakeScriptedLoginFrontEnd(source);
    return RunLoginStep(record, *frontEnd);
  }
  if (BrelScriptedInputSource* script = ScriptFromEnvironment()) {
    CScriptedLoginFrontEnd frontEnd(script);
    const int result = RunLoginStep(record, frontEnd);
    // Static so that the address given to the engine stays valid after this function returns. It
    // is installed whatever the login's result was.
    static CAfterLoginSource engineSource;
    engineSource.Set(script, frontEnd.TicksUsed());
    BREL_SetInputSource(&engineSource);
    return result;
  }
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    auto frontEnd = MakeTerminalLoginFrontEnd();
    return RunLoginStep(record, *frontEnd);
  }
  // No CLoginDlg is built on this path, so the values its constructor would reset are reset here.
  record.m_bWindowed = 0;
  record.m_nWindowSize = 0;
  std::printf("%s\n", kLoginStepStopLine);
  std::fflush(stdout);
  BREL_Print("%s\n", kLoginStepStopLine);
  return kDialogCancel;
}

// A failed start of the dialog and a cancel both come back as false; callers that must tell them
// apart need RunLoginStep's result.
bool RunLoginDialog(StartupRecord& record, CLoginFrontEnd& frontEnd) {
  return RunLoginStep(record, frontEnd) == kDialogOk;
}

bool RunLoginDialog(StartupRecord& record) { return RunLoginStep(record) == kDialogOk; }
