/*
 * Runs the chief as a small state machine: Stay waits, and each other state goes back to Stay when
 * its animation or its time runs out. Stay checks the ball first, then the goal outcome, then its
 * countdown, and asks for the next state by name, so the names used here must match those given to
 * RegisterMexicoChiefActions. The outcome comes from OnBallEvent or the owner group and is read
 * through GoalState. The board picture is a file name kept in the chief, set while a board state
 * is being built and saved together with his own outcome.
 */
#include "npc/MexicoChief.h"

#include "Engine/scene/BrelMath.h"
#include "actor/ActorState.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"

namespace {
constexpr uint32_t kChiefMagic = 0x43484946u;  // "CHIF"

CMexicoChief& Chief(const CMapNpcAction& a) { return *static_cast<CMexicoChief*>(a.Npc()); }

// The ball is dereferenced here, so the caller must have ruled out a null one.
float BallDistance(const CMapNpc& npc) {
  const BrelVec3 d = npc.Context().ball->SimPosition() - npc.Position();
  return BrelMath::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class CMexicoChief_Stay : public CMapNpcAction {
 public:
  // The idle time is drawn when the state is asked for.
  explicit CMexicoChief_Stay(CActionList* owner) : CMapNpcAction(owner) {
    // The cast can make the draw negative and the remainder keeps its sign, so the wait lies
    // between 201 and 399 updates: a draw of 250 gives 50 + 300 = 350, one of -250 gives 250.
    m_nCountdown = static_cast<int16_t>(Npc()->Context().Rand()) % 100 + 300;
  }
  const char* GetName() const override { return "MexicoChiefStay"; }
  void Enter() override { Chief(*this).PlayAnimation("s_02_chief_standard", true, 5.0f); }
  void Update(float /*dt*/) override {
    CMexicoChief& c = Chief(*this);
    IActorBall* ball = c.Context().ball;
    // The ball comes before the goal outcome, and the return leaves a waiting outcome unconsumed,
    // so a later Stay can still show it.
    if (ball != nullptr && BallDistance(c) <= 1.0f) {
      c.LogEvent("the chief is angry at the ball");
      ActionQuitNext("MexicoChiefAngry");
      ball->AddContactPlayer(c);
      return;
    }
    const int32_t goal = c.GoalState();
    if (goal == 1 || goal == 0) {
      c.ConsumeGoalState();
      c.LogEvent(goal == 1 ? "the chief shows the goal board" : "the chief shows the no-goal board");
      ActionQuitNext(goal == 1 ? "MexicoChiefGoal" : "MexicoChiefNoGoal");
      return;
    }
    // Counts updates, not seconds, and only those in which neither the ball nor an outcome has
    // already ended the state.
    if (--m_nCountdown == 0) ActionQuitNext("MexicoChiefEyeCatch");
  }
  int32_t Countdown() const { return m_nCountdown; }

 protected:
  void SaveFields(CStateWriter& out) const override { out.I32(m_nCountdown); }
  void RestoreFields(CStateReader& in) override { m_nCountdown = in.I32(); }

 private:
  int32_t m_nCountdown = 0;
};

// One animation played once, then back to Stay.
template <const char* Name, const char* Anim>
class CMexicoChief_Once : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return Name; }
  void Enter() override {
    m_steps = 0;
    Chief(*this).PlayAnimation(Anim, false, 5.0f);
  }
  void Update(float /*dt*/) override {
    if (Chief(*this).OnceAnimationDone(m_steps)) ActionQuitNext("MexicoChiefStay");
  }
};

// The board picture is set when the state is asked for; it stays until
// the other picture replaces it.
template <const char* Name, const char* Anim, const char* Picture>
class CMexicoChief_Board : public CMapNpcAction {
 public:
  explicit CMexicoChief_Board(CActionList* owner) : CMapNpcAction(owner) { Chief(*this).SetBoardPicture(Picture); }
  const char* GetName() const override { return Name; }
  void Enter() override { Chief(*this).PlayAnimation(Anim, true, 5.0f); }
  void Update(float dt) override {
    m_fElapsed += dt;
    // The limit is strict: with dt at 0.5, six updates add up to exactly 3.0 and the board stays
    // up, and the seventh makes 3.5 and ends it.
    if (m_fElapsed > 3.0f) ActionQuitNext("MexicoChiefStay");
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.F32(m_fElapsed); }
  void RestoreFields(CStateReader& in) override { m_fElapsed = in.F32(); }

