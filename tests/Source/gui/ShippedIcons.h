#pragma once
// The shipped item table as the program's data manager, and the check that
// an image reference a screen wrote is a loaded image set whose picture
// ships, for the tests that walk every shipped item's icon.
#include <filesystem>
#include <string>

#include "Engine/gui/GuiScheme.h"
#include "data/GameDataManager.h"

// The data manager over Resource/ for the test's span; the one before it
// comes back afterwards.
struct SShippedTables {
  CGameDataManager* before = g_pGameDataManager;
  CGameDataManager tables{std::string(YB_SOURCE_DIR)};
  ~SShippedTables() { g_pGameDataManager = before; }
};

// Empty when `ref` ("set:<set> image:<image>") names an image of a loaded
// image set whose picture lies in Resource/gui; else what is wrong.
inline std::string LoadedIconFault(const std::string& ref) {
  const BRELGUI::CSchemeManager& schemes = BRELGUI::CSchemeManager::Get();
  std::string set, image;
  BRELGUI::SImageRect rect;
  if (!BRELGUI::CSchemeManager::ParseImageRef(ref, set, image)) return "\"" + ref + "\" is no image reference";
  if (!schemes.GetImage(set, image, rect)) return "\"" + ref + "\" is in no loaded image set";
  const BRELGUI::SImageset* s = schemes.GetImageset(set);
  if (!s || !std::filesystem::exists(std::string(YB_RESOURCE_DIR) + "/gui/" + s->imageFile))
    return "\"" + ref + "\": its set's picture does not ship";
  return std::string();
}
