/*
 * Keeps the quick-chat texts in a profile file as UTF-8 and falls back to the string table where
 * nothing fit is stored. Reading and writing build the same path, so what WriteAll stores is what
 * Read finds.
 */
#include "gui/community/ShortMessages.h"

#include "Platform/ProfileFile.h"
#include "Platform/TextConvert.h"
#include "gui/GuiServices.h"

namespace short_messages {

namespace {
constexpr const char* kSection = "Short Message";
}

std::string FilePath() {
  std::u16string folder = GuiServices().GetAppDataFolder();
  for (char16_t& c : folder)
    if (c == u'\\') c = u'/';
  std::u16string name = GuiServices().GetResString(0);  // "//short message.ini"
  if (name.empty()) name = u"//short message.ini";
  while (!name.empty() && name.front() == u'/') name.erase(name.begin());
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return yb::Utf16ToUtf8(folder + name);
}

std::u16string DefaultText(int key) { return GuiServices().GetResString(3700 + key); }

std::u16string Read(int key) {
  // The "\x01" default marks a missing key, so a text stored empty comes back empty instead of as
  // the default.
  const std::string value = yb::GetProfileValue(kSection, std::to_string(key), "\x01", FilePath());
  if (value == "\x01") return DefaultText(key);
  std::u16string text = yb::Utf8ToUtf16(value);
  if (text.size() > kReadLimit) text.resize(kReadLimit);
  return text;
}

std::array<std::u16string, kCount> LoadForEditing() {
  std::array<std::u16string, kCount> out;
  for (int k = 1; k <= kCount; ++k) {
    std::u16string t = Read(k);
    if (t.empty() || t.size() > kMaxLength) t = DefaultText(k);
    out[static_cast<size_t>(k - 1)] = t;
  }
  return out;
}

bool WriteAll(const std::array<std::u16string, kCount>& texts) {
  bool ok = true;
  // The write stands left of "&& ok", so one failed key does not keep the later ones from being
  // written.
  for (int k = 1; k <= kCount; ++k)
    ok = yb::WritePrivateProfileString(kSection, std::to_string(k), yb::Utf16ToUtf8(texts[static_cast<size_t>(k - 1)]),
                                       FilePath()) &&
         ok;
  return ok;
}

}  // namespace short_messages
