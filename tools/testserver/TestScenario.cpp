/*
 * Reads a test server scenario from text, one key and its arguments per line, and answers
 * questions about the characters it describes. Load hands the whole file to Parse, which stores
 * each line in the object's fields and at the end checks the accounts as a whole through Accounts.
 * CharacterOf then fills in defaults for what the text left out, LookBlock lays such a character
 * out as a 464-byte block, and Wear writes items over the base look in that block. The small
 * parsers at the top do the range checks, so the narrowing casts in Parse lose nothing.
 */
#include "TestScenario.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "net/client/OleDate.h"

namespace {

// The whole word must be a decimal number: "12x" stops at 2 of 3 characters and is refused, and
// what stoll throws on text or overflow becomes false. out may already be overwritten when the
// range check fails, so it means something only after true.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoll(s, &used, 10);
  } catch (...) {
    return false;
  }
  return used == s.size() && out >= lo && out <= hi;
}

// The attribute group a character value names (heart, brain, leg, foot:
// 0 to 3), -1 for another key.
int GroupOf(const std::string& key) {
  static const char* const kGroups[4] = {"heart", "brain", "leg", "foot"};
  for (int g = 0; g < 4; ++g)
    if (key == kGroups[g]) return g;
  return -1;
}

// A base look: up to twelve item ids joined by "/", one per display slot
// from hair on (the rest 0); "0" alone is an empty look.
bool ParseLook(const std::string& text, std::array<uint32_t, 12>& look) {
  // Ids gather in a local array, so look keeps its old value when a later id is bad.
  std::array<uint32_t, 12> parsed{};
  size_t slot = 0, at = 0;
  while (true) {
    const size_t end = text.find('/', at);
    long long id = 0;
    // The slot test comes first and stops a thirteenth id before it is stored. On the last piece
    // end is npos, and npos - at is still long enough to reach the end of the text. An empty
    // piece, as in "1102//1201", fails in ToInt.
    if (slot == parsed.size() || !ToInt(text.substr(at, end - at), 0, 99999, id)) return false;
    parsed[slot++] = static_cast<uint32_t>(id);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  look = parsed;
  return true;
}

// A day as "YYYY-MM-DD" that a calendar holds (no 31 June, 29 February
// only in a leap year), the form every screen shows a birthday in.
bool IsDayText(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // The digits are checked one by one because ToInt takes a sign: "+1" would otherwise pass as a
  // month of two characters.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  long long y = 0, m = 0, d = 0;
  if (!ToInt(text.substr(0, 4), 1900, 2099, y) || !ToInt(text.substr(5, 2), 1, 12, m) ||
      !ToInt(text.substr(8, 2), 1, 31, d))
    return false;
  // The ranges above still let 2023-02-29 through, so the verdict on the day within its month is
  // left to FromCalendar; only its answer is used, not the date value.
  SOleCalendar day;
  day.year = static_cast<int32_t>(y);
  day.month = static_cast<int32_t>(m);
  day.day = static_cast<int32_t>(d);
  double unused = 0.0;
  return OleDate::FromCalendar(day, unused);
}

// Three character ids from args[at]: each -1 (empty) or a positive id.
bool ParseIds(const std::vector<std::string>& args, size_t at, std::array<int32_t, 3>& ids) {
  // The count must match exactly, so extra words on the line are an error too. Ids before a bad
  // one are already stored when this returns false; the callers give up on the whole scenario
  // then.
  if (args.size() != at + 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    long long n = 0;
    if (!ToInt(args[at + i], -1, 0x7FFFFFFF, n) || n == 0) return false;
    ids[i] = static_cast<int32_t>(n);
  }
  return true;
}

}  // namespace

bool TestScenario::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The name is set before parsing and stays set if Parse fails.
  name = path;
  return Parse(text.str(), error);
}

