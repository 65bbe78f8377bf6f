/*
 * Reads fields, byte ranges and text out of a received body, checking each range against the body
 * length before touching it. Failed checks end in Fail, which clears the ok flag for good and
 * returns false for the caller to pass on. Positioned reads leave the sequential position alone.
 */
#include "net/transport/NetBodyReader.h"

#include "Engine/app/BrelOutput.h"

void CNetText::AssignBounded(const uint8_t* bytes, uint32_t byteCount, uint32_t maxChars) {
  if (maxChars > kMaxChars) maxChars = kMaxChars;
  uint32_t n = 0;
  // The test on 2 * n + 1 needs both bytes of a character, so 5 bytes give at most 2 characters
  // and the odd byte is ignored.
  for (; n < maxChars && 2 * n + 1 < byteCount; ++n) {
    const char16_t c = yb::LoadLE<char16_t>(bytes + 2 * n);
    if (c == 0) break;
    chars_[n] = c;
  }
  chars_[n] = 0;
  length_ = n;
}

CNetBodyReader::CNetBodyReader(const uint8_t* body, uint32_t length, const char* what)
    : body_(body), length_(body ? length : 0), what_(what) {}

CNetBodyReader::CNetBodyReader(CNetBytes bytes, const char* what)
    : body_(bytes.data), length_(bytes.data ? bytes.size : 0), what_(what) {}

bool CNetBodyReader::Fail(const char* why, uint32_t offset) {
  // Only the first failure is logged; later ones find the flag already cleared.
  if (ok_) BREL_Print("net: %s dropped: %s at +%u (body of %u bytes)", what_, why, offset, length_);
  ok_ = false;
  return false;
}

bool CNetBodyReader::BytesAt(uint32_t offset, uint32_t count, CNetBytes& out) {
  // The offset is checked first, so the subtraction cannot wrap, as offset + count could.
  if (offset > length_ || length_ - offset < count) return Fail("bytes past the end", offset);
  out.data = count ? body_ + offset : nullptr;
  out.size = count;
  return true;
}

bool CNetBodyReader::RestAt(uint32_t offset, CNetBytes& out) {
  if (offset > length_) return Fail("data past the end", offset);
  return BytesAt(offset, length_ - offset, out);
}

bool CNetBodyReader::Bytes(uint32_t count, CNetBytes& out) {
  if (!BytesAt(pos_, count, out)) return false;
  pos_ += count;
  return true;
}

bool CNetBodyReader::CheckCount(uint32_t offset, uint64_t count, uint32_t recordSize) {
  // The product is formed in 64 bits: a 32-bit count times the record size cannot wrap to a small
  // number.
  if (offset > length_ || count * recordSize > length_ - offset) return Fail("count past the end", offset);
  return true;
}

bool CNetBodyReader::TextAt(uint32_t offset, uint32_t widthBytes, CNetText& out) {
  if (offset > length_) return Fail("text past the end", offset);
  uint32_t avail = length_ - offset;
  if (widthBytes && widthBytes < avail) avail = widthBytes;
  const uint32_t chars = avail / 2;
  for (uint32_t i = 0; i < chars; ++i) {
    const char16_t c = yb::LoadLE<char16_t>(body_ + offset + 2 * i);
    if (c == 0) {
      out.length_ = i;
      out.chars_[i] = 0;
      return true;
    }
    // The terminator test comes first, so a text of exactly 1024 characters passes and a 1025th is
    // refused.
    if (i >= CNetText::kMaxChars) return Fail("text too long", offset);
    out.chars_[i] = c;
  }
  out.length_ = 0;
  out.chars_[0] = 0;
  return Fail("text without terminator", offset);
}
