/*
 * Drives a skateboarding map figure through a chain of named states. Slip and Jump alternate while
 * he heads for spots read from an XML file; a kicked ball that hits him in Slip leads through
 * Fall, Run, Wait and Attack and back to Slip. The states hold little themselves and work through
 * CSlipBoy, sharing its target spot, the id of the kicker and the sub-node that carries the board.
 * Random choices use the match context's generator, so the order and number of draws are part of
 * the match state.
 */
#include "npc/NpcReactions.h"
#include "npc/SlipBoy.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "actor/Player.h"
#include "common/XmlEntries.h"
#include "npc/BackAunt.h"
#include "npc/MapNpcActions.h"

namespace {
constexpr uint32_t kSlipMagic = 0x534B4154u;  // "SKAT"
constexpr size_t kMaxSpots = 256;

// The cast is unchecked: these states may be started only on a CSlipBoy's action list.
CSlipBoy& Boy(const CMapNpcAction& a) { return *static_cast<CSlipBoy*>(a.Npc()); }

// Skating and jumping both steer to the spots.
void Steer(CSlipBoy& b) {
  // The spot is changed before turning, so he already turns toward the new one in the step that
  // reaches the old one.
  if (b.SpotReached()) b.PickNextSpot();
  b.TurnToSpot();
}

class CSlipBoy_Slip : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "SlipBoySlip"; }
  void Enter() override {
    CSlipBoy& b = Boy(*this);
    b.MoveBoard("slip_board");
    b.PlayAnimation("Nhj06_skateboard", true, 5.0f);
    // Gives 100 to 399. Update leaves once the count is below 10, so a draw of 0 means 91 skating
    // steps and the jump on the 92nd update.
    m_timer = b.Context().Rand() % 300 + 100;
  }
  void Update(float /*dt*/) override {
    CSlipBoy& b = Boy(*this);
    if (m_timer-- < 10) {
      ActionQuitNext("SlipBoyJump");
      return;
    }
    Steer(b);
    const IActorBall* ball = b.Context().ball;
    // A ball without a kicker does not make him fall, since there would be nobody to run after.
    if (b.IsBumpedByBall() && ball->KickerId() >= 0) {
      b.Context().ball->AddContactPlayer(b);
      // The kicker's id is kept now because the ball may have another kicker by the time the fall
      // animation ends.
      b.SetTargetPlayerId(ball->KickerId());
      b.LogEvent("the skateboarder falls, hit by the ball");
      ActionQuitNext("SlipBoyFall");
      return;
    }
    b.SkateForward();
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.I32(m_timer); }
  void RestoreFields(CStateReader& in) override { m_timer = in.I32(); }

 private:
  int32_t m_timer = 0;
};

class CSlipBoy_Jump : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "SlipBoyJump"; }
  void Enter() override {
    Boy(*this).PlayAnimation("Nhj06_jump", false, 5.0f);
    Boy(*this).MoveBoard("slip_board");
  }
  void Update(float /*dt*/) override {
    CSlipBoy& b = Boy(*this);
    if (b.OnceAnimationDone(m_steps)) {
      ActionQuitNext("SlipBoySlip");
      return;
    }
    Steer(b);
    // In the air the ball only bounces off him.
    if (b.IsBumpedByBall()) b.Context().ball->AddContactPlayer(b);
    b.SkateForward();
  }
};

// Lies through the fall animation, then looks the kicker up afresh: if that player has left the
// match, he skates on instead of running.
class CSlipBoy_Fall : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "SlipBoyFall"; }
  void Enter() override {
    Boy(*this).PlayAnimation("Nhj06_hotbyball", false, 5.0f);
    Boy(*this).MoveBoard("slip_boards");
  }
  void Update(float /*dt*/) override {
    if (Boy(*this).OnceAnimationDone(m_steps))
      ActionQuitNext(Boy(*this).TargetPlayer() != nullptr ? "SlipBoyRun" : "SlipBoySlip");
  }
};

