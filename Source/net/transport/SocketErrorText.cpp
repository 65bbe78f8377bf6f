/*
 * Turns a Windows Sockets error number into the text for the operation that failed and, for the
 * operation families, into a decision: record the error or only write a debugger line. The family
 * lookup tests its code lists in order, builds listed codes from one shared description table and
 * falls back to a fixed "unknown" text. Socket creation, bind, options, non-blocking switch,
 * startup and cleanup have their own wording and return text alone, so their callers decide what
 * to do with it. Nothing here keeps state.
 */
#include "net/transport/SocketErrorText.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Shared wording for the family lookup. An unlisted code gives an empty string, so a code added to
// one of the lists in NetFamilyErrorText needs a case here too, or its message is only the prefix
// and the ending.
const char* Describe(int code) {
  switch (code) {
    case 995: return "The overlapped operation has been canceled due to the closure of the socket.";
    case 997: return "The overlapped operation was successfully initiated and completion will be indicated at a later time.";
    case 10004: return "A blocking Windows Socket 1.1 call was canceled through WSACancelBlockingCall.";
    case 10013: return "The requested address is a broadcast address, but the appropriate flag was not set.";
    case 10014: return "The buffers parameter is not completely contained in a valid part of the user address space.";
    case 10022: return "The socket has not been bound or the operation is not valid on it.";
    case 10024: return "No more socket descriptors are available.";
    case 10035: return "The socket is marked as nonblocking and the requested operation would block.";
    case 10036: return "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function.";
    case 10037: return "A nonblocking connect call is in progress on the specified socket.";
    case 10038: return "The descriptor is not a socket.";
    case 10039: return "A destination address is required.";
    case 10040: return "The message was too large to fit into the specified buffer and was truncated.";
    case 10043: return "The specified protocol is not supported.";
    case 10045: return "The operation is not supported for this type of socket.";
    case 10047: return "Addresses in the specified family cannot be used with this socket.";
    case 10048: return "The socket's local address is already in use.";
    case 10049: return "The remote address is not a valid address.";
    case 10050: return "The network subsystem has failed.";
    case 10051: return "The network cannot be reached from this host at this time.";
    case 10052: return "The connection has been broken due to keep-alive activity detecting a failure while the operation was in progress.";
    case 10053: return "The virtual circuit was terminated due to a time-out or other failure.";
    case 10054: return "The virtual circuit was reset by the remote side.";
    case 10055: return "No buffer space is available.";
    case 10056: return "The socket is already connected.";
    case 10057: return "The socket is not connected.";
    case 10058: return "The socket has been shut down.";
    case 10060: return "An attempt to connect timed out without establishing a connection.";
    case 10061: return "The attempt to connect was forcefully rejected.";
    case 10065: return "The remote host cannot be reached from this host at this time.";
    case 10093: return "A successful WSAStartup must occur before using this function.";
    case 10101: return "The remote party has initiated a graceful shutdown sequence.";
    default: return "";
  }
}

bool In(int code, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), code) != list.end(); }

// Joins prefix, description and ending. For Receive with 10054 the result is "Recv-> The virtual
// circuit was reset by the remote side. \n" with record true and recordCode 0. The std::string
// around the prefix is needed, since two plain char pointers cannot be added.
NetErrText Make(const char* prefix, int code, const char* ending, bool record, int recordCode) {
  NetErrText t;
  t.text = std::string(prefix) + Describe(code) + ending;
  t.record = record;
  t.recordCode = recordCode;
  return t;
}

}  // namespace

