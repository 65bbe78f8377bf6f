/*
 * Builds a match world whose slots may be played by the computer. Build adds the AI manager and
 * loads its map record, picks the computer seats, writes their attributes into the looks, lets
 * m_actors make the actors, and finally registers goalkeepers and team players with the manager.
 * The order is fixed by what each part needs: attributes must be there before the players are
 * made, and the manager needs the finished players. The members keep the outcome of the latest
 * Build, such as the skipped players and whether the fallback record was needed.
 */
#include "mode/AIWorldBuilder.h"

#include "Ai/AIManager.h"
#include "Engine/app/BrelOutput.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "game/MatchWorld.h"
#include "mode/MissionScene.h"

namespace {

bool GameDataLookup(int32_t index, SAIAttributeEntry& out) {
  // Without game data the lookup succeeds and leaves the entry at its initial values, so the seat
  // is kept. Only loaded data that lacks the index gives false, which leaves the seat empty.
  if (g_pGameDataManager == nullptr) return true;
  const SQuestAttribute* a = g_pGameDataManager->FindQuestAIAttribute(std::to_string(index));
  if (a == nullptr) return false;
  out.use = a->Type;
  for (int i = 0; i < 12; ++i) {
    out.value[i] = a->value[i];
    out.flag[i] = static_cast<uint8_t>(a->level[i]);
  }
  return true;
}

}  // namespace

CAIWorldBuilder::CAIWorldBuilder(int modeKind, std::string root)
    : m_modeKind(modeKind), m_root(std::move(root)), m_lookup(GameDataLookup) {}

void CAIWorldBuilder::Build(CMatchWorld& world, const SMatchSetup& setup) {
  m_skipped.clear();
  auto manager = std::make_unique<CAIManager>(m_actors.Context());
  // The world takes ownership in the next line, so this raw pointer is good only as long as the
  // world keeps the actor.
  m_manager = manager.get();
  world.AddActor(std::move(manager));
  m_mapRecordFallback = !m_manager->LoadAIMapInfoXml("AIConfig.xml", setup.mapId, m_root);
  if (m_mapRecordFallback) {
    // A map without its record plays on the default pitch's zones (the
    // same on every client), never on whatever zones came before.
    const bool found = setup.mapId != kFallbackMapRecord &&
                       m_manager->LoadAIMapInfoXml("AIConfig.xml", kFallbackMapRecord, m_root);
    BREL_Print("computer players: AIConfig.xml has no map record for map %d; %s\n", setup.mapId,
               found ? "the default pitch's (map 0) is used" : "no default record either, no shoot zone");
  }
  m_manager->Reset();

  // Computer seats: a missing attribute index leaves the seat empty (with
  // a log line) and the build goes on, so the load always ends.
  struct SChosen {
    // Seat and entry are held by value, since the seat found below may be a local that ends with
    // its slot's round.
    SAISeat seat;
    SAIAttributeEntry attr;
  };
  std::vector<SChosen> computers;
  SMatchSetup built = setup;
  // Refilled below with just the slots that get a player. The looks are kept from the copied
  // set-up.
  built.slots.clear();
  for (const SMatchSlot& s : setup.slots) {
    const SAISeat* seat = nullptr;
    SAISeat all;
    // If several seats name the same player, the last one counts.
    for (const SAISeat& k : m_seats)
      if (k.playerId == s.playerId) seat = &k;
    if (seat == nullptr && m_allComputer) {
      all.playerId = s.playerId;
      seat = &all;
    }
    // Attributes are looked up in mode kind 1 only. In other kinds the slot is kept, but no seat
    // enters the computers list.
    if (seat != nullptr && m_modeKind == 1) {
      SAIAttributeEntry attr;
      if (!m_lookup || !m_lookup(seat->attrIndex, attr)) {
        BREL_Print("No ai attr index:%d\n", seat->attrIndex);
        m_skipped.push_back(s.playerId);
        // Passes over the push below: of slots A, B and C with no entry for B, the world is built
        // with A and C.
        continue;
      }
      computers.push_back({*seat, attr});
    }
    built.slots.push_back(s);
  }

  // A computer player's record takes its entry's values when the entry is
  // in use, else the game settings' player, before he is made (his fury
  // starts from its last value).
  float defaults[12];
  BuildPlayerAttributes(SMissionPlayInfo{}, SettingAttributeDefaults(), defaults);
  for (const SChosen& c : computers) {
    SMatchPlayerLook* look = nullptr;
    // An existing look is changed in place, so the name and worn parts in it stay; a new one is
    // added only when the player has none.
    for (SMatchPlayerLook& l : built.looks)
      if (l.playerId == c.seat.playerId) look = &l;
    if (look == nullptr) {
      look = &built.looks.emplace_back();
      look->playerId = c.seat.playerId;
    }
    // Any use value other than 1 means the defaults, with each of the 12 flags set to 1.
    const bool entry = c.attr.use == 1;
    look->attributesGiven = true;
    look->attributePercentages = false;
    for (int i = 0; i < 12; ++i) {
      look->attributes[i] = entry ? c.attr.value[i] : defaults[i];
      look->attributeFlags[i] = entry ? c.attr.flag[i] : uint8_t{1};
      look->attributeBytes[i] = 0;
    }
  }

  if (m_modeKind == 1) m_manager->LoadAIMapInfoXml("AICofnig.xml", 1, m_root);
  m_actors.Context().modeKind = m_modeKind;
  m_actors.Build(world, built);

  // Goalkeepers are found among the finished actors, because the slots do not list them as such.
  // The cast passes over an actor of that kind that is no CCharacter.
  for (size_t i = 0; i < world.ActorCount(); ++i)
    if (world.Actor(i).Kind() == EMatchActorKind::GoalKeeper)
      if (auto* keeper = dynamic_cast<CCharacter*>(&world.Actor(i))) m_manager->AddGoalKeeper(*keeper);
  for (const SMatchSlot& s : built.slots) {
    // The player map is keyed by the unsigned id, hence the cast. A slot for which no player was
    // made is passed over.
    auto it = m_actors.Context().players.find(static_cast<uint32_t>(s.playerId));
    if (it == m_actors.Context().players.end()) continue;
    CPlayer& player = *it->second;
    const SChosen* chosen = nullptr;
    for (const SChosen& c : computers)
      if (c.seat.playerId == s.playerId) chosen = &c;
    CAIControler* ctl = m_manager->AddTeamPlayer(s.team, player, chosen != nullptr, m_gameType);
    if (ctl == nullptr) continue;
    player.SetAiControlled(true);
    ctl->LoadConfig(chosen->seat.configId, m_root);
  }
}
