#pragma once
// CInputForwarder: the engine event listener that hands the input events of
// a match to the current game mode. The game modes implement
// IMatchInputTarget; the resolver returns the current one (by the game-mode
// kind), or null when no mode runs (the event is then ignored). Every
// operation returns 1, so later listeners still get the event.
#include "Engine/app/BrelEvent.h"

class IMatchInputTarget {
 public:
  virtual ~IMatchInputTarget() = default;
  virtual int OnKeyboardKeyDown(const BREL_UEvent&) { return 1; }
  virtual int OnKeyboardKeyUp(const BREL_UEvent&) { return 1; }
  virtual int OnMouseBtnUp(const BREL_UEvent&) { return 1; }
  virtual int ScrollCameraByMouse(const BREL_UEvent&) { return 1; }
  virtual int OnMouseWheelRoll(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragStart(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragMove(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragEnd(const BREL_UEvent&) { return 1; }
  virtual int OnMouseClick(const BREL_UEvent&) { return 1; }
  virtual int OnJoystickKeyDown(const BREL_UEvent&) { return 1; }
  virtual int OnJoystickKeyUp(const BREL_UEvent&) { return 1; }
};

class CInputForwarder : public BREL_COnBasicEvent {
 public:
  using Resolver = IMatchInputTarget* (*)();

  explicit CInputForwarder(Resolver resolver = nullptr) : BREL_COnBasicEvent(0, "Unknown"), m_resolver(resolver) {}

  // An inactive forwarder passes nothing on (the match has ended).
  void SetActive(bool active) { m_bActive = active; }
  bool IsActive() const { return m_bActive; }

  int OnKeyboardKeyDown(const BREL_UEvent& e) override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnMouseBtnUp(const BREL_UEvent& e) override;
  int OnMouseMove(const BREL_UEvent& e) override;
  int OnMouseWheelRoll(const BREL_UEvent& e) override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  int OnMouseClick(const BREL_UEvent& e) override;
  int OnJoystickKeyDown(const BREL_UEvent& e) override;
  int OnJoystickKeyUp(const BREL_UEvent& e) override;

 private:
  IMatchInputTarget* Target() const { return m_bActive && m_resolver ? m_resolver() : nullptr; }

  Resolver m_resolver;
  bool m_bActive = true;
};
