#pragma once
// The program's side of the loading state and the single-player room: the
// running game client, the GUI state, the game data, the settings, the
// in-match session and the match set-ups of the four modes.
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
bool PrepareNormalMatch(const SNormalMatchRoom& room);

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
