// The item, shop and money replies of the game client, from payload bytes
// through the registered receive callbacks into the account, the screens
// and the deferred events.
#include "net/client/InventoryHandlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameClientBaseAccess.h"
#include "InventoryTestSupport.h"
#include "net/client/ItemBlock.h"
#include "Source/net/client/ScreenInterfacesRecording.h"

using invtest::Block;
using invtest::CTestGameClient;
using invtest::Deliver;
using invtest::EmbeddedData;
using invtest::LogCapture;
using invtest::Payload;

namespace {

constexpr double kClock = 45000.25;

// The data manager's account with two characters (ids 7 and 8) and the
// game client over recording screens; the item handlers' own requests are
// recorded among the screen calls.
struct Fx {
  // The account belongs to the shared data manager and outlives a single Fx, so the constructor
  // overwrites it first. Without that reset, items and money left by one case would leak into the
  // next.
  Fx() : mgr(EmbeddedData::Get()), acc(mgr.m_Account), pending(client.m_nPendingRequests) {
    acc = SAccountData();
    acc.m_Record.SetCharacterId(0, 7);
    acc.m_Record.SetCharacterId(1, 8);
    // Slot 2 stays empty with id -1, the same 32 bits as 0xFFFFFFFF in a payload. The case that
    // buys for that id depends on this.
    acc.m_Record.SetCharacterId(2, -1);
    acc.m_Record.SetCoins(1000);
    acc.m_iCurCharacter = 0;
    // The character id is also kept as the first four little-endian bytes of each character's
    // data, so it has to agree with the id in the account record.
    yb::StoreLE<int32_t>(acc.m_aCharacters[0].m_aData, 7);
    yb::StoreLE<int32_t>(acc.m_aCharacters[1].m_aData, 8);
    // The block is a view over the character's bytes, so these setters write straight into the
    // account. 59000 points with one empty star puts the character 999 points short of 59999,
    // which the star cases build on.
    CCharacterBlock c(acc.m_aCharacters[0].m_aData);
    c.SetStarPoints(59000);
    c.SetEmptyStars(1);
    c.SetFullStars(4);
    // Character 7: two jerseys (one worn), a tracksuit, worn shorts, drink
    // stacks (one in carry position 17), an emblem, a keeper net with attributes, a costume with
    // sub-kind 100 and a set.
    Own(0, Block(100, 1201, 2), {}, true);
    // Block takes serial, item id, position, then optionally count, attribute count and sub-kind.
    // The attribute count of 2 has to match the two values handed to Own.
    Own(0, Block(101, 1202, 103, 1, 2), {4, 6});
    Own(0, Block(102, 1701, 104));
    Own(0, Block(103, 1301, 3), {}, true);
    Own(0, Block(110, 6001, 17, 5), {}, true);
    // 98 and 99 are chosen around a full stack: this one has room for one more piece, while 112
    // has none, so a merge must pass 112 by.
    Own(0, Block(111, 6001, 100, 98));
    Own(0, Block(112, 6001, 101, 99));
    Own(0, Block(113, 6002, 102, 1));
    Own(0, Block(114, 6001, 103, 3));
    Own(0, Block(120, 2101, 100));
    Own(0, Block(130, 6004, 104, 1, 2), {4, 6});
    Own(0, Block(131, 1201, 105, 1, 1, 100), {9});
    Own(0, Block(140, 1901, 106));
    Own(1, Block(200, 1202, 100));
    // The low fourteen request bits start set, so a case can see a reply clear its own bit, and
    // the use-on-a-player case can see that all of them stay untouched.
    pending = 0x3FFF;
    client.SetAccountData(&acc, &mgr, &mgr.m_Guild);
    client.SetGuiStateView(&screens);
    client.SetChatPanel(&screens);
    client.SetEventSink(&events);
    // A fixed clock makes the date written when a package is opened exact and repeatable.
    CGameClientBaseTestAccess::SetItemClock(client, [] { return kClock; });
    // Requests the handlers send go into the same list as the screen calls, so one expected list
    // covers both, including their order.
    client.requestLog = &screens.m_calls;
  }

  // Places an item directly in a character's record without going through a handler. Kind and
  // position are read from the block itself, so the bag entry, the equipped table and the
  // inventory agree on where the item is. A second item given the same kind and position takes
  // over the bag entry.
  void Own(int slot, const ItemBlockBytes& b, std::vector<uint16_t> values = {}, bool worn = false) {
    SCharacterRecord& r = acc.m_aCharacters[slot];
    SInventoryItem item(b.data(), values.data(), values.size());
    CItemBlock v(item.m_aBlock);
    r.m_aContainers[0][v.Kind()][v.Position()] = v.Serial();
    if (worn) CCharacterBlock(r.m_aData).SetEquipped(v.Position(), v.Serial());
    // The item is copied into the inventory under its serial, the same number the bag entry holds.
    // Handlers and checks go from position to serial to item through this key.
    r.m_mapInventory[v.Serial()] = item;
  }
  SCharacterRecord& R(int slot = 0) { return acc.m_aCharacters[slot]; }
  bool Has(uint32_t serial, int slot = 0) { return R(slot).m_mapInventory.count(serial) != 0; }
  // Returns a view over the stored bytes, not a copy. at() throws for a serial that is not owned,
  // so cases test Has first or rely on an item the fixture placed.
  CItemBlock Item(uint32_t serial, int slot = 0) { return CItemBlock(R(slot).m_mapInventory.at(serial).m_aBlock); }
  const std::set<uint16_t>& Attrs(uint32_t serial) { return R().m_mapInventory.at(serial).m_setAttributes; }
  CharacterSlotMap& Map(int kind, int slot = 0) { return R(slot).m_aContainers[0][kind]; }
  // Looks the position up with find, because operator[] would insert an entry and change the map
  // under test. The result 0 stands for an empty place, so no test item uses serial 0.
  uint32_t At(int kind, int pos, int slot = 0) {
    auto it = Map(kind, slot).find(pos);
    return it == Map(kind, slot).end() ? 0 : it->second;
  }
  uint32_t Eq(int i, int slot = 0) { return CCharacterBlock(R(slot).m_aData).Equipped(i); }
  CCharacterBlock Money() { return CCharacterBlock(R().m_aData); }

