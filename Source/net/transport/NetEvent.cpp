/*
 * Delivers link events to the listeners attached to a source and then to the global set. Attach
 * and Detach record each pairing on both sides, so whichever object is destroyed first can remove
 * itself from the other.
 */
#include "net/transport/NetEvent.h"

#include <vector>

std::set<CNetEventSource*>& CNetEventSource::GlobalListeners() {
  // The set is allocated once and never deleted, so destructors that run at process exit can still
  // erase from it.
  static std::set<CNetEventSource*>* set = new std::set<CNetEventSource*>();
  return *set;
}

CNetEventSource::~CNetEventSource() {
  for (CNetEventSource* l : listeners_) l->sources_.erase(this);
  for (CNetEventSource* s : sources_) s->listeners_.erase(this);
  GlobalListeners().erase(this);
}

void CNetEventSource::Attach(CNetEventListener* listener) {
  listeners_.insert(listener);
  listener->sources_.insert(this);
}

void CNetEventSource::Detach(CNetEventListener* listener) {
  listeners_.erase(listener);
  listener->sources_.erase(this);
}

void CNetEventSource::Fire(const SNetLinkEvent& event) {
  // Copies first: a listener may destroy this source (the link) or change
  // the sets while the event is delivered.
  std::vector<CNetEventSource*> calls(listeners_.begin(), listeners_.end());
  const std::set<CNetEventSource*>& global = GlobalListeners();
  // A listener that is both attached and global is called twice for one event.
  calls.insert(calls.end(), global.begin(), global.end());
  for (CNetEventSource* l : calls) l->Invoke(event);
}

CNetEventListener::~CNetEventListener() = default;

void CNetEventListener::JoinGlobal() { GlobalListeners().insert(this); }

void CNetUdpEventSource::Fire(const SNetUdpEvent& event) {
  // Working on copies keeps the running function alive if it replaces the listener or destroys
  // this source.
  Listener own = listener_;
  Listener global = GlobalListener();
  if (own) own(event);
  if (global) global(event);
}

CNetUdpEventSource::Listener& CNetUdpEventSource::GlobalListener() {
  static Listener* l = new Listener();
  return *l;
}
