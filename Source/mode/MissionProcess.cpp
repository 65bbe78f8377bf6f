/*
 * Turns a mission's two XML files into records held by ID and answers lookups on them. A Load
 * method parses its file and passes the document to the matching Read method, which fills one
 * local record per element and moves it into m_processes or m_rules. A process and its win and
 * loss rule are joined only by sharing an ID. Loading adds to the maps, and a record already there
 * beats a later one of the same ID, so Clear has to come first when one mission replaces another.
 */
#include "mode/MissionProcess.h"

#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "game/EventScript.h"
#include "game/MapXmlRead.h"

namespace {

constexpr const char* kKind = "mission file";

using mapxml::Float;
using mapxml::Int;
using mapxml::Text;
using mapxml::Vec3;

uint8_t Flag(const BREL_CXmlElem& e, const char* a) { return Int(e, a) != 0 ? 1 : 0; }
// An attribute written as empty text counts as not given, just like an absent one. Readers test
// this before assigning wherever the record's initial value has to survive.
bool Given(const BREL_CXmlElem& e, const char* a) { return e[a][0] != '\0'; }
BrelWString Wide(const BREL_CXmlElem& e, const char* a) { return scripttext::Widen(e[a]); }

// The record's ID; false (logged) when the text is there but not a number.
bool ReadId(const BREL_CXmlElem& e, const std::string& source, int line, const char* what, int32_t& id,
            int32_t& rejected) {
  const std::string text = e["ID"];
  // An absent ID is not rejected: the empty text goes on to ToInt and the record is kept under the
  // number that yields. Only text that is present and not numeric is logged and counted.
  if (!text.empty() && !scripttext::IsNumber(text)) {
    scripttext::LogLine(kKind, source, line, what, text.c_str());
    ++rejected;
    return false;
  }
  id = BrelStringConverter::ToInt(text);
  return true;
}

// The position in kNames is the index that BuildSelfLoadout and BuildPlayerAttributes rely on, for
// instance 1 for StarPointUp and 11 for InitFury, so reordering the names shifts the meaning of
// every later value. The names are looked up exactly as spelled here. A value of 0 later means
// that a default is taken.
void ReadAttributes(const BREL_CXmlElem& e, SMissionPlayInfo& p) {
  static const char* const kNames[12] = {"PassPower", "StarPointUp", "KickPower", "KickPreision",
                                         "DribbleSpeed", "Keeping", "RuningSpeed", "Balance",
                                         "AzoneEff", "AzoneAct", "FuryInc", "InitFury"};
  for (int i = 0; i < 12; ++i) p.attributes[i] = Float(e, kNames[i]);
}

// Fills the whole record for the self player. Computer players go through ReadAttributes alone, so
// their slots, skill type and item type stay 0.
void ReadPlayInfo(const BREL_CXmlElem& e, SMissionPlayInfo& p) {
  ReadAttributes(e, p);
  p.slotZ = Int(e, "Z_Slot");
  p.slotX = Int(e, "X_Slot");
  p.slotC = Int(e, "C_Slot");
  p.slotV = Int(e, "V_Slot");
  p.skillType = Int(e, "SkillType");
  p.itemSlots[0] = Int(e, "Slot_1");
  p.itemSlots[1] = Int(e, "Slot_2");
  p.itemSlots[2] = Int(e, "Slot_3");
  p.itemType = Int(e, "ItemType");
}

// Children named `name` of element `index` of `list`, each handed to `read`.
template <typename F>
void EachChild(const BREL_CXmlElemList& list, int index, const char* name, F read) {
  // The callback gets the child's position among the children of that name, counted from 0 and
  // starting again for each parent. ReadId logs this number as the line, so it is not a text line
  // of the file. A return inside the callback drops that one child and the loop goes on.
  BREL_CXmlElemList children;
  list.GetChildElemList(index, name, children);
  for (int i = 0; i < children.GetElemNum(); ++i) {
    BREL_CXmlElem c;
    children.GetElem(i, c);
    read(c, i);
  }
}

// Splits twice: "6001_3;6002_1" becomes {6001, 3} and {6002, 1}, still as text. Entries past
// kMissionListMax are dropped without a log line.
std::vector<std::vector<BrelString>> Entries(const std::string& text) {
  std::vector<std::vector<BrelString>> out;
  for (const BrelString& entry : mapxml::SplitPieces(text, ';')) {
    if (out.size() >= kMissionListMax) break;
    out.push_back(mapxml::SplitPieces(entry, '_'));
  }
  return out;
}

// The text has the ID first and the count second, but the pair holds the count first: "6001_3"
// becomes {3, 6001}. An entry without a count gets 0, a demand that EvaluateProcess finds met from
// the start.
std::vector<std::pair<int32_t, int32_t>> CountIdPairs(const std::string& text) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& e : Entries(text)) {
    const int32_t id = e.empty() ? 0 : BrelStringConverter::ToInt(e[0]);
    const int32_t count = e.size() > 1 ? BrelStringConverter::ToInt(e[1]) : 0;
    out.emplace_back(count, id);
  }
  return out;
}

