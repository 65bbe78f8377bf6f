// The shipped data set (Resource/) checked whole, through the program's own
// loaders: the tables load without a logged line, follow the game's own
// numbering (parts, equip masks, sets, currencies, chat commands, club
// classes), name only records that exist, and every picture, image set,
// model, mission file and movie they or the layouts name ships. Each test
// collects everything it finds wrong and fails listing all of it, so a
// data change shows its whole cost at once.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "Engine/app/BrelXml.h"
#include "Engine/render/ImageFile.h"
#include "Engine/scene/BrelAnimationManager.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelModel.h"
#include "data/DataServices.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "actor/ActorScript.h"
#include "data/MissionTable.h"
#include "Engine/app/BrelSoundOpenAL.h"
#include "game/MapInfo.h"
#include "game/SoundManager.h"
#include "gui/front/StageCharacter.h"
#include "mode/MissionProcess.h"
#include "mode/PracticeMode.h"
#include "mode/MissionScript.h"

namespace fs = std::filesystem;
using datatest::LogCapture;
using datatest::ScratchDir;

namespace {

// The item kinds of the item table's "Type": 0 to 11 the twelve avatar
// parts, 12 emblems, 13 and 14 special actions, 15 items, 16 tickets,
// 17 cards, 18 packages (the last bag the client keeps).
constexpr int kParts = 12;
constexpr int kLastKind = 18;
constexpr int kSetMarker = 100;        // SubType of a set item
constexpr int kStarPiece = 6000;       // the star points a star-point card adds
constexpr int kOfficerChat = 0x10000;  // the club right of the officers' chat

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class Findings {
 public:
  void Add(const std::string& what) {
    if (m_seen.insert(what).second) m_lines.push_back(what);
  }
  void Report() const {
    std::string all;
    for (const std::string& l : m_lines) all += "  " + l + "\n";
    EXPECT_TRUE(m_lines.empty()) << m_lines.size() << " findings in the shipped data:\n" << all;
  }

 private:
  std::vector<std::string> m_lines;
  std::set<std::string> m_seen;
};

// A mission's drill as its files give it, comments and layout aside: the
// task (its processes and their completeness rules) and its scripts (every
// file of its script folder, its own name in a file's name as "<mission>",
// each file's name with its text, in name order). The self player's guide
// scripts alone are alike in several missions (he waits at the start,
// looking at the coach); the coach's words and the drills' actors differ.
struct SMissionDrill {
  std::string task, scripts;
};

std::string WithoutCommentsAndLayout(const std::string& xml) {
  const std::string bare = std::regex_replace(xml, std::regex("<!--[\\s\\S]*?-->"), " ");
  return std::regex_replace(std::regex_replace(bare, std::regex("\\s+"), " "), std::regex("> <"), "><");
}

SMissionDrill DrillOf(const fs::path& missions, const std::string& name) {
  SMissionDrill d;
  for (const char* file : {"_ProcessInfo.xml", "_CompletenessInfo.xml"})
    d.task += WithoutCommentsAndLayout(ReadAll(missions / "xml" / name / (name + file))) + "\n";
  std::map<std::string, fs::path> files;  // by the name with the mission's as "<mission>"
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(missions / "script" / name, ec)) {
    std::string file = e.path().filename().string();
    for (size_t at; (at = file.find(name)) != std::string::npos;) file.replace(at, name.size(), "<mission>");
    files.emplace(file, e.path());
  }
  for (const auto& [file, path] : files) d.scripts += file + ":" + WithoutCommentsAndLayout(ReadAll(path)) + "\n";
  return d;
}

// Each mission that repeats the task or the scripts of one listed before
// it (missions by id: their names, the folders of their files).
std::vector<std::string> RepeatedDrills(const fs::path& missions, const std::map<int32_t, std::string>& names) {
  std::vector<std::string> found;
  std::vector<std::pair<std::string, SMissionDrill>> earlier;
  for (const auto& [id, name] : names) {
    const std::string who = "mission " + std::to_string(id) + " \"" + name + "\"";
    const SMissionDrill d = DrillOf(missions, name);
    for (const auto& [other, o] : earlier) {
      if (d.task == o.task) found.push_back(who + " repeats the task of " + other);
      if (!d.scripts.empty() && d.scripts == o.scripts) found.push_back(who + " repeats the scripts of " + other);
    }
    earlier.emplace_back(who, d);
  }
  return found;
}

// Each self player's process script a mission ships ("realplayer_<n>.xml"
// of its script folder, which the mission mode loads into the person's own
// player when process n starts): such a mission plays itself, the person's
// input fighting its commands. His guide scripts (the coach's
// demonstration) are no play of the process.
std::vector<std::string> SelfPlayingScripts(const fs::path& missions, const std::map<int32_t, std::string>& names) {
  static const std::regex kProcessScript("realplayer_[0-9]+\\.xml");
  std::vector<std::string> found;
  for (const auto& [id, name] : names) {
    std::set<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(missions / "script" / name, ec))
      if (std::regex_match(e.path().filename().string(), kProcessScript)) files.insert(e.path().filename().string());
    for (const std::string& f : files)
      found.push_back("mission " + std::to_string(id) + " \"" + name + "\" ships " + f + ", which plays its process for the person");
  }
  return found;
}

// The manager and the mission table built over the shipped Resource/, as
// the program builds them (working directory above "Resource").
class ShippedDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new ScratchDir();
    fs::create_directory_symlink(YB_RESOURCE_DIR, s_dir->File("Resource"));
    s_old = fs::current_path();
    fs::current_path(s_dir->Path());
    new CGameSetting();
    LogCapture log;
    s_mgr = new CGameDataManager(s_dir->Path());
    s_missions = new CMissionTable();
    s_missions->LoadMissionInfo();
    s_missions->LoadMissionLinks();
    s_log = new std::vector<std::string>(log.Lines());
  }
  static void TearDownTestSuite() {
    delete s_missions;
    delete s_mgr;
    g_pGameDataManager = nullptr;
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
    fs::current_path(s_old);
    delete s_log;
    delete s_dir;
  }
  static const CGameDataManager& M() { return *s_mgr; }
  static fs::path Res() { return fs::path(YB_RESOURCE_DIR); }
  static std::string Item(int32_t id) {
    const SItemRecord* r = M().GetItem(id);
    return "item " + std::to_string(id) + (r ? " \"" + std::string(r->Name) + "\"" : std::string(" (no record)"));
  }

  static ScratchDir* s_dir;
  static fs::path s_old;
  static CGameDataManager* s_mgr;
  static CMissionTable* s_missions;
  static std::vector<std::string>* s_log;
};
ScratchDir* ShippedDataTest::s_dir = nullptr;
fs::path ShippedDataTest::s_old;
CGameDataManager* ShippedDataTest::s_mgr = nullptr;
CMissionTable* ShippedDataTest::s_missions = nullptr;
std::vector<std::string>* ShippedDataTest::s_log = nullptr;

TEST_F(ShippedDataTest, TablesLoadWithoutALoggedLine) {
  Findings f;
  for (const std::string& l : *s_log) f.Add("logged while loading: " + l);
  if (M().m_apItems.Count() == 0) f.Add("the item table is empty");
  if (s_missions->GetMissionCount() == 0) f.Add("the mission table is empty");
  f.Report();
}

