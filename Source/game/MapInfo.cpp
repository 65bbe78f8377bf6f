/*
 * Turns the XML description of one map into the fields of CMapInfo, which other code then reads
 * directly. The constructor settles the level, map id and rule index first, because Load builds
 * file names from the level and picks the transports by the rule index. Load reads the map file
 * section by section, hands goalkeepers to LoadGoalKeepers, and finishes with the tuning file.
 * Sections that are missing leave their fields at the defaults, so a map file that can't be read
 * is printed and loading goes on. The lookups at the end search the loaded lists and answer with
 * zero or null when nothing fits.
 */
#include "game/MapInfo.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "common/XmlEntries.h"
#include "data/MapTable.h"
#include "game/MapXmlRead.h"
#include "common/MatchRandom.h"
#include "game/TextSearch.h"
#include "net/client/GameRuleTable.h"

using mapxml::Degrees;
using mapxml::Float;
using mapxml::Int;
using mapxml::Text;
using mapxml::Vec3;

namespace {

// Most copies of its id that one Item element may add to the drop list.
constexpr int32_t kMaxItemRatio = 10000;

// Without a generator each draw is 0, so the choices stay fixed: level kind 5 gives level 3, and a
// map NPC takes the first model of its list.
int32_t Draw(IMatchRandom* random) { return random != nullptr ? random->Rand() : 0; }

// File names carry the level as an unsigned number.
std::string LevelText(int32_t level) { return std::to_string(static_cast<uint32_t>(level)); }

// These two kinds read one file without a level in its name, for the map and for the goalkeeper
// alike.
bool IsPracticeOrMission(int32_t kind) { return kind == 2 || kind == 3; }

// Reads a placement (position, angle and, for goalkeepers, the six floats).
CNpcPlacement ReadPlacement(const BREL_CXmlElem& e, bool goalKeeper) {
  CNpcPlacement p;
  p.angle = Degrees(e, "Angle");
  p.position = Vec3(e, "Value");
  // Other placements leave these six values as CNpcPlacement sets them up; ApplyHalf copies them
  // for keepers only.
  if (goalKeeper) {
    p.throwAngleMin = Degrees(e, "ThrowAngleMin");
    p.throwAngleMax = Degrees(e, "ThrowAngleMax");
    p.passRadiusMin = Float(e, "PassRadiusMin");
    p.passRadiusMax = Float(e, "PassRadiusMax");
    p.throwKickRadius = Float(e, "ThrowKickRadius");
    p.defenceRadius = Float(e, "DefenceRadius");
  }
  return p;
}

// Looks below the list's element number `index` for one child per period name. A period without a
// child is skipped, so nothing is written for it.
void ReadPlacements(const BREL_CXmlElemList& locations, int index, const char* const* names, int count,
                    bool goalKeeper, CNpcInfo& info) {
  for (int k = 0; k < count; ++k) {
    BREL_CXmlElem e;
    if (mapxml::FirstChildAt(locations, index, names[k], e)) {
      info.GetPlacement(names[k]) = ReadPlacement(e, goalKeeper);
    }
  }
}

}  // namespace

// Needs mapId to be set already, as it is the key of the search.
void SMapLoadSetup::UseMapTable(const std::map<int32_t, SMapEntry>& maps) {
  auto it = maps.find(mapId);
  mapFolder = it != maps.end() ? std::string(it->second.Location) : std::string();
  settingsPath = it != maps.end() ? std::string(it->second.Settings) : std::string();
}

// The level is drawn before Load draws the NPC models from the same generator, so swapping the two
// would change both results. The scroll limits and the goal half-width are fixed values, not read
// from the map file; PlaceGatePosts later uses the half-width.
CMapInfo::CMapInfo(const SMapLoadSetup& setup) : m_setup(setup) {
  m_mapLevel = PickMapLevel(setup.levelKind, setup.fixedLevel, setup.gameModeKind, setup.random);
  m_mapId = setup.mapId;
  m_ruleIndex = setup.ruleIndex;
  Load();
  m_scrollLimit[0] = 22;
  m_scrollLimit[1] = 13;
  m_goalHalfWidth = 2.0f;
}

