#pragma once
// The game's own drawn mouse cursor and its input listener. Headless there
// is no cursor to draw; the listener follows the pointer position.
#include "Engine/app/BrelEvent.h"
#include "common/Singleton.h"

class CMouseCursor;
extern CMouseCursor* g_pMouseCursor;

class CMouseCursor : public CSingleton<CMouseCursor> {
 public:
  CMouseCursor();
  ~CMouseCursor() override;

  void RegisterListener();
  void UnregisterListener();
  bool IsListening() const;
  int X() const { return m_nX; }
  int Y() const { return m_nY; }

 private:
  class Listener : public BREL_COnBasicEvent {
   public:
    explicit Listener(CMouseCursor& owner) : BREL_COnBasicEvent(0, "CMouseCursor"), m_owner(owner) {}
    int OnMouseMove(const BREL_UEvent& e) override;

   private:
    CMouseCursor& m_owner;
  };
  Listener m_listener;
  int m_nX = 0;
  int m_nY = 0;
};
