/*
 * Turns a test scenario's room into a match that RunMatchSim can play. CScenarioProgramData::Load
 * comes first, and its object has to outlive the build, which works on the global settings and
 * mode. BuildScenarioMatch then derives each stage from the one before: room members, match
 * records, computer seats, world slots, looks and items. ApplyScenarioMatch stores copies of the
 * outcome in the options' callbacks, so the options do not depend on the SScenarioMatch
 * afterwards.
 */
#include "ScenarioMatch.h"

#include <algorithm>
#include <cstring>

#include "TestScenario.h"
#include "TuningResources.h"
#include "data/AppResources.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "data/SettingTable.h"
#include "game/RoomTeam.h"
#include "loading/LoadingHost.h"
#include "loading/MatchStart.h"
#include "mode/GameMode.h"
#include "net/client/GameRuleTable.h"
#include "net/client/RoomHandlers.h"

namespace {

// The room's members as the program's client keeps them.
class CScenarioRoomSlots final : public IRoomSlotSource {
 public:
  RoomSlotInfo slots[kMatchRoomSlots];
  // Null stands for both an empty slot and an index out of range.
  const RoomSlotInfo* GetRoomSlot(int slot) const override {
    return slot >= 0 && slot < kMatchRoomSlots && slots[slot].occupied ? &slots[slot] : nullptr;
  }
  const RoomSlotInfo* GetRoomSlotBySeat(int seat) const override {
    for (const RoomSlotInfo& s : slots)
      if (s.occupied && s.seat == seat) return &s;
    return nullptr;
  }
};

// Counts the leading rows that do not exceed the experience, so the table must ascend: rows 0,
// 100, 300 and experience 150 give level 2.
int32_t LevelOf(const TestScenario& sc, int32_t exp) {
  // The level table's rows the experience has reached (the client's own
  // table is the one the server sent).
  if (exp <= 0) return 1;
  int32_t level = 0;
  while (static_cast<size_t>(level) < sc.levelTable.size() && sc.levelTable[static_cast<size_t>(level)] <= exp) ++level;
  return level;
}

}  // namespace

// The global resource pointer refers into this object, so it has to stay in place as long as that
// pointer is set.
struct CScenarioProgramData::SState {
  CTuningResources resources;
  std::unique_ptr<CGameSetting> settings;
  std::unique_ptr<CGameDataManager> data;
  std::unique_ptr<CGameMode> mode;
};

CScenarioProgramData::CScenarioProgramData() : m_state(std::make_unique<SState>()) {}

CScenarioProgramData::~CScenarioProgramData() {
  // The game data's destructor writes its option file into the
  // installation folder the jobs copy: it stays until the process ends.
  if (m_state->data) m_state->data.release();
  // The mode goes before the settings, the reverse of the order in which Load makes them.
  m_state->mode.reset();
  m_state->settings.reset();
  // The resources die with m_state right after this body, so the global pointer is cleared first,
  // but only if it still points here.
  if (AppResources() == &m_state->resources) SetAppResources(nullptr);
}

// The order matters: the resources are published before the setting table is loaded, and the
// period lengths are set before the game data and the mode are made. On failure nothing but the
// resources has been touched.
bool CScenarioProgramData::Load(int32_t periodSeconds, int32_t breakSeconds, std::string& error) {
  if (!m_state->resources.Load()) {
    error = "Settings.dll is missing: start matchsim in the installation folder";
    return false;
  }
  SetAppResources(&m_state->resources);
  LoadSettingTable();
  m_state->settings = std::make_unique<CGameSetting>();
  // The main job's copy of setting.xml: its halves and break.
  SETTINGS.periodTime = static_cast<uint32_t>(periodSeconds);
  SETTINGS.halfTime = static_cast<uint32_t>(breakSeconds);
  m_state->data = std::make_unique<CGameDataManager>();
  m_state->mode = std::make_unique<CGameMode>();
  return true;
}