// Keeps the order of the text and any repeated ID, because CheckCollisionOrder walks the success
// list entry by entry when hits must come in order.
std::vector<int32_t> Ids(const std::string& text) {
  std::vector<int32_t> out;
  for (const BrelString& s : mapxml::SplitPieces(text, ';')) {
    if (out.size() >= kMissionListMax) break;
    out.push_back(BrelStringConverter::ToInt(s));
  }
  return out;
}

}  // namespace

// The mission name serves as both folder and file prefix, and root must bring its own trailing
// slash: "xml/" and "m1" give "xml/m1/m1_ProcessInfo.xml".
std::string CMissionProcessSet::ProcessPath(const std::string& root, const std::string& mission) {
  return root + mission + "/" + mission + "_ProcessInfo.xml";
}

std::string CMissionProcessSet::CompletenessPath(const std::string& root, const std::string& mission) {
  return root + mission + "/" + mission + "_CompletenessInfo.xml";
}

bool CMissionProcessSet::ReadProcesses(const BREL_CXmlElemList& doc, const std::string& source) {
  BREL_CXmlElemList list;
  // This lookup is the one way to get false here. A process with a bad ID is skipped along with
  // its children, and the method still returns true.
  if (!doc.GetChildElemList("ProcessInfo", "Process", list)) {
    scripttext::LogLine(kKind, source, 0, "no ProcessInfo element", "");
    return false;
  }
  for (int i = 0; i < list.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    list.GetElem(i, e);
    CMissionProcessInfo p;
    if (!ReadId(e, source, i, "process ID is not a number", p.id, m_rejected)) continue;
    p.name = Text(e, "Name");
    p.timeEnabled = Flag(e, "TimeEnable");
    p.counterVisible = Flag(e, "StatVisible");
    p.counterKind = Int(e, "StatType");
    // A CameraType of 18 or more is ignored, which leaves cameraIndex at its initial 19.
    const int32_t camera = Int(e, "CameraType");
    if (camera < 18) p.cameraIndex = camera;
    p.playerPos = Vec3(e, "PlayerPos");
    p.playerYaw = mapxml::Degrees(e, "PlayerRotateAngle");
    if (Given(e, "PlayerItemSlotMax")) p.itemSlotCount = Int(e, "PlayerItemSlotMax");
    // ballGiven tells a ball placed at the origin from a process that states no ball position.
    if (Given(e, "BallPos")) {
      p.ballGiven = 1;
      p.ballPos = Vec3(e, "BallPos");
    }
    p.controlType = Int(e, "ControlType");
    p.coachPos = Vec3(e, "CoachPos");
    p.coachGuides = Flag(e, "CoachGuider");
    if (Given(e, "GoalLayer")) p.goalLayer = Int(e, "GoalLayer");
    int32_t& rejected = m_rejected;
    EachChild(list, i, "Object", [&](const BREL_CXmlElem& c, int line) {
      SMissionObjectInfo o;
      if (!ReadId(c, source, line, "object ID is not a number", o.id, rejected)) return;
      o.name = Text(c, "Name");
      o.position = Vec3(c, "Translate");
      o.effectName = Text(c, "EffectName");
      o.scriptName = Text(c, "ScriptName");
      o.yaw = Float(c, "RotateAngle");
      o.score = Int(c, "Score");
      o.visible = Flag(c, "Visible");
      // Visible above is assigned even when absent, so its initial 1 is overwritten in each case,
      // while updated keeps its 1 unless the file says otherwise.
      if (Given(c, "Update")) o.updated = Flag(c, "Update");
      o.indicatorVisible = Flag(c, "IndicatorVisible");
      // When the ID is already present, emplace leaves the first object in place and discards this
      // one without logging.
      p.objects.emplace(o.id, o);
    });
    EachChild(list, i, "Effect", [&](const BREL_CXmlElem& c, int line) {
      SMissionEffectInfo f;
      if (!ReadId(c, source, line, "effect ID is not a number", f.id, rejected)) return;
      f.name = Text(c, "Name");
      f.position = Vec3(c, "Translate");
      f.yaw = mapxml::Degrees(c, "RotateAngle");
      // Effects, like targets below, go into a vector, so two with the same ID are both kept in
      // file order, and those past the limit are dropped. The kinds held in maps have no such
      // limit here.
      if (p.effects.size() < kMissionListMax) p.effects.push_back(f);
    });
    EachChild(list, i, "Atari", [&](const BREL_CXmlElem& c, int line) {
      SMissionAtariInfo a;
      if (!ReadId(c, source, line, "target ID is not a number", a.id, rejected)) return;
      a.surfaceName = Text(c, "SurfaceName");
      a.score = Int(c, "Score");
      if (p.targets.size() < kMissionListMax) p.targets.push_back(a);
    });
    EachChild(list, i, "NPC", [&](const BREL_CXmlElem& c, int line) {
      SMissionNpcInfo n;
      if (!ReadId(c, source, line, "NPC ID is not a number", n.id, rejected)) return;
      n.name = Wide(c, "Name");
      n.model = Text(c, "Model");
      n.group = Text(c, "Group");
      n.position = Vec3(c, "Position");
      n.yaw = mapxml::Degrees(c, "Angles");
      n.scriptName = Text(c, "ScriptFile");
      n.guides = mapxml::Bool(c, "Guider") ? 1 : 0;
      n.setup = Wide(c, "Setup");
      n.score = Int(c, "Score");
      if (Given(c, "DefaultAnim")) n.defaultAnim = Text(c, "DefaultAnim");
      if (Given(c, "DropItem")) n.dropsItems = Flag(c, "DropItem");
      if (Given(c, "GetBallType")) n.ballBehaviour = Int(c, "GetBallType");
      n.team = Int(c, "Team");
      if (Given(c, "Emblem")) n.emblem = Int(c, "Emblem");
      p.npcs.emplace(n.id, n);
    });
    EachChild(list, i, "AIPlayer", [&](const BREL_CXmlElem& c, int line) {
      SMissionAIPlayerInfo a;
      if (!ReadId(c, source, line, "player ID is not a number", a.id, rejected)) return;
      // Name is a number for computer players and goalkeepers, whereas an NPC's Name is text.
      a.nameId = Int(c, "Name");
      a.group = Text(c, "Group");
      a.position = Vec3(c, "Position");
      a.yaw = mapxml::Degrees(c, "Angles");
      a.scriptName = Text(c, "ScriptFile");
      a.guides = mapxml::Bool(c, "Guider") ? 1 : 0;
      a.setup = Wide(c, "Setup");
      a.score = Int(c, "Score");
      if (Given(c, "DropItem")) a.dropsItems = Flag(c, "DropItem");
      a.team = Int(c, "Team");
      if (Given(c, "Emblem")) a.emblem = Int(c, "Emblem");
      ReadAttributes(c, a.play);
      if (Given(c, "AIStyle")) a.aiStyle = Int(c, "AIStyle");
      p.players.emplace(a.id, a);
    });
    EachChild(list, i, "GoalKeeper", [&](const BREL_CXmlElem& c, int line) {
      SMissionGoalKeeperInfo g;
      if (!ReadId(c, source, line, "goalkeeper ID is not a number", g.id, rejected)) return;
      g.nameId = Int(c, "Name");
      g.resourceFile = Text(c, "ResourceFile");
      g.team = Int(c, "Team");
      p.goalkeepers.emplace(g.id, g);
    });
    BREL_CXmlElemList play;
    list.GetChildElemList(i, "PlayInfo", play);
    // The block counts only when there is exactly one. With none or several, p.play stays all
    // zero, which BuildSelfLoadout takes as the player's own attributes with nothing lent.
    if (play.GetElemNum() == 1) {
      BREL_CXmlElem c;
      play.GetElem(0, c);
      ReadPlayInfo(c, p.play);
    }
    // The key is a plain integer, so it is still valid although the same call moves the record. p
    // must not be read after this.
    m_processes.emplace(p.id, std::move(p));
  }
  return true;
}

