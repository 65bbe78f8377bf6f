#include "Engine/app/BrelOutput.h"

#include <cstdio>
#include <mutex>

#include "Platform/TextConvert.h"
#include "Platform/TextFormat.h"

namespace {
std::mutex g_lock;
int g_minLevel = 0;
int g_maxLevel = 10000;
FILE* g_log = nullptr;
int g_fontType = 0;
std::function<int(const BrelMessageBoxRecord&)> g_boxCapture;
std::function<void(int, const std::string&)> g_printCapture;
bool g_echo = false;

void AppendHtmlEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
}

void WriteLine(int level, const std::string& text) {
  std::function<void(int, const std::string&)> capture;
  {
    std::lock_guard<std::mutex> lk(g_lock);
    if (g_log) {
      std::string html = "<span class=\"l" + std::to_string(level) + " f" + std::to_string(g_fontType) + "\">";
      AppendHtmlEscaped(html, text);
      html += "</span>";
      if (text.empty() || text.back() != '\n') html += "\n";
      std::fputs(html.c_str(), g_log);
      std::fflush(g_log);
    }
    capture = g_printCapture;
    if (g_echo) {
      std::fputs(text.c_str(), stdout);
      std::fflush(stdout);
    }
  }
  if (capture) capture(level, text);
}
}  // namespace

void BREL_VPrint(int level, const char* format, va_list args) {
  if (!format) return;
  {
    std::lock_guard<std::mutex> lk(g_lock);
    if (level < g_minLevel || level > g_maxLevel) return;
  }
  std::string text;
  if (!yb::FormatTextV(text, format, args)) return;
  WriteLine(level, text);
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
  if (g_log) {
    std::fputs("</pre></body></html>\n", g_log);
    std::fclose(g_log);
  }
  g_log = std::fopen(fileName, overwrite ? "w" : "a");
  if (!g_log) return false;
  std::fprintf(g_log,
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>console</title>\n"
               "<style>body{font-family:%s;font-size:%dpx} pre{white-space:pre-wrap}</style>\n"
               "</head><body><pre>\n",
               fontFace ? fontFace : "serif", fontSize);
  std::fflush(g_log);
  return true;
}

void BREL_StopConsoleLog() {
  std::lock_guard<std::mutex> lk(g_lock);
  if (g_log) {
    std::fputs("</pre></body></html>\n", g_log);
    std::fclose(g_log);
    g_log = nullptr;
  }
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
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  WriteLine(0, "[message box] " + caption + ": " + text);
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

void BREL_SetPrintEcho(bool on) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_echo = on;
}
