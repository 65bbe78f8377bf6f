#include "FuzzSupport.h"

#include "Engine/app/BrelOutput.h"
#include "net/client/BrelClientHandlers.h"
#include "net/transport/NetDebug.h"
#include "net/transport/NetPacker.h"

namespace fuzz {

void Quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  BREL_SetMessageBoxCapture([](const BrelMessageBoxRecord&) { return BREL_IDOK; });
  BREL_SetPrintCapture([](int, const std::string&) {});
  BREL_SetPrintPermitLevel(1000000, 1000000);
  NetSetLineCapture([](NetLineKind, const std::string&) {});
  NetSetFatalExit([](int) {});
  static BrelClientHandlers handlers;
  SetBrelClientHandlers(&handlers);
  BrelClientMessageInit();
}

void BuildStream(const uint8_t* data, size_t size, CNetBuffer& out) {
  out.Clear();
  if (size == 0) return;
  if ((data[0] & 1) == 0) {
    out.Append(data + 1, static_cast<uint32_t>(size - 1));
    return;
  }
  // Packages: [u8 message count] then per message [u16 id][u8 length][bytes].
  static CNetPacker packer(0);
  packer.SetSendIndex(1);
  CNetBuffer messages;
  size_t at = 1;
  while (at < size) {
    messages.Clear();
    const uint8_t count = data[at++] % 8;
    for (uint8_t m = 0; m < count && at + 3 <= size; ++m) {
      const uint16_t id = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
      uint32_t len = data[at + 2];
      at += 3;
      if (len > size - at) len = static_cast<uint32_t>(size - at);
      uint8_t header[12] = {};
      header[0] = static_cast<uint8_t>(id);
      header[1] = static_cast<uint8_t>(id >> 8);
      const uint32_t msgSize = 12 + len;
      header[8] = static_cast<uint8_t>(msgSize);
      header[9] = static_cast<uint8_t>(msgSize >> 8);
      messages.Append(header, 12);
      messages.Append(data + at, len);
      at += len;
    }
    packer.PackTcp(out, messages);
  }
}

}  // namespace fuzz
