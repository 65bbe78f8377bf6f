#pragma once
// Engine output: leveled console print into the console log, and modal
// message boxes. Headless, a box writes its caption and text to standard
// error and to the console log and answers its default button; tests can
// capture boxes instead.
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

// Prints with level 0.
void BREL_Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints with a leading level; only levels inside the permitted range show.
void BREL_Print(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void BREL_VPrint(int level, const char* format, va_list args);
void BREL_SetPrintPermitLevel(int minLevel, int maxLevel);

// Starts the console log file ("console.html"): a readable HTML document
// (one preformatted block; each print a span with classes "l<level>" and
// "f<font type>", HTML-escaped: markup, quotes, and control characters
// other than line breaks and tabs shown as \xNN), flushed as it is written.
// overwrite = false appends a new document to the file.
//
// Floods: lines of one form (the same format text, or message boxes of one
// caption) are written at most kBrelConsoleFloodLines times in a window of
// kBrelConsoleFloodWindowMs; the rest of that window is counted, and once
// the window is over one line "(N more lines like "<format>" left out within
// 1000 ms)" stands for them. The file has a size cap (default
// kBrelConsoleLogDefaultCap, the existing file included when appending):
// before the line that would pass it, the file gets a last line "console
// log reached its size cap of N bytes; it goes on in a new file", becomes
// the one previous part ("console.html" as "console.1.html", replacing an
// older one) and a new file goes on, its first line naming the previous
// part: the newest lines are always kept. The flood rule
// applies to the file, the echo and a headless box's line on standard
// error; the size cap to the file; the test captures see every line.
bool BREL_StartConsoleLog(const char* fileName, int flags, bool overwrite, int fontSize, const char* fontFace);
void BREL_StopConsoleLog();
constexpr int kBrelConsoleFloodLines = 20;
constexpr int64_t kBrelConsoleFloodWindowMs = 1000;
constexpr uint64_t kBrelConsoleLogDefaultCap = 16ull << 20;
void BREL_SetConsoleLogSizeCap(uint64_t bytes);
// Tests: the clock of the flood windows (milliseconds; null: the steady clock).
void BREL_SetConsoleLogClock(std::function<int64_t()> nowMs);
void BREL_SetConsoleLogFontType(int type);
int BREL_GetConsoleLogFontType();

// Message box button and icon flags (the Windows values the texts use).
enum : unsigned {
  BREL_MB_OK = 0x0,
  BREL_MB_OKCANCEL = 0x1,
  BREL_MB_ABORTRETRYIGNORE = 0x2,
  BREL_MB_YESNOCANCEL = 0x3,
  BREL_MB_YESNO = 0x4,
  BREL_MB_RETRYCANCEL = 0x5,
  BREL_MB_DEFBUTTON2 = 0x100,
  BREL_MB_DEFBUTTON3 = 0x200,
  BREL_MB_ICONERROR = 0x10,
  BREL_MB_ICONQUESTION = 0x20,
  BREL_MB_ICONWARNING = 0x30,
  BREL_MB_ICONINFORMATION = 0x40,
};
enum : int { BREL_IDOK = 1, BREL_IDCANCEL = 2, BREL_IDABORT = 3, BREL_IDRETRY = 4, BREL_IDIGNORE = 5, BREL_IDYES = 6, BREL_IDNO = 7 };

// The button a headless box answers: the default button of its button set
// (the first, or the second or third with BREL_MB_DEFBUTTON2/3).
int BREL_DefaultMessageBoxButton(unsigned flags);

// The engine's modal box: caption "Message", OK.
int BREL_MsgBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The system's boxes with caption and flags (narrow UTF-8, and UTF-16).
int BREL_ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
int BREL_ShowMessageBoxW(const std::u16string& text, const std::u16string& caption, unsigned flags);

struct BrelMessageBoxRecord {
  std::string text;
  std::string caption;
  unsigned flags = 0;
};
// Tests: every box goes to the capture (which answers it) instead of stderr.
void BREL_SetMessageBoxCapture(std::function<int(const BrelMessageBoxRecord&)> capture);

// Every shown line also goes to standard output (off by default; headless
// runs that want a console turn it on).
void BREL_SetPrintEcho(bool on);

// Tests: every printed line also goes to the capture.
void BREL_SetPrintCapture(std::function<void(int level, const std::string& line)> capture);

// Every printed line (of the permitted levels) also goes to the watch,
// from whichever thread printed it: a scripted input waits for lines.
void BREL_SetPrintWatch(std::function<void(const std::string& line)> watch);
