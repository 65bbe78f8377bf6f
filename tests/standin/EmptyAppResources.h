#pragma once
// The application's answers as a test stands them in: every lookup empty,
// both processor tiers fast. A test overrides what it reads.
#include <string>
#include <vector>

#include "data/AppResources.h"

class CEmptyAppResources : public IAppResources {
 public:
  const char16_t* GetResString(int) override { return u""; }
  const char* GetResStringA(int) override { return ""; }
  int GetLanguageCode() override { return 0; }
  const char* GetResourceRoot() override { return ""; }
  const char* GetPackedResourcePath() override { return ""; }
  const std::u16string& GetAppDataFolder() override { return m_folder; }
  int LoadTuningStringA(int, char*, int) const override { return 0; }
  bool ReloadDataPack(int) override { return false; }
  const std::vector<std::u16string>& WordList(int) const override { return m_words; }
  bool CpuAbove1900() const override { return true; }
  bool CpuAbove1450() const override { return true; }

 private:
  std::u16string m_folder;
  std::vector<std::u16string> m_words;
};
