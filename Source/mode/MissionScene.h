#pragma once
// What the set-up of a mission process gives the self player and the
// players it creates: the attributes, the special actions and items lent
// for the process, and the carried items. The lent items live in a lent
// inventory set of their own that the mission mode hands the item bar and
// the special-action bar for the process; the player's own bags are never
// touched, so a mission cannot wipe an inventory.
#include <cstdint>
#include <vector>

#include "mode/MissionProcess.h"

// Bags and equip slots of the lent set: special actions in bag 14 (equip
// slots 14, 15, 16 for Z, X, C), the ultimate action in bag 13 (slot 13).
constexpr int32_t kLentSpecialBag = 14;
constexpr int32_t kLentUltimateBag = 13;

struct SLentItem {
  int32_t key = 0;  // 0, 1, 2, 3 in the order added
  int32_t itemId = 0;
  int32_t bag = 0;
  int32_t equipSlot = 0;
  bool operator==(const SLentItem&) const = default;
};

// The lent inventory set of one process.
struct SMissionLentSet {
  std::vector<SLentItem> items;
  bool specialActions = false;  // the base flag for special actions
  bool matchItems = false;      // the base flag for items
  void Clear() { *this = SMissionLentSet{}; }
};

// The self player's part of a process set-up.
struct SMissionSelfLoadout {
  float attributes[12] = {};
  bool attributeSet[12] = {};  // attribute 1 (star point gain) stays as it was
  bool furyFromAttribute = false;  // fury := attribute 11 after the bases
  int32_t itemSlotCount = 3;
  std::vector<int32_t> carriedItems;  // each given with count 3
  // The ultimate action lent on V while the process lends special
  // actions (0: none); -1 when it lends none and the player keeps his own.
  int32_t ultimateId = -1;
};

// `base`: the attribute area of the self player's character block.
void BuildSelfLoadout(const CMissionProcessInfo& process, const float (&base)[12], SMissionLentSet& lent,
                      SMissionSelfLoadout& self);

// The setting defaults a process player's zero attributes take.
struct SMissionAttributeDefaults {
  float kickPowerMax = 0, weakKickLimit = 0, playerLowSpeed = 0, stealBallMissRate = 0, playerHighSpeed = 0,
        pushMissRate = 0, azoneEffectArea = 0, azoneActiveArea = 0, furyIncrease = 0, furyInit = 0;
};
// The loaded settings' values (the settings' own defaults without a file).
SMissionAttributeDefaults SettingAttributeDefaults();
void BuildPlayerAttributes(const SMissionPlayInfo& play, const SMissionAttributeDefaults& d, float (&out)[12]);
// Sex of a process player's body group: 1 for "Boy", "Man", "Grandfa", else 2.
int32_t MissionPlayerSex(const BrelString& group);

#include <string>

#include "game/MatchActor.h"
#include "mode/MissionScript.h"

// The actor kind of the mission script's runner in the match snapshot.
constexpr EMatchActorKind kMissionScriptKind = static_cast<EMatchActorKind>(1004);

// The mission script as a match actor: the world steps it once per game
// frame (one line) and saves its state with the match, so the rollback,
// the hash and the desync dump see where the mission stands.
class CMissionSceneActor : public IMatchActor {
 public:
  CMissionSceneActor(CMissionScriptRunner& runner, IMissionScriptHost& host, CMissionProcessSet& processes)
      : m_runner(runner), m_host(host), m_processes(processes) {}
  EMatchActorKind Kind() const override { return kMissionScriptKind; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void SaveState(CStateWriter& out) const override { m_runner.Save(out); }
  bool RestoreState(CStateReader& in) override { return m_runner.Restore(in); }
  void Describe(std::string& out) const override;

 private:
  CMissionScriptRunner& m_runner;
  IMissionScriptHost& m_host;
  CMissionProcessSet& m_processes;
};
