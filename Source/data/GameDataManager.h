#pragma once
// Owner of the client's static game data: every table start-up loads, the
// option file, the logged-in account's block and a few match-wide flags.
// Built once by start-up (loading happens in the constructor, in a fixed
// order), reached through g_pGameDataManager, deleted at shut-down (the
// destructor writes the option file first). Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelWString.h"
#include "common/Singleton.h"
#include "data/AccountData.h"
#include "data/ActionItemSetting.h"
#include "data/BonusTables.h"
#include "data/CharacterTables.h"
#include "data/ChatClubTables.h"
#include "data/DataTextOps.h"
#include "data/ExpressionTable.h"
#include "data/GameOptions.h"
#include "data/GoalkeeperAITable.h"
#include "data/GrowArray.h"
#include "data/GuildTables.h"
#include "data/ItemSetTable.h"
#include "data/ItemTable.h"
#include "data/MapTable.h"
#include "data/QuestList.h"
#include "data/QuestTables.h"
#include "data/StringHashIndex.h"

enum GameModeKind : int32_t {
  GAMEMODE_NONE = 0,
  GAMEMODE_MATCH = 1,
  GAMEMODE_PRACTICE = 2,
  GAMEMODE_MISSION = 3,
  GAMEMODE_QUEST = 4,
};

class CGameDataManager;
extern CGameDataManager* g_pGameDataManager;

class CGameDataManager : public CSingleton<CGameDataManager> {
 public:
  // Table files. "%s" stands for the localized data root; the others are
  // relative to the working directory.
  static constexpr const char* kExpressionFile = "Resource\\xml\\expression.xml";
  static constexpr const char* kDropRatioFile = "Resource/xml/ItemDropRatioTypes.xml";
  static constexpr const char* kAutoDropFile = "./Resource/xml/ItemAutoDropRatioTypes.xml";
  static constexpr const char* kItemInfoFile = "%s/Export/ItemInfo.xml";
  static constexpr const char* kItemPriceFile = "%s/Export/ItemPriceInfo.xml";
  static constexpr const char* kMapsFile = "%s/maps.xml";
  static constexpr const char* kBonusFile = "%s/Export/Bonus.xml";
  static constexpr const char* kLevelupFile = "%s/Export/Levelup_C.xml";
  static constexpr const char* kActionItemFile = "Resource/xml/Export/ActionItemSettingInfo.xml";
  static constexpr const char* kAchieveTipsFile = "%s/Export/AchieveTips.xml";
  static constexpr const char* kCharFile = "%s/Export/Char.xml";
  static constexpr const char* kSuperStarFile = "%s/Export/SuperStar.xml";
  static constexpr const char* kQuestListFile = "%s/QuestList.xml";
  static constexpr const char* kAIListFile = "%s/Export/AI_List.xml";
  static constexpr const char* kQuestFolder = "./Resource/xml/Quest/";
  static constexpr const char* kBonusStarPointFile = "./Resource/xml/BonusStarPoint.xml";
  static constexpr const char* kCreateClubFile = "./Resource/xml/CreateClubData.xml";
  static constexpr const char* kChatCmdFile = "%s/Export/ChatCmd.xml";
  static constexpr const char* kBonusSetGroupFile = "%s/Export/BonusSetGroup.xml";
  static constexpr const char* kDefaultCharacterFile = "./Resource/xml/DefaultCharacter.xml";
  static constexpr const char* kModelGroup = "Model";

  // Loads from the working directory, as the game does.
  CGameDataManager();
  // Loads with every relative path taken below `baseDir` (tests, tools).
  explicit CGameDataManager(const std::string& baseDir);
  ~CGameDataManager() override;
  CGameDataManager(const CGameDataManager&) = delete;
  CGameDataManager& operator=(const CGameDataManager&) = delete;

  // A table path as the loaders open it: "%s" replaced by the data root,
  // the whole below the base folder when one is set.
  std::string ResolvePath(const char* tablePath) const;
  const std::string& GetDataRoot() const { return m_strDataRoot; }

  // Loaders, in load order (each used once by the constructor).
  void LoadExpressions();
  void LoadItemDropRatioTypes();
  void LoadItemAutoDropRatioTypes();
  void LoadItemInfo();
  void LoadItemPriceInfo();
  void LoadMaps();
  void LoadBonus();
  void LoadLevelup();
  void LoadOptionFile();
  void LoadActionItemSettingInfo();
  void LoadAchieveTips();
  void LoadChars();
  void LoadDefaultLooks();
  void LoadSuperStars();
  bool LoadQuestList();
  bool LoadAIList();
  bool LoadQuestAIAttribute();
  bool LoadQuestAIAvatar();
  bool LoadQuestAIItem();
  bool LoadQuestPlayerAttribute();
  bool LoadQuestPlayerAvatar();
  bool LoadQuestPlayerItem();
  bool LoadQuestPlayerSkill();
  bool LoadQuestPlayerFunction();
  bool LoadQuestObjectives();
  bool LoadQuestAIEmblem();
  bool LoadAntiAI();
  void LoadBonusStarPoint();
  void LoadCreateClubData();
  void LoadGuildTables();
  void LoadChatCmd();
  void LoadBonusSetGroup();
  void LoadItemSets();

  // Options.
  bool SaveOptionFile();
  int32_t GetOption(int index) const { return m_Options.Get(index); }
  void SetOption(uint32_t index, uint32_t value);
  void ReplaceOptionBits(int index, int set, int mask);
  void ApplyDisplayMode();

  // Items.
  SItemRecord* GetItem(int32_t itemId) { return m_apItems.Get(itemId); }
  const SItemRecord* GetItem(int32_t itemId) const { return m_apItems.Get(itemId); }