 private:
  float m_fElapsed = 0.0f;
};

// Named arrays rather than literals, because a template argument of type const char* cannot point
// to a string literal.
constexpr char kEyeCatch[] = "MexicoChiefEyeCatch";
constexpr char kEyeCatchAnim[] = "s_02_chief_eyecatch";
constexpr char kAngry[] = "MexicoChiefAngry";
constexpr char kAngryAnim[] = "s_02_chief_angry";
constexpr char kGoal[] = "MexicoChiefGoal";
constexpr char kGoalAnim[] = "s_02_chief_goal";
constexpr char kGoalPicture[] = "goal1.jpg";
constexpr char kNoGoal[] = "MexicoChiefNoGoal";
constexpr char kNoGoalAnim[] = "s_02_chief_nogoal";
constexpr char kNoGoalPicture[] = "goal0.jpg";

}  // namespace

void RegisterMexicoChiefActions(CActionRegistry& r) {
  r.Register("MexicoChiefStay", &MakeMapNpcAction<CMexicoChief_Stay>);
  r.Register(kEyeCatch, &MakeMapNpcAction<CMexicoChief_Once<kEyeCatch, kEyeCatchAnim>>);
  r.Register(kAngry, &MakeMapNpcAction<CMexicoChief_Once<kAngry, kAngryAnim>>);
  r.Register(kGoal, &MakeMapNpcAction<CMexicoChief_Board<kGoal, kGoalAnim, kGoalPicture>>);
  r.Register(kNoGoal, &MakeMapNpcAction<CMexicoChief_Board<kNoGoal, kNoGoalAnim, kNoGoalPicture>>);
}

std::unique_ptr<CMapNpc> CreateMexicoChief(const CNpcSpawnInfo& spawn) { return std::make_unique<CMexicoChief>(spawn); }

CMexicoChief::CMexicoChief(const CNpcSpawnInfo& spawn)
    : CMapNpc(spawn), m_boardNode(std::make_unique<BrelModelNode>("Nme_goal")) {
  // The unique_ptr deletes this node, so the sign bone must not own it too. If the bone is absent
  // the node is still held here, just not attached.
  m_boardNode->Dependent(false);
  if (BrelHierarchy* sign = GetSubHierarchy("biaopai")) sign->AddChild(m_boardNode.get());
  m_bKeepOnGround = 0;
  PlayAnimation("s_02_chief_standard", true, 5.0f);
  GetOrCreate("MexicoChiefStay");
  UpdateWorldMatrix();
}

const std::string& CMexicoChief::CharacterName() const {
  static const std::string name = "MexicoChief";
  return name;
}

void CMexicoChief::OnBallEvent(int32_t code) {
  // Other codes are dropped, so the -1 sent on ordinary updates cannot wipe out an outcome he has
  // not shown yet.
  if (code == 0 || code == 1) m_nGoalState = code;
}

int32_t CMexicoChief::GoalState() const {
  if (m_pOwnerGroup != nullptr && m_pOwnerGroup->GoalState() != -1) return m_pOwnerGroup->GoalState();
  return m_nGoalState;
}

void CMexicoChief::SetBoardPicture(const std::string& texture) { m_board = texture; }

void CMexicoChief::SaveType(CStateWriter& out) const {
  out.U32(kChiefMagic);
  out.I32(m_nGoalState);
  actorstate::WriteText(out, m_board);
}

// Reads in the exact order SaveType writes. The magic is checked first, so a record of another
// kind is turned down before any field changes.
bool CMexicoChief::RestoreType(CStateReader& in) {
  if (in.U32() != kChiefMagic) return false;
  m_nGoalState = in.I32();
  return actorstate::ReadText(in, m_board, 64) && in.Ok();
}
