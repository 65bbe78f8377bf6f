#pragma once
// The chief beside the Mexico pitch with his sign board: idles, makes a
// gesture now and then, gets angry (and the ball bounces off him) when the
// ball comes within reach, and shows a goal or no-goal picture on the board
// when he learns the outcome of a goal check.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;

class CMexicoChief : public CMapNpc {
 public:
  explicit CMexicoChief(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CMexicoChief"; }
  const std::string& CharacterName() const override;
  void Reset() override {}
  // 1 a goal, 0 no goal; -1 (every ball update) changes nothing.
  void OnBallEvent(int32_t code) override;

  // The outcome he will show next (-1 none): the group's when it has one,
  // else the last one the ball told him.
  int32_t GoalState() const;
  void ConsumeGoalState() { m_nGoalState = -1; }
  const std::string& BoardPicture() const { return m_board; }
  void SetBoardPicture(const std::string& texture);
  // The board model at his sign bone (shown, never in the match state).
  const BrelModelNode& BoardNode() const { return *m_boardNode; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  int32_t m_nGoalState = -1;
  std::string m_board;
  std::unique_ptr<BrelModelNode> m_boardNode;  // his, never his node's to delete
};

std::unique_ptr<CMapNpc> CreateMexicoChief(const CNpcSpawnInfo& spawn);
void RegisterMexicoChiefActions(CActionRegistry& r);
