#pragma once
// The bounds-checked reader of received message bodies. Every decoder and
// every handler reads wire fields through it: a field that does not lie
// wholly inside the body, a count or length that runs past it, or a text
// without its terminator makes the read fail, the reader logs one line
// naming the message, and the caller drops the message. Nothing is ever read
// past the end of the body.
//
//   CNetBodyReader r(body, length, "BREL_S2C_NEW_MAIL");
//   uint32_t id;
//   if (!r.ReadAt(4, id)) return;          // logged and dropped
//
// Fields are little-endian. Offsets are from the start of the body.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/ByteOrder.h"

// A bounded view of received bytes: valid only as long as the bytes it
// shows (for a body, during the callback).
struct CNetBytes {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  bool Empty() const { return size == 0; }
};

// A UTF-16 text copied out of a wire field, always terminated. Fields longer
// than kMaxChars are refused.
class CNetText {
 public:
  static constexpr uint32_t kMaxChars = 1024;
  const char16_t* c_str() const { return chars_; }
  std::u16string_view view() const { return {chars_, length_}; }
  uint32_t length() const { return length_; }
  // Copies up to maxChars characters from the bytes (little-endian), cutting
  // at the first terminator; always terminates. For fixed areas of records.
  void AssignBounded(const uint8_t* bytes, uint32_t byteCount, uint32_t maxChars = kMaxChars);

 private:
  friend class CNetBodyReader;
  char16_t chars_[kMaxChars + 1] = {};
  uint32_t length_ = 0;
};

class CNetBodyReader {
 public:
  // what names the message in the log line.
  CNetBodyReader(const uint8_t* body, uint32_t length, const char* what = "message");
  explicit CNetBodyReader(CNetBytes bytes, const char* what = "record");

  template <typename T>
  bool ReadAt(uint32_t offset, T& out) {
    if (!yb::ReadFieldLE(body_, length_, offset, out)) return Fail("field past the end", offset);
    return true;
  }
  // Sequential reads from the current position.
  template <typename T>
  bool Read(T& out) {
    if (!ReadAt(pos_, out)) return false;
    pos_ += sizeof(T);
    return true;
  }
  // count bytes at offset.
  bool BytesAt(uint32_t offset, uint32_t count, CNetBytes& out);
  // Everything from offset to the end of the body (offset may equal the length).
  bool RestAt(uint32_t offset, CNetBytes& out);
  bool Bytes(uint32_t count, CNetBytes& out);  // sequential
  // A count of records of recordSize bytes each starting at offset: false
  // when they would run past the body (so a count from the wire never
  // drives an allocation or a walk beyond what was received).
  bool CheckCount(uint32_t offset, uint64_t count, uint32_t recordSize);
  // A text field of widthBytes bytes (or up to the end of the body when
  // widthBytes is 0) that must hold its terminator; copied into out.
  bool TextAt(uint32_t offset, uint32_t widthBytes, CNetText& out);

  uint32_t Position() const { return pos_; }
  void Seek(uint32_t pos) { pos_ = pos; }
  uint32_t Length() const { return length_; }
  uint32_t Remaining() const { return pos_ < length_ ? length_ - pos_ : 0; }
  const uint8_t* Data() const { return body_; }
  bool Ok() const { return ok_; }
  // Marks the body bad (logs once); returns false for use in returns.
  bool Fail(const char* why, uint32_t offset);

 private:
  const uint8_t* body_;
  uint32_t length_;
  uint32_t pos_ = 0;
  const char* what_;
  bool ok_ = true;
};
