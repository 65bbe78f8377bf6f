// The GUI's files: screen layouts (the first byte even) and schemes with an
// image set (odd; the text up to the first zero byte is the scheme
// "fuzz.scheme", the rest the image set "fuzz.imageset").
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "FuzzSupport.h"
#include "gui/StageLayoutLoader.h"

// Sends one input to the stage layout loader or to the scheme manager, chosen by the lowest bit of
// the first byte. A layout goes through a scratch file, while a scheme and its image set are
// registered as memory files under fixed names. Each path that reaches its loader resets the
// shared GUI system afterwards, since that state outlives the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;
  if ((data[0] & 1) == 0) {
    const std::string path = fuzz::ScratchDir() + "/gui_layout_fuzz.xml";
    if (!fuzz::WriteFile(path, data + 1, length)) return 0;
    BRELGUI::CGuiSystem::Get().Reset();
    BRELGUIX::CWidget root("DefaultWindow", "gui_root");
    SLayoutOptions opt;
    opt.parentName = "gui_root";
    opt.readRenderGroups = (data[0] & 2) != 0;
    opt.riseOnClickTypes = &StageRiseOnClickTypes();
    opt.lookup = [](const std::string& name) -> BRELGUI::CEventFunctor* {
      // Static because the caller keeps only a pointer, which must outlive the lambda; every
      // non-empty name shares this functor.
      static BRELGUI::CEventFunctor any;
      return name.empty() ? nullptr : &any;
    };
    LoadStageLayoutFile(path, opt);
    BRELGUI::CGuiSystem::Get().Reset();
    fuzz::RemoveFile(path);
    return 0;
  }
  const char* zero = static_cast<const char*>(std::memchr(text, 0, length));
  const size_t schemeLength = zero ? static_cast<size_t>(zero - text) : length;
  BRELGUI::CSchemeManager& schemes = BRELGUI::CSchemeManager::Get();
  schemes.SetMemoryFile("fuzz.scheme", std::string(text, schemeLength));
  // For the text "ab", a zero byte and "cd", length is 5 and schemeLength 2, leaving 5 - 2 - 1 = 2
  // bytes for the image set. Without a zero byte no image set is registered.
  if (zero) schemes.SetMemoryFile("fuzz.imageset", std::string(zero + 1, length - schemeLength - 1));
  if (schemes.LoadScheme("fuzz.scheme", "General")) {
    std::string set, image;
    BRELGUI::SImageRect rect;
    if (BRELGUI::CSchemeManager::ParseImageRef(std::string(text, schemeLength), set, image))
      schemes.GetImage(set, image, rect);
  }
  schemes.Clear();
  schemes.DeleteMemoryFile("");
  BRELGUI::CGuiSystem::Get().Reset();
  return 0;
}
