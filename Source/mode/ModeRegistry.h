#pragma once
// The running game mode by the game-mode kind (1 normal, 2 practice,
// 3 mission, 4 quest); null for any other kind or a mode not built.
class CGameModeBase;
CGameModeBase* GameModeByKind(int kind);
