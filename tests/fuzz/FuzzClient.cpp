#include "FuzzClient.h"

#include "FuzzSupport.h"
#include "net/lockstep/MatchComm.h"
#include "system/GameClientScreens.h"

namespace fuzz {

CGameClient& Client() {
  static CGameClient* client = [] {
    Quiet();
    // The in-match communication manager exists from start-up on, as in
    // the program; here it ticks only when told, so no worker thread runs.
    CMatchComm* comm = new CMatchComm();
    comm->SetManualTick(true);
    comm->SetSettingFile("no-such-T_Setting.ini");
    // The real client registers its callbacks and becomes every handler.
    InstallGameClientScreens();
    CGameClient* c = new CGameClient();
    // A UDP login binds a port the system picks: a client beside the
    // harness keeps the game's own.
    c->SetUdpPort(0);
    return c;
  }();
  return *client;
}

void DeliverTcp(uint16_t id, const uint8_t* body, size_t size) {
  CGameClient& client = Client();
  TcpRecvCallback cb = CNetCallbackTables::Instance().Tcp(id);
  if (!cb) return;
  // The receiving link has no socket: the replies it queues go with it.
  // (A connected one cost a connect attempt and its wait on every input.)
  static CClientSocketManager manager;
  CNetSocketLink link(nullptr, CSockAddr("127.0.0.1", 9), CSockAddr("127.0.0.1", 0), &manager);
  std::vector<uint8_t> copy(body, body + size);
  uint8_t header[12] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  cb(copy.data(), static_cast<uint32_t>(copy.size()), &link, header, static_cast<uint32_t>(copy.size() + 12));
  client.EventTask()->Run();
}

void DeliverUdp(uint16_t id, const uint8_t* body, size_t size) {
  CGameClient& client = Client();
  UdpRecvCallback cb = CNetCallbackTables::Instance().Udp(id);
  if (!cb) return;
  std::vector<uint8_t> copy(body, body + size);
  uint8_t header[12] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  const CSockAddr from("127.0.0.1", 9);
  cb(copy.data(), static_cast<uint32_t>(copy.size()), nullptr, from, header, static_cast<uint32_t>(copy.size() + 12));
  client.EventTask()->Run();
}

}  // namespace fuzz
