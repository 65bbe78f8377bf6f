/*
 * Turns queued messages into packages and received bytes back into messages. On TCP, messages
 * gather in a queue, Flush packs them into the output buffer and writes it, and OnReceive unpacks
 * complete packages while keeping an unfinished tail for the next receive. UDP skips the queue and
 * sends at once. TCP links enter the registry when constructed; a closed one leaves the live set
 * but is deleted only in FlushAll, so a callback can close the link that is calling it.
 */
#include "net/transport/NetSocketLink.h"

#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "net/transport/NetDebug.h"

// ---- CNetSocketLink ----

CNetSocketLink::CNetSocketLink(const CSockAddr& server, CSocketManager* manager)
    : CNetTcpSocket(server, manager), maxReceive_(kNetMaxReceivePackageSize) {
  queuedLengths_.reserve(32);
  CNetLinkRegistry::Instance().Add(this);
}

CNetSocketLink::CNetSocketLink(CSocketContext* accepted, const CSockAddr& peer, const CSockAddr& local,
                               CSocketManager* manager)
    : CNetTcpSocket(accepted, peer, local, manager), maxReceive_(kNetMaxPackageSize) {
  queuedLengths_.reserve(32);
  CNetLinkRegistry::Instance().Add(this);
}

CNetSocketLink::~CNetSocketLink() { CNetLinkRegistry::Instance().Remove(this); }

void CNetSocketLink::QueueMessage(const CNetMessage& message) {
  uint8_t header[kNetMessageHeaderSize];
  message.WriteHeader(header);
  queue_.Append(header, sizeof header);
  queue_.Append(message.data.Data(), message.data.Size());
  // The lengths must add up to queue_.Size(), because Flush finds the message boundaries from
  // them; 100 bytes of data add an entry of 112.
  queuedLengths_.push_back(kNetMessageHeaderSize + message.data.Size());
}

void CNetSocketLink::QueueBytes(const uint8_t* bytes, uint32_t length) {
  if (!length) return;
  queue_.Append(bytes, length);
  queuedLengths_.push_back(length);
}

bool CNetSocketLink::Write(const uint8_t* bytes, uint32_t length, uint32_t* taken) {
  if (taken) *taken = 0;
  if (!socket_ || !manager_) return false;
  return manager_->Send(socket_, bytes, length, taken);
}

void CNetSocketLink::Flush() {
  if (closed_) return;
  if (!queue_.Empty()) {
    constexpr uint32_t kBodyLimit = kNetMaxPackageSize - kNetPackageOverhead;
    if (queue_.Size() <= kBodyLimit) {
      packer_.PackTcp(output_, queue_);
    } else {
      // More than one package can hold: cut at message boundaries, so that
      // the peer never sees a package beyond the limit.
      uint32_t start = 0, chunk = 0;
      // With a limit of 1000 and lengths 600, 300 and 500, the first two go out as one 900-byte
      // body and the third as another; a message is never split.
      for (uint32_t len : queuedLengths_) {
        if (len > kBodyLimit) {
          // What was gathered before the oversized message is packed first, which keeps the order;
          // start then skips both.
          if (chunk) packer_.Pack(output_, queue_.Data() + start, chunk);
          BREL_Print("net: message of %u bytes dropped: larger than a package can carry", len);
          start += chunk + len;
          chunk = 0;
          continue;
        }
        if (chunk + len > kBodyLimit) {
          packer_.Pack(output_, queue_.Data() + start, chunk);
          start += chunk;
          chunk = 0;
        }
        chunk += len;
      }
      if (chunk) packer_.Pack(output_, queue_.Data() + start, chunk);
    }
    queue_.Clear();
    queuedLengths_.clear();
  }
  if (output_.Empty()) return;
  uint32_t taken = 0;
  const bool all = Write(output_.Data(), output_.Size(), &taken);
  if (!all) {
    // What the socket did not take stays, in order, for the next flush.
    if (taken) output_.Consume(taken);
    return;
  }
  output_.Clear();
  // Indices restart only after a write that took the whole output, so packages numbered the old
  // way go out first. With nothing to write, Flush has already returned and the restart stays
  // pending.
  if (restartPending_) {
    packer_.ResetIndices();
    restartPending_ = false;
  }
}

void CNetSocketLink::Refuse(int result) {
  const std::string text = std::string("onReceive error:: ") + NetResultName(result);
  BREL_ShowMessageBox(text, "BrelNet Client ERROR", BREL_MB_OK);
  NetStdoutLine(text + " ");
}