// Game mode 4 and level kinds 2 and 6 take no number from the generator; the other kinds take
// exactly one. The bounds are inclusive on a remainder of 0 to 99, so each first band is one wider
// than its number suggests: kind 3 gives level 2 for 0 to 30 (31 values), level 3 for 31 to 90
// (60) and level 4 for 91 to 99 (9).
int32_t CMapInfo::PickMapLevel(int32_t levelKind, int32_t fixedLevel, int32_t gameModeKind, IMatchRandom* random) {
  if (gameModeKind == 4) return fixedLevel;
  switch (levelKind) {
    case 2:
      return 2;
    case 6:
      return fixedLevel;
    case 3: {
      const int32_t r = Draw(random) % 100;
      return r <= 30 ? 2 : (r <= 90 ? 3 : 4);
    }
    case 4: {
      const int32_t r = Draw(random) % 100;
      return r <= 10 ? 2 : (r <= 40 ? 3 : (r <= 80 ? 4 : 5));
    }
    case 5: {
      const int32_t r = Draw(random) % 100;
      return r <= 20 ? 3 : (r <= 70 ? 4 : 5);
    }
    // Any other kind, including the set-up's default 0: 11 values give level 2, 40 give level 3,
    // 40 give level 4 and 9 give level 5.
    default: {
      const int32_t r = Draw(random) % 100;
      return r <= 10 ? 2 : (r <= 50 ? 3 : (r <= 90 ? 4 : 5));
    }
  }
}

