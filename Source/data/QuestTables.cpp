/*
 * Reads the quest tables from XML into maps and answers whether a function record permits an
 * action. Apart from LoadAIList, which has flat entries and an integer key, the loaders share
 * LoadKeyedTable: it creates a record, lets the loader's first callback read the entry's
 * attributes, then offers each "Node" with its slot number to the second. The callbacks check the
 * slot against their own arrays before writing, and a refusal is logged without dropping the
 * record. Loaders add to the caller's map and do not clear it, so several files can be gathered in
 * one map.
 */
#include "data/QuestTables.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToFloat;
using yb::data::TextToInt;

namespace {

// Walks the entries of a quest table: `begin` starts a record from the
// entry, `node` stores one "Node" (false when its slot is out of range).
template <typename Rec, typename Begin, typename Node>
bool LoadKeyedTable(const std::string& path, const char* root, const char* entry, std::map<std::string, Rec>& out,
                    Begin begin, Node node) {
  // The record is built completely in a local and stored last, so a repeated Index replaces the
  // earlier record whole instead of merging slots. Slots without a node keep the defaults of Rec.
  return yb::ForEachXmlEntry(path, root, entry, [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& list, int i) {
    Rec rec;
    // Set before the nodes are read, because the log line for a refused node names the record by
    // it.
    rec.Index = e["Index"];
    begin(e, rec);
    yb::ForEachXmlChildAt(list, i, "Node", [&](const BREL_CXmlElem& n, const BREL_CXmlElemList&, int j) {
      const int32_t slot = TextToInt(n["Type"]);
      if (!node(n, slot, rec)) {
        BREL_Print(1, "%s: %s \"%s\" Node %d has Type %d outside its slots, skipped", path.c_str(), entry,
                   rec.Index.c_str(), j, slot);
      }
    });
    // The key is copied out first because rec, which contains it, is moved on the next line. Keys
    // compare as text, so "1" and "01" would be two records.
    std::string key = rec.Index;
    out[key] = std::move(rec);
  });
}

// The upper bound is exclusive: with a count of 12, slot 11 passes and 12 does not. Negative slots
// fail too, which matters because the slot comes straight from the file and is used as an array
// index.
bool InRange(int32_t slot, int32_t count) { return slot >= 0 && slot < count; }

}  // namespace

bool LoadAIList(const std::string& path, std::map<int32_t, SAIListInfo>& out) {
  // These entries have no nodes, so the walk is direct. The key is converted to a number, and an
  // AI_Index met again replaces the earlier record.
  return yb::ForEachXmlEntry(path, "AI_ListInfo", "AI_List", [&](const BREL_CXmlElem& e) {
    SAIListInfo a;
    a.Name = e["Name"];
    a.Commet = e["Commet"];
    a.Attribute_Index = TextToInt(e["Attribute_Index"]);
    a.Avatar_Index = TextToInt(e["Avatar_Index"]);
    a.Item_Index = TextToInt(e["Item_Index"]);
    a.Skill_Index = TextToInt(e["Skill_Index"]);
    a.Emblem_Index = TextToInt(e["Emblem_Index"]);
    a.Style = TextToInt(e["Style"]);
    a.Level = TextToInt(e["Level"]);
    a.Position = TextToInt(e["Position"]);
    out[TextToInt(e["AI_Index"])] = std::move(a);
  });
}

bool LoadQuestAttributes(const std::string& path, const char* root, const char* entry,
                         std::map<std::string, SQuestAttribute>& out) {
  // The caller names the root and entry elements, so one reader serves differently named tables of
  // this layout. A node fills value and level of its slot together; slots run from 0 to 11.
  return LoadKeyedTable(
      path, root, entry, out, [](const BREL_CXmlElem& e, SQuestAttribute& r) { r.Type = TextToInt(e["Type"]); },
      [](const BREL_CXmlElem& n, int32_t slot, SQuestAttribute& r) {
        if (!InRange(slot, 12)) return false;
        r.value[slot] = TextToFloat(n["value"]);
        r.level[slot] = TextToInt(n["level"]);
        return true;
      });
}

