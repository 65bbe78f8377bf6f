#include "system/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelModelWriter.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelTextureManager.h"
#include "gui/hud/MatchPresentation.h"
#include "system/GameApp.h"
#include "system/MouseCursor.h"

namespace {
constexpr const char* kGroup = "Screenshot";
constexpr const char* kDumpGroup = "ModelDump";
constexpr int kMaxShots = 1000;

std::string ShotName(const std::string& base, int n) {
  char name[300];
  std::snprintf(name, sizeof name, "%s_%03d.jpg", base.c_str(), n);
  return name;
}
// The folder made when missing (false when it cannot be), its resource
// group set up the first time.
bool PrepareFolder(const std::string& folder, const char* group, unsigned char& groupReady) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec)) return false;
  if (!groupReady) {
    BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
    groups.CreateResourceGroup(BrelString(group));
    groups.AddResourceLocation(BrelString(folder), BrelString("FileSystem"), BrelString(group), false);
    groupReady = 1;
  }
  return true;
}
}  // namespace

std::string DocumentsFolder() {
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d) return d;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/Documents";
  return std::string();
}

int FreeScreenshotNumber(const std::string& folder, const std::string& base) {
  std::error_code ec;
  for (int n = 0; n < kMaxShots; ++n)
    if (!std::filesystem::exists(std::filesystem::path(folder) / ShotName(base, n), ec)) return n;
  return -1;
}

std::string TakeScreenshotIn(const std::string& folder, const std::string& base, unsigned char& groupReady) {
  // The name comes from the language table: a folder part in it would
  // write outside the screenshot folder.
  if (base.empty() || base == "." || base == ".." || base.find_first_of("/\\") != std::string::npos) {
    BREL_Print(1, "screenshot: \"%s\" is not a plain file name; nothing saved\n", base.c_str());
    return {};
  }
  if (!PrepareFolder(folder, kGroup, groupReady)) return {};
  if (g_pMouseCursor) g_pMouseCursor->ShowScreenshotMessage(true);
  const int n = FreeScreenshotNumber(folder, base);
  if (n < 0) return {};
  const std::string name = ShotName(base, n);
  const std::string path = (std::filesystem::path(folder) / name).string();
  if (!BrelTextureManager::GetSingleton().Export(BrelString(name), BrelString(path))) return {};
  BREL_Print("screenshot: %s\n", path.c_str());
  return path;
}

std::string TakeScreenshot() {
  // Without a documents folder there is nowhere the player would look: no
  // screenshot (rather than a folder at the file system's root).
  const std::string documents = DocumentsFolder();
  if (documents.empty() || !g_pGameApp) return {};
  const std::string base = GetResStringA(43);
  std::string path = TakeScreenshotIn(documents + "/" + base, base, g_pGameApp->m_bScreenshotGroupReady);
  // A picture of a match: where its figures and the ball stood in it.
  if (!path.empty() && g_pMatchPresentation) {
    g_pMatchPresentation->NoteView();
    g_pMatchPresentation->NoteHud();
  }
  // Where the drawn cursor stands now: the picture is of the frame drawn
  // last, so the next picture shows the cursor there.
  if (!path.empty() && g_pMouseCursor && g_pMouseCursor->CursorImage()) {
    const SCursorState& s = g_pMouseCursor->StateRecord(g_pMouseCursor->State());
    const BrelVec4 xy = g_pMouseCursor->CursorImage()->GetXY();
    BREL_Print("picture cursor: %.0f %.0f of %.0f %.0f\n", xy.x - s.x + 2.0f, 2.0f - s.y - xy.y, brelhud::Screen().width,
               brelhud::Screen().height);
  }
  return path;
}

std::string DumpNodeModelIn(const std::string& folder, const BrelHierarchy* node, unsigned char& groupReady) {
  std::string text, error;
  if (!WriteNodeModel(node, text, error)) {
    BREL_Print(1, "model dump: %s\n", error.c_str());
    return {};
  }
  if (!PrepareFolder(folder, kDumpGroup, groupReady)) return {};
  std::error_code ec;
  for (int n = 0; n < kMaxShots; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "kjp_%03d.tsm", n);
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (std::filesystem::exists(path, ec)) continue;
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      BREL_Print(1, "model dump: cannot write %s\n", path.string().c_str());
      return {};
    }
    BREL_Print("model dump: %s\n", path.string().c_str());
    return path.string();
  }
  return {};
}