  CGameDataManager& mgr;
  SAccountData& acc;
  CRecordingScreens screens;
  CRecordingDeferredEvents events;
  CTestGameClient client;
  // A reference into client, so it is declared after it: members are initialised in declaration
  // order. For the same reason mgr comes before acc.
  int32_t& pending;
};

// One reply and what it must cause. before and after may be null. calls and events are compared
// whole, so an empty list demands that nothing was called or queued, while a null logged skips the
// log check.
struct Case {
  const char* name;
  std::function<void(Fx&)> before;
  uint16_t id;
  Payload payload;
  std::function<void(Fx&)> after;
  std::vector<std::string> calls;
  std::vector<std::string> events;
  const char* logged = nullptr;
};

// Buying reply: character at 4, currency at 8, balance at 12, the 144-byte item block from 16 to
// 160, then two attribute values of two bytes each, 164 bytes in all. Like the other builders it
// leaves the first four bytes unset. A kindOverride of 0 keeps the kind that goes with item 1202.
Payload Buy(uint32_t character, uint32_t serial, uint8_t kindOverride = 0) {
  ItemBlockBytes b = Block(serial, 1202, 107, 1, 2);
  CItemBlock(b.data()).SetRenewValue(30);
  if (kindOverride) CItemBlock(b.data()).Set<uint8_t>(CItemBlock::kKind, kindOverride);
  return Payload().At<uint32_t>(4, character).At<int8_t>(8, 1).At<uint16_t>(10, 5).At<uint32_t>(12, 900)
      .Bytes(16, b.data(), b.size()).At<uint16_t>(160, 3).At<uint16_t>(162, 9);
}
// Many replies are just consecutive 32-bit fields from offset 4. Three and several cases extend
// this with further fields from offset 12.
Payload Two(uint32_t a, uint32_t b) { return Payload().At<uint32_t>(4, a).At<uint32_t>(8, b); }
Payload Three(uint32_t a, uint32_t b, uint32_t c) { return Two(a, b).At<uint32_t>(12, c); }
// The serial precedes the position in the payload, the reverse of the argument order here, which
// follows the event text.
Payload Equip(uint32_t ch, uint16_t pos, uint32_t serial) {
  return Payload().At<uint32_t>(4, ch).At<uint32_t>(8, serial).At<uint16_t>(12, pos).At<uint16_t>(14, 0);
}
// n is the bag position the item goes to and o the worn position it leaves. Swapping them would
// describe the opposite move.
Payload Unload(uint32_t ch, uint16_t n, uint16_t o, uint32_t serial) {
  return Payload().At<uint32_t>(4, ch).At<uint32_t>(8, serial).At<uint16_t>(12, n).At<uint16_t>(14, o);
}
// Each position is paired with the serial it holds after the move, with 0 for none. In the payload
// both serials come first, at 8 and 12, and both positions after them, at 16 and 18.
Payload Move(uint32_t ch, uint16_t a, uint32_t sa, uint16_t b, uint32_t sb) {
  return Payload().At<uint32_t>(4, ch).At<uint32_t>(8, sa).At<uint32_t>(12, sb).At<uint16_t>(16, a).At<uint16_t>(18, b);
}
// cs and ct are the counts the two stacks have afterwards, not the number of pieces moved. Moving
// one piece from 114 with 3 to 111 with 98 is therefore sent as 2 and 99.
Payload Merge(uint32_t ch, uint32_t s, uint16_t cs, uint32_t t, uint16_t ct) {
  return Payload().At<uint32_t>(4, ch).At<uint32_t>(8, s).At<uint16_t>(12, cs).At<uint32_t>(16, t).At<uint16_t>(20, ct);
}
// Always renews item 101 of character 7. Currency 0 charges star points, 1 full stars and 2 coins.
// The 30 is the new renew value and the double at 24 the new date.
Payload Fix(uint8_t currency, uint16_t price) {
  return Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 101).At<uint16_t>(12, price).At<uint32_t>(16, 77)
      .At<uint16_t>(20, 30).At<uint8_t>(22, currency).At<double>(24, 45100.5);
}
// The change is signed, so the same reply can add or take star points.
Payload Stars(uint32_t ch, int32_t change) { return Payload().At<uint32_t>(4, ch).At<int32_t>(8, change); }
// Two parts replace set 140. Each entry takes 152 bytes: a 144-byte block, two attribute values
// and four bytes of padding, so the second block starts at 16 + 152 = 168 and the payload ends at
// 320. The two entries together are the 304 bytes the screen receives.
Payload SetSplit() {
  // The second part has an attribute count of 0 although values follow it in the payload, which
  // shows that the count in the block decides how many are taken.
  ItemBlockBytes a = Block(601, 1201, 107, 1, 1), b = Block(602, 1301, 101, 1, 0);
  return Payload().At<uint16_t>(4, 2).At<uint32_t>(8, 140)
      .Bytes(16, a.data(), 144).At<uint16_t>(160, 7).At<uint16_t>(162, 0)
      .Bytes(168, b.data(), 144).At<uint16_t>(312, 5).At<uint16_t>(314, 5).Size(320);
}
// The serials of the two parts come first and the new set's block only at offset 56. Its attribute
// count is 1, so a single value follows at 200.
Payload SetCombine(uint32_t first, uint32_t second) {
  ItemBlockBytes set = Block(610, 1902, 110, 1, 1);
  return Payload().At<uint32_t>(4, first).At<uint32_t>(8, second).Size(56).Bytes(56, set.data(), 144)
      .At<uint16_t>(200, 2);
}
// Items are packed with no padding: each block is followed by as many two-byte values as its
// attribute count says. The first has one value at 160, so the second block starts at 162, and
// with no attributes it ends the payload at 306.
Payload ItemList() {
  ItemBlockBytes a = Block(700, 1201, 2, 1, 1), b = Block(701, 6001, 100, 4);
  return Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 2).At<uint32_t>(12, 1).Bytes(16, a.data(), 144)
      .At<uint16_t>(160, 5).Bytes(162, b.data(), 144);
}