// Parts, equip masks and sets: the bag maps, tabs, lock marks and worn
// slots key on the part an item's Type names.
TEST_F(ShippedDataTest, ItemsFollowThePartNumbering) {
  Findings f;
  M().m_apItems.ForEach([&](const SItemRecord& r) {
    const std::string who = Item(r.Index);
    if (r.Type < 0 || r.Type > kLastKind) f.Add(who + ": Type " + std::to_string(r.Type) + " is no item kind");
    if (r.Equip & ~0xFFFu)
      f.Add(who + ": Equip " + std::to_string(r.Equip) + " has bits beyond the twelve avatar slots");
    if (r.Type >= 0 && r.Type < kParts) {
      if (!(r.Equip & (1u << r.Type)))
        f.Add(who + ": worn in part " + std::to_string(r.Type) + " but Equip " + std::to_string(r.Equip) +
              " does not cover that slot");
    } else if (r.Equip != 0) {
      f.Add(who + ": Type " + std::to_string(r.Type) + " is not worn, yet Equip is " + std::to_string(r.Equip));
    }
    if (r.SubType == kSetMarker && (r.Type < 0 || r.Type >= kParts))
      f.Add(who + ": a set item is kept in a part's bag, but its Type is " + std::to_string(r.Type));
  });
  f.Report();
}

// Every shipped set can be combined from owned pieces and separated again
// into the same pieces.
TEST_F(ShippedDataTest, EverySetCombinesAndSeparates) {
  Findings f;
  const auto& combine = M().m_ItemSets.m_mapSetCombine;
  const auto& members = M().m_ItemSets.m_mapItemSet;
  M().m_apItems.ForEach([&](const SItemRecord& r) {
    if (r.SubType == kSetMarker && !combine.count(r.Index)) f.Add(Item(r.Index) + ": a set item without a combination");
  });
  if (combine.empty()) f.Add("no set combination ships");
  for (const auto& [set, info] : combine) {
    const SItemRecord* s = M().GetItem(set);
    const std::string who = "set " + Item(set);
    if (!s) {
      f.Add(who + ": the combination names no item");
      continue;
    }
    if (s->SubType != kSetMarker) f.Add(who + ": SubType " + std::to_string(s->SubType) + " is not the set marker");
    if (info.ReqSlot <= 0 || (info.ReqSlot & ~0xFFF)) f.Add(who + ": ReqSlot " + std::to_string(info.ReqSlot));
    if (s->Type >= 0 && s->Type < kParts && !(info.ReqSlot & (1 << s->Type)))
      f.Add(who + ": kept in part " + std::to_string(s->Type) + ", which the set does not require");
    int covered = 0;
    for (int32_t id : info.Data) {
      const SItemRecord* m = M().GetItem(id);
      if (!m) {
        f.Add(who + ": member " + Item(id));
        continue;
      }
      if (m->Type < 0 || m->Type >= kParts || !(info.ReqSlot & (1 << m->Type)))
        f.Add(who + ": member " + Item(id) + " of part " + std::to_string(m->Type) + " fills no required slot");
      else
        covered |= 1 << m->Type;
    }
    for (int p = 0; p < kParts; ++p)
      if ((info.ReqSlot & (1 << p)) && !(covered & (1 << p)))
        f.Add(who + ": no member fills the required part " + std::to_string(p) + ", so it never combines");
    auto listed = members.find(set);
    std::set<int32_t> pieces(info.Data.begin(), info.Data.end()), kept;
    if (listed != members.end())
      for (const auto& [id, bonus] : listed->second) kept.insert(id);
    if (kept != pieces) f.Add(who + ": its members in ItemSet.xml differ from the pieces that combine it");
  }
  f.Report();
}

// Prices in the currencies the shops expect: a star-point price is a whole
// number of star pieces (what the cards add, five a full star).
TEST_F(ShippedDataTest, PricesAreInTheShopsCurrencies) {
  Findings f;
  const std::regex option(R"(^(\d+)/(\d+)$)");
  M().m_apItems.ForEach([&](const SItemRecord& r) {
    for (size_t list = 0; list < 30; ++list)
      for (const SItemPrice& p : r.Prices[list]) {
        const std::string who = Item(r.Index) + " offer \"" + std::string(p.PRICE) + "\"";
        if (p.PAYMENT < 0 || p.PAYMENT > 2) f.Add(who + ": currency " + std::to_string(p.PAYMENT));
        std::stringstream s{std::string(p.PRICE)};
        std::string o;
        while (std::getline(s, o, ';')) {
          std::smatch m;
          if (!std::regex_match(o, m, option)) {
            f.Add(who + ": option \"" + o + "\" is not price/amount");
            continue;
          }
          const long price = std::atol(m[1].str().c_str());
          if (p.PAYMENT == 0 && (price < kStarPiece || price % kStarPiece != 0))
            f.Add(who + ": a star-point price of " + std::to_string(price) + " is no whole number of star pieces");
        }
      }
  });
  f.Report();
}

// A garment sold for a number of days wears out when they run out: the
// wardrobe's fix panel needs its fix price (VIP 0, ACTION 1) to renew it.
TEST_F(ShippedDataTest, EveryGarmentThatWearsOutHasAFixPrice) {
  Findings f;
  const std::regex option(R"((\d+)/(\d+))");
  M().m_apItems.ForEach([&](const SItemRecord& r) {
    if (r.Type < 0 || r.Type >= kParts || r.Prices.size() < 2) return;
    bool limited = false;
    for (const SItemPrice& p : r.Prices[0]) {
      const std::string text(p.PRICE);
      for (std::sregex_iterator m(text.begin(), text.end(), option), end; m != end; ++m)
        if (std::atol((*m)[2].str().c_str()) > 0) limited = true;
    }
    const bool priced = !r.Prices[1].empty() && std::regex_search(std::string(r.Prices[1].front().PRICE), option);
    if (limited && !priced) f.Add(Item(r.Index) + " is sold for days but has no fix price");
  });
  f.Report();
}

