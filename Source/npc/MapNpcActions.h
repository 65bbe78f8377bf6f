#pragma once
// The one action registry of the map NPCs: every state an NPC type runs is
// created here by name, and every state's name is its registered name.
#include "actor/Action.h"

class CMapNpc;

const CActionRegistry& MapNpcActionRegistry();

// Base of the map NPC states: successors are made by the map NPC registry.
class CMapNpcAction : public CAction {
 public:
  explicit CMapNpcAction(CActionList* owner);
  CMapNpc* Npc() const;
};

// A state that counts its own steps (kept with the snapshot).
class CMapNpcCountingAction : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;

 protected:
  void SaveFields(CStateWriter& out) const override { out.I32(m_steps); }
  void RestoreFields(CStateReader& in) override { m_steps = in.I32(); }
  int32_t m_steps = 0;
};

template <typename T>
CAction* MakeMapNpcAction(CActionList* owner) {
  return new T(owner);
}