// Parse does not reset the object first: a second call adds to the lists and overwrites single
// values. After false, the lines before the bad one have already taken effect, so the scenario is
// only partly filled.
bool TestScenario::Parse(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // It returns false so that a branch can set the message and leave in one statement.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // The cut is made anywhere in the line, so no name, password or text can contain a "#".
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<std::string> args;
    // Arguments split at any white space. Branches that take a longer text join the words again
    // with single blanks, so a run of blanks shrinks to one.
    for (std::string w; words >> w;) args.push_back(w);
    long long v = 0;
    // Leaves the number in v for the branch it guards. In the chain below a key tested together
    // with its arguments falls through to the last branch when they do not fit and is reported as
    // "unknown or malformed", while a key tested by name alone reports the form it expects. A new
    // key needs one of these two shapes.
    auto one = [&](long long lo, long long hi) { return args.size() == 1 && ToInt(args[0], lo, hi, v); };
    if (key == "account" && args.size() == 1) {
      account = args[0];
    } else if (key == "password" && args.size() == 1) {
      // A scenario line overwrites the value of an earlier one with the same key; only keys that
      // fill a list or a map add up.
      password = args[0];
    } else if (key == "player" && one(1, 0xFFFFFFFFll)) {
      player = static_cast<uint32_t>(v);
    } else if (key == "result" && !args.empty()) {
      if (args[0] == "accept" && args.size() == 1) {
        result = Result::Accept;
      } else if (args[0] == "close" && args.size() == 1) {
        result = Result::Close;
      } else if (args[0] == "msgerror" && args.size() == 1) {
        result = Result::MsgError;
      } else if (args[0] == "refuse" && args.size() == 2 && ToInt(args[1], 0, 8, v) && v != 3) {
        result = Result::Refuse;
        refuseCode = static_cast<int>(v);
      } else if (args[0] == "queue" && args.size() == 2 && ToInt(args[1], 1, 30000, v)) {
        result = Result::Queue;
        queuePosition = static_cast<int>(v);
      } else {
        return fail("expected: result accept | refuse <0..8 but 3> | queue <1..30000> | close | msgerror");
      }
    } else if (key == "queue_step" && one(1, 1000)) {
      queueStep = static_cast<int>(v);
    } else if (key == "online_time" && one(-1, 0x7FFFFFFF)) {
      onlineTime = static_cast<int32_t>(v);
    } else if (key == "relay" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      // The condition has already limited the word to "on" or "off", so one comparison decides;
      // the other switches below work the same way.
      relay = args[0] == "on";
    } else if (key == "ping" && args.size() == 1 && (args[0] == "echo" || args[0] == "silent")) {
      pingEcho = args[0] == "echo";
    } else if (key == "ping_delay" && one(0, 60000)) {
      pingDelayMs = static_cast<int>(v);
    } else if (key == "close_after" && one(0, 600000)) {
      closeAfterMs = static_cast<int>(v);
    } else if (key == "match_close_after" && one(1, 1000000)) {
      closeAfterFrames = static_cast<int>(v);
    } else if (key == "match_kick_after" && one(1, 1000000)) {
      kickAfterFrames = static_cast<int>(v);
    } else if (key == "udp" && args.size() == 1 && (args[0] == "off" || args[0] == "ack" || args[0] == "silent")) {
      udp = args[0] == "off" ? Udp::Off : args[0] == "ack" ? Udp::Ack : Udp::Silent;
    } else if (key == "lobby" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      lobby = args[0] == "on";
    } else if (key == "characters") {
      if (!ParseIds(args, 0, characters)) return fail("expected: characters <id|-1> <id|-1> <id|-1>");
    } else if (key == "extra_account") {
      Account a;
      // ParseIds runs only for five arguments. With two, the ids are filled in below.
      if ((args.size() != 2 && args.size() != 5) || (args.size() == 5 && !ParseIds(args, 2, a.characters)))
        return fail("expected: extra_account NAME PASSWORD [<id|-1> <id|-1> <id|-1>]");
      a.name = args[0];
      a.password = args[1];
      // The number counts the extra accounts already read: the first gets 7011, the second 7021,
      // clear of the 7001 that Accounts gives the main account. Accounts with ids of their own
      // count as well.
      if (args.size() == 2) a.characters = {static_cast<int32_t>(7001 + 10 * (extraAccounts.size() + 1)), -1, -1};
      extraAccounts.push_back(a);
    } else if (key == "channel") {
      // channel KIND PLAYERS NAME...: a lobby of the channel list (kinds 0 to
      // 6; the rest of the line is its name).
      long long kind = 0, players = 0;
      if (args.size() < 3 || !ToInt(args[0], 0, 6, kind) || !ToInt(args[1], 0, 100, players))
        return fail("expected: channel KIND PLAYERS NAME");
      // This local name hides the member that Load sets to the path.
      std::string name = args[2];
      for (size_t i = 3; i < args.size(); ++i) name += " " + args[i];
      channels.push_back(Channel{static_cast<uint32_t>(kind), static_cast<uint16_t>(players), name});
    } else if (key == "goods") {
      // goods SHOP ITEMID KIND CURRENCY PRICE AMOUNT [PERCENT [MARK]]
      long long n[8] = {0, 0, 0, 0, 0, 0, 100, 6};
      const long long lo[8] = {1, 0, 0, 0, 0, 0, 0, 0};
      const long long hi[8] = {0xFFFF, 100000, 18, 2, 0x7FFFFFFF, 0xFFFF, 255, 255};
      bool ok = args.size() >= 6 && args.size() <= 8;
      // ok is tested before the index, so a line with more than eight arguments never reads past
      // the arrays.
      for (size_t i = 0; ok && i < args.size(); ++i) ok = ToInt(args[i], lo[i], hi[i], n[i]);
      if (!ok) return fail("expected: goods SHOP ITEMID KIND CURRENCY PRICE AMOUNT [PERCENT [MARK]]");
      goods.push_back(Goods{static_cast<uint16_t>(n[0]), static_cast<uint32_t>(n[1]), static_cast<uint8_t>(n[2]),
                            static_cast<uint8_t>(n[3]), static_cast<uint32_t>(n[4]), static_cast<uint16_t>(n[5]),
                            static_cast<uint8_t>(n[6]), static_cast<uint8_t>(n[7])});
    } else if (key == "worn_out") {
      long long serial = 0;
      if (args.size() != 1 || !ToInt(args[0], 1, 0xFFFFFFFFll, serial)) return fail("expected: worn_out SERIAL");
      // The mark goes straight onto items already read, so this line must come after the item
      // line. Every item with the serial is marked, whichever character owns it.
      bool found = false;
      for (auto& [character, owned] : items)
        for (Item& i : owned)
          if (i.serial == serial) found = i.wornOut = true;
      if (!found) return fail("worn_out names no item line before it");
    } else if (key == "usable") {
      long long id = 0, stars = 0;
      // The star points are read only when a second argument is there and are 0 otherwise.
      if (args.empty() || args.size() > 2 || !ToInt(args[0], 1, 100000, id) ||
          (args.size() == 2 && !ToInt(args[1], -30000, 30000, stars)))
        return fail("expected: usable ITEMID [STARPOINTS]");
      usables.push_back(Usable{static_cast<uint32_t>(id), static_cast<int32_t>(stars)});
    } else if (key == "character") {
      long long id = 0;
      // An id and complete pairs make an odd count: "character 7001 wins 3 draws 1" has five
      // arguments. An even count means that a key lacks its value.
      if (args.empty() || args.size() % 2 != 1 || !ToInt(args[0], 1, 0x7FFFFFFF, id))
        return fail("expected: character ID [KEY VALUE]...");
      // A further line for the same id works on the same entry and changes only the values it
      // names.
      Character& c = characterValues[static_cast<int32_t>(id)];
      // This holds for one line only. After "wins 3 losses 1" gave 4 games, a second line "draws
      // 2" counts again and gives 6, even if the first line had stated its games.
      bool gamesGiven = false;
      for (size_t i = 1; i + 1 < args.size(); i += 2) {
        const std::string& k = args[i];
        const std::string& value = args[i + 1];
        long long n = 0;
        // A number out of range makes the condition of its key false, so the pair runs on to the
        // last branch and is reported there just like an unknown key.
        auto num = [&](long long lo, long long hi) { return ToInt(value, lo, hi, n); };
        // The length counts UTF-16 units, not bytes, since LookBlock has room for 32 of them. A
        // name here is a single word, as the line was split at blanks.
        if (k == "name" && yb::Utf8ToUtf16(value).size() <= 32)
          c.name = value;
        else if (k == "exp" && num(0, 0xFFFFFFFFll))
          c.experience = static_cast<uint32_t>(n);
        else if (k == "games" && num(0, 0xFFFFFFFFll)) {
          c.games = static_cast<uint32_t>(n);
          gamesGiven = true;
        } else if (k == "wins" && num(0, 0xFFFFFFFFll))
          c.wins = static_cast<uint32_t>(n);
        else if (k == "losses" && num(0, 0xFFFFFFFFll))
          c.losses = static_cast<uint32_t>(n);
        else if (k == "draws" && num(0, 0xFFFFFFFFll))
          c.draws = static_cast<uint32_t>(n);
        else if (k == "goals" && num(0, 0xFFFFFFFFll))
          c.goals = static_cast<uint32_t>(n);
        else if (k == "assists" && num(0, 0xFFFFFFFFll))
          c.assists = static_cast<uint32_t>(n);
        else if (k == "stars" && num(-0x80000000ll, 0x7FFFFFFF))
          c.starPoints = static_cast<int32_t>(n);
        else if (k == "fullstars" && num(0, 0xFFFF))
          c.fullStars = static_cast<uint16_t>(n);
        else if (k == "emptystars" && num(0, 0xFFFF))
          c.emptyStars = static_cast<uint16_t>(n);
        else if (k == "manner" && num(-0x80000000ll, 0x7FFFFFFF))
          c.manner = static_cast<int32_t>(n);
        else if (k == "club" && num(-1, 0x7FFFFFFF))
          c.club = static_cast<int32_t>(n);
        else if (k == "class" && num(0, 4))
          c.clubClass = static_cast<int8_t>(n);
        else if (k == "sex" && num(1, 2))
          c.sex = static_cast<uint8_t>(n);
        else if (k == "born" && IsDayText(value))
          c.birthday = value;
        else if (k == "look" && ParseLook(value, c.look))
          c.lookGiven = true;
        else if (const int g = GroupOf(k); g >= 0 && num(0, 255))
          c.groupLevels[static_cast<size_t>(g)] = static_cast<uint8_t>(n);
        else
          return fail("bad character value \"" + k + " " + value + "\"");
      }
      // The status screen shows each count beside its share of the games: a
      // record whose outcomes do not add up reads as nonsense there. A line
      // that leaves the games out counts them from the outcomes.
      const uint64_t outcomes = uint64_t{c.wins} + c.losses + c.draws;
      // The sum is made in 64 bits. One too large for the 32-bit field is not stored, so the
      // comparison below fails and reports it instead of letting a wrapped number pass.
      if (!gamesGiven && outcomes <= 0xFFFFFFFFu) c.games = static_cast<uint32_t>(outcomes);
      // "games 5 wins 3 losses 1" is refused because the outcomes make 4. The test runs once all
      // pairs are read, so their order within the line does not matter.
      if (outcomes != c.games)
        return fail("character " + std::to_string(id) + ": games " + std::to_string(c.games) + " are not wins " +
                    std::to_string(c.wins) + " + losses " + std::to_string(c.losses) + " + draws " +
                    std::to_string(c.draws));
    } else if (key == "item") {
      // The same scheme as for goods: COUNT defaults to 1, MASK to 0 and OPENED to 1, and the
      // first five arguments are required.
      long long n[8] = {0, 0, 0, 0, 0, 1, 0, 1};
      const long long lo[8] = {1, 1, 0, 0, -32768, 1, 0, 0};
      const long long hi[8] = {0x7FFFFFFF, 0xFFFFFFFFll, 0xFFFFFFFFll, 19, 32767, 0xFFFF, 0xFFFFFFFFll, 1};
      bool ok = args.size() >= 5 && args.size() <= 8;
      for (size_t i = 0; ok && i < args.size(); ++i) ok = ToInt(args[i], lo[i], hi[i], n[i]);
      if (!ok) return fail("expected: item CHARACTER SERIAL ITEMID KIND POSITION [COUNT [MASK [OPENED]]]");
      Item item;
      item.serial = static_cast<uint32_t>(n[1]);
      item.itemId = static_cast<uint32_t>(n[2]);
      item.kind = static_cast<uint8_t>(n[3]);
      item.position = static_cast<int16_t>(n[4]);
      item.count = static_cast<uint16_t>(n[5]);
      item.mask = static_cast<uint32_t>(n[6]);
      item.opened = n[7] != 0;
      // The list for a character is made at its first item. The character needs no line of its
      // own, and nothing here checks that an account has it.
      items[static_cast<int32_t>(n[0])].push_back(item);
    } else if (key == "lobby_line") {
      long long sender = 0;
      if (args.size() < 2 || !ToInt(args[0], 1, 0x7FFFFFFF, sender)) return fail("expected: lobby_line CHARACTER TEXT...");
      // There is one lobby line only, so a later one replaces both sender and text.
      lobbyLineSender = static_cast<int32_t>(sender);
      lobbyLine = args[1];
      for (size_t i = 2; i < args.size(); ++i) lobbyLine += " " + args[i];
    } else if (key == "mail") {
      long long receiver = 0, sender = 0, read = 0;
      // The sender's range runs from -1 upwards, so 0 has to be refused separately. ToInt must
      // come before that test, as it fills sender.
      if (args.size() < 4 || !ToInt(args[0], 1, 0x7FFFFFFF, receiver) || !ToInt(args[1], -1, 0x7FFFFFFF, sender) ||
          sender == 0 || !ToInt(args[2], 0, 1, read))
        return fail("expected: mail RECEIVER <SENDER|-1> <0|1> TEXT...");
      MailLine m{static_cast<int32_t>(receiver), static_cast<int32_t>(sender), read != 0, args[3]};
      for (size_t i = 4; i < args.size(); ++i) m.text += " " + args[i];
      mails.push_back(m);
    } else if (key == "community" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      community = args[0] == "on";
    } else if (key == "on_line") {
      if (args.empty()) return fail("expected: on_line CHARACTER...");
      // Ids add up over several lines, and one id may appear more than once.
      for (const std::string& a : args) {
        long long id = 0;
        if (!ToInt(a, 1, 0x7FFFFFFF, id)) return fail("on_line: not a character id: " + a);
        onLine.push_back(static_cast<int32_t>(id));
      }
    } else if (key == "open_room") {
      long long serial = 0, mode = 0, map = 0, limit = 0;
      if (args.size() < 5 || !ToInt(args[0], 1, 0xFFFF, serial) || !ToInt(args[1], 0, 21, mode) ||
          !ToInt(args[2], -1, 0x7FFF, map) || !ToInt(args[3], 1, 6, limit))
        return fail("expected: open_room SERIAL MODE MAP LIMIT NAME...");
      OpenRoom r{static_cast<uint16_t>(serial), static_cast<uint16_t>(mode), static_cast<int16_t>(map),
                 static_cast<uint8_t>(limit), args[4]};
      for (size_t i = 5; i < args.size(); ++i) r.name += " " + args[i];
      // The serial is compared with the rooms read so far, so of two lines with the same serial
      // the second is the one reported.
      for (const OpenRoom& other : openRooms)
        if (other.serial == r.serial) return fail("open_room: room " + args[0] + " is given twice");
      openRooms.push_back(r);
    } else if (key == "club") {
      long long id = 0, leader = 0, front = 0, back = 0, points = 0, level = 1;
      // Four arguments are refused because an emblem needs both its halves. The values left out
      // stay at 0, the level at 1.
      if ((args.size() != 3 && (args.size() < 5 || args.size() > 7)) || !ToInt(args[0], 1, 0x7FFFFFFF, id) ||
          !ToInt(args[1], 1, 0x7FFFFFFF, leader) ||
          (args.size() >= 5 && (!ToInt(args[3], 0, 0xFFFF, front) || !ToInt(args[4], 0, 0xFFFF, back))) ||
          (args.size() >= 6 && !ToInt(args[5], 0, 0xFFFFFFFF, points)) ||
          (args.size() == 7 && !ToInt(args[6], 1, 0xFFFF, level)))
        return fail("expected: club ID LEADER NAME [FRONT BACK [POINTS [LEVEL]]]");
      // A second line for the same club writes every field again, so what it leaves out goes back
      // to the default rather than keeping the earlier value.
      Club& club = clubs[static_cast<int32_t>(id)];
      club.leader = static_cast<int32_t>(leader);
      club.name = args[2];
      // The front half takes the upper 16 bits: front 3 and back 5 give 3 * 65536 + 5 = 196613.
      club.emblem = static_cast<uint32_t>(front << 16 | back);
      // Giving an emblem is what makes a club listed; one with only a leader and a name is stored
      // but not listed.
      club.listed = args.size() >= 5;
      club.points = static_cast<uint32_t>(points);
      club.level = static_cast<uint16_t>(level);
    } else if (key == "coins" && one(-0x80000000ll, 0x7FFFFFFF)) {
      coins = static_cast<int32_t>(v);
    } else if (key == "level_up_price" && one(0, 0xFFFF)) {
      levelUpPrice = static_cast<uint16_t>(v);
    } else if (key == "match_rewards") {
      long long n[4] = {};
      // The count is tested inside the loop, ahead of args[i], so a short line fails before any
      // missing argument is read.
      for (size_t i = 0; i < 4; ++i)
        if (args.size() != 4 || !ToInt(args[i], 0, 0x7FFF, n[i]))
          return fail("expected: match_rewards CLUB_POINTS CLUB_COINS PLAYER_POINTS PLAYER_VALUE");
      matchRewards = {static_cast<int16_t>(n[0]), static_cast<int16_t>(n[1]), static_cast<int16_t>(n[2]),
                      static_cast<int16_t>(n[3])};
    } else if (key == "mission_state") {
      long long id = 0, medal = 0, result = 0;
      // The result stops at 0xFFFFFF because it is kept as a float, which holds whole numbers
      // exactly up to 2^24.
      if (args.size() != 3 || !ToInt(args[0], 0, 68, id) || !ToInt(args[1], 0, 2, medal) ||
          !ToInt(args[2], 1, 0xFFFFFF, result))
        return fail("expected: mission_state MISSION MEDAL RESULT");
      missionStates[static_cast<int32_t>(id)] = MissionState{static_cast<uint8_t>(medal), static_cast<float>(result)};
    } else if (key == "last_slot" && one(0, 2)) {
      lastSlot = static_cast<uint8_t>(v);
    } else if (key == "level_table" && !args.empty()) {
      // A lone "off" switches the table off but leaves its thresholds as they are.
      levelTableOn = !(args.size() == 1 && args[0] == "off");
      if (levelTableOn) {
        // A new line replaces the table instead of extending it, and the clearing also lets its
        // first threshold be any number.
        levelTable.clear();
        for (const std::string& a : args) {
          long long n = 0;
          // Equal neighbours are allowed: "0 100 100 300" passes, "0 100 50" does not. back() is
          // read only once the table holds something.
          if (!ToInt(a, -0x80000000ll, 0x7FFFFFFF, n) || (!levelTable.empty() && n < levelTable.back()) ||
              levelTable.size() >= 1000)
            return fail("expected: level_table off | <ascending thresholds>");
          levelTable.push_back(static_cast<int32_t>(n));
        }
      }
    } else if (key == "club_list" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      clubListOn = args[0] == "on";
    } else if (key == "peers" && args.size() == 1 && (args[0] == "direct" || args[0] == "relay")) {
      peersDirect = args[0] == "direct";
    } else if (key == "relay_delay" && one(0, 60000)) {
      relayDelayMs = static_cast<int>(v);
    } else if (key == "relay_drop_every" && one(0, 1000000)) {
      relayDropEvery = static_cast<int>(v);
    } else if (key == "relay_stall" && args.size() == 2 && ToInt(args[0], 1, 0xFFFFFFFFll, v)) {
      // The first number must be stored before the second ToInt overwrites v.
      relayStallPlayer = static_cast<uint32_t>(v);
      if (!ToInt(args[1], 1, 1000000, v)) return fail("malformed \"relay_stall\"");
      relayStallAfter = static_cast<int>(v);
    } else if (key == "relay_dup_every" && one(0, 1000000)) {
      relayDupEvery = static_cast<int>(v);
    } else if (key == "relay_reorder_every" && one(0, 1000000)) {
      relayReorderEvery = static_cast<int>(v);
    } else if (key == "relay_jitter" && one(0, 10000)) {
      relayJitterMs = static_cast<int>(v);
    } else if (key == "match_loading" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      matchLoading = args[0] == "on";
    } else if (key == "match_result" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      matchResult = args[0] == "on";
    } else if (key == "match_start_value" && one(0, 0xFFFFFFFFll)) {
      matchStartValue = static_cast<uint32_t>(v);
    } else if (key == "beginner_results" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      beginnerResults = args[0] == "on";
    } else if (key == "lobby_join_ok" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      lobbyJoinOk = args[0] == "on";
    } else if (key == "room_joined" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      roomJoined = args[0] == "on";
    } else if (key == "quick_start" && one(0, 0xFFFF)) {
      quickStartRoom = static_cast<int>(v);
    } else if (key == "invite" && one(0, 0xFFFF)) {
      inviteRoom = static_cast<int>(v);
    } else if (key == "match_start" && one(0, 6)) {
      matchStart = static_cast<int>(v);
    } else if (key == "frame_clock" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      frameClock = args[0] == "on";
    } else if (key == "match_start_delay" && one(0, 600000)) {
      matchStartDelayMs = static_cast<int>(v);
    } else if (key == "room_size" && one(1, 6)) {
      roomSize = static_cast<int>(v);
    } else if (key == "room_map" && one(0, 0xFFFF)) {
      roomMap = static_cast<int>(v);
    } else if (key == "room_mode" && one(0, 21)) {
      roomMode = static_cast<int>(v);
    } else if (key == "match_seed" && one(0, 0xFFFFFFFFll)) {
      matchSeed = static_cast<uint32_t>(v);
    } else if (key == "match_p2p" && one(0, 1)) {
      matchPeerToPeer = static_cast<uint8_t>(v);
    } else if (key == "room_ready" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      roomReady = args[0] == "on";
    } else if (key == "ready_alone" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
      readyAlone = args[0] == "on";
    } else if (key == "coop_limit" && one(0, 6)) {
      coopLimit = static_cast<int>(v);
    } else if (key == "frame_rate" && one(0, 1000)) {
      frameRate = static_cast<int>(v);
    } else if (key == "frame_tick" && one(10, 1000)) {
      frameTickMs = static_cast<int>(v);
    } else if (key == "frame_pause" && args.size() == 2 && ToInt(args[0], 0, 1000000, v)) {
      // Stored at once, since v is used again for the length of the pause.
      framePauseEvery = static_cast<int>(v);
      if (!ToInt(args[1], 0, 10000, v)) return fail("malformed \"frame_pause\"");
      framePauseMs = static_cast<int>(v);
    } else {
      return fail("unknown or malformed \"" + key + "\"");
    }
  }
  number = 0;
  if (account.empty() || password.empty()) return fail("a scenario needs its account and password");
  // Accounts and character ids are unique: a reply names its owner by them.
  std::map<std::string, int> names;
  std::map<int32_t, int> ids;
  for (const Account& a : Accounts()) {
    // The counter is 0 at the first sight of a name and then goes up, so the condition holds from
    // the second one on. Accounts is used rather than the raw fields so that default ids count
    // too: an extra account with character 7001 clashes with a main account that left its
    // characters out.
    if (names[a.name]++) return fail("account \"" + a.name + "\" appears twice");
    for (int32_t id : a.characters)
      if (id != -1 && ids[id]++) return fail("character " + std::to_string(id) + " belongs to two slots");
  }
  return true;
}

