/*
 * GetMachineId runs the whole chain: adapter address, 16-byte block, Base64 text, then a copy into
 * a static buffer that the next call overwrites. Nothing is cached, so each call lists the
 * interfaces again. Outside Linux no address is read, and the text is that of an all-zero block.
 */
#include "common/MachineId.h"

#include <cstdio>
#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#if defined(__linux__)
#include <linux/if_packet.h>
#endif

std::optional<std::array<std::uint8_t, 6>> ReadFirstAdapterAddress() {
  std::optional<std::array<std::uint8_t, 6>> result;
#if defined(__linux__)
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    // An interface can be listed without an address, and only the packet family entries carry the
    // hardware address.
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
    if (it->ifa_flags & IFF_LOOPBACK) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    if (ll->sll_halen != 6) continue;
    std::array<std::uint8_t, 6> a{};
    std::memcpy(a.data(), ll->sll_addr, 6);
    result = a;
    // Leaves the loop rather than the function, so the list is still freed below.
    break;
  }
  freeifaddrs(list);
#endif
  return result;
}

std::array<std::uint8_t, 16> MachineIdBlock(const std::optional<std::array<std::uint8_t, 6>>& address) {
  std::array<std::uint8_t, 16> block{};
  if (address) {
    // Twelve digits and the terminator; only the digits are copied, so the block's last four bytes
    // stay zero.
    char text[13];
    const auto& a = *address;
    std::snprintf(text, sizeof text, "%02hx%02hx%02hx%02hx%02hx%02hx", static_cast<unsigned short>(a[0]),
                  static_cast<unsigned short>(a[1]), static_cast<unsigned short>(a[2]),
                  static_cast<unsigned short>(a[3]), static_cast<unsigned short>(a[4]),
                  static_cast<unsigned short>(a[5]));
    std::memcpy(block.data(), text, 12);
  }
  return block;
}

std::string Base64Encode(const std::uint8_t* data, std::size_t size) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for each started group of three bytes: 16 bytes make 6 groups and 24
  // characters.
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t b0 = data[i];
    const std::uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
    const std::uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
    const std::uint32_t v = (b0 << 16) | (b1 << 8) | b2;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    // Missing bytes of the last group become padding: 16 bytes leave one over, so the text ends in
    // two equal signs.
    out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < size ? kAlphabet[v & 63] : '=';
  }
  return out;
}

const char* GetMachineId(int* length) {
  static char buffer[256];
  std::memset(buffer, 0, sizeof buffer);
  const auto block = MachineIdBlock(ReadFirstAdapterAddress());
  const std::string text = Base64Encode(block.data(), block.size());
  // No terminator is copied; the cleared buffer supplies it.
  std::memcpy(buffer, text.data(), text.size());
  if (length) *length = static_cast<int>(text.size());
  return buffer;
}
