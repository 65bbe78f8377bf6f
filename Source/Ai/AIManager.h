#pragma once
// The computer players of one match. CAIManager is a match actor placed
// before the players: each step it runs both team machines, then every
// computer player's controller, whose commands go into that player's
// queues as the same control, special-action and item records the input
// layer issues, so the players consume them in the same step. Waits,
// states, roles, shooting points and grid halves are in the manager's
// snapshot; every random choice draws from the match generator, so every
// client, replay and rollback decides alike.
//
// The manager is owned by the match world (one per match) instead of being
// a process-wide object, so two worlds in one process (prediction checks,
// tests) never share computer-player state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ai/AIConfig.h"
#include "game/MatchActor.h"

class CPlayer;
class CCharacter;
class CMatchWorld;
struct SActorContext;
class CAIControler;
class CAIManager;
struct CAIStateMachine;

// The actor kind of the manager in the world's actor list.
constexpr EMatchActorKind kAIManagerKind = static_cast<EMatchActorKind>(8);

enum EBallSituation : int32_t {
  BALL_SELF = 0,
  BALL_TEAMMATE = 1,
  BALL_OPPONENT = 2,
  BALL_GOALKEEPER = 3,
  BALL_NOBODY = 4,
};

// A control state (stateless singleton); team states take the machine.
class CAIControlState {
 public:
  virtual ~CAIControlState() = default;
  virtual int32_t Id() const = 0;
  virtual void Enter(CAIControler& /*c*/) {}
  virtual void Execute(CAIControler& /*c*/) {}
  virtual void Exit(CAIControler& /*c*/) {}
  virtual void EnterTeam(CAIStateMachine& /*m*/, CAIManager& /*mgr*/) {}
  virtual void ExecuteTeam(CAIStateMachine& /*m*/, CAIManager& /*mgr*/) {}
  virtual void ExitTeam(CAIStateMachine& /*m*/, CAIManager& /*mgr*/) {}
  virtual bool OnMessage() { return true; }
};

// State ids (snapshot); 1 and 2 are the team states.
enum EAIStateId : int32_t {
  kStateNone = 0,
  kTeamAttack = 1,
  kTeamDefend = 2,
  kGoalKeeper = 3,
  // style rows: 10 x style + situation (self, teammate, opponent, -, nobody)
};
CAIControlState* AIStateById(int32_t id);
// The style table: 4 rows of 5 situation states.
CAIControlState* AIStateTable(int style, int situation);

struct CAIStateMachine {
  int32_t waitCounter = 0;
  int32_t waitLimit = 0;
  bool waiting = false;
  CAIControler* support = nullptr;
  CAIControler* holderOrPresser = nullptr;
  CAIControler* lastMarker = nullptr;
  bool attacking = false;
  CAIControlState* state = nullptr;
  int32_t side = 0;

  void ClearWait() { waitCounter = waitLimit = 0, waiting = false; }
  void SetWait(int32_t n) { waiting = true, waitLimit = n, waitCounter = 0; }
  void ClearRoles() { support = holderOrPresser = lastMarker = nullptr; }
  int ChangeState(CAIControlState* s, CAIManager& mgr);
  void Update(CAIManager& mgr);
};

struct SAIFieldCell {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  float cx = 0.0f, cz = 0.0f;
  int32_t id = 0;
  bool half = false;
  int32_t score = 0;
};

class CAIControler {
 public:
  CAIControler(CAIManager& mgr, CPlayer& player, int32_t gameTypeCode);

  void Update();
  void ChangeSituation(int situation);
  void SetWait(int32_t frames) { waiting = true, waitLimit = frames, waitCounter = 0; }
  void ClearWait() { waitCounter = waitLimit = 0, waiting = false; }
  // The character's entry over the defaults (1001 first at construction).
  bool LoadConfig(int32_t id, const std::string& root = ".");

  // ---- Commands (records into the player's queues) ----
  void Kick(SAIPoint p);
  void PassToPoint(SAIPoint p);
  void PassToPlayer(const CPlayer* receiver);
  void Dash(SAIPoint p);
  void OverheadKick(SAIPoint p);
  void UseUltimate(SAIPoint p);
  void Shoot(SAIPoint p);
  void MoveTo(SAIPoint p);
  void Push(SAIPoint p);
  void UseFirstItem();

  // ---- Draws (the match generator) ----
  int32_t Draw();
  float DrawFraction();
  int32_t DrawInt(int32_t a, int32_t b);
  SAIPoint Scatter(SAIPoint p, float radius);

  CAIManager& Manager() const { return m_mgr; }
  CPlayer& Player() const { return m_player; }
  SAIPoint Pos() const;
  float Fury() const;

  int32_t waitCounter = 0;
  int32_t waitLimit = 0;
  bool waiting = false;
  SAIConfig config;
  SAIPoint shootingPoint;
  bool active = false;
  int32_t style = 3;
  int32_t role = 5;
  CPlayer* markTarget = nullptr;
  CAIControlState* situationStates[5] = {};
  CAIStateMachine* teamMachine = nullptr;
  CAIControlState* current = nullptr;
  int32_t gameTypeCode = 0;
  // Commands given so far and the last record (not match state: the
  // records themselves are in the player's queue).
  int32_t commandCount = 0;
  uint8_t lastKind = 0xFF;
  float lastPoint[3] = {0.0f, 0.0f, 0.0f};
  int32_t lastSpecial = 0;

