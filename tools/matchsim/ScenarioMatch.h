#pragma once
// matchsim --scenario: the room match a test-server scenario gives the
// shipped program (tools/testserver, tools/main_job.sh), set up as the
// program sets it up, so a hands-off person's match runs here frame hash
// by frame hash as it runs in the program's window.
//
// The set-up follows the program's way from the room to the world: the
// room's six places (the scenario's people at the seats the server gives
// them, computer players on the other seats up to the room's size), the
// match records filled from them, the world's slots, looks and match items
// from those records, the computer seats of the normal mode, the game
// settings and game data the program loads at its start (setting.xml with
// the job's halves), and the server's match start, which seeds the match
// random generator once more after the world was built while loading.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MatchSim.h"
#include "mode/AIWorldBuilder.h"

struct TestScenario;

// The program's start-up data a scenario match reads: the tuning and
// setting tables, the game settings (each half `periodSeconds` long, a
// break of `breakSeconds`, as the main job's copy of setting.xml makes
// them) and the game data tables. One at a time, in the folder that holds
// the installation (Settings.dll, Resource/).
class CScenarioProgramData {
 public:
  CScenarioProgramData();
  ~CScenarioProgramData();
  CScenarioProgramData(const CScenarioProgramData&) = delete;
  CScenarioProgramData& operator=(const CScenarioProgramData&) = delete;
  bool Load(int32_t periodSeconds, int32_t breakSeconds, std::string& error);

 private:
  struct SState;
  std::unique_ptr<SState> m_state;
};

// What a scenario's room match is made of.
struct SScenarioMatch {
  SMatchSetup setup;            // the world's set-up, as the program builds it while loading
  std::vector<SAISeat> seats;   // the normal mode's computer seats
  int32_t people = 0;           // world slots of the room's people (the first ones)
  int32_t ownItem = 0;          // the own person's first carried match item (0: none)
  std::vector<std::string> log; // the room and slots, as the program's console names them
};

// The room match of `scenario` on `seed` (the scenario's match_seed when
// seeds are swept); false with the reason when the scenario plays no room
// match of the normal mode (no quick-start room, no match start, a co-op
// room). Needs the program data loaded.
bool BuildScenarioMatch(const TestScenario& scenario, uint32_t seed, SScenarioMatch& out, std::string& error);

// matchsim's options that run it: the normal mode's computer-player world
// with the scenario's seats, the people idle (no records), the random
// generator seeded again at the start. With `itemFrame` the own person
// uses his first carried item once, in the records of that frame (the
// frame the program's console names as "confirmed record: item ... frame
// F"), as the item key does.
void ApplyScenarioMatch(const SScenarioMatch& match, SMatchSimOptions& options, uint32_t itemFrame = 0);
