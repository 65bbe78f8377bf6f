#include "system/GameStartup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Platform/CrashReporter.h"
#include "Platform/ExeDirectory.h"
#include "Platform/FileVersion.h"
#include "Platform/KeyboardHook.h"
#include "Platform/NamedSemaphore.h"
#include "Platform/NumberRange.h"
#include "Platform/PlatformPath.h"
#include "Platform/ProfileFile.h"
#include "Platform/WindowsFolder.h"
#include "net/client/GameClient.h"
#include "net/lockstep/MatchComm.h"
#include "system/AdvertisementSystem.h"
#include "common/FpuMode.h"
#include "system/GameApp.h"
#include "system/GameClientScreens.h"
#include "system/GameObjects.h"
#include "system/GameWindowHooks.h"
#include "system/LoginDialog.h"
#include "system/WindowMode.h"

namespace {

constexpr std::size_t kFontFolderMax = 260;
constexpr std::size_t kTitleMax = 99;
constexpr const char* kEnglishTitle = "Vora %d.%d.%d.%d%s";

char g_fontFolder[kFontFolderMax] = {};
char g_title[kTitleMax + 1] = {};

// The launcher's semaphore stays open for the life of the process.
yb::NamedSemaphore& LauncherSemaphore() {
  static yb::NamedSemaphore sem;
  return sem;
}

int IdleCallback(void*) { return 0; }

int GameWndProcHookCallback(const BREL_WndMsg& m) {
  GameWndMessage msg;
  msg.window = m.hWnd;
  msg.message = m.message;
  msg.wParam = m.wParam;
  msg.lParam = m.lParam;
  return GameWndProcHook(msg);
}

long KeyboardHookCallback(int code, unsigned message, const void* record) {
  KeyboardHookRecord r;
  if (record) r = *static_cast<const KeyboardHookRecord*>(record);
  return LowLevelKeyboardProc(code, message, r);
}

// True when the format's conversions are exactly four integers and then one
// text: the title format comes from a data file and must not make printf
// read arguments that are not there.
bool IsTitleFormat(const char* format) {
  static const char kExpected[] = "dddds";
  std::size_t n = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (!*p || n >= 5 || *p != kExpected[n]) return false;
    ++n;
  }
  return n == 5;
}

void Refuse(const char16_t* text, const char16_t* caption) {
  // Each text through "%s" into a 1024-character buffer: cut at 1023.
  std::u16string t(text), c(caption);
  if (t.size() > 1023) t.resize(1023);
  if (c.size() > 1023) c.resize(1023);
  BREL_ShowMessageBoxW(t, c, BREL_MB_OK);
}

void ApplyWindowConfig(CGameApp& app, const StartupRecord& record, const char* commandLine) {
  const WindowSize size = WindowSizeFromChoice(record.m_nWindowSize);
  app.m_nWindowWidth = size.width;
  app.m_nWindowHeight = size.height;
  const WindowModeChoice mode = ChooseWindowMode(commandLine, record.m_bWindowed != 0);
  {
    BREL_CInitArg initArg(nullptr);
    initArg.SetCrWinArg(BREL_CCrWinArg(nullptr, mode.window.style, mode.window.exStyle, mode.window.icon));
    initArg.Register(mode.registerA, mode.registerFullscreen);
    app.Init(mode.init.debugA, mode.init.debugB, mode.init.mode, mode.init.flag, mode.init.width, mode.init.height,
             nullptr);
  }
}

}  // namespace

const char* GetSystemFontFolder() { return g_fontFolder; }

int CurrentResolutionChoice() {
  if (!g_pGameApp) return 0;
  for (int i = 3; i > 0; --i) {
    const WindowSize size = WindowSizeFromChoice(i);
    if (g_pGameApp->m_nWindowWidth == size.width && g_pGameApp->m_nWindowHeight == size.height) return i;
  }
  return 0;
}

bool ApplyResolutionChoice(int choice) {
  if (choice < 0 || choice >= CLoginDlg::OfferedResolutions() || !g_pGameApp) return false;
  const WindowSize size = WindowSizeFromChoice(choice);
  g_pGameApp->m_nWindowWidth = size.width;
  g_pGameApp->m_nWindowHeight = size.height;
  const bool fullScreen = BREL_GetWindowRecord().fullScreen;
  if (fullScreen) {
    BREL_SetFullScreenSize(size.width, size.height);
  } else {
    BREL_SetGameWinPos(0, 0, size.width, size.height);
    BREL_SetGameWinClientSize(size.width, size.height);
  }
  CLoginDlg::RememberResolution(choice);
  BREL_Print("display: resolution %d x %d, %s\n", size.width, size.height, fullScreen ? "full screen" : "windowed");
  return true;
}
const char* GetWindowTitle() { return g_title; }

