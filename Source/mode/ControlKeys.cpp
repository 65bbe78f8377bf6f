/*
 * Turns keyboard codes into key cap labels and builds the run, kick and pass texts from them.
 * CurrentControlKeys chooses the map, ReadControlKeys sorts its direction keys into sets, and
 * Joined merges the resulting words. Only the run text follows the bindings; kick and pass come
 * from COwnControl's fixed arrays. Nothing is cached, so a changed binding shows at the next call.
 */
#include "mode/ControlKeys.h"

#include <algorithm>

#include "mode/OwnControl.h"
#include "net/lockstep/InputMap.h"

namespace {

// The letter rows of the keyboard codes: 16..25, 30..38, 44..50.
constexpr const char* kRowQ = "QWERTYUIOP";
constexpr const char* kRowA = "ASDFGHJKL";
constexpr const char* kRowZ = "ZXCVBNM";

// Each name once (both Alt keys read "Alt"), in their order.
std::u16string Joined(const std::vector<std::u16string>& names) {
  std::vector<std::u16string> seen;
  std::u16string s;
  for (const std::u16string& n : names) {
    // A code without a label arrives as an empty name; dropping it keeps a stray " / " out of the
    // text.
    if (n.empty() || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
    seen.push_back(n);
    if (!s.empty()) s += u" / ";
    s += n;
  }
  return s;
}

template <size_t N>
std::u16string Names(const uint32_t (&codes)[N]) {
  std::vector<std::u16string> names;
  for (uint32_t c : codes) names.push_back(KeyCapName(c));
  return Joined(names);
}

}  // namespace

std::u16string KeyCapName(uint32_t code) {
  const auto letter = [](char c) { return std::u16string(1, static_cast<char16_t>(c)); };
  // Each range is exactly as long as its row string (10, 9 and 7 letters), so the index stays
  // inside it: code 17 gives kRowQ[1], "W".
  if (code >= 16 && code <= 25) return letter(kRowQ[code - 16]);
  if (code >= 30 && code <= 38) return letter(kRowA[code - 30]);
  if (code >= 44 && code <= 50) return letter(kRowZ[code - 44]);
  if (code >= kScanDigit1 && code <= kScanDigit1 + 8) return letter(static_cast<char>('1' + (code - kScanDigit1)));
  switch (code) {
    case kScanSpace: return u"Space";
    case kScanLeftAlt:
    case kScanRightAlt: return u"Alt";
    case 29:
    case 157: return u"Ctrl";
    case 15: return u"Tab";
    case 28: return u"Enter";
    case kScanArrowUp: return u"Up";
    case kScanArrowDown: return u"Down";
    case kScanArrowLeft: return u"Left";
    case kScanArrowRight: return u"Right";
    default: return std::u16string();
  }
}

SControlKeys ReadControlKeys(const CInputMap& map) {
  SControlKeys keys;
  // The n-th keyboard key of each direction makes one set (up, left, down,
  // right); the arrows read as one word, letters as one word ("WASD").
  const uint32_t dirs[4] = {CInputMap::kKeyUp, CInputMap::kKeyLeft, CInputMap::kKeyDown, CInputMap::kKeyRight};
  std::vector<std::vector<uint32_t>> perDir(4);
  for (int d = 0; d < 4; ++d) {
    const auto it = map.Bindings().find(dirs[d]);
    if (it == map.Bindings().end()) continue;
    for (const SKeyBinding& b : it->second)
      if (b.device == CInputMap::kDeviceKeyboard) perDir[d].push_back(b.inputCode);
  }
  std::vector<std::u16string> words;
  size_t sets = 0;
  // The longest list sets the count, so a surplus key of one direction is still named, in a set
  // whose other codes are 0.
  for (const auto& v : perDir) sets = std::max(sets, v.size());
  for (size_t i = 0; i < sets; ++i) {
    uint32_t set[4] = {};
    bool whole = true;
    for (int d = 0; d < 4; ++d) {
      whole = whole && i < perDir[d].size();
      set[d] = i < perDir[d].size() ? perDir[d][i] : 0;
    }
    std::u16string word;
    // The comparison relies on the order of dirs; an incomplete set is spelled out key by key
    // instead.
    if (whole && set[0] == kScanArrowUp && set[1] == kScanArrowLeft && set[2] == kScanArrowDown &&
        set[3] == kScanArrowRight) {
      word = u"Arrows";
    } else {
      // Single letters run together, any other name stands alone.
      bool letters = true;
      // An empty name passes as a letter, so a gap forces no spaces: W, A, S, D gives "WASD", but
      // Up, A, S, D gives "Up A S D".
      for (uint32_t c : set) letters = letters && KeyCapName(c).size() <= 1;
      for (uint32_t c : set) {
        const std::u16string n = KeyCapName(c);
        if (n.empty()) continue;
        if (!letters && !word.empty()) word += u' ';
        word += n;
      }
    }
    words.push_back(word);
  }
  keys.run = Joined(words);
  keys.kick = Names(COwnControl::kKickKeys);
  keys.pass = Names(COwnControl::kPassKeys);
  return keys;
}

SControlKeys CurrentControlKeys(const CInputMap* map) {
  // A map bound for the joystick alone has no run keys to name.
  if (map != nullptr) {
    SControlKeys keys = ReadControlKeys(*map);
    // The run text is also empty when none of the bound direction keys has a label.
    if (!keys.run.empty()) return keys;
  }
  const CInputMap fresh(0);
  return ReadControlKeys(fresh);
}
