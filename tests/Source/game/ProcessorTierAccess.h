#pragma once
// A processor tier for a test: an application stand-in that answers the
// two processor flags (and empty for everything else) while it lives, the
// way the program's presentation reads them.
#include <string>
#include <vector>

#include "data/AppResources.h"

class CProcessorTierStandIn : public IAppResources {
 public:
  CProcessorTierStandIn(bool above1450, bool above1900)
      : m_above1450(above1450), m_above1900(above1900), m_before(AppResources()) {
    SetAppResources(this);
  }
  ~CProcessorTierStandIn() override { SetAppResources(m_before); }
  CProcessorTierStandIn(const CProcessorTierStandIn&) = delete;
  CProcessorTierStandIn& operator=(const CProcessorTierStandIn&) = delete;

  const char16_t* GetResString(int) override { return u""; }
  const char* GetResStringA(int) override { return ""; }
  int GetLanguageCode() override { return 0; }
  const char* GetResourceRoot() override { return ""; }
  const char* GetPackedResourcePath() override { return ""; }
  const std::u16string& GetAppDataFolder() override { return m_folder; }
  int LoadTuningStringA(int, char*, int) const override { return 0; }
  bool ReloadDataPack(int) override { return false; }
  const std::vector<std::u16string>& WordList(int) const override { return m_words; }
  bool CpuAbove1900() const override { return m_above1900; }
  bool CpuAbove1450() const override { return m_above1450; }

 private:
  bool m_above1450, m_above1900;
  IAppResources* m_before;
  std::u16string m_folder;
  std::vector<std::u16string> m_words;
};
