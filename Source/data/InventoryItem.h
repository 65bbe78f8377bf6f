#pragma once
// One object a character owns: the 144-byte item block exactly as the
// server sends it, and the ordered set of its 16-bit attribute values.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "Platform/ByteOrder.h"

struct SInventoryItem {
  static constexpr size_t kBlockSize = 144;
  static constexpr size_t kContentsOffset = 37;
  static constexpr size_t kContentsSize = 100;

  uint8_t m_aBlock[kBlockSize] = {};
  std::set<uint16_t> m_setAttributes;
  static_assert(kContentsOffset + kContentsSize == 137, "the contents end where the attribute count begins");

  SInventoryItem() = default;
  // From a message's item block and the attribute values that follow it.
  SInventoryItem(const uint8_t* block, const uint16_t* attributes, size_t attributeCount) {
    if (block) std::memcpy(m_aBlock, block, kBlockSize);
    for (size_t i = 0; attributes && i < attributeCount; ++i) m_setAttributes.insert(attributes[i]);
  }
  void CopyFrom(const SInventoryItem& other) {
    if (this == &other) return;
    std::memcpy(m_aBlock, other.m_aBlock, kBlockSize);
    m_setAttributes = other.m_setAttributes;
  }

  uint32_t GetObjectId() const { return yb::LoadLE<uint32_t>(m_aBlock + 0); }
  uint32_t GetItemId() const { return yb::LoadLE<uint32_t>(m_aBlock + 4); }
  int16_t GetCount() const { return yb::LoadLE<int16_t>(m_aBlock + 12); }
  uint8_t GetBag() const { return m_aBlock[14]; }
  char GetKindLetter() const { return static_cast<char>(m_aBlock[15]); }
  uint16_t GetPosition() const { return yb::LoadLE<uint16_t>(m_aBlock + 20); }
  uint16_t GetDays() const { return yb::LoadLE<uint16_t>(m_aBlock + 22); }
  bool IsPackage() const { return GetKindLetter() == 'd' || GetKindLetter() == 'e'; }
  // The contents text, never read past its 100 bytes.
  std::string GetContents() const {
    const char* p = reinterpret_cast<const char*>(m_aBlock + kContentsOffset);
    return std::string(p, strnlen(p, kContentsSize));
  }

  void SetObjectId(uint32_t v) { yb::StoreLE<uint32_t>(m_aBlock + 0, v); }
  void SetItemId(uint32_t v) { yb::StoreLE<uint32_t>(m_aBlock + 4, v); }
  void SetCount(int16_t v) { yb::StoreLE<int16_t>(m_aBlock + 12, v); }
  void SetBag(uint8_t v) { m_aBlock[14] = v; }
  void SetKindLetter(char v) { m_aBlock[15] = static_cast<uint8_t>(v); }
  void SetPosition(uint16_t v) { yb::StoreLE<uint16_t>(m_aBlock + 20, v); }
  // Cut to 99 bytes and a terminator.
  void SetContents(const std::string& text) {
    std::memset(m_aBlock + kContentsOffset, 0, kContentsSize);
    std::memcpy(m_aBlock + kContentsOffset, text.data(), text.size() < kContentsSize ? text.size() : kContentsSize - 1);
  }
};
