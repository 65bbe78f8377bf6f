#include "system/MouseCursor.h"

CMouseCursor* g_pMouseCursor = nullptr;

CMouseCursor::CMouseCursor() : CSingleton<CMouseCursor>(g_pMouseCursor), m_listener(*this) {}

CMouseCursor::~CMouseCursor() = default;

void CMouseCursor::RegisterListener() { m_listener.Register(); }
void CMouseCursor::UnregisterListener() { m_listener.RequestUnregister(); }
bool CMouseCursor::IsListening() const { return m_listener.IsRegistered(); }

int CMouseCursor::Listener::OnMouseMove(const BREL_UEvent& e) {
  m_owner.m_nX = e.x;
  m_owner.m_nY = e.y;
  return 1;
}
