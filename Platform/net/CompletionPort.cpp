/*
 * Turns socket calls that would block into completions collected later. Start tries an operation
 * at once unless an earlier one of the same direction is waiting on that socket; what cannot
 * finish is chained to the socket's read or write list. Dequeue lets ServiceReady retry the
 * waiting operations when epoll reports the socket, and finished ones move to the done list, which
 * hands out one per call. Create must come first, then Associate for each socket, then Start.
 * Attempt depends on WSAEWOULDBLOCK to mean "later", so a blocking socket would stall the whole
 * thread.
 */
#include "Platform/net/CompletionPort.h"

#include <cerrno>
#include <cstring>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace yb::net {

CompletionPort::~CompletionPort() { Close(); }

bool CompletionPort::Create() {
  if (epoll_ >= 0) return true;
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (epoll_ < 0) {
    SetLastError(WsaFromErrno(errno));
    return false;
  }
  pending_.reserve(64);
  return true;
}

void CompletionPort::Close() {
  if (epoll_ < 0) return;
  while (!pending_.empty()) Disassociate(pending_.begin()->first);
  ::close(epoll_);
  epoll_ = -1;
}

bool CompletionPort::Associate(Socket s) {
  if (epoll_ < 0) {
    SetLastError(WSAEINVAL);
    return false;
  }
  if (pending_.count(s)) return true;
  epoll_event ev{};
  // Registered without interest, matching the initial armed value of 0; Rearm asks for events once
  // an operation waits.
  ev.events = 0;
  ev.data.fd = s;
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, s, &ev) != 0) {
    SetLastError(WsaFromErrno(errno));
    return false;
  }
  pending_.emplace(s, Pending{});
  return true;
}

void CompletionPort::Disassociate(Socket s) {
  auto it = pending_.find(s);
  if (it == pending_.end()) return;
  // The lists are copied because erase destroys the entry that holds their heads.
  Pending p = it->second;
  pending_.erase(it);
  if (epoll_ >= 0) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, s, nullptr);
  for (CompletionOp* head : {p.readHead, p.writeHead}) {
    while (head) {
      CompletionOp* op = head;
      // The link must be read before Complete, which clears it when it appends the operation to
      // the done list.
      head = op->next;
      op->error = WSA_OPERATION_ABORTED;
      Complete(op);
    }
  }
}

bool CompletionPort::IsRead(const CompletionOp* op) {
  return op->kind == CompletionOp::Kind::Recv || op->kind == CompletionOp::Kind::RecvFrom ||
         op->kind == CompletionOp::Kind::Accept;
}

// Relies on the tail being null exactly when the list is empty, which is why each removal that
// empties a list also clears its tail.
void CompletionPort::Append(CompletionOp*& head, CompletionOp*& tail, CompletionOp* op) {
  op->next = nullptr;
  if (tail) tail->next = op; else head = op;
  tail = op;
}

void CompletionPort::Complete(CompletionOp* op) { Append(doneHead_, doneTail_, op); }

// Makes one socket call per try. False means the operation has to wait and must stay where it is
// queued; true means it is finished, with error telling success from failure.
bool CompletionPort::Attempt(CompletionOp* op) {
  long n = 0;
  switch (op->kind) {
    case CompletionOp::Kind::Recv:
      n = Recv(op->socket, op->buffer, op->length);
      break;
    case CompletionOp::Kind::RecvFrom:
      n = RecvFrom(op->socket, op->buffer, op->length, &op->address);
      break;
    case CompletionOp::Kind::Send:
      // Resumes behind the bytes already taken. With nothing left to send no call is made, so an
      // empty send completes at once.
      n = op->length > op->transferred
              ? yb::net::Send(op->socket, op->buffer + op->transferred, op->length - op->transferred)
              : 0;
      break;
    case CompletionOp::Kind::SendTo:
      n = SendTo(op->socket, op->buffer, op->length, op->address);
      break;
    case CompletionOp::Kind::Accept: {
      WinSockAddr peer, local;
      Socket a = yb::net::Accept(op->socket, &peer);
      if (a == kInvalidSocket) {
        n = -1;
        break;
      }
      GetSockName(a, local);
      op->accepted = a;
      // An operation may be reused, so bytes of an earlier connection are cleared first.
      std::memset(op->acceptAddresses, 0, sizeof op->acceptAddresses);
      std::memcpy(op->acceptAddresses + 10, &local, sizeof local);
      std::memcpy(op->acceptAddresses + 38, &peer, sizeof peer);
      op->error = 0;
      op->transferred = 0;
      return true;
    }
  }
  if (n < 0) {
    const int err = GetLastError();
    if (err == WSAEWOULDBLOCK || err == WSAEINTR) return false;
    op->error = err;
    return true;
  }
  if (op->kind == CompletionOp::Kind::Send) {
    // A stream send completes only once every byte has been taken.
    op->transferred += static_cast<uint32_t>(n);
    // With 10 bytes to send and 4 taken, transferred is 4 and the operation keeps waiting; the
    // next try offers the other 6.
    if (op->transferred < op->length) return false;
  } else {
    op->transferred = static_cast<uint32_t>(n);
  }
  op->error = 0;
  return true;
}

