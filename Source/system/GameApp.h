#pragma once
// The application object on the engine's application class. It owns the
// language, tuning and word-filter libraries, the text buffers of the
// string lookups, the logo state and the render task, and its frame
// routine is the heart of the main loop: it renders the GUI every rendered
// frame and, once the ready flag is set, runs as many game frames as the
// game system asks for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelEvent.h"
#include "system/LogoState.h"
#include "Engine/app/BrelTask.h"
#include "Platform/ResourceLibrary.h"
#include "data/AppResources.h"
#include "system/TaskProfiler.h"

// Prints the background task profiler's statistics each time it runs; the
// system never schedules it, a debugger session may.
class CProfilerReportTask : public BREL_CTask {
 public:
  CProfilerReportTask() : BREL_CTask(0, "Unknown") {}
  int Execute() override {
    PrintTaskProfileReport();
    return 0;
  }
};

class CGameApp;
class BrelHierarchy;
extern CGameApp* g_pGameApp;

class CGameApp : public BREL_CApp, public IAppResources {
 public:
  static constexpr int kTextBufferSize = 1024;
  static constexpr const char* kLanguageLibrary = "Resource\\language\\Lang_english.dll";
  static constexpr const char* kTuningLibrary = "Settings.dll";
  static constexpr const char* kWordFilterLibrary = "RegFilter.dll";

  CGameApp();
  ~CGameApp() override;
  CGameApp(const CGameApp&) = delete;
  CGameApp& operator=(const CGameApp&) = delete;

  int OnEntry(BREL_UEvent* event) override;
  int OnQuit(BREL_UEvent* event) override;
  void FrameRoutine() override;

  bool ReloadDataPack(int build) override;

  // Texts, paths and the tuning library.
  const char16_t* GetResString(int id) override;
  const char* GetResStringA(int id) override;
  int GetLanguageCode() override;
  const char* GetResourceRoot() override;
  const char* GetPackedResourcePath() override;
  bool HasResourceFolder();
  const std::u16string& GetAppDataFolder() override;
  int LoadTuningStringA(int id, char* buffer, int size) const override;
  bool CpuAbove1900() const override { return m_bCpuAbove1900 != 0; }
  bool CpuAbove1450() const override { return m_bCpuAbove1450 != 0; }
  char* NarrowBuffer() { return m_szNarrow; }

  bool LoadWordFilter();
  bool UnloadWordFilter();
  const std::vector<std::u16string>& WordList(int list) const override { return m_wordLists[list - 1]; }

  bool LanguageFromExecutable() const { return m_bLanguageFromExe; }

  CLogoState& LogoState() { return m_logoState; }
  // The match's debug keys: the node's model into "./Screenshot/".
  void DumpNodeModel(const BrelHierarchy* node);
  // Tests: replaces the GUI render of each frame; an exception thrown by
  // the render is logged and the frame goes on.
  void SetGuiRenderHook(std::function<void()> hook) { m_guiRender = std::move(hook); }

  // Fields read directly by the rest of the client.
  std::uint8_t m_bReady = 0;
  std::uint8_t m_bScreenshotGroupReady = 0;
  std::uint8_t m_bModelDumpGroupReady = 0;
  std::uint8_t m_bPlayOpeningMovie = 0;
  std::uint8_t m_bCpuAbove1450 = 0;
  int m_nWindowWidth = 0;
  int m_nWindowHeight = 0;
  int m_nServiceKind = 0;
  int m_nCpuClock = -1;
  std::uint8_t m_bCpuAbove1900 = 0;

 private:
  CProfilerReportTask m_debugTask;
  CLogoState m_logoState;
  BREL_CClickGrp m_clickGroup;
  yb::ResourceLibrary m_language;
  yb::ResourceLibrary m_tuning;
  yb::ResourceLibrary m_executable;  // the executable's own English table
  bool m_bLanguageFromExe = false;
  char16_t m_szWide[kTextBufferSize] = {};
  char m_szNarrow[kTextBufferSize] = {};
  std::u16string m_strAppDataFolder;
  std::string m_strResourceRoot;
  std::string m_strPackedResourcePath;
  yb::ResourceLibrary m_wordFilter;
  std::vector<std::u16string> m_wordLists[4];
  std::function<void()> m_guiRender;
};

// The CPU clock in MHz from the system's processor description; -1 unknown.
int ReadCpuClockMHz();