// Appends to its lists without clearing them first, so it is meant to run once per object, from
// the constructor.
void CMapInfo::Load() {
  const std::string& folder = m_setup.mapFolder;
  if (IsPracticeOrMission(m_setup.gameModeKind)) {
    m_mapFilePath = folder + "xml/map.xml";
  } else {
    // The folder is joined as it stands and must end with its separator: "stadium/" at level 3
    // gives "stadium/xml/map_3.xml".
    m_mapFilePath = folder + "xml/map_" + LevelText(m_mapLevel) + ".xml";
  }

  BREL_CXmlElemList doc;
  BREL_CXmlElem root;
  if (!doc.ParseFile(m_mapFilePath.c_str())) {
    BREL_Print("map description %s not read: %s\n", m_mapFilePath.c_str(), doc.GetError().c_str());
  } else if (!doc.GetElem(0, root) || std::string(root.GetName()) != "MAP") {
    BREL_Print("map description %s has no MAP root\n", m_mapFilePath.c_str());
    // A document with another root is dropped whole, both the element and the list, so that none
    // of its values reach the fields below.
    root = BREL_CXmlElem();
    doc.Clear();
  }

  // The scene file first: the rest of the description may name its parts.
  LoadScene(root["Info"]);
  m_mapFolder = folder;
  m_diffuseColor = mapxml::Colour(root, "DiffuseColor");
  {
    // 1/255: the file's colour parts run from 0 to 255 and the field holds 0 to 1, so 255 becomes
    // about 1.0.
    const float k = 0.003921569f;
    const BrelVec4 bg = BrelStringConverter::ToVec4(root["BGColor"]);
    m_backgroundColor[0] = bg.x * k;
    m_backgroundColor[1] = bg.y * k;
    m_backgroundColor[2] = bg.z * k;
    m_backgroundColor[3] = bg.w * k;
  }
  m_ambientColor = mapxml::Colour(root, "AmbientLight");
  {
    // Degrees to radians in two steps: 90 becomes 0.5 and then half of PI.
    const float k = 0.0055555557f;  // 1/180
    const BrelVec3 d = Vec3(root, "LightDirection");
    m_lightDirection = BrelVec3(d.x * k * BrelMath::PI, d.y * k * BrelMath::PI, d.z * k * BrelMath::PI);
  }

  BREL_CXmlElem e;
  if (mapxml::FirstChild(doc, "MAP", "Ball", e)) m_ballStartPosition = Vec3(e, "Position");

  // Item drops: an id stands in the list as often as its ratio.
  if (mapxml::FirstChild(doc, "MAP", "ItemDropList", e)) m_itemDropDistance = Float(e, "Distance");
  yb::ForEachXmlChild(doc, "ItemDropList", "Item", [&](const BREL_CXmlElem& e) {
    int32_t ratio = Int(e, "Ratio");
    const uint32_t id = mapxml::UInt(e, "ID");
    if (ratio > kMaxItemRatio) {
      // A ratio is a small weight; a huge one would only exhaust memory.
      BREL_Print("map description %s: item %u ratio %d cut to %d\n", m_mapFilePath.c_str(), id, ratio, kMaxItemRatio);
      ratio = kMaxItemRatio;
    }
    // A ratio of 0 or below adds nothing. Ratios 3 and 1 give a list of four, so an even pick from
    // it takes the first item three times in four.
    for (int32_t k = 0; k < ratio; ++k) m_itemDropList.push_back(id);
  });

  // Only the file's values are set here; sideTeam and the two posts wait for ApplyHalf, which
  // derives them for the period being played.
  yb::ForEachXmlChild(doc, "GoalGate", "Goal", [&](const BREL_CXmlElem& e) {
    GoalGateRecord gate;
    gate.position = Vec3(e, "Position");
    gate.direction = Vec3(e, "Direction");
    gate.sideTeamByHalf[HalfName::First] = Int(e, "FirstTeam");
    gate.sideTeamByHalf[HalfName::Second] = Int(e, "SecondTeam");
    m_goalGates.push_back(gate);
  });

  yb::ForEachXmlChild(doc, "AttackArrow", "Arrow", [&](const BREL_CXmlElem& e) {
    const int32_t team = static_cast<int32_t>(std::atoi(e["Team"]));
    // Both lookups create what is missing, so a second arrow for the same team and time overwrites
    // the first.
    AttackArrowRecord& arrow = m_attackArrows.FindOrCreate(team).FindOrCreate(BrelString(e["Time"]));
    arrow.effect = Text(e, "Effect");
    // Only the Y part of the rotation is kept, in radians.
    arrow.yaw = Vec3(e, "Rotate").y * BrelMath::M_DEG2RAD;
    const BrelVec3 t = Vec3(e, "Translate");
    arrow.offset[0] = t.x;
    arrow.offset[1] = t.y;
    arrow.offset[2] = t.z;
  });

  {
    // Ties each side and half of the file to the pair of maps that receives it, so one loop can
    // fill all four.
    struct BoxSide {
      const char* side;
      const char* half;
      std::map<BrelString, BrelVec3, BrelStringLess>* min;
      std::map<BrelString, BrelVec3, BrelStringLess>* max;
    };
    const BoxSide boxes[4] = {{"Home", HalfName::First, &m_homeBoxMin, &m_homeBoxMax},
                              {"Home", HalfName::Second, &m_homeBoxMin, &m_homeBoxMax},
                              {"Away", HalfName::First, &m_awayBoxMin, &m_awayBoxMax},
                              {"Away", HalfName::Second, &m_awayBoxMin, &m_awayBoxMax}};
    BREL_CXmlElemList sides;
    for (const BoxSide& b : boxes) {
      // A side or half that is not written leaves no key in the maps, which differs from a box of
      // zeros.
      if (!doc.GetChildElemList("GoalBox", b.side, sides) || sides.GetElemNum() == 0) continue;
      if (mapxml::FirstChildAt(sides, 0, b.half, e)) {
        (*b.min)[b.half] = Vec3(e, "Min");
        (*b.max)[b.half] = Vec3(e, "Max");
      }
    }
  }

  LoadGoalKeepers(doc);

  if (mapxml::FirstChild(doc, "MAP", "Spectators", e)) m_spectatorSettingFile = Text(e, "SettingFile");
  yb::ForEachXmlChild(doc, "Spectators", "Location", [&](const BREL_CXmlElem& e) {
    CNpcInfo info;
    info.m_position = Vec3(e, "Value");
    info.m_angle = Degrees(e, "Angle");
    m_spectatorLocations.push_back(info);
  });

  static const char* const kHalves[3] = {HalfName::First, HalfName::Half, HalfName::Second};
  yb::ForEachXmlChild(doc, "Players", "Location", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& list, int i) {
    const int32_t team = Int(e, "Team");
    // The team is the index into the two location tables, so any other number must stop here.
    if (team != 0 && team != 1) return;
    CNpcInfo info;
    info.m_team = team;
    // Players have a placement for the break as well, unlike the goalkeepers. The order of the
    // Location elements matters too: BuildMatchPlayerList uses a formation cell's number as the
    // entry number in this table.
    ReadPlacements(list, i, kHalves, 3, false, info);
    // A repeated ID replaces the values and keeps its first place.
    m_teamLocations[team].FindOrCreate(BrelString(e["ID"])).Assign(info);
  });

  if (mapxml::FirstChild(doc, "MAP", "GoalCeremony", e)) m_goalCeremony = Text(e, "value");
  if (mapxml::FirstChild(doc, "MAP", "GoalEffect", e)) m_goalEffect = Text(e, "value");
  yb::ForEachXmlChild(doc, "MAP", "Filter", [&](const BREL_CXmlElem& e) {
    // Each Filter element assigns the whole list, so with several of them the last one stands.
    m_filterList = mapxml::SplitPieces(e["value"], ',');
  });

  yb::ForEachXmlChild(doc, "MapNPC", nullptr, [&](const BREL_CXmlElem& e) {
    MapNpcRecord npc;
    npc.name = Text(e, "Name");
    const std::vector<BrelString> models = mapxml::SplitPieces(e["Model"], '|');
    // The draw is made even for an empty model list, so every client keeps
    // the same sequence; the record then has no model.
    const int32_t r = Draw(m_setup.random);
    if (!models.empty()) {
      // The unsigned cast keeps the index in range even for a negative draw. With three models a
      // draw of 7 picks index 1.
      npc.model = models[static_cast<uint32_t>(r) % models.size()];
    } else {
      BREL_Print("map NPC %s has no model\n", npc.name.c_str());
    }
    npc.group = Text(e, "Group");
    npc.shadow = Text(e, "Shadow");
    const BrelVec3 p = Vec3(e, "Position");
    const BrelVec3 r3 = Vec3(e, "Rotate");
    for (int k = 0; k < 3; ++k) {
      npc.position[k] = p[k];
      npc.rotation[k] = r3[k];
    }
    npc.external = Text(e, "External");
    m_mapNpcs.push_back(npc);
  });

  yb::ForEachXmlChild(doc, "MapTask", nullptr, [&](const BREL_CXmlElem& e) {
    m_mapTaskNames.push_back(Text(e, "Name"));
  });

  if (mapxml::FirstChild(doc, "MAP", "Transports", e)) {
    char digit[8];
    // The low four bits of the rule code as decimal text, "0" to "15": a code of 0x13 gives "3".
    // Transports are read only if ModeType contains that text; otherwise the list stays empty and
    // the group count stays 0.
    std::snprintf(digit, sizeof digit, "%d", GameRuleCode(m_ruleIndex) & 0xF);
    if (StrFind(e["ModeType"], digit, true, 0, -1) >= 0) {
      BREL_CXmlElemList defines;
      doc.GetChildElemList("Transports", "Define", defines);
      // Counts every Define, even one without transports, so each stored defineIndex lies between
      // 0 and this count minus 1.
      m_transportGroupCount = defines.GetElemNum();
      for (int d = 0; d < defines.GetElemNum(); ++d) {
        BREL_CXmlElemList transports;
        defines.GetChildElemList(d, "Transport", transports);
        for (int i = 0; i < transports.GetElemNum(); ++i) {
          BREL_CXmlElem t;
          transports.GetElem(i, t);
          m_transports.push_back(TransportRecord{d, Text(t, "Position"), Text(t, "Rule")});
        }
      }
    }
  }

  if (mapxml::FirstChild(doc, "MAP", "BGM", e)) m_bgmFile = Text(e, "File");
  if (mapxml::FirstChild(doc, "MAP", "Material", e)) m_materialFile = Text(e, "File");

  // Runs even when the map file could not be read, since its path comes from the set-up.
  LoadSettings(m_setup.settingsPath.c_str());
}

