#pragma once
// The nine quick-chat texts a player sends in a match with the number keys
// 1 to 9: section "Short Message", keys "1" to "9" of "short message.ini" in
// the common application-data folder, at most 12 characters each, with the
// string table's texts 3701 to 3709 as defaults.
#include <array>
#include <string>

namespace short_messages {

constexpr int kCount = 9;
constexpr size_t kMaxLength = 12;
constexpr size_t kReadLimit = 100;

std::string FilePath();
std::u16string DefaultText(int key);  // key 1 to 9
// The stored text of a key (up to 100 characters), or its default.
std::u16string Read(int key);
// Loads all nine for the edit boxes: empty or too long texts give the default.
std::array<std::u16string, kCount> LoadForEditing();
// Writes the nine texts; false when the file cannot be written.
bool WriteAll(const std::array<std::u16string, kCount>& texts);

}  // namespace short_messages
