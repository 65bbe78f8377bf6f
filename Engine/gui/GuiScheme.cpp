#include "Engine/gui/GuiScheme.h"

#include <cstdlib>

#include "Engine/app/BrelPack.h"
#include "Engine/app/BrelXml.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiPrinter.h"
#include "Engine/gui/GuiSystem.h"

namespace BRELGUI {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

float AttrFloat(const BREL_CXmlElem& e, const char* name) { return std::strtof(e[name], nullptr); }

}  // namespace

CSchemeManager& CSchemeManager::Get() {
  static CSchemeManager m;
  return m;
}

void CSchemeManager::SetMemoryFile(const std::string& name, const std::string& text) { m_memFiles[name] = text; }

void CSchemeManager::DeleteMemoryFile(const std::string& name) {
  if (name.empty()) {
    m_memFiles.clear();
  } else {
    m_memFiles.erase(name);
  }
}

bool CSchemeManager::ReadFile(const std::string& name, std::string& out) const {
  auto it = m_memFiles.find(name);
  if (it != m_memFiles.end()) {
    out = it->second;
    // Memory files are registered with their terminating zero.
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return true;
  }
  return BrelReadDataFile(name.c_str(), out);
}

bool CSchemeManager::LoadImageset(const std::string& file, const std::string& folder, std::string& loadedName) {
  std::string text;
  std::string foundIn;
  bool found = m_memFiles.count(file) && ReadFile(file, text);
  if (!found && !folder.empty() && BrelReadDataFile((folder + file).c_str(), text)) {
    found = true;
    // The set's own folder (a file name with a folder part names another
    // one than the scheme's): its picture lies beside it.
    foundIn = FolderOf(folder + file);
  }
  if (!found && BrelReadDataFile(file.c_str(), text)) {
    found = true;
    const size_t slash = file.find_last_of('/');
    if (slash != std::string::npos) foundIn = file.substr(0, slash + 1);
  }
  if (!found) {
    GuiLog("GUI: image set file \"%s\" not found", file.c_str());
    return false;
  }
  BREL_CXmlElemList doc;
  if (!doc.ParseString(text)) {
    GuiLog("GUI: image set file \"%s\" does not parse: %s", file.c_str(), doc.GetError().c_str());
    return false;
  }
  BREL_CXmlElem root;
  if (!doc.GetElem("ImageSet", root) || !*root["Name"]) {
    GuiLog("GUI: image set file \"%s\" has no named ImageSet root", file.c_str());
    return false;
  }
  SImageset set;
  set.name = root["Name"];
  set.imageFile = root["Imagefile"];
  set.folder = foundIn;
  set.nativeW = AttrFloat(root, "NativeHorzRes");
  set.nativeH = AttrFloat(root, "NativeVertRes");
  BREL_CXmlElemList images;
  doc.GetChildElemList("ImageSet", "Image", images);
  for (int i = 0; i < images.GetElemNum(); ++i) {
    BREL_CXmlElem img;
    if (!images.GetElem(i, img) || !*img["Name"]) continue;
    set.images[img["Name"]] = SImageRect{AttrFloat(img, "XPos"), AttrFloat(img, "YPos"), AttrFloat(img, "Width"),
                                         AttrFloat(img, "Height")};
  }
  loadedName = set.name;
  m_imagesets[set.name] = std::move(set);
  ++m_imagesetRefs[loadedName];
  return true;
}

bool CSchemeManager::LoadScheme(const std::string& file, const std::string& resourceGroup) {
  std::string text;
  if (!ReadFile(file, text)) {
    GuiLog("GUI: scheme file \"%s\" not found", file.c_str());
    return false;
  }
  BREL_CXmlElemList doc;
  if (!doc.ParseString(text)) {
    GuiLog("GUI: scheme file \"%s\" does not parse: %s", file.c_str(), doc.GetError().c_str());
    return false;
  }
  BREL_CXmlElem root;
  if (!doc.GetElem("GUIScheme", root) || !*root["Name"]) {
    GuiLog("GUI: scheme file \"%s\" has no named GUIScheme root", file.c_str());
    return false;
  }
  const std::string name = root["Name"];
  if (IsSchemePresent(name)) UnloadScheme(name);
  SScheme scheme;
  scheme.name = name;
  scheme.resourceGroup = resourceGroup;
  const std::string folder = FolderOf(file);

  BREL_CXmlElemList sets;
  doc.GetChildElemList("GUIScheme", "ImageSet", sets);
  for (int i = 0; i < sets.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    if (!sets.GetElem(i, e)) continue;
    const std::string setFile = e["Filename"];
    std::string loaded;
    if (setFile.empty()) {
      GuiLog("GUI: scheme \"%s\": ImageSet without Filename skipped", name.c_str());
    } else if (LoadImageset(setFile, folder, loaded)) {
      scheme.imagesets.push_back(loaded);
    }
  }
  BREL_CXmlElemList fonts;
  doc.GetChildElemList("GUIScheme", "Font", fonts);
  for (int i = 0; i < fonts.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    if (!fonts.GetElem(i, e) || !*e["Name"]) continue;
    const float size = AttrFloat(e, "Size");
    if (CFontManager::Get().CreateFont(e["Name"], e["Filename"], size > 0.0f ? size : 12.0f)) {
      scheme.fonts.push_back(e["Name"]);
    }
  }
  BREL_CXmlElemList aliases;
  doc.GetChildElemList("GUIScheme", "WindowAlias", aliases);
  for (int i = 0; i < aliases.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    if (aliases.GetElem(i, e) && *e["Alias"] && *e["Target"]) CGuiSystem::Get().AddTypeAlias(e["Alias"], e["Target"]);
  }
  m_schemes[name] = std::move(scheme);
  return true;
}

bool CSchemeManager::UnloadScheme(const std::string& name) {
  auto it = m_schemes.find(name);
  if (it == m_schemes.end()) return false;
  for (const std::string& set : it->second.imagesets) {
    if (--m_imagesetRefs[set] <= 0) {
      m_imagesetRefs.erase(set);
      m_imagesets.erase(set);
    }
  }
  for (const std::string& font : it->second.fonts) CFontManager::Get().DestroyFont(font);
  m_schemes.erase(it);
  return true;
}

const SScheme* CSchemeManager::GetScheme(const std::string& name) const {
  auto it = m_schemes.find(name);
  return it == m_schemes.end() ? nullptr : &it->second;
}

const SImageset* CSchemeManager::GetImageset(const std::string& name) const {
  auto it = m_imagesets.find(name);
  return it == m_imagesets.end() ? nullptr : &it->second;
}

bool CSchemeManager::GetImage(const std::string& imageset, const std::string& image, SImageRect& out) const {
  const SImageset* set = GetImageset(imageset);
  if (!set) return false;
  auto it = set->images.find(image);
  if (it == set->images.end()) return false;
  out = it->second;
  return true;
}

bool CSchemeManager::ParseImageRef(const std::string& ref, std::string& imageset, std::string& image) {
  const size_t s = ref.find("set:");
  const size_t i = ref.find("image:");
  if (s == std::string::npos || i == std::string::npos || i < s) return false;
  imageset = ref.substr(s + 4, ref.find(' ', s) - (s + 4));
  image = ref.substr(i + 6);
  while (!imageset.empty() && imageset.back() == ' ') imageset.pop_back();
  while (!image.empty() && image.back() == ' ') image.pop_back();
  return !imageset.empty() && !image.empty();
}

void CSchemeManager::Clear() {
  m_memFiles.clear();
  m_schemes.clear();
  m_imagesets.clear();
  m_imagesetRefs.clear();
}

}  // namespace BRELGUI