// Builds a new list on each call, the main account first and the extra ones in the order of their
// lines. Changing the result does not change the scenario.
std::vector<TestScenario::Account> TestScenario::Accounts() const {
  std::vector<Account> all;
  Account main;
  main.name = account;
  main.password = password;
  // A characters line cannot produce -2, as ParseIds takes nothing below -1, so -2 in the first
  // slot selects the default of one character, 7001. A line of three times -1 is kept and gives an
  // account without characters.
  main.characters = characters[0] == -2 ? std::array<int32_t, 3>{7001, -1, -1} : characters;
  all.push_back(main);
  all.insert(all.end(), extraAccounts.begin(), extraAccounts.end());
  return all;
}

// The club comes from the argument and not from the character's own value, so the caller decides
// which one the block shows. Bytes not written here stay 0. The look written is c's as it stands;
// the default figure is filled in by CharacterOf, not here.
std::vector<uint8_t> TestScenario::LookBlock(int32_t character, const Character& c, int32_t club) {
  std::vector<uint8_t> b(464, 0);
  auto put32 = [&](size_t at, uint32_t v) { yb::StoreLE<uint32_t>(b.data() + at, v); };
  // The block's first word is the character number: the client finds its
  // own player's row and statistics by it.
  put32(0, static_cast<uint32_t>(character));
  const std::u16string name = yb::Utf8ToUtf16(c.name.c_str());
  // The name takes at most 64 bytes from offset 4 on. With all 32 units in use no closing zero
  // follows inside that space.
  for (size_t i = 0; i < name.size() && i < 32; ++i) yb::StoreLE<char16_t>(b.data() + 4 + 2 * i, name[i]);
  // At most 31 bytes are copied, to offsets 132 to 162, so byte 163 stays 0 and ends the text
  // before the sex at 164.
  std::memcpy(b.data() + 132, c.birthday.data(), std::min<size_t>(c.birthday.size(), 31));
  b[164] = c.sex;
  put32(332, c.games);
  put32(336, c.wins);
  put32(340, c.experience);
  put32(344, c.goals);
  put32(348, c.assists);
  put32(372, static_cast<uint32_t>(c.manner));
  put32(424, static_cast<uint32_t>(club));
  // The twelve costume parts: its base look where nothing is worn. The
  // room draws its figures from them.
  for (size_t i = 0; i < c.look.size(); ++i) put32(168 + 4 * i, c.look[i]);
  return b;
}

