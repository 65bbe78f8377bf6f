// The replay browser's rewrite of an own replay: the bytes after the first
// are the file, listed in "my movies" by the browser of a built GUI state;
// the first byte sets the lengths of the new name and comment. The edit
// reads the file's sections again and writes it anew beside itself.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/gui/BrelGuiX.h"
#include "FuzzSupport.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/front/StageReplay.h"
#include "tests/Source/gui/front/StageReplayAccess.h"

namespace {

CStageReplay* Build() {
  static CStageReplay* browser = [] () -> CStageReplay* {
    if (chdir(YB_SOURCE_DIR) != 0) return nullptr;
    auto* global = new CGlobalGUI;
    global->CreateRoot();
    auto* gui = new CGUISystem;
    for (int guard = 0; guard < 200 && gui->BuildScene() != -1; ++guard) {
    }
    gui->EntryCB();
    auto* b = dynamic_cast<CStageReplay*>(gui->GetStage(GUI_STAGE_REPLAY));
    if (b) CStageReplayTestAccess::SetFolders(*b, fuzz::ScratchDir() + "/mine/", fuzz::ScratchDir() + "/official/");
    return b;
  }();
  return browser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  CStageReplay* browser = Build();
  if (!browser || size == 0) return 0;
  const std::string path = fuzz::ScratchDir() + "/mine/fuzz.kjp";
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  g_pGUISystem->OpenStage(GUI_STAGE_REPLAY, 0);
  for (int i = 0; i < 20 && browser->Phase() == 0; ++i) browser->Update();
  browser->SetSelection(0);
  browser->Update();
  // Names up to past their limits, so that the edit cuts them.
  const size_t nameLength = data[0] & 0x3F, commentLength = (data[0] >> 6) * 90;
  BRELGUIX::CWidget("gui_replay_player_edit_name").SetTextW(std::u16string(nameLength, u'n'));
  BRELGUIX::CWidget("gui_replay_player_edit_text").SetTextW(std::u16string(commentLength, u'\u4e2d'));
  browser->ApplyEdit();
  browser->CloseBrowser();
  fuzz::RemoveFile(path);
  fuzz::RemoveFile(path + ".part");
  return 0;
}
