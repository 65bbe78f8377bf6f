#include "net/transport/NetPacker.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/PlatformPath.h"
#include "net/transport/MessageEmit.h"
#include "net/transport/NetDebug.h"
#include "net/transport/NetMessage.h"
#include "net/transport/SockAddr.h"

namespace {

// The scramble words, indexed by the key byte of a package. Every peer (the
// servers and the other clients) must hold the same table. The values are
// this project's own: the low 32 bits of the first 256 outputs of SplitMix64
// seeded with the eight bytes "Yardball" (0x5961726462616C6C). They are
// fixed here, not computed at run time, because they are part of the wire
// format.
constexpr uint32_t kScrambleTable[256] = {
    0xFBA3B117, 0xFCBD519C, 0x8B3B78F5, 0x45248492, 0x5843FD3B, 0x6AA14CB0, 0xEF30EA01, 0x3BA650C7,
    0x529B6632, 0x7332E839, 0x28CECDD5, 0x912AFACE, 0x4147A6C5, 0x0B33ED3A, 0xE4C69775, 0x83253A89,
    0x0DC80661, 0x5BF860FA, 0x401A219A, 0xC5651B0F, 0x814FDD3C, 0xDC2EAE08, 0x1C9C37A0, 0xD58BFB90,
    0x9CB55839, 0x687F22C5, 0x18CB9CC2, 0x5D2914C1, 0x33710268, 0x5F080713, 0x20D61134, 0xF3D3D21C,
    0xDBBF73DB, 0x42451BBF, 0xCDB7EE5F, 0xEFA0204D, 0xE9F8355A, 0x2B384F12, 0x56D3B433, 0x728553CC,
    0x1C2BD374, 0xEED8B197, 0x3D5656F2, 0xBE921794, 0x612C22E6, 0x61836490, 0x6202107B, 0xBE18C24E,
    0x1D2438D5, 0xAA8A4315, 0x3DF36E6E, 0xBA9B81A5, 0x5C040652, 0xAA050E6C, 0x6FDB530E, 0xBD7A89EA,
    0x26D27A24, 0x6366B067, 0x28AB493E, 0x78EAE4FC, 0x2FB823E7, 0x76BDA7AA, 0xC515F5D4, 0xCCEA9516,
    0x988D75E3, 0x106783F0, 0xDB6E947B, 0x68CD9366, 0xC3E9B725, 0xF141EB87, 0x3421CAF8, 0xF3F10EA3,
    0x6B38AD65, 0x7569CD04, 0x1EF9ADFE, 0x1FF2ABD6, 0xA8F7AC9E, 0x0A24EF22, 0xA1EAB3EB, 0x0D0D18E6,
    0xCB07B710, 0xDA5C5F70, 0x9F387E4E, 0xC0FB9029, 0x537BFAD0, 0xC09337D2, 0xB2AF14D9, 0x07632EFD,
    0xC55A58D7, 0xE24223DA, 0x56D8C999, 0x599C2930, 0x5322C01F, 0x22727FF1, 0x298458B2, 0x48E44BAD,
    0xF7C46DFE, 0x250B30DC, 0x16332C00, 0x5E1364AE, 0xC44C4A6D, 0x9F2136ED, 0xBE0E6B2C, 0x55A0BC3F,
    0xE5EF0E8C, 0xC062CCDB, 0x136A8A67, 0xE0475CA6, 0x32A8E514, 0x64E4FD5E, 0x5AA4A149, 0x3492AADC,
    0xD6295809, 0x8AE59E04, 0x3ADA5138, 0x55B22EAE, 0xB4A021A5, 0xB14A9738, 0x7DD2E832, 0x5EF2A095,
    0x9B831B0C, 0x12A66F23, 0x57C14D19, 0xD2E29D41, 0xCD35CEF5, 0x6EA16B98, 0x2C851B8D, 0x762C7FBB,
    0x46B625FA, 0x6AE1A5F6, 0x8C8A265E, 0xAC6509D5, 0xE492E475, 0x262C3D89, 0x83295F12, 0x55098E4A,
    0xB1F94291, 0x7BFB2377, 0x2A6C5A30, 0x99E80F6A, 0x32C625ED, 0xCE26878E, 0xAB9DC26D, 0x64F66B51,
    0x7B6327E2, 0xB2EB6FAF, 0xB6B2D454, 0x8897D8C0, 0xC6CFD7A6, 0x9FD0F0E6, 0x1519E00F, 0x28984C68,
    0x3E4C84A9, 0x584EF1FC, 0xA56CBC2F, 0x7D39246C, 0x9A1BB6EA, 0xE5D36D9C, 0x32971E6F, 0xFA749728,
    0x78513A75, 0xB0E215B2, 0xDD719307, 0x2B57CD8B, 0x2387B6FE, 0x6C619751, 0x7EFBF755, 0x0D47256A,
    0x0899DABB, 0xE4567760, 0xAC8286AB, 0x864B80E1, 0xD7B22026, 0x1B94518E, 0x0AE193C6, 0x3208AE95,
    0x938BF251, 0x88F4F98D, 0xCFF35605, 0xABE620B2, 0x95BAAB2A, 0xEAD43535, 0x86481ABF, 0xB770E894,
    0xF4289F19, 0xB81B9780, 0x79E622C1, 0x9D2550AF, 0xDD2DB426, 0x969EC313, 0xFE03E4C0, 0x3D93147C,
    0x13E119BD, 0xD99FB2D3, 0x76F4D296, 0x81B1058B, 0x1D2ED7D2, 0xF042D4C8, 0x617287C8, 0xF9BA0A76,
    0x129B68D2, 0x15E94D94, 0x3CC0D175, 0x616F4093, 0x82CA3ADB, 0x3170CA98, 0xD49519C4, 0x7AC5F0D3,
    0xBB3539D4, 0x153CECF4, 0x10DB3B35, 0x2B759502, 0x4378A3AF, 0xEF871ECB, 0xA2353F3C, 0x76DBC01C,
    0x4C4CE69A, 0xBF5E67A3, 0xFEEBC387, 0x0D861622, 0x224C6CC5, 0x4EB9DCD8, 0x7AE95FD6, 0x2E77D830,
    0xA56F1CEC, 0xDEEEB024, 0x01DBBDE8, 0x04F99FFD, 0x50D3ADE7, 0xB36590F3, 0x0689FB36, 0x5D16E92F,
    0x2BED4CC9, 0xBC798AA3, 0x81AB26A9, 0x0060038B, 0xD4E49F00, 0x3FFAC470, 0x5045B099, 0x7D5A4C7B,
    0x06514E56, 0x8305A807, 0xF1C67198, 0xBD5CC669, 0x04C9769F, 0xE150AC7F, 0x3998E444, 0xF1FDADED,
    0xED248491, 0x4614F0C5, 0x90438492, 0xB78C0AAD, 0x41FA2C3B, 0x8CC00303, 0x2FFA4627, 0x86DAF749,
};

// The two fixed decompression areas of the unpacker (compressed copy and
// output), and a third for NetInflate so that a callback that inflates a
// stream of its own does not overwrite the message it is reading.
struct InflateArea {
  z_stream stream{};
  bool ready = false;
  uint8_t output[kNetInflateCapacity];