// The same number can be harmless in one family and an error in another, so the caller must pass
// the family of the call that failed. Within a family the debugger-only list is tested first, then
// the recorded list, then the fallback. The caller has to look at record before using recordCode.
NetErrText NetFamilyErrorText(NetErrFamily family, int code) {
  switch (family) {
    case NetErrFamily::Receive:
      // These mean the receive is pending or could not run now, not that the link broke.
      // ProcessTcpReceives keeps the socket armed for such a code and tries again in a later pass.
      if (In(code, {997, 10004, 10035, 10036})) return Make("Recv-> ", code, " \n", false, 0);
      if (In(code, {995, 10014, 10022, 10038, 10040, 10045, 10050, 10052, 10053, 10054, 10057, 10058, 10093, 10101}))
        return Make("Recv-> ", code, " \n", true, 0);
      // A code outside both lists is still recorded, so an unexpected receive failure ends the
      // link instead of being retried forever. The fixed texts are returned whole, without the
      // shared ending.
      return {"Recv-> An unknown error occured while processing WSARecv().", true, 0};
    case NetErrFamily::Send:
      // Unlike Receive, 997 is not listed here: an overlapped send that is merely pending would
      // come out as an unknown error with record true, so it must not be passed in as a failure.
      if (In(code, {10004, 10035, 10036})) return Make("Send-> ", code, " \n", false, 0);
      if (In(code, {995, 10013, 10014, 10022, 10038, 10040, 10045, 10050, 10052, 10053, 10054, 10055, 10057, 10058, 10093}))
        return Make("Send-> ", code, " \n", true, 0);
      return {"Send-> An unknown error occurred while processing WSASend.", true, 0};
    case NetErrFamily::Connect:
      // 10035 is missing on purpose of the flow: StartConnect treats would-block as a started
      // attempt before asking for a text. Passed in here, it would be recorded as an unknown
      // failure. For the three listed codes StartConnect returns false with only a debugger line.
      if (In(code, {10004, 10036, 10037})) return Make("Connect-> ", code, " \n", false, 1);
      if (In(code, {10013, 10014, 10022, 10038, 10043, 10045, 10047, 10048, 10049, 10050, 10051, 10055, 10056, 10060,
                    10061, 10093}))
        return Make("Connect-> ", code, " \n", true, 1);
      return {"Connect-> An unknown error has occurred while prcoessing connect()\n", true, 1};
    case NetErrFamily::ConnectAsking:
      // The two connection-event families use no prefix, and their endings differ: a single space
      // here, nothing for ConnectOutcome.
      if (code == 10036) return Make("", code, " ", false, 1);
      if (In(code, {10014, 10022, 10038, 10050, 10093})) return Make("", code, " ", true, 1);
      return {"An unknown error occurred while processing WSAEnumNetworkEvents for pending connect events.", true, 1};
    case NetErrFamily::ConnectOutcome:
      // By this point the attempt is over, so every code is recorded. ProcessConnectEvents also
      // passes the 10060 it sets itself when an attempt takes too long, which gives "An attempt to
      // connect timed out without establishing a connection."
      if (In(code, {10047, 10051, 10055, 10060, 10061})) return Make("", code, "", true, 1);
      return {"An unknown error occurred while processing a connect event from WSAEnumNetworkEvents.", true, 1};
    case NetErrFamily::Listen:
      if (code == 10036) return Make("Listen-> ", code, " \n", false, 3);
      // Listen is the one family with two record codes: an unbound socket or an address in use
      // gives 3 (kNetErrAddress), the rest give 4 (kNetErrListen). So 10048 yields 3 and 10024
      // yields 4.
      if (In(code, {10022, 10048})) return Make("Listen-> ", code, " \n", true, 3);
      if (In(code, {10024, 10038, 10045, 10050, 10055, 10056, 10093})) return Make("Listen-> ", code, " \n", true, 4);
      return {"Listen-> An unknown error occurred while processing listen()", true, 4};
    case NetErrFamily::SendTo:
      // Listed or not, a failed datagram send never asks for a record; the list only picks between
      // the description and the fallback text.
      if (In(code, {10004, 10013, 10014, 10022, 10035, 10036, 10038, 10039, 10040, 10045, 10047, 10049, 10050, 10051,
                    10052, 10053, 10054, 10055, 10057, 10058, 10060, 10065, 10093}))
        return Make("Sendto:", code, " \n", false, 0);
      return {"Sendto:An unkown error has occurred while processing sendto()\n", false, 0};
  }
  // Reached only with a value outside the enumerators; the empty result has record false, so it
  // makes no record.
  return {};
}

