/*
 * Builds the one table that turns a state name into a new state object for the map NPCs, and ties
 * each state to it. An NPC type adds its states through its own register function, called once
 * from here.
 */
#include "npc/MapNpcActions.h"

#include "npc/BackAunt.h"
#include "npc/BicycleRider.h"
#include "npc/BigMama.h"
#include "npc/NpcBase.h"
#include "npc/Couple.h"
#include "npc/Passers.h"
#include "npc/SlipBoy.h"
#include "npc/TourShip.h"
#include "npc/Dancers.h"
#include "npc/MexicoChief.h"
#include "npc/SandMan.h"
#include "npc/ScubaBoy.h"
#include "npc/ShaolinGang.h"
#include "npc/TempleMonks.h"
#include "npc/MissionNpc.h"

const CActionRegistry& MapNpcActionRegistry() {
  // Built on the first call and constant afterwards, so a new type's register call must go inside
  // this lambda.
  static const CActionRegistry registry = [] {
    CActionRegistry r;
    RegisterBigMamaActions(r);
    RegisterBackAuntActions(r);
    RegisterBicycleRiderActions(r);
    RegisterCoupleActions(r);
    RegisterPassersActions(r);
    RegisterTourShipActions(r);
    RegisterSlipBoyActions(r);
    RegisterMexicoChiefActions(r);
    RegisterSandManActions(r);
    RegisterDancerActions(r);
    RegisterScubaBoyActions(r);
    RegisterShaolinGangActions(r);
    RegisterTempleMonkActions(r);
    RegisterMissionNpcActions(r);
    return r;
  }();
  return registry;
}

CMapNpcAction::CMapNpcAction(CActionList* owner) : CAction(owner) { SetRegistry(&MapNpcActionRegistry()); }

// The cast is unchecked: the owner of such a state must be a CMapNpc.
CMapNpc* CMapNpcAction::Npc() const { return static_cast<CMapNpc*>(Owner()); }