  // One persistent stream, reset per message: after the first message no
  // inflate allocates again.
  bool Inflate(const uint8_t* src, uint32_t srcLen, uint32_t& outLen) {
    if (!ready) {
      if (inflateInit(&stream) != Z_OK) return false;
      ready = true;
    } else if (inflateReset(&stream) != Z_OK) {
      return false;
    }
    stream.next_in = const_cast<Bytef*>(src);
    stream.avail_in = srcLen;
    stream.next_out = output;
    stream.avail_out = kNetInflateCapacity;
    const int rc = inflate(&stream, Z_FINISH);
    outLen = static_cast<uint32_t>(stream.total_out);
    return rc == Z_STREAM_END;
  }
  ~InflateArea() {
    if (ready) inflateEnd(&stream);
  }
};

uint8_t g_compressedCopy[kNetInflateCapacity];
InflateArea g_unpackArea;
InflateArea g_userArea;

void WritePackErrorFile(uint32_t queueLength) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::snprintf(name, sizeof name, ".\\PackLogError_%d_%d_%d.txt", local.tm_hour, local.tm_min, local.tm_sec);
  FILE* f = std::fopen(yb::ToNativePath(name).c_str(), "w+");
  if (!f) return;
  std::fprintf(f, "data.GetSize() = %d \n", static_cast<int>(queueLength));
  std::fclose(f);
}

