// The XML reader and every table the game data manager loads, plus
// setting.xml, the mission tables, the option file, the mouse cursor's and
// the music list's files: the first byte picks
// the file, the rest is its text. Missing or broken tables are logged and
// skipped; nothing may crash, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Engine/app/BrelXml.h"
#include "FuzzSupport.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "data/MissionTable.h"
#include "system/MouseCursor.h"
#include "game/SoundManager.h"

namespace {

// One selectable file and the call that reads it. The name is kept unresolved because the scratch
// path is known only once the manager exists.
struct Table {
  std::string file;  // as the loader names it, before ResolvePath
  // Receives the path the input was written to. Loaders wrapped by member ignore it and find their
  // file through the manager, so the file has to lie exactly where ResolvePath puts it.
  std::function<void(CGameDataManager&, const std::string& path)> load;
};

using M = CGameDataManager;

// An entry's place in this list is the selector value that reaches it. Inserting one in the middle
// makes existing inputs hit other loaders, while adding at the end keeps the low selector values
// as they were. The guild files share one loader but have separate entries, so each can be the one
// under test.
std::vector<Table> Tables() {
  // Adapts a one-argument call to the two-argument signature of Table::load. The parameter is a
  // plain function pointer, so the lambdas passed in may not capture anything.
  auto member = [](void (*call)(M&)) { return [call](M& m, const std::string&) { call(m); }; };
  return {
      {M::kExpressionFile, member([](M& m) { m.LoadExpressions(); })},
      {M::kDropRatioFile, member([](M& m) { m.LoadItemDropRatioTypes(); })},
      {M::kAutoDropFile, member([](M& m) { m.LoadItemAutoDropRatioTypes(); })},
      {M::kItemInfoFile, member([](M& m) { m.LoadItemInfo(); })},
      {M::kItemPriceFile, member([](M& m) { m.LoadItemPriceInfo(); })},
      {M::kMapsFile, member([](M& m) { m.LoadMaps(); })},
      {M::kBonusFile, member([](M& m) { m.LoadBonus(); })},
      {M::kLevelupFile, member([](M& m) { m.LoadLevelup(); })},
      {GameOptions::kFileName, member([](M& m) { m.LoadOptionFile(); })},
      {M::kActionItemFile, member([](M& m) { m.LoadActionItemSettingInfo(); })},
      {M::kAchieveTipsFile, member([](M& m) { m.LoadAchieveTips(); })},
      {M::kCharFile, member([](M& m) { m.LoadChars(); })},
      {M::kSuperStarFile, member([](M& m) { m.LoadSuperStars(); })},
      {M::kQuestListFile, member([](M& m) { m.LoadQuestList(); })},
      {M::kAIListFile, member([](M& m) { m.LoadAIList(); })},
      {std::string(M::kQuestFolder) + "AI_Attribute.xml", member([](M& m) { m.LoadQuestAIAttribute(); })},
      {std::string(M::kQuestFolder) + "AI_Avatar.xml", member([](M& m) { m.LoadQuestAIAvatar(); })},
      {std::string(M::kQuestFolder) + "AI_Item.xml", member([](M& m) { m.LoadQuestAIItem(); })},
      {std::string(M::kQuestFolder) + "Player_Attribute.xml", member([](M& m) { m.LoadQuestPlayerAttribute(); })},
      {std::string(M::kQuestFolder) + "Player_Avatar.xml", member([](M& m) { m.LoadQuestPlayerAvatar(); })},
      {std::string(M::kQuestFolder) + "Player_Item.xml", member([](M& m) { m.LoadQuestPlayerItem(); })},
      {std::string(M::kQuestFolder) + "Player_Skill.xml", member([](M& m) { m.LoadQuestPlayerSkill(); })},
      {std::string(M::kQuestFolder) + "Player_Function.xml", member([](M& m) { m.LoadQuestPlayerFunction(); })},
      {std::string(M::kQuestFolder) + "Objectives.xml", member([](M& m) { m.LoadQuestObjectives(); })},
      {std::string(M::kQuestFolder) + "AI_Emblem.xml", member([](M& m) { m.LoadQuestAIEmblem(); })},
      {CGoalkeeperAITable::kDefaultPath, member([](M& m) { m.LoadAntiAI(); })},
      {M::kBonusStarPointFile, member([](M& m) { m.LoadBonusStarPoint(); })},
      {M::kCreateClubFile, member([](M& m) { m.LoadCreateClubData(); })},
      {"%s/Export/GUILD_Duty.xml", member([](M& m) { m.LoadGuildTables(); })},
      {"%s/Export/GUILD_Level.xml", member([](M& m) { m.LoadGuildTables(); })},
      {"%s/Export/GUILD_Power.xml", member([](M& m) { m.LoadGuildTables(); })},
      {"%s/Export/GUILD_Avatar.xml", member([](M& m) { m.LoadGuildTables(); })},
      {M::kChatCmdFile, member([](M& m) { m.LoadChatCmd(); })},
      {M::kBonusSetGroupFile, member([](M& m) { m.LoadBonusSetGroup(); })},
      {CItemSetTable::kItemSetPath, member([](M& m) { m.LoadItemSets(); })},
      {CItemSetTable::kSetCombinePath, member([](M& m) { m.LoadItemSets(); })},
      {CGameSetting::kSettingFile, [](M&, const std::string& path) { SETTINGS.LoadSettingXml(path.c_str()); }},
      {"%s/map/mission/MissionLink.xml",
       [](M&, const std::string& path) { CMissionTable().LoadMissionLinksFrom(path); }},
      {"%s/map/mission/MissionInfo.xml",
       [](M&, const std::string& path) { CMissionTable().LoadMissionInfoFrom(path); }},
      {"Resource/xml/mouse.xml",
       [](M&, const std::string& path) {
         { CMouseCursor cursor(path.c_str()); }
         // Cleared after the inner scope has destroyed the cursor, so the global cannot carry a
         // pointer to that dead local into the next input.
         g_pMouseCursor = nullptr;
       }},
      {"Resource/xml/bgm.xml", [](M&, const std::string& path) { CSoundManager(0).LoadBgmList(path.c_str()); }},
  };
}

// The reader alone: parse, then walk the names the text itself uses.
void WalkXml(const uint8_t* data, size_t size) {
  // Works on the text in memory and needs no file. Text that does not parse, or that has no first
  // element, ends the walk early.
  BREL_CXmlElemList doc;
  if (!doc.ParseString(reinterpret_cast<const char*>(data), size)) return;
  BREL_CXmlElem root;
  if (!doc.GetElem(0, root)) return;
  BREL_CXmlElemList kids;
  // Searching by the root's own name makes the lookup match something, which a fixed name would
  // hardly ever do with arbitrary input.
  doc.GetChildElemList(root.GetName(), nullptr, kids);
  // Each child costs two further searches, so the cap of 64 keeps a very wide document from making
  // one input slow.
  for (int i = 0; i < kids.GetElemNum() && i < 64; ++i) {
    BREL_CXmlElem e;
    kids.GetElem(i, e);
    // Looks up each attribute by the name the element itself reports, so the successful path of
    // the lookup is taken.
    for (const std::string& a : e.GetAttrNames()) (void)e[a.c_str()];
    (void)e.GetText();
    // Grandchildren are fetched by element name and then by index. Both calls fill the same list,
    // so the second one meets a list that has already been used.
    BREL_CXmlElemList grand;
    doc.GetChildElemList(e.GetName(), nullptr, grand);
    kids.GetChildElemList(i, nullptr, grand);
  }
}

}  // namespace

// The table list, the settings object and the manager are built on the first call and shared by
// all later inputs of the process. The two objects are never deleted, so no destructor of theirs
// runs at exit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const std::vector<Table> tables = Tables();
  static CGameSetting* setting = new CGameSetting();
  static CGameDataManager* manager = new CGameDataManager(fuzz::ScratchDir());
  (void)setting;
  if (size == 0) return 0;
  // One value more than there are tables, the last meaning the bare reader. With the 41 entries
  // above, byte 41 gives 41 % 42 = 41 and walks the XML, while byte 42 wraps round to entry 0.
  const size_t pick = data[0] % (tables.size() + 1);
  if (pick == tables.size()) {
    WalkXml(data + 1, size - 1);
    return 0;
  }
  const Table& t = tables[pick];
  const std::string path = manager->ResolvePath(t.file.c_str());
  if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
  t.load(*manager, path);
  // Removed so that the next input, which may pick another table, does not find this one's text
  // still in place.
  fuzz::RemoveFile(path);
  return 0;
}
