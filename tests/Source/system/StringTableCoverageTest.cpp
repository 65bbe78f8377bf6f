// Every text id the client looks up, in the code and through its data, is in
// the English string table (and so in the built-in copy the client falls
// back on). The ids are found by reading Source/: lookups with a literal id
// or a named text constant are read directly; a lookup whose id is computed
// must be listed below with the ids it can produce, so a new computed lookup
// fails here until its ids are accounted for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/app/BrelXml.h"
#include "Platform/ResourceLibrary.h"
#include "data/QuestList.h"
#include "system/EmbeddedEnglishTable.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Use {
  std::string where;  // file:line
  int id;
};

// The map ids of the data's map table: each map's name is text 9000 + id.
std::vector<int> MapIds() {
  std::vector<int> ids;
  BREL_CXmlElemList doc, maps;
  const std::string path = std::string(YB_RESOURCE_DIR) + "/1033/maps.xml";
  if (!doc.ParseFile(path.c_str()) || !doc.GetChildElemList("List", "Map", maps)) return ids;
  for (int i = 0; i < maps.GetElemNum(); ++i) {
    BREL_CXmlElem m;
    if (maps.GetElem(i, m)) ids.push_back(std::atoi(m["Id"]));
  }
  return ids;
}

// The text ids the coop guide tables name: panel titles and step texts,
// and the label steps that are texts (type other than 1).
void CoopGuideIds(std::vector<int>& panelTitles, std::vector<int>& panelTexts, std::vector<int>& labelTexts) {
  const std::string root = std::string(YB_RESOURCE_DIR) + "/xml/Export/";
  BREL_CXmlElemList doc, rows;
  if (doc.ParseFile((root + "Co-Gui.xml").c_str()) && doc.GetChildElemList("Co-GuiInfo", "Gui", rows))
    for (int i = 0; i < rows.GetElemNum(); ++i) {
      BREL_CXmlElem g;
      rows.GetElem(i, g);
      panelTitles.push_back(std::atoi(g["Title"]));
      BREL_CXmlElemList steps;
      if (rows.GetChildElemList(i, "Step", steps))
        for (int k = 0; k < steps.GetElemNum(); ++k) {
          BREL_CXmlElem st;
          steps.GetElem(k, st);
          panelTexts.push_back(std::atoi(st["Content"]));
        }
    }
  BREL_CXmlElemList labelDoc, labels;
  if (labelDoc.ParseFile((root + "Co-Label.xml").c_str()) && labelDoc.GetChildElemList("Co-LabelInfo", "Label", labels))
    for (int i = 0; i < labels.GetElemNum(); ++i) {
      BREL_CXmlElemList steps;
      if (!labels.GetChildElemList(i, "Step", steps)) continue;
      for (int k = 0; k < steps.GetElemNum(); ++k) {
        BREL_CXmlElem st;
        steps.GetElem(k, st);
        if (std::atoi(st["type"]) != 1) labelTexts.push_back(std::atoi(st["Content"]));
      }
    }
}

// The tip numbers the screens set: the wardrobe's and the shop's tabs (part
// or category + 16), the room wardrobe's tabs (28 to 39), the chat panel's
// emotions (40 to 69), tabs and buttons, the menu bar, the emblem cells, the
// match HUD, the shop's cells, the mission list's cells (137 + 5 x row +
// group, groups 0 and 1) and the star-point line.
std::vector<int> TipNumbers() {
  std::vector<int> tips = {0, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 83, 84, 93, 211};
  for (int mode : {0, 1, 2, 3, 6, 15}) tips.push_back(181 + mode);  // the room list's labels
  tips.push_back(210);  // the room list's greyed label bar of a co-op channel
  for (int t = 16; t <= 69; ++t) tips.push_back(t);
  for (int row = 0; row < 7; ++row)
    for (int group = 0; group < 2; ++group) tips.push_back(137 + 5 * row + group);
  return tips;
}