// Clears `out` first, so a false return leaves it empty with the reason in `error`. It also
// changes the global mode by giving it this room's computer seats.
bool BuildScenarioMatch(const TestScenario& sc, uint32_t seed, SScenarioMatch& out, std::string& error) {
  out = SScenarioMatch{};
  if (g_pGameSetting == nullptr || g_pGameMode == nullptr) {
    error = "the program data is not loaded";
    return false;
  }
  if (sc.quickStartRoom == 0 || sc.matchStart <= 0) {
    error = "the scenario starts no room match (quick_start and match_start)";
    return false;
  }
  if (sc.roomMode >= 16 && sc.roomMode <= 20) {
    error = "co-op rooms are not set up here";
    return false;
  }
  // The room's people: the main account first, the others in the order
  // their clients log in (the server hands out player ids in that order),
  // each in the first free slot and the seat of that slot.
  const std::vector<TestScenario::Account> accounts = sc.Accounts();
  // A match_start of 2 with five accounts seats two people.
  const int members = std::min<int>(sc.matchStart, static_cast<int>(accounts.size()));
  CScenarioRoomSlots room;
  SRoomAiSlot places[kMatchRoomSlots];
  int32_t ownSeat = 0;
  for (int m = 0; m < members && m < kMatchRoomSlots; ++m) {
    // The first entry that is not -1 is the character played.
    int32_t character = -1;
    for (int32_t c : accounts[static_cast<size_t>(m)].characters)
      if (c != -1 && character == -1) character = c;
    const TestScenario::Character values = sc.CharacterOf(character);
    std::vector<uint8_t> block = TestScenario::LookBlock(character, values, values.club);
    // The worn items go into the look block before it is copied, so the room slot and the match
    // records both carry them.
    if (auto own = sc.items.find(character); own != sc.items.end())
      for (const TestScenario::Item& item : own->second) TestScenario::Wear(block, item.itemId, item.position, item.mask);
    RoomSlotInfo& s = room.slots[m];
    s.occupied = 1;
    s.playerId = sc.player + static_cast<uint32_t>(m);
    s.characterId = static_cast<uint32_t>(character);
    s.slotIndex = static_cast<uint8_t>(m);
    s.seat = static_cast<int8_t>(m);
    s.captain = m == 0 ? 1 : 0;
    s.hasLook = 1;
    std::memcpy(s.block, block.data(), RoomSlotInfo::kBlockSize);
    // As the program's room hands its members to the match records.
    SRoomAiSlot& a = places[m];
    a.occupied = 1;
    a.networkId = static_cast<int32_t>(s.playerId);
    a.playerId = static_cast<int8_t>(s.slotIndex);
    a.stateByte = s.captain;
    a.character.Assign(s.block, RoomSlotInfo::kBlockSize);
    // The third item slot opens at level 15; level 14 still has two.
    a.itemSlots = LevelOf(sc, a.character.Experience()) > 14 ? 3 : 2;
    out.log.push_back("room slot " + std::to_string(m) + ": player " + std::to_string(s.playerId) + ", character " +
                      std::to_string(character) + " \"" + values.name + "\", seat " + std::to_string(m));
  }
  const int seats = std::clamp(sc.roomSize, 0, kMatchRoomSlots);
  // With a room size of 6 and two members, places 2 to 5 become computers. Places beyond the room
  // size stay unoccupied.
  for (int i = 0; i < kMatchRoomSlots; ++i)
    if (!places[i].occupied && i < seats) places[i] = EmptySeatComputer(i);
  SNormalMatchRoom normal;
  normal.mapId = static_cast<uint16_t>(sc.roomMap);
  normal.roomNumber = static_cast<uint16_t>(sc.quickStartRoom);
  normal.gameTypeIndex = sc.roomMode;
  normal.startValue = static_cast<int32_t>(sc.matchStartValue);
  normal.seats = seats;
  normal.localTeam = TeamOfRoomPlace(ownSeat);
  CMatchSetup records;
  MatchPlayerMap computers;
  FillNormalMatchSetup(records, computers, normal, places, CurrentAttackZone());
  // Has to come before AddComputerSlots and Builder().Seats() below, which ask the same mode
  // object for these seats.
  SetComputerSeatsFromMap(*g_pGameMode, computers);

  // The world's slots as the match world is built while loading: the
  // people by seat, then the normal mode's computer seats.
  SMatchSetup& setup = out.setup;
  const uint32_t ruleCode = GameRuleCode(records.gameType);
  int32_t ids[CRoomHandlers::kPlayers];
  CRoomHandlers::CollectMatchPlayers(room, ruleCode, ids);
  // One past the last filled place, not a head count: with only places 0 and 2 filled it is 3, and
  // place 1 keeps its slot with a negative id. That way the index still decides the team, the
  // first half being team 0.
  uint32_t people = 0;
  for (int i = 0; i < CRoomHandlers::kPlayers; ++i)
    if (ids[i] >= 0) people = static_cast<uint32_t>(i) + 1;
  for (uint32_t i = 0; i < people; ++i) setup.slots.push_back({ids[i], i < CRoomHandlers::kPlayers / 2 ? 0 : 1});
  // Appended after the people, so the first `people` slots remain theirs.
  g_pGameMode->AddComputerSlots(setup);
  out.people = static_cast<int32_t>(people);
  out.seats = g_pGameMode->Builder().Seats();
  setup.looks = MatchPlayerLooks(records, computers, &room);
  // The records mark a map still to be drawn with 0xFFFF, the world's set-up with -1.
  setup.mapId = records.mapId == 0xFFFF ? -1 : records.mapId;
  if (setup.mapId == -1) {
    if (g_pGameDataManager) setup.mapList = g_pGameDataManager->m_aMapLists[1];
    // Captures by value, because the callback runs after this function's locals are gone; `&room`
    // inside it is the callback's own copy. On this path ownItem stays 0, so ApplyScenarioMatch
    // adds no item use.
    setup.itemsOfDrawnMap = [records, computers, room](int32_t mapId) {
      CMatchSetup drawn = records;
      drawn.mapId = mapId;
      return ModeMatchItems(1, drawn, computers, &room);
    };
  } else {
    setup.items = ModeMatchItems(1, records, computers, &room);
    if (const SMatchPlayerItems* own = setup.items.Find(static_cast<int32_t>(room.slots[0].playerId)))
      out.ownItem = own->items[0];
  }
  setup.ruleIndex = records.gameType;
  setup.roomName = records.roomName;
  setup.roomType = records.gameType;
  setup.ownId = static_cast<int32_t>(room.slots[0].playerId);
  setup.seed = seed;
  ApplySettingsTiming(setup);
  for (const SMatchSlot& s : setup.slots)
    out.log.push_back("world slot: player " + std::to_string(s.playerId) + ", team " + std::to_string(s.team));
  return true;
}

