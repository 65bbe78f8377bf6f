#pragma once
// The two files that describe a mission's processes: the process file (how
// each process is laid out: camera, time display, where the self player,
// the ball and the coach stand, which objects, effects, targets, NPCs,
// players and goalkeepers take part, what the self player is lent) and the
// completeness file (when each process is won or lost).
//
// Both readers follow the mission files' habits (absent attributes read as
// empty text, some attributes only when given, degrees to radians where
// stated, the first of two equal IDs kept) and are defensive: an element
// whose ID is not a number is logged with its file and line and skipped,
// lists are bounded, and nothing is read past the parsed buffer.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"
#include "Engine/scene/BrelWString.h"

class BREL_CXmlElemList;

struct SMissionPlayInfo {
  float attributes[12] = {};  // PassPower .. InitFury, attribute order 0..11
  int32_t slotZ = 0, slotX = 0, slotC = 0, slotV = 0;
  int32_t skillType = 0;
  int32_t itemSlots[3] = {0, 0, 0};
  int32_t itemType = 0;
};

struct SMissionObjectInfo {
  int32_t id = -1;
  BrelString name;
  BrelVec3 position;
  BrelString effectName;
  BrelString scriptName;
  float yaw = 0.0f;  // as written (degrees)
  int32_t score = 0;
  uint8_t visible = 1;
  uint8_t updated = 1;
  uint8_t indicatorVisible = 0;
};

struct SMissionAtariInfo {
  int32_t id = -1;
  BrelString surfaceName;
  int32_t score = 0;
};

struct SMissionEffectInfo {
  int32_t id = -1;
  BrelString name;
  BrelVec3 position;
  float yaw = 0.0f;  // radians
};

struct SMissionNpcInfo {
  int32_t id = -1;
  BrelWString name;
  BrelString model, group;
  BrelVec3 position;
  float yaw = 0.0f;
  BrelString scriptName;
  uint8_t guides = 0;
  BrelWString setup;
  int32_t score = 0;
  BrelString defaultAnim = "breathing";
  uint8_t dropsItems = 0;
  int32_t ballBehaviour = 0;
  int32_t team = 0;
  int32_t emblem = 0;
};

struct SMissionAIPlayerInfo {
  int32_t id = -1;
  int32_t nameId = -1;
  BrelString group;
  BrelVec3 position;
  float yaw = 0.0f;
  BrelString scriptName;  // empty: a computer player
  uint8_t guides = 0;
  BrelWString setup;
  int32_t score = 0;
  uint8_t dropsItems = 0;
  int32_t team = 0;
  int32_t emblem = 0;
  SMissionPlayInfo play;  // attributes only
  int32_t aiStyle = 1001;
};

struct SMissionGoalKeeperInfo {
  int32_t id = -1;
  int32_t nameId = -1;
  BrelString resourceFile;
  int32_t team = 1;
};

struct CMissionProcessInfo {
  int32_t id = -1;
  BrelString name;
  uint8_t timeEnabled = 1;
  uint8_t counterVisible = 1;
  int32_t counterKind = -1;
  int32_t cameraIndex = 19;
  BrelVec3 playerPos;
  float playerYaw = 0.0f;
  int32_t itemSlotCount = 3;
  uint8_t ballGiven = 0;
  BrelVec3 ballPos;
  int32_t controlType = -1;
  BrelVec3 coachPos;
  uint8_t coachGuides = 0;
  SMissionPlayInfo play;
  std::map<int32_t, SMissionObjectInfo> objects;
  std::vector<SMissionAtariInfo> targets;
  std::vector<SMissionEffectInfo> effects;
  std::map<int32_t, SMissionNpcInfo> npcs;
  std::map<int32_t, SMissionAIPlayerInfo> players;
  std::map<int32_t, SMissionGoalKeeperInfo> goalkeepers;
  int32_t goalLayer = -1;
};

struct SMissionProcessPart {
  int32_t actorType = 1;
  std::vector<std::pair<int32_t, float>> attributes;
  int32_t objectType = 1;
  uint8_t inOrder = 0;
  int32_t score = -1;
  std::vector<int32_t> objects;
};

struct CMissionCompleteness {
  int32_t id = -1;
  int32_t successPriority = 1;
  int32_t itemsToTouch = 0;
  std::vector<std::pair<int32_t, int32_t>> useItems;    // {count, item id}
  std::vector<std::pair<int32_t, int32_t>> useActions;  // {count, action id}
  SMissionProcessPart success;
  SMissionProcessPart failure;
};

// Lists of one attribute are cut at this many entries.
constexpr size_t kMissionListMax = 256;

class CMissionProcessSet {
 public:
  // The two files of a mission under `root` ("Resource/map/mission/xml/").
  static std::string ProcessPath(const std::string& root, const std::string& mission);
  static std::string CompletenessPath(const std::string& root, const std::string& mission);

  // Adds to what the maps hold; false when the file does not parse.
  bool LoadProcessFile(const std::string& path);
  bool LoadCompletenessFile(const std::string& path);
  bool ReadProcesses(const BREL_CXmlElemList& doc, const std::string& source);
  bool ReadCompleteness(const BREL_CXmlElemList& doc, const std::string& source);
  void Clear();

  const CMissionProcessInfo* Process(int32_t id) const;
  // A process record, made with its initial values when there is none.
  CMissionProcessInfo& ProcessOrNew(int32_t id);
  // The rule of a process, or the default rule (not added).
  const CMissionCompleteness& Rule(int32_t id) const;
  // Whether a collision with `objectId` counts for the success part of
  // process `id`; `cursor` is the ordered list's position.
  bool CheckCollisionOrder(int32_t id, bool ordered, int32_t objectId, int32_t& cursor);

  const std::map<int32_t, CMissionProcessInfo>& Processes() const { return m_processes; }
  const std::map<int32_t, CMissionCompleteness>& Rules() const { return m_rules; }
  int32_t Rejected() const { return m_rejected; }

 private:
  std::map<int32_t, CMissionProcessInfo> m_processes;
  std::map<int32_t, CMissionCompleteness> m_rules;
  CMissionCompleteness m_default;
  int32_t m_rejected = 0;
};