// Computed lookups: (file under Source/, the argument as written) -> ids.
std::map<std::pair<std::string, std::string>, std::vector<int>> ComputedLookups() {
  std::map<std::pair<std::string, std::string>, std::vector<int>> known;
  std::vector<int> socketErrors;
  for (int id = 219; id <= 229; ++id) socketErrors.push_back(id);
  known[{"system/LoginDialog.cpp", "t.id"}] = socketErrors;  // the socket error tables
  known[{"net/client/LoginHandlers.cpp", "text"}] = socketErrors;
  known[{"system/LoginDialog.cpp", "5 + i"}] = {5, 6, 7, 8};  // the four resolutions
  known[{"gui/GUISystem.cpp", "kind == 1 ? 231 : 230"}] = {230, 231};
  std::vector<int> maps;
  for (int id : MapIds()) maps.push_back(9000 + id);
  known[{"data/MapTable.cpp", "m.Id <= 0x7fffffff - 9000 ? m.Id + 9000 : 0"}] = maps;
  std::vector<int> notices;
  for (int a = 0; a < CQuestList::kActionCount; ++a) notices.push_back(CQuestList::kFirstActionNotice + a);
  known[{"data/GameDataManager.cpp", "CQuestList::kFirstActionNotice + action"}] = notices;
  known[{"gui/front/StageLobby.cpp", "header"}] = {1002, 1003, 1004, 1005, 1006};  // the kinds' header texts
  known[{"gui/front/StageLobby.cpp", "kTextTabNames + kind - 1"}] = {2384, 2385, 2386, 2387, 2388};  // the tabs' names
  std::vector<int> hints;
  for (int mode : {1, 2, 3, 6, 15})
    for (int i = 1; i <= 3; ++i) hints.push_back(2501 + 3 * mode + i - 1);
  known[{"gui/room/StageRoomlist.cpp", "2501 + 3 * mode + i - 1"}] = hints;  // the create panel's hints
  known[{"gui/room/StageRoomlist.cpp", "t->name"}] = {2100, 2101, 2102, 2112, 2118};  // the mode names
  known[{"gui/room/StageRoomlist.cpp", "t->text"}] = {2114, 2115, 2116, 2117, 2119};  // the mode descriptions
  std::vector<int> grounds = maps;
  grounds.push_back(8999);
  known[{"gui/room/StageRoomlist.cpp", "m_nCreateMap < 0 ? 8999 : 9000 + m_nCreateMap"}] = grounds;
  known[{"gui/hud/MatchPresentation.cpp", "a.text"}] = {3930, 3931, 3932, 3933, 3934, 3935, 3936, 3937};  // announcements
  known[{"gui/hud/MatchPresentation.cpp", "a.text"}].push_back(3940);  // the coach's shooting hint
  known[{"gui/community/ShortMessages.cpp", "3700 + key"}] = {3701, 3702, 3703, 3704, 3705, 3706, 3707, 3708, 3709};
  known[{"gui/room/StageSkill.cpp", "m_nTab == 0 ? 1361 : 1362"}] = {1361, 1362};  // the tabs' hints
  known[{"gui/front/StageMenu.cpp", "kModeText[mode]"}] = {2100, 2101, 2102, 2104, 2112};  // invitation modes
  known[{"gui/room/StageRoomlist.cpp", "2150 + std::rand() % 5"}] = {2150, 2151, 2152, 2153, 2154};  // new room names
  // The quest objectives by counter index, and the quest result's cost text.
  std::vector<int> objectiveTexts;
  for (int i = 0; i < 25; ++i) objectiveTexts.push_back(40000 + i);
  known[{"gui/hud/StageQuestPanels.cpp", "40000 + index"}] = objectiveTexts;
  // Their singular forms, for a count of one (index 0 counts nothing).
  std::vector<int> singularTexts;
  for (int i = 1; i < 25; ++i) singularTexts.push_back(40100 + i);
  known[{"gui/hud/StageQuestPanels.cpp", "40100 + index"}] = singularTexts;
  known[{"gui/hud/StageQuestPanels.cpp", "price == -2 ? 5011 : 5000"}] = {5000, 5011};
  // The quest selection's refusals and cost texts.
  known[{"gui/front/StageQuest.cpp", "price == -2 ? 5011 : 5000"}] = {5000, 5011};
  known[{"gui/front/StageQuest.cpp", "grade.m_nPriceType == 0 ? 5001 : 5002"}] = {5001, 5002};
  known[{"gui/front/StageQuest.cpp", "grade.m_nPriceType == 0 ? 5009 : 5008"}] = {5008, 5009};
  known[{"gui/front/StageQuest.cpp", "grade.m_nPriceType == 0 ? kTextCostsFullStars : kTextCostsCoins"}] = {4230, 4231};
  // The coop guide's texts come from its tables.
  std::vector<int> titles, panelTexts, labelTexts;
  CoopGuideIds(titles, panelTexts, labelTexts);
  known[{"gui/hud/StageGameGuide.cpp", "g.Title"}] = titles;
  known[{"gui/hud/StageGameGuide.cpp", "g.Content[0]"}] = panelTexts;
  known[{"gui/hud/StageGameGuide.cpp", "g.Content[m_step]"}] = panelTexts;
  known[{"gui/hud/StageGameGuide.cpp", "std::atoi(l.Content[m_step].c_str())"}] = labelTexts;
  // The mission descriptions by mission id.
  known[{"gui/hud/StageMission.cpp", "kDescriptionIds[record.MissionID]"}] = {19001, 19002, 19003, 19004, 19005, 19006,
                                                                          19007, 19008, 19009, 19010, 19011, 19012,
                                                                          19013, 19014, 19018, 19019, 19025};
  // The achievement hints: the ids of the sample achievement table.
  known[{"gui/front/StageAchievement.cpp", "id + kTextBase"}] = {30000, 30001, 30002, 30003, 30004, 30005, 30006, 30007};
  known[{"gui/front/StageLevelUp.cpp", "kTextGroupFirst + m_nSelected"}] = {2401, 2402, 2403, 2404};  // the groups
  known[{"gui/front/StagePlayerList.cpp", "entry.first"}] = {2106, 2109, 2110, 2111, 2113};  // the info panel's counts
  // The coach's tips.
  std::vector<int> tips;
  for (int id = 2061; id <= 2075; ++id) tips.push_back(id);
  known[{"npc/TrainingNpcs.cpp", "stringId"}] = tips;
  // The names the shipped mission processes give their players and keepers.
  std::vector<int> processNames;
  const std::regex nameAttr(R"re(<(?:AIPlayer|GoalKeeper)\b[^>]*\sName="(\d+)")re");
  for (const auto& e : fs::recursive_directory_iterator(fs::path(YB_RESOURCE_DIR) / "map" / "mission" / "xml")) {
    if (!e.is_regular_file() || e.path().filename().string().find("_ProcessInfo.xml") == std::string::npos) continue;
    const std::string text = ReadAll(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), nameAttr), end; it != end; ++it)
      if (const int id = std::stoi((*it)[1]); id > 0) processNames.push_back(id);
  }
  known[{"mode/MissionMode.cpp", "nameId"}] = processNames;
  // The inventory server's common errors 0 to 10.
  std::vector<int> commonErrors;
  for (int code = 0; code <= 10; ++code) commonErrors.push_back(120 + code);
  known[{"net/client/InventoryHandlers.cpp", "kStringCommonError + static_cast<int>(code)"}] = commonErrors;
  // The tooltips: 20000 + the tip numbers the screens give their widgets
  // (the high half of the user data), besides the computed ones.
  std::vector<int> tipTexts;
  for (int tip : TipNumbers()) tipTexts.push_back(20000 + tip);
  known[{"gui/TipsPanel.cpp", "kTipTextBase + id"}] = tipTexts;
  known[{"gui/TipsPanel.cpp", "RoomModeText(room->mode)"}] = {2100, 2101, 2102, 2104, 2112, 2118};
  known[{"gui/TipsPanel.cpp", "kChannelGroupText + kind"}] = {1006, 1007, 1008, 1009, 1010, 1011};
  // A screen's own tooltip texts: the room's role icons and Move, the
  // player list's whereabouts marks.
  known[{"gui/TipsPanel.cpp", "m_nTextId"}] = {2369, 2370, 2371, 2372, 2390, 2391, 2392, 2393, 2394, 2395};
  known[{"gui/front/StagePlayerList.cpp", "text"}] = {2390, 2391, 2392, 2393, 2394, 2395};
  // The item tooltip's lines.
  known[{"gui/TipsPanel.cpp", "rec.HasBall ? 635 : 634"}] = {634, 635};
  known[{"gui/TipsPanel.cpp", "kCurrencyNameText + p.PAYMENT"}] = {645, 646, 647};
  known[{"gui/TipsPanel.cpp", "669 + hint"}] = {670, 671, 672, 673, 674};
  known[{"gui/TipsPanel.cpp", "state"}] = {661, 662, 664};
  known[{"gui/TipsPanel.cpp", "block.Expired() ? 664 : block.Active() ? 663 : 661"}] = {661, 663, 664};
  // Message boxes given a ready text.
  known[{"gui/shop/ShopCommon.cpp", "text"}] = {};
  known[{"gui/front/StageQuest.cpp", "t"}] = {};
  return known;
}

