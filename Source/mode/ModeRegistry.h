#pragma once
// The running game mode by the game-mode kind (1 normal, 2 practice,
// 3 mission, 4 quest); null for any other kind or a mode not built.
class CGameModeBase;
CGameModeBase* GameModeByKind(int kind);
// Whether the mode of a kind is the running state.
bool GameModeRunning(int kind);

// What the room handlers reach of the mode of a kind while it runs (null
// otherwise). A kick-out ends every mode with reason 3; a member leaving
// and the server's match result are the normal match's alone, the
// practice, mission and quest modes take no action on them.
class IRoomModeView;
IRoomModeView* RunningRoomMode(int kind);
