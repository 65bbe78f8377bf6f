#pragma once
// A test server scenario: what the servers answer, read from a small text
// file (format in README.md).
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct TestScenario {
  enum class Result { Accept, Refuse, Queue, Close, MsgError };
  enum class Udp { Off, Ack, Silent };

  // One account that may log in; the first is `account`/`password`.
  struct Account {
    std::string name;                               // UTF-8
    std::string password;                           // UTF-8
    std::array<int32_t, 3> characters{-1, -1, -1};  // -1: empty slot
  };
  // The values a 1096-byte character block is built from.
  struct Character {
    std::string name;  // UTF-8; empty: "Char<id>"
    uint32_t experience = 0;
    // Every game ends in one of the three: games = wins + losses + draws.
    uint32_t games = 0;
    uint32_t wins = 0;
    uint32_t losses = 0;
    uint32_t draws = 0;
    uint32_t goals = 0;
    uint32_t assists = 0;
    int32_t starPoints = 0;
    uint16_t fullStars = 0;
    uint16_t emptyStars = 0;
    int32_t manner = 50;
    int32_t club = -1;
    // The class in that club; -1: Leader for a club's leader, else Normal.
    int8_t clubClass = -1;
    uint8_t sex = 1;
    // The attribute groups' levels: heart, brain, leg, foot.
    std::array<uint8_t, 4> groupLevels{};
    // The base look: an item id per display slot (0 hair ... 11 back
    // accessory), as the scenario or a creation request chose it; when
    // neither did, the creation's first default figure of the sex.
    std::array<uint32_t, 12> look{};
    bool lookGiven = false;
    // "YYYY-MM-DD": a scenario line's "born" or this one; a character the
    // server creates is born on the day it was made.
    std::string birthday = "2000-01-01";
  };

  // One owned item of a character's item list (its 144-byte block).
  struct Item {
    uint32_t serial = 0;
    uint32_t itemId = 0;
    uint8_t kind = 0;
    int16_t position = 100;
    uint16_t count = 1;
    uint32_t mask = 0;
    bool opened = true;  // its counting has begun (a worn item's has)
    bool wornOut = false;  // its days have run out: worn out until fixed
  };

  // One way to buy an item in a shop: its price for an amount (days or
  // units), scaled by the shop's percentage.
  struct Goods {
    uint16_t shop = 1;
    uint32_t itemId = 0;
    uint8_t kind = 0;  // the item's type: its bag
    uint8_t currency = 0;
    uint32_t price = 0;
    uint16_t amount = 0;
    uint8_t percent = 100;
    uint8_t mark = 6;
  };
  // An item the server lets be used: using it adds star points and uses
  // one unit up (tickets stay).
  struct Usable {
    uint32_t itemId = 0;
    int32_t starPoints = 0;
  };

  std::string account;   // UTF-8
  std::string password;  // UTF-8
  uint32_t player = 1001;
  Result result = Result::Accept;
  int refuseCode = 0;
  int queuePosition = 0;
  int queueStep = 5;
  int32_t onlineTime = -2;  // -2: not sent
  bool relay = false;
  bool pingEcho = true;
  int pingDelayMs = 0;
  int closeAfterMs = -1;  // -1: never
  int closeAfterFrames = -1;  // -1: never; N: the members' links close after N bundles of a match
  int kickAfterFrames = -1;  // -1: never; N: the members are kicked out of the room after N bundles of a match
  Udp udp = Udp::Off;
  bool lobby = true;
  // The join of a lobby is confirmed (0x200d) after its lists.
  bool lobbyJoinOk = false;
  // The channel list's lobbies (`channel KIND PLAYERS NAME`, one a line, in
  // order; channel numbers from 1). None given: a lobby of kind 1 and one
  // of kind 2.
  struct Channel {
    uint32_t kind = 1;
    uint16_t players = 0;
    std::string name;  // UTF-8
  };
  std::vector<Channel> channels;
  // After the second room page a client asks for (the list is shown by
  // then): the character's mission results (none played), as a server
  // sends them outside a mission.
  bool beginnerResults = false;
  // A quick start (0x3009) puts the client into this room (0: not answered).
  int quickStartRoom = 0;
  int inviteRoom = 0;  // a lobby join is answered by an invitation to this room (0: none)
  // A line to the channel from another character (`lobby_line`), given
  // after each lobby join (sender 0: none).
  int32_t lobbyLineSender = 0;
  std::string lobbyLine;  // UTF-8
  // The joiner of a room is told it sits there (room data kind 6).
  bool roomJoined = false;
  // Account data and characters.
  std::array<int32_t, 3> characters{-2, -2, -2};  // -2: the default (7001, -1, -1)
  std::vector<Account> extraAccounts;
  std::map<int32_t, Character> characterValues;
  std::map<int32_t, std::vector<Item>> items;  // by character id
  // Mails held for a character from the start (`mail`): the sender's
  // character id, or -1 for the system's.
  struct MailLine {
    int32_t receiver = -1;
    int32_t sender = -1;
    bool read = false;
    std::string text;  // UTF-8
  };
  std::vector<MailLine> mails;
  int32_t coins = 0;
  uint16_t levelUpPrice = 1;  // full stars a level-up costs
  // What a match's result gives a member of the side that won it
  // (`match_rewards`): its club points and club coins (the side's), the
  // member's player points and player value; a draw gives half, a loss a
  // quarter.
  struct MatchRewards {
    int16_t clubPoints = 30, clubCoins = 120, playerPoints = 24, playerValue = 48;
  };
  MatchRewards matchRewards;
  // Missions the characters have played: the medal (0 gold, 1 silver,
  // 2 bronze) and the own result, by mission id.
  struct MissionState {
    uint8_t medal = 2;
    float result = 0.0f;
  };
  std::map<int32_t, MissionState> missionStates;
  uint8_t lastSlot = 0;
  std::vector<Goods> goods;
  std::vector<Usable> usables;
  bool levelTableOn = false;  // sent only when the scenario gives one
  std::vector<int32_t> levelTable{0, 100, 300, 600, 1000};
  bool clubListOn = false;  // an empty club list after the level table
  // Rooms and the match-data relay.
  bool peersDirect = false;  // the direct flag of the room's peer lists
  int relayDelayMs = 0;
  int relayDropEvery = 0;  // 0: none; N: every N-th relayed message is dropped
  int relayDupEvery = 0;      // every N-th relayed message goes out twice
  // From the N-th relayed message on (0: never) nothing of player
  // relayStallPlayer's match data is relayed: his peers wait for his frames.
  int relayStallAfter = 0;
  uint32_t relayStallPlayer = 0;
  int relayReorderEvery = 0;  // every N-th relayed message is held back behind the next one to its addressee
  int relayJitterMs = 0;      // each relayed message waits a further 0 to N ms (a seeded draw)
  // A server-paced match: when this many clients sit in a room (0: never),
  // the room's match starts and their room commands are bundled per tick.
  int matchStart = 0;
  bool frameClock = false;    // a tick without commands still is a frame
  // With frameClock: the clock gives this many frames a second, the
  // members' own frames counted (0: one frame a tick nobody sent in).
  int frameRate = 0;
  int matchStartDelayMs = 0;  // the start waits this long after the N-th join
  int roomSize = 2;           // the user limit of the room info (room_ready)
  int roomMap = 1;            // the map id of the room info's settings
  int roomMode = 0;           // its mode, the game type index (0: a rule without items)
  uint32_t matchSeed = 1;
  uint8_t matchPeerToPeer = 0;
  int frameTickMs = 100;
  // Every framePauseEvery-th frame bundle of a match is followed by a
  // pause of framePauseMs before the next tick (0: none): the clients run
  // out of frames meanwhile and step ahead of them.
  int framePauseEvery = 0;
  int framePauseMs = 0;
  // Seats and readiness of a room (room data kind 5; a member sits at his
  // slot until he moves) sent on
  // every join, leave and ready change; the match starts once every member
  // of two or more is ready (the captain's ready being its start request).
  bool roomReady = false;
  // With room_ready: a lone member's ready starts the match too (a person
  // playing against computer players).
  bool readyAlone = false;
  // The user limit of a co-op room (modes 16 to 20) a client makes: 0 the
  // limit it asked for; 1 a room its maker plays alone with the computer
  // players.
  int coopLimit = 0;
  // The whole match start and end: the set-up (kind 3) first, the start
  // (kind 4) once every member reported its loading done (command 9, each
  // answered to all as kind 8), and the result (kind 7) once every member
  // sent the match's end (command 10).
  bool matchLoading = false;
  bool matchResult = false;
  uint32_t matchStartValue = 0;
  // Chat, friends, mail with gifts and club pages relayed between the
  // clients logged in (TestServerCommunity.cpp).
  bool community = false;
  // Characters of other accounts the server holds on line without a client
  // of theirs (`on_line`): a person playing alone finds them by name.
  std::vector<int32_t> onLine;
  // Rooms the world keeps open with nobody in them (`open_room SERIAL MODE
  // MAP LIMIT NAME...`): listed on the pages of their mode, joined by
  // number, and found by a quick start whose mode lists them when that
  // mode does not list the quick-start room.
  struct OpenRoom {
    uint16_t serial = 0;
    uint16_t mode = 0;
    int16_t map = 0;
    uint8_t limit = 1;
    std::string name;  // UTF-8
  };
  std::vector<OpenRoom> openRooms;
  struct Club {
    int32_t leader = -1;  // character id
    std::string name;     // UTF-8
    // Front emblem item id in the high 16 bits, back in the low; a club
    // given one is a row of the club list (club_list on).
    uint32_t emblem = 0;
    bool listed = false;
    uint32_t points = 0;  // the club points its list row shows
    // A club made by a client here: the uniform of each sex (boys' 12 slots,
    // then the girls') and the comment its request carried.
    std::array<int32_t, 24> uniform{};
    std::u16string comment;
    // What the club's members change during the server's run: its coins
    // and its eight attribute levels.
    uint32_t coins = 5000;
    std::array<uint8_t, 8> attributes{};
    // Its level (a row of the shipped GUILD_Level.xml), raised by level-ups.
    uint16_t level = 1;
  };
  std::map<int32_t, Club> clubs;
  std::string name;  // the scenario file's name, for the log

  // Every account, the main one first, with its character ids filled in.
  std::vector<Account> Accounts() const;
  // The values of a character (defaults when the scenario names none).
  Character CharacterOf(int32_t id) const;
  // The 464-byte look block a room and a match show of a character: its
  // number, name, sex, counters, club and base look; Wear puts an item on
  // it by position (a garment on every part its equip mask covers, as the
  // wardrobe dresses it; the emblem place and the action and item slots
  // 12 to 19 as they stand).
  static std::vector<uint8_t> LookBlock(int32_t character, const Character& c, int32_t club);
  static void Wear(std::vector<uint8_t>& block, uint32_t itemId, int16_t position, uint32_t mask);

  // False with a message naming the line on a bad file.
  bool Load(const std::string& path, std::string& error);
  bool Parse(const std::string& text, std::string& error);
};
