#pragma once
// The process entry and everything it owns directly: the checks that
// refuse to start, the crash reporter, the window title, the network
// objects the login step needs, the login callbacks, the engine's set-up,
// the floating-point mode, the run loop and the release of every global
// object at the end.
#include <functional>
#include <string>

struct StartupRecord;

// Exit statuses of the process.
enum StartupExit : int {
  kExitNormal = 0,       // the application quit, or the login was cancelled
  kExitRefused = 1,      // a start-up check refused to start
  kExitLoginFailed = 2,  // the login dialog could not open (server.cfg missing or bad)
};

// What start-up may be told to do differently (tests; the defaults are the
// program's own behaviour).
struct StartupOptions {
  std::string installFolder;        // empty: the executable's folder
  std::string semaphoreName = "vora_game";
  std::string windowsFolder;        // empty: the platform's Windows folder
  // The login step's result: kDialogOk (1) logged in, kDialogFailed (3)
  // could not open, anything else cancelled. Empty: RunLoginStep.
  std::function<int(StartupRecord&)> loginDialog;
  long long frameLimit = 0;         // > 0: the run loop stops after that many frames
};

// The process entry: the command line as the process got it (without the
// program name). Returns the process's exit status.
int WinMain(void* instance, void* prevInstance, const char* commandLine, int showState);
int RunStartup(const StartupOptions& options, const char* commandLine);

// The system font folder ("<Windows folder>/Fonts/"), filled by the font check.
const char* GetSystemFontFolder();
// The font file the font check looks for, by language code.
const char* FontFileForLanguage(int languageCode);
// The window title of the version: text 216 formatted with the four version
// parts and an empty suffix; the English text when the table's text does
// not take exactly those arguments.
std::string FormatWindowTitle(const char* format, unsigned major, unsigned minor, unsigned build, unsigned revision);
const char* GetWindowTitle();

// The resolution in play as a choice of the login dialog's list (0 800 x
// 600 ... 3 1600 x 1200), and a new one from the options: the application's
// window size (a match lays out on it), the window (its client size, or the
// full-screen mode) and the next start's preselection. Choices the screen
// does not offer are refused (false).
int CurrentResolutionChoice();
bool ApplyResolutionChoice(int choice);

// The login dialog's callbacks.
int OnLoginRequest(const char16_t* account, const char16_t* password, const char16_t* extra, const char* address,
                   int port, void* context);
int UpdateNetClient(void* context);
int ResetNetClient(void* context);

// The values OnLoginRequest reads from client.ini.
struct LoginTuning {
  unsigned packFrame;
  unsigned quickLevel;
  float delayRate;
};
LoginTuning ReadLoginTuning(const char* iniFile = ".\\client.ini");
