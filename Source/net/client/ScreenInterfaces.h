#pragma once
// What the item, shop and money handlers of the game client call on the GUI
// state and its screens. The screens implement these; until a screen is
// built the program's GUI view (system/GameClientScreens.h) hands out none.
// Pointers handed out are null when the object does not exist.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/client/MOGClientSample.h"  // SShopRecord
#include "net/transport/NetBodyReader.h"

// The GUI state's screen slots the network handlers look at.
enum EGuiStageSlot : int {
  GUISLOT_CHARACTER = 1,
  GUISLOT_ROOM = 4,
  GUISLOT_CLOTH = 5,
  GUISLOT_EMBLEM = 6,
  GUISLOT_COMMONSHOP = 7,
  GUISLOT_LOTTERY = 8,
  GUISLOT_ACTIONCOACH = 9,
  GUISLOT_ITEMSTORE = 10,
  GUISLOT_BACKPACK = 11,
  GUISLOT_PLAYERLIST = 14,
  GUISLOT_FRIENDLIST = 15,
  GUISLOT_MENU = 16,
  GUISLOT_CLUB = 20,
  GUISLOT_MAILBOX = 26,
};

// The GUI state's wait bits.
constexpr int kGuiWaitBuy = 1;
constexpr int kGuiWaitItem = 2;

using ItemBlockBytes = std::array<uint8_t, 144>;

class IStageCharacterEvents {
 public:
  virtual ~IStageCharacterEvents() = default;
  virtual void OnGameAddCharItemObjectEnd(uint32_t characterId) = 0;
};

class IStageCommonShopEvents {
 public:
  virtual ~IStageCommonShopEvents() = default;
  virtual void OnShopInfo(const SShopRecord& shop) = 0;
  virtual void OnMSG_StarPointUpdate() = 0;
};

class IStageItemStoreEvents {
 public:
  virtual ~IStageItemStoreEvents() = default;
  virtual void OnShopList(const SShopRecord& shop) = 0;
};

class IStageActionCoachEvents {
 public:
  virtual ~IStageActionCoachEvents() = default;
  virtual void OnShopInfo(const SShopRecord& shop) = 0;
};

// The use-item replies, as the backpack and the room screen take them.
class IUseItemEvents {
 public:
  virtual ~IUseItemEvents() = default;
  virtual void OnMSG_UseItemOK(uint32_t a, uint32_t b) = 0;
  virtual void OnMSG_UseItemToCharOK(uint32_t a, uint32_t b, uint32_t c) = 0;
  virtual void OnMSG_UseItemToCharError(uint32_t a, uint32_t b, uint32_t c, uint16_t d) = 0;
};

class IStageBackpackEvents : public IUseItemEvents {
 public:
  // The answer to a character-id lookup by name (an item used on another
  // player).
  virtual void OnMSG_GetCharId(const char16_t* name, uint32_t a, uint32_t b) = 0;
};

class IStageRoomEvents : public IUseItemEvents {};

class IStageClothEvents {
 public:
  virtual ~IStageClothEvents() = default;
  // The set's serial, the part count and the 152-byte part entries.
  virtual void OnMSG_SeparateSetItemOK(uint32_t setSerial, uint16_t partCount, CNetBytes entries) = 0;
  // The new set's block, the twelve part serials and its attribute values.
  virtual void OnMSG_CombineSetItemOK(const uint8_t* block, const uint32_t* serials, const uint16_t* values,
                                      size_t valueCount) = 0;
};

class IStageMenuEvents {
 public:
  virtual ~IStageMenuEvents() = default;
  virtual void OnMSG_SelfBalance(uint32_t a, uint32_t b, uint32_t c) = 0;
};

class IStageMailboxEvents;
class IStageFriendListEvents;
class IStagePlayerListEvents;
class IStageClubEvents;

// The GUI state as the network handlers see it.
class IGuiStateView {
 public:
  virtual ~IGuiStateView() = default;
  // Set while the GUI state is the running engine state.
  virtual bool IsActive() const = 0;
  virtual bool IsStageOpen(int slot) const = 0;
  virtual int CurrentStage() const = 0;
  virtual void ClearWaitBits(int bits) = 0;
  // A string-table text in the message font.
  virtual void ShowMessageW(int stringId) = 0;
  virtual void ShowAttributeMessage(uint32_t itemId, int valueCount, int first, int second) = 0;

  virtual IStageCharacterEvents* Character() = 0;
  virtual IStageCommonShopEvents* CommonShop() = 0;
  virtual IStageItemStoreEvents* ItemStore() = 0;
  virtual IStageActionCoachEvents* ActionCoach() = 0;
  virtual IStageBackpackEvents* Backpack() = 0;
  virtual IStageRoomEvents* Room() = 0;
  virtual IStageClothEvents* Cloth() = 0;
  virtual IStageMenuEvents* Menu() = 0;
  virtual IStageMailboxEvents* Mailbox() = 0;
  virtual IStageFriendListEvents* FriendList() = 0;
  virtual IStagePlayerListEvents* PlayerList() = 0;
  virtual IStageClubEvents* Club() = 0;
};

// The chat panel of the global panels.
class IChatPanelView {
 public:
  virtual ~IChatPanelView() = default;
  // One line: sender id, sender name, text, length value, line kind, and
  // the extra value the panel filters lobby and club lines by.
  virtual void AddMessage(uint32_t senderId, const char16_t* name, const char16_t* text, int lengthValue,
                          int lineKind, int extra) = 0;
  virtual void OnMSG_MsgNameError(const char16_t* name) = 0;
};

// The requests the item handlers send themselves.
class IItemRequestSender {
 public:
  virtual ~IItemRequestSender() = default;
  virtual void SendStackUpItem(uint32_t serial, uint32_t targetSerial) = 0;
  virtual void SendGetShopInfo(uint16_t shopId) = 0;
};
