/*
 * Keeps a counted list in a buffer the caller owns; the count lives in the buffer itself, so
 * another list bound to the same bytes with `keep` reads the same elements.
 */
#include "game/PackedListHolder.h"

#include <cstring>


CPackedListHolder* g_pPackedListHolder = nullptr;

CPackedListHolder::CPackedListHolder() : CSingleton<CPackedListHolder>(g_pPackedListHolder, this) {}

CPackedListHolder::~CPackedListHolder() = default;

void CPackedList::Init(uint8_t* buffer, int32_t elementSize, bool keep, size_t capacity) {
  if (capacity < 1) buffer = nullptr;
  m_pBuffer = buffer;
  // With size 0, Append refuses, Count gives 0 and Get fails.
  m_nElementSize = elementSize < 0 ? 0 : elementSize;
  m_pWrite = buffer ? buffer + 1 : nullptr;
  m_pEnd = buffer ? buffer + capacity : nullptr;
  if (buffer && !keep) buffer[0] = 0;
}

int32_t CPackedList::Append(const void* element) {
  if (!m_pBuffer || !m_pWrite || m_nElementSize == 0 || !element) return 0;
  if (m_pBuffer[0] == 0xFF) return 0;
  // With 8-byte elements and capacity 20, two appends leave 3 bytes, so a third is refused.
  if (static_cast<size_t>(m_pEnd - m_pWrite) < static_cast<size_t>(m_nElementSize)) return 0;
  std::memcpy(m_pWrite, element, static_cast<size_t>(m_nElementSize));
  m_pWrite += m_nElementSize;
  ++m_pBuffer[0];
  return static_cast<int32_t>(m_pWrite - m_pBuffer);
}

int32_t CPackedList::Count() const {
  if (!m_pBuffer || m_nElementSize == 0) return 0;
  return m_pBuffer[0];
}

bool CPackedList::Get(int32_t index, void* destination) const {
  if (!m_pBuffer || m_nElementSize == 0 || !destination) return false;
  if (index < 0 || index >= m_pBuffer[0]) return false;
  // Element 2 of 8 bytes starts at 1 + 2 * 8 = 17.
  std::memcpy(destination, m_pBuffer + 1 + static_cast<size_t>(index) * static_cast<size_t>(m_nElementSize),
              static_cast<size_t>(m_nElementSize));
  return true;
}
