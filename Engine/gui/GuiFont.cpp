/*
 * Turns font names into FreeType faces, and measures and wraps UTF-16 text with them.
 * CFontManager::GetFont answers with a loaded font, loads one from a name such as "arial_12", or
 * falls back to the default font; CreateFont finds the file and builds the CFont. GetTextExtent,
 * GetCharAtPixel and BreakLines add up the same GetCharAdvance values, so widths, pixel hits and
 * line breaks agree. One range of inline picture characters is shared by all fonts and has to be
 * set before text using it is measured. The manager owns the fonts and hands out plain pointers.
 */
#include "Engine/gui/GuiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Engine/app/BrelOutput.h"
#include "Platform/PlatformPath.h"

namespace BRELGUI {
namespace {

// Initialised on first use and kept for the life of the process, so faces can still be released at
// exit. A failure is kept too: it is logged once, and each later font then stays without a face.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      BREL_Print(1, "GUI: FreeType could not be initialised\n");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsFile(const std::string& p) {
  // The error_code overload makes an unreadable path answer false instead of throwing.
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Free fonts with the metrics of the usual system fonts.
std::string FreeEquivalent(const std::string& file) {
  // Only the lowercased file name is compared, so "C/Fonts/Arial.TTF" matches the "arial.ttf" row.
  // A name without a row gives an empty string, which IsFile rejects.
  const std::string f = Lower(std::filesystem::path(file).filename().string());
  struct Row {
    const char* name;
    const char* folder;
    const char* file;
  };
  static const Row kRows[] = {
      {"times.ttf", kLiberation, "LiberationSerif-Regular.ttf"},
      {"timesbd.ttf", kLiberation, "LiberationSerif-Bold.ttf"},
      {"arial.ttf", kLiberation, "LiberationSans-Regular.ttf"},
      {"arialbd.ttf", kLiberation, "LiberationSans-Bold.ttf"},
      {"cour.ttf", kLiberation, "LiberationMono-Regular.ttf"},
      {"verdana.ttf", kDejaVu, "DejaVuSans.ttf"},
      {"tahoma.ttf", kDejaVu, "DejaVuSans.ttf"},
  };
  for (const Row& r : kRows) {
    if (f == r.name) return std::string(r.folder) + r.file;
  }
  return std::string();
}

}  // namespace

CFont::CFont(std::string name, std::string file, float pointSize)
    : m_name(std::move(name)), m_file(std::move(file)), m_pointSize(pointSize) {
  FT_Library lib = Library();
  if (!lib || m_pointSize <= 0.0f) return;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, m_file.c_str(), 0, &face) != 0) return;
  // FreeType takes sizes in 1/64 point; the width 0 means the same as the height. At 96 dpi, 12
  // points are passed as 768 and come out 16 pixels high.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(m_pointSize * 64.0f)), 96, 96) != 0) {
    FT_Done_Face(face);
    return;
  }
  // Stored only once the size is set, so a face that is present can be measured at once. The
  // destructor releases it.
  m_face = face;
  const FT_Size_Metrics& m = face->size->metrics;
  m_lineSpacing = static_cast<float>(m.height) / 64.0f;
  // The descender is negative below the baseline, so subtracting it adds its depth: 15 and -4
  // pixels give a height of 19. The division turns 1/64 pixels into pixels.
  m_height = static_cast<float>(m.ascender - m.descender) / 64.0f;
}

CFont::~CFont() {
  if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
}

namespace {
struct SInlinePictures {
  char16_t first = 0;
  int count = 0;
  std::string format;
  int offset = 0;
};
SInlinePictures& InlinePictures() {
  static SInlinePictures p;
  return p;
}
}  // namespace

void CInlinePictures::Set(char16_t first, int count, std::string format, int offset) {
  // Replaces the former range as a whole. A negative count becomes 0, which IsPicture reads as no
  // pictures.
  InlinePictures() = SInlinePictures{first, count < 0 ? 0 : count, std::move(format), offset};
}

void CInlinePictures::Clear() { InlinePictures() = SInlinePictures{}; }

bool CInlinePictures::IsPicture(char16_t c) {
  const SInlinePictures& p = InlinePictures();
  return p.count > 0 && c >= p.first && static_cast<int>(c - p.first) < p.count;
}