// Follows the kicker's current position at kRunPace and hands over to Wait once closer than 1.2.
// The player is looked up again in each update, as he can leave between two steps.
class CSlipBoy_Run : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "SlipBoyRun"; }
  void Enter() override {
    Boy(*this).PlayAnimation("Nhj06_run", true, 5.0f);
    Boy(*this).MoveBoard("slip_boards");
  }
  void Update(float /*dt*/) override {
    CSlipBoy& b = Boy(*this);
    const CPlayer* p = b.TargetPlayer();
    if (p == nullptr) {
      // His player left the match: back to skating.
      ActionQuitNext("SlipBoySlip");
      return;
    }
    b.TurnToward(p->Position());
    if (NpcDistance(p->Position(), b.Position()) < 1.2f) {
      ActionQuitNext("SlipBoyWait");
      return;
    }
    b.TravelToward(p->Position(), CSlipBoy::kRunPace);
  }
};

// Stands still until none of the tested action and effect bits is set on the player, then attacks.
// He neither follows nor turns here.
class CSlipBoy_Wait : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "SlipBoyWait"; }
  void Enter() override {
    Boy(*this).MoveBoard("slip_boards");
    Boy(*this).PlayAnimation("Nhj06_wait", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    const CPlayer* p = Boy(*this).TargetPlayer();
    if (p == nullptr) {
      ActionQuitNext("SlipBoySlip");
      return;
    }
    if ((p->ActionMask() & 0x21u) != 0 || (p->EffectFlags() & 0x20u) != 0) return;
    ActionQuitNext("SlipBoyAttack");
  }
};

class CSlipBoy_Attack : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "SlipBoyAttack"; }
  void Enter() override {
    CSlipBoy& b = Boy(*this);
    if (CPlayer* p = b.TargetPlayer()) {
      // The blow lands on entering the state; the animation afterwards only delays the return to
      // skating. The parameter is set on the action that ActionQuitNext returns, which may be
      // null.
      if (CAction* body = p->Layer(0))
        if (CAction* fall = body->ActionQuitNext("FallOver")) fall->SetParameter("jumpheight_down");
      b.LogEvent("the skateboarder knocks the kicker down");
      // Takes away half of what he has: a fury of 80 changes by -40.
      p->ChangeFury(-0.5f * p->Fury(), 0);
    }
    b.PlayAnimation("Nhj06_hitplayer", false, 5.0f);
    b.MoveBoard("slip_boards");
  }
  void Update(float /*dt*/) override {
    if (Boy(*this).OnceAnimationDone(m_steps)) ActionQuitNext("SlipBoySlip");
  }
};
}  // namespace

// The keys must match the strings given to ActionQuitNext and GetOrCreate, since states are found
// by name.
void RegisterSlipBoyActions(CActionRegistry& r) {
  r.Register("SlipBoyAttack", &MakeMapNpcAction<CSlipBoy_Attack>);
  r.Register("SlipBoyFall", &MakeMapNpcAction<CSlipBoy_Fall>);
  r.Register("SlipBoyJump", &MakeMapNpcAction<CSlipBoy_Jump>);
  r.Register("SlipBoyRun", &MakeMapNpcAction<CSlipBoy_Run>);
  r.Register("SlipBoySlip", &MakeMapNpcAction<CSlipBoy_Slip>);
  r.Register("SlipBoyWait", &MakeMapNpcAction<CSlipBoy_Wait>);
}

std::unique_ptr<CMapNpc> CreateSlipBoy(const CNpcSpawnInfo& spawn) { return std::make_unique<CSlipBoy>(spawn); }