  // Quest tables and checks.
  const SQuestAttribute* FindQuestAIAttribute(std::string key) const;
  const SQuestAvatar* FindQuestAIAvatar(std::string key) const;
  const SQuestItem* FindQuestAIItem(std::string key) const;
  const SQuestAttribute* FindQuestPlayerAttribute(std::string key) const;
  const SQuestAvatar* FindQuestPlayerAvatar(std::string key) const;
  const SQuestItem* FindQuestPlayerItem(std::string key) const;
  const SQuestSkill* FindQuestPlayerSkill(std::string key) const;
  const SQuestEmblem* FindQuestAIEmblem(std::string key) const;
  bool IsQuestActionAllowedByName(const std::string& functionKey, int action, bool notify) const;
  CQuestData* FindQuest(int32_t questIndex) { return m_mapQuestList.Find(questIndex); }
  const CQuestData* FindQuest(int32_t questIndex) const { return m_mapQuestList.Find(questIndex); }
  bool IsQuestActionAllowed(int32_t questIndex, int action, bool notify) const;
  const SQuestObjectives* GetQuestObjectives(int32_t questIndex) const;
  // `counters`: one value per objective (null: all 0); `results`, optional,
  // one byte per objective.
  bool CheckQuestObjectives(int32_t questIndex, const int32_t* counters, uint8_t* results) const;
  void ResetQuestStates() { m_mapQuestList.ResetStates(); }

  // Goalkeeper levels.
  void GetAntiAIRealVuge(int32_t index, int32_t level, SAntiAIParams* out) const;
  void GetAntiAIControl(int32_t index, int32_t level, SAntiAIParams* out) const;
  void GetAntiAIGoals(int32_t index, int32_t goalDifference, SAntiAIParams* out) const;

  // Avatar slots and the current character's emblem.
  void ResolveEquipSlots(const int32_t* itemIds, int32_t* outSlots) const;
  void ResolveOwnedEquipSlots(const int32_t* ownedIds, int32_t* outSlots) const;
  int32_t GetPlayerInfoValue(int32_t kind) const;

  // Text and rank helpers.
  static CTextArray SplitString(const char* text, char separator);
  // First output: the rank icon of the experience's level; the second
  // becomes 3 when the level is above 14 and is left alone otherwise.
  static void GetRankIconByExp(int64_t exp, int32_t out[2]);

  // The current character record, null when none is selected.
  SCharacterRecord* GetCurCharacter() { return m_Account.GetCurCharacter(); }
  const SCharacterRecord* GetCurCharacter() const { return m_Account.GetCurCharacter(); }

  // Members, in the order of the game's data layout.
  SAccountData m_Account;
  GameModeKind m_eGameModeKind = GAMEMODE_NONE;
  uint8_t m_bReplay = 0;
  uint8_t m_bSpecialMapGame = 0;  // the room's map id lies in 16 to 20
  uint8_t m_bCoopHintPending = 0;
  CItemTable m_apItems;  // item records by item id 0 to 99999
  GameOptions m_Options;
  ActionItemSettingMap m_mapActionItemSettings;
  ItemDropRatioTypeMap m_mapItemDropRatioTypes;
  ItemAutoDropTypeMap m_mapItemAutoDropTypes;
  std::map<int32_t, SBonusInfo> m_mapBonus;
  SLevelupTable m_Levelup;
  std::map<int32_t, SSuperStar> m_mapSuperStars;
  StringHashIndex m_ModelGroupRefs;
  StringHashIndex m_SchemeRefs;
  std::map<int32_t, SMapEntry> m_mapMaps;
  MapLists m_aMapLists;
  std::map<int32_t, SAchieveTip> m_mapAchieveTips;
  std::map<int32_t, SCharInfo> m_mapChars;
  // What the item shop dresses a figure of the other sex in.
  DefaultLooks m_aDefaultLooks{};
  CGrowArray<SExpression> m_Expressions{16};
  RenderOptionMap m_mapRenderOptions;
  CQuestList m_mapQuestList;
  std::map<std::string, SQuestAttribute> m_mapQuestAIAttribute;
  std::map<std::string, SQuestAvatar> m_mapQuestAIAvatar;
  std::map<std::string, SQuestItem> m_mapQuestAIItem;
  std::map<std::string, SQuestAttribute> m_mapQuestPlayerAttribute;
  std::map<std::string, SQuestAvatar> m_mapQuestPlayerAvatar;
  std::map<std::string, SQuestItem> m_mapQuestPlayerItem;
  std::map<std::string, SQuestSkill> m_mapQuestPlayerSkill;
  std::map<std::string, SQuestFunction> m_mapQuestPlayerFunction;
  std::map<std::string, SQuestObjectives> m_mapQuestObjectives;
  std::map<std::string, SQuestEmblem> m_mapQuestAIEmblem;
  std::map<int32_t, SAIListInfo> m_mapAIList;
  std::map<int32_t, SBonusStarPoint> m_mapBonusStarPoints;
  std::map<int32_t, BrelWString> m_mapBonusSetGroups;
  CGoalkeeperAITable m_mapAntiAI;
  std::map<int32_t, std::vector<int32_t>> m_mapClubCreateData;
  std::vector<SChatCmd> m_vecChatCmds;
  CGuildTables m_Guild;  // m_mapGuildDuty, m_mapGuildLevel, m_mapGuildPower, m_aGuildAvatar
  CItemSetTable m_ItemSets;  // m_mapItemSet, m_mapSetCombine

 private:
  void LoadAll();
  ItemFactsLookup ItemFacts() const;
  void ShowQuestActionNotice(int action, bool notify) const;

  std::string m_strBaseDir;
  std::string m_strDataRoot;
};
