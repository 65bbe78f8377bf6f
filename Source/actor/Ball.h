#pragma once
// CBall: the one ball of a match. Every client simulates it with the same
// single-precision arithmetic: free flight in fixed 1/60 s substeps, the
// path of each step tested against the collision map (ground, walls, goal
// frame and net), the characters that named themselves as contacts and the
// sphere overlap; contacts push the ball out and bounce it with the
// surface's restitution and friction, spin included. After every step the
// goal triggers decide goals. A field player holding the ball dribbles it
// at the hold point; a goalkeeper or NPC carries it.
//
// The ball refers to characters by actor kind and id (never by pointer), so
// its snapshot is plain bytes. Everything a step can change is saved, the
// idle clock and the pass's launch height included.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/scene/BrelPhyBaseGeom.h"
#include "Engine/scene/BrelRotation.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "Engine/scene/BrelVec3.h"
#include "actor/ActorContext.h"
#include "game/MatchActor.h"

class CMapInfo;
class IBallNpcs;
class CBall;

// A shape that stands in the free ball's way besides the map and the
// characters: the defence wall and the ice block. It registers itself with
// the ball while it stands (the ball's lists hold no state: a restored wall
// or block registers again) and leaves in its destructor. The ball tests the
// path of each step against its box; the entry point and the face's outward
// normal become a contact like any other, bounced with the default material.
class CBallObstacle {
 public:
  enum EKind { kWall, kIce };
  CBallObstacle(SActorContext& ctx, EKind kind) : m_ctx(ctx), m_kind(kind) {}
  ~CBallObstacle() { Leave(); }
  CBallObstacle(const CBallObstacle&) = delete;
  CBallObstacle& operator=(const CBallObstacle&) = delete;

  // Builds the box (full sizes) once; placed by Place.
  void MakeBox(float x, float y, float z);
  void Place(const BrelMat4& m);
  bool HasBox() const { return static_cast<bool>(m_box); }
  BrelPhyBaseGeom& Box() { return *m_box; }
  // Joins the ball's list of its kind (once) or leaves it.
  void Join();
  void Leave();
  // The wall's character (a wall is also a contact candidate by its group id).
  void SetActor(const CCharacter* c) { m_actor = c; }
  const CCharacter* Actor() const { return m_actor; }
  // The player behind it (the frozen one in an ice block; a wall names
  // its user through its character), for the console.
  void SetOwner(const CCharacter* c) { m_owner = c; }
  const CCharacter* Owner() const;
  EKind Kind() const { return m_kind; }
  // A confirmed touch of the ball in `frame`: true when it starts a
  // contact (no touch in the frame before), so each contact is told once.
  bool NoteTouch(uint32_t frame);

  // The segment against the box: every result (the last wins) gives the
  // point and the normal out of the box. False without a result.
  bool TestSegment(const BrelVec3& from, const BrelVec3& to);
  const BrelVec3& ResultPoint() const { return m_point; }
  const BrelVec3& ResultNormal() const { return m_normal; }

 private:
  SActorContext& m_ctx;
  EKind m_kind;
  const CCharacter* m_actor = nullptr;
  const CCharacter* m_owner = nullptr;
  CBall* m_joined = nullptr;
  // Only the console's: not state, moved by confirmed steps alone.
  bool m_touched = false;
  uint32_t m_touchFrame = 0;
  BrelSharedPtr<BrelPhyBaseGeom> m_box;
  BrelTriColResBuf m_results{8};
  BrelVec3 m_point, m_normal;
};

// One goal of the map: the gate's position, the direction it faces (into
// the pitch) and the team that defends it in each half.
struct SBallGate {
  BrelVec3 position;
  BrelVec3 direction;
  int32_t firstTeam = 0;
  int32_t secondTeam = 1;
  BrelVec3 postA, postB;  // the two posts on the goal line
};

// A surface material as the bounce uses it.
struct SBallMaterial {
  std::string name;
  float spring = 0.5f;
  float friction = 0.5f;
};

// Tuning of the ball: the game-setting values and the kick elevations of
// the tuning table (degrees per unit of power and base degrees per kick
// family), with the built-in values that stand until the tables load.
struct SBallTuning {
  float gravity = 0.0027222224f;  // units per frame squared
  float ballWeight = 5.0f;
  float airFriction = 0.007f;
  float speedCamera = 0.02f;
  float speedLimit = 0.04f;
  uint32_t assistSeconds = 5;
  int32_t fps = 60;
  // Elevation pairs {per power, base} of tuning ids 121/122, 221/222,
  // 321/322, 521/522 and 621/622.
  float elevation[5][2] = {{0.1f, 3.0f}, {0.2f, 8.0f}, {0.1f, 4.0f}, {0.05f, 2.0f}, {0.1f, 5.0f}};
  float passSteerGain = 0.5f;  // tuning id 701

  // The loaded game settings and tuning cache where present.
  static SBallTuning FromSettings();
};

