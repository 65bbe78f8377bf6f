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

template <typename T>
CAction* MakeMapNpcAction(CActionList* owner) {
  return new T(owner);
}
