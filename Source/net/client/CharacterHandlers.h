#pragma once
// The character, player-list, mission and quest handlers of the game
// client: they pass the character-selection and player-list replies to
// their screens, mark the arrivals the game modes and the login screen wait
// for, store the manner value in the account's character records, route
// mission results to the running mission mode or the room list, refresh
// the quest data when a paid quest ends, and ask for the account data once
// the level table has arrived. The client's handler operations decode the
// message and call these.
#include <cstdint>

#include "data/AccountData.h"
#include "net/client/GameClientFlags.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/MOGClientSample.h"
#include "net/transport/NetBodyReader.h"

// The requests these handlers send.
class ICharacterRequests {
 public:
  virtual ~ICharacterRequests() = default;
  virtual void SendGetQuestRecord(uint32_t character) = 0;
  virtual void SendAccountDataRequest() = 0;  // 0x3014
};

// The requests through the game-level client.
class CSampleCharacterRequests : public ICharacterRequests {
 public:
  explicit CSampleCharacterRequests(MOGClientSample& client) : m_client(client) {}
  void SendGetQuestRecord(uint32_t character) override { m_client.SendGetQuestRecord(character); }
  void SendAccountDataRequest() override { m_client.SendMsg3014(); }

 private:
  MOGClientSample& m_client;
};

class CCharacterHandlers {
 public:
  // The manner value's offset in a character data block.
  static constexpr size_t kMannerOffset = 192;

  struct Services {
    SGameClientFlags* flags = nullptr;
    SAccountData* account = nullptr;
    ICharacterScreens* screens = nullptr;  // null before the GUI system exists
    IGameClientWorld* world = nullptr;
    ICharacterRequests* requests = nullptr;
  };

  explicit CCharacterHandlers(const Services& s) : m_s(s) {}
  void SetScreens(ICharacterScreens* screens) { m_s.screens = screens; }

  // Character selection.
  void OnCreateCharacterOK(uint32_t value);
  void OnDeleteCharacterOK(uint32_t value);
  void OnSelectCharacterOK(uint32_t value);
  void OnCreateCharacterError(int8_t code);
  void OnDeleteCharacterError(uint32_t a, int8_t b);
  void OnSelectCharacterError(uint32_t a, int8_t b);
  void OnAccountData(CNetBytes record, uint32_t value);
  void OnCharacterData(uint32_t a, uint16_t b, CNetBytes data, uint32_t c);
  void OnCheckNewNameResult(const char16_t* name, uint8_t result);

  // Player list.
  void OnPlayerPage(uint16_t a, uint8_t b, uint8_t c, uint8_t d, CNetBytes entries);
  void OnPlayerData(uint8_t a, uint32_t b, CNetBytes data);

  // Missions, quests, experience.
  void OnQuestRecord(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint16_t count, CNetBytes records);
  void OnMissionRecord(uint32_t value, uint16_t count, CNetBytes records);
  void OnMissionResult(uint32_t value, uint16_t count, CNetBytes entries);
  void OnExpUpdate(uint32_t a, uint32_t b, uint32_t c);
  void OnQuestPayEnd(uint32_t character, uint32_t quest, uint8_t unused);

  // Stores the value in every character record of the account that has
  // this character id.
  void OnMannerUpdate(uint32_t character, uint32_t value);
  void OnLevelTableLoaded(uint16_t count);

 private:
  IStageCharacterView* Character() const { return m_s.screens ? m_s.screens->Character() : nullptr; }
  IStagePlayerListView* PlayerList() const { return m_s.screens ? m_s.screens->PlayerList() : nullptr; }

  Services m_s;
};
