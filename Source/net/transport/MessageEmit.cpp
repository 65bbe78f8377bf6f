#include "net/transport/MessageEmit.h"

CNetCallbackTables::CNetCallbackTables() = default;
CNetCallbackTables::~CNetCallbackTables() = default;

CNetCallbackTables& CNetCallbackTables::Instance() {
  // Built on first use so that registrars of any translation unit find it.
  static CNetCallbackTables* tables = new CNetCallbackTables();
  return *tables;
}

namespace QZK {

TcpMessageEmitAutoInit::TcpMessageEmitAutoInit(uint16_t id, TcpRecvCallback callback) {
  CNetCallbackTables::Instance().SetTcp(id, callback);
}

UdpMessageEmitAutoInit::UdpMessageEmitAutoInit(uint16_t id, UdpRecvCallback callback) {
  CNetCallbackTables::Instance().SetUdp(id, callback);
}

}  // namespace QZK