// Parameters that wrappers forward to the table unchanged.
bool IsForwardedParameter(const std::string& arg) { return arg == "id" || arg == "textId" || arg == "captionId"; }

struct Scan {
  std::vector<Use> uses;
  std::vector<std::string> unknown;  // computed lookups nobody accounted for
};

Scan ScanSource() {
  Scan scan;
  const fs::path root = fs::path(YB_SOURCE_DIR) / "Source";
  // The table lookups and the wrappers that take a text id. Text(...) is a
  // common name, so only its literal-id form is a lookup.
  const std::regex call(
      R"(\b(GetResStringA?|Res|ResString|g_resText|TableText|ShowMessageW|ShowSystemMessageW|ShowSystemMessageFormatted|FatalError)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\))");
  const std::regex literalText(R"(\b(?:Text|TextWithNumber)\(\s*(\d+)\s*,)");
  // A host Text choosing between two literal ids ("Text(boys ? 1416 : 1417)").
  const std::regex choiceText(R"(\bText\(\s*[^()?]*\?\s*(\d+)\s*:\s*(\d+)\s*\))");
  // The screens' host Text(id) with a literal id or a named text constant.
  const std::regex hostText(R"(\bText\(\s*(\d+|kText\w*)\s*\))");
  const std::regex constant(R"(constexpr\s+int\s+(kText\w*|kString\w*|kTipTextBase)\s*=\s*(\d+)\s*;)");
  const std::regex number(R"(^\s*(\d+)\s*$)");
  const std::regex name(R"(^\s*(?:\w+::)?(kText\w*|kString\w*|kTipTextBase)\s*$)");
  const std::regex declaration(R"(^\s*(const\s+)?(int|char|unsigned|std::|BREL_|auto)\b)");
  const std::regex blanks(R"(^\s+|\s+$)");
  const std::regex word(R"(\w+)");
  std::map<std::string, int> constants;
  std::vector<std::pair<fs::path, std::string>> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const auto ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    // Recording stand-ins answer fixed ids of their own.
    if (e.path().filename().string().find("Recording") != std::string::npos) continue;
    files.emplace_back(e.path(), ReadAll(e.path()));
    const std::string& text = files.back().second;
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
      constants[(*it)[1]] = std::stoi((*it)[2]);
  }
  const auto known = ComputedLookups();
  static const char* const kNames[] = {"GetResString", "Res(",         "ResString", "g_resText", "ShowSystemMessage",
                                       "FatalError",   "ShowMessageW", "Text(",     "TextWithNumber("};
  for (const auto& [path, text] : files) {
    bool any = false;
    for (const char* n : kNames) any = any || text.find(n) != std::string::npos;
    if (!any) continue;  // the patterns below are slow; most files have no lookup
    const std::string rel = fs::relative(path, root).generic_string();
    auto lineOf = [&](std::ptrdiff_t at) {
      return rel + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
    };
    for (std::sregex_iterator it(text.begin(), text.end(), literalText), end; it != end; ++it)
      scan.uses.push_back({lineOf(it->position()), std::stoi((*it)[1])});
    for (std::sregex_iterator it(text.begin(), text.end(), choiceText), end; it != end; ++it)
      for (int k : {1, 2}) scan.uses.push_back({lineOf(it->position()), std::stoi((*it)[k])});
    for (std::sregex_iterator it(text.begin(), text.end(), hostText), end; it != end; ++it) {
      const std::string a = (*it)[1];
      if (std::isdigit(static_cast<unsigned char>(a[0])))
        scan.uses.push_back({lineOf(it->position()), std::stoi(a)});
      else if (constants.count(a))
        scan.uses.push_back({lineOf(it->position()), constants[a]});
    }
    // Calls inside another call's arguments count too: each search goes on
    // from just inside the last call's parenthesis.
    std::smatch found;
    for (auto from = text.cbegin(); std::regex_search(from, text.cend(), found, call);
         from = found[1].second) {
      const std::ptrdiff_t at = found[0].first - text.cbegin();
      const std::string fn = found[1];
      const std::string args = found[2];
      std::vector<std::string> ids;  // the arguments that are text ids
      if (fn == "FatalError") {
        // FatalError(textId, captionId, exitCode) of the match targets; the
        // engine's FatalError(file, line) takes a file name.
        if (args.find('"') != std::string::npos || args.find("kSource") != std::string::npos) continue;
        std::stringstream s(args);
        std::string a;
        for (int k = 0; k < 2 && std::getline(s, a, ','); ++k) ids.push_back(a);
      } else {
        ids.push_back(args);
      }
      const bool alsoTakesTexts =
          fn == "ShowSystemMessageW" || fn == "ShowSystemMessageFormatted" || fn == "ShowMessageW";
      for (std::string a : ids) {
        if (alsoTakesTexts) {
          const auto comma = a.find(',');
          if (comma != std::string::npos) a = a.substr(0, comma);
        }
        a = std::regex_replace(a, blanks, "");
        if (std::regex_search(a, declaration) || a.find('"') != std::string::npos || a.empty()) continue;
        std::smatch m;
        if (std::regex_match(a, m, number)) {
          scan.uses.push_back({lineOf(at), std::stoi(m[1])});
        } else if (std::regex_match(a, m, name) && constants.count(m[1])) {
          scan.uses.push_back({lineOf(at), constants[m[1]]});
        } else if (IsForwardedParameter(a)) {
          continue;
        } else if (auto k = known.find({rel, a}); k != known.end()) {
          for (int id : k->second) scan.uses.push_back({lineOf(at), id});
        } else if (alsoTakesTexts && !std::regex_match(a, word)) {
          continue;  // a ready text (a lookup inside it is read on its own)
        } else {
          scan.unknown.push_back(lineOf(at) + ": " + fn + "(" + a + ")");
        }
      }
    }
  }
  return scan;
}

