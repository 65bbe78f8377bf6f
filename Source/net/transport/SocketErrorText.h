#pragma once
// The Windows Sockets error texts of the socket managers, by operation
// family and error number. Records carry them; the fatal ones reach the
// "net error" box.
#include <string>

enum class NetErrFamily {
  Receive,        // "Recv-> "
  Send,           // "Send-> "
  Connect,        // "Connect-> "
  ConnectAsking,  // asking for connection events
  ConnectOutcome, // outcome of a connection attempt
  Listen,         // "Listen-> "
  SendTo,         // "Sendto:"
};

struct NetErrText {
  std::string text;
  bool record = false;  // false: the code only writes a debugger line
  int recordCode = 0;
};

NetErrText NetFamilyErrorText(NetErrFamily family, int code);
std::string NetSocketCreateText(int code, bool udp);  // 10036 is a debugger line
std::string NetBindText(int code);
std::string NetSockOptText(int code);
std::string NetNonBlockText(int code);
std::string NetStartupText(int code);
std::string NetCleanupText(int code);
