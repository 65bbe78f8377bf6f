/*
 * Fills the quest map from an XML file, hands out records from it, and judges a player's counters
 * against a quest's objectives. Load reads an entry's attributes into a fresh record, stores that
 * in the map, and only then adds the entry's grades, computer players and player slots to the
 * stored record. Both Find overloads return pointers into that same map, and ResetStates walks it.
 * The two free functions at the end do not use the map; they work on their arguments, and
 * Utf8ToWide also on a static buffer.
 */
#include "data/QuestList.h"

#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Platform/TextConvert.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToInt;

namespace {

// The loader converts without the shared buffer's 1024-unit limit, so a
// long text is kept whole.
std::u16string Wide(const char* text) { return yb::Utf8ToUtf16(text ? text : ""); }

// A backslash followed by the letter n, as the file writes a line break.
std::u16string WithLineBreaks(std::u16string text) {
  // Each hit swaps two units for one, and the step past the new line break resumes the search
  // behind it. In a, backslash, n, b the hit is at 1, the text shrinks from 4 units to 3, and the
  // search goes on at 2, the b.
  size_t at = 0;
  while ((at = text.find(u"\\n", at)) != std::u16string::npos) {
    text.replace(at, 2, u"\n");
    ++at;
  }
  return text;
}

// Fills only what the entry's attributes carry. The state fields, the grades and both lists keep
// the defaults of the record passed in, so it has to be a new one if nothing old is to remain.
void ReadQuestAttributes(const BREL_CXmlElem& e, CQuestData& q) {
  q.m_nQuestIndex = TextToInt(e["QuestIndex"]);
  q.m_strQuestName = Wide(e["QuestName"]);
  q.m_strDescription = WithLineBreaks(Wide(e["Description"]));
  q.m_strRequest = Wide(e["Request"]);
  q.m_nType = TextToInt(e["Type"]);
  q.m_nStatus = TextToInt(e["Status"]);
  q.m_nLevel = TextToInt(e["Level"]);
  q.m_strQuestTips = Wide(e["QusetTips"]);
  q.m_nGameMode = TextToInt(e["GameMode"]);
  q.m_nVSMode = TextToInt(e["VSMode"]);
  q.m_strFunction = e["Function"];
  q.m_nMap = TextToInt(e["Map"]);
  q.m_nGKLv = TextToInt(e["GKLv"]);
  q.m_nFinishedType = TextToInt(e["FinishedType"]);
  q.m_nBlue = TextToInt(e["Blue"]);
  q.m_nRed = TextToInt(e["Red"]);
  q.m_strObjective = e["Objective"];
  q.m_nGameTime = TextToInt(e["GameTime"]);
  q.m_nStartTime = TextToInt(e["StartTime"]);
  // The two name lists run in the same order as the slots of both arrays: index 2 reads "Lmin" and
  // "Lmax" into slot 2. Reordering one list alone would pair a minimum with another attribute's
  // maximum.
  static const char* const kMin[4] = {"Hmin", "Bmin", "Lmin", "Fmin"};
  static const char* const kMax[4] = {"Hmax", "Bmax", "Lmax", "Fmax"};
  for (int i = 0; i < 4; ++i) {
    q.m_aAttrMin[static_cast<size_t>(i)] = TextToInt(e[kMin[i]]);
    q.m_aAttrMax[static_cast<size_t>(i)] = TextToInt(e[kMax[i]]);
  }
}

// The "Node" elements of every child named `childName` of entry `index`.
template <typename Fn>
void ForEachNode(const BREL_CXmlElemList& entries, int index, const char* childName, Fn&& fn) {
  // The entry may hold several children of that name, and the nodes of each are visited in turn.
  // That is why fn is passed on as an lvalue and not forwarded: it has to survive for the next
  // child.
  yb::ForEachXmlChildAt(entries, index, childName, [&](const BREL_CXmlElem&, const BREL_CXmlElemList& children, int c) {
    yb::ForEachXmlChildAt(children, c, "Node", fn);
  });
}

}  // namespace

std::string CQuestList::PathUnder(const std::string& dataRoot) { return dataRoot + "/QuestList.xml"; }