bool LoadQuestAvatars(const std::string& path, const char* root, const char* entry,
                      std::map<std::string, SQuestAvatar>& out) {
  return LoadKeyedTable(
      path, root, entry, out,
      [](const BREL_CXmlElem& e, SQuestAvatar& r) {
        r.Type = TextToInt(e["Type"]);
        r.Sex = TextToInt(e["Sex"]);
      },
      [](const BREL_CXmlElem& n, int32_t slot, SQuestAvatar& r) {
        // The literal has to match the length of SQuestAvatar::value; slots 0 to 12 are accepted.
        if (!InRange(slot, 13)) return false;
        r.value[slot] = TextToInt(n["value"]);
        return true;
      });
}

bool LoadQuestItems(const std::string& path, const char* root, const char* entry,
                    std::map<std::string, SQuestItem>& out) {
  return LoadKeyedTable(
      path, root, entry, out, [](const BREL_CXmlElem& e, SQuestItem& r) { r.Type = TextToInt(e["Type"]); },
      [](const BREL_CXmlElem& n, int32_t slot, SQuestItem& r) {
        // Three slots, 0 to 2, as many as SQuestItem::value holds.
        if (!InRange(slot, 3)) return false;
        r.value[slot] = TextToInt(n["value"]);
        return true;
      });
}

bool LoadQuestSkills(const std::string& path, std::map<std::string, SQuestSkill>& out) {
  return LoadKeyedTable(
      path, "Player_SkillInfo", "Player_Skill", out,
      [](const BREL_CXmlElem& e, SQuestSkill& r) { r.Type = TextToInt(e["Type"]); },
      [](const BREL_CXmlElem& n, int32_t slot, SQuestSkill& r) {
        // Negative slots are tested before the range check, which would refuse them. Adding 4 maps
        // them to the special array: Type -4 goes to special[0] and -1 to special[3]. Type -5
        // falls through and is refused, as is 20.
        if (slot >= -4 && slot <= -1) {
          r.special[slot + 4] = TextToInt(n["value"]);
          return true;
        }
        if (!InRange(slot, 20)) return false;
        r.value[slot] = TextToInt(n["value"]);
        return true;
      });
}

bool QuestFunctionAllows(const SQuestFunction* f, int action) {
  // The order of the tests matters: the null check guards the reads, and the bounds guard the
  // array. Type 0 answers before the bounds, so it accepts even action 10, which a record of
  // another Type refuses.
  return f != nullptr && (f->Type == 0 || (action >= 0 && action < SQuestFunction::kActionCount && f->allowed[action]));
}

bool LoadQuestFunctions(const std::string& path, std::map<std::string, SQuestFunction>& out) {
  return LoadKeyedTable(
      path, "Player_FunctionInfo", "Player_Function", out,
      [](const BREL_CXmlElem& e, SQuestFunction& r) { r.Type = TextToInt(e["Type"]); },
      [](const BREL_CXmlElem& n, int32_t slot, SQuestFunction& r) {
        if (!InRange(slot, SQuestFunction::kActionCount)) return false;
        // Any value other than 0 allows the action. An action without a node stays false, so under
        // a Type other than 0 whatever the table does not list is refused.
        r.allowed[slot] = TextToInt(n["value"]) != 0;
        return true;
      });
}

bool LoadQuestObjectives(const std::string& path, std::map<std::string, SQuestObjectives>& out) {
  // This record has no Type, hence the empty first callback. Slots without a node keep Formula -1
  // and so do not count.
  return LoadKeyedTable(
      path, "ObjectivesInfo", "Quest", out, [](const BREL_CXmlElem&, SQuestObjectives&) {},
      [](const BREL_CXmlElem& n, int32_t slot, SQuestObjectives& r) {
        // EvaluateQuestObjectives reads CQuestList::kObjectiveCount values from arrays of this
        // shape, so kCount must not fall below that; both are 25.
        if (!InRange(slot, SQuestObjectives::kCount)) return false;
        r.Formula[slot] = TextToInt(n["Formula"]);
        r.value[slot] = TextToInt(n["value"]);
        return true;
      });
}

bool LoadQuestEmblems(const std::string& path, std::map<std::string, SQuestEmblem>& out) {
  return LoadKeyedTable(
      path, "AI_EmblemInfo", "AI_Emblem", out,
      [](const BREL_CXmlElem& e, SQuestEmblem& r) { r.Type = TextToInt(e["Type"]); },
      [](const BREL_CXmlElem& n, int32_t slot, SQuestEmblem& r) {
        // Four slots, 0 to 3, matching SQuestEmblem::value.
        if (!InRange(slot, 4)) return false;
        r.value[slot] = TextToInt(n["value"]);
        return true;
      });
}
