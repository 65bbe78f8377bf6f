#pragma once
// CMapInfo: the description of the map of one match world. Built by the
// game mode's world creation, it reads the map description file, which in
// turn has the scene file and the map tuning file read, and later works out
// the players' start list and each period's placements. Nothing is built in
// the scene here.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelVec3.h"
#include "Engine/scene/BrelString.h"
#include "game/GoalKeeperInfo.h"
#include "game/IndexedMap.h"
#include "game/NpcInfo.h"
#include "game/SceneInfo.h"

class BREL_CXmlElemList;
struct SMapEntry;
class CGameSetting;
class IMatchRandom;

// Names of the match periods: the keys of every placement and goal side.
namespace HalfName {
inline constexpr const char* First = "First";
inline constexpr const char* Half = "Half";
inline constexpr const char* Second = "Second";
}  // namespace HalfName

struct GoalGateRecord {
  BrelVec3 position;   // centre of the goal line
  BrelVec3 direction;  // where the goal faces
  int32_t sideTeam = 0;
  BrelVec3 postA;
  BrelVec3 postB;
  std::map<BrelString, int32_t, BrelStringLess> sideTeamByHalf;
};

struct AttackArrowRecord {
  BrelString effect;  // empty: no arrow
  float yaw = 0.0f;
  float offset[3] = {0.0f, 0.0f, 0.0f};
};

struct MapNpcRecord {
  BrelString name;
  BrelString model;
  BrelString group;
  BrelString shadow;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float rotation[3] = {0.0f, 0.0f, 0.0f};  // as written
  BrelString external;
};

struct TransportRecord {
  int32_t defineIndex = 0;
  BrelString position;  // handed unchanged to the item dropper
  BrelString rule;
};

struct SGoalArea {
  BrelVec3 min;
  BrelVec3 max;
};

// What the map loader needs from the match set-up and the game's tables.
// The game mode fills it from its set-up, the data manager's map entry and
// the network client's generator.
struct SMapLoadSetup {
  int32_t mapId = 0;
  int32_t ruleIndex = 0;
  int32_t levelKind = 0;
  int32_t fixedLevel = -1;
  int32_t gameModeKind = 1;  // 1 match, 2 practice, 3 mission, 4 quest
  int32_t languageCode = 1033;
  std::string mapFolder;     // `Location` of the map's entry in the map table
  std::string settingsPath;  // `Settings` of that entry
  IMatchRandom* random = nullptr;
  CGameSetting* settings = nullptr;  // the dictionary the map tuning overwrites; may be null

  // Takes the map folder and the tuning path from the map table's entry of
  // mapId; an id without an entry leaves both empty.
  void UseMapTable(const std::map<int32_t, SMapEntry>& maps);
};

// One player of the room as the start list sees it.
struct SFormationPlayer {
  int32_t team = 0;  // 0 team 0, anything else team 1
  int32_t slot = 0;  // index of its entry in the start list, 0 to 5
  int32_t row = 1;   // formation row 0, 1 or 2
};

class CMapInfo {
 public:
  static constexpr int kSettingCount = 38;
  static constexpr int kPlayerSlots = 6;

  explicit CMapInfo(const SMapLoadSetup& setup);
  ~CMapInfo() = default;
  CMapInfo(const CMapInfo&) = delete;
  CMapInfo& operator=(const CMapInfo&) = delete;

  // Reads the map description file, the goalkeeper file, the scene file and
  // last the tuning file.
  void Load();
  void LoadScene(const char* path);
  void LoadSettings(const char* path);

  // The level the set-up's level kind gives, drawing from the generator
  // where the kind needs it.
  static int32_t PickMapLevel(int32_t levelKind, int32_t fixedLevel, int32_t gameModeKind, IMatchRandom* random);

  bool IsFiltered(int32_t itemId) const;
  bool IsInFilterList(const char* text) const;

  // The direction of the goal `team` defends in that half (zero without
  // one): the keepers take it for each half up front.
  BrelVec3 GetGoalDirection(int32_t team, const char* half) const;
  BrelVec3 GetGoalGatePosition(int32_t index) const;
  BrelVec3 GetGoalGateDirection(int32_t index) const;

  // Start list and placements.
  void BuildMatchPlayerList(const std::map<int32_t, SFormationPlayer>& players);
  void ApplyHalf(const char* halfName);
  // A gate's two posts on its goal line, the goal half-width either side.
  void PlaceGatePosts(GoalGateRecord& gate) const;
  static int32_t GetFormationMask(int32_t code);

  // The attack arrow of a team in a period; null when none is written.
  const AttackArrowRecord* GetAttackArrow(int32_t team, const char* halfName) const;

  // Paths this loader built (for the resource groups and the tests).
  const std::string& GetMapFilePath() const { return m_mapFilePath; }
  const std::string& GetGoalKeeperFilePath() const { return m_goalKeeperFilePath; }

  // Fields, in the description's order.
  int32_t m_mapLevel = 2;
  int32_t m_mapId = 0;
  BrelString m_mapName;
  BrelColor m_diffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
  BrelColor m_ambientColor{1.0f, 1.0f, 1.0f, 1.0f};
  BrelVec3 m_lightDirection;
  float m_backgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  BrelString m_templateName;
  BrelString m_collisionName;
  BrelString m_effectName;
  SceneInfo m_sceneInfo;
  BrelString m_mapFolder;
  BrelString m_spectatorSettingFile;
  BrelString m_goalCeremony;
  BrelString m_goalEffect;
  int32_t m_scrollLimit[2] = {0, 0};
  float m_goalHalfWidth = 0.0f;
  std::map<BrelString, BrelVec3, BrelStringLess> m_homeBoxMin;
  std::map<BrelString, BrelVec3, BrelStringLess> m_homeBoxMax;
  std::map<BrelString, BrelVec3, BrelStringLess> m_awayBoxMin;
  std::map<BrelString, BrelVec3, BrelStringLess> m_awayBoxMax;
  std::vector<CGoalKeeperInfo> m_goalKeeperInfos;
  std::vector<BrelString> m_filterList;
  float m_settingValues[kSettingCount] = {};
  int32_t m_ruleIndex = 0;
  BrelVec3 m_ballStartPosition;
  float m_itemDropDistance = 0.0f;
  std::vector<uint32_t> m_itemDropList;
  CIndexedMap<BrelString, CNpcInfo> m_teamLocations[2];
  std::vector<CNpcInfo> m_playerList;
  std::vector<CNpcInfo> m_spectatorLocations;
  std::vector<CNpcInfo> m_goalKeeperLocations;
  std::vector<GoalGateRecord> m_goalGates;
  std::vector<MapNpcRecord> m_mapNpcs;
  std::vector<BrelString> m_mapTaskNames;
  std::vector<TransportRecord> m_transports;
  int32_t m_transportGroupCount = 0;
  BrelString m_bgmFile;
  BrelString m_materialFile;
  BrelString m_goalKeeperFolder;
  CIndexedMap<int32_t, CIndexedMap<BrelString, AttackArrowRecord>> m_attackArrows;
  SGoalArea m_goalAreas[2];
  int32_t m_goalAreaViews[2][2] = {{0, 0}, {0, 0}};  // [area][0 home, 1 away]
  SceneCameraRecord m_sceneCameras[5];

 private:
  void LoadGoalKeepers(const BREL_CXmlElemList& doc);

  SMapLoadSetup m_setup;
  std::string m_mapFilePath;
  std::string m_goalKeeperFilePath;
};
