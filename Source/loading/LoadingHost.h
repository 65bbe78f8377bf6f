#pragma once
// The program's side of the loading state and the single-player room: the
// running game client, the game data, the settings, the match set-ups of
// the four modes, and the menus and the in-match session through the
// links start-up installs (loading/LoadingLinks.h).
#include <memory>

#include "game/MatchRecord.h"

class ILoadingHost;

// The loading host of the shipped program.
std::unique_ptr<ILoadingHost> MakeProgramLoadingHost();

// The set-up and the computer-player map of the mode of a kind (1 normal,
// 2 practice, 3 mission, 4 quest; any other kind: the normal match's).
CMatchSetup& MatchSetupOfKind(int kind);
MatchPlayerMap& ComputerPlayersOfKind(int kind);

class BrelScene;
// A state's own scene as the current scene of the game system; Leave
// clears the current scene when it is still this one, and frees it.
class CStateScene {
 public:
  CStateScene();
  ~CStateScene();
  void Enter();
  void Leave();

 private:
  std::unique_ptr<BrelScene> m_scene;
};

// The room screen's part of a normal match's game start (room data kind
// 3): the normal mode's set-up and computer-player map from the running
// client's six room slots and the room's record, mode kind 1, loading type
// 1 and the loading screen prepared. The room screen then leaves the GUI
// state, which schedules the loading state. False without a client.
//
// Computer players: the room's own (`roomComputers`, by room position,
// null for none) and one on every other empty seat below the room's user
// limit, so every client, seeing the same room, fills the same seats. They
// become the normal mode's computer seats.
bool PrepareNormalMatch(const SNormalMatchRoom& room, const SRoomAiSlot (*roomComputers)[kMatchRoomSlots] = nullptr);

// The computer player the program puts on an empty seat (room position
// 0 to 5): its id (kComputerIdBase + position), name "Computer <n>",
// attribute index 1 and the first configuration.
constexpr int32_t kComputerIdBase = 0x7E000000;
SRoomAiSlot EmptySeatComputer(int position);
// The normal mode's computer seats from a computer-player map.
class CGameMode;
void SetComputerSeatsFromMap(CGameMode& mode, const MatchPlayerMap& computers);

class CGameModeBase;
// After the mode the loading state started has ended: the normal match goes
// back through the loading state (result screen or not, by the end reason
// and the result), the single-play modes through the single-player room
// (step 4 when the server ended the room: kicked or room left; else 3).
void ReturnFromMode(int modeKind, int32_t endReason);
// Makes the mode's return (after what it already does) call ReturnFromMode.
void ChainModeReturn(CGameModeBase& mode, int modeKind);

// How many of the running client's room flags are set: kicked from the
// room, room left, a player left, connection lost.
int ClientRoomFlagsSet();

// The attack-zone values of the game settings (all zero without them).
SAttackZoneSettings CurrentAttackZone();