void ApplyScenarioMatch(const SScenarioMatch& match, SMatchSimOptions& o, uint32_t itemFrame) {
  o.mode = 1;
  o.mapId = match.setup.mapId;
  o.seed = match.setup.seed;
  o.players = match.setup.slots;
  o.fps = match.setup.fps;
  o.computers = true;
  // Zero people together with `computers` makes RunMatchSim clear the input each frame, which
  // leaves the room's people idle.
  o.people = 0;
  o.reseedAtStart = true;
  const SMatchSetup setup = match.setup;
  // Replaces everything SetupOf filled in, including timing and items, which the options cannot
  // express in full.
  o.adjustSetup = [setup](SMatchSetup& s) { s = setup; };
  if (itemFrame > 0 && match.ownItem != 0) {
    const SActionRecord use{static_cast<uint8_t>(setup.ownId & 0xFF), 0, match.ownItem};
    // An itemFrame of 600 puts the record into frame 601 and no other.
    o.addInput = [itemFrame, use](uint32_t frame, SMatchFrameInput& input) {
      // The console names the frame before the step that applies it.
      if (frame != itemFrame + 1) return;
      SSlotInput& own = input.slots[0];
      // When the slot's item records are already full, the use is dropped rather than written past
      // the array.
      if (own.itemCount < matchinput::kMaxRecords) own.item[own.itemCount++] = use;
    };
  }
  const std::vector<SAISeat> seats = match.seats;
  // Called once per world, so the live and the check world each get a builder of their own with
  // equal seats.
  o.makeBuilder = [seats]() {
    auto builder = std::make_unique<CAIWorldBuilder>(1);
    builder->SetSeats(seats);
    return std::unique_ptr<IMatchWorldBuilder>(std::move(builder));
  };
}