bool CInlinePictures::Picture(char16_t c, std::string& ref) {
  if (!IsPicture(c)) return false;
  const SInlinePictures& p = InlinePictures();
  // The format holds one integer conversion at most (checked where it is
  // set by the format's own users); snprintf bounds the text.
  char buf[128];
  // The number is the place in the range plus the offset: with first 0xE000 and offset 1, 0xE002
  // gives 3. Text beyond 127 characters is cut.
  std::snprintf(buf, sizeof buf, p.format.c_str(), static_cast<int>(c - p.first) + p.offset);
  ref = buf;
  return true;
}

float CFont::GetCharAdvance(char16_t c) const {
  if (!m_face || c == u'\n' || c == u'\r') return 0.0f;
  // A picture takes a square as wide as the line spacing. This is tested before the cache and not
  // stored there, so a changed range takes effect at once.
  if (CInlinePictures::IsPicture(c)) return m_lineSpacing;
  auto it = m_advances.find(c);
  if (it != m_advances.end()) return it->second;
  FT_Face face = static_cast<FT_Face>(m_face);
  float adv = 0.0f;
  // A character the font lacks yields glyph 0, so it is measured as the font's missing-glyph box.
  const FT_UInt glyph = FT_Get_Char_Index(face, c);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
    adv = static_cast<float>(face->glyph->advance.x) / 64.0f;
  }
  // A glyph that failed to load is cached as well, with width 0, and not tried again.
  m_advances.emplace(c, adv);
  return adv;
}

float CFont::GetTextExtent(const std::u16string& text) const {
  float w = 0.0f;
  for (char16_t c : text) w += GetCharAdvance(c);
  return w;
}

size_t CFont::GetCharAtPixel(const std::u16string& text, float x) const {
  float w = 0.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    const float a = GetCharAdvance(text[i]);
    // The switch to the next index lies at the middle of a character. With two characters 10 wide,
    // x = 4 gives 0, x = 5 gives 1 and x = 15 gives 2, the end of the text.
    if (x < w + a * 0.5f) return i;
    w += a;
  }
  return text.size();
}

// Splits at line feeds, then fills each paragraph word by word up to the width. Empty text still
// gives one empty line, and "a\n" gives two. When asked for, paragraphs receives one paragraph
// index per line.
std::vector<std::u16string> CFont::BreakLines(const std::u16string& text, float width,
                                              std::vector<size_t>* paragraphs) const {
  std::vector<std::u16string> lines;
  if (paragraphs) paragraphs->clear();
  size_t start = 0, paragraph = 0;
  while (true) {
    const size_t nl = text.find(u'\n', start);
    std::u16string para = text.substr(start, nl == std::u16string::npos ? std::u16string::npos : nl - start);
    if (!para.empty() && para.back() == u'\r') para.pop_back();
    // Greedy fill of one paragraph.
    std::u16string line;
    float lineW = 0.0f;
    size_t i = 0;
    bool emitted = false;
    while (i < para.size()) {
      size_t j = i;
      while (j < para.size() && para[j] != u' ') ++j;
      std::u16string word = para.substr(i, j - i);
      const float wordW = GetTextExtent(word);
      const float spaceW = line.empty() ? 0.0f : GetCharAdvance(u' ');
      if (line.empty() || lineW + spaceW + wordW <= width) {
        if (!line.empty()) {
          line += u' ';
          lineW += spaceW;
        }
        if (line.empty() && wordW > width) {
          // A word wider than the line: cut it where it overflows.
          for (char16_t c : word) {
            const float a = GetCharAdvance(c);
            // The first character goes on an empty line whatever its width, so even a tiny width
            // makes progress.
            if (!line.empty() && lineW + a > width) {
              lines.push_back(line);
              emitted = true;
              line.clear();
              lineW = 0.0f;
            }
            line += c;
            lineW += a;
          }
        } else {
          line += word;
          lineW += wordW;
        }
      } else {
        // The index stays on the word, and the now empty line accepts it on the next pass, so the
        // loop cannot stall. At width 100, words of 60 and 60 with a space of 5 need 125, so the
        // second moves down.
        lines.push_back(line);
        emitted = true;
        line.clear();
        lineW = 0.0f;
        continue;  // place the word again on the new line
      }
      i = j < para.size() ? j + 1 : j;
    }
    // An empty paragraph keeps its blank line, while a trailing space that did not fit adds none.
    if (!line.empty() || !emitted) lines.push_back(line);
    // Only the lines just added get this index: two lines, then one, give 0, 0, 1.
    if (paragraphs) paragraphs->resize(lines.size(), paragraph);
    if (nl == std::u16string::npos) break;
    start = nl + 1;
    ++paragraph;
  }
  return lines;
}

