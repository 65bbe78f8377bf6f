#include "data/AppResources.h"

namespace {

IAppResources* g_app = nullptr;

}  // namespace

IAppResources* AppResources() { return g_app; }
void SetAppResources(IAppResources* app) { g_app = app; }

const char16_t* GetResString(int id) { return g_app ? g_app->GetResString(id) : u""; }
const char* GetResStringA(int id) { return g_app ? g_app->GetResStringA(id) : ""; }
int GetLanguageCode() { return g_app ? g_app->GetLanguageCode() : 0; }
const char* GetResourceRoot() { return g_app ? g_app->GetResourceRoot() : ""; }
const char* GetPackedResourcePath() { return g_app ? g_app->GetPackedResourcePath() : ""; }
const std::u16string& GetAppDataFolder() {
  static const std::u16string empty;
  return g_app ? g_app->GetAppDataFolder() : empty;
}