// The chat commands the chat panel acts on, and the club classes' rights.
TEST_F(ShippedDataTest, ChatCommandsAndClubRightsAreTheGames) {
  Findings f;
  const std::set<int32_t> known = {1, 2, 3, 4, 5, 6, 100, 101, 4981};
  std::map<std::string, int32_t> alias;
  std::set<int32_t> present;
  for (const SChatCmd& c : M().m_vecChatCmds) {
    if (!known.count(c.cmd_id)) f.Add("chat command " + std::to_string(c.cmd_id) + " is none the chat panel knows");
    present.insert(c.cmd_id);
    for (const BrelString& t : c.texts) {
      const std::string text(t);
      if (text.empty() || text[0] != '/')
        f.Add("chat command " + std::to_string(c.cmd_id) + ": alias \"" + text + "\"");
      if (alias.count(text)) f.Add("chat alias \"" + text + "\" names two commands");
      alias[text] = c.cmd_id;
    }
  }
  for (int32_t id : known)
    if (!present.count(id)) f.Add("chat command " + std::to_string(id) + " is missing");
  for (const char* w : {"/w", "/whisper"})
    if (!alias.count(w) || alias[w] != 3) f.Add(std::string("\"") + w + "\" is not the whisper (3)");

  const auto& duty = M().m_Guild.m_mapGuildDuty;
  for (int cls = 0; cls <= 4; ++cls)
    if (!duty.count(cls)) f.Add("club class " + std::to_string(cls) + " has no rights entry");
  auto rights = [&](int cls) { return duty.count(cls) ? duty.at(cls) : 0; };
  const int32_t all = 0x1FFFF;
  if ((rights(4) | (1 << 3)) != all) f.Add("the leader (class 4) lacks rights: " + std::to_string(rights(4)));
  if (rights(1) & ~(1 << 3)) f.Add("a member in prison (class 1) holds rights: " + std::to_string(rights(1)));
  for (int cls = 0; cls <= 2; ++cls)
    if (rights(cls) & kOfficerChat) f.Add("club class " + std::to_string(cls) + " may use the officers' chat");
  if (!(rights(3) & kOfficerChat)) f.Add("officers (class 3) may not use the officers' chat");
  // Only the leader may not simply leave: it hands the club on first.
  for (int cls = 0; cls <= 3; ++cls)
    if ((rights(cls) & ~rights(4) & ~(1 << 3)) != 0)
      f.Add("club class " + std::to_string(cls) + " holds a right the leader lacks");
  f.Report();
}

// The looks the data gives (new characters' defaults, the club uniforms,
// the quests' avatars) wear in each slot an item of that part, or one that
// covers it; the quests' items are items.
TEST_F(ShippedDataTest, LooksWearItemsOfTheirParts) {
  Findings f;
  auto look = [&](const std::string& who, const int32_t* ids) {
    for (int slot = 0; slot < kParts; ++slot) {
      if (ids[slot] == 0) continue;
      const SItemRecord* r = M().GetItem(ids[slot]);
      if (!r)
        f.Add(who + " slot " + std::to_string(slot) + ": " + Item(ids[slot]));
      else if (r->Type != slot && !(r->Equip & (1u << slot)))
        f.Add(who + " slot " + std::to_string(slot) + ": " + Item(ids[slot]) + " is worn in part " +
              std::to_string(r->Type));
    }
  };
  std::array<SCreateRequest, 12> defaults{};
  if (!ReadDefaultCharacters("./Resource/xml/DefaultCharacter.xml", defaults))
    f.Add("DefaultCharacter.xml does not load");
  for (size_t i = 0; i < defaults.size(); ++i) {
    int32_t ids[kParts];
    for (int slot = 0; slot < kParts; ++slot) ids[slot] = static_cast<int32_t>(defaults[i].Part(slot));
    look("default character " + std::to_string(i), ids);
  }
  for (int sex = 0; sex < 2; ++sex) look("club uniform " + std::to_string(sex), M().m_Guild.GetAvatarRow(sex));
  for (const auto* table : {&M().m_mapQuestAIAvatar, &M().m_mapQuestPlayerAvatar})
    for (const auto& [key, avatar] : *table) look("quest avatar " + key, avatar.value);
  // The practice partners, as the practice mode dresses them for a room's
  // seed: both sexes and their costumes.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    CPracticeMode mode;
    SMatchSetup setup;
    setup.slots = {{1, 0}};
    setup.seed = seed;
    setup.matchFrames = 600;
    mode.EnterMatch();
    if (!mode.CreateWorld(setup, *mode.WorldBuilder())) {
      f.Add("practice match of seed " + std::to_string(seed) + " is not built");
      continue;
    }
    for (int slot = 1; slot <= 2; ++slot)
      if (const SMatchPlayerLook* l = mode.Setup().FindLook(mode.World().Slot(slot).playerId))
        look("practice partner " + std::to_string(slot) + " of seed " + std::to_string(seed), l->parts);
  }
  for (const auto* table : {&M().m_mapQuestAIItem, &M().m_mapQuestPlayerItem})
    for (const auto& [key, items] : *table)
      for (int32_t id : items.value)
        if (id != 0 && !M().GetItem(id)) f.Add("quest items " + key + ": " + Item(id));
  f.Report();
}

