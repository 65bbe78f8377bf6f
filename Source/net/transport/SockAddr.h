#pragma once
// CSockAddr: an IPv4 address with port, kept as the 16-byte Windows-form
// socket address and as its text "a.b.c.d:port".
#include <cstdint>
#include <string>

#include "Platform/net/SocketApi.h"

class CSockAddr {
 public:
  CSockAddr();
  explicit CSockAddr(const yb::net::WinSockAddr& addr);
  // Resolves or converts the host text (see FromString).
  CSockAddr(const std::string& host, uint16_t port);
  CSockAddr(const CSockAddr& other) = default;
  CSockAddr& operator=(const CSockAddr& other) = default;
  virtual ~CSockAddr() = default;

  void SetSocketAddress(const yb::net::WinSockAddr& addr);
  // A host whose first character is a letter is resolved (first IPv4 answer);
  // "255.255.255.255" is broadcast; "" and "0.0.0.0" are address 0; any other
  // text is converted as a dotted address with or without ":port". Failures
  // leave 0.0.0.0 and only print a debugger line. The port argument always
  // replaces a port written in the text.
  void FromString(const std::string& host, uint16_t port);

  const std::string& GetText() const { return text_; }
  const yb::net::WinSockAddr& GetSocketAddress() const { return addr_; }
  uint16_t GetPort() const { return yb::net::PortOf(addr_); }
  bool operator==(const CSockAddr& o) const;

  // "%i.%i.%i.%i:%i", at most 24 characters.
  static void ToString(const yb::net::WinSockAddr& addr, std::string& out);

 private:
  yb::net::WinSockAddr addr_;
  std::string text_;
};
