#pragma once
// Link events and their sources. A TCP socket fires (kind, link) records on
// its source: 0 connected (or, on a listening socket, a link accepted),
// 1 connection attempt failed, 2 connection broken, 3 received package
// refused. Firing calls the listeners attached to the source, then every
// listener of the global set. A listener may destroy the firing link: Fire
// touches nothing of the source after the last call.
#include <functional>
#include <set>

class CNetTcpSocket;
class CNetUdpLink;

struct SNetLinkEvent {
  int kind = 0;
  CNetTcpSocket* link = nullptr;
};

enum : int { kNetEventConnected = 0, kNetEventConnectFailed = 1, kNetEventBroken = 2, kNetEventRefused = 3 };

class CNetEventListener;

class CNetEventSource {
 public:
  CNetEventSource() = default;
  CNetEventSource(const CNetEventSource&) = delete;
  CNetEventSource& operator=(const CNetEventSource&) = delete;
  virtual ~CNetEventSource();
  virtual void Invoke(const SNetLinkEvent&) {}

  void Fire(const SNetLinkEvent& event);
  void Attach(CNetEventListener* listener);
  void Detach(CNetEventListener* listener);

  // Listeners that hear every source.
  static std::set<CNetEventSource*>& GlobalListeners();

 protected:
  std::set<CNetEventSource*> listeners_;  // attached to this source
  std::set<CNetEventSource*> sources_;    // sources this object listens to
  friend class CNetEventListener;
};

class CNetEventListener : public CNetEventSource {
 public:
  explicit CNetEventListener(std::function<void(const SNetLinkEvent&)> target) : target_(std::move(target)) {}
  template <typename T>
  CNetEventListener(T* object, void (T::*member)(const SNetLinkEvent&))
      : target_([object, member](const SNetLinkEvent& e) { (object->*member)(e); }) {}
  ~CNetEventListener() override;
  void Invoke(const SNetLinkEvent& event) override {
    if (target_) target_(event);
  }
  void JoinGlobal();

 private:
  std::function<void(const SNetLinkEvent&)> target_;
};

// The UDP twin: events (number, UDP link), its own global set. Nothing in the
// client listens, so they reach nobody unless a caller attaches.
struct SNetUdpEvent {
  int number = 0;
  CNetUdpLink* link = nullptr;
};

class CNetUdpEventSource {
 public:
  using Listener = std::function<void(const SNetUdpEvent&)>;
  void Fire(const SNetUdpEvent& event);
  void SetListener(Listener l) { listener_ = std::move(l); }
  static Listener& GlobalListener();

 private:
  Listener listener_;
};
