#pragma once
// Which in-match screens a match gets, by mode kind and replay flag.
class CInMatchPanels;
class CStage;

void BuildInMatchScreens(CInMatchPanels& panels);
// The options screen shows its main menu (Esc closes it only then).
bool InMatchOptionsMainVisible(CStage& options);
// Match events for the screens that follow them: a goal of a team (the
// broadcast, the practice counter), the match end (the bars switch off),
// the local player's carried items changed (the item bar repaints).
void NotifyInMatchGoal(CInMatchPanels& panels, int team);
void NotifyInMatchEnd(CInMatchPanels& panels);
void NotifyInMatchItemsChanged(CInMatchPanels& panels);