// Everything a table names resolves: ids to records of their kind, names to
// shipped files.
TEST_F(ShippedDataTest, NamedRecordsAndFilesExist) {
  Findings f;
  M().m_apItems.ForEach([&](const SItemRecord& r) {
    const std::string who = Item(r.Index);
    if (!r.Icon.empty() && !fs::exists(Res() / "gui" / (std::string(r.Icon) + "i.png")))
      f.Add(who + ": no icon Resource/gui/" + std::string(r.Icon) + "i.png");
    if (r.Type >= 0 && r.Type < kParts && r.SubType != kSetMarker && r.Type != 1 && !r.Model.empty() &&
        !fs::is_directory(Res() / "model" / std::string(r.Model)))
      f.Add(who + ": no model group Resource/model/" + std::string(r.Model));
    if (r.ActionItem && !M().m_mapActionItemSettings.count(r.ActionItem))
      f.Add(who + ": action item setting " + std::to_string(r.ActionItem));
    if (r.Bonus && !M().m_mapBonusSetGroups.count(r.Bonus)) f.Add(who + ": bonus group " + std::to_string(r.Bonus));
  });
  for (const auto& [type, drops] : M().m_mapItemDropRatioTypes)
    for (const auto& [id, ratio] : drops)
      if (!M().GetItem(id)) f.Add("drop type " + std::to_string(type) + ": " + Item(id));

  // Missions: every listed mission has its script, processes and
  // completeness; its MapRootName is its grid cell (its list position),
  // and each map object a process names is a node of the mission map's
  // scene under the node's ID (the ID its hits report), outside every cell
  // or in the mission's own (another cell's props stay hidden while it
  // plays).
  const fs::path mission = Res() / "map" / "mission";
  std::map<std::string, std::pair<std::string, int>> sceneNodes;  // name: parent, ID
  {
    BREL_CXmlElemList doc, nodes;
    const std::string scene = (Res() / "map" / "default" / "xml" / "scene.xml").string();
    if (!doc.ParseFile(scene.c_str())) f.Add("the mission map's scene does not parse");
    doc.GetChildElemList("TREE", "Node", nodes);
    for (int i = 0; i < nodes.GetElemNum(); ++i) {
      BREL_CXmlElem n;
      if (nodes.GetElem(i, n)) sceneNodes[n["Name"]] = {n["Parent"], std::atoi(n["ID"])};
    }
  }
  auto isCell = [](const std::string& g) {
    return g.size() == 2 && g[0] >= 'A' && g[0] <= 'G' && g[1] >= '1' && g[1] <= '5';
  };
  for (const auto& [id, m] : s_missions->Missions()) {
    const std::string name(m.Name);
    const std::string who = "mission " + std::to_string(id) + " \"" + name + "\"";
    for (const fs::path& p : {mission / "script" / name / (name + ".xml"),
                              mission / "xml" / name / (name + "_ProcessInfo.xml"),
                              mission / "xml" / name / (name + "_CompletenessInfo.xml")})
      if (!fs::exists(p)) f.Add(who + ": no " + fs::relative(p, Res()).generic_string());
    const std::string cell(CMissionTable::MakePositionName(id / 5, id % 5));
    if (std::string(m.MapRootName) != cell)
      f.Add(who + ": MapRootName \"" + std::string(m.MapRootName) + "\", not its cell " + cell);
    // Through the mission mode's own readers: the script, the processes and
    // completeness, and the self player's and the coach's scripts of every
    // process, each without a logged line.
    LogCapture log;
    CMissionScriptRunner script;
    CMissionProcessSet processes;
    const std::string root = "Resource/map/mission/";
    if (!script.Load(CMissionScriptRunner::ScriptPath(root + "script/", name)))
      f.Add(who + ": the script does not load");
    if (!processes.LoadProcessFile(CMissionProcessSet::ProcessPath(root + "xml/", name)) ||
        !processes.LoadCompletenessFile(CMissionProcessSet::CompletenessPath(root + "xml/", name)))
      f.Add(who + ": the processes or the completeness do not load");
    for (const auto& [pid, process] : processes.Processes())
      for (const auto& [oid, object] : process.objects) {
        const auto node = sceneNodes.find(std::string(object.name));
        const std::string what = who + ": process " + std::to_string(pid) + " names " + std::string(object.name);
        if (node == sceneNodes.end())
          f.Add(what + ", no object of the mission map");
        else if (isCell(node->second.first) && node->second.first != cell)
          f.Add(what + " of cell " + node->second.first);
        else if (node->second.second != oid)
          f.Add(what + " as " + std::to_string(oid) + ", its node's ID is " + std::to_string(node->second.second));
      }
    for (const auto& [pid, process] : processes.Processes()) {
      // The actions and items a process lends are actions and items.
      for (int32_t id : {process.play.slotZ, process.play.slotX, process.play.slotC, process.play.slotV}) {
        const SItemRecord* r = M().GetItem(id);
        if (id != 0 && (!r || (r->Type != 13 && r->Type != 14)))
          f.Add(who + ": process " + std::to_string(pid) + " lends " + Item(id) + " as an action");
      }
      for (int32_t id : process.play.itemSlots) {
        const SItemRecord* r = M().GetItem(id);
        if (id != 0 && (!r || r->Type != 15))
          f.Add(who + ": process " + std::to_string(pid) + " lends " + Item(id) + " as a match item");
      }
    }
    // The coach's scripts of every process and the self player's guide
    // load (the person plays the process itself: no script of his for it
    // ships, SelfPlayingScripts).
    for (const auto& [pid, process] : processes.Processes())
      for (const char* part : {"coach_", "coach_guide_", "realplayer_guide_"}) {
        const std::string file = root + "script/" + name + "/" + part + std::to_string(pid) + ".xml";
        CActorScript actorScript;
        if (!actorScript.Load(file)) f.Add(who + ": " + file + " does not load");
      }
    for (const std::string& l : log.Lines()) f.Add(who + ": logged: " + l);
  }
  for (int32_t q = 0; q < 1000; ++q)
    if (const CQuestData* quest = M().FindQuest(q); quest && quest->m_nMap && !M().m_mapMaps.count(quest->m_nMap))
      f.Add("quest " + std::to_string(q) + ": map " + std::to_string(quest->m_nMap));

  // The action coach and the skill screens preview every special and
  // ultimate action.
  M().m_apItems.ForEach([&](const SItemRecord& r) {
    if (r.Type == 13 || r.Type == 14) {
      char movie[32];
      std::snprintf(movie, sizeof movie, "%05d.mpeg", r.Index);
      if (!fs::exists(Res() / "movie" / movie)) f.Add(Item(r.Index) + ": no preview Resource/movie/" + movie);
    }
  });
  f.Report();
}

// Every map plays its own music: each description a match, a practice or a
// mission reads (map.xml and map_2.xml to map_5.xml of the map's folder)
// names a tune of the music table whose file opens as sound, the same tune
// in all of one folder's files, and no two map folders share a tune.
TEST_F(ShippedDataTest, EveryMapPlaysItsOwnMusic) {
  Findings f;
  CSoundManager sound(0);
  ASSERT_TRUE(sound.LoadBgmList());
  std::map<std::string, std::string> tuneOfFolder;
  std::map<std::string, std::string> folderOfTune;
  for (const auto& [id, entry] : M().m_mapMaps) {
    const std::string folder(entry.Location);
    if (tuneOfFolder.count(folder)) continue;
    const std::string who = "map " + std::to_string(id) + " (" + folder + ")";
    std::set<std::string> tunes;
    for (int level : {0, 2, 3, 4, 5}) {
      SMapLoadSetup load;
      load.mapId = id;
      load.levelKind = 6;
      load.fixedLevel = level == 0 ? 2 : level;
      load.gameModeKind = level == 0 ? 2 : 1;
      load.UseMapTable(M().m_mapMaps);
      const std::string file = level == 0 ? "map.xml" : "map_" + std::to_string(level) + ".xml";
      if (!fs::exists(fs::path(folder) / "xml" / file)) continue;
      const CMapInfo map(load);
      const std::string name(map.m_bgmFile);
      tunes.insert(name);
      auto it = sound.BgmTable().find(map.m_bgmFile);
      double seconds = 0;
      if (name.empty())
        f.Add(who + ": " + file + " names no music");
      else if (it == sound.BgmTable().end())
        f.Add(who + ": " + file + " names \"" + name + "\", which bgm.xml lacks");
      else if (!BrelSoundFileSeconds(std::string(it->second.file), seconds) || seconds < 2.0)
        f.Add(who + ": the music \"" + name + "\" (" + std::string(it->second.file) + ") is no tune");
    }
    if (tunes.empty()) f.Add(who + ": no description");
    if (tunes.size() > 1) f.Add(who + ": its descriptions name " + std::to_string(tunes.size()) + " tunes");
    const std::string tune = tunes.empty() ? std::string() : *tunes.begin();
    tuneOfFolder[folder] = tune;
    if (tune.empty()) continue;
    if (auto [at, fresh] = folderOfTune.emplace(tune, folder); !fresh)
      f.Add(who + ": plays \"" + tune + "\" as " + at->second + " does");
  }
  EXPECT_GE(tuneOfFolder.size(), 6u);
  f.Report();
}

