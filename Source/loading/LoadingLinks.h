#pragma once
// What the loading state, the single-player room and the room screen's
// hand-over need of the layers above them: the menus (their scene build,
// the way back to them, the room's peer latency check, the quest screen's
// selection) and the in-match session (the match's build and begin). The
// program's start-up installs both before the states are built; without
// them the menus build nothing, the way back goes nowhere, no quest is
// selected and no match begins.
#include <cstdint>

class CGameModeBase;

class ILoadingScreens {
 public:
  virtual ~ILoadingScreens() = default;
  // One step of the menus' scene build; -1 once it is built.
  virtual int BuildStep() = 0;
  // Back to the menus: the cover fade in (`coverOn`) or out, the build from
  // its first step, the GUI state scheduled. False when there are no menus.
  virtual bool StartMenus(bool coverOn) = 0;
  // The room screen's peer latency check passed (false outside a
  // peer-to-peer room).
  virtual bool PeerLatencyReady() = 0;
  // The quest screen's selection: the quest, the map and the game type of
  // its room; false when none is selected.
  virtual bool SelectedQuestRoom(int32_t& questId, uint16_t& mapId, uint16_t& gameTypeIndex) = 0;
};

class IMatchSessionLink {
 public:
  virtual ~IMatchSessionLink() = default;
  // The load's work on the match about to start, while the loading screen
  // shows: its world (set-up, map, actors), then its scene (cameras,
  // figures, markers). False when it cannot be built (or runs already).
  virtual bool BuildMatchWorld() = 0;
  virtual bool BuildMatchScene() = 0;
  // Begins the room's match (building what the load did not) unless this
  // frame's poll began it already; false when it cannot. `running` is the
  // mode then running (null: none).
  virtual bool BeginMatch(CGameModeBase*& running) = 0;
};

struct SLoadingLinks {
  ILoadingScreens* screens = nullptr;
  IMatchSessionLink* session = nullptr;
};

// Installs the links (the pointed-to objects outlive their use); an empty
// member removes that link.
void SetLoadingLinks(const SLoadingLinks& links);
const SLoadingLinks& LoadingLinks();