bool CMissionProcessSet::ReadCompleteness(const BREL_CXmlElemList& doc, const std::string& source) {
  BREL_CXmlElemList list;
  if (!doc.GetChildElemList("MissionProcess", "ProcessComplete", list)) {
    scripttext::LogLine(kKind, source, 0, "no MissionProcess element", "");
    return false;
  }
  for (int i = 0; i < list.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    list.GetElem(i, e);
    CMissionCompleteness r;
    if (!ReadId(e, source, i, "rule ID is not a number", r.id, m_rejected)) continue;
    r.successPriority = Int(e, "SuccessPriority");
    r.itemsToTouch = Int(e, "GetItemScore");
    r.useItems = CountIdPairs(e["UseItem"]);
    r.useActions = CountIdPairs(e["UseAction"]);
    r.success.actorType = Int(e, "ActorType");
    // These pairs keep the order of the text, number first and float second, unlike the swapped
    // pairs of CountIdPairs.
    for (const auto& entry : Entries(e["Attribute"]))
      r.success.attributes.emplace_back(entry.empty() ? 0 : BrelStringConverter::ToInt(entry[0]),
                                        entry.size() > 1 ? BrelStringConverter::ToFloat(entry[1]) : 0.0f);
    r.success.objectType = Int(e, "CollisionObjectType");
    r.success.inOrder = Flag(e, "CollisionOrder");
    r.success.score = Int(e, "CollisionScore");
    r.success.objects = Ids(e["CollisionObjects"]);
    r.failure.actorType = Int(e, "FailActorType");
    r.failure.objectType = Int(e, "FailObjectType");
    // A FailScore of 0 switches the failure check off in EvaluateProcess, however many failing
    // hits are added up.
    r.failure.score = Int(e, "FailScore");
    r.failure.objects = Ids(e["FailObjects"]);
    m_rules.emplace(r.id, std::move(r));
  }
  return true;
}