// The image sets the schemes load, and every "set:S image:I" that a layout
// or the code names in full resolves to a cell of a loaded set whose
// picture ships; the cursor, notice bar and system scheme pictures ship.
TEST_F(ShippedDataTest, PicturesTheLayoutsAndScreensNameShip) {
  Findings f;
  struct Set {
    std::set<std::string> images;
    fs::path file;
  };
  std::map<std::string, Set> sets;
  const std::regex setRef(R"re(<ImageSet\s+Name="([^"]+)"\s+Filename="([^"]+)")re");
  const std::regex root(R"re(<ImageSet\s+Name="([^"]+)"\s+Imagefile="([^"]+)")re");
  const std::regex cell(R"re(<Image\s+Name="([^"]+)")re");
  std::vector<fs::path> schemes = {Res() / "1033" / "GlobalGUI" / "GlobalGUI_scheme.xml",
                                   Res() / "xml" / "GUI_scheme_sys.xml",
                                   Res() / "1033" / "loading" / "common" / "GUI_scheme_loading_normal.xml"};
  for (int i = 0; i <= 25; ++i) schemes.push_back(Res() / "1033" / "gui" / ("GUI_scheme" + std::to_string(i) + ".xml"));
  for (const fs::path& scheme : schemes) {
    if (!fs::exists(scheme)) {
      f.Add("no scheme " + fs::relative(scheme, Res()).generic_string());
      continue;
    }
    const std::string text = ReadAll(scheme);
    for (std::sregex_iterator it(text.begin(), text.end(), setRef), end; it != end; ++it) {
      const fs::path file = scheme.parent_path() / (*it)[2].str();
      const std::string own = ReadAll(file);
      std::smatch m;
      if (own.empty() || !std::regex_search(own, m, root)) {
        f.Add(fs::relative(scheme, Res()).generic_string() + ": image set file " + (*it)[2].str());
        continue;
      }
      if (!fs::exists(file.parent_path() / m[2].str()))
        f.Add("image set " + m[1].str() + ": no picture " + m[2].str());
      Set& s = sets[m[1]];
      s.file = file;
      for (std::sregex_iterator c(own.begin(), own.end(), cell); c != end; ++c) s.images.insert((*c)[1]);
    }
  }
  auto check = [&](const std::string& set, const std::string& image, const std::string& where) {
    auto s = sets.find(set);
    if (s == sets.end())
      f.Add(where + ": \"set:" + set + " image:" + image + "\": no loaded image set " + set);
    else if (!s->second.images.count(image))
      f.Add(where + ": \"set:" + set + " image:" + image + "\": no such image in " +
            s->second.file.filename().string());
  };
  const std::regex ref(R"re(set:([A-Za-z0-9_]+) image:([A-Za-z0-9_]+)")re");
  for (const auto& e : fs::recursive_directory_iterator(Res() / "1033")) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    const std::string text = ReadAll(e.path());
    if (text.find("<layout") == std::string::npos) continue;
    for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it)
      check((*it)[1], (*it)[2], fs::relative(e.path(), Res()).generic_string());
  }
  // Code literals that stand whole (a literal that a name is appended to
  // ends before its closing quote and is not matched).
  for (const auto& e : fs::recursive_directory_iterator(fs::path(YB_SOURCE_DIR) / "Source")) {
    const auto ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string text = ReadAll(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it) {
      const size_t at = static_cast<size_t>(it->position()), after = at + static_cast<size_t>(it->length());
      if (text.compare(after, 2, " +") == 0 || text.compare(after, 1, "+") == 0) continue;  // a prefix completed
      const size_t line = text.rfind('\n', at) + 1;
      if (text.find("//", line) < at) continue;  // a comment
      check((*it)[1], (*it)[2], e.path().filename().string());
    }
  }
  // Cells the code names by completing a prefix: the practice goal digits.
  for (int d = 0; d <= 9; ++d) check("practice_01", std::to_string(d), "StageGamePractice.cpp");
  // The broadcast's figures: the goal panel's big and small digits, the
  // achievement panels' totals.
  for (int d = 0; d <= 9; ++d) {
    check("broadcast_04", "numbig_" + std::to_string(d), "StageGameBroadcast.cpp");
    check("broadcast_04", "numsmall_" + std::to_string(d), "StageGameBroadcast.cpp");
    check("broadcast_09", "num_" + std::to_string(d), "StageGameBroadcast.cpp");
  }
  for (const char* p : {"mouse.png", "mouse_drag.png", "256psd01_1.png"})
    if (!fs::exists(Res() / "interface" / "common" / p))
      f.Add(std::string("no picture Resource/interface/common/") + p);
  // The loading screen's gauge cell, and the background and front picture
  // of every folder the loading state may draw: by the control type and a
  // draw of 3, by a draw of 14, and the cooperative one.
  check("loading_03", "loading1", "LoadingScreen.cpp");
  std::vector<std::string> folders = {"cooperate_0"};
  for (int i = 0; i < 14; ++i) folders.push_back(std::to_string(i));
  for (int control = 0; control <= 2; ++control)
    for (int k = 0; k < 3; ++k) folders.push_back(std::to_string(control) + "_" + std::to_string(k));
  for (const std::string& folder : folders)
    for (const char* p : {"loading_bg.png", "loading_front.png"})
      if (!fs::exists(Res() / "1033" / "loading" / folder / p))
        f.Add("no picture Resource/1033/loading/" + folder + "/" + p);
  f.Report();
}