struct SBallSetup {
  BrelVec3 start{0.0f, 0.2f, 0.0f};  // the map's ball position
  float radius = 0.2f;
  std::vector<SBallGate> gates;
  std::vector<SBallMaterial> materials;  // "Default" is the fallback
  SBallTuning tuning;

  // The embedded default map: goal lines at x = -20 and x = 20.
  static SBallSetup DefaultMap();
  // The map's own: its ball position, its goal gates with their sides in
  // each half and their posts, and the materials
  // of its material file (the default map's when it names none or the
  // file does not read; so with no gates).
  static SBallSetup FromMap(const CMapInfo& map);
};

class CBall : public IMatchActor, public IActorBall {
 public:
  static constexpr int32_t kBallMask = -5;  // every layer but the goal triggers
  static constexpr int32_t kGoalMask = 4;

  struct SContact {
    BrelVec3 point;
    BrelVec3 normal;  // from the surface toward the ball
    float depth = 0.0f;
    std::string surface;
  };

  CBall(SActorContext& ctx, const SBallSetup& setup);
  ~CBall() override;

  // ---- IMatchActor ----
  EMatchActorKind Kind() const override { return EMatchActorKind::Ball; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void ResetBall(int32_t holderId) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

  // ---- IActorBall ----
  BrelVec3 SimPosition() const override { return m_sim; }
  void SetSimPosition(const BrelVec3& p) override { m_sim = p; }
  CCharacter* Holder() const override;
  // Off after a goal, or hidden by the mission: out of everybody's reach.
  bool Disabled() const override {
    return m_disabled != 0 || (m_ctx.mission != nullptr && m_ctx.mission->BallHidden());
  }
  float GetSpeed() const override;
  void OnPlayerTouch(CPlayer& player) override;
  void AddContactPlayer(CCharacter& c) override;
  void DetachFrom(CCharacter& holder) override;
  void ResetSuperEffect() override;
  void PrepareKeeperChances() override;
  void ClearAssistPasser() override { m_assistId = -1; }
  void SetSuperDrift(float power, float angle, int32_t kind, CCharacter* kicker) override;
  void KickTowards(const BrelVec3& point) override;
  int32_t KickerId() const override { return m_holderKind == 0 ? m_lastToucherId : -1; }

  // ---- Flight ----
  // One frame of `dt` seconds: (dt * 60 + 0.5) substeps while free.
  void Update(float dt);
  void StartFlight();
  void IntegrateFlight();
  void SteerPass();
  void FollowHolder();
  bool SettleOnGround();
  void Reset(const CCharacter* placeNear);
  void StopBall();
  void ClearKickState();
  // A goalkeeper or NPC takes the ball into its hands (carried, not moved
  // by the ball itself).
  void SetCarrier(const CCharacter* c);
  void SetChosenReceiver(int32_t playerId) { m_chosenReceiverId = playerId; }
  int32_t ChosenReceiverId() const { return m_chosenReceiverId; }
  void SetDisabled(bool d) { m_disabled = d ? 1 : 0; }
  // Puts the ball's centre (and its node) at `p`, at rest where it was.
  void PlaceAt(const BrelVec3& p);
  // Told the outcome of every goal check that reaches the trigger test
  // (-1, 0 or 1; the map's NPCs react to it).
  void SetGoalNotify(std::function<void(int32_t)> f) { m_goalNotify = std::move(f); }

  // ---- Collisions (once per substep) ----
  void CheckCollisions(int32_t mask);
  bool MapPass(BrelVec3& from, BrelVec3& to, int32_t mask);
  bool ActorPass(const BrelVec3& from, BrelVec3& to);
  bool OverlapPass(int32_t mask);
  void AddContact(const SContact& c);
  void ResolveContacts();
  void Bounce(const BrelVec3& n, float spring, float friction);
  // The walls and ice blocks standing now, in the order they joined.
  void AddObstacle(CBallObstacle& o);
  void RemoveObstacle(const CBallObstacle& o);
  const std::vector<CBallObstacle*>& Walls() const { return m_walls; }
  const std::vector<CBallObstacle*>& IceBlocks() const { return m_ice; }

  // ---- Goal check (after every step) ----
  // Outcome of the last check that reached the trigger test: -1 none, 0 a
  // miss or an uncredited hit, 1 a goal (what the map's NPCs are told).
  void CheckGoal();
  int32_t LastGoalOutcome() const { return m_goalOutcome; }
  // A mission trigger's name as a target: false when it is none; the name
  // reported for a hit at x = `hitX`.
  static bool MissionTarget(const std::string& name, float hitX, std::string& target);
  int32_t LastGoalGate() const { return m_goalGate; }

  // ---- State the other actors read and write ----
  const BrelVec3& Velocity() const { return m_velocity; }
  void SetVelocity(const BrelVec3& v) { m_velocity = v; }
  const BrelVec3& Acceleration() const { return m_acceleration; }
  const BrelVec3& WorldPosition() const { return m_world; }
  const BrelVec3& KickDirection() const { return m_kickDir; }
  int32_t KickType() const override { return m_kickType; }
  void SetKickDirection(const BrelVec3& d) { m_kickDir = d; }
  const BrelRotation& Spin() const { return m_spin; }
  const BrelRotation& Orientation() const { return m_orientation; }
  float Radius() const override { return m_radius; }
  float Mass() const { return m_mass; }
  int32_t HolderId() const { return m_holderId; }
  int32_t HolderKind() const { return m_holderKind; }
  int32_t LastToucherId() const { return m_lastToucherId; }
  void SetLastToucher(int32_t id) { m_lastToucherId = id; }
  int32_t AssistPasserId() const { return m_assistId; }
  int32_t PassReceiverId() const { return m_receiverId; }
  int32_t PassSteering() const { return m_steerMode; }
  float IdleTime() const { return m_idle; }
  const SBallTuning& Tuning() const { return m_tuning; }
  const std::vector<SBallGate>& Gates() const { return m_gates; }
  // The actors (kind, id) that put themselves on the contact list and the
  // next free pass has not tested yet (the presentation reads it).
  const std::vector<std::pair<int32_t, int32_t>>& ContactCandidates() const { return m_candidates; }
  // The team defending gate `i` in the current half.
  int32_t GateTeam(size_t i) const;
  const SBallMaterial& MaterialOf(const std::string& surface, bool* known = nullptr) const;

 private:
  CPlayer* PlayerById(int32_t id) const;
  // In the normal and quest matches, every keeper (in the world's order)
  // loses the share of `out` and gains that of `in` (either may be null).
  void MoveKeeperShares(const CPlayer* out, const CPlayer* in);
  void DropReceiver();
  void PlaceNode(const BrelVec3& p) { m_node = p; }
  void Notify(int32_t outcome);
  void UpdateCollisionGeom();
  // A wall or block hit on the path: its point and normal as a contact.
  void AddObstacleContact(CBallObstacle& o, BrelVec3& to, bool moveCentre);
  // The console's line of each obstacle contact begun in this pass, after
  // its bounce (`before`: the velocity that met it).
  void TellObstacleHits(const BrelVec3& before, const char* material);

  SActorContext& m_ctx;
  SBallTuning m_tuning;
  std::vector<SBallGate> m_gates;
  std::vector<SBallMaterial> m_materials;
  SBallMaterial m_default;

  // Frame state.
  BrelVec3 m_world, m_prevWorld;  // the node's position at frame start
  BrelVec3 m_node;                // where the node stands now
  BrelVec3 m_sim;                 // the centre: the authoritative position
  BrelVec3 m_start;
  BrelVec3 m_velocity, m_acceleration, m_fall;
  BrelVec3 m_kickDir, m_spinWork;
  BrelRotation m_spin{BrelVec3(1.0f, 0.0f, 0.0f), 0.0f};
  BrelRotation m_orientation{BrelVec3(1.0f, 0.0f, 0.0f), 0.0f};
  float m_radius = 0.2f;
  float m_mass = 5.0f;
  float m_inertia = 0.08f;
  float m_kickPower = 0.0f;
  float m_kickAngle = 0.0f;
  int32_t m_kickType = 0;
  int32_t m_steerMode = 0;
  int32_t m_receiverId = -1;
  int32_t m_chosenReceiverId = -1;
  uint8_t m_receiverLow = 0;
  float m_launchHeight = 0.0f;
  int32_t m_holderKind = 0;  // actor kind of the holder, 0 none
  int32_t m_holderId = -1;
  int32_t m_lastToucherId = -1;
  int32_t m_assistId = -1;
  uint32_t m_assistCounter = 0;
  uint8_t m_disabled = 0;
  float m_idle = 0.0f;
  int32_t m_goalOutcome = -1;
  int32_t m_goalGate = -1;
  // Contact candidates by actor kind and id, tested in the next pass.
  std::vector<std::pair<int32_t, int32_t>> m_candidates;
  std::function<void(int32_t)> m_goalNotify;
  static constexpr size_t kMaxStandingObstacles = 16;
  std::vector<CBallObstacle*> m_walls, m_ice;  // not state: their owners join again on a restore
  IBallNpcs* m_npcs = nullptr;  // this step's map NPC group (null: none)
  // Obstacles whose contact began in this confirmed pass (never state).
  static constexpr int kToldHits = 4;
  const CBallObstacle* m_toldHits[kToldHits] = {};
  int m_toldCount = 0;

  // Scratch (rebuilt every pass, never state).
  std::vector<SContact> m_contacts;
  BrelPhySphere m_sphere{0.2f};
  BrelPhySegment m_segment{BrelVec3(), BrelVec3()};
  BrelTriColResBuf m_results{8};
  BrelTriColResBuf m_segResults{64};
};

// The ball's length and unit vector as the simulation computes them.
float BallLength(const BrelVec3& v);
BrelVec3 BallUnit(const BrelVec3& v);