CSlipBoy::CSlipBoy(const CNpcSpawnInfo& spawn)
    : CMapNpc(spawn), m_board(std::make_unique<BrelModelNode>("Nhj06_slipboard")) {
  m_board->Dependent(false);
  // The result is ignored on purpose of the empty case below: without a file m_spots stays empty
  // and he remains in place.
  LoadXml(m_dataFile);
  // No spot in the file: no draw, he skates where he stands.
  if (!m_spots.empty()) m_targetSpot = m_spots[static_cast<uint32_t>(m_ctx.Rand()) % m_spots.size()];
  m_bKeepOnGround = 1;
  Translate(m_targetSpot);
  PlayAnimation("noaction_P", true, 1.0f);
  UpdateWorldMatrix();
  SnapToGround();
  // Snapping to the ground can move him, so the matrix is built a second time.
  UpdateWorldMatrix();
  // Taken after snapping, so his target is where he really stands and SpotReached holds from the
  // start.
  if (m_spots.empty()) m_targetSpot = m_position;
  AttachMarkersToHud();
  MakeGroundProbe();
  Rename(BrelString("SlipBoy"));
  m_targetPlayerId = -1;
}

CAction* CSlipBoy::AttachMarkersToHud() {
  return GetOrCreate("SlipBoySlip");
}

const std::string& CSlipBoy::CharacterName() const {
  static const std::string name = "SlipBoy";
  return name;
}

bool CSlipBoy::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  if (path.empty() || !doc.ParseFile(path.c_str())) {
    BREL_Print("skateboarder: cannot read %s\n", path.c_str());
    return false;
  }
  // The cap bounds the list; locations past the 256th are ignored.
  yb::ForEachXmlChild(doc, "SkateBoy", "Location", [&](const BREL_CXmlElem& e) {
    if (m_spots.size() < kMaxSpots) m_spots.push_back(BrelStringConverter::ToVec3(e["Position"]));
  });
  return true;
}

bool CSlipBoy::SpotReached() const { return NpcFlatDistance(m_position, m_targetSpot) < 1.0f; }

void CSlipBoy::PickNextSpot() {
  if (m_spots.empty()) return;
  // Distance is measured from the old target, not from him. With a single spot in the file the
  // distance is 0, all 32 draws fail and the target stays.
  for (int k = 0; k < kMaxSpotDraws; ++k) {
    const BrelVec3& c = m_spots[static_cast<uint32_t>(m_ctx.Rand()) % m_spots.size()];
    if (NpcDistance(c, m_targetSpot) >= 5.0f) {
      m_targetSpot = c;
      return;
    }
  }
}

void CSlipBoy::TurnToSpot() {
  // Turns by a sixth of the remaining angle, wrapped to the shorter way round: 60 degrees off
  // turns 10, the next step 8.3 of the remaining 50, so the turn eases out.
  const float a = NpcWrapAngle(BrelMath::Atan2(m_targetSpot.x - m_position.x, m_targetSpot.z - m_position.z) - m_yaw);
  RotateY(a / 6.0f);
}

CPlayer* CSlipBoy::TargetPlayer() const {
  // Tested before the cast, because -1 would turn into the key 4294967295.
  if (m_targetPlayerId < 0) return nullptr;
  auto it = m_ctx.players.find(static_cast<uint32_t>(m_targetPlayerId));
  return it != m_ctx.players.end() ? it->second : nullptr;
}

void CSlipBoy::SaveType(CStateWriter& out) const {
  out.U32(kSlipMagic);
  actorstate::WriteVec(out, m_targetSpot);
  out.I32(m_targetPlayerId);
  actorstate::WriteText(out, m_boardAt);
}

bool CSlipBoy::RestoreType(CStateReader& in) {
  if (in.U32() != kSlipMagic) return false;
  // Spots are not in the stream; they come from the map file, and only the chosen target is match
  // state.
  m_targetSpot = actorstate::ReadVec(in);
  m_targetPlayerId = in.I32();
  std::string at;
  if (!actorstate::ReadText(in, at, 32) || !in.Ok()) return false;
  // Goes through MoveBoard rather than setting the name, so that the model's board hangs where the
  // restored state expects it.
  MoveBoard(at);
  return true;
}

void CSlipBoy::MoveBoard(const std::string& subNode) {
  // The name is kept even when the model lacks the sub-node, so the saved state does not depend on
  // the model.
  m_boardAt = subNode;
  m_board->Detach();
  if (BrelHierarchy* under = GetSubHierarchy(m_boardAt)) under->AddChild(m_board.get());
}
