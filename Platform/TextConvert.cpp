/*
 * Converts by way of single code points: each converter decodes one character, checks it, and
 * appends it through PutUtf8 or PutUtf16. WideToUtf8 and Utf8ToWide wrap these converters for
 * terminated text and copy the result into a static buffer. They treat excess length differently:
 * the first shortens the text, the second refuses it.
 */
#include "Platform/TextConvert.h"

#include <cstdint>

namespace yb {

namespace {
// Expects a code point no higher than 0x10FFFF, which both decoders ensure. U+20AC, for example,
// takes the three-byte branch and becomes E2 82 AC.
void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void PutUtf16(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    // Splits the remaining 20 bits into two halves of ten: U+1F600 leaves 0xF600, which gives D83D
    // and DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}
}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
        ++i;
      } else {
        // Replaces just this unpaired unit; the unit after it is decoded on its own in the next
        // round.
        c = 0xFFFD;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    PutUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  while (i < n) {
    uint8_t b = byte(i);
    uint32_t cp;
    size_t len;
    if (b < 0x80) { cp = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
    else { PutUtf16(out, 0xFFFD); ++i; continue; }
    // The sequence would run past the end of the text, so the lead byte alone is replaced and the
    // bytes after it are looked at again.
    if (i + len > n) { PutUtf16(out, 0xFFFD); ++i; continue; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      uint8_t c = byte(i + k);
      if ((c & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (c & 0x3F);
    }
    static const uint32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum per length rejects overlong forms: C0 80 decodes to 0, below the 0x80 required
    // of two bytes. Surrogates and values above 0x10FFFF are refused as well.
    if (!ok || cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      PutUtf16(out, 0xFFFD);
      // Moves on by one byte, not by len, so a valid character right after a broken lead byte
      // survives.
      ++i;
      continue;
    }
    PutUtf16(out, cp);
    i += len;
  }
  return out;
}

}  // namespace yb

namespace yb {

const char* WideToUtf8(const char16_t* text) {
  static char buffer[kUtf8BufferSize];
  buffer[0] = 0;
  if (!text) return buffer;
  size_t n = 0;
  while (text[n]) ++n;
  std::string s = Utf16ToUtf8(std::u16string_view(text, n));
  size_t len = s.size();
  if (len > kUtf8BufferSize - 1) {
    // s[len] is the first byte left out. If it is a continuation byte, the cut falls inside a
    // character and moves back to its lead byte: a three-byte character starting at 1022 is
    // dropped whole.
    len = kUtf8BufferSize - 1;
    while (len > 0 && (static_cast<unsigned char>(s[len]) & 0xC0) == 0x80) --len;
  }
  s.copy(buffer, len);
  buffer[len] = 0;
  return buffer;
}

const char16_t* Utf8ToWide(const char* text) {
  static char16_t buffer[kWideBufferSize];
  buffer[0] = 0;
  if (!text) return nullptr;
  std::u16string w = Utf8ToUtf16(text);
  // The buffer was already emptied above, so a refusal also wipes the previous result.
  if (w.size() > kWideBufferSize - 1) return nullptr;
  w.copy(buffer, w.size());
  buffer[w.size()] = 0;
  return buffer;
}

}  // namespace yb
