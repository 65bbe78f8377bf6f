#pragma once
// The game client's item, shop and money replies, applied to the account's
// copy of the inventory at once (inside the network poll) and then queued
// as deferred result events for the open screens. The game client hands
// each decoded reply here; the account block is the data manager's.
//
// Positions from the wire index the 20 equipped serials only when they lie
// in 0 to 19 (100 and more are bag places); item kinds index the 19 bags
// only in 0 to 18 (19 means no bag). A reply carrying anything else is
// refused with a log line and changes nothing.
#include <cstdint>
#include <functional>

#include "data/AccountData.h"
#include "net/client/DeferredEventSink.h"
#include "net/client/EquipSlotResolver.h"
#include "net/client/InventoryHandlersMessages.h"
#include "net/client/ScreenInterfaces.h"

class CGameDataManager;

// What the handlers reach. Null pointers stand for objects that do not
// exist (no GUI state yet, no chat panel).
struct SInventoryServices {
  SAccountData* account = nullptr;          // required
  const CGameDataManager* data = nullptr;   // the current character's emblem
  int32_t* pendingRequests = nullptr;       // the client's request bits
  IDeferredEventSink* events = nullptr;
  IGuiStateView* gui = nullptr;
  IChatPanelView* chat = nullptr;
  IItemRequestSender* sender = nullptr;
  std::function<double()> now;  // local time as an OLE date; the clock when unset
};

// Bits of the client's pending requests.
enum EPendingRequest : int32_t {
  PENDING_BUY = 0x1,
  PENDING_SELL = 0x2,
  PENDING_DROP = 0x4,
  PENDING_EQUIP = 0x8,
  PENDING_UNEQUIP = 0x10,
  PENDING_OPEN = 0x20,
  PENDING_MOVE = 0x40,
  PENDING_SPLIT = 0x80,
  PENDING_MERGE = 0x100,
  PENDING_FIX = 0x200,
  PENDING_USE = 0x400,
  PENDING_SET_SPLIT = 0x1000,
  PENDING_SET_COMBINE = 0x2000,
};

class CInventoryHandlers {
 public:
  static constexpr int kStackLimit = 99;
  static constexpr int32_t kStarsPerFullStar = 30000;
  static constexpr int kMoneyTextChars = 200;

  explicit CInventoryHandlers(const SInventoryServices& services);

