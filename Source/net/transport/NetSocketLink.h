#pragma once
// The links: CNetSocketLink (TCP) owns the outgoing message queue, frames
// everything queued since the last flush into one package and writes it,
// and cuts the received stream into packages for UnpackTcp. CNetUdpLink
// frames each message into a datagram of its own. CNetLinkRegistry lists
// the live TCP links so that one flush at the end of a poll serves them all.
#include <cstdint>
#include <set>
#include <vector>

#include "net/transport/NetMessage.h"
#include "net/transport/NetPacker.h"
#include "net/transport/NetSocket.h"

class CNetSocketLink : public CNetTcpSocket {
 public:
  // Client: connects to the server address. Accepts packages up to
  // kNetMaxReceivePackageSize (a server batches whole messages).
  explicit CNetSocketLink(const CSockAddr& server, CSocketManager* manager = nullptr);
  // Server: adopts an accepted connection. Accepts packages up to
  // kNetMaxPackageSize, all that a client builds.
  CNetSocketLink(CSocketContext* accepted, const CSockAddr& peer, const CSockAddr& local, CSocketManager* manager);
  ~CNetSocketLink() override;

  // Appends the 12-byte header exactly as the message holds it, then its
  // data. Nothing is sent here.
  void QueueMessage(const CNetMessage& message);
  // Queues raw message bytes (header and data already laid out).
  void QueueBytes(const uint8_t* bytes, uint32_t length);
  bool HasPendingOutput() const { return !queue_.Empty() || !output_.Empty(); }
  // Packs the queue (one package, or several when it passes the package
  // limit) and writes the output; unsent bytes stay for the next flush.
  void Flush() override;
  void FlushLogged() override { Flush(); }
  bool Write(const uint8_t* bytes, uint32_t length, uint32_t* taken) override;
  void RestartSequenceAfterFlush() { restartPending_ = true; }
  bool OnReceive(CNetBufferCursor& cursor) override;
  bool OnReceiveLogged(CNetBufferCursor& cursor) override { return OnReceive(cursor); }
  // Closes the socket and leaves the registry; the link is destroyed at the
  // end of the current poll unless its owner destroys it first.
  void Close();
  bool IsClosed() const { return closed_; }
  // For the client's bounds on silence and on unfinished packages: the
  // packages delivered so far, and whether the start of one is held
  // waiting for the rest.
  uint32_t ReceivedPackages() const { return receivedPackages_; }
  bool HoldsPartialPackage() const { return receive_.Size() != 0; }

  CNetPacker& Packer() { return packer_; }
  const CNetBuffer& Output() const { return output_; }
  const CNetBuffer& Queue() const { return queue_; }

 private:
  void Refuse(int result);

  CNetPacker packer_;
  CNetBuffer output_;
  CNetBuffer queue_;
  std::vector<uint32_t> queuedLengths_;  // message boundaries in the queue
  bool restartPending_ = false;
  bool closed_ = false;
  uint32_t maxReceive_;
  uint32_t receivedPackages_ = 0;
};

class CNetUdpLink : public CNetUdpSocket {
 public:
  explicit CNetUdpLink(uint16_t port, CSocketManager* manager = nullptr);
  explicit CNetUdpLink(const CSockAddr& address, CSocketManager* manager = nullptr);
  ~CNetUdpLink() override;

  // One message, one package, one datagram.
  bool SendTo(const CSockAddr& destination, const CNetMessage& message);
  bool Receive(const CSockAddr& source, CNetBufferCursor& cursor) override;
  CNetPacker& Packer() { return packer_; }

 private:
  CNetBuffer send_;
  CNetPacker packer_;
};

class CNetLinkRegistry {
 public:
  static constexpr uint32_t kClosedSlots = 3000;
  static CNetLinkRegistry& Instance();
  virtual ~CNetLinkRegistry();

  void Add(CNetSocketLink* link) { links_.insert(link); }
  void Remove(CNetSocketLink* link);
  // Flushes every link with something to send, then destroys the links
  // closed during this poll.
  void FlushAll();
  // Records a closed link; it is destroyed by the next FlushAll (a link
  // destroyed earlier by its owner is forgotten instead).
  void MarkClosed(CNetSocketLink* link);
  bool Contains(const CNetSocketLink* link) const { return links_.count(const_cast<CNetSocketLink*>(link)) != 0; }
  size_t Count() const { return links_.size(); }

 private:
  CNetLinkRegistry() = default;
  std::set<CNetSocketLink*> links_;
  std::vector<CNetSocketLink*> closed_;
  std::vector<CNetSocketLink*> scratch_;
};
