#include "Engine/app/BrelOutput.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "Platform/TextConvert.h"
#include "Platform/TextFormat.h"

namespace {
std::mutex g_lock;
int g_minLevel = 0;
int g_maxLevel = 10000;
FILE* g_log = nullptr;
uint64_t g_logBytes = 0;  // the file's size, kept as it is written
uint64_t g_logCap = kBrelConsoleLogDefaultCap;
// What a rotation needs to start the file again.
std::string g_logName;
int g_logFontSize = 12;
std::string g_logFontFace;
int g_fontType = 0;
std::function<int(const BrelMessageBoxRecord&)> g_boxCapture;
std::function<void(int, const std::string&)> g_printCapture;
std::function<void(const std::string&)> g_printWatch;
std::function<int64_t()> g_clock;
bool g_echo = false;

// One rate window per line form (the print's format text). Windows that
// run out are reset in place, not erased, so a form that comes back (the
// ping's line every few seconds) finds its entry without allocating.
struct FloodWindow {
  int64_t startMs = 0;
  int written = 0;
  int dropped = 0;
  bool open = false;
};
struct FormHash {
  using is_transparent = void;
  size_t operator()(std::string_view form) const { return std::hash<std::string_view>{}(form); }
};
std::unordered_map<std::string, FloodWindow, FormHash, std::equal_to<>> g_windows;
// The line being written to the file (lock held): kept to reuse its storage.
std::string g_html;
constexpr size_t kMaxWindows = 256;

int64_t NowMs() {
  if (g_clock) return g_clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Markup, quotes and control characters (but line breaks and tabs) never
// reach the document as themselves: a control character is shown as \xNN.
void AppendHtmlEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\n':
      case '\t': out += c; break;
      default:
        if (u < 0x20 || u == 0x7f) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", u);
          out += hex;
        } else {
          out += c;
        }
    }
  }
}

// "console.html" keeps its previous part as "console.1.html".
std::string PreviousLogName(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
    return name + ".1";
  return name.substr(0, dot) + ".1" + name.substr(dot);
}

// Opens the file and writes the document's head (lock held).
bool OpenDocumentLocked(bool overwrite) {
  g_log = std::fopen(g_logName.c_str(), overwrite ? "w" : "a");
  if (!g_log) return false;
  std::fseek(g_log, 0, SEEK_END);
  const long existing = std::ftell(g_log);
  g_logBytes = existing > 0 ? static_cast<uint64_t>(existing) : 0;
  std::fprintf(g_log,
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>console</title>\n"
               "<style>body{font-family:%s;font-size:%dpx} pre{white-space:pre-wrap}</style>\n"
               "</head><body><pre>\n",
               g_logFontFace.empty() ? "serif" : g_logFontFace.c_str(), g_logFontSize);
  std::fflush(g_log);
  const long afterHead = std::ftell(g_log);
  if (afterHead > 0) g_logBytes = static_cast<uint64_t>(afterHead);
  return true;
}

void CloseDocument() {
  std::fputs("</pre></body></html>\n", g_log);
  std::fclose(g_log);
  g_log = nullptr;
}

// Writes one line to the file and the echo (lock held).
void EmitLocked(int level, const std::string& text) {
  if (g_log) {
    char open[48];
    std::snprintf(open, sizeof open, "<span class=\"l%d f%d\">", level, g_fontType);
    std::string& html = g_html;
    html.assign(open);
    AppendHtmlEscaped(html, text);
    html += "</span>";
    if (text.empty() || text.back() != '\n') html += "\n";
    if (g_logBytes + html.size() > g_logCap) {
      // The newest lines matter most (the errors of a long run): the full
      // file becomes the previous one and a new one goes on.
      const std::string previous = PreviousLogName(g_logName);
      const std::string last = "<span class=\"l0 f0\">console log reached its size cap of " +
                               std::to_string(g_logCap) + " bytes; it goes on in a new file</span>\n";
      std::fputs(last.c_str(), g_log);
      CloseDocument();
      std::rename(g_logName.c_str(), previous.c_str());
      if (OpenDocumentLocked(true)) {
        std::string first = "<span class=\"l0 f0\">console log continued; the lines before are in ";
        AppendHtmlEscaped(first, previous);
        first += "</span>\n";
        std::fputs(first.c_str(), g_log);
        g_logBytes += first.size();
      }
    }
    // A cap smaller than one line keeps the line all the same.
    if (g_log) {
      std::fputs(html.c_str(), g_log);
      std::fflush(g_log);
      g_logBytes += html.size();
    }
  }
  if (g_echo) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  }
}

void EmitSummaryLocked(std::string_view form, int dropped) {
  std::string line = "(" + std::to_string(dropped) + " more line" + (dropped == 1 ? "" : "s") + " like \"";
  for (char c : form) line += (c == '\n' || c == '\r') ? ' ' : c;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line += "\" left out within " + std::to_string(kBrelConsoleFloodWindowMs) + " ms)\n";
  EmitLocked(0, line);
}

// Closes the windows that have run out, reporting what each left out;
// `all` also forgets them.
void CloseWindowsLocked(int64_t now, bool all) {
  for (auto it = g_windows.begin(); it != g_windows.end();) {
    FloodWindow& w = it->second;
    // A clock that went back (a test's) ends the window too.
    if (w.open && (all || now < w.startMs || now - w.startMs >= kBrelConsoleFloodWindowMs)) {
      if (w.dropped > 0) EmitSummaryLocked(it->first, w.dropped);
      w = FloodWindow{};
    }
    if (all)
      it = g_windows.erase(it);
    else
      ++it;
  }
}

