#pragma once
// What the three socket managers share: the socket table, the record
// queues with the once-per-socket error rule, socket creation with its
// error texts, bind, options, addresses, send-to, and the zero-timeout
// passes over connects under way, TCP receives and UDP receives.
#include <algorithm>
#include <vector>

#include "net/transport/NetRecordRing.h"
#include "net/transport/SocketErrorText.h"
#include "net/transport/SocketManager.h"

class CSocketManagerCore : public CSocketManager {
 public:
  bool Bind(CSocketContext* ctx, const yb::net::WinSockAddr& addr) override;
  CSocketContext* CreateSocket(CNetSocket* owner) override { return CreateTcpSocket(owner); }
  CSocketContext* CreateTcpSocket(CNetSocket* owner) override;
  CSocketContext* CreateListenSocket(CNetSocket*) override { return nullptr; }
  CSocketContext* CreateUdpSocket(CNetSocket* owner) override;
  void CloseSocket(CSocketContext* ctx, int flag) override;
  bool SetReceiveBufferSize(CSocketContext* ctx, int bytes) override;
  int GetReceiveBufferSize(CSocketContext* ctx) override;
  bool SetSendBufferSize(CSocketContext* ctx, int bytes) override;
  int GetSendBufferSize(CSocketContext* ctx) override;
  bool GetLocalAddress(uint32_t& addrBE) override;
  bool Listen(CSocketContext* ctx) override;
  bool GetSockName(CSocketContext* ctx, yb::net::WinSockAddr& out) override;
  bool TakeAccepted(SNetAcceptedRecord&) override { return false; }
  bool TakeTcpError(SNetErrorRecord& out) override { return Take(tcpErrors_, out); }
  bool TakeUdpError(SNetErrorRecord& out) override { return Take(udpErrors_, out); }
  bool Accept(CSocketContext*, CSocketContext*) override { return false; }
  bool PostReceive(CSocketContext* ctx, uint8_t* buffer, uint32_t size) override;
  bool PostReceiveFrom(CSocketContext* ctx, uint8_t* buffer, uint32_t size) override;
  bool SendTo(CSocketContext* ctx, const yb::net::WinSockAddr& addr, const uint8_t* bytes, uint32_t count) override;
  int GetLastError() override { return lastError_; }
  bool DuplicateSocket(CSocketContext*, int, void*) override;
  size_t OpenSocketCount() const override { return sockets_.size(); }

  // Records in the accepted, connected and both receive queues.
  int Undelivered() const;
  // A connection attempt that has not finished after this long fails with
  // 10060 (the system's wait had no bound).
  static constexpr int kConnectTimeoutMs = 30000;
  // The most a socket holds unsent (the server-mode manager's buffer, the
  // client's link output). A peer that stops reading fills it; the send that would go beyond breaks the link (a broken-link
  // record, the held bytes let go) instead of growing without bound.
  static constexpr uint32_t kMaxOutgoing = 4u << 20;

 protected:
  explicit CSocketManagerCore(size_t recordLimit = 0, bool newestFirst = false);
  ~CSocketManagerCore() override;
  // Closes every socket still open; managers call it from their destructor.
  void CloseAll();

  virtual CSocketContext* NewContext() { return new CSocketContext(); }
  virtual void FreeContext(CSocketContext* ctx) { delete ctx; }
  // Select mode writes TCP error records to its report file.
  virtual void OnTcpErrorRecorded(const SNetErrorRecord&) {}
  // Called for a socket just created (completion port: associate it).
  virtual bool OnSocketCreated(CSocketContext*) { return true; }
  // The record (or debugger line) of a failed TCP receive.
  virtual NetErrText ReceiveFailure(CSocketContext*, int code) { return NetFamilyErrorText(NetErrFamily::Receive, code); }
  // Called before a socket is closed.
  virtual void OnSocketClosing(CSocketContext*) {}

