// The test server's answers to the status and level-up screens: a level-up
// of one of the current character's attributes (charged in full stars at
// the scenario's price, the balance the shop keeps) and the self comment,
// which has no reply and is only kept and logged; the character screen's
// name check, refused for the names the scenario's characters use. Missions
// and quests: the character's mission states (0x8065, 0x8067) are answered
// with the scenario's played missions (0x8069, none by default) and a
// mission's server best (0x8068) with the best won result it was sent (0x806a, none before one); a
// mission result (0x806b) is logged and kept, graded by the shipped mission table. The
// quest records (0x807a) are answered with the account's coins and the
// character's wins (0x807b, no free quests or double rewards); a quest's
// start (0x807e) is charged its grade's price (TestServerQuests.h) or, short
// of it, refused, and then its play pays nothing; a quest given up gets
// half of its charge back; a quest won
// (0x807c) counts one win and pays its grade's reward into the character's
// attribute group (TestServerQuests.h), a failed one (0x8080) neither;
// every end (won, failed or given up) is answered as paid (0x8082), after
// which the client asks for the records and the character anew. A quest's
// match result gives no star points (a given-up quest earns nothing).
#include <algorithm>
#include <optional>

#include "Platform/ByteOrder.h"
#include "Platform/ExeDirectory.h"
#include "Platform/TextConvert.h"
#include "TestBody.h"
#include "TestServer.h"
#include "TestServerMissions.h"
#include "TestServerQuests.h"
#include "data/CharacterTables.h"
#include "data/MissionTable.h"
#include "data/QuestList.h"

namespace {

constexpr uint16_t kLevelUpOk = 0x8031, kLevelUpError = 0x8032, kNameCheckResult = 0x802a;
constexpr size_t kNameChars = 31;  // the request's name field, without its terminator
constexpr int16_t kAttributes = 13;  // the indices a level-up may name: 0 to 12
constexpr size_t kCommentBytesMax = 64;
constexpr uint16_t kMissionResults = 0x8069, kMissionRecord = 0x806a;
constexpr uint16_t kQuestRecords = 0x807b, kQuestPaid = 0x8082;
constexpr size_t kMissionRecordNameChars = 34;  // an entry's name: 68 bytes from its offset 8

}  // namespace

CMissionTable* CTestServer::Missions() {
  if (!m_missionsRead) {
    m_missionsRead = true;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    m_missions = std::make_unique<CMissionTable>();
    const std::string path = std::string(dir) + "/Resource/1033/map/mission/MissionInfo.xml";
    if (!m_missions->LoadMissionInfoFrom(path)) Log("the mission table %s does not read: won missions get no medal", path.c_str());
  }
  return m_missions.get();
}

const CQuestList* CTestServer::QuestTables() {
  if (!m_questDataRead) {
    m_questDataRead = true;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    const std::string root = std::string(dir) + "/Resource/1033";
    m_quests = std::make_unique<CQuestList>();
    m_levels = std::make_unique<SLevelupTable>();
    if (!m_quests->Load(CQuestList::PathUnder(root)) || !LoadLevelup(root + "/Export/Levelup_C.xml", *m_levels)) {
      Log("the quest list or the level table under %s does not read: quests cost and pay nothing", root.c_str());
      m_quests.reset();
    }
  }
  return m_quests.get();
}

int32_t CTestServer::QuestWinsOf(int32_t character, int32_t quest) const {
  const auto of = m_questWins.find(character);
  if (of == m_questWins.end()) return 0;
  const auto wins = of->second.find(quest);
  return wins != of->second.end() ? wins->second : 0;
}

void CTestServer::ChargeQuest(const Peer& peer, int32_t character, int32_t quest) {
  const CQuestList* quests = QuestTables();
  const CQuestData* q = quests ? quests->Find(quest) : nullptr;
  if (!q) {
    Log("quest %d is not in the quest list: nothing charged", quest);
    return;
  }
  const testserver_quests::Price price = testserver_quests::PriceOf(*q, QuestWinsOf(character, quest));
  int32_t& coins = m_accountCoins.try_emplace(peer.account, m_scenario.coins).first->second;
  ShopCharacter& c = ShopStateOf(character);
  const char* what = price.type == 0 ? "full stars" : "coins";
  if (!testserver_quests::Charge(price, coins, c.fullStars)) {
    m_questsUnpaid[character].insert(quest);
    Log("quest %d start of character %d refused: %d %s asked, %d held; its play pays nothing", quest, character,
        price.amount, what, price.type == 0 ? static_cast<int32_t>(c.fullStars) : coins);
    return;
  }
  m_questsUnpaid[character].erase(quest);
  m_questCharges[character][quest] = price;
  if (price.type == 0 || price.type == 1)
    Log("quest %d start of character %d charged %d %s: coins %d, full stars %u", quest, character, price.amount, what,
        coins, static_cast<unsigned>(c.fullStars));
}

