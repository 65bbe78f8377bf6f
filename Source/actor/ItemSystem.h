#pragma once
// The match-item side of one match: the item and action-item tables as the
// match reads them (loaded once per match from the data files, so every
// client holds the same values), the room's rule, the map's drop list, the
// item group and the ultimate action of every player from the match
// set-up. The characters reach it through their context.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ActionItemSetting.h"
#include "game/MatchItemSetup.h"

class CItemGroup;
class CCharacter;
struct SActorContext;

// What the match reads of an item record.
struct SMatchItemRecord {
  float fury = 0.0f;
  int32_t hasBall = 0;
};

// The timing and tuning values of the specials (the settings' values when
// loaded, these otherwise).
struct SSpecialSettings {
  float taskKickDelay = 24.0f;
  float taskLoopKickDelay = 9.0f;
  float taskSuddenKickDelay = 24.0f;
  float taskSuperKickDelay = 78.0f;
  float taskHeadHoldContinue = 360.0f;
  float taskPassSignDelay = 81.0f;
  float suddenKickRate = 1.0f;
  float usingSAPointDivisor = 20.0f;
  float usingUAPointDivisor = 20.0f;
  float airFriction = 0.007f;
  static SSpecialSettings Current();
};

class CMatchItems {
 public:
  // The action-item settings and item records of the data manager; without
  // one (headless tools) the same table files under `setup.dataRoot`.
  void Load(const SMatchItemSetup& setup, int32_t fps);
  // For tests and callers that hold the tables already.
  void SetSetting(const SActionItemSetting& s) { m_settings[s.Index] = s; }
  void SetRecord(int32_t id, const SMatchItemRecord& r) { m_records[id] = r; }

  const SActionItemSetting* Setting(int32_t id) const;
  const SMatchItemRecord* Record(int32_t id) const;
  const ActionItemSettingMap& Settings() const { return m_settings; }
  // The Time of the first target group (0 without a setting).
  int32_t Duration(int32_t id) const;

  int32_t RoomRule() const { return m_setup.roomRule; }
  bool ItemsForbidden() const { return (m_setup.roomRule & 0xF) == 3; }
  const SMatchItemSetup& Setup() const { return m_setup; }
  SMatchItemSetup& MutableSetup() { return m_setup; }
  int32_t UltimateOf(int32_t playerId) const;

  // The mission's events of items and specials (missions only): 101 a
  // box picked up by a person, 102 an item used, 103 a special or ultimate
  // used; `a` and `b` are the event's record {1, id} (101: {1, 0}). Raised
  // inside the simulation step, on every client alike.
  using MissionEvent = std::function<void(int32_t event, int32_t a, int32_t b)>;
  void SetMissionEvents(MissionEvent f) { m_mission = std::move(f); }
  void RaiseMissionEvent(int32_t modeKind, int32_t event, int32_t a, int32_t b) const {
    if (modeKind == 3 && m_mission) m_mission(event, a, b);
  }

  CItemGroup* Group() const { return m_group; }
  void SetGroup(CItemGroup* g) { m_group = g; }
  const SSpecialSettings& Tuning() const { return m_tuning; }
  SSpecialSettings& MutableTuning() { return m_tuning; }

 private:
  SMatchItemSetup m_setup;
  ActionItemSettingMap m_settings;
  std::map<int32_t, SMatchItemRecord> m_records;
  CItemGroup* m_group = nullptr;
  SSpecialSettings m_tuning;
  MissionEvent m_mission;
};

// Items and specials on the embedded map: random drops, the map's item
// dropper, every player with an ultimate action and three items (for the
// headless matches and their tests).
SMatchItemSetup SampleMatchItems(const std::vector<int32_t>& playerIds);

// The item group's creator on a restore: an item actor of `kind` and
// subtype `id` with empty state, filled by its RestoreState.
std::unique_ptr<CCharacter> CreateItemActorForRestore(SActorContext& ctx, int32_t kind, int32_t id);