// Replaces the set of open screens, so a case lists every screen it wants to be found.
void OpenStages(Fx& f, std::initializer_list<int> slots) { f.screens.m_openStages = slots; }

TEST(InventoryHandlersTest, RepliesAgainstTheAccount) {
  const Case cases[] = {
      // Buying and gifts.
      {"buy adds the item", nullptr, 0x8003, Buy(7, 500),
       [](Fx& f) {
         // A failed ASSERT leaves only this lambda, so the loop still compares calls and events.
         // It also keeps Attrs below from throwing on a missing item.
         ASSERT_TRUE(f.Has(500));
         EXPECT_EQ(f.At(2, 107), 500u);
         EXPECT_EQ(f.Attrs(500), (std::set<uint16_t>{3, 9}));
         EXPECT_EQ(f.pending & PENDING_BUY, 0);
       },
       {}, {"0@7@1@30@5@900@3@9@rec"}, "Buy item success!ItemID:1202; currency 1, balance 900"},
      {"buy for the second character updates its record", nullptr, 0x8003, Buy(8, 500),
       [](Fx& f) {
         // The buyer is found by the id in the reply, not by the current character: id 8 sits in
         // slot 1 while slot 0 is current.
         EXPECT_FALSE(f.Has(500));
         EXPECT_TRUE(f.Has(500, 1));
         EXPECT_EQ(f.At(2, 107, 1), 500u);
       },
       {}, {"0@8@1@30@5@900@3@9@rec"}},
      {"buy for a character of no account changes nothing", nullptr, 0x8003, Buy(99, 500),
       [](Fx& f) {
         EXPECT_FALSE(f.Has(500));
         // The request counts as answered even though the character is unknown. Otherwise the
         // client would go on waiting for a purchase that has already had its reply.
         EXPECT_EQ(f.pending & PENDING_BUY, 0);
       },
       {}, {}, "No character in this account, from OnGameBuyItemOK.CharID is 99"},
      {"buy for the -1 of an empty slot changes nothing", nullptr, 0x8003, Buy(0xFFFFFFFF, 500),
       [](Fx& f) {
         // 0xFFFFFFFF equals the -1 stored in slot 2, so a plain comparison of ids would match the
         // empty slot. All three slots are checked for that reason.
         for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(f.Has(500, slot));
       },
       {}, {}, "No character in this account"},
      {"buy of an item kind outside the bags is refused", nullptr, 0x8003, Buy(7, 500, 25),
       [](Fx& f) { EXPECT_FALSE(f.Has(500)); }, {}, {}, "Item kind 25 refused"},
      {"buy error", nullptr, 0x8006, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 1202).At<int16_t>(12, -1),
       [](Fx& f) { EXPECT_EQ(f.pending & PENDING_BUY, 0); }, {}, {"1@7@1202@4294967295"}},
      {"a gift arrives by mail", nullptr, 0x803e,
       [] {
         // The gift reply has no character field: a 32-bit number at 4, then the block from 8 to
         // 152. The item goes to the current character in slot 0.
         ItemBlockBytes b = Block(501, 8504, 100, 3);
         return Payload().At<uint32_t>(4, 55).Bytes(8, b.data(), 144).Size(152);
       }(),
       [](Fx& f) {
         ASSERT_TRUE(f.Has(501));
         EXPECT_EQ(f.At(17, 100), 501u);
       },
       {"CStageMailbox::RecvItem(55,<144 bytes>,0)"}, {}},
      {"sell keeps the item", nullptr, 0x8004, Two(7, 101), [](Fx& f) { EXPECT_TRUE(f.Has(101)); }, {}, {"4@7@101"}},
      // Dropping.
      {"drop removes the item", nullptr, 0x8005, Two(7, 101),
       [](Fx& f) {
         // The item has to leave both the inventory and its bag place, since a leftover entry
         // would point to a serial that no longer exists.
         EXPECT_FALSE(f.Has(101));
         EXPECT_EQ(f.At(2, 103), 0u);
       },
       {}, {"6@7@101"}},
      {"drop of an item not owned", nullptr, 0x8005, Two(7, 999), nullptr, {}, {},
       "No this object in selected character, from OnGameDropItemOK"},
      {"drop error", nullptr, 0x8008, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 3).At<int16_t>(12, 4), nullptr, {},
       {"7@7@3@4"}},
      // Wearing.
      {"wear swaps with the worn jersey", nullptr, 0x800c, Equip(7, 2, 101),
       [](Fx& f) {
         // The two items trade places: 101 goes from 103 to position 2, and the worn 100 gets the
         // 103 that this frees. The bag entry, the item's own position and the equipped table must
         // all follow.
         EXPECT_EQ(f.Item(101).Position(), 2);
         EXPECT_EQ(f.Item(100).Position(), 103);
         EXPECT_EQ(f.At(2, 103), 100u);
         EXPECT_EQ(f.Eq(2), 101u);
         EXPECT_EQ(f.pending & PENDING_EQUIP, 0);
       },
       {}, {"8@7@2@101"}},
      {"wear a tracksuit: the shorts it covers go back to their bag", nullptr, 0x800c, Equip(7, 2, 102),
       [](Fx& f) {
         // One serial fills two equipped positions, 2 and 3. The jersey takes the tracksuit's old
         // place 104, but the shorts belong to bag 3, where only the worn position is in use, so
         // they go to its first bag place, 100.
         EXPECT_EQ(f.Eq(2), 102u);
         EXPECT_EQ(f.Eq(3), 102u);
         EXPECT_EQ(f.Item(103).Position(), 100);
         EXPECT_EQ(f.At(3, 100), 103u);
         EXPECT_EQ(f.Item(100).Position(), 104);
       },
       {}, {"8@7@2@102"}},
      {"wear an emblem: the worn-emblem value follows", nullptr, 0x800c, Equip(7, 12, 120),
       [](Fx& f) {
         EXPECT_EQ(f.Eq(12), 120u);
         // This value holds the item id of the worn emblem, 2101, not its serial 120.
         EXPECT_EQ(f.R().m_aValues[1], 2101);
       },
       {}, {"8@7@12@120"}},
      {"wear a drink stack: the replaced stack is merged into each bag stack with room",
       [](Fx& f) { f.Own(0, Block(115, 6001, 104, 1)); }, 0x800c, Equip(7, 17, 114),
       [](Fx& f) {
         // Stack 110 takes place 103, which 114 left. It is then offered to the stacks of item
         // 6001 with room: 111 with 98 pieces and 115 with 1. Stack 112 is full at 99 and 113 is
         // another item, so neither gets a request.
         EXPECT_EQ(f.Item(110).Position(), 103);
         EXPECT_EQ(f.Eq(17), 114u);
         EXPECT_EQ(f.pending & PENDING_MERGE, PENDING_MERGE);
         EXPECT_EQ(f.pending & PENDING_EQUIP, 0);
       },
       {"MOGClientSample::SendStackUpItem(110,111)", "MOGClientSample::SendStackUpItem(110,115)"}, {"8@7@17@114"}},
      {"wear at a position past the equipped table is refused", nullptr, 0x800c, Equip(7, 50, 101),
       [](Fx& f) { EXPECT_EQ(f.Item(101).Position(), 103); }, {}, {}, "Position 50 refused"},
      {"wear for the second character looks its items up in its own record", nullptr, 0x800c, Equip(8, 2, 200),
       [](Fx& f) {
         // Both characters have something at position 2 or 100 of bag 2, so a lookup in the wrong
         // record would show here: slot 0 must still wear jersey 100.
         EXPECT_EQ(f.Item(200, 1).Position(), 2);
         EXPECT_EQ(f.Eq(2, 1), 200u);
         EXPECT_EQ(f.Eq(2), 100u);
       },
       {}, {"8@8@2@200"}},
      {"wear error", nullptr, 0x800f, Equip(7, 2, 101), nullptr, {}, {"9@7@2@101"}},
      // Taking off.
      {"take off a jersey", nullptr, 0x800d, Unload(7, 105 + 3, 2, 100),
       [](Fx& f) {
         // Only position 2 is cleared. The shorts at 3 have another serial and must stay on.
         EXPECT_EQ(f.Eq(2), 0u);
         EXPECT_EQ(f.Eq(3), 103u);
         EXPECT_EQ(f.At(2, 2), 0u);
         EXPECT_EQ(f.At(2, 108), 100u);
         EXPECT_EQ(f.Item(100).Position(), 108);
       },
       {}, {"10@7@108@2@100"}, "OnGameUnloadOK 108<->2"},
      {"take off a tracksuit covering positions 2 and 3",
       [](Fx& f) {
         // Clears the tracksuit's old bag place and the jersey's worn one, so that serial 102 is
         // listed once, at position 2.
         f.Map(2).erase(2);
         f.Map(2).erase(104);
         f.Own(0, Block(102, 1701, 2), {}, true);
         // Own enters the serial at the item's own position only, so the second position a
         // tracksuit covers is filled by hand.
         CCharacterBlock(f.R().m_aData).SetEquipped(3, 102);
       },
       0x800d, Unload(7, 109, 2, 102),
       [](Fx& f) {
         // Every equipped position holding the serial has to be emptied. The reply names only
         // position 2, and a leftover at 3 would show an item that is back in the bag.
         EXPECT_EQ(f.Eq(2), 0u);
         EXPECT_EQ(f.Eq(3), 0u);
         EXPECT_EQ(f.At(2, 109), 102u);
       },
       {}, {"10@7@109@2@102"}},
      {"take off error", nullptr, 0x8010, Payload().At<uint32_t>(4, 7).At<uint16_t>(8, 3).At<uint16_t>(10, 0), nullptr,
       {}, {"11@7@3"}},
      // Using.
      {"use reaches the backpack first", [](Fx& f) { OpenStages(f, {GUISLOT_BACKPACK, GUISLOT_ROOM}); }, 0x804c,
       Two(5, 6), [](Fx& f) { EXPECT_EQ(f.pending & PENDING_USE, 0); }, {"CStageBackpack::OnMSG_UseItemOK(5,6)"}, {}},
      {"use reaches the room without the backpack", [](Fx& f) { OpenStages(f, {GUISLOT_ROOM}); }, 0x804c, Two(5, 6),
       nullptr, {"CStageRoom::OnMSG_UseItemOK(5,6)"}, {}},
      {"use error clears the buy wait",
       [](Fx& f) {
         OpenStages(f, {GUISLOT_BACKPACK});
         // Both wait bits are set, so the expected 2 shows that bit 0, the buy wait, was cleared
         // and the item wait was left alone.
         f.screens.m_nWaitBits = 3;
       },
       0x804d, Three(5, 6, 7), [](Fx& f) { EXPECT_EQ(f.screens.m_nWaitBits, 2); }, {}, {}},
      {"use on a player clears the item wait",
       [](Fx& f) {
         OpenStages(f, {GUISLOT_BACKPACK});
         f.screens.m_nWaitBits = 3;
       },
       0x8057, Three(5, 6, 7),
       [](Fx& f) {
         // Here bit 1, the item wait, goes and bit 0 stays: 3 becomes 1. The client's pending
         // requests are a separate set of bits and do not change.
         EXPECT_EQ(f.screens.m_nWaitBits, 1);
         EXPECT_EQ(f.pending, 0x3FFF);
       },
       {"CStageBackpack::OnMSG_UseItemToCharOK(5,6,7)"}, {}},
      {"use on a player error", [](Fx& f) { OpenStages(f, {GUISLOT_ROOM}); }, 0x8058,
       Three(5, 6, 7).At<uint16_t>(16, 8), nullptr, {"CStageRoom::OnMSG_UseItemToCharError(5,6,7,8)"}, {}},
      {"use outside the GUI state reaches no screen",
       [](Fx& f) {
         OpenStages(f, {GUISLOT_BACKPACK});
         // The backpack is still listed as open, so it is the inactive GUI state alone that must
         // stop the call.
         f.screens.m_bActive = false;
       },
       0x804c, Two(5, 6), nullptr, {}, {}},
      // Opening packages.
      {"open a costume: dated, attribute message", nullptr, 0x800e, Two(7, 101),
       [](Fx& f) {
         EXPECT_TRUE(f.Item(101).Opened());
         // The date is the moment of opening from the client's clock, since the reply holds only
         // the character and the serial.
         EXPECT_DOUBLE_EQ(f.Item(101).Date(), kClock);
       },
       {"CGUISystem::ShowAttributeMessage(1202,2,4,6)"}, {"12@7@101"}},
      {"open a costume of sub-kind 100: dated, no message", nullptr, 0x800e, Two(7, 131),
       [](Fx& f) { EXPECT_DOUBLE_EQ(f.Item(131).Date(), kClock); }, {}, {"12@7@131"}},
      {"open a match item (bag 15) with attributes: opened only", nullptr, 0x800e, Two(7, 130),
       [](Fx& f) {
         EXPECT_TRUE(f.Item(130).Opened());
         // Having attributes is not enough to be dated: bag 15 items are only marked as opened, so
         // the date keeps its initial 0.
         EXPECT_DOUBLE_EQ(f.Item(130).Date(), 0.0);
       },
       {}, {"12@7@130"}},
      {"open error", nullptr, 0x8011, Two(7, 130), nullptr, {}, {"13@7@130"}},
      // Moving.
      {"move with serial A 0 empties position A", nullptr, 0x8013, Move(7, 2, 0, 108, 100),
       [](Fx& f) {
         // Serial 0 means nothing takes position 2, so its bag entry is removed rather than set to
         // 0. As 2 is a worn position, its equipped entry is cleared too.
         EXPECT_EQ(f.At(2, 2), 0u);
         EXPECT_EQ(f.At(2, 108), 100u);
         EXPECT_EQ(f.Item(100).Position(), 108);
         EXPECT_EQ(f.Eq(2), 0u);
       },
       {}, {"14@7@2@0@108@100"}},
      {"move swaps two bag places", nullptr, 0x8013, Move(7, 104, 101, 103, 102),
       [](Fx& f) {
         // Before the move 101 was at 103 and 102 at 104. Neither place may be emptied after the
         // other item has been written there, or one of the two would be lost from the bag.
         EXPECT_EQ(f.At(2, 104), 101u);
         EXPECT_EQ(f.At(2, 103), 102u);
         EXPECT_EQ(f.Item(101).Position(), 104);
       },
       {}, {"14@7@104@101@103@102"}},
      {"move to a position past the equipped table is refused", nullptr, 0x8013, Move(7, 50, 0, 108, 100),
       [](Fx& f) { EXPECT_EQ(f.At(2, 2), 100u); }, {}, {}, "Position 50 refused"},
      {"move error", nullptr, 0x8014, Payload().At<uint32_t>(4, 7).At<uint16_t>(8, 4).At<int16_t>(12, -1), nullptr, {},
       {"15@7@4@4294967295"}},
      // Splitting and merging stacks.
      {"split a stack", nullptr, 0x8017,
       [] {
         // Eight of the 98 pieces in stack 111 move to new stack 600. The reply gives the 90 left
         // over at 12 and the complete new block at 16, with its one attribute value behind it at
         // 160.
         ItemBlockBytes b = Block(600, 6001, 105, 8, 1);
         return Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 111).At<uint16_t>(12, 90).Bytes(16, b.data(), 144)
             .At<uint16_t>(160, 12);
       }(),
       [](Fx& f) {
         EXPECT_EQ(f.Item(111).Count(), 90);
         EXPECT_EQ(f.At(15, 105), 600u);
         EXPECT_EQ(f.Attrs(600), (std::set<uint16_t>{12}));
       },
       {}, {"16@7@111@90@12@rec"}},
      {"split that leaves the source no piece removes it", nullptr, 0x8017,
       [] {
         // All 98 pieces move, leaving 0. The new block has no attributes, so the payload may end
         // right after it at 160, and the event lists no value before the record.
         ItemBlockBytes b = Block(601, 6001, 106, 98, 0);
         return Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 111).At<uint16_t>(12, 0).Bytes(16, b.data(), 144);
       }(),
       [](Fx& f) {
         // A stack with no pieces does not stay as an empty item: it leaves the inventory and
         // frees place 100.
         EXPECT_FALSE(f.Has(111));
         EXPECT_EQ(f.At(15, 100), 0u);
         EXPECT_EQ(f.At(15, 106), 601u);
       },
       {}, {"16@7@111@0@rec"}},
      {"split error leaves out the character", nullptr, 0x8019,
       Two(7, 111).At<uint16_t>(12, 5).At<uint16_t>(14, 6), nullptr, {}, {"17@111@5@6"}},
      {"merge with source count 0 removes the source", nullptr, 0x8018, Merge(7, 114, 0, 111, 99),
       [](Fx& f) {
         // Source 114 is used up and goes, while target 111 takes the count from the reply.
         EXPECT_FALSE(f.Has(114));
         EXPECT_EQ(f.At(15, 103), 0u);
         EXPECT_EQ(f.Item(111).Count(), 99);
       },
       {}, {"18@7@114@0@111@99"}},
      {"merge that leaves the target no piece removes it", nullptr, 0x8018, Merge(7, 114, 5, 111, 0),
       [](Fx& f) {
         // The rule for an empty stack holds for the target too. The source then keeps the count
         // sent for it, 5.
         EXPECT_FALSE(f.Has(111));
         EXPECT_EQ(f.At(15, 100), 0u);
         EXPECT_EQ(f.Item(114).Count(), 5);
       },
       {}, {"18@7@114@5@111@0"}},
      {"merge with a count left keeps the source", nullptr, 0x8018, Merge(7, 114, 2, 111, 99),
       [](Fx& f) { EXPECT_EQ(f.Item(114).Count(), 2); }, {}, {"18@7@114@2@111@99"}},
      {"merge error", nullptr, 0x801a, Three(7, 1, 2), nullptr, {}, {"19@7@1@2"}},
      // Sets.
      {"split a set into its parts",
       [](Fx& f) {
         OpenStages(f, {GUISLOT_CLOTH});
         f.screens.m_nWaitBits = 3;
       },
       0x80db, SetSplit(),
       [](Fx& f) {
         // The set goes before its parts count as owned, and each part lands in the bag of its own
         // kind: 601 in bag 2 and 602 in bag 3.
         EXPECT_FALSE(f.Has(140));
         EXPECT_EQ(f.At(2, 106), 0u);
         EXPECT_EQ(f.At(2, 107), 601u);
         EXPECT_EQ(f.At(3, 101), 602u);
         // The entry carries the values 7 and 0, but the block's attribute count is 1, so only the
         // 7 is taken.
         EXPECT_EQ(f.Attrs(601), (std::set<uint16_t>{7}));
         EXPECT_TRUE(f.Attrs(602).empty());  // no attribute count: the values are not taken
         EXPECT_EQ(f.screens.m_nWaitBits, 1);
         EXPECT_EQ(f.pending & PENDING_SET_SPLIT, 0);
       },
       {"CStageCloth::OnMSG_SeparateSetItemOK(140,2,<304 bytes>)"}, {}},
      {"combine parts into a set", [](Fx& f) { OpenStages(f, {GUISLOT_CLOTH}); }, 0x80dc, SetCombine(101, 102),
       [](Fx& f) {
         // Both parts are used up and their places 103 and 104 freed, while the set goes to the
         // place given in its own block, 110.
         EXPECT_FALSE(f.Has(101));
         EXPECT_FALSE(f.Has(102));
         EXPECT_EQ(f.At(2, 103), 0u);
         EXPECT_EQ(f.At(2, 104), 0u);
         EXPECT_EQ(f.At(2, 110), 610u);
         EXPECT_EQ(f.Attrs(610), (std::set<uint16_t>{2}));
       },
       {"CStageCloth::OnMSG_CombineSetItemOK(<144 bytes>,101,1)"}, {}},
      {"combine whose first part is not owned adds no set", nullptr, 0x80dc, SetCombine(999, 101),
       [](Fx& f) {
         // A missing part stops the whole change. The second part is owned but must not be taken,
         // or the player would lose it without getting the set.
         EXPECT_FALSE(f.Has(610));
         EXPECT_TRUE(f.Has(101));
       },
       {}, {}, "from OnCombineItemOK.ObjID is 999"},
      // Star points and money.
      {"star points fill the last empty star", [](Fx& f) { f.screens.m_nCurrentStage = GUISLOT_COMMONSHOP; }, 0x8061,
       Stars(7, 999),
       [](Fx& f) {
         // 59000 + 999 = 59999. The one empty star costs 30000 and becomes a full one, which
         // leaves 29999.
         EXPECT_EQ(f.Money().StarPoints(), 29999);
         EXPECT_EQ(f.Money().EmptyStars(), 0);
         EXPECT_EQ(f.Money().FullStars(), 5);
       },
       {"CStageCommonShop::OnMSG_StarPointUpdate()"}, {}},
      {"star points stop at 30000 without an empty star", [](Fx& f) { f.Money().SetEmptyStars(0); }, 0x8061,
       Stars(7, 999),
       [](Fx& f) {
         // With no empty star left to fill, the 59999 points are cut to 30000 and no star is
         // gained.
         EXPECT_EQ(f.Money().StarPoints(), 30000);
         EXPECT_EQ(f.Money().FullStars(), 4);
       },
       {}, {}},
      {"star points turn into several full stars",
       [](Fx& f) {
         f.Money().SetStarPoints(0);
         f.Money().SetEmptyStars(5);
       },
       0x8061, Stars(7, 90000),
       [](Fx& f) {
         // 90000 points pay for three stars at 30000 each: empty stars go from 5 to 2, full ones
         // from 4 to 7, and nothing is left over.
         EXPECT_EQ(f.Money().StarPoints(), 0);
         EXPECT_EQ(f.Money().EmptyStars(), 2);
         EXPECT_EQ(f.Money().FullStars(), 7);
       },
       {}, {}},
      {"negative star points become 0", nullptr, 0x8061, Stars(7, -60000),
       [](Fx& f) {
         // 59000 - 60000 = -1000 is raised to 0. Full stars are not turned back into points to
         // cover the difference.
         EXPECT_EQ(f.Money().StarPoints(), 0);
         EXPECT_EQ(f.Money().FullStars(), 4);
       },
       {}, {}},
      {"renew charges coins", nullptr, 0x8034, Fix(2, 50),
       [](Fx& f) {
         // 1000 - 50 = 950. The date comes from the reply here, not from the clock used when a
         // package is opened, and the item ends up opened and not expired.
         EXPECT_EQ(f.acc.m_Record.GetCoins(), 950);
         EXPECT_DOUBLE_EQ(f.Item(101).Date(), 45100.5);
         EXPECT_EQ(f.Item(101).RenewValue(), 30);
         EXPECT_TRUE(f.Item(101).Opened());
         EXPECT_FALSE(f.Item(101).Expired());
       },
       {"CGUISystem::ShowMessageW(1405)"}, {"2@7@101@2@30@50@77@45100.500000"}},
      {"renew charges full stars, never below 0", nullptr, 0x8034, Fix(1, 9),
       [](Fx& f) { EXPECT_EQ(f.Money().FullStars(), 0); }, {"CGUISystem::ShowMessageW(1405)"},
       {"2@7@101@1@30@9@77@45100.500000"}},
      {"renew charges star points", nullptr, 0x8034, Fix(0, 500),
       [](Fx& f) { EXPECT_EQ(f.Money().StarPoints(), 58500); }, {"CGUISystem::ShowMessageW(1405)"},
       {"2@7@101@0@30@500@77@45100.500000"}},
      {"a renewal never wraps coins at the bottom of their range into a credit",
       [](Fx& f) { f.acc.m_Record.SetCoins(INT32_MIN + 10); }, 0x8034, Fix(2, 50),
       [](Fx& f) { EXPECT_EQ(f.acc.m_Record.GetCoins(), INT32_MIN); }, {"CGUISystem::ShowMessageW(1405)"},
       {"2@7@101@2@30@50@77@45100.500000"}},
      {"nor star points", [](Fx& f) { f.Money().SetStarPoints(INT32_MIN + 1); }, 0x8034, Fix(0, 500),
       [](Fx& f) { EXPECT_EQ(f.Money().StarPoints(), INT32_MIN); }, {"CGUISystem::ShowMessageW(1405)"},
       {"2@7@101@0@30@500@77@45100.500000"}},
      {"renew error", nullptr, 0x8035, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 101).At<int16_t>(12, 5), nullptr,
       {"CGUISystem::ShowMessageW(604)"}, {"3@7@101@5"}},
      {"money line", nullptr, 0x80e0, Payload().At<int32_t>(4, 42), nullptr,
       {"CChatPanel::AddMessage(0,\"\",\"The request money is 42.\",0,7,0)"}, {}},
      {"self balance", nullptr, 0x80e2, Three(1, 2, 3), nullptr, {"CStageMenu::OnMSG_SelfBalance(1,2,3)"}, {}},
      {"common error", nullptr, 0x80dd, Payload().At<uint32_t>(4, 8),
       [](Fx& f) { EXPECT_EQ(f.pending & (PENDING_SET_SPLIT | PENDING_SET_COMBINE), 0); },
       {"CGUISystem::ShowMessageW(128)"}, {}},
      {"an item expires", nullptr, 0x801b, Three(7, 101, 4), [](Fx& f) { EXPECT_TRUE(f.Item(101).Expired()); }, {},
       {"22@7@101@4"}},
      {"level up", nullptr, 0x8031, Payload().At<uint32_t>(4, 5).At<int16_t>(8, -2).At<uint16_t>(10, 7), nullptr, {},
       {"20@5@-2@7"}},
      // Lists.
      {"a character item list replaces the inventory", nullptr, 0x3023, ItemList(),
       [](Fx& f) {
         // The 13 items from the fixture are replaced by the two in the list, and old bag places
         // such as 103 are cleared with them. The other character's record stays as it was.
         EXPECT_EQ(f.R().m_mapInventory.size(), 2u);
         EXPECT_EQ(f.At(2, 2), 700u);
         EXPECT_EQ(f.At(15, 100), 701u);
         EXPECT_EQ(f.At(2, 103), 0u);
         EXPECT_TRUE(f.Has(200, 1));
       },
       {"CStageCharacter::OnGameAddCharItemObjectEnd(7)"}, {}},
      {"a shop list asks for every shop", nullptr, 0x2036,
       Payload().At<uint32_t>(4, 2).At<uint16_t>(8, 11).At<uint16_t>(10, 12), nullptr,
       {"MOGClient::SendGetShopInfo(11)", "MOGClient::SendGetShopInfo(12)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case resets the shared account, so cases may run in any order and
    // need not undo their changes.
    Fx f;
    if (c.before) c.before(f);
    // Created after the setup, so the log lines checked below come from the delivery and not from
    // building the fixture.
    LogCapture log;
    Deliver(c.id, c.payload);
    if (c.after) c.after(f);
    EXPECT_EQ(f.screens.Take(), c.calls);
    EXPECT_EQ(f.events.Texts(), c.events);
    if (c.logged) {
      EXPECT_TRUE(log.Has(c.logged)) << c.logged;
    }
  }
}