CFontManager& CFontManager::Get() {
  static CFontManager m;
  return m;
}

CFontManager::CFontManager() = default;

void CFontManager::AddSearchFolder(const std::string& folder) {
  for (const std::string& f : m_searchFolders) {
    if (f == folder) return;
  }
  m_searchFolders.push_back(folder);
}

// Tries the path as given, then its bare file name in the font folder, the added folders in order
// and the system folders. The free equivalent comes last, so a real file wins over its substitute.
std::string CFontManager::ResolveFontFile(const std::string& file) const {
  if (file.empty()) return std::string();
  const std::string native = yb::ToNativePath(file);
  if (IsFile(native)) return native;
  const std::string base = std::filesystem::path(native).filename().string();
  std::vector<std::string> folders;
  if (!m_fontFolder.empty()) folders.push_back(m_fontFolder);
  folders.insert(folders.end(), m_searchFolders.begin(), m_searchFolders.end());
  folders.push_back(kLiberation);
  folders.push_back(kDejaVu);
  for (const std::string& folder : folders) {
    const std::string p = (std::filesystem::path(yb::ToNativePath(folder)) / base).string();
    if (IsFile(p)) return p;
  }
  const std::string eq = FreeEquivalent(base);
  if (IsFile(eq)) return eq;
  return std::string();
}

bool CFontManager::CreateFont(const std::string& name, const std::string& file, float pointSize) {
  const std::string path = ResolveFontFile(file);
  if (path.empty()) {
    BREL_Print(1, "GUI: font \"%s\": file \"%s\" not found\n", name.c_str(), file.c_str());
    return false;
  }
  auto font = std::make_unique<CFont>(name, path, pointSize);
  if (!font->IsValid()) {
    BREL_Print(1, "GUI: font \"%s\": \"%s\" is not a usable font file\n", name.c_str(), path.c_str());
    return false;
  }
  // Replacing a font destroys the former one, and pointers to it with it. The failures above
  // return earlier and leave an existing font of that name in place.
  m_fonts[name] = std::move(font);
  m_unusable.erase(name);
  return true;
}

void CFontManager::DestroyFont(const std::string& name) { m_fonts.erase(name); }

// The result stays owned by the manager, and is null only when the default font cannot be loaded
// either.
CFont* CFontManager::GetFont(const std::string& name) {
  if (name.empty() || name == m_defaultName) return GetDefaultFont();
  auto it = m_fonts.find(name);
  if (it != m_fonts.end()) return it->second.get();
  if (m_unusable.count(name)) return GetDefaultFont();
  // "<family>_<size>" / "<family>-<size>"
  const size_t sep = name.find_last_of("_-");
  if (sep != std::string::npos && sep + 1 < name.size()) {
    char* end = nullptr;
    const double size = std::strtod(name.c_str() + sep + 1, &end);
    // The whole tail must be a positive number: "arial_12" loads arial.ttf at 12 points, while
    // "arial-bold" goes to the default font.
    if (end && *end == '\0' && size > 0.0) {
      const std::string family = name.substr(0, sep);
      if (CreateFont(name, family + ".ttf", static_cast<float>(size))) return m_fonts[name].get();
    }
  }
  // Remembered so that repeated calls neither search the folders nor log again. The name stays
  // here until CreateFont succeeds for it or Clear runs.
  m_unusable.insert(name);
  return GetDefaultFont();
}

CFont* CFontManager::GetDefaultFont() {
  auto it = m_fonts.find(m_defaultName);
  if (it != m_fonts.end()) return it->second.get();
  auto font = std::make_unique<CFont>(m_defaultName, kDefaultFontFile, 12.0f);
  if (!font->IsValid()) return nullptr;
  CFont* f = font.get();
  m_fonts[m_defaultName] = std::move(font);
  return f;
}

// Invalidates each font pointer handed out. Folders stay, and names that failed before are tried
// again.
void CFontManager::Clear() {
  m_fonts.clear();
  m_unusable.clear();
}

}  // namespace BRELGUI