void CTestServer::RefundQuest(const Peer& peer, int32_t character, int32_t quest) {
  auto of = m_questCharges.find(character);
  if (of == m_questCharges.end()) return;
  const auto charged = of->second.find(quest);
  if (charged == of->second.end()) return;
  int32_t& coins = m_accountCoins.try_emplace(peer.account, m_scenario.coins).first->second;
  ShopCharacter& c = ShopStateOf(character);
  const int32_t back = testserver_quests::RefundHalf(charged->second, coins, c.fullStars);
  if (back > 0)
    Log("quest %d given up by character %d: %d %s of %d back, coins %d, full stars %u", quest, character, back,
        charged->second.type == 0 ? "full stars" : "coins", charged->second.amount, coins,
        static_cast<unsigned>(c.fullStars));
  of->second.erase(charged);
}

bool CTestServer::PayQuest(const Peer& peer, int32_t character, int32_t quest) {
  const CQuestList* quests = QuestTables();
  const CQuestData* q = quests ? quests->Find(quest) : nullptr;
  if (!q) {
    Log("quest %d is not in the quest list: nothing paid", quest);
    return false;
  }
  auto at = m_questGroups.find(character);
  if (at == m_questGroups.end()) {
    testserver_quests::Groups fresh;
    fresh.level = m_scenario.CharacterOf(character).groupLevels;
    at = m_questGroups.emplace(character, fresh).first;
  }
  testserver_quests::Groups& g = at->second;
  // This server hands out no double rewards (0x807b says none are left).
  // The time online is the login's, counted on as the client counts it.
  const auto since = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - peer.loggedInAt);
  const int32_t online = std::max(m_scenario.onlineTime, 0) + static_cast<int32_t>(since.count());
  const testserver_quests::Reward r = testserver_quests::RewardOf(*q, m_questWins[character][quest], false, online);
  const int32_t paid = testserver_quests::Pay(g, r, *m_levels);
  static const char* const kGroups[4] = {"heart", "brain", "leg", "foot"};
  if (r.group < 0)
    Log("quest %d paid character %d nothing: its grade names no attribute group", quest, character);
  else
    Log("quest %d paid character %d %d %s points: level %u, points %d", quest, character, paid,
        kGroups[r.group], static_cast<unsigned>(g.level[static_cast<size_t>(r.group)]),
        g.points[static_cast<size_t>(r.group)]);
  return paid > 0;
}

