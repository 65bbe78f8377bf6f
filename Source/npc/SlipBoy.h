#pragma once
// The river map's skateboarder: skates between random spots and jumps now
// and then; a kicked ball that hits him makes him fall, run after the
// kicker, wait until that player can be hit, knock him over and halve his
// fury. He throws no items.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "npc/NpcBase.h"

class CActionRegistry;
class CPlayer;

class CSlipBoy : public CMapNpc {
 public:
  static constexpr float kSkatePace = 0.08f;  // units a step
  static constexpr float kRunPace = 0.06f;
  // Spot draws before he keeps his spot.
  static constexpr int kMaxSpotDraws = 32;

  explicit CSlipBoy(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CSlipBoy"; }
  const std::string& CharacterName() const override;
  CAction* AttachMarkersToHud() override;

  bool LoadXml(const std::string& path);
  bool SpotReached() const;
  // A spot at least 5 from the current one; after a bounded number of
  // draws without one the spot stays.
  void PickNextSpot();
  void TurnToSpot();
  void SkateForward() { TravelToward(m_targetSpot, kSkatePace); }
  // Hangs the board under that sub-node of his model ("slip_board" skating
  // and jumping, "slip_boards" otherwise); a model without it shows no
  // board. Only the name is match state.
  void MoveBoard(const std::string& subNode);
  const BrelModelNode& Board() const { return *m_board; }

  // The player he is after (null: none, or that player left the match).
  CPlayer* TargetPlayer() const;
  int32_t TargetPlayerId() const { return m_targetPlayerId; }
  void SetTargetPlayerId(int32_t id) { m_targetPlayerId = id; }
  const BrelVec3& TargetSpot() const { return m_targetSpot; }
  const std::vector<BrelVec3>& Spots() const { return m_spots; }
  const std::string& BoardAt() const { return m_boardAt; }
  // Test seam.
  void SetSpots(std::vector<BrelVec3> spots, const BrelVec3& target) {
    m_spots = std::move(spots);
    m_targetSpot = target;
  }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  std::vector<BrelVec3> m_spots;
  BrelVec3 m_targetSpot;
  int32_t m_targetPlayerId = -1;
  std::string m_boardAt = "slip_board";
  std::unique_ptr<BrelModelNode> m_board;  // his, never his node's to delete
};

std::unique_ptr<CMapNpc> CreateSlipBoy(const CNpcSpawnInfo& spawn);
void RegisterSlipBoyActions(CActionRegistry& r);