const char* FontFileForLanguage(int languageCode) {
  switch (languageCode) {
    case 1041: return "msgothic.ttc";
    case 2052: return "simsun.ttc";
    default: return "times.ttf";
  }
}

std::string FormatWindowTitle(const char* format, unsigned major, unsigned minor, unsigned build, unsigned revision) {
  const char* f = format && IsTitleFormat(format) ? format : kEnglishTitle;
  char title[kTitleMax + 1];
  std::snprintf(title, sizeof title, f, static_cast<int>(major), static_cast<int>(minor), static_cast<int>(build),
                static_cast<int>(revision), "");
  return title;
}

LoginTuning ReadLoginTuning(const char* iniFile) {
  char buffer[40];
  LoginTuning t{};
  yb::GetPrivateProfileString("LoginInfo", "Packframe", "3", buffer, sizeof buffer, iniFile);
  t.packFrame = static_cast<unsigned>(std::strtoul(buffer, nullptr, 10));
  yb::GetPrivateProfileString("LoginInfo", "Quicklevel", "0", buffer, sizeof buffer, iniFile);
  t.quickLevel = static_cast<unsigned>(std::strtoul(buffer, nullptr, 10));
  yb::GetPrivateProfileString("LoginInfo", "Delayrate", "0.7", buffer, sizeof buffer, iniFile);
  // A blend weight of the frame pacing: outside 0 to 1 (or not a number) the
  // pacing's truncation to whole frames could overflow, so the default holds.
  t.delayRate = std::strtof(buffer, nullptr);
  if (!yb::FloatWithin(t.delayRate, 0.0, 1.0)) {
    BREL_Print(1, "client.ini: Delayrate \"%s\" is not a number from 0 to 1; 0.7 used\n", buffer);
    t.delayRate = 0.7f;
  }
  return t;
}

int OnLoginRequest(const char16_t* account, const char16_t* password, const char16_t*, const char* address, int port,
                   void*) {
  const LoginTuning t = ReadLoginTuning();
  if (!g_pGameClient) return 0;
  // Clears the ended and queued flags and the disconnect latch, so a failed
  // first attempt does not swallow the reports of the next.
  g_pGameClient->BeginLoginAttempt();
  g_pGameClient->Connect(address, port, 0, t.packFrame, t.quickLevel, t.delayRate);
  g_pGameClient->Login(account ? account : u"", password ? password : u"", nullptr);
  return 0;
}

int UpdateNetClient(void*) {
  if (!g_pGameClient || g_pGameClient->m_bLoginEnded) return 0;
  g_pGameClient->SyncFrame();
  if (g_pGameClient->m_bLoginQueued) g_pGameClient->SendLoginQueueRequest();
  return 0;
}

int ResetNetClient(void*) {
  if (g_pGameClient) {
    CGameClient* old = g_pGameClient;
    old->Disconnect();
    g_pGameClient = nullptr;
    delete old;
    if (g_pMatchComm) g_pMatchComm->Init(nullptr);
  }
  new CGameClient();
  return 0;
}

int WinMain(void*, void*, const char* commandLine, int) { return RunStartup(StartupOptions{}, commandLine); }