TEST(StringTableCoverageTest, EveryIdTheCodeAndTheDataUseHasItsText) {
  yb::ResourceLibrary table;
  ASSERT_TRUE(table.LoadFile(std::string(YB_RESOURCE_DIR) + "/language/Lang_english.dll"));
  EXPECT_TRUE(table.Errors().empty()) << table.Errors().front();

  const Scan scan = ScanSource();
  for (const std::string& u : scan.unknown) ADD_FAILURE() << "computed text ids not accounted for in this test: " << u;
  // The scan found the lookups it should (a broken pattern would pass
  // vacuously).
  std::set<int> seen;
  for (const Use& u : scan.uses) seen.insert(u.id);
  for (int id : {5, 8, 23, 103, 108, 110, 111, 201, 212, 216, 219, 229, 230, 231, 1206, 1402, 1416, 1417, 1418, 9001, 9009,
                 45007, 45016})
    EXPECT_TRUE(seen.count(id)) << id;
  ASSERT_FALSE(MapIds().empty());

  for (const Use& u : scan.uses) {
    const std::string* text = table.Find(static_cast<uint32_t>(u.id));
    EXPECT_TRUE(text && !text->empty()) << "text " << u.id << " (used at " << u.where << ") is not in the table";
  }
}

TEST(StringTableCoverageTest, TheBuiltInTableIsTheShippedOne) {
  const std::string file = ReadAll(std::string(YB_RESOURCE_DIR) + "/language/Lang_english.dll");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(std::string(EmbeddedEnglishTable()), file);
}

}  // namespace
