/*
 * Fills and serves the client's static tables. The constructor finds the data root, prepares the
 * model resource group and runs the loaders, which turn their path constants into real paths
 * through ResolvePath and hand them to a table object or a free parsing function. Later calls
 * mostly look up those tables, and the quest checks join several of them: a quest index leads to a
 * quest, whose string keys lead into the function and objective maps. Options also reach the sound
 * and display services through DataServices, which must therefore be usable before construction.
 */
#include "data/GameDataManager.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Platform/ByteOrder.h"
#include "data/DataServices.h"
#include "data/GameSetting.h"

CGameDataManager* g_pGameDataManager = nullptr;

// An empty base folder makes ResolvePath leave paths relative to the working directory.
CGameDataManager::CGameDataManager() : CGameDataManager(std::string()) {}

// The base folder is set in the initialiser list and the data root first in the body, because
// ResolvePath needs both before the first file is opened.
CGameDataManager::CGameDataManager(const std::string& baseDir)
    : CSingleton<CGameDataManager>(g_pGameDataManager, this), m_strBaseDir(baseDir) {
  // The account block, flags and containers are built empty by their
  // initialisers; the item slots are all empty and the options 0.
  m_strDataRoot = DataServices().GetResourceRoot();
  // The item models' resource group.
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  // The group has to exist before folders are added to it, and the folders have to be known before
  // it is loaded.
  groups.CreateResourceGroup(kModelGroup);
  groups.AddResourceLocation(ResolvePath("./Resource/model/Common/"), "FileSystem", kModelGroup, true);
  groups.AddResourceLocation(ResolvePath("./Resource/model/img/"), "FileSystem", kModelGroup, true);
  groups.LoadResourceGroup(kModelGroup);
  LoadAll();
  m_Account.m_iCurCharacter = -1;
  for (SCharacterRecord& c : m_Account.m_aCharacters) {
    c.m_iState = -2;
    c.m_bFlag = 0;
    for (int i = 0; i < 4; ++i) c.m_aValues[i] = 0;
  }
}

CGameDataManager::~CGameDataManager() {
  // The option file goes first, so it is written whatever the tables hold.
  SaveOptionFile();
  BrelResourceGroupManager::GetSingleton().DestroyResourceGroup(kModelGroup);
  // The tables and the account block go with the members, in reverse order.
}

