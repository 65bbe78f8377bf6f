// Resource-only libraries: the bytes are the string table's text; texts
// are read back with every small buffer size in both forms.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/ResourceLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  yb::ResourceLibrary lib;
  lib.LoadText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  // Exact-size buffers, so a write past the end is caught.
  const int bufferSize = data[0] % 40;
  std::vector<char16_t> wide(static_cast<size_t>(bufferSize) + 1);
  std::vector<char> narrow(static_cast<size_t>(bufferSize) + 1);
  for (uint32_t id : {0u, 1u, 2u, 10u, 100u, 103u, 216u, 65535u}) {
    lib.LoadStringW(id, bufferSize ? wide.data() : nullptr, bufferSize);
    lib.LoadStringA(id, bufferSize ? narrow.data() : nullptr, bufferSize);
    lib.LoadStringW(id, wide.data(), static_cast<int>(wide.size()));
    lib.LoadStringA(id, narrow.data(), static_cast<int>(narrow.size()));
  }
  return 0;
}