// Widgets the screens show as pictures of their own: the default image
// ("set:Default image:image", a plain panel) there leaves them blank. The
// tutorial book's backdrop, its blinking page corners and its turn hints;
// the goal broadcast's plates (a goal, an own goal, the assist), which say
// what the names and counts on them are.
TEST_F(ShippedDataTest, WidgetsShownAsPicturesHaveTheirOwn) {
  Findings f;
  struct Wanted {
    const char* layout;
    std::vector<std::string> widgets;
  };
  const std::vector<Wanted> wanted = {
      {"gamegui/Practise/gui_layout_game_tutorial.xml",
       {"tutorial_bg_mask", "tutorial_pageleft_nor01", "tutorial_pageleft_nor02", "tutorial_pageright_nor01",
        "tutorial_pageright_nor02", "tutorial_back0", "tutorial_back1", "tutorial_back2", "tutorial_next0",
        "tutorial_next1", "tutorial_next2"}},
      {"gamegui/Game/gui_layout_game_broadcast.xml",
       {"game_broadcast_right_top", "game_broadcast_right_top_special", "game_broadcast_right_bottom"}},
  };
  for (const Wanted& w : wanted) {
    const std::string text = ReadAll(Res() / "1033" / w.layout);
    if (text.empty()) {
      f.Add(std::string("no layout ") + w.layout);
      continue;
    }
    for (const std::string& name : w.widgets) {
      // The control's own properties: up to its closing tag.
      const size_t at = text.find("name=\"" + name + "\"");
      const size_t end = at == std::string::npos ? at : text.find("</control>", at);
      std::smatch m;
      const std::string own = at == std::string::npos ? std::string() : text.substr(at, end - at);
      if (at == std::string::npos)
        f.Add(std::string(w.layout) + ": no widget " + name);
      else if (!std::regex_search(own, m, std::regex(R"re(<property name="Image" value="([^"]*)")re")))
        f.Add(std::string(w.layout) + ": " + name + " has no picture");
      else if (m[1].str() == "set:Default image:image")
        f.Add(std::string(w.layout) + ": " + name + " shows the default image");
    }
  }
  f.Report();
}

// The menus' picture sets are unloaded while a match runs, so each mode's
// in-match screens draw only from the sets of its own scheme: every
// picture their layouts name is there, and for the normal match the
// pictures its broadcast names in code too (the goal panel's figures, the
// achievement panels' totals and grounds). A set left out draws its
// widgets blank, their texts alone on the pitch.
TEST_F(ShippedDataTest, EachModesSchemeHoldsItsInMatchPictures) {
  Findings f;
  const fs::path game = Res() / "1033" / "gamegui";
  const std::regex setRef(R"re(<ImageSet\s+Name="([^"]+)"\s+Filename="([^"]+)")re");
  const std::regex cell(R"re(<Image\s+Name="([^"]+)")re");
  const std::regex ref(R"re(set:([A-Za-z0-9_]+) image:([A-Za-z0-9_]+)")re");
  struct Mode {
    const char* scheme;
    std::vector<const char*> folders;  // their layouts, with the shared Common ones
    std::vector<std::string> named;    // "set image" the screens' code names
  };
  std::vector<std::string> broadcast;
  for (int d = 0; d <= 9; ++d)
    for (const std::string& n : {"broadcast_04 numbig_", "broadcast_04 numsmall_", "broadcast_09 num_"})
      broadcast.push_back(n + std::to_string(d));
  for (const char* set : {"01", "05", "07", "10", "11", "12", "13", "14"})
    broadcast.push_back(std::string("broadcast_") + set + " bg_0");
  broadcast.push_back("broadcast_02 bg_1");
  const std::vector<Mode> modes = {{"GUI_Game_scheme.xml", {"Game", "Common"}, broadcast},
                                   {"GUI_Practise_scheme.xml", {"Practise", "Common"}, {}},
                                   {"GUI_Mission_scheme.xml", {"Mission", "Common"}, {}},
                                   {"GUI_Quest_scheme.xml", {"Common"}, {}}};
  for (const Mode& m : modes) {
    std::map<std::string, std::set<std::string>> sets;
    const std::string text = ReadAll(game / m.scheme);
    if (text.empty()) f.Add(std::string("no scheme ") + m.scheme);
    for (std::sregex_iterator it(text.begin(), text.end(), setRef), end; it != end; ++it) {
      const std::string own = ReadAll(game / (*it)[2].str());
      for (std::sregex_iterator c(own.begin(), own.end(), cell); c != end; ++c) sets[(*it)[1]].insert((*c)[1]);
    }
    const auto check = [&](const std::string& set, const std::string& image, const std::string& where) {
      auto s = sets.find(set);
      if (s == sets.end() || !s->second.count(image))
        f.Add(std::string(m.scheme) + ": " + where + " names \"set:" + set + " image:" + image + "\", which it lacks");
    };
    for (const char* folder : m.folders)
      for (const auto& e : fs::directory_iterator(game / folder)) {
        if (e.path().extension() != ".xml") continue;
        const std::string layout = ReadAll(e.path());
        if (layout.find("<layout") == std::string::npos) continue;
        for (std::sregex_iterator it(layout.begin(), layout.end(), ref), end; it != end; ++it)
          check((*it)[1], (*it)[2], e.path().filename().string());
      }
    for (const std::string& n : m.named) check(n.substr(0, n.find(' ')), n.substr(n.find(' ') + 1), "its code");
  }
  f.Report();
}

// The match's hover areas that carry the special-action bar's tips (the
// clock, the power and fury gauges, the camera's focus and mode) are in
// its layout and reach the bar's enter handler, which shows the tip.
TEST_F(ShippedDataTest, MatchTipWidgetsShipInTheBarLayout) {
  Findings f;
  const std::string text = ReadAll(Res() / "1033" / "gamegui" / "Common" / "gui_layout_game_sa.xml");
  std::vector<std::string> names = {"game_tips_clock", "game_tips_power", "game_tips_focal", "game_tips_camera"};
  for (int i = 0; i < 4; ++i) names.push_back("game_tips_fury_" + std::to_string(i));
  for (const std::string& n : names) {
    const size_t at = text.find("name=\"" + n + "\"");
    const size_t end = at == std::string::npos ? at : text.find("</control>", at);
    if (at == std::string::npos)
      f.Add("gui_layout_game_sa.xml: no widget " + n);
    else if (text.substr(at, end - at).find("function=\"OnMouseEnter\"") == std::string::npos)
      f.Add("gui_layout_game_sa.xml: " + n + " does not enter OnMouseEnter");
  }
  f.Report();
}

// Animations the screens build their names for: the create panel's
// slides, the creation arrows' moves before each default figure and from
// one to the next.
TEST_F(ShippedDataTest, AnimationsTheScreensNameShip) {
  Findings f;
  auto check = [&](const std::string& name) {
    const fs::path file = Res() / "gui" / "3d" / (name + ".anim");
    const std::string text = ReadAll(file);
    BrelString error;
    auto lib = BrelAnimationLibrary::Parse(BrelString(name), BrelString(), text, BrelString(file.string()), error);
    if (text.empty())
      f.Add("no animation file Resource/gui/3d/" + name + ".anim");
    else if (!lib || !lib->Find(name) || lib->Find(name)->GetLength() <= 0.0f)
      f.Add("Resource/gui/3d/" + name + ".anim holds no moving animation \"" + name + "\" " + std::string(error));
  };
  // The room list's create panel slides its ground preview with two moves.
  for (const char* slide : {"roomlist_creat_l_mid", "roomlist_creat_mid_r"}) check(slide);
  for (int i = 0; i < 12; ++i) {
    check("arrow" + std::to_string(i) + "_make");
    if (i < 11) check("arrow" + std::to_string(i) + "_arrow" + std::to_string(i + 1) + "_make");
  }
  // The menu cameras' moves the screens play by name (the room's way back
  // to the list among them), in the menus' camera file.
  const fs::path cameras = Res() / "gui" / "menu_cameras.anim";
  BrelString error;
  auto lib = BrelAnimationLibrary::Parse(BrelString("menu_cameras"), BrelString(), ReadAll(cameras),
                                         BrelString(cameras.string()), error);
  if (!lib) f.Add("Resource/gui/menu_cameras.anim does not load: " + std::string(error));
  for (const char* move : {"camera_create_room", "camera_friendlist", "camera_list_create", "camera_list_room",
                           "camera_list_shop", "camera_login", "camera_room", "camera_show", "camera_star",
                           "camera_userlist"})
    if (lib && (!lib->Find(move) || lib->Find(move)->GetLength() <= 0.0f))
      f.Add(std::string("Resource/gui/menu_cameras.anim has no camera move \"") + move + "\"");
  f.Report();
}

// The menus' and the result loading screen's background scene, one model
// in the menus' folder and the result's (a name is loaded once while its
// group lives, so either copy serves both): the menu camera nodes with
// their moves and a drawn "earth" that its own animation turns, the
// earth's texture beside it, and the pictures of the two cloud shaders.
TEST_F(ShippedDataTest, TheBackgroundSceneShipsForTheMenusAndTheResult) {
  Findings f;
  for (const char* folder : {"gui", "loading"}) {
    const fs::path dir = Res() / folder;
    const std::string at = std::string("Resource/") + folder + "/";
    const fs::path file = dir / "scene.tsm";
    const std::string text = ReadAll(file);
    BrelString error;
    auto model = BrelModel::Parse(BrelString("scene.tsm"), BrelString(), text, BrelString(file.string()), error);
    if (!model) {
      f.Add(at + "scene.tsm does not load: " + std::string(error));
      continue;
    }
    for (const char* bone : {"camera0_node", "camera1_node", "camera2_node", "earth"})
      if (model->FindBone(bone) < 0) f.Add(at + "scene.tsm has no node \"" + bone + "\"");
    const int earth = model->FindBone("earth");
    bool drawn = false;
    for (const auto& m : model->GetMeshes()) {
      if (m.bone != earth || !m.geometry || m.geometry->vertices.empty()) continue;
      drawn = true;
      for (const BrelString& material : m.materials)
        if (!fs::exists(dir / (std::string(material) + ".png")))
          f.Add("no texture " + at + std::string(material) + ".png of the earth");
    }
    if (!drawn) f.Add(at + "scene.tsm draws no earth");
    auto turn = model->FindAnimation("earth");
    bool tracked = false;
    if (turn)
      for (const auto& t : turn->GetTracks()) tracked = tracked || (t.bone == "earth" && t.keys.size() > 1);
    if (!turn || turn->GetLength() <= 0.0f || !tracked)
      f.Add(at + "scene.tsm has no animation \"earth\" that moves the earth");
    auto move = model->FindAnimation("camera_star");
    if (!move || move->GetLength() <= 0.0f) f.Add(at + "scene.tsm does not load the menu cameras' moves");
    for (const char* p : {"cloud0.png", "cloud1.png"})
      if (!fs::exists(dir / p)) f.Add("no picture " + at + p + " of its cloud shader");
  }
  f.Report();
}

}  // namespace

// Every control of a shipped layout hangs under the layout's own root
// ("gui_" and the layout's name) or under a control made before it in the
// same file: the loader makes them in file order and skips a control whose
// parent does not exist yet, with all its children.
TEST_F(ShippedDataTest, EveryLayoutControlHasAParentMadeBeforeIt) {
  Findings f;
  int layouts = 0;
  for (const auto& e : fs::recursive_directory_iterator(Res())) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name.rfind("gui_layout_", 0) != 0 || e.path().extension() != ".xml") continue;
    const std::string where = fs::relative(e.path(), Res()).string();
    BREL_CXmlElemList doc;
    BREL_CXmlElem layout;
    if (!doc.ParseFile(e.path().string().c_str()) || !doc.GetElem("layout", layout)) {
      f.Add(where + ": not a layout");
      continue;
    }
    ++layouts;
    std::set<std::string> made = {std::string("gui_") + layout["name"]};
    BREL_CXmlElemList controls;
    doc.GetChildElemList("layout", "control", controls);
    for (int i = 0; i < controls.GetElemNum(); ++i) {
      BREL_CXmlElem c;
      if (!controls.GetElem(i, c)) continue;
      const std::string control = c["name"], parent = c["parent"];
      if (made.count(parent) == 0)
        f.Add(where + ": control \"" + control + "\" names parent \"" + parent + "\", which is not made before it");
      made.insert(control);
    }
  }
  EXPECT_GT(layouts, 40);  // the walk found the shipped layouts
  f.Report();
}

// The pixels of one cell of a shipped image set of the English GUI;
// false with what is wrong (no set file, no such cell, no picture, a cell
// outside its picture).
bool CellPixels(const std::string& set, const std::string& image, std::string& pixels, std::string& error) {
  const fs::path gui = fs::path(YB_RESOURCE_DIR) / "1033" / "gui";
  BREL_CXmlElemList doc;
  const std::string setFile = (gui / ("imageset_" + set + ".xml")).string();
  if (!doc.ParseFile(setFile.c_str())) {
    error = "no image set " + set;
    return false;
  }
  BREL_CXmlElemList cells;
  doc.GetChildElemList("ImageSet", "Image", cells);
  BREL_CXmlElem root, cell;
  doc.GetElem("ImageSet", root);
  bool found = false;
  for (int i = 0; i < cells.GetElemNum() && !found; ++i)
    if (cells.GetElem(i, cell) && image == cell["Name"]) found = true;
  yb::render::Image picture;
  std::string loadError;
  if (!found || !yb::render::LoadImageFile((gui / root["Imagefile"]).string(), picture, loadError)) {
    error = "no cell " + image + " of " + set + " to look at " + loadError;
    return false;
  }
  const int x0 = std::atoi(cell["XPos"]), y0 = std::atoi(cell["YPos"]);
  const int w = std::atoi(cell["Width"]), h = std::atoi(cell["Height"]);
  if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > picture.width || y0 + h > picture.height) {
    error = "cell " + image + " of " + set + " lies outside its picture";
    return false;
  }
  pixels.clear();
  for (int y = y0; y < y0 + h; ++y)
    pixels.append(reinterpret_cast<const char*>(picture.rgba.data()) + (static_cast<size_t>(y) * picture.width + x0) * 4,
                  static_cast<size_t>(w) * 4);
  return true;
}

// The tutorial book's 28 pages each show a picture of their own: no two
// page pictures (the cells their "_picture" widgets name) hold the same
// pixels, so no page repeats another's lesson.
TEST_F(ShippedDataTest, EveryTutorialPageHasItsOwnPicture) {
  Findings f;
  const std::string layout = ReadAll(Res() / "1033" / "gamegui" / "Practise" / "gui_layout_game_tutorial.xml");
  const std::regex pictureRe(
      R"re(name="(gui_tutorial_[a-z0-9]+_(?:left|right))_picture"[^>]*>\s*<property name="Image" value="set:(\S+) image:([^"]+)")re");
  std::map<std::string, std::string> pageOfPixels;  // a cell's pixels -> the first page showing them
  int pages = 0;
  for (auto it = std::sregex_iterator(layout.begin(), layout.end(), pictureRe); it != std::sregex_iterator(); ++it) {
    const std::string page = (*it)[1], set = (*it)[2], image = (*it)[3];
    ++pages;
    std::string pixels, error;
    if (!CellPixels(set, image, pixels, error)) {
      f.Add(page + ": " + error);
      continue;
    }
    const auto [first, fresh] = pageOfPixels.emplace(pixels, page);
    if (!fresh) f.Add(page + " shows the same picture as " + first->second);
  }
  EXPECT_EQ(pages, 28);  // every page of the book has its picture widget
  f.Report();
}

// Every picture the mission list and panels can show for a row is in the
// mission screen's image sets, each row's icon and kind label its own, so
// no row of the list is drawn blank or like another: the icons (grey while
// locked), the kind labels (not played, completed, an advance row locked),
// the medals and the marks.
TEST_F(ShippedDataTest, TheMissionListHasAPictureForEveryRow) {
  Findings f;
  const char* const kinds[] = {"move", "shoot", "pass", "skill", "item", "defence", "challenge"};
  std::map<std::string, std::string> shownBy;  // a cell's pixels -> the first image showing them
  auto need = [&](const std::string& set, const std::string& image, bool own) {
    std::string pixels, error;
    if (!CellPixels(set, image, pixels, error)) return f.Add(error);
    const auto [first, fresh] = shownBy.emplace(pixels, set + " " + image);
    if (own && !fresh) f.Add(set + " " + image + " shows the same picture as " + first->second);
  };
  for (int row = 0; row < 7; ++row)
    for (const char* grey : {"", "_g"}) {
      need("mission_02", "icon_" + std::to_string(row) + grey, true);
      need("mission_15", "icon_a_" + std::to_string(row) + grey, true);
    }
  for (int row = 0; row < 7; ++row)
    for (const char* kind : {"1_y", "1_b", "2_y", "2_b", "2_g"}) need("mission_09", kinds[row] + std::string(kind), true);
  for (const char* medal : {"g", "s", "b"})
    for (const char* size : {"_b", "_s"}) need("mission_01", std::string("pai_") + medal + size, *size == 'b');
  need("mission_02", "select_s", false);
  need("mission_12", "down", false);
  // The screen's scheme loads every one of these sets.
  const std::string scheme = ReadAll(Res() / "1033" / "gamegui" / "GUI_Mission_scheme.xml");
  for (const char* set : {"mission_01", "mission_02", "mission_09", "mission_12", "mission_15"})
    if (scheme.find("Name=\"" + std::string(set) + "\"") == std::string::npos) f.Add(std::string("the scheme lacks ") + set);
  f.Report();
}

// The result's rank grades each have a picture of their own where the
// screen names them: S, A, B and C in result_05, D in result_06, the sets
// listed in the scheme the screens load.
TEST_F(ShippedDataTest, EveryRankGradeHasItsOwnPicture) {
  Findings f;
  std::map<std::string, std::string> shownBy;  // a cell's pixels -> the grade showing them
  for (const auto& [set, image] : {std::pair{"result_05", "s"}, {"result_05", "a"}, {"result_05", "b"},
                                   {"result_05", "c"}, {"result_06", "d"}}) {
    std::string pixels, error;
    if (!CellPixels(set, image, pixels, error)) {
      f.Add(error);
      continue;
    }
    const auto [first, fresh] = shownBy.emplace(pixels, image);
    if (!fresh) f.Add(std::string("grade ") + image + " shows the same picture as " + first->second);
  }
  const std::string scheme = ReadAll(Res() / "1033" / "gui" / "GUI_scheme4.xml");
  for (const char* set : {"result_05", "result_06"})
    if (scheme.find("Name=\"" + std::string(set) + "\"") == std::string::npos) f.Add(std::string("the scheme lacks ") + set);
  f.Report();
}

// No shipped mission plays itself: the person plays every process.
TEST_F(ShippedDataTest, NoMissionPlaysItself) {
  std::map<int32_t, std::string> names;
  for (const auto& [id, m] : s_missions->Missions()) names.emplace(id, std::string(m.Name));
  Findings f;
  for (const std::string& line : SelfPlayingScripts(Res() / "map" / "mission", names)) f.Add(line);
  f.Report();
}

// The rule on mission folders laid out in a scratch copy: a process script
// of the self player is found for any process, and nothing else is (his
// guide, the other actors' process scripts, a mission without a folder).
TEST_F(ShippedDataTest, ASelfPlayingMissionIsFoundByTheRule) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // of the folder of "Drill"
    std::vector<std::string> found;
  };
  const std::vector<Case> cases = {
      {"the first process's script", {"Drill.xml", "realplayer_guide_0.xml", "realplayer_0.xml"},
       {"mission 7 \"Drill\" ships realplayer_0.xml, which plays its process for the person"}},
      {"two processes' scripts", {"realplayer_1.xml", "realplayer_12.xml", "realplayer_guide_1.xml"},
       {"mission 7 \"Drill\" ships realplayer_1.xml, which plays its process for the person",
        "mission 7 \"Drill\" ships realplayer_12.xml, which plays its process for the person"}},
      {"the guide and the other actors' scripts",
       {"Drill.xml", "realplayer_guide_0.xml", "coach_0.xml", "coach_guide_0.xml", "lara_0.xml", "realplayer_x.xml"},
       {}},
      {"no folder", {}, {}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const fs::path root = fs::path(dir.Path()) / "mission";
    if (!c.files.empty()) fs::create_directories(root / "script" / "Drill");
    for (const std::string& file : c.files)
      std::ofstream(root / "script" / "Drill" / file, std::ios::binary) << "<scripts/>\n";
    EXPECT_EQ(SelfPlayingScripts(root, {{7, "Drill"}}), c.found) << c.what;
  }
}

// No shipped mission is a renamed copy of another: each its own task and
// its own scripts.
TEST_F(ShippedDataTest, EveryMissionHasItsOwnTaskAndScript) {
  std::map<int32_t, std::string> names;
  for (const auto& [id, m] : s_missions->Missions()) names.emplace(id, std::string(m.Name));
  EXPECT_GE(names.size(), 8u);
  Findings f;
  for (const std::string& line : RepeatedDrills(Res() / "map" / "mission", names)) f.Add(line);
  f.Report();
}

// The rule on a copy of "Auto Shoot" under another name (its comments
// naming itself), as a renamed copy of a mission once shipped, and on
// copies that differ from it in one part only.
TEST_F(ShippedDataTest, ARepeatedMissionIsFoundByTheDrillRule) {
  const fs::path shipped = Res() / "map" / "mission";
  const char* const kOriginal = "Auto Shoot";
  struct Case {
    const char* what;
    const char* file;  // the file of the copy to change ("" none)
    const char* from;
    const char* to;
    std::vector<std::string> found;
  };
  const std::vector<Case> cases = {
      {"the renamed copy", "", "", "",
       {"mission 20 \"Copy\" repeats the task of mission 5 \"Auto Shoot\"",
        "mission 20 \"Copy\" repeats the scripts of mission 5 \"Auto Shoot\""}},
      {"its lines laid out anew", "xml/Copy/Copy_ProcessInfo.xml", "\n           ", " ",
       {"mission 20 \"Copy\" repeats the task of mission 5 \"Auto Shoot\"",
        "mission 20 \"Copy\" repeats the scripts of mission 5 \"Auto Shoot\""}},
      {"a guide stand of its own", "script/Copy/realplayer_guide_0.xml", "2 0 0 90", "2 0 -0.5 90",
       {"mission 20 \"Copy\" repeats the task of mission 5 \"Auto Shoot\""}},
      {"a rule of its own", "xml/Copy/Copy_CompletenessInfo.xml", "CollisionScore=\"5\"", "CollisionScore=\"6\"",
       {"mission 20 \"Copy\" repeats the scripts of mission 5 \"Auto Shoot\""}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const fs::path root = fs::path(dir.Path()) / "mission";
    for (const char* kind : {"script", "xml"}) {
      fs::create_directories(root / kind);
      fs::copy(shipped / kind / kOriginal, root / kind / kOriginal);
      fs::create_directories(root / kind / "Copy");
      for (const auto& e : fs::directory_iterator(shipped / kind / kOriginal)) {
        std::string name = e.path().filename().string(), text = ReadAll(e.path());
        for (std::string* t : {&name, &text})
          for (size_t at; (at = t->find(kOriginal)) != std::string::npos;) t->replace(at, std::strlen(kOriginal), "Copy");
        std::ofstream(root / kind / "Copy" / name, std::ios::binary) << text;
      }
    }
    if (*c.file) {
      std::string text = ReadAll(root / c.file);
      const size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos) << c.what;
      text.replace(at, std::strlen(c.from), c.to);
      std::ofstream(root / c.file, std::ios::binary) << text;
    }
    EXPECT_EQ(RepeatedDrills(root, {{5, kOriginal}, {20, "Copy"}}), c.found) << c.what;
  }
}