 private:
  void Issue(uint8_t kind, float x, float y, float z, uint8_t flag);
  void IssueSA(int32_t actionId);
  CAIManager& m_mgr;
  CPlayer& m_player;
};

class CAIManager : public IMatchActor {
 public:
  static constexpr float kMaxFloat = 3.4028235e38f;

  explicit CAIManager(SActorContext& ctx);
  ~CAIManager() override;

  // ---- Building ----
  void Reset();
  void BuildFieldGrid();
  bool LoadAIMapInfoXml(const std::string& fileName, int32_t mapId, const std::string& root = ".");
  SAIMapInfo& MapInfo() { return m_map; }
  // Registers a pitch player by side; a computer player gets its
  // controller (owned here) bound to the side's team machine.
  CAIControler* AddTeamPlayer(int side, CPlayer& player, bool computer, int32_t gameTypeCode = 0);
  void AddGoalKeeper(CCharacter& keeper);
  // A pitch without keepers (modes that place none).
  void ClearGoalKeepers() { m_keepers.clear(), m_keeperHomeZ.clear(); }
  void SwapFieldHalves();

  // ---- IMatchActor ----
  EMatchActorKind Kind() const override { return kAIManagerKind; }
  // The kick-off reset after the half-time fade: the field's halves
  // change with the ends the teams attack.
  void ResetForKickOff(CMatchWorld& world, bool withBall) override;
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

  // One frame's work outside the world (tests): machines, then controllers.
  void Update();
  void UpdateControllers();

  // ---- Queries (for the current player) ----
  CPlayer* current = nullptr;
  CAIStateMachine machines[2];
  EBallSituation GetBallSituation() const;
  CCharacter* GetBall() const;  // the holder
  SAIPoint GetBallPosition() const;
  int SideOf(const CCharacter* c) const;
  const std::vector<CPlayer*>& TeamList(int side) const { return m_teams[side & 1]; }
  const std::vector<CPlayer*>& Opponents() const;
  const std::vector<CPlayer*>& Teammates() const;
  CPlayer* GetNearestOpponent() const;
  CCharacter* GetOpposingGoalKeeper() const;
  int32_t GetThreat() const;
  bool IsLaneClear(const CCharacter* r) const;
  bool ClipToRegions(SAIPoint start, SAIPoint& target) const;
  SAIPoint GetShootTarget(CAIControler& c);
  SAIPoint GetRandomShootPoint(CAIControler& c);
  bool FindSupportCell(SAIPoint& out);
  bool FindCellNear(CAIControler& c, SAIPoint b, bool half, SAIPoint& out);
  int32_t GetCellAt(SAIPoint p) const;
  SAIFieldCell* FindCell(int32_t id);
  bool HasItemBox() const;
  float GetItemBoxDistSq() const;
  SAIPoint GetNearestItemBox() const;
  bool IsBallPastShootLine() const;
  int GetLateralZone(SAIPoint p) const;
  SAIPoint GetRandomOffset(CAIControler& c, int kind);
  int32_t Half() const;
  int AttackSign() const;
  CAIControler* ControllerOf(const CCharacter* c) const;
  int32_t Draw();
  size_t ControllerCount() const { return m_controllers.size(); }
  CAIControler& Controller(size_t i) const { return *m_controllers[i]; }
  const std::vector<SAIFieldCell>& Grid() const { return m_grid; }
  CMatchWorld* World() const;
  SActorContext& Context() const { return m_ctx; }

 private:
  // The opponents' positions, taken once for a scan of the field cells
  // (a match has at most eight players).
  struct SLanePoints {
    SAIPoint p[16];
    size_t n = 0;
  };
  SLanePoints OpponentPoints() const;
  static int32_t LaneSum(const SLanePoints& opponents, SAIPoint from, SAIPoint cell);
  float NearestItemBox(SAIPoint& at) const;
  CPlayer* PlayerById(int32_t id) const;
  int32_t StateIdOf(CAIControlState* s) const { return s ? s->Id() : kStateNone; }
  int32_t IndexOf(const CAIControler* c) const;

  SActorContext& m_ctx;
  std::vector<SAIFieldCell> m_grid;
  SAIMapInfo m_map;
  std::vector<CPlayer*> m_teams[2];
  std::vector<CCharacter*> m_keepers;
  std::vector<float> m_keeperHomeZ;
  std::vector<std::unique_ptr<CAIControler>> m_controllers;
  bool m_halvesSwapped = false;
  static const std::vector<CPlayer*> kNoPlayers;
};

// Geometry shared by the states and queries. Lengths are c x r with r the
// table-driven reciprocal square root.
namespace aigeo {
float Length(float x, float z);
SAIPoint Normalised(SAIPoint v);
float DistSq(SAIPoint a, SAIPoint b);
SAIPoint Rotate(SAIPoint v, float radians);
int SideTest(SAIPoint a, SAIPoint o, SAIPoint v);
int PassScore(float d);
int ClosenessScore(float d);
int WeightedPick(int32_t draw, const int32_t* w, int n);
// draw mod n for a tuning value n read from a file: 0 when n is 0 (or out
// of range), so a bad entry changes a choice, never crashes; the draw has
// been made either way.
int32_t Mod(int32_t draw, int64_t n);
float DegToRad(float deg);
}  // namespace aigeo
