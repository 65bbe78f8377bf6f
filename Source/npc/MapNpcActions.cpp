#include "npc/MapNpcActions.h"

#include "npc/BackAunt.h"
#include "npc/BicycleRider.h"
#include "npc/BigMama.h"
#include "npc/NpcBase.h"
#include "npc/Couple.h"
#include "npc/Passers.h"
#include "npc/SlipBoy.h"
#include "npc/TourShip.h"

const CActionRegistry& MapNpcActionRegistry() {
  static const CActionRegistry registry = [] {
    CActionRegistry r;
    RegisterBigMamaActions(r);
    RegisterBackAuntActions(r);
    RegisterBicycleRiderActions(r);
    RegisterCoupleActions(r);
    RegisterPassersActions(r);
    RegisterTourShipActions(r);
    RegisterSlipBoyActions(r);
    return r;
  }();
  return registry;
}

CMapNpcAction::CMapNpcAction(CActionList* owner) : CAction(owner) { SetRegistry(&MapNpcActionRegistry()); }

CMapNpc* CMapNpcAction::Npc() const { return static_cast<CMapNpc*>(Owner()); }