// Reads the first GoalKeeper element only. Values shared by all keepers are gathered in `base`,
// which is then copied for each Location, so everything shared must be in place before that last
// loop.
void CMapInfo::LoadGoalKeepers(const BREL_CXmlElemList& doc) {
  BREL_CXmlElemList keepers;
  if (!doc.GetChildElemList("MAP", "GoalKeeper", keepers) || keepers.GetElemNum() == 0) return;
  BREL_CXmlElem gk;
  keepers.GetElem(0, gk);

  CGoalKeeperInfo base;
  base.m_hActiveLength = Float(gk, "HActiveLength");
  base.m_vActiveLength = Float(gk, "VActiveLength");
  base.m_affectRadius = Float(gk, "AffectRadius");
  base.m_throwMaxPower = Float(gk, "ThrowMaxPower");
  base.m_kickMaxPower = Float(gk, "KickMaxPower");

  yb::ForEachXmlChildAt(keepers, 0, "ThrowPower", [&](const BREL_CXmlElem& e) {
    base.AddThrowPower(Float(e, "Distance"), Float(e, "MaxPowerPercent"));
  });

  BREL_CXmlElem e;
  if (mapxml::FirstChildAt(keepers, 0, "Resource", e)) {
    // File "keeper" at level 3 gives "./Resource/goalkeeper/xml/keeper_3.xml"; in practice and
    // mission it is "keeper.xml".
    m_goalKeeperFilePath = std::string("./Resource/goalkeeper/xml/") + e["File"];
    if (IsPracticeOrMission(m_setup.gameModeKind)) {
      m_goalKeeperFilePath += ".xml";
    } else {
      m_goalKeeperFilePath += "_" + LevelText(m_mapLevel) + ".xml";
    }
    base.m_resourcePath = m_goalKeeperFilePath;
    BREL_CXmlElemList file;
    BREL_CXmlElem fileRoot;
    // If this fails, the model and directory stay empty but the keepers are still listed, with the
    // path already recorded.
    if (file.ParseFile(m_goalKeeperFilePath.c_str()) && file.GetElem(0, fileRoot) &&
        std::string(fileRoot.GetName()) == "GoalKeeper") {
      base.m_directory = Text(fileRoot, "Directory");
      base.m_model = Text(fileRoot, "Model");
      m_goalKeeperFolder = base.m_directory;
    } else {
      BREL_Print("goalkeeper file %s not read\n", m_goalKeeperFilePath.c_str());
    }
  }

  static const char* const kHalves[2] = {HalfName::First, HalfName::Second};
  // Every language code other than 2052 uses the Name1033 attribute.
  const char* nameAttr = m_setup.languageCode == 2052 ? "Name2052" : "Name1033";
  yb::ForEachXmlChildAt(keepers, 0, "Location", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& list, int i) {
    CNpcInfo location;
    location.m_team = Int(e, "Team");
    ReadPlacements(list, i, kHalves, 2, true, location);
    // The locations and infos grow together, one each per Location element, so the same index in
    // both lists means the same keeper.
    m_goalKeeperLocations.push_back(location);

    CGoalKeeperInfo info;
    info.Assign(base);
    info.m_texture = Int(e, "Texture");
    info.m_displayName = Text(e, nameAttr);
    m_goalKeeperInfos.push_back(info);
  });
}