TEST(InventoryHandlersTest, EventRecordsCopyTheBlock) {
  Fx f;
  Payload p = Buy(7, 500);
  Deliver(0x8003, p);
  // ASSERT is needed here because the lines below index the event and follow its record pointer.
  ASSERT_EQ(f.events.m_events.size(), 1u);
  ASSERT_NE(f.events.m_events[0].record, nullptr);
  EXPECT_EQ(0, std::memcmp(f.events.m_events[0].record->data(), p.Data() + 16, 144));
  // The event is handled later, when the item may have been changed or dropped, so its record
  // needs bytes of its own and must not point into the inventory.
  EXPECT_NE(f.events.m_events[0].record->data(), f.R().m_mapInventory.at(500).m_aBlock);
}

TEST(InventoryHandlersTest, ShortPayloadsAreDropped) {
  // Each payload ends before a field, block or counted entry its handler needs. A count from the
  // payload has to be checked against the bytes present before it is used, even one as large as
  // 0x7FFFFFFF.
  struct Short {
    uint16_t id;
    Payload payload;
  } cases[] = {
      {0x8003, Buy(7, 500).Size(150)},                                  // block cut
      {0x8003, Buy(7, 500).Size(161)},                                  // second value missing
      {0x80db, SetSplit().Size(300)},                                   // second entry cut
      {0x80dc, SetCombine(101, 102).Size(100)},                         // set block cut
      {0x3023, ItemList().Size(200)},                                   // second item cut
      {0x3023, Payload().At<uint32_t>(4, 7).At<uint32_t>(8, 0x7FFFFFFF).At<uint32_t>(12, 1)},  // count past the body
      {0x2036, Payload().At<uint32_t>(4, 1000).At<uint16_t>(8, 11)},    // count past the body
      {0x800c, Payload().At<uint32_t>(4, 7)},
      {0x8034, Fix(2, 50).Size(30)},
  };
  for (const Short& c : cases) {
    SCOPED_TRACE(c.id);
    Fx f;
    // A list that is cut off must be refused before the old inventory is cleared. If the complete
    // first item were applied, the size would no longer match.
    const size_t items = f.R().m_mapInventory.size();
    LogCapture log;
    Deliver(c.id, c.payload);
    EXPECT_FALSE(log.lines.empty());
    EXPECT_EQ(f.R().m_mapInventory.size(), items);
    EXPECT_TRUE(f.screens.Take().empty());
    EXPECT_TRUE(f.events.m_events.empty());
    // The cut renewal asks for 50 coins, so any charge made before the length check would show
    // here.
    EXPECT_EQ(f.acc.m_Record.GetCoins(), 1000);
  }
}