// True when a line of this form may be written now (lock held).
bool AdmitLocked(std::string_view form) {
  const int64_t now = NowMs();
  CloseWindowsLocked(now, false);
  auto it = g_windows.find(form);
  if (it == g_windows.end()) {
    if (g_windows.size() >= kMaxWindows) CloseWindowsLocked(now, true);
    it = g_windows.emplace(std::string(form), FloodWindow{}).first;
  }
  FloodWindow& w = it->second;
  if (!w.open) w = FloodWindow{now, 0, 0, true};
  if (w.written < kBrelConsoleFloodLines) {
    ++w.written;
    return true;
  }
  ++w.dropped;
  return false;
}

void WriteLine(int level, const std::string& text, std::string_view form) {
  std::function<void(int, const std::string&)> capture;
  std::function<void(const std::string&)> watch;
  {
    std::lock_guard<std::mutex> lk(g_lock);
    if ((g_log || g_echo) && AdmitLocked(form)) EmitLocked(level, text);
    capture = g_printCapture;
    watch = g_printWatch;
  }
  if (capture) capture(level, text);
  if (watch) watch(text);
}
}  // namespace

void BREL_VPrint(int level, const char* format, va_list args) {
  if (!format) return;
  {
    std::lock_guard<std::mutex> lk(g_lock);
    if (level < g_minLevel || level > g_maxLevel) return;
  }
  // One buffer per thread, kept: a steady stream of lines allocates nothing.
  thread_local std::string text;
  if (!yb::FormatTextV(text, format, args)) return;
  WriteLine(level, text, format);
}

void BREL_Print(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  BREL_VPrint(0, format, ap);
  va_end(ap);
}

void BREL_Print(int level, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  BREL_VPrint(level, format, ap);
  va_end(ap);
}

void BREL_SetPrintPermitLevel(int minLevel, int maxLevel) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_minLevel = minLevel;
  g_maxLevel = maxLevel;
}

bool BREL_StartConsoleLog(const char* fileName, int, bool overwrite, int fontSize, const char* fontFace) {
  std::lock_guard<std::mutex> lk(g_lock);
  CloseWindowsLocked(0, true);
  if (g_log) CloseDocument();
  if (!fileName) return false;
  g_logName = fileName;
  g_logFontSize = fontSize;
  g_logFontFace = fontFace ? fontFace : "";
  return OpenDocumentLocked(overwrite);
}

void BREL_StopConsoleLog() {
  std::lock_guard<std::mutex> lk(g_lock);
  CloseWindowsLocked(0, true);
  if (g_log) CloseDocument();
}

void BREL_SetConsoleLogSizeCap(uint64_t bytes) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_logCap = bytes;
}

void BREL_SetConsoleLogClock(std::function<int64_t()> nowMs) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_clock = std::move(nowMs);
}

void BREL_SetConsoleLogFontType(int type) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_fontType = type;
}

int BREL_GetConsoleLogFontType() {
  std::lock_guard<std::mutex> lk(g_lock);
  return g_fontType;
}

int BREL_ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  std::function<int(const BrelMessageBoxRecord&)> capture;
  {
    std::lock_guard<std::mutex> lk(g_lock);
    capture = g_boxCapture;
  }
  BrelMessageBoxRecord rec{text, caption, flags};
  if (capture) return capture(rec);
  // Headless, a box is a line on standard error and in the log, under the
  // same flood rule as every other line.
  const std::string line = "[message box] " + caption + ": " + text;
  std::function<void(int, const std::string&)> printCapture;
  std::function<void(const std::string&)> watch;
  {
    std::lock_guard<std::mutex> lk(g_lock);
    if (AdmitLocked("[message box] " + caption)) {
      std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
      EmitLocked(0, line);
    }
    printCapture = g_printCapture;
    watch = g_printWatch;
  }
  if (printCapture) printCapture(0, line);
  if (watch) watch(line);
  return BREL_DefaultMessageBoxButton(flags);
}

int BREL_DefaultMessageBoxButton(unsigned flags) {
  static const int kButtons[6][3] = {
      {BREL_IDOK, BREL_IDOK, BREL_IDOK},
      {BREL_IDOK, BREL_IDCANCEL, BREL_IDCANCEL},
      {BREL_IDABORT, BREL_IDRETRY, BREL_IDIGNORE},
      {BREL_IDYES, BREL_IDNO, BREL_IDCANCEL},
      {BREL_IDYES, BREL_IDNO, BREL_IDNO},
      {BREL_IDRETRY, BREL_IDCANCEL, BREL_IDCANCEL},
  };
  unsigned set = flags & 0xF;
  if (set > 5) set = 0;
  unsigned def = (flags >> 8) & 0xF;
  if (def > 2) def = 0;
  return kButtons[set][def];
}

int BREL_ShowMessageBoxW(const std::u16string& text, const std::u16string& caption, unsigned flags) {
  return BREL_ShowMessageBox(yb::Utf16ToUtf8(text), yb::Utf16ToUtf8(caption), flags);
}

int BREL_MsgBox(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text;
  yb::FormatTextV(text, format, ap);
  va_end(ap);
  return BREL_ShowMessageBox(text, "Message", BREL_MB_OK);
}

void BREL_SetMessageBoxCapture(std::function<int(const BrelMessageBoxRecord&)> capture) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_boxCapture = std::move(capture);
}

void BREL_SetPrintCapture(std::function<void(int, const std::string&)> capture) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_printCapture = std::move(capture);
}

void BREL_SetPrintWatch(std::function<void(const std::string&)> watch) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_printWatch = std::move(watch);
}

void BREL_SetPrintEcho(bool on) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_echo = on;
}