int RunStartup(const StartupOptions& options, const char* commandLine) {
  const char* line = commandLine ? commandLine : "";
  // 1. Every relative path of the system is relative to the installation.
  if (options.installFolder.empty())
    yb::SetCurrentDirectoryToExe();
  else if (chdir(options.installFolder.c_str()) != 0)
    BREL_Print("start-up: cannot enter %s\n", options.installFolder.c_str());
  FpuCheckpoint(true);
  // A scripted headless run may run the engine clock faster (its script
  // counts frames, the test server ticks on the same factor); never set
  // by the program's own start.
  if (const char* scale = std::getenv("YB_CLOCK_SCALE"); scale && *scale) {
    const int factor = BREL_ParseClockScale(scale);
    if (factor > 0 && BREL_SetClockScale(factor))
      std::fprintf(stderr, "start-up: the engine clock runs %d times real time\n", factor);
    else
      std::fprintf(stderr, "start-up: YB_CLOCK_SCALE=%s is no factor in 1..%d; real time\n", scale,
                   kBrelMaxClockScale);
  }

  // 2. The application object (a missing Settings.dll ends the process here).
  auto* app = new CGameApp();

  // 3. The localized data.
  if (!app->HasResourceFolder()) {
    const std::u16string caption = GetResString(103);
    Refuse(GetResString(108), caption.c_str());
    delete app;
    return kExitRefused;
  }

  // 4. Started by the launcher?
  yb::NamedSemaphore& sem = LauncherSemaphore();
  sem.Close();
  if (!sem.Open(options.semaphoreName)) {
    const std::u16string caption = GetResString(103);
    Refuse(GetResString(105), caption.c_str());
    delete app;
    return kExitRefused;
  }
  sem.Release(1);

  // 5. The system font of the language.
  const std::string windows = options.windowsFolder.empty() ? yb::GetWindowsFolder() : options.windowsFolder;
  std::snprintf(g_fontFolder, sizeof g_fontFolder, "%s\\Fonts\\", windows.c_str());
  const char* font = FontFileForLanguage(app->GetLanguageCode());
  const std::string fontPath = std::string(g_fontFolder) + font;
  if (windows.size() + 7 >= kFontFolderMax || !yb::PathExists(fontPath)) {
    const std::string text = std::string(GetResStringA(23)) + font;
    const std::string caption = GetResStringA(24);
    BREL_ShowMessageBox(text, caption, BREL_MB_OK);
    delete app;
    return kExitRefused;
  }
  FpuCheckpoint();

  // 6.-8. Random seed, crash reporter, file version.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const std::string recipient = GetResStringA(100);
  const std::string subject = GetResStringA(101);
  void* crashHandle = yb::CrashReporter::Install(nullptr, nullptr, 1, nullptr, recipient.c_str(), subject.c_str());
  yb::LoadFileVersion();
  FpuCheckpoint();

  // 9. Window title.
  const std::string title =
      FormatWindowTitle(GetResStringA(216), yb::GetFileVersionMajor(), yb::GetFileVersionMinor(),
                        yb::GetFileVersionBuild(), yb::GetFileVersionRevision());
  std::snprintf(g_title, sizeof g_title, "%s", title.c_str());

  // 10.-11. The network objects the login step needs, and its record. Every
  // game client from here on reaches the program's screens and login dialog.
  InstallGameClientScreens();
  new CGameClient();
  new CMatchComm();
  StartupRecord record;
  record.m_pfnLoginRequest = &OnLoginRequest;
  record.m_pfnPoll = &UpdateNetClient;
  record.m_pfnIdle = &IdleCallback;
  record.m_pfnReset = &ResetNetClient;
  record.m_pContext = nullptr;
  record.m_pszCommandLine = line;
  FpuCheckpoint();

  // 12. The login step.
  const int login = options.loginDialog ? options.loginDialog(record) : RunLoginStep(record);
  if (login != kDialogOk) {
    // An orderly end: nothing of the engine exists yet. A dialog that could
    // not open is a failed start, not a player's choice.
    if (crashHandle) yb::CrashReporter::Uninstall(crashHandle);
    delete app;
    return login == kDialogFailed ? kExitLoginFailed : kExitNormal;
  }
  FpuCheckpoint();

  // 13. Console log.
  BREL_StartConsoleLog("console.html", 0, true, 12, "serif");
  BREL_InitForCppUser();
  FpuCheckpoint();

  // 14.-15. Window size and mode, engine initialisation.
  ApplyWindowConfig(*app, record, line);

  // 16.-17. Engine configuration.
  BREL_RedirectSysStdOutToDebugWin(true);
  BREL_RedirectSysStdErrToDebugWin(true);
  BREL_SetGameWndProcCB(&GameWndProcHookCallback);
  BREL_SetImeTimePriority(false);
  BREL_SetImeAware(false);
  BREL_SetImeChangeCandPageSize(true, 6);
  FpuCheckpoint();
  BREL_PreLoadInputLanguage(true, 1);
  FpuCheckpoint();

  // 18.-19. Window position, print levels, cursor, title.
  if (record.m_bWindowed) {
    BREL_SetGameWinPos(0, 0, app->m_nWindowWidth, app->m_nWindowHeight);
    BREL_SetGameWinClientSize(app->m_nWindowWidth, app->m_nWindowHeight);
  } else if (BREL_GetWindowRecord().fullScreen) {
    // Full screen shows at the chosen resolution, not at the engine's
    // 800 x 600 start size.
    BREL_SetFullScreenSize(app->m_nWindowWidth, app->m_nWindowHeight);
  }
  BREL_SetPrintPermitLevel(0, 10000);
  BREL_SetCursorShow(false);
  BREL_SetGameWinTitle(g_title);
  BREL_Print("%s\n\n", g_title);
  FpuCheckpoint();

  // 20.-22. Advertising hooks, keyboard hook, the run loop.
  AdvertStart();
  void* keyboardHook = yb::InstallLowLevelKeyboardHook(&KeyboardHookCallback);
  if (options.frameLimit > 0) app->SetFrameLimit(options.frameLimit);
  app->Run();

  // 23. Shut-down.
  if (keyboardHook) yb::RemoveLowLevelKeyboardHook(keyboardHook);
  AdvertRelease();
  DestroyGameObjects();
  app->Term();
  delete app;
  if (crashHandle) yb::CrashReporter::Uninstall(crashHandle);
  return kExitNormal;
}
