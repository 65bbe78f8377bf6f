/*
 * Sets up the application object, serves its text and path lookups and drives each frame. The
 * constructor publishes the object and loads the text libraries before it reads any setting,
 * because those reads go back through GetResStringA. Lookups fill member buffers and return
 * pointers to them, so a result holds only until the next lookup of the same kind. FrameRoutine
 * renders the GUI first and runs game frames only once m_bReady is set.
 */
#include "system/GameApp.h"
#include "system/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelPack.h"
#include "Engine/app/BrelWindow.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "Platform/NumberRange.h"
#include "Platform/PlatformPath.h"
#include "Platform/TextConvert.h"
#include "Platform/ThreadPriority.h"
#include "data/GameSetting.h"
#include "system/AdvertisementSystem.h"
#include "system/EmbeddedEnglishTable.h"
#include "system/GameSystem.h"
#include "system/RenderTask.h"
#include "data/SettingTable.h"

CGameApp* g_pGameApp = nullptr;

namespace {

// Copies the text out of the shared narrow buffer, so the returned string outlives the next
// lookup.
std::string NarrowText(int id) { return g_pGameApp ? std::string(g_pGameApp->GetResStringA(id)) : std::string(); }

}  // namespace

// Uses the first line that starts with "cpu MHz": in "cpu MHz : 1800.5" atof reads 1800.5 from
// behind the colon. A missing file, line or colon, or a value that is not positive, gives -1.
int ReadCpuClockMHz() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) break;
    const double mhz = std::atof(line.c_str() + colon + 1);
    return mhz > 0 ? yb::FloatToIntOr<int>(mhz, -1) : -1;
  }
  return -1;
}

CGameApp::CGameApp() {
  // Has to be set before texts are asked for through NarrowText, which answers with an empty
  // string while this pointer is null.
  g_pGameApp = this;
  SetAppResources(this);
  m_executable.LoadText(EmbeddedEnglishTable());
  if (!m_language.LoadFile(kLanguageLibrary)) {
    m_bLanguageFromExe = true;
    m_language.LoadText(EmbeddedEnglishTable());
  }
  if (!m_tuning.LoadFile(kTuningLibrary)) {
    BREL_ShowMessageBox("File Missing \"Settings.dll\".", "Error", BREL_MB_ICONERROR);
    std::exit(-1);
  }
  CGameSetting::SetResTextSource(&NarrowText);
  LoadSettingTable();
  LoadWordFilter();
  m_nServiceKind = std::atoi(GetResStringA(150));
  m_nCpuClock = ReadCpuClockMHz();
  // Both comparisons are strict: 1900 MHz sets only the 1450 flag, and the unknown clock, -1, sets
  // neither.
  m_bCpuAbove1900 = m_nCpuClock > 1900;
  m_bCpuAbove1450 = m_nCpuClock > 1450;
}

CGameApp::~CGameApp() {
  UnloadWordFilter();
  m_language.Clear();
  m_tuning.Clear();
  CGameSetting::SetResTextSource(nullptr);
  // The globals are cleared only while they still point here, so destroying one object does not
  // detach another that has taken its place.
  if (g_pGameApp == this) g_pGameApp = nullptr;
  if (AppResources() == this) SetAppResources(nullptr);
}

int CGameApp::OnEntry(BREL_UEvent* event) {
  if (yb::SetCurrentThreadPriorityAboveNormal())
    BREL_Print("\nSetThreadPriority......THREAD_PRIORITY_ABOVE_NORMAL.\n\n");
  else
    BREL_Print("\nFail to SetThreadPriority......THREAD_PRIORITY_ABOVE_NORMAL.\n\n");
  BREL_SetBackgroundColor("test", 0, 0, 0, 1);
  BREL_ScheduleTaskS(2, &m_logoState, 2, 0, 1, nullptr);
  const int result = BREL_CApp::OnEntry(event);
  m_clickGroup.Setup(1, 1);
  m_clickGroup.SetKeyUnit(0, 2);
  m_clickGroup.SetClickUnit(0, 0);
  m_clickGroup.RegisterToMouse();
  BREL_ScheduleTaskS(3, &GetRenderTask(), 0, 0, 1, nullptr);
  return result;
}