// False means the stream was refused. With 60 bytes holding a 40-byte package and 20 bytes of a
// 50-byte one, the first is delivered, the 20 move to the front of receive_, and the next receive
// continues behind them.
bool CNetSocketLink::OnReceive(CNetBufferCursor& cursor) {
  for (;;) {
    const uint32_t remaining = cursor.Remaining();
    if (remaining < kNetPackageHeaderSize) {
      if (remaining == 0)
        receive_.SetSize(0);
      else
        KeepFragment(cursor.At(), remaining);
      return true;
    }
    const uint32_t size = yb::LoadLE<uint32_t>(cursor.At());
    // A size no package can have is refused at once: the buffer never grows
    // to what a sender announces.
    if (size < kNetPackageOverhead || size > maxReceive_) {
      Refuse(RESULT_MODIFY);
      return false;
    }
    if (packer_.IsIncomplete(cursor)) {
      KeepPartialPackage(cursor.At(), remaining);
      return true;
    }
    int result = 0;
    bool ok = false;
    try {
      ok = UnpackTcp(packer_, cursor, result, this);
    } catch (...) {
      // A callback's exception leaves the poll; the rest of the package is
      // lost, but the link goes on receiving.
      receive_.SetSize(0);
      if (!closed_) ArmReceive();
      throw;
    }
    if (!ok) {
      Refuse(result);
      return false;
    }
    ++receivedPackages_;
    // A callback closed this link: nothing more is delivered to it.
    if (closed_) return true;
  }
}

void CNetSocketLink::Close() {
  if (closed_) return;
  // Bytes still queued are not sent after this, as Flush returns at once for a closed link.
  closed_ = true;
  CloseSocket();
  CNetLinkRegistry::Instance().MarkClosed(this);
}

// ---- CNetUdpLink ----

CNetUdpLink::CNetUdpLink(uint16_t port, CSocketManager* manager) : CNetUdpSocket(port, manager) {}

CNetUdpLink::CNetUdpLink(const CSockAddr& address, CSocketManager* manager) : CNetUdpSocket(address, manager) {}

CNetUdpLink::~CNetUdpLink() = default;

bool CNetUdpLink::SendTo(const CSockAddr& destination, const CNetMessage& message) {
  // One layout buffer serves all UDP links, so two threads must not send at the same time.
  static CNetBuffer layout;
  layout.Clear();
  uint8_t header[kNetMessageHeaderSize];
  message.WriteHeader(header);
  layout.Append(header, sizeof header);
  layout.Append(message.data.Data(), message.data.Size());
  send_.Clear();
  packer_.PackTcp(send_, layout);
  return CNetUdpSocket::SendTo(destination, send_.Data(), send_.Size());
}

bool CNetUdpLink::Receive(const CSockAddr& source, CNetBufferCursor& cursor) {
  // Destruction can be noticed only when the pump has set CurrentReceiver: the destructor clears
  // it, and the check after unpacking leaves without touching a member.
  const bool pumped = CNetUdpSocket::CurrentReceiver() == this;
  while (cursor.Remaining() >= kNetPackageHeaderSize) {
    if (packer_.IsIncomplete(cursor)) return true;
    int result = 0;
    if (!UnpackUdp(packer_, cursor, result, this, source)) return false;
    if (pumped && CNetUdpSocket::CurrentReceiver() != this) return true;  // destroyed by a callback
  }
  return true;
}

// ---- CNetLinkRegistry ----

CNetLinkRegistry& CNetLinkRegistry::Instance() {
  static CNetLinkRegistry* registry = new CNetLinkRegistry();
  return *registry;
}

CNetLinkRegistry::~CNetLinkRegistry() = default;

void CNetLinkRegistry::Remove(CNetSocketLink* link) {
  links_.erase(link);
  closed_.erase(std::remove(closed_.begin(), closed_.end(), link), closed_.end());
}

void CNetLinkRegistry::MarkClosed(CNetSocketLink* link) {
  links_.erase(link);
  if (std::find(closed_.begin(), closed_.end(), link) == closed_.end()) closed_.push_back(link);
}

void CNetLinkRegistry::FlushAll() {
  // Walk a snapshot: a link closed meanwhile leaves the set.
  scratch_.assign(links_.begin(), links_.end());
  // Membership is checked before the pointer is used, because an earlier flush may have destroyed
  // the link.
  for (CNetSocketLink* l : scratch_)
    if (links_.count(l) && l->HasPendingOutput()) l->Flush();
  std::vector<CNetSocketLink*> closed;
  // Each delete calls Remove, which edits closed_; looping over a separate list keeps the
  // iterators valid.
  closed.swap(closed_);
  for (CNetSocketLink* l : closed) delete l;
}