  void OnMSG_VORA_DB2B2F2C_BUYITEM_OK(uint32_t character, int8_t currency, uint16_t b, uint16_t c, uint32_t balance,
                                      const SItemPayload& item);
  void OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(uint32_t character, uint32_t a, int32_t b);
  void OnMSG_VORA_DB2B2F2C_SELLITEM_OK(uint32_t character, uint32_t serial);
  void OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR(uint32_t character, uint32_t a, int32_t b);
  void OnMSG_VORA_DB2B2F2C_DROPITEM_OK(uint32_t character, uint32_t serial);
  void OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR(uint32_t character, uint32_t a, int32_t b);
  void OnMSG_VORA_S2C_EQUIP_OK(uint32_t character, uint16_t position, uint32_t serial);
  void OnMSG_VORA_S2C_EQUIP_ERROR(uint32_t character, uint16_t position, uint32_t serial);
  void OnMSG_VORA_S2C_UNLOAD_OK(uint32_t character, uint16_t newPosition, uint16_t oldPosition, uint32_t serial);
  void OnMSG_VORA_S2C_UNLOAD_ERROR(uint32_t character, uint16_t position);
  void OnMSG_VORA_S2C_OPENPACKAGE_OK(uint32_t character, uint32_t serial);
  void OnMSG_VORA_S2C_OPENPACKAGE_ERROR(uint32_t character, uint32_t serial);
  void OnMSG_VORA_S2C_MOVEITEM_UPDATE(uint32_t character, uint16_t positionA, uint32_t serialA, uint16_t positionB,
                                      uint32_t serialB);
  void OnMSG_VORA_S2C_MOVEITEM_ERROR(uint32_t character, uint16_t position, int16_t serial);
  void OnMSG_VORA_S2C_SEPARATE_ITEM_OK(uint32_t character, uint32_t source, uint16_t remaining,
                                       const SItemPayload& item);
  void OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(uint32_t character, uint32_t serial, uint16_t count, uint16_t value);
  void OnMSG_VORA_S2C_STACKUP_ITEM_OK(uint32_t character, uint32_t source, uint16_t sourceCount, uint32_t target,
                                      uint16_t targetCount);
  void OnMSG_VORA_S2C_STACKUP_ITEM_ERROR(uint32_t character, uint32_t a, int32_t b);
  void OnMSG_VORA_DB2B2F2C_FIXITEM_OK(uint32_t character, uint32_t serial, uint8_t currency, uint16_t value,
                                      uint16_t price, uint32_t value2, double date);
  void OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR(uint32_t character, uint32_t a, int32_t b);
  void OnMSG_VORA_S2X_ITEM_TIMEOUT(uint32_t character, uint32_t serial, uint32_t value);
  void OnMSG_VORA_S2C_USEITEM_OK(uint32_t a, uint32_t b);
  void OnMSG_VORA_S2C_USEITEM_ERROR(uint32_t a, uint32_t b, uint16_t c);
  void OnMSG_VORA_S2C_USEITEM_TOCHAR_OK(uint32_t a, uint32_t b, uint32_t c);
  void OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(uint32_t a, uint32_t b, uint32_t c, uint16_t d);
  void OnMSG_VORA_S2C_LEVELUP_OK(uint32_t a, int16_t b, uint16_t c);
  void OnMSG_VORA_S2C_LEVELUP_ERROR(uint32_t a, int16_t b);
  void OnMSG_VORA_DB2B2F2C_RECVITEM_OK(uint32_t mail, const SItemPayload& item);
  void OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(const SSeparateSetItemOK& m);
  void OnMSG_VORA_S2C_COMBINE_SETITEM_OK(const SCombineSetItemOK& m);
  void OnCharacterItemListBegin(uint32_t character);
  void OnCharacterItem(uint32_t character, const SItemPayload& item);
  void OnCharacterItemListEnd(uint32_t character);
  void OnMSG_BREL_B2F2C_SHOPLIST(const std::vector<uint16_t>& shops);
  void OnShopInfo(const SShopRecord& shop);
  void OnMSG_VORA_S2S_STARPOINT_UPDATE(uint32_t character, int32_t change);
  void OnMSG_VORA_STSC_COMMON_ERROR(uint32_t code);
  void OnMSG_VORA_S2C_MONEY(int32_t amount);
  void OnMSG_VORA_S2C_SELF_BALANCE(uint32_t a, uint32_t b, uint32_t c);

  // The account record whose character id is `id`, null when none is.
  SCharacterRecord* FindCharacter(uint32_t id) const;
  // An owned item of the record, null when missing or of kind 19.
  static SInventoryItem* FindBagItem(SCharacterRecord& record, uint32_t serial);
  // Adds an item: the item map keeps an existing serial, the position map
  // of its kind an existing position; kind 19 gets no position entry.
  static void AddItem(SCharacterRecord& record, const SInventoryItem& item);
  // Removes an item's position entry and then the item.
  static void RemoveItem(SCharacterRecord& record, uint32_t serial);
  // A position from the wire: an equipment position 0 to 19 or a bag
  // place from 100.
  static bool IsAcceptedPosition(int position);

 private:
  // Resolves an equip on the record the reply names.
  class CRecordResolver : public EquipSlotResolver {
   public:
    SCharacterRecord* m_pRecord = nullptr;
    SInventoryItem* GetItem(uint32_t serial) override;
    void ReportError(int32_t, int32_t, int32_t, uint32_t, int32_t, uint32_t) override {}
    void OnItemChanged(uint32_t) override {}
  };

  void ClearPending(int32_t bits);
  SCharacterRecord* CheckCharacter(uint32_t id, const char* from) const;
  bool CheckPosition(uint32_t character, int position, const char* from) const;
  bool CheckItemKind(uint32_t character, const ItemBlockBytes& block, const char* from) const;
  void Push(const CDeferredEventText& text, std::unique_ptr<ItemBlockBytes> record = nullptr);
  IGuiStateView* ActiveGui() const;
  double Now() const;
  static SInventoryItem MakeItem(const SItemPayload& p);

  SInventoryServices m_s;
  CRecordResolver m_resolver;
};