// Steps shared by both transports: mode, index, size, unscramble, checksum.
// Returns the package size, or 0 with the result set.
uint32_t CheckPackage(CNetBufferCursor& cursor, int& result, bool tcp, uint16_t& expected) {
  const uint32_t remaining = cursor.Remaining();
  if (remaining < kNetPackageHeaderSize) {
    result = RESULT_MODIFY;
    return 0;
  }
  uint8_t* pkg = cursor.At();
  if (pkg[4] != kNetModeSecure) {
    result = RESULT_UNKNOW_PACKAGE;
    return 0;
  }
  const uint16_t index = yb::LoadLE<uint16_t>(pkg + 6);
  if (tcp && index != expected) {
    NetStdoutLine("RESULT_INDEXERROR: index = " + std::to_string(index) + "  OldIndex = " + std::to_string(expected));
    result = RESULT_INDEXERROR;
    return 0;
  }
  // The index is used up before the checksum is tested.
  expected = static_cast<uint16_t>(expected + 1);
  const uint32_t size = yb::LoadLE<uint32_t>(pkg);
  if (size < kNetPackageOverhead || size > remaining || size > kNetMaxReceivePackageSize) {
    result = RESULT_MODIFY;
    return 0;
  }
  ScramblePackage(pkg + kNetPackageHeaderSize, size - kNetPackageOverhead, pkg[5]);
  if (PackageChecksum(pkg, size - 4) != yb::LoadLE<uint32_t>(pkg + size - 4)) {
    result = RESULT_MODIFY;
    return 0;
  }
  return size;
}

// Checks the package at the cursor, then walks its messages: find(id, size)
// gives a message's callback (null: an unknown id), deliver(callback,
// message, size) hands it on (false: a broken message). On success the
// cursor moves behind the package.
template <typename Find, typename Deliver>
bool UnpackMessages(CNetBufferCursor& cursor, int& result, bool tcp, uint16_t& expected, uint32_t& delivered,
                    Find find, Deliver deliver) {
  const uint32_t size = CheckPackage(cursor, result, tcp, expected);
  if (!size) return false;
  result = RESULT_SUCCESS;
  const uint8_t* body = cursor.At() + kNetPackageHeaderSize;
  const uint32_t bodyLen = size - kNetPackageOverhead;
  uint32_t pos = 0;
  while (pos < bodyLen) {
    const uint8_t* msg = body + pos;
    const uint32_t left = bodyLen - pos;
    if (left < kNetMessageHeaderSize) {
      result = RESULT_MODIFY;
      return false;
    }
    const uint16_t id = yb::LoadLE<uint16_t>(msg);
    const uint32_t msgSize = yb::LoadLE<uint32_t>(msg + 8);
    const auto cb = find(id, msgSize);
    if (!cb) {
      result = RESULT_UNKNOW_MESSAGE;
      return false;
    }
    if (msgSize < kNetMessageHeaderSize || msgSize > left || msgSize > kNetMaxMessageSize ||
        !deliver(cb, msg, msgSize)) {
      result = RESULT_MODIFY;
      return false;
    }
    ++delivered;
    pos += msgSize;
  }
  cursor.position += size;
  return true;
}

}  // namespace

const char* NetResultName(int result) {
  switch (result) {
    case RESULT_SUCCESS: return "RESULT_SUCCESS";
    case RESULT_UNKNOW_PACKAGE: return "RESULT_UNKNOW_PACKAGE";
    case RESULT_UNKNOW_MESSAGE: return "RESULT_UNKNOW_MESSAGE";
    case RESULT_MODIFY: return "RESULT_MODIFY";
    case RESULT_INDEXERROR: return "RESULT_INDEXERROR";
    case RESULT_EXCEPTION_MESSAGE: return "RESULT_EXCEPTION_MESSAGE";
    default: return "RESULT_UNKNOWN";
  }
}