bool CQuestList::Load(const std::string& path) {
  auto readQuest = [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& entries, int i) {
    CQuestData fresh;
    ReadQuestAttributes(e, fresh);
    // The whole record is assigned before any node is read, so a repeated index loses its old
    // grades, players and state instead of mixing with the new ones. The reference q stays good
    // while the lambdas below fill it, since map nodes do not move.
    CQuestData& q = m_mapQuestList[fresh.m_nQuestIndex];
    q = std::move(fresh);

    ForEachNode(entries, i, "Settings", [&](const BREL_CXmlElem& n) {
      const int32_t g = TextToInt(n["Grade"]);
      // The grade is used as an array index below, so it is checked first. With ten slots, 0 to 9
      // pass and 10 is logged and skipped, while the quest's other nodes are still read. A grade
      // given twice keeps the later node's values.
      if (g < 0 || g >= CQuestData::kGradeCount) {
        BREL_Print(1, "%s: quest %d: grade %d outside 0 to %d skipped", path.c_str(), q.m_nQuestIndex, g,
                   CQuestData::kGradeCount - 1);
        return;
      }
      CQuestInfo& grade = q.m_aGrades[static_cast<size_t>(g)];
      grade.m_nGrade = g;
      grade.m_strBonus = Wide(n["Bonus"]);
      grade.m_strExBonus = Wide(n["ExBonus"]);
      grade.m_nPriceType = TextToInt(n["PriceType"]);
      grade.m_nPrice = TextToInt(n["Price"]);
      grade.m_nTimes = TextToInt(n["Times"]);
      grade.m_nBonusType = TextToInt(n["BonusType"]);
      grade.m_nBonusValue = TextToInt(n["BonusValue"]);
      grade.m_nBonusEx = TextToInt(n["BonusEx"]);
    });
    ForEachNode(entries, i, "AI", [&](const BREL_CXmlElem& n) {
      CQuestAIInfo ai;
      ai.m_strName = Wide(n["name"]);
      ai.m_strAIStyle = n["AIStyle"];
      ai.m_strAttributeIndex = n["AttributeIndex"];
      ai.m_strAvatar = n["AIAvatar"];
      ai.m_strItem = n["Item"];
      ai.m_strEmblem = n["AIEmblem"];
      ai.m_nTeam = TextToInt(n["Team"]);
      ai.m_nPosition = TextToInt(n["Position"]);
      // Nodes are appended in file order with no check for duplicates, unlike the grades, which
      // have fixed slots.
      q.m_vecAI.push_back(std::move(ai));
    });
    ForEachNode(entries, i, "Player", [&](const BREL_CXmlElem& n) {
      CQuestPlayerInfo p;
      p.m_strAttributeIndex = n["AttributeIndex"];
      p.m_strAvatarBoy = n["AvatarBoy"];
      p.m_strAvatarGirl = n["AvatarGirl"];
      p.m_strSkill = n["Skill"];
      p.m_strItem = n["Item"];
      p.m_nPosition = TextToInt(n["Position"]);
      q.m_vecPlayers.push_back(std::move(p));
    });
  };
  return yb::ForEachXmlEntry(path, "QuestListInfo", "QuestList", readQuest);
}

// The pointer leads into the map and is null for an unknown index. It outlives later insertions,
// but a Load that meets the same index overwrites the record behind it.
const CQuestData* CQuestList::Find(int32_t questIndex) const {
  auto it = m_mapQuestList.find(questIndex);
  return it == m_mapQuestList.end() ? nullptr : &it->second;
}

CQuestData* CQuestList::Find(int32_t questIndex) {
  auto it = m_mapQuestList.find(questIndex);
  return it == m_mapQuestList.end() ? nullptr : &it->second;
}

void CQuestList::ResetStates() {
  // Only state and progress are reset; m_nStateExtra and everything read from the file stay.
  for (auto& [index, q] : m_mapQuestList) q.ResetState();
}

bool EvaluateQuestObjectives(const int32_t* formula, const int32_t* target, const int32_t* player, uint8_t* results) {
  uint8_t bytes[CQuestList::kObjectiveCount];
  // The bytes start at 1 so that the path with a null array reports 1 for each objective although
  // the answer is false.
  std::memset(bytes, 1, sizeof(bytes));
  bool answer = false;
  if (formula && target && player) {
    answer = true;
    for (int i = 0; i < CQuestList::kObjectiveCount; ++i) {
      const int32_t p = player[i];
      const int32_t t = target[i];
      bool holds = false;
      // The counter stands on the left of the operator. With target 20 and counter 20, code 1 (>=)
      // holds and code 0 (>) does not.
      switch (formula[i]) {
        case 0: holds = p > t; break;
        case 1: holds = p >= t; break;
        case 2: holds = p < t; break;
        case 3: holds = p <= t; break;
        case 4: holds = p == t; break;
        case 5: holds = p != t; break;
        default: holds = false; break;
      }
      bytes[i] = holds ? 1 : 0;
      // Code -1 takes the default branch, so its byte is 0, yet it does not spoil the answer. A
      // record whose codes are all -1 therefore gives true with every byte 0.
      if (formula[i] != -1 && !holds) answer = false;
    }
  }
  if (results) std::memcpy(results, bytes, sizeof(bytes));
  return answer;
}

const char16_t* Utf8ToWide(const char* text) {
  static char16_t buffer[1024];
  if (!text) return nullptr;
  // Zeroing the whole buffer supplies the terminator, as the copy below brings none. It also
  // happens before the length check, so a text that is too long still wipes the previous result,
  // while a null text leaves it.
  std::memset(buffer, 0, sizeof(buffer));
  std::u16string wide = yb::Utf8ToUtf16(text);
  // One unit is kept for the terminator: 1023 units fit, 1024 give null.
  if (wide.size() + 1 > sizeof(buffer) / sizeof(buffer[0])) return nullptr;
  std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
  return buffer;
}
