#pragma once
// Schemes: named bundles of image sets, fonts and type aliases that the GUI
// loads from XML ("GUIScheme", "ImageSet", "Image", "Font", "WindowAlias";
// format in Resource/gui/README.md). Files are looked up among the
// in-memory files first (SetMemoryFile), then read as data files; an image
// set's file is taken beside the scheme file.
#include <map>
#include <string>
#include <vector>

namespace BRELGUI {

struct SImageRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

struct SImageset {
  std::string name;
  std::string imageFile;
  std::string folder;  // where the set's file was found: its picture lies beside it
  float nativeW = 0.0f;
  float nativeH = 0.0f;
  std::map<std::string, SImageRect> images;
};

struct SScheme {
  std::string name;
  std::string resourceGroup;
  std::vector<std::string> imagesets;
  std::vector<std::string> fonts;
};

class CSchemeManager {
 public:
  static CSchemeManager& Get();

  // In-memory GUI files by name; an empty name drops them all.
  void SetMemoryFile(const std::string& name, const std::string& text);
  void DeleteMemoryFile(const std::string& name);
  size_t GetMemoryFileCount() const { return m_memFiles.size(); }

  // False, with a log line, when the file is missing, does not parse or has
  // no named GUIScheme root. Loading a scheme that is loaded replaces it.
  bool LoadScheme(const std::string& file, const std::string& resourceGroup = std::string());
  bool UnloadScheme(const std::string& name);
  bool IsSchemePresent(const std::string& name) const { return m_schemes.count(name) != 0; }
  const SScheme* GetScheme(const std::string& name) const;
  size_t GetSchemeCount() const { return m_schemes.size(); }

  const SImageset* GetImageset(const std::string& name) const;
  // The rect of an image; false when the set or the image is unknown.
  bool GetImage(const std::string& imageset, const std::string& image, SImageRect& out) const;
  // "set:<imageset> image:<image>" split into its two names.
  static bool ParseImageRef(const std::string& ref, std::string& imageset, std::string& image);

  void Clear();

 private:
  CSchemeManager() = default;
  bool ReadFile(const std::string& name, std::string& out) const;
  bool LoadImageset(const std::string& file, const std::string& folder, std::string& loadedName);

  std::map<std::string, std::string> m_memFiles;
  std::map<std::string, SScheme> m_schemes;
  std::map<std::string, SImageset> m_imagesets;
  std::map<std::string, int> m_imagesetRefs;
};

}  // namespace BRELGUI