uint32_t PackageChecksum(const void* data, uint32_t length) {
  if (length == 0) return 0;
  // zlib's crc32 runs from a register of all ones and complements the
  // result; fed the complement of 0 and complemented back, it is the plain
  // register form that starts at 0.
  return static_cast<uint32_t>(crc32_z(0xFFFFFFFFul, static_cast<const Bytef*>(data), length)) ^ 0xFFFFFFFFu;
}

uint32_t NetScrambleWord(uint8_t key) { return kScrambleTable[key]; }

namespace {
// `length` bytes from `src` to `dst` (the same place or apart), every whole
// word XORed with the key's word, the bytes past the last one as they are.
// Two words at a time (eight little-endian bytes hold them in order), in
// runs of four that the compiler turns into vector instructions.
void ScrambleInto(uint8_t* dst, const uint8_t* src, uint32_t length, uint8_t key) {
  const uint32_t word = kScrambleTable[key];
  const uint64_t pair = static_cast<uint64_t>(word) << 32 | word;
  uint32_t left = length / 4 * 4;
  for (; left >= 32; left -= 32, src += 32, dst += 32)
    for (int k = 0; k < 32; k += 8) yb::StoreLE<uint64_t>(dst + k, yb::LoadLE<uint64_t>(src + k) ^ pair);
  for (; left >= 8; left -= 8, src += 8, dst += 8) yb::StoreLE<uint64_t>(dst, yb::LoadLE<uint64_t>(src) ^ pair);
  if (left >= 4) {
    yb::StoreLE<uint32_t>(dst, yb::LoadLE<uint32_t>(src) ^ word);
    src += 4;
    dst += 4;
  }
  if (dst != src) std::memcpy(dst, src, length % 4);
}
}  // namespace

void ScramblePackage(void* data, uint32_t length, uint8_t key) {
  ScrambleInto(static_cast<uint8_t*>(data), static_cast<const uint8_t*>(data), length, key);
}

CNetPacker::CNetPacker() : key_(static_cast<uint8_t>(std::rand() % 255)) {}

CNetPacker::CNetPacker(uint8_t startKey) : key_(startKey) {}

void CNetPacker::ResetIndices() {
  sendIndex_ = 1;
  expectedIndex_ = 1;
}

void CNetPacker::PackTcp(CNetBuffer& output, const CNetBuffer& queue) { Pack(output, queue.Data(), queue.Size()); }

void CNetPacker::Pack(CNetBuffer& output, const uint8_t* messages, uint32_t length) {
  try {
    PackSecure(output, messages, length);
  } catch (const std::exception&) {
    WritePackErrorFile(length);
    output.Clear();
    PackErrorNotice(output);
  }
}

void CNetPacker::PackSecure(CNetBuffer& output, const uint8_t* messages, uint32_t length) {
  if (length > UINT32_MAX - kNetPackageOverhead) throw std::bad_alloc();
  const uint32_t size = length + kNetPackageOverhead;
  uint8_t* pkg = output.Extend(size);
  const uint8_t key = static_cast<uint8_t>(key_ + 1);
  yb::StoreLE<uint32_t>(pkg, size);
  pkg[4] = kNetModeSecure;
  pkg[5] = key;
  yb::StoreLE<uint16_t>(pkg + 6, sendIndex_);
  // The checksum runs over the header and the clear messages where they
  // lie; the body is copied and scrambled in one pass.
  uint32_t crc = static_cast<uint32_t>(crc32_z(0xFFFFFFFFul, pkg, kNetPackageHeaderSize));
  if (length) crc = static_cast<uint32_t>(crc32_z(crc, messages, length));
  yb::StoreLE<uint32_t>(pkg + size - 4, crc ^ 0xFFFFFFFFu);
  if (length) ScrambleInto(pkg + kNetPackageHeaderSize, messages, length, key);
  output.SetSize(output.Size() + size);
  key_ = key;
  sendIndex_ = static_cast<uint16_t>(sendIndex_ + 1);
}

