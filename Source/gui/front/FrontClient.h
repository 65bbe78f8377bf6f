#pragma once
// What the achievement, level-up, status and player list screens need
// outside the GUI: the current character and the static tables of the data
// manager, and the requests they send through the game client. The
// program's implementation goes to both; tests install a recording one.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/BonusTables.h"
#include "data/CharacterTables.h"

struct SCharacterRecord;
struct SItemRecord;

// A relation of the friend list as the player list shows it.
struct SFriendRow {
  uint32_t id = 0;
  std::u16string name;
  bool isFriend = false;
  bool online = false;
  int8_t sex = 0;
  int32_t state = 0;  // whereabouts 0 lobby, 1 shop, 2 ground, 3 game
  uint32_t channel = 0;
  uint32_t games = 0, wins = 0, experience = 0;
};

class IFrontClient {
 public:
  virtual ~IFrontClient() = default;
  // Null when no character is selected.
  virtual SCharacterRecord* Character() = 0;
  virtual int32_t Coins() const = 0;
  virtual const std::map<int32_t, SAchieveTip>& AchieveTips() const = 0;
  virtual const SLevelupTable& Levelup() const = 0;
  virtual const std::map<int32_t, SSuperStar>& SuperStars() const = 0;
  virtual const SItemRecord* Item(int32_t itemId) const = 0;
  // The item-attribute table: false when the attribute id is not there.
  virtual bool ItemAttribute(int32_t attributeId, int32_t& kind, int32_t& value) const = 0;
  // Loads the item's image set; false when the item or its set is missing.
  virtual bool LoadItemIcon(int32_t itemId, std::string& imageSet) = 0;
  virtual int Level(int32_t experience) const = 0;
  virtual void ExpRange(int level, int32_t& low, int32_t& high) const = 0;
  virtual std::u16string ClubName(int32_t clubId) const = 0;
  virtual uint32_t ClubEmblem(int32_t clubId) const = 0;
  virtual uint16_t ChannelNumber() const = 0;
  virtual int LanguageCode() const = 0;
  // Replaces forbidden words in place; true when the text was clean.
  virtual bool FilterText(std::u16string& text) = 0;
  // The user's info file.
  virtual std::string ReadInfo(const std::string& section, const std::string& key, const std::string& fallback) = 0;
  virtual void WriteInfo(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void EnableRoomAutoReady() = 0;

  // The friend list's relations in its map order; 0 none, 1 friend, 2 blocked.
  virtual std::vector<SFriendRow> Relations() const = 0;
  virtual int Relation(uint32_t characterId) const = 0;
  virtual void RequestAddFriend(uint32_t characterId) = 0;
  virtual void RequestDelFriend(uint32_t characterId) = 0;
  virtual void RequestAddEnemy(uint32_t characterId) = 0;
  virtual void SetWhisperTarget(const std::u16string& name) = 0;
  virtual void OpenNewMailTo(const std::u16string& name, uint32_t characterId) = 0;

  virtual void SendLevelUp(int32_t characterId, uint16_t attribute) = 0;
  virtual void SendSelfComment(int32_t characterId, const std::u16string& comment) = 0;
  virtual void SendPlayerPage(uint8_t page) = 0;
  virtual void SendPlayerData(uint32_t key, uint32_t characterId) = 0;
  virtual void SendOnlinePlayerData(uint32_t characterId) = 0;
  virtual void SendRoomInvite(uint32_t target) = 0;
};

IFrontClient* FrontClient();
// Null puts the program's client back.
void SetFrontClient(IFrontClient* client);
