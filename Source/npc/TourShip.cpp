/*
 * Sails a boat round a numbered route and throws item boxes from it. The constructor loads the
 * route and drop pool from XML and asks for the TourShipMove action, whose Update then drives the
 * boat: it tries a drop, picks the next location on arrival and sails on. NextLocation decides
 * whether the new leg allows drops, and DropItem reads that flag. GetName, the registration and
 * AttachMarkersToHud must use the same action name.
 */
#include "npc/TourShip.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "actor/ItemSystem.h"
#include "common/XmlEntries.h"
#include "npc/MapNpcActions.h"

namespace {
constexpr uint32_t kShipMagic = 0x53484950u;  // "SHIP"
constexpr size_t kMaxRoute = 256;

// The cast is unchecked, so this action may only run on a CTourShip.
CTourShip& Ship(const CMapNpcAction& a) { return *static_cast<CTourShip*>(a.Npc()); }

class CTourShip_Move : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "TourShipMove"; }
  void Enter() override {
    m_timer = Ship(*this).Context().Rand() % 200 + 50;
    Ship(*this).PlayAnimation("Nhj07_ship", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    CTourShip& s = Ship(*this);
    // Tests the old value, then decrements: a timer of 50 fires on the 42nd update, when it has
    // reached 9. It is redrawn even if DropItem refuses, so a refusal costs a whole new wait.
    if (m_timer-- < 10) {
      if (s.DropItem()) s.LogEvent("the tour boat throws an item box");
      m_timer = s.Context().Rand() % 200 + 50;
    }
    if (s.LocationReached()) s.NextLocation();
    s.SailForward();
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.I32(m_timer); }
  void RestoreFields(CStateReader& in) override { m_timer = in.I32(); }

 private:
  int32_t m_timer = 0;
};
}  // namespace

void RegisterTourShipActions(CActionRegistry& r) { r.Register("TourShipMove", &MakeMapNpcAction<CTourShip_Move>); }

std::unique_ptr<CMapNpc> CreateTourShip(const CNpcSpawnInfo& spawn) { return std::make_unique<CTourShip>(spawn); }

CTourShip::CTourShip(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  LoadXml(m_dataFile);
  m_dropEnabled = 1;
  m_bKeepOnGround = 0;
  // The drop-leg flag starts clear: no box before the first location.
  m_dropReady = 0;
  Translate(m_target);
  PlayAnimation("noaction_P", true, 1.0f);
  SnapToGround();
  AttachMarkersToHud();
  MakeGroundProbe();
  Rename(BrelString("TourShip"));
  UpdateWorldMatrix();
}

CAction* CTourShip::AttachMarkersToHud() {
  return GetOrCreate("TourShipMove");
}

const std::string& CTourShip::CharacterName() const {
  static const std::string name = "TourShip";
  return name;
}

bool CTourShip::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  int32_t start = 0;
  if (path.empty() || !doc.ParseFile(path.c_str())) {
    BREL_Print("tour ship: cannot read %s\n", path.c_str());
  } else {
    BREL_CXmlElem root;
    if (doc.GetElem("Ship", root)) {
      start = BrelStringConverter::ToInt(root["Start"]);
      m_step = BrelStringConverter::ToInt(root["Step"]);
    }
    ReadDropPool(doc);
    yb::ForEachXmlChild(doc, "Move", "Location", [&](const BREL_CXmlElem& e) {
      const int32_t index = BrelStringConverter::ToInt(e["Index"]);
      if (m_route.size() >= kMaxRoute && m_route.count(index) == 0) return;
      m_route[index] = SLocation{BrelStringConverter::ToVec3(e["Position"]), BrelStringConverter::ToBool(e["Drop"])};
    });
  }
  // TakeLocation uses at(), which throws for a missing index, so the start gets a default entry if
  // the file gave none or could not be read.
  m_route.try_emplace(start);
  TakeLocation(start);
  return true;
}

void CTourShip::TakeLocation(int32_t index) {
  const SLocation& l = m_route.at(index);
  m_index = index;
  m_target = l.position;
  m_targetDrop = l.drop ? 1 : 0;
}

bool CTourShip::LocationReached() const { return NpcFlatDistance(m_position, m_target) < 0.1f; }

void CTourShip::NextLocation() {
  const uint8_t previous = m_targetDrop;
  int32_t n = m_index + m_step;
  // Past the end the route restarts at 0: with locations 0 to 3 and step 1, 3 leads to 4, which is
  // missing, so 0 is taken. Without a location 0 the current target stays.
  if (m_route.count(n) == 0) n = 0;
  if (m_route.count(n) != 0) TakeLocation(n);
  m_dropReady = previous != 0 && m_targetDrop != 0 ? 1 : 0;
  TurnToward(m_target);
}

void CTourShip::SailForward() { TravelToward(m_target, kSailPace); }

bool CTourShip::DropItem() {
  if (m_dropEnabled == 0 || m_dropReady == 0) return false;
  // Only the low four bits of the room rule count: 0x12 passes, 0x21 does not. The refusals all
  // come before the first Rand call here, so a refused drop draws no numbers.
  if (m_ctx.items == nullptr || (m_ctx.items->RoomRule() & 0xF) != 2 || m_ctx.items->Group() == nullptr) return false;
  if (m_dropPool.empty()) return false;
  BrelVec3 v;
  const float sx = (m_ctx.Rand() & 1) ? -1.0f : 1.0f;
  v.x = static_cast<float>(m_ctx.Rand() % 2 + 3) * sx * 0.01f;
  v.y = static_cast<float>(m_ctx.Rand() % 4 + 6) * 0.02f;
  v.z = static_cast<float>(m_ctx.Rand() % 2 + 8) * 0.02f;
  const int32_t id = m_dropPool[static_cast<size_t>(m_ctx.Rand()) % m_dropPool.size()];
  ThrowBox(id, v);
  return true;
}

void CTourShip::SaveType(CStateWriter& out) const {
  out.U32(kShipMagic);
  out.I32(m_index);
  actorstate::WriteVec(out, m_target);
  out.U8(m_targetDrop);
}

bool CTourShip::RestoreType(CStateReader& in) {
  // The reads below must keep SaveType's order. The route itself is not in the snapshot; it comes
  // from the XML.
  if (in.U32() != kShipMagic) return false;
  m_index = in.I32();
  m_target = actorstate::ReadVec(in);
  m_targetDrop = in.U8();
  return in.Ok();
}