// The udp flag changes just two texts, and only at their ends: 10036 gains " \n" for TCP, and the
// fallback gains a full stop. NewSocket sends 10036 to the debugger and records the other codes.
std::string NetSocketCreateText(int code, bool udp) {
  switch (code) {
    case 10014: return "lpProtocolInfo argument is not in a valid part of the process address space.";
    case 10022:
      return "The parameter g specified is not valid, or the WSAPROTOCOL_INFO structure that lpProtocolInfo points to is "
             "incomplete, the contents are invalid or the WSAPROTOCOL_INFO structurehas already been used in an earlier "
             "duplicate socket operation.";
    case 10024: return "No more socket descriptors are available.";
    case 10036:
      return udp ? "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function."
                 : "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function. \n";
    case 10041: return "The specified protocol is the wrong type for this socket.";
    case 10043: return "The specified protocol is not supported.";
    case 10044: return "The specified socket type is not supported in this address family.";
    case 10047: return "The specified address family is not supported.";
    case 10050: return "The network subsystem has failed.";
    case 10055: return "No buffer space is available. The socket cannot be created.";
    case 10093: return "A successful WSAStartup must occur before using this function.";
    default:
      return udp ? "An unknown error has occurred while processing WSASocket()"
                 : "An unknown error has occurred while processing WSASocket().";
  }
}

// The text does not say whether to record: Bind in the manager core checks for 10036 itself and
// writes only a debugger line for it.
std::string NetBindText(int code) {
  switch (code) {
    case 10014:
      return "The name or the namelen parameter is not a valid part of the user address space, the namelen parameter is "
             "too small, the name parameter contains incorrect address format for the associated address family, or the "
             "first two bytes of the memory block specified by name does not match the address family associated with "
             "the socket descriptor s.";
    case 10022: return "The socket is already bound to an address.";
    case 10036: return "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function. \n";
    case 10038: return "The descriptor is not a socket.";
    case 10048:
      return "A process on the machine is already bound to the same fully-qualified address and the socket has not been "
             "marked to allow address re-use with SO_REUSEADDR. For example, IP address and port are bound in the af_inet "
             "case) . (See the SO_REUSEADDR socket option under setsockopt.)";
    case 10049: return "The specified address is not a valid address for this machine";
    case 10050: return "The network subsystem has failed.";
    case 10055: return "Not enough buffers available, too many connections.";
    case 10093: return "A successful WSAStartup must occur before using this function.";
    default: return "An unknown error occurred while processing bind()";
  }
}

// NetCleanupText borrows three of these texts (10036, 10050 and 10093), so rewording them changes
// the cleanup messages as well.
std::string NetSockOptText(int code) {
  switch (code) {
    case 10014: return "optval is not in a valid part of the process address space or optlen parameter is too small. ";
    case 10022: return "level is not valid, or the information in optval is not valid. ";
    case 10036: return "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function. ";
    case 10038: return "The descriptor is not a socket. ";
    case 10042: return "The option is unknown or unsupported for the specified provider or socket (see SO_GROUP_PRIORITY limitations). ";
    case 10050: return "The network subsystem has failed. ";
    case 10052: return "Connection has timed out when SO_KEEPALIVE is set. ";
    case 10057: return "Connection has been reset when SO_KEEPALIVE is set. ";
    case 10093: return "A successful WSAStartup must occur before using this function. ";
    default: return "An unknown error occurred while processsing setsockopt()";
  }
}

// SwitchNonBlocking records these texts under kNetErrCreate, except 10036, which it only prints.
std::string NetNonBlockText(int code) {
  switch (code) {
    case 10014: return "The argp parameter is not a valid part of the user address space. \n";
    case 10036: return "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a callback function. \n";
    case 10038: return "The descriptor s is not a socket. \n";
    case 10050: return "The network subsystem has failed. \n";
    case 10093: return "A successful WSAStartup must occur before using this function. \n";
    default: return "An unknown error occurred while processing ioctl()\n";
  }
}

std::string NetStartupText(int code) {
  switch (code) {
    case 10014: return "The lpWSAData is not a valid pointer. ";
    case 10036: return "A blocking Windows Sockets 1.1 operation is in progress. ";
    case 10067: return "Limit on the number of tasks supported by the Windows Sockets implementation has been reached. ";
    case 10091: return "Indicates that the underlying network subsystem is not ready for network communication. ";
    case 10092: return "The version of Windows Sockets support requested is not provided by this particular Windows Sockets implementation. ";
    default: return "An unknown error occurred during WSAStartup()";
  }
}

// Any code other than these three gets the cleanup fallback, even when NetSockOptText knows it:
// 10038 gives the unknown-error text here.
std::string NetCleanupText(int code) {
  if (code == 10036 || code == 10050 || code == 10093) return NetSockOptText(code);
  return "An unknown error occurred during WSACleanup";
}