TEST(InventoryHandlersTest, ShopContentsGoByShopKind) {
  Fx f;
  // A null line means no screen takes that shop. 0x20007 is 131079 in decimal: the screen gets the
  // whole id, upper half included.
  const std::pair<uint32_t, const char*> cases[] = {
      {1, "CStageCommonShop::OnShopInfo(1)"},     {2, "CStageCommonShop::OnShopInfo(2)"},
      {0x20007, "CStageCommonShop::OnShopInfo(131079)"}, {3, "CStageItemStore::OnShopList(3)"},
      {6, "CStageActionCoach::OnShopInfo(6)"},    {5, nullptr},
  };
  for (const auto& [id, line] : cases) {
    SShopRecord shop;
    shop.shopId = id;
    f.client.OnShopInfo(shop);
    // Take also empties the recording, so each shop is compared with its own calls only.
    const std::vector<std::string> calls = f.screens.Take();
    if (line)
      EXPECT_EQ(calls, std::vector<std::string>{line});
    else
      EXPECT_TRUE(calls.empty());
  }
  // Without the GUI state nothing is shown and nothing breaks.
  CTestGameClient bare;
  // This client has an account but no data manager, guild, GUI state, chat panel or event sink, so
  // a handler has to test for each one before using it.
  bare.SetAccountData(&f.acc, nullptr, nullptr);
  SShopRecord shop;
  shop.shopId = 1;
  bare.OnShopInfo(shop);
  // Messages now reach the newer client. With no chat panel the money line has nowhere to go, and
  // nothing may appear on the screens of the first client.
  Deliver(0x80e0, Payload().At<int32_t>(4, 1));
  Deliver(0x800c, Equip(7, 2, 101));
  // The account is still updated without any screens: both clients share it, so the jersey put on
  // through the second one is visible through the fixture.
  EXPECT_EQ(f.Eq(2), 101u);
  EXPECT_TRUE(f.screens.Take().empty());
}

}  // namespace
