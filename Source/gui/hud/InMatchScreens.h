#pragma once
// Which in-match screens a match gets, by mode kind and replay flag.
#include <cstdint>

class CInMatchPanels;
class CStage;

void BuildInMatchScreens(CInMatchPanels& panels);
// The options screen shows its main menu (Esc closes it only then).
bool InMatchOptionsMainVisible(CStage& options);
// Esc on the leave or quit question: No, back to the main menu.
bool InMatchOptionsBackFromQuestion(CStage& options);
// Match events for the screens that follow them: a goal of a team (the
// broadcast, the practice counter), the match end (the bars switch off),
// the local player's carried items changed (the item bar repaints).
void NotifyInMatchGoal(CInMatchPanels& panels, int team);
void NotifyInMatchEnd(CInMatchPanels& panels);
void NotifyInMatchItemsChanged(CInMatchPanels& panels);
// A player's statistic kind 0..5 reached n in this match (the local
// player's achievements), and a goal's broadcast record.
void NotifyInMatchStat(CInMatchPanels& panels, int kind, int32_t n, int32_t characterId);
void NotifyInMatchGoalRecord(CInMatchPanels& panels, int32_t goals, int32_t assists, int32_t scorerSlot,
                             int32_t assisterSlot, bool ownGoal);
// The practice mode's tutorial book: shown (the special-action window
// closes, match input off) or hidden (match input on).
void ShowInMatchTutorial(CInMatchPanels& panels, bool on);