void CGameApp::FrameRoutine() {
  try {
    if (m_guiRender)
      m_guiRender();
    else
      BRELGUIX::Render();
  } catch (...) {
    const BRELGUI::CWindow* root = BRELGUI::CGuiSystem::Get().GetRoot();
    if (root) {
      char name[128];
      std::snprintf(name, sizeof name, "%s", root->GetName().c_str());
      BREL_Print("\nGUI Render Exception:...........root=%s, child_cnt=%d\n\n", name,
                 static_cast<int>(root->GetChildCount()));
    } else {
      BREL_Print("\nGUI Render Exception:...........Invalid root.\n\n");
    }
  }
  if (!m_bReady) return;
  // The game system sets the number of steps: 0 skips the base routine, 3 runs it three times
  // after a single GUI render.
  const int frames = g_pGameSystem ? g_pGameSystem->FrameUpdate() : 0;
  for (int i = 0; i < frames; ++i) BREL_CApp::FrameRoutine();
  AdvertUpdate();
}

int CGameApp::OnQuit(BREL_UEvent* event) {
  BREL_TerminateFrameTask();
  BREL_TerminateTimeTask();
  if (g_pGameSystem) g_pGameSystem->Stop();
  return BREL_CApp::OnQuit(event);
}

void CGameApp::DumpNodeModel(const BrelHierarchy* node) {
  DumpNodeModelIn("./Screenshot/", node, m_bModelDumpGroupReady);
}

bool CGameApp::ReloadDataPack(int build) {
  // Saved here and written back below, because the rebuilt settings object starts with its own
  // values.
  const int w = g_pGameSetting ? SETTINGS.screenWidth : 800;
  const int h = g_pGameSetting ? SETTINGS.screenHeight : 600;
  // A build of -1 picks data00.dll and 5 picks data5.dll. A missing numbered pack returns before
  // anything is unloaded, so the current pack and settings stay in use.
  const std::string name = build < 0 ? std::string("data00.dll") : "data" + std::to_string(build) + ".dll";
  if (build >= 0 && !yb::PathExists(name)) return false;
  BREL_UnloadAllXdbPack();
  // The base pack may be absent: the installation's loose files answer then.
  const bool loaded = BREL_LoadXdbPack(name.c_str(), true);
  // Pointers and references into the old settings object are dead from here on.
  delete g_pGameSetting;
  g_pGameSetting = nullptr;
  new CGameSetting();
  SETTINGS.screenWidth = w;
  SETTINGS.screenHeight = h;
  BREL_Print("data pack %s %s; the game settings rebuilt (version \"%s\")\n", name.c_str(),
             loaded ? "loaded" : "not loaded, the installation's files answer", SETTINGS.version.c_str());
  return true;
}

const char16_t* CGameApp::GetResString(int id) {
  // Cleared first, so a lookup that writes nothing returns an empty string and not the previous
  // text.
  std::memset(m_szWide, 0, sizeof m_szWide);
  if (m_language.LoadStringW(id, m_szWide, kTextBufferSize) < 1)
    m_executable.LoadStringW(id, m_szWide, kTextBufferSize);
  return m_szWide;
}

const char* CGameApp::GetResStringA(int id) {
  std::memset(m_szNarrow, 0, sizeof m_szNarrow);
  if (m_language.LoadStringA(id, m_szNarrow, kTextBufferSize) < 1)
    m_executable.LoadStringA(id, m_szNarrow, kTextBufferSize);
  return m_szNarrow;
}

int CGameApp::GetLanguageCode() { return std::atoi(GetResStringA(109)); }

const char* CGameApp::GetResourceRoot() {
  // Text 109 serves as folder name here and as number in GetLanguageCode: "12" gives
  // "./Resource/12" and code 12. The lookup also overwrites the narrow buffer, so a pointer kept
  // from an earlier GetResStringA now shows this text.
  m_strResourceRoot = std::string("./Resource/") + GetResStringA(109);
  return m_strResourceRoot.c_str();
}

const char* CGameApp::GetPackedResourcePath() {
  m_strPackedResourcePath = std::string("Resource\\") + GetResStringA(109) + BREL_GetPackExtension();
  return m_strPackedResourcePath.c_str();
}

bool CGameApp::HasResourceFolder() {
  const std::string root = GetResourceRoot();
  return yb::PathExists(root) || yb::PathExists(GetPackedResourcePath());
}

const std::u16string& CGameApp::GetAppDataFolder() {
  m_strAppDataFolder.clear();
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    return m_strAppDataFolder;
  }
  const std::string folder = base + yb::ToNativePath(GetResStringA(107));
  std::error_code ec;
  // The error_code overload reports failure without throwing. The path is returned either way, so
  // it does not promise that the folder exists.
  std::filesystem::create_directories(folder, ec);
  m_strAppDataFolder = yb::Utf8ToUtf16(folder);
  return m_strAppDataFolder;
}

int CGameApp::LoadTuningStringA(int id, char* buffer, int size) const {
  return m_tuning.LoadStringA(id, buffer, size);
}