bool CMissionProcessSet::LoadProcessFile(const std::string& path) {
  BREL_CXmlElemList doc;
  // The parse must succeed before the document is read, which the short circuit ensures. The path
  // also serves as the source name in log lines.
  return scripttext::ParseFile(path, doc, kKind) && ReadProcesses(doc, path);
}

bool CMissionProcessSet::LoadCompletenessFile(const std::string& path) {
  BREL_CXmlElemList doc;
  return scripttext::ParseFile(path, doc, kKind) && ReadCompleteness(doc, path);
}

// Ends the life of every record that Process, ProcessOrNew or Rule handed out from the maps, so no
// such pointer or reference may be used afterwards. Adding records, by contrast, leaves them
// valid. The rejected count runs on.
void CMissionProcessSet::Clear() {
  m_processes.clear();
  m_rules.clear();
}

const CMissionProcessInfo* CMissionProcessSet::Process(int32_t id) const {
  auto it = m_processes.find(id);
  return it == m_processes.end() ? nullptr : &it->second;
}

CMissionProcessInfo& CMissionProcessSet::ProcessOrNew(int32_t id) {
  auto [it, added] = m_processes.try_emplace(id);
  // A fresh record starts with ID -1, so it has to be given the key it is stored under.
  if (added) it->second.id = id;
  return it->second;
}

const CMissionCompleteness& CMissionProcessSet::Rule(int32_t id) const {
  auto it = m_rules.find(id);
  // The shared default hides whether a rule exists. A caller that needs to know asks Rules().count
  // first, as OnHit does.
  return it == m_rules.end() ? m_default : it->second;
}

bool CMissionProcessSet::CheckCollisionOrder(int32_t id, bool ordered, int32_t objectId, int32_t& cursor) {
  // An unknown ID gets an empty rule added, after which Rules().count(id) reports it as present.
  auto [it, added] = m_rules.try_emplace(id);
  if (added) it->second.id = id;
  const std::vector<int32_t>& objects = it->second.success.objects;
  if (ordered) {
    // With the list {5, 7} and cursor 0, a hit on 7 is refused, a hit on 5 moves the cursor to 1,
    // and then 7 moves it to 2. Past the end, every further hit is refused. The caller owns the
    // cursor and resets it for each process.
    if (cursor >= 0 && static_cast<size_t>(cursor) < objects.size() && objects[static_cast<size_t>(cursor)] == objectId) {
      ++cursor;
      return true;
    }
    return false;
  }
  // Without an order the cursor is left alone, and the same object may count again and again.
  for (int32_t o : objects)
    if (o == objectId) return true;
  return false;
}
