#pragma once
// The application's resources as the match tools answer them: the
// program's tuning library (Settings.dll) and its resource root, no string
// table or word lists (a match reads none), so a headless match plays with
// the program's tuning values.
#include <string>
#include <vector>

#include "Platform/ResourceLibrary.h"
#include "data/AppResources.h"

class CTuningResources final : public IAppResources {
 public:
  // From the working folder (the installation), or its Resource/root/.
  bool Load() { return m_tuning.LoadFile("Settings.dll") || m_tuning.LoadFile("Resource/root/Settings.dll"); }
  const char16_t* GetResString(int) override { return u""; }
  const char* GetResStringA(int) override { return ""; }
  int GetLanguageCode() override { return 1033; }
  const char* GetResourceRoot() override { return "./Resource/1033"; }
  const char* GetPackedResourcePath() override { return ""; }
  const std::u16string& GetAppDataFolder() override { return m_empty; }
  int LoadTuningStringA(int id, char* buffer, int size) const override {
    return m_tuning.LoadStringA(static_cast<uint32_t>(id), buffer, size);
  }
  bool ReloadDataPack(int) override { return false; }
  const std::vector<std::u16string>& WordList(int) const override { return m_noWords; }
  bool CpuAbove1900() const override { return true; }
  bool CpuAbove1450() const override { return true; }

 private:
  yb::ResourceLibrary m_tuning;
  std::u16string m_empty;
  std::vector<std::u16string> m_noWords;
};