void CNetPacker::PackErrorNotice(CNetBuffer& output) {
  uint8_t notice[kNetPackageOverhead];
  key_ = static_cast<uint8_t>(key_ + 1);
  yb::StoreLE<uint32_t>(notice, kNetPackageOverhead);
  notice[4] = kNetModeErrorNotice;
  notice[5] = key_;
  yb::StoreLE<uint16_t>(notice + 6, sendIndex_);
  yb::StoreLE<uint32_t>(notice + 8, PackageChecksum(notice, 8));
  try {
    output.Append(notice, sizeof notice);
  } catch (const std::exception&) {
  }
  sendIndex_ = static_cast<uint16_t>(sendIndex_ + 1);
}

bool CNetPacker::IsIncomplete(const CNetBufferCursor& cursor) const {
  const uint32_t remaining = cursor.Remaining();
  if (remaining < 4) return true;
  return yb::LoadLE<uint32_t>(cursor.At()) > remaining;
}

bool UnpackTcp(CNetPacker& packer, CNetBufferCursor& cursor, int& result, CNetSocketLink* link) {
  const CNetCallbackTables& tables = CNetCallbackTables::Instance();
  auto find = [&](uint16_t id, uint32_t msgSize) {
    TcpRecvCallback cb = tables.Tcp(id);
    if (!cb) {
      NetStdoutLine("Msg_head->m_messageID = " + std::to_string(id));
      char text[96];
      std::snprintf(text, sizeof text, "MessageID = %d, MessageSize = %d,", id, static_cast<int>(msgSize));
      BREL_ShowMessageBox(text, "BrelNet Client ERROR", BREL_MB_OK);
    }
    return cb;
  };
  auto deliver = [&](TcpRecvCallback cb, const uint8_t* msg, uint32_t msgSize) {
    const uint16_t flags = yb::LoadLE<uint16_t>(msg + 2);
    if (flags != kNetMessageCompressed) {
      cb(msg + kNetMessageHeaderSize, msgSize - kNetMessageHeaderSize, link, msg, msgSize);
      return true;
    }
    const uint16_t compressed = yb::LoadLE<uint16_t>(msg + 4);
    const uint16_t uncompressed = yb::LoadLE<uint16_t>(msg + 6);
    if (compressed > msgSize - kNetMessageHeaderSize) return false;
    std::memcpy(g_compressedCopy, msg + kNetMessageHeaderSize, compressed);
    uint32_t got = 0;
    // A stream that does not inflate, or inflates to another length than
    // the header says, is refused rather than handed on as zeros.
    if (!g_unpackArea.Inflate(g_compressedCopy, compressed, got) || got != uncompressed) return false;
    cb(g_unpackArea.output, uncompressed, link, msg, msgSize);
    return true;
  };
  return UnpackMessages(cursor, result, true, packer.expectedIndex_, packer.delivered_, find, deliver);
}

bool UnpackUdp(CNetPacker& packer, CNetBufferCursor& cursor, int& result, CNetUdpLink* link, const CSockAddr& source) {
  const CNetCallbackTables& tables = CNetCallbackTables::Instance();
  auto find = [&](uint16_t id, uint32_t) { return tables.Udp(id); };
  auto deliver = [&](UdpRecvCallback cb, const uint8_t* msg, uint32_t msgSize) {
    cb(msg + kNetMessageHeaderSize, msgSize - kNetMessageHeaderSize, link, source, msg, msgSize);
    return true;
  };
  return UnpackMessages(cursor, result, false, packer.expectedIndex_, packer.delivered_, find, deliver);
}

const uint8_t* NetInflate(const uint8_t* stream, uint32_t length, uint32_t& outLength) {
  outLength = 0;
  uint32_t got = 0;
  if (!g_userArea.Inflate(stream, length, got)) return nullptr;
  outLength = got;
  return g_userArea.output;
}
