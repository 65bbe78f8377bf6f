#pragma once
// What the application object answers for the layers below it: its string
// tables, its data paths, its tuning library, the word filter's lists and its processor tier. The
// application installs itself here while it exists; without it every lookup
// answers empty (texts "", paths "", language 0, no tuning text), as tests
// and tools that run without a window expect.
#include <string>
#include <vector>

class IAppResources {
 public:
  virtual ~IAppResources() = default;
  // Texts of the string table; the buffer is shared and overwritten by the
  // next lookup of the same width.
  virtual const char16_t* GetResString(int id) = 0;
  virtual const char* GetResStringA(int id) = 0;
  virtual int GetLanguageCode() = 0;
  virtual const char* GetResourceRoot() = 0;
  virtual const char* GetPackedResourcePath() = 0;
  virtual const std::u16string& GetAppDataFolder() = 0;
  // The tuning library's text of an id into a buffer; its length, 0 when
  // the library has none.
  virtual int LoadTuningStringA(int id, char* buffer, int size) const = 0;
  // Loads the data pack of a replay's build (< 0: the shipped one) and
  // rebuilds the settings from it; false when that pack is missing.
  virtual bool ReloadDataPack(int build) = 0;
  // The word filter's pattern list 1 to 4 (empty without the library).
  virtual const std::vector<std::u16string>& WordList(int list) const = 0;
  virtual bool CpuAbove1900() const = 0;
  virtual bool CpuAbove1450() const = 0;
};

// The installed application; nullptr while there is none.
IAppResources* AppResources();
void SetAppResources(IAppResources* app);

// The string lookups through the installed application (empty without one).
const char16_t* GetResString(int id);
const char* GetResStringA(int id);
int GetLanguageCode();
const char* GetResourceRoot();
const char* GetPackedResourcePath();
const std::u16string& GetAppDataFolder();