// Writes over the part words that LookBlock filled, so it has to be called after it; when two
// items cover the same part, the later call wins.
void TestScenario::Wear(std::vector<uint8_t>& b, uint32_t itemId, int16_t position, uint32_t mask) {
  // Such an item leaves the block as it was. The last position, 19, ends at offset 168 + 4 * 19 +
  // 4 = 248.
  if (position < 0 || position > 19 || b.size() < 464) return;
  // A mask replaces the position: mask 5 has bits 0 and 2 set, so the item goes to offsets 168 and
  // 176. Bits above 11 are ignored. From position 12 on the mask plays no part, and position 15
  // writes only offset 228.
  if (position < 12 && mask != 0) {
    for (size_t part = 0; part < 12; ++part)
      if (mask & (1u << part)) yb::StoreLE<uint32_t>(b.data() + 168 + 4 * part, itemId);
    return;
  }
  yb::StoreLE<uint32_t>(b.data() + 168 + 4 * static_cast<size_t>(position), itemId);
}

// Returns a copy with the gaps filled and leaves the stored values alone. The default figure is
// used only without a look of its own: "look 0" sets lookGiven, so that character keeps an empty
// look.
TestScenario::Character TestScenario::CharacterOf(int32_t id) const {
  // find does not create an entry, so asking for an unknown id is allowed in this const method and
  // gives a default character.
  auto it = characterValues.find(id);
  Character c = it == characterValues.end() ? Character() : it->second;
  // A character without a name is called after its id, such as "Char7001".
  if (c.name.empty()) c.name = "Char" + std::to_string(id);
  // The first default figure of the character creation of its sex: hair,
  // face (its eyes and skin tone), jersey, shorts and boots.
  if (!c.lookGiven && c.look == std::array<uint32_t, 12>{})
    c.look = c.sex == 2 ? std::array<uint32_t, 12>{1102, 1801, 1201, 1301, 1402}
                        : std::array<uint32_t, 12>{1103, 1801, 1201, 1301, 1402};
  return c;
}
