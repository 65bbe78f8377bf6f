#pragma once
// The engine serializer: a batch of serialisable objects in one byte stream
// (a frame's match commands travel and are stored this way).
//
// Stream format (little-endian): uint32 object count, then per object a
// uint16 byte length and that many bytes, as the object's Serialize wrote
// them. Reading checks every length against the data it is given.
#include <cstddef>
#include <cstdint>
#include <vector>

class BREL_CSerializeX;

class BREL_CSerialObject {
 public:
  virtual ~BREL_CSerialObject() = default;
  // Write the object with Write; read it back with Read. False on failure.
  virtual bool Serialize() = 0;
  virtual bool Deserialize() = 0;
  // The size of the object (for the engine's bookkeeping).
  virtual int GetSize() const = 0;

 protected:
  // Raw bytes on the stream the object is being written to or read from;
  // false outside Serialize/Deserialize or past the object's data.
  bool Write(const void* data, size_t size);
  bool Read(void* data, size_t size);

 private:
  friend class BREL_CSerializeX;
  std::vector<uint8_t>* m_out = nullptr;
  const uint8_t* m_in = nullptr;
  size_t m_inLeft = 0;
};

class BREL_CSerializeX {
 public:
  static constexpr size_t kMaxObjectBytes = 0xFFFF;

  void Reset();
  // Serializes the object now and appends it; false when it fails or
  // writes more than kMaxObjectBytes.
  bool AddSerialObject(BREL_CSerialObject* object);
  int GetObjectCount() const { return m_count; }
  // Bytes of the whole stream (count and objects).
  size_t GetSize() const;
  // Copies the stream into `buffer`; the bytes written, 0 when it does not fit.
  size_t Write(void* buffer, size_t capacity) const;

  // The number of objects in a received stream, -1 when it is malformed.
  static int CountObjects(const void* data, size_t size);
  // Reads object `index` of a received stream into `object`.
  static bool ReadObject(const void* data, size_t size, int index, BREL_CSerialObject* object);

 private:
  std::vector<uint8_t> m_body;
  int m_count = 0;
};