std::string CGameDataManager::ResolvePath(const char* tablePath) const {
  std::string path = tablePath ? tablePath : "";
  const size_t s = path.find("%s");
  // Only the first "%s" is replaced. This comes before the base folder is applied, so a "./" at
  // the start of the data root is stripped below as well.
  if (s != std::string::npos) path.replace(s, 2, m_strDataRoot);
  if (m_strBaseDir.empty()) return path;
  // Drops a leading "./" before joining: with base folder "test", "./Resource/xml/ChatCmd.xml"
  // becomes "test/Resource/xml/ChatCmd.xml". A path starting with "../" is not matched and stays
  // whole.
  if (path.size() >= 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\')) path.erase(0, 2);
  return m_strBaseDir + "/" + path;
}

// Results of the loaders are ignored here, so a table that cannot be read does not keep the later
// ones from loading.
void CGameDataManager::LoadAll() {
  LoadExpressions();
  LoadItemDropRatioTypes();
  LoadItemAutoDropRatioTypes();
  LoadItemInfo();
  LoadItemPriceInfo();  // after the items it attaches to
  LoadMaps();
  LoadBonus();
  LoadLevelup();
  LoadOptionFile();  // after the settings whose values are its defaults
  LoadActionItemSettingInfo();
  LoadAchieveTips();
  LoadChars();
  LoadDefaultLooks();
  LoadSuperStars();
  LoadQuestList();
  LoadAIList();
  LoadQuestAIAttribute();
  LoadQuestAIAvatar();
  LoadQuestAIItem();
  LoadQuestPlayerAttribute();
  LoadQuestPlayerAvatar();
  LoadQuestPlayerItem();
  LoadQuestPlayerSkill();
  LoadQuestPlayerFunction();
  LoadQuestObjectives();
  LoadQuestAIEmblem();
  LoadAntiAI();
  LoadBonusStarPoint();
  LoadCreateClubData();
  LoadGuildTables();
  LoadChatCmd();
  LoadBonusSetGroup();
  // Needs LoadItemInfo to have run, since ItemFacts looks items up in m_apItems.
  LoadItemSets();
}

// The leading :: selects the free function; the bare name would find this member, which takes no
// arguments. The same holds for the other loaders written this way.
void CGameDataManager::LoadExpressions() { ::LoadExpressions(ResolvePath(kExpressionFile), m_Expressions); }
void CGameDataManager::LoadItemDropRatioTypes() {
  ::LoadItemDropRatioTypes(ResolvePath(kDropRatioFile), m_mapItemDropRatioTypes);
}
void CGameDataManager::LoadItemAutoDropRatioTypes() {
  ::LoadItemAutoDropTypes(ResolvePath(kAutoDropFile), m_mapItemAutoDropTypes);
}
void CGameDataManager::LoadItemInfo() { m_apItems.LoadItemInfo(ResolvePath(kItemInfoFile)); }
void CGameDataManager::LoadItemPriceInfo() { m_apItems.LoadItemPriceInfo(ResolvePath(kItemPriceFile)); }
void CGameDataManager::LoadMaps() { ::LoadMaps(ResolvePath(kMapsFile), m_mapMaps, m_aMapLists); }
void CGameDataManager::LoadBonus() { ::LoadBonus(ResolvePath(kBonusFile), m_mapBonus); }
void CGameDataManager::LoadLevelup() { ::LoadLevelup(ResolvePath(kLevelupFile), m_Levelup); }
void CGameDataManager::LoadActionItemSettingInfo() {
  // SETTINGS is read only when g_pGameSetting is set; without it the action item timings are
  // loaded for 60 frames per second.
  const uint32_t fps = g_pGameSetting ? SETTINGS.fps : 60u;
  ::LoadActionItemSettings(ResolvePath(kActionItemFile), fps, m_mapActionItemSettings);
}
void CGameDataManager::LoadAchieveTips() { ::LoadAchieveTips(ResolvePath(kAchieveTipsFile), m_mapAchieveTips); }
void CGameDataManager::LoadChars() { ::LoadChars(ResolvePath(kCharFile), m_mapChars); }
void CGameDataManager::LoadDefaultLooks() {
  if (!::LoadDefaultLooks(ResolvePath(kDefaultCharacterFile), m_aDefaultLooks))
    BREL_Print(1, "Game data: %s not read; no default looks for the shop\n", kDefaultCharacterFile);
}
void CGameDataManager::LoadSuperStars() { ::LoadSuperStars(ResolvePath(kSuperStarFile), m_mapSuperStars); }
bool CGameDataManager::LoadQuestList() { return m_mapQuestList.Load(ResolvePath(kQuestListFile)); }
bool CGameDataManager::LoadAIList() { return ::LoadAIList(ResolvePath(kAIListFile), m_mapAIList); }

namespace {
std::string QuestFile(const CGameDataManager& m, const char* name) {
  // The joined name is a temporary that lives until ResolvePath has returned its own string, so
  // the c_str pointer stays valid long enough.
  return m.ResolvePath((std::string(CGameDataManager::kQuestFolder) + name).c_str());
}
}  // namespace

bool CGameDataManager::LoadQuestAIAttribute() {
  // The AI and player tables share one parsing function; the file, the two element names and the
  // target map tell them apart.
  return LoadQuestAttributes(QuestFile(*this, "AI_Attribute.xml"), "AI_AttributeInfo", "AI_Attribute",
                             m_mapQuestAIAttribute);
}
bool CGameDataManager::LoadQuestAIAvatar() {
  return LoadQuestAvatars(QuestFile(*this, "AI_Avatar.xml"), "AI_AvatarInfo", "AI_Avatar", m_mapQuestAIAvatar);
}
bool CGameDataManager::LoadQuestAIItem() {
  return LoadQuestItems(QuestFile(*this, "AI_Item.xml"), "AI_ItemInfo", "AI_Item", m_mapQuestAIItem);
}
bool CGameDataManager::LoadQuestPlayerAttribute() {
  return LoadQuestAttributes(QuestFile(*this, "Player_Attribute.xml"), "Player_AttributeInfo", "Player_Attribute",
                             m_mapQuestPlayerAttribute);
}
bool CGameDataManager::LoadQuestPlayerAvatar() {
  return LoadQuestAvatars(QuestFile(*this, "Player_Avatar.xml"), "Player_AvatarInfo", "Player_Avatar",
                          m_mapQuestPlayerAvatar);
}
bool CGameDataManager::LoadQuestPlayerItem() {
  return LoadQuestItems(QuestFile(*this, "Player_Item.xml"), "Player_ItemInfo", "Player_Item", m_mapQuestPlayerItem);
}
bool CGameDataManager::LoadQuestPlayerSkill() {
  return LoadQuestSkills(QuestFile(*this, "Player_Skill.xml"), m_mapQuestPlayerSkill);
}
bool CGameDataManager::LoadQuestPlayerFunction() {
  return LoadQuestFunctions(QuestFile(*this, "Player_Function.xml"), m_mapQuestPlayerFunction);
}
bool CGameDataManager::LoadQuestObjectives() {
  return ::LoadQuestObjectives(QuestFile(*this, "Objectives.xml"), m_mapQuestObjectives);
}
bool CGameDataManager::LoadQuestAIEmblem() {
  return LoadQuestEmblems(QuestFile(*this, "AI_Emblem.xml"), m_mapQuestAIEmblem);
}
bool CGameDataManager::LoadAntiAI() { return m_mapAntiAI.Load(ResolvePath(CGoalkeeperAITable::kDefaultPath)); }
void CGameDataManager::LoadBonusStarPoint() {
  ::LoadBonusStarPoint(ResolvePath(kBonusStarPointFile), m_mapBonusStarPoints);
}
void CGameDataManager::LoadCreateClubData() { ::LoadCreateClubData(ResolvePath(kCreateClubFile), m_mapClubCreateData); }
// A bare "%s" resolves to the data root itself, so the guild tables receive a folder instead of a
// file.
void CGameDataManager::LoadGuildTables() { m_Guild.Load(ResolvePath("%s")); }
void CGameDataManager::LoadChatCmd() { ::LoadChatCmd(ResolvePath(kChatCmdFile), m_vecChatCmds); }
void CGameDataManager::LoadBonusSetGroup() { ::LoadBonusSetGroup(ResolvePath(kBonusSetGroupFile), m_mapBonusSetGroups); }
void CGameDataManager::LoadItemSets() {
  m_ItemSets.Load(ItemFacts(), ResolvePath(CItemSetTable::kItemSetPath), ResolvePath(CItemSetTable::kSetCombinePath));
}

// Options.

void CGameDataManager::LoadOptionFile() {
  // Has to come first: the volumes below are taken from m_Options, and ApplyDisplayMode reads
  // m_mapRenderOptions, which is passed in here.
  m_Options.Load(ResolvePath(GameOptions::kFileName), SOptionDefaults::FromSettings(), m_mapRenderOptions);
  DataServices().SetBgmVolume(m_Options.entries[GameOptions::BGM_VOLUME]);
  DataServices().SetSeVolume(m_Options.entries[GameOptions::SE_VOLUME]);
  ApplyDisplayMode();
}

bool CGameDataManager::SaveOptionFile() { return m_Options.Save(ResolvePath(GameOptions::kFileName)); }

void CGameDataManager::SetOption(uint32_t index, uint32_t value) {
  // When Set returns false, the display is left as it is.
  if (!m_Options.Set(index, value, SOptionDefaults::FromSettings(), m_mapRenderOptions)) return;
  // Antialiasing is the one option passed on from here. A changed volume is not; in this class
  // LoadOptionFile alone hands volumes to the sound services.
  if (index == GameOptions::ANTIALIASING) ApplyDisplayMode();
}

void CGameDataManager::ReplaceOptionBits(int index, int set, int mask) { m_Options.ReplaceBits(index, set, mask); }

void CGameDataManager::ApplyDisplayMode() {
  // find leaves the map unchanged, where operator[] would add an empty "FSAA" entry. Without the
  // entry an empty string is passed on, and without settings a size of 0 by 0.
  auto it = m_mapRenderOptions.find("FSAA");
  const std::string fsaa = it == m_mapRenderOptions.end() ? std::string() : std::string(it->second);
  const int w = g_pGameSetting ? SETTINGS.screenWidth : 0;
  const int h = g_pGameSetting ? SETTINGS.screenHeight : 0;
  DataServices().ApplyDisplayMode(w, h, fsaa);
}

// Quest tables.

namespace {
// Returns a pointer into the map, or null for an unknown key. The map keeps ownership, and the
// pointer stays good while that entry exists, even if others are added.
template <typename Map>
const typename Map::mapped_type* FindIn(const Map& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}
}  // namespace

const SQuestAttribute* CGameDataManager::FindQuestAIAttribute(std::string key) const {
  return FindIn(m_mapQuestAIAttribute, key);
}
const SQuestAvatar* CGameDataManager::FindQuestAIAvatar(std::string key) const { return FindIn(m_mapQuestAIAvatar, key); }
const SQuestItem* CGameDataManager::FindQuestAIItem(std::string key) const { return FindIn(m_mapQuestAIItem, key); }
const SQuestAttribute* CGameDataManager::FindQuestPlayerAttribute(std::string key) const {
  return FindIn(m_mapQuestPlayerAttribute, key);
}
const SQuestAvatar* CGameDataManager::FindQuestPlayerAvatar(std::string key) const {
  return FindIn(m_mapQuestPlayerAvatar, key);
}
const SQuestItem* CGameDataManager::FindQuestPlayerItem(std::string key) const {
  return FindIn(m_mapQuestPlayerItem, key);
}
const SQuestSkill* CGameDataManager::FindQuestPlayerSkill(std::string key) const {
  return FindIn(m_mapQuestPlayerSkill, key);
}
const SQuestEmblem* CGameDataManager::FindQuestAIEmblem(std::string key) const { return FindIn(m_mapQuestAIEmblem, key); }

bool CGameDataManager::IsQuestActionAllowedByName(const std::string& functionKey, int action, bool notify) const {
  if (m_eGameModeKind != GAMEMODE_QUEST) return true;
  const SQuestFunction* f = FindIn(m_mapQuestPlayerFunction, functionKey);
  // f is null when the key is unknown, and QuestFunctionAllows is left to decide that case.
  if (QuestFunctionAllows(f, action)) return true;
  ShowQuestActionNotice(action, notify);
  return false;
}

void CGameDataManager::ShowQuestActionNotice(int action, bool notify) const {
  // action is added to a string id below, so a value outside 0 to kActionCount - 1 would pick an
  // unrelated text; such a value shows nothing.
  if (!notify || action < 0 || action >= SQuestFunction::kActionCount) return;
  const SDataServices& s = DataServices();
  s.ShowChatLine(s.GetResString(1206), s.GetResString(CQuestList::kFirstActionNotice + action), 7);
}

bool CGameDataManager::IsQuestActionAllowed(int32_t questIndex, int action, bool notify) const {
  // Tested here as well as in IsQuestActionAllowedByName, because outside quest mode questIndex
  // may name no quest and the lookup below would then refuse the action.
  if (m_eGameModeKind != GAMEMODE_QUEST) return true;
  const CQuestData* q = FindQuest(questIndex);
  if (!q) {
    ShowQuestActionNotice(action, notify);
    return false;
  }
  return IsQuestActionAllowedByName(q->m_strFunction, action, notify);
}

const SQuestObjectives* CGameDataManager::GetQuestObjectives(int32_t questIndex) const {
  const CQuestData* q = FindQuest(questIndex);
  // Two lookups in a row: the index finds the quest, and its m_strObjective is the key of the
  // objectives. Null means that either one was not found.
  return q ? FindIn(m_mapQuestObjectives, q->m_strObjective) : nullptr;
}

bool CGameDataManager::CheckQuestObjectives(int32_t questIndex, const int32_t* counters, uint8_t* results) const {
  const SQuestObjectives* o = GetQuestObjectives(questIndex);
  // Stands in for a null counters argument with one zero per objective, so the evaluation always
  // has an array to read. A caller's own array needs the same length.
  static const int32_t kNoProgress[SQuestObjectives::kCount] = {};
  return EvaluateQuestObjectives(o ? o->Formula : nullptr, o ? o->value : nullptr, counters ? counters : kNoProgress,
                                 results);
}

// Goalkeeper levels.

void CGameDataManager::GetAntiAIRealVuge(int32_t index, int32_t level, SAntiAIParams* out) const {
  m_mapAntiAI.GetRealVuge(index, level, out);
}
void CGameDataManager::GetAntiAIControl(int32_t index, int32_t level, SAntiAIParams* out) const {
  m_mapAntiAI.GetControl(index, level, out);
}
void CGameDataManager::GetAntiAIGoals(int32_t index, int32_t goalDifference, SAntiAIParams* out) const {
  m_mapAntiAI.GetGoals(index, goalDifference, out);
}

// Avatar slots.

ItemFactsLookup CGameDataManager::ItemFacts() const {
  // Set loading and both slot resolvers go through this lookup, so all of them judge an item by
  // the same m_apItems records.
  return CItemSetTable::ItemFactsOf(m_apItems);
}

void CGameDataManager::ResolveEquipSlots(const int32_t* itemIds, int32_t* outSlots) const {
  m_ItemSets.ResolveEquipSlots(itemIds, outSlots, ItemFacts());
}

void CGameDataManager::ResolveOwnedEquipSlots(const int32_t* ownedIds, int32_t* outSlots) const {
  // Also passes the items owned in m_Account, so the result depends on the account block as it is
  // at the time of the call.
  m_ItemSets.ResolveOwnedEquipSlots(ownedIds, outSlots, CItemSetTable::OwnedItemsOf(m_Account), ItemFacts());
}

// Answers the same kinds as GetPlayerEmblemId, but from the current character's record instead of
// a look block, and gives 0 when no character is selected.
int32_t CGameDataManager::GetPlayerInfoValue(int32_t kind) const {
  constexpr size_t kClubIdOffset = 1056;
  constexpr int32_t kEmblemPosition = 12;
  const SCharacterRecord* c = GetCurCharacter();
  if (!c) return 0;
  if (kind == 1) {
    const CharacterSlotMap& slots = c->m_aContainers[0][kEmblemPosition];
    auto s = slots.find(kEmblemPosition);
    if (s == slots.end()) return 0;
    // The slot holds an inventory key, not an item id, so the worn item must be found in the
    // inventory first. A key without an inventory entry gives 0.
    auto it = c->m_mapInventory.find(s->second);
    return it == c->m_mapInventory.end() ? 0 : static_cast<int32_t>(it->second.GetItemId());
  }
  if (kind == 2) return DataServices().GetClubEmblem(yb::LoadLE<int32_t>(c->m_aData + kClubIdOffset));
  return 0;
}

// Text and rank helpers.

CTextArray CGameDataManager::SplitString(const char* text, char separator) {
  // A string_view must not be built from a null pointer, so null is turned into an empty view,
  // which splits into no pieces.
  return SplitTextArray(text ? std::string_view(text) : std::string_view(), separator);
}

void CGameDataManager::GetRankIconByExp(int64_t exp, int32_t out[2]) {
  const int level = DataServices().GetLevelByExp(exp);
  out[0] = GetRankIconId(level);
  // Level 15 gives icon 122 and sets out[1] to 3; level 14 gives icon 124 and keeps what out[1]
  // held, so the caller has to initialise it.
  if (level > 14) out[1] = 3;
}