  bool IsOpen(const CSocketContext* ctx) const { return ctx && ctx->receiveContext; }
  bool Knows(const CSocketContext* ctx) const;
  void Register(CSocketContext* ctx);
  // Error records: one per socket at most; without a context always made.
  void AddTcpError(CSocketContext* ctx, int code, const std::string& text);
  void AddUdpError(CSocketContext* ctx, int code, const std::string& text);
  // True, after breaking the link, when holding `need` unsent bytes would
  // pass kMaxOutgoing.
  bool BreakWhenOverfull(CSocketContext* ctx, uint64_t need);
  // The socket-creation steps of both kinds; the context is already made.
  bool OpenTcp(CSocketContext* ctx, CNetSocket* owner);
  bool OpenUdp(CSocketContext* ctx, CNetSocket* owner);
  void SwitchNonBlocking(CSocketContext* ctx, bool udp);
  // The record (or debugger line) of a failed listen.
  void ListenFailed(CSocketContext* ctx, int code);

  // Non-blocking connection start shared by all managers; true when the
  // attempt is under way.
  bool StartConnect(CSocketContext* ctx, const yb::net::WinSockAddr& addr);
  // Looks at every connect under way without waiting; true when one ended.
  bool ProcessConnectEvents();
  void ProcessTcpReceives();
  void ProcessUdpReceives();
  void Disarm(std::vector<CSocketContext*>& set, CSocketContext* ctx);
  void PurgeRecords(CSocketContext* ctx);

  // One zero-timeout select over the first kSelectLimit contexts of set;
  // serve(ctx, entry) for each entry whose context is still in the set when
  // its turn comes (it walks a snapshot: contexts leave the set as they are
  // served).
  template <typename Serve>
  void SelectPass(std::vector<CSocketContext*>& set, std::vector<yb::net::SelectEntry>& scratch, Serve serve) {
    if (set.empty()) return;
    const size_t n = std::min(set.size(), kSelectLimit);
    scratch.resize(n);
    for (size_t i = 0; i < n; ++i) scratch[i] = yb::net::SelectEntry{set[i]->socket, true, false};
    if (yb::net::Select(scratch.data(), n, 0) <= 0) return;
    for (size_t i = 0; i < n; ++i) {
      const yb::net::SelectEntry& e = scratch[i];
      auto it = std::find_if(set.begin(), set.end(), [&](CSocketContext* c) { return c->socket == e.socket; });
      if (it != set.end()) serve(*it, e);
    }
  }

  template <typename T>
  bool Take(CNetRecordRing<T>& ring, T& out) {
    return newestFirst_ ? ring.TakeNewest(out) : ring.TakeOldest(out);
  }

  std::unordered_map<yb::net::Socket, CSocketContext*> sockets_;
  CNetRecordRing<SNetAcceptedRecord> accepted_;
  CNetRecordRing<SNetConnectedRecord> connected_;
  CNetRecordRing<SNetTcpReceiveRecord> tcpReceives_;
  CNetRecordRing<SNetUdpReceiveRecord> udpReceives_;
  CNetRecordRing<SNetErrorRecord> tcpErrors_;
  CNetRecordRing<SNetErrorRecord> udpErrors_;
  std::vector<CSocketContext*> pendingConnects_;
  std::vector<CSocketContext*> tcpReadSet_;
  std::vector<CSocketContext*> udpReadSet_;
  std::vector<yb::net::SelectEntry> selectScratch_;
  int connectCount_ = 0;
  int lastError_ = 0;
  bool newestFirst_ = false;
  static constexpr size_t kSelectLimit = 512;

 private:
  // Fills the record unless the socket is closed or already reported one.
  bool MakeErrorRecord(CSocketContext* ctx, int code, const std::string& text, SNetErrorRecord& r);
  void AddError(bool udp, CSocketContext* ctx, int code, const std::string& text);
  // A new socket of the kind, its failure reported; kInvalidSocket then.
  yb::net::Socket NewSocket(CSocketContext* ctx, bool udp);
  // Makes the context own s (non-blocking, no delay for TCP) and registers it.
  bool AttachSocket(CSocketContext* ctx, yb::net::Socket s, CNetSocket* owner, bool udp);
  CSocketContext* CreateOpen(CNetSocket* owner, bool udp);
  bool SetBufferOption(CSocketContext* ctx, yb::net::SocketOption option, int bytes);
  int GetBufferOption(CSocketContext* ctx, yb::net::SocketOption option, const char* what);
  bool Arm(std::vector<CSocketContext*>& set, CSocketContext* ctx, uint8_t* buffer, uint32_t size);
};
