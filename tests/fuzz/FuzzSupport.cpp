/*
 * Lets a harness run many inputs in one process. Output and fatal exits are stubbed once, readers
 * of files get their bytes through a scratch folder, and stream readers get them raw or packed as
 * messages. What lasts between inputs lives in function statics, set up on first use.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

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
  // Static because only its address is handed over, and it must outlive this call.
  static BrelClientHandlers handlers;
  SetBrelClientHandlers(&handlers);
  BrelClientMessageInit();
}

const std::string& ScratchDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/yb_fuzz_XXXXXX";
    // mkdtemp writes the chosen name into `tmpl` itself; if it fails, the shared /tmp is used.
    std::string d = mkdtemp(tmpl) ? tmpl : "/tmp";
    static std::string kept;
    kept = d;
    // An atexit function cannot capture, so the path is kept in a static. That static is built
    // before the registration and so is destroyed only after the function has run.
    std::atexit([] {
      std::error_code ec;
      // The fallback folder is not ours, so it must not be removed.
      if (kept != "/tmp") std::filesystem::remove_all(kept, ec);
    });
    return d;
  }();
  return dir;
}

namespace {
// The readers take backslashes as folder separators.
std::string Slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}
}  // namespace

void RemoveFile(const std::string& path) { std::remove(Slashed(path).c_str()); }

bool WriteFile(const std::string& systemPath, const uint8_t* data, size_t size) {
  const std::string path = Slashed(systemPath);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose runs first so that the file is closed even after a short write; it also reports errors
  // of buffered data.
  return std::fclose(f) == 0 && ok;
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
  // The packer outlives the input, so its index is reset to make the same bytes give the same
  // packages each time.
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
      // A length beyond the input is cut: 200 with 5 bytes left becomes 5.
      if (len > size - at) len = static_cast<uint32_t>(size - at);
      uint8_t header[12] = {};
      header[0] = static_cast<uint8_t>(id);
      header[1] = static_cast<uint8_t>(id >> 8);
      // At most 12 + 255 = 267, which is 0x10B, so the two size bytes 0x0B and 0x01 are enough.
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
