/*
 * Keeps an IPv4 address and port together with its printed text. Setting from a socket address or
 * from host text both end by rebuilding the text, so the two agree after each change. Host text
 * takes one of several routes in FromString, and a failed lookup or conversion leaves address 0
 * and writes a debugger line instead of reporting to the caller.
 */
#include "net/transport/SockAddr.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "net/transport/NetDebug.h"

CSockAddr::CSockAddr() { ToString(addr_, text_); }

CSockAddr::CSockAddr(const yb::net::WinSockAddr& addr) { SetSocketAddress(addr); }

CSockAddr::CSockAddr(const std::string& host, uint16_t port) { FromString(host, port); }

void CSockAddr::SetSocketAddress(const yb::net::WinSockAddr& addr) {
  addr_ = addr;
  ToString(addr_, text_);
}

// Compares address and port only; the family and the text play no part.
bool CSockAddr::operator==(const CSockAddr& o) const {
  return addr_.addrBE == o.addr_.addrBE && addr_.portBE == o.addr_.portBE;
}

void CSockAddr::ToString(const yb::net::WinSockAddr& addr, std::string& out) {
  uint8_t b[4];
  yb::net::AddressBytes(addr, b);
  char text[25];
  std::snprintf(text, sizeof text, "%i.%i.%i.%i:%i", b[0], b[1], b[2], b[3], yb::net::PortOf(addr));
  out = text;
}

static const char* ResolveErrorText(int code) {
  switch (code) {
    case 10004: return "A blocking Windows Socket 1.1 call was canceled through WSACancelBlockingCall. \n";
    case 10014: return "The name parameter is not a valid part of the user address space. \n";
    case 10036: return "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function. \n";
    case 10050: return "The network subsystem has failed. \n";
    case 10093: return "A successful WSAStartup must occur before using this function. \n";
    case 11001: return "Authoritative Answer Host not found. \n";
    case 11002: return "Non-Authoritative Host not found, or server failure. \n";
    case 11003: return "Nonrecoverable error occurred. \n";
    case 11004: return "Valid name, no data record of requested type. \n";
    default: return "An unkown error occurred while processing gethostbyname()\n";
  }
}

// Kept apart from the resolver's table because one code reads differently by call: 10014 is a bad
// name there and a short buffer here.
static const char* ConvertErrorText(int code) {
  switch (code) {
    case 10014: return "The specified Address buffer is too small. Pass in a larger buffer.\n";
    case 10022: return "Unable to translate the string into a m_sockAddr.\n";
    case 10093: return "The WS2_32.DLL has not been initialized. The application must first call WSAStartup before calling any Windows Socket functions.\n";
    default: return "An unknown error occurred while processing WSAStringToAddress().\n";
  }
}

void CSockAddr::FromString(const std::string& host, uint16_t port) {
  addr_ = yb::net::WinSockAddr{};
  // The cast matters: isalpha is undefined for negative char values. A name starting with a digit
  // is not resolved but goes to the dotted conversion.
  if (!host.empty() && std::isalpha(static_cast<unsigned char>(host[0]))) {
    std::vector<uint32_t> addrs;
    if (yb::net::ResolveHost(host, addrs))
      addr_.addrBE = addrs[0];
    else
      NetDebugLine(ResolveErrorText(yb::net::GetLastError()));
  } else if (host == "255.255.255.255") {
    // All bits set reads the same in either byte order, so no swap is needed.
    addr_.addrBE = 0xFFFFFFFFu;
  } else if (!host.empty() && host != "0.0.0.0") {
    // Only the address is taken from the parsed result; a port in the text is dropped in favour of
    // the argument.
    yb::net::WinSockAddr parsed;
    if (yb::net::StringToAddress(host, parsed))
      addr_.addrBE = parsed.addrBE;
    else
      NetDebugLine(ConvertErrorText(yb::net::GetLastError()));
  }
  // Family 2 is AF_INET, set even after a failure. The text is built last because it includes the
  // port.
  addr_.family = 2;
  yb::net::SetPort(addr_, port);
  ToString(addr_, text_);
}