// Keeps the epoll interest equal to the directions that have waiting operations. Epoll reports a
// writable socket again and again, so leaving EPOLLOUT on with nothing to send would wake every
// wait. The remembered mask saves a system call when nothing changed.
void CompletionPort::Rearm(Socket s, Pending& p) {
  uint32_t want = (p.readHead ? EPOLLIN : 0u) | (p.writeHead ? EPOLLOUT : 0u);
  if (want == p.armed) return;
  epoll_event ev{};
  ev.events = want;
  ev.data.fd = s;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, s, &ev);
  p.armed = want;
}

bool CompletionPort::Start(CompletionOp* op) {
  auto it = pending_.find(op->socket);
  if (it == pending_.end()) {
    SetLastError(WSAENOTSOCK);
    return false;
  }
  Pending& p = it->second;
  // Clears the result fields of a possibly reused operation; kind, socket, buffer, length and user
  // remain as the caller set them.
  op->transferred = 0;
  op->error = 0;
  op->accepted = kInvalidSocket;
  op->next = nullptr;
  const bool read = IsRead(op);
  // Operations of one direction keep their order: a new one waits behind
  // those already pending.
  const bool queued = read ? p.readHead != nullptr : p.writeHead != nullptr;
  if (!queued && Attempt(op)) {
    if (op->error != 0) {
      // Failed at once: reported to the caller, nothing is queued.
      SetLastError(op->error);
      return false;
    }
    // Stays set until Dequeue hands the operation back, even though the work is already done.
    op->inFlight = true;
    Complete(op);
    return true;
  }
  op->inFlight = true;
  if (read) Append(p.readHead, p.readTail, op); else Append(p.writeHead, p.writeTail, op);
  Rearm(op->socket, p);
  return true;
}

void CompletionPort::ServiceReady(int timeoutMs) {
  epoll_event events[64];
  // A failed or interrupted wait gives -1, and the loop is then skipped.
  int n = ::epoll_wait(epoll_, events, 64, timeoutMs);
  for (int i = 0; i < n; ++i) {
    const Socket s = events[i].data.fd;
    auto it = pending_.find(s);
    if (it == pending_.end()) continue;
    Pending& p = it->second;
    // On an error or hang-up both directions are tried, so that the socket call itself yields the
    // code for the waiting operations.
    const bool error = events[i].events & (EPOLLERR | EPOLLHUP);
    if ((events[i].events & EPOLLIN) || error) {
      // Finishes as many waiting reads as the socket allows. An unfinished one remains at the
      // head, so later ones cannot overtake it.
      while (p.readHead && Attempt(p.readHead)) {
        CompletionOp* op = p.readHead;
        p.readHead = op->next;
        if (!p.readHead) p.readTail = nullptr;
        Complete(op);
      }
    }
    if ((events[i].events & EPOLLOUT) || error) {
      while (p.writeHead && Attempt(p.writeHead)) {
        CompletionOp* op = p.writeHead;
        p.writeHead = op->next;
        if (!p.writeHead) p.writeTail = nullptr;
        Complete(op);
      }
    }
    Rearm(s, p);
  }
}

bool CompletionPort::Dequeue(int timeoutMs, CompletionOp*& op) {
  op = nullptr;
  if (epoll_ < 0) return false;
  // Epoll is asked only when the done list is empty, first without waiting and then, if the caller
  // allows it, with the timeout.
  if (!doneHead_) ServiceReady(0);
  if (!doneHead_ && timeoutMs != 0) ServiceReady(timeoutMs);
  if (!doneHead_) return false;
  op = doneHead_;
  doneHead_ = op->next;
  if (!doneHead_) doneTail_ = nullptr;
  op->next = nullptr;
  // From here on the port holds no link to the operation, so the caller may reuse or release it.
  op->inFlight = false;
  return true;
}

}  // namespace yb::net