bool CTestServer::OnProfileRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link,
                                   Peer& peer) {
  if (id == 0x8030) {
    if (length < 10) {
      Log("level-up request of %u bytes dropped", length);
      return true;
    }
    const uint32_t character = yb::LoadLE<uint32_t>(body + 4);
    const auto index = static_cast<int16_t>(yb::LoadLE<uint16_t>(body + 8));
    const uint16_t price = m_scenario.levelUpPrice;
    bool ok = OwnsCharacter(peer, character) && index >= 0 && index < kAttributes;
    if (ok) {
      ShopCharacter& c = ShopStateOf(static_cast<int32_t>(character));
      ok = c.fullStars >= price;
      if (ok) c.fullStars = static_cast<uint16_t>(c.fullStars - price);
    }
    Log("level-up of character %u attribute %d: %s", character, index, ok ? "done" : "refused");
    if (ok)
      Send(link, kLevelUpOk, Body().Zeros(4).Put<uint32_t>(character).Put<int16_t>(index).Put<uint16_t>(price).bytes);
    else
      Send(link, kLevelUpError, Body().Zeros(4).Put<uint32_t>(character).Put<int16_t>(index).bytes);
    return true;
  }
  if (id == 0x8029) {
    std::u16string name;
    for (size_t i = 0; i < kNameChars && 4 + 2 * i + 1 < length; ++i) {
      const char16_t c = static_cast<char16_t>(yb::LoadLE<uint16_t>(body + 4 + 2 * i));
      if (!c) break;
      name.push_back(c);
    }
    bool taken = false;
    for (const auto& [character, values] : m_scenario.characterValues)
      taken = taken || values.name == yb::Utf16ToUtf8(name);
    Log("name check of \"%s\": %s", yb::Utf16ToUtf8(name).c_str(), taken ? "taken" : "free");
    Send(link, kNameCheckResult, Body().Zeros(4).Text64(name).Put<uint8_t>(taken ? 1 : 0).bytes);
    return true;
  }
  if (id == 0x802f) {
    if (length < 12) {
      Log("self comment of %u bytes dropped", length);
      return true;
    }
    const uint32_t character = yb::LoadLE<uint32_t>(body + 4);
    size_t bytes = body[8];
    if (bytes > kCommentBytesMax) bytes = kCommentBytesMax;
    if (bytes > length - 12) bytes = length - 12;
    if (!OwnsCharacter(peer, character)) {
      Log("self comment for character %u of another account ignored", character);
      return true;
    }
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes; i += 2) text.push_back(static_cast<char16_t>(yb::LoadLE<uint16_t>(body + 12 + i)));
    m_comments[static_cast<int32_t>(character)] = text;
    Log("self comment of character %u: %zu characters", character, text.size());
    return true;
  }
  if (id == 0x8065 || id == 0x8067 || id == 0x8068) {
    if (length < 8) {
      Log("mission request 0x%04x of %u bytes dropped", id, length);
      return true;
    }
    const uint32_t asked = yb::LoadLE<uint32_t>(body + 4);
    const auto& states = m_scenario.missionStates;
    // The best of all players: the best won result sent, or the asking
    // character's own graded state where that is better (its own best is
    // one of all the players' results).
    std::optional<MissionBest> best;
    if (const auto sent = m_missionBests.find(static_cast<int32_t>(asked)); sent != m_missionBests.end())
      best = sent->second;
    if (const auto own = states.find(static_cast<int32_t>(asked));
        id == 0x8068 && own != states.end() && own->second.medal != testserver_missions::kUngraded &&
        (!best || testserver_missions::IsBetterResult(Missions(), own->first, own->second.result, best->result)))
      best = MissionBest{own->second.result, NameOf(peer.character)};
    if (id == 0x8068 && best) {
      // One entry: the record's value and its holder's name.
      Body answer;
      answer.Zeros(4).Put<uint32_t>(asked).Put<uint16_t>(1).Zeros(2).Zeros(4).Put<float>(best->result);
      for (size_t i = 0; i < kMissionRecordNameChars; ++i)
        answer.Put<uint16_t>(i < best->name.size() ? static_cast<uint16_t>(best->name[i]) : 0);
      Log("mission record for %u: %g", asked, static_cast<double>(best->result));
      Send(link, kMissionRecord, answer.bytes);
      return true;
    }
    if (id == 0x8068 || states.empty()) {
      Log("mission %s for %u: none", id == 0x8068 ? "record" : "states", asked);
      Send(link, id == 0x8068 ? kMissionRecord : kMissionResults, Body().Zeros(4).Put<uint32_t>(asked).Zeros(4).bytes);
      return true;
    }
    // Each played mission: id, result, and the bronze, silver and gold
    // flags of its medal.
    Body answer;
    answer.Zeros(4).Put<uint32_t>(asked).Put<uint16_t>(static_cast<uint16_t>(states.size())).Zeros(2);
    for (const auto& [mission, state] : states)
      answer.Zeros(4)
          .Put<int32_t>(mission)
          .Zeros(4)
          .Put<float>(state.result)
          .Put<uint8_t>(state.medal == 2 ? 1 : 0)
          .Put<uint8_t>(state.medal == 1 ? 1 : 0)
          .Put<uint8_t>(state.medal == 0 ? 1 : 0)
          .Zeros(1);
    Log("mission states for %u: %zu", asked, states.size());
    Send(link, kMissionResults, answer.bytes);
    return true;
  }
  if (id == 0x806b) {
    if (length < 20) {
      Log("mission result of %u bytes dropped", length);
      return true;
    }
    const auto mission = static_cast<int32_t>(yb::LoadLE<uint32_t>(body + 8));
    const float result = yb::LoadLE<float>(body + 12);
    const auto character = static_cast<int32_t>(yb::LoadLE<uint32_t>(body + 4));
    Log("mission result: character %d, mission %d, result %g", character, mission, static_cast<double>(result));
    // The best of all players is the best result any of them was sent.
    if (mission >= 0 && mission <= 68) {
      const auto [best, added] = m_missionBests.try_emplace(mission, MissionBest{result, NameOf(character)});
      if (!added && testserver_missions::IsBetterResult(Missions(), mission, result, best->second.result))
        best->second = MissionBest{result, NameOf(character)};
    }
    // A won mission counts as played in the states asked for next (the
    // client reports only wins), with the medal its result earns.
    switch (testserver_missions::RecordWin(m_scenario.missionStates, Missions(), mission, result)) {
      case testserver_missions::Recorded::kNew:
      case testserver_missions::Recorded::kBetter:
        Log("mission %d recorded as played, medal %d", mission, m_scenario.missionStates[mission].medal);
        break;
      case testserver_missions::Recorded::kKept:
      case testserver_missions::Recorded::kRefused:
        break;
    }
    return true;
  }
  if (id == 0x807a) {
    if (length < 8) {
      Log("quest record request of %u bytes dropped", length);
      return true;
    }
    const uint32_t character = yb::LoadLE<uint32_t>(body + 4);
    Body answer;
    answer.Zeros(4).Put<uint32_t>(character);
    const auto coins = m_accountCoins.find(peer.account);
    answer.Put<int32_t>(coins != m_accountCoins.end() ? coins->second : m_scenario.coins).Zeros(8);
    const auto wins = m_questWins.find(static_cast<int32_t>(character));
    const size_t count = wins != m_questWins.end() ? wins->second.size() : 0;
    answer.Put<uint16_t>(static_cast<uint16_t>(count)).Zeros(2);
    if (count)
      for (const auto& [quest, won] : wins->second) answer.Zeros(4).Put<int32_t>(quest).Zeros(4).Put<int32_t>(won).Zeros(4);
    Log("quest records for %u: %zu", character, count);
    Send(link, kQuestRecords, answer.bytes);
    return true;
  }
  if (id == 0x807c || id == 0x807e || id == 0x8080 || id == 0x8081) {
    if (length < (id == 0x807e ? 12u : 16u)) {
      Log("quest report 0x%04x of %u bytes dropped", id, length);
      return true;
    }
    const uint32_t character = yb::LoadLE<uint32_t>(body + 4);
    const auto quest = static_cast<int32_t>(yb::LoadLE<uint32_t>(body + 8));
    if (!OwnsCharacter(peer, character)) {
      Log("quest report 0x%04x for character %u of another account ignored", id, character);
      return true;
    }
    const char* what = id == 0x807e ? "started" : id == 0x807c ? "won" : id == 0x8080 ? "failed" : "given up";
    // A won quest's last value is its time: 0 for a quest on its clock,
    // else the online time (seconds) when its objectives were met.
    if (id == 0x807c)
      Log("quest %d %s by character %u, time %d", quest, what, character,
          static_cast<int32_t>(yb::LoadLE<uint32_t>(body + 12)));
    else
      Log("quest %d %s by character %u", quest, what, character);
    const auto who = static_cast<int32_t>(character);
    if (id == 0x807e) ChargeQuest(peer, who, quest);
    if (id == 0x807c && m_questsUnpaid[who].erase(quest)) {
      Log("quest %d of character %d was not paid for: no win counted, nothing paid", quest, who);
    } else if (id == 0x807c) {
      ++m_questWins[who][quest];
      PayQuest(peer, who, quest);
    }
    if (id == 0x8081) RefundQuest(peer, who, quest);
    if (id == 0x807c || id == 0x8080) m_questCharges[who].erase(quest);
    if (id == 0x8080 || id == 0x8081) m_questsUnpaid[who].erase(quest);
    if (auto room = m_rooms.find(peer.room); id == 0x807e && peer.room != 0 && room != m_rooms.end())
      room->second.quest = true;
    if (id != 0x807e)
      Send(link, kQuestPaid,
           Body().Zeros(4).Put<int32_t>(quest).Put<uint32_t>(character).Put<uint8_t>(0).bytes);
    return true;
  }
  return false;
}
