#pragma once
// Fonts with real metrics: a FreeType face at a size, with its advances
// cached per character, so text extents, line breaks and fitting match
// what the renderer draws.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace BRELGUI {

class CFont {
 public:
  // Opens the font file at `pointSize` (96 dpi). IsValid tells whether it opened.
  CFont(std::string name, std::string file, float pointSize);
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  bool IsValid() const { return m_face != nullptr; }
  const std::string& GetName() const { return m_name; }
  const std::string& GetFile() const { return m_file; }
  float GetPointSize() const { return m_pointSize; }

  // Pixels from one baseline to the next, and ascender + descender.
  float GetLineSpacing() const { return m_lineSpacing; }
  float GetFontHeight() const { return m_height; }
  // Width in pixels of one line of text (line breaks count as nothing).
  float GetTextExtent(const std::u16string& text) const;
  float GetCharAdvance(char16_t c) const;
  // Index of the character under pixel x of a line (text.size() past the end).
  size_t GetCharAtPixel(const std::u16string& text, float x) const;
  // Splits text into lines no wider than `width`: at line breaks, then at
  // blanks, and inside a word only when the word alone is too wide. With
  // `paragraphs`, each line's paragraph (the text between line breaks, from
  // 0) is listed beside it.
  std::vector<std::u16string> BreakLines(const std::u16string& text, float width,
                                         std::vector<size_t>* paragraphs = nullptr) const;

 private:
  std::string m_name;
  std::string m_file;
  float m_pointSize = 0.0f;
  void* m_face = nullptr;  // FT_Face
  float m_lineSpacing = 0.0f;
  float m_height = 0.0f;
  mutable std::unordered_map<char16_t, float> m_advances;
};

// Characters that stand for pictures in running text (a face among the
// words of a chat line): a range of private-use characters, each drawn as
// the scheme image the format names with (character - first + offset). A
// picture takes a square of the line's height.
class CInlinePictures {
 public:
  static void Set(char16_t first, int count, std::string format, int offset);
  static void Clear();
  // The image reference ("set:S image:I") of a picture character; false
  // for any other character.
  static bool Picture(char16_t c, std::string& ref);
  static bool IsPicture(char16_t c);
};

// Every font by name. A font the schemes did not declare is made from its
// name: "<family>_<size>" or "<family>-<size>" opens "<family>.ttf".
class CFontManager {
 public:
  static CFontManager& Get();

  void SetFontFolder(const std::string& folder) { m_fontFolder = folder; }
  const std::string& GetFontFolder() const { return m_fontFolder; }
  void AddSearchFolder(const std::string& folder);

  // Declares (or re-declares) a font; false when the file cannot be opened.
  bool CreateFont(const std::string& name, const std::string& file, float pointSize);
  void DestroyFont(const std::string& name);
  bool IsFontPresent(const std::string& name) const { return m_fonts.count(name) != 0; }
  // The font of that name, made on first use; the default font for an empty
  // or unusable name. Never null while a default font file exists.
  CFont* GetFont(const std::string& name);
  CFont* GetDefaultFont();
  void SetDefaultFont(const std::string& name) { m_defaultName = name; }
  const std::string& GetDefaultFontName() const { return m_defaultName; }

  // Path of a font file: the font folder, the search folders, then the
  // free equivalents of common system font names; "" when none exists.
  std::string ResolveFontFile(const std::string& file) const;
  void Clear();

 private:
  CFontManager();
  std::map<std::string, std::unique_ptr<CFont>> m_fonts;
  std::set<std::string> m_unusable;  // names that fell back to the default
  std::vector<std::string> m_searchFolders;
  std::string m_fontFolder;
  std::string m_defaultName = "default_12";
};

}  // namespace BRELGUI
