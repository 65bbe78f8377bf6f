#pragma once
// The broadcast (panel slot 2 of the normal match): a panel on the right
// for each goal with the scorer and the assister, panels on the left for
// the local player's achievements of this match, and a notice of what an
// achievement earned (a star, an item, an emblem). Each panel slides in,
// holds and leaves; queued records wait their turn.
#include "gui/hud/CachedWidget.h"
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "gui/Stage.h"

class CInMatchPanels;

struct SGoalBroadcast {
  int32_t goals = 0, assists = 0, scorerTotal = 0, assisterTotal = 0;
  // A slot without a record (no assist) shows no name.
  std::u16string scorer, assister;
  bool ownGoal = false;
  // The teams the two play for (-1: not found); their names are written
  // in that team's colour, blue for team 0 and red for team 1.
  int32_t scorerTeam = -1, assisterTeam = -1;
};

// The colour of a name of a team's player on the goal plates ("AARRGGBB"):
// team 0 blue, team 1 red, anyone else white.
const char* BroadcastTeamColour(int32_t team);

struct SAchievement {
  int32_t value = 0;
  bool calcType = false;
  std::string background;
  int32_t relation = 0;  // 0 this match, 1 this match plus the career
  bool special = false;  // the number is not shown
  int32_t bonus[5] = {};
};

// The achievements of a match from root + "/Export/AchieveBasic.xml" (the
// rows that apply to the map, the game type and the players counted for
// it, by kind 0..5 and id, the first of an id kept; a row of a map other
// than 0 needs the match's map) and the bonus types of
// "/Export/AchieveBonus.xml" by id. A file that does not parse adds nothing.
struct SAchievementTables {
  std::map<int32_t, SAchievement> byKind[6];
  std::map<int32_t, int32_t> bonus;
  void Load(const std::string& root, bool hasMap, int32_t mapId, int32_t gameType, int32_t players);
};

class CStageGameBroadcast : public CStage {
 public:
  enum EMachine { kRight = 0, kLeftTop = 1, kLeftBottom = 2, kLeftPair = 3, kNotice = 4 };
  explicit CStageGameBroadcast(CInMatchPanels& panels);
  const char* GetName() override { return "gui_game_broadcast"; }
  const char* GetLayoutFile() override;
  void Init() override;
  void SetState(int state) override;
  void Update() override;

  void SetEnabled(bool on) { m_enabled = on; }
  size_t AddGoalBroadcast(int32_t goals, int32_t assists, int32_t scorerSlot, int32_t assisterSlot, bool ownGoal);
  // Statistic kind 0..5 of a player reached n in this match.
  void OnPlayerStat(int kind, int32_t n, int32_t characterId);
  const SAchievement* FindAchievement(int32_t id) const;
  int State(int machine) const { return m_state[machine]; }
  size_t QueuedGoals() const { return m_goals.size(); }
  size_t QueuedAchievements() const { return m_achievements.size(); }
  size_t QueuedNotices() const { return m_notices.size(); }
  size_t TableSize(int type) const { return m_achieveTables.byKind[type].size(); }
  // The digits of a number in a style (0 big, 1 small, 2 normal).
  void SetNumber(const std::string& suffix, int32_t value, int style);

 private:
  CWidgetCache m_widgets;  // the sliding panels, moved every frame
  void LoadAchievements();
  void ShowGoalPanel(const SGoalBroadcast& r);
  void ShowAchievement(bool top, int32_t id);
  void ShowNewNotice(int kind);
  // One match frame of the five machines.
  void Step();
  void UpdateRight();
  void UpdateSingleLeft(bool top);
  void UpdatePair();
  void UpdateNotice();
  float X(const char* w);
  void MoveX(const char* w, float dx);
  int32_t GameType() const;

  CInMatchPanels& m_panels;
  std::deque<SGoalBroadcast> m_goals;
  std::deque<std::pair<int32_t, int32_t>> m_achievements;
  std::deque<int32_t> m_notices;
  SAchievementTables m_achieveTables;
  int m_state[5] = {5, 5, 5, 5, 5};
  int32_t m_countdown[4] = {};  // right, left top (and the pair), left bottom, notice
  bool m_pairPending = false, m_leftOrder = true, m_enabled = true;
  // The match frame the machines last stepped to; a jump of more frames
  // than kMostSteps (a replay's seek) steps them only that far.
  uint32_t m_seenFrame = 0;
  static constexpr uint32_t kMostSteps = 600;
};