// Ids are compared as text padded to five digits: 42 is looked up as "00042", so the filter list
// has to carry the leading zeros.
bool CMapInfo::IsFiltered(int32_t itemId) const {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", itemId);
  return IsInFilterList(text);
}

// Matches whole entries only; a null text is compared as an empty one.
bool CMapInfo::IsInFilterList(const char* text) const {
  for (const BrelString& f : m_filterList) {
    if (f.Cmp(text != nullptr ? text : "") == 0) return true;
  }
  return false;
}

// The first gate that lists the team for this period wins. The search uses find, so asking for an
// unknown period adds no key, and the break gives zero because gates are loaded for the two halves
// only.
BrelVec3 CMapInfo::GetGoalDirection(int32_t team, const char* half) const {
  const BrelString name(half != nullptr ? half : "");
  for (const GoalGateRecord& g : m_goalGates) {
    const auto it = g.sideTeamByHalf.find(name);
    if (it != g.sideTeamByHalf.end() && it->second == team) return g.direction;
  }
  return BrelVec3::ZERO;
}

// An index outside the list gives the zero vector, which a caller can't tell from a gate standing
// at the origin.
BrelVec3 CMapInfo::GetGoalGatePosition(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(m_goalGates.size())) return BrelVec3::ZERO;
  return m_goalGates[static_cast<size_t>(index)].position;
}

BrelVec3 CMapInfo::GetGoalGateDirection(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(m_goalGates.size())) return BrelVec3::ZERO;
  return m_goalGates[static_cast<size_t>(index)].direction;
}

// Null covers three cases: the team has no arrows, the period has none, or its arrow has an empty
// effect. The pointer leads into the table itself, so it must not outlive this object.
const AttackArrowRecord* CMapInfo::GetAttackArrow(int32_t team, const char* halfName) const {
  const CIndexedMap<BrelString, AttackArrowRecord>* halves = m_attackArrows.FindValue(team);
  if (halves == nullptr) return nullptr;
  const AttackArrowRecord* arrow = halves->FindValue(BrelString(halfName));
  if (arrow == nullptr || arrow->effect.empty()) return nullptr;
  return arrow;
}
