#pragma once
// CTestServer: the login server and the front end of a scenario, on
// 127.0.0.1, over the select-mode server socket manager: the login, the
// account and character data, the lobby and player lists, rooms of the
// clients logged in and the relay of their match data. It speaks only what
// the client's side of the protocol defines; it is a test fixture, not a
// game server.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FrameClock.h"
#include "TestScenario.h"
#include "data/CharacterTables.h"
#include "data/MissionTable.h"
#include "data/QuestList.h"
#include "data/BonusTables.h"
#include "TestServerCoop.h"
#include "TestServerQuests.h"

class CNetListenSocket;
class CNetSocketLink;
class CNetUdpLink;
class CNetEventListener;
class CSelectSocketManager;
class CSockAddr;
struct SNetLinkEvent;

class CTestServer {
 public:
  CTestServer(const TestScenario& scenario, FILE* log);
  // Every timer of the scenario (the frame tick, the delays, a room's
  // countdown, the relay's delay) runs `factor` times faster than real
  // time, as a client whose engine clock runs as fast expects; set before
  // Start. 1 is real time.
  void SetClockScale(int factor) { m_clockScale = factor < 1 ? 1 : factor; }
  ~CTestServer();
  CTestServer(const CTestServer&) = delete;
  CTestServer& operator=(const CTestServer&) = delete;

  static CTestServer* Instance();

  // Listens on 127.0.0.1: the login port given (0: any free one) and a
  // free front-end port; opens the UDP endpoint.
  bool Start(uint16_t loginPort);
  uint16_t LoginPort() const { return m_loginPort; }
  uint16_t FrontEndPort() const { return m_frontEndPort; }
  uint16_t UdpPort() const { return m_udpPort; }
  // One network poll plus the timed actions.
  void Step();

  void OnTcp(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link);
  void OnUdp(uint16_t id, const uint8_t* body, uint32_t length, const CSockAddr& source);

 private:
  enum class Role { Login, Relay, FrontEnd };
  struct Peer {
    Role role = Role::Login;
    std::unique_ptr<CNetEventListener> listener;
    bool dead = false;
    bool loggedIn = false;
    bool relayEntered = false;
    int queueLeft = 0;
    int queueRequests = 0;
    int64_t closeAtMs = -1;
    int64_t deliverAtMs = -1;
    int account = -1;        // index of the account once its credentials matched
    uint32_t player = 0;     // the player id of the login
    int32_t character = -1;  // the character shown to other players
    std::chrono::steady_clock::time_point loggedInAt;  // with the login's online time, a quest's pay
    uint16_t room = 0;       // 0: in no room
    uint8_t slot = 0;        // slot in that room
    uint16_t channel = 0;    // the lobby channel joined (0x3003), 0 none
    int roomPages = 0;           // room pages asked for
  };
  // A room of real clients: who sits in which of the six slots.
  struct RoomState {
    std::array<CNetSocketLink*, 6> slots{};
    int master = -1;
    // The server-paced match: each member's room commands since the last
    // tick, one group per 0x300c.
    bool running = false;
    bool endAfterTick = false;
    int64_t startAtMs = 0;  // a delayed match start (0: none)
    int64_t nextTickMs = 0;
    int bundles = 0;  // frame bundles of the running match
    CFrameClock clock;  // with frame_rate
    std::array<std::vector<std::vector<uint8_t>>, 6> groups;
    std::array<uint8_t, 6> ready{};  // with room_ready: each slot's ready flag
    // The whole match (match_loading, match_result): who has loaded, who
    // has ended.
    bool loading = false;
    bool resultPending = false;
    std::array<bool, 6> loaded{};
    std::array<bool, 6> ended{};
    // The members' statistics (room commands 22 and 23): every member
    // reports every player, so each is kept once by player, kind and
    // frame; the result block carries their sums (kind 0 a goal, value 0
    // an own goal; 1 assist, 2 pass, 3 ball won, 4 push, 5 item, 6 special).
    std::map<std::tuple<int32_t, uint16_t, uint16_t>, int32_t> statistics;  // (player, kind, frame) -> value
    // A room the client made (0x3006): its name, member limit and the
    // settings block it gave, told back in the room information. A room
    // for one starts once its lone member is ready.
    bool made = false;
    bool open = false;  // kept (and listed) with nobody in it
    uint8_t limit = 6;
    std::u16string name;
    std::vector<uint8_t> settings;
    // Each slot's seat (room position), told in the seat table; a member
    // moves by room command 11.
    std::array<int8_t, 6> seatOf{0, 1, 2, 3, 4, 5};
    // A made room in a co-op mode: its computer players.
    std::vector<testserver_coop::SComputer> computers;
    // A member reported a quest started here (0x807e): a quest pays through
    // its own messages, so the match's result gives no star points.
    bool quest = false;
  };
  // A room's match played alone (practice, a mission, a quest: a room the
  // client made outside the co-op modes): it pays nothing and counts as no
  // game of the members' records.
  bool SinglePlay(const RoomState& r) const;
  // What a client's UDP login told of its addresses.
  struct UdpSeen {
    std::string localText;
    uint16_t localPort = 0;
    std::string internetText;
    uint16_t internetPort = 0;
  };
  struct Delayed {
    int64_t atMs;
    CNetSocketLink* link;
    uint16_t id;
    std::vector<uint8_t> body;
  };

  void OnAccepted(CNetSocketLink* link, Role role);
  void OnLinkEvent(CNetSocketLink* link, int kind);
  void Send(CNetSocketLink* link, uint16_t id, const std::vector<uint8_t>& body);
  void Greet(CNetSocketLink* link, Peer& peer);
  void OnLoginRequest(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length);
  void Accept(CNetSocketLink* link, Peer& peer);
  void OnLobbyRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer);
  void OnCreateOrDeleteCharacter(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer);
  void OnCharacterRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer);
  void OnPlayerListRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer);
  void JoinRoom(CNetSocketLink* link, Peer& peer, uint16_t room);
  // The join failure's codes the client tells apart (0x2018 {code, 0}).
  enum : uint16_t { kJoinFull = 0, kJoinNoRoom = 4 };
  void SendJoinFailed(CNetSocketLink* link, uint16_t code);
  // Whether a join by number finds a room: one the server holds, the
  // scenario's quick-start or invitation room, a room of the lobby's room
  // list (11 to 13) or a page's own room (100 + page).
  bool RoomKnown(uint16_t room) const;
  void CreateRoom(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length);
  void SendRoomInfo(CNetSocketLink* link, uint16_t key, const RoomState& room);
  // Takes the client out of its room and tells the others (the leaver too
  // when it asked).
  void LeaveRoom(CNetSocketLink* link, Peer& peer, bool answer);
  std::vector<uint8_t> MatchResultBlock(const RoomState& r) const;
  void SendRoomData(const RoomState& room, const std::vector<uint8_t>& payload);
  // room_ready: the seat table to every member, and ready / unready outside
  // a match (true when the commands were taken).
  void SendSeats(const RoomState& room);
  bool OnReadyCommands(uint16_t roomKey, RoomState& room, uint8_t slot, const uint8_t* body, uint32_t length);
  void StartMatch(uint16_t roomKey, RoomState& room);
  // Room commands outside a match that change the room: 11 a member's move
  // to a free seat, 19 a made room's settings (map and mode; a co-op room's
  // computer players follow the mode, or are drawn again by its captain
  // when the mode stays).
  void OnRoomChangeCommands(uint16_t roomKey, RoomState& room, uint8_t slot, const uint8_t* body, uint32_t length);
  void OnUserLimitCommand(uint16_t roomKey, RoomState& room, uint8_t slot, uint8_t limit);
  int RoomModeOf(const RoomState& room) const;
  // The rooms with members a room page of a mode lists (0 all, 15 the
  // co-op modes), as page records; single-play rooms are never listed, nor
  // co-op rooms outside a co-op channel.
  std::vector<std::vector<uint8_t>> ListedRooms(int mode, bool coopChannel) const;
  // The lobby kind of the co-op channels.
  static constexpr uint32_t kCoopChannelKind = 2;
  // The channels of a scenario that names none: one for all levels (kind
  // 1) and one of kind 2.
  static std::vector<TestScenario::Channel> DefaultChannels();
  // Whether the peer's channel is a co-op one (lobby kind 2, the lowest
  // levels'); true while the channel is unknown.
  bool InCoopChannel(const Peer& peer) const;
  // An open room of the scenario as nobody has used it yet.
  void OpenScenarioRoom(const TestScenario::OpenRoom& open);
  // The room a quick start in a mode finds: an open room with a free seat
  // that the mode's page lists when that page does not list the scenario's
  // quick-start room, else the quick-start room (0: none).
  uint16_t QuickStartRoomFor(int mode, bool coopChannel) const;
  // The page's own room of a page, numbered 100 + page, when a page of
  // that mode lists it (none when nobody's room of that number is listed
  // instead): with the scenario's room mode, the room the server keeps
  // under that number as a join finds it (its name, size, map and mode,
  // nobody in it); without one, an item room (mode 2) held by one player
  // who is no client.
  std::vector<uint8_t> PageOwnRoom(int mode, uint8_t page) const;
  // The first free seat of a joiner (a co-op room's people stand where no
  // computer player does); -1 when none.
  int FreeSeat(const RoomState& room, int slot) const;
  // The co-op room's computer players: the whole list to one member
  // (0x808f), a change of one to every member.
  void SendComputers(CNetSocketLink* link, const RoomState& room);
  void SendToRoom(const RoomState& room, uint16_t id, const std::vector<uint8_t>& body);
  // 0x8084: the captain's draw of a computer player's list index.
  void OnComputerChange(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length);
  void OnRoomCommands(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length);
  void TickMatches();
  // Starts a room's match (kind 4) once every member loaded, ends it once
  // every member ended; called after commands and after a member left.
  void CheckRoomProgress(uint16_t key, RoomState& room);
  void SendMatchStart(uint16_t key, RoomState& room);
  // A relayed message to its addressee with the scenario's delay, jitter,
  // duplication and reordering.
  void QueueRelayed(CNetSocketLink* target, std::vector<uint8_t> body);
  void RelayMatchData(CNetSocketLink* link, Peer& peer, const uint8_t* body, uint32_t length);
  bool OwnsCharacter(const Peer& peer, uint32_t id) const;
  // The level-up (0x8030) and the self comment (0x802f) of the status
  // screens (TestServerProfile.cpp); false for another request.
  bool OnProfileRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer);
  std::map<int32_t, std::u16string> m_comments;  // self comments by character
  // The server's best of a mission (by id): the first won result it was
  // sent, and its character's name.
  struct MissionBest {
    float result = 0.0f;
    std::u16string name;
  };
  std::map<int32_t, MissionBest> m_missionBests;
  // The shipped mission table beside the executable (read at the first won
  // mission) that grades the results.
  CMissionTable* Missions();
  std::unique_ptr<CMissionTable> m_missions;
  bool m_missionsRead = false;
  std::map<int32_t, std::map<int32_t, int32_t>> m_questWins;  // by character: wins by quest id
  // The attribute groups a won quest pays into, by character (taken from
  // the scenario's levels at the first pay); the shipped quest list and
  // level table beside the executable price the pay (read at the first).
  std::map<int32_t, testserver_quests::Groups> m_questGroups;
  bool PayQuest(const Peer& peer, int32_t character, int32_t quest);
  // A quest's start (0x807e) takes its grade's price from the account's
  // coins or the character's full stars; a start they cannot pay is
  // refused: its play counts no win and pays nothing (by character, the
  // quest ids). A quest given up (0x8081) gets half its charge back.
  void ChargeQuest(const Peer& peer, int32_t character, int32_t quest);
  void RefundQuest(const Peer& peer, int32_t character, int32_t quest);
  std::map<int32_t, std::set<int32_t>> m_questsUnpaid;
  std::map<int32_t, std::map<int32_t, testserver_quests::Price>> m_questCharges;  // by character, quest
  int32_t QuestWinsOf(int32_t character, int32_t quest) const;
  // The shipped quest list and level table, read at the first need (null
  // when they do not read).
  const CQuestList* QuestTables();
  std::unique_ptr<CQuestList> m_quests;
  std::unique_ptr<SLevelupTable> m_levels;
  bool m_questDataRead = false;
  // The shops and the inventory (TestServerShop.cpp): the shop list after
  // the login, each shop's goods, buying, equipping, moving, splitting,
  // stacking, dropping and using owned items, and the balances.
  // A room invitation (0x1076) from player 2002 "Visitor" to the scenario's
  // `invite` room on the lobby channel the client joined.
  void SendInvite(CNetSocketLink* link, const Peer& peer, uint16_t channel);
  static bool IsShopRequest(uint16_t id);
  void SendShopList(CNetSocketLink* link);
  // The club list (0x80cc) of the clubs given an emblem; their number.
  // Star points a member gains by a match, by its outcome code: won (0),
  // lost (1), a draw (2).
  static constexpr int32_t kStarPointsGained[3] = {600, 150, 300};
  // Experience a member gains by a match, by the same codes.
  static constexpr int16_t kExperienceGained[3] = {60, 20, 40};
  bool HasListedClubs() const;
  uint32_t SendClubList(CNetSocketLink* link);
  void OnShopRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer);
  struct OwnedItem {
    uint32_t serial = 0, itemId = 0;
    uint8_t kind = 0;
    int16_t position = 100;
    int16_t count = 1;
    uint16_t days = 0;
    bool opened = false;
    uint32_t mask = 0;
    std::string contents;  // a set's member item ids, ";" between them
    bool wornOut = false;  // its days have run out
    double date = 0.0;     // when its days began (OLE automation date)
    // A worn-out item's seven days ran out long ago.
    static OwnedItem Of(const TestScenario::Item& i) {
      return OwnedItem{i.serial,  i.itemId, i.kind, i.position, static_cast<int16_t>(i.count), static_cast<uint16_t>(i.wornOut ? 7 : 0),
                       i.opened,  i.mask,   {},     i.wornOut,  0.0};
    }
  };
  struct ShopCharacter {
    bool loaded = false;
    int32_t starPoints = 0;
    uint16_t fullStars = 0;
    uint16_t emptyStars = 0;
    std::map<uint32_t, OwnedItem> items;
    std::map<uint32_t, std::vector<OwnedItem>> sets;  // a combined set's pieces, for its separation
    // The tickets and bonus cards in use, in the block's 16 places at 958
    // (0 = free); a use adds its kind once and none is ever taken out.
    std::array<uint16_t, 16> tickets{};
  };
  ShopCharacter& ShopStateOf(int32_t character);
  // The price the shipped item price table gives for buying an item in a
  // currency and amount (days or units) at the shop's percentage, as the
  // client's shops read it (VIP 0, the buying elements, the first option of
  // that amount; rounded down); false when the table offers no such option.
  bool TablePrice(uint32_t item, uint8_t currency, uint16_t amount, uint8_t percent, int32_t& price);
  // A lottery draw's price: the first of the draw kinds 60010, 60020, ...
  // the table prices, its first element's last pair (price and amount).
  bool DrawPrice(uint8_t& currency, uint16_t& amount, int32_t& price);
  // A worn-out item's fix price for the days in a currency: the table's
  // first fix element (VIP 0, ACTION 1) for that currency, by the fix
  // panel's factor of an item without attributes; false when none.
  bool FixPrice(uint32_t item, uint8_t currency, uint16_t days, int32_t& price);
  // The 144-byte block of an owned item (no attribute values).
  static std::vector<uint8_t> ItemBlock(const OwnedItem& item);
  // The 464-byte block other players see of a client (its character).
  std::vector<uint8_t> OnlineInfo(const Peer& peer, int32_t character = -2) const;  // -2: its own
  std::vector<uint8_t> CharacterBlock(int32_t id) const;

  // Chat, friends, mail and club pages between the clients logged in
  // (TestServerCommunity.cpp); false for a request it does not take.
  struct Mail {
    uint32_t id = 0;
    int32_t sender = -1;
    int32_t receiver = -1;
    std::u16string senderName;
    std::u16string text;
    OwnedItem item;  // serial 0: none
    bool read = false;
    bool delivered = false;
  };
  struct Note {
    uint32_t id = 0;
    uint8_t kind = 0;  // 0 note, 1 placard
    std::u16string author;
    std::u16string text;
  };
  bool OnCommunityRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer);
  int32_t CharacterOfPeer(const Peer& peer) const;
  std::u16string NameOf(int32_t character) const;
  int32_t CharacterByName(const std::u16string& name) const;
  // A name a person typed: the exact one first, else the one character
  // whose name it is but for letter case and blanks around it (-1 none,
  // or more than one).
  int32_t CharacterByTypedName(const std::u16string& name) const;
  // Whether two characters belong to one account (a character to itself too).
  bool SameAccount(int32_t a, int32_t b) const;
  CNetSocketLink* LinkOfCharacter(int32_t character);
  // On line: a client of his logged in, or held so by the scenario.
  bool IsOnLine(int32_t character);
  // The member limit of a club of a level: its row's in the shipped club
  // level table, as its list row and information tell it (the fallback
  // when the level has no row).
  static constexpr uint16_t kClubMaxMembers = 50;
  static uint16_t ClubMemberLimit(uint16_t level);
  uint16_t ClubLevelOf(int32_t club) const;
  uint8_t ClubClassOf(int32_t character) const;
  // A character's club: the scenario's, until an invitation or a leave
  // here changed it (-1: none).
  int32_t ClubOf(int32_t character) const;
  // The character's member record (the member list's 160 bytes).
  std::vector<uint8_t> ClubMemberRecord(int32_t character, int32_t club, int32_t points);
  // A message to every member of the club on line, and to `also` when given.
  void SendToClub(int32_t club, uint16_t id, const std::vector<uint8_t>& body, int32_t also = -1);
  // A member's coming on line (or going off line) to the others of his
  // club on line, so their member lists mark him.
  void TellClubOnLine(const Peer& peer, bool on);
  void SendClubCommand(CNetSocketLink* link, uint32_t command, int32_t club, int32_t player, const char16_t* type,
                       const std::u16string& text);
  std::vector<uint8_t> FriendAdded(int32_t character);
  void SendMails(CNetSocketLink* link, int32_t character);
  void SendClubBoard(CNetSocketLink* link, int32_t club, const Note& note, uint8_t operation = 0);
  void DeleteClubBoardMessage(int32_t club, uint32_t message, int32_t by);
  // Whether the character's class holds the club right of that bit (the shipped duty table).
  bool HasClubRight(int32_t character, int bit) const;
  std::vector<Mail> m_mails;
  uint32_t m_nextMail = 1;
  std::map<int32_t, std::vector<Note>> m_boards;
  // By character: the players it befriended (true) or blocked (false) here.
  std::map<int32_t, std::map<int32_t, bool>> m_relations;
  std::map<int32_t, uint8_t> m_clubClasses;  // a member's class once a leader changed it
  std::map<int32_t, int32_t> m_clubMoves;  // by character: its club once it joined or left one here
  struct ClubCommand {
    uint32_t id = 0;
    int32_t club = -1;
    int32_t from = -1;  // the inviting leader; the applicant of an application
    int32_t to = -1;    // the invited character; -1 for an application
    std::u16string text;  // an application's letter
  };
  std::vector<ClubCommand> m_clubInvitations;
  // Letters of characters of no club to a club, until a member with the
  // right to permit applications answers one or its writer withdraws it.
  std::vector<ClubCommand> m_clubApplications;
  // The characters in a club now.
  uint16_t ClubMemberCount(int32_t club) const;
  // The news of a new member for its club (0x80b6's body).
  std::vector<uint8_t> ClubJoinedBody(int32_t club, int32_t character) const;
  // An application as a club command: type 1 for those who may answer it,
  // type 3 for its writer.
  void SendClubApplication(CNetSocketLink* link, const ClubCommand& application, bool own);
  // By character: what its matches here added to its record.
  struct MatchTally {
    uint32_t games = 0, wins = 0, losses = 0, draws = 0, goals = 0, assists = 0;
    uint32_t experience = 0;
  };
  std::map<int32_t, MatchTally> m_matchTallies;
  MatchTally TallyOf(int32_t character) const;
  // The scenario's character with what its matches here added.
  TestScenario::Character PlayedCharacter(int32_t character) const;
  uint32_t m_nextNote = 1;
  std::vector<uint8_t> PeerAddresses(uint32_t player, bool joinForm) const;
  Peer* FindPlayer(uint32_t player);
  // Milliseconds since the start on the scenario's clock (real time times
  // the clock scale).
  int64_t NowMs() const;
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  TestScenario m_scenario;
  FILE* m_log;
  std::unique_ptr<CSelectSocketManager> m_manager;
  std::unique_ptr<CNetListenSocket> m_loginListen;
  std::unique_ptr<CNetListenSocket> m_frontEndListen;
  std::unique_ptr<CNetEventListener> m_onLoginAccept;
  std::unique_ptr<CNetEventListener> m_onFrontEndAccept;
  CNetUdpLink* m_udp = nullptr;
  std::map<CNetSocketLink*, Peer> m_peers;
  std::vector<Delayed> m_delayed;
  uint16_t m_loginPort = 0;
  uint16_t m_frontEndPort = 0;
  uint16_t m_udpPort = 0;
  std::vector<TestScenario::Account> m_accounts;
  int32_t m_nextCharacterId = 5001;
  std::map<uint16_t, RoomState> m_rooms;
  // The shipped AI list's indices beside the executable (read at the first
  // co-op room).
  std::vector<int32_t> m_aiListIndices;
  bool m_aiListRead = false;
  // The game data's bonus star points by mode (read once; empty: none).
  const std::map<int32_t, SBonusStarPoint>& BonusStarPoints() const;
  mutable bool m_bonusRead = false;
  mutable std::map<int32_t, SBonusStarPoint> m_bonus;
  int32_t LevelOf(int64_t experience) const;
  // The characters that wear their club's uniform (0x80ab), and the
  // default club uniform of each sex (GUILD_Avatar.xml, read on first use)
  // that stands where the club bought no item of its own.
  std::set<int32_t> m_clubUniformWorn;
  mutable std::array<std::array<int32_t, 12>, 2> m_defaultClubUniform{};
  mutable bool m_defaultClubUniformRead = false;
  // The item a character in its club's uniform shows in a slot (0: his own).
  int32_t ClubUniformItem(int32_t character, uint8_t sex, size_t slot) const;
  const std::vector<int32_t>& AiListIndices();
  std::map<uint32_t, UdpSeen> m_udpSeen;
  std::set<uint32_t> m_issuedPlayers;  // player ids the login server handed out
  uint32_t m_nextPlayer = 0;
  bool m_stallLogged = false;    // the scenario's stall was logged
  uint64_t m_relayed = 0;        // relay requests seen, for the scenario's drops
  uint32_t m_jitterState = 1;    // the jitter's generator (seeded from match_seed)
  // Reordered messages waiting for the next one to their addressee (sent
  // anyway after kHoldBackMs, so a last message is late, never lost).
  static constexpr int64_t kHoldBackMs = 150;
  struct HeldBack {
    int64_t sinceMs;
    std::vector<uint8_t> body;
  };
  std::map<CNetSocketLink*, HeldBack> m_heldBack;
  std::map<int32_t, ShopCharacter> m_shopCharacters;
  std::map<int, int32_t> m_accountCoins;  // by account index, once one was charged
  uint32_t m_nextSerial = 800001;
  bool m_frontEndGiven = false;  // the front-end address went out (relay: the next login-port link is the relay)
  std::chrono::steady_clock::time_point m_start;
  int m_clockScale = 1;
};

// The request ids of the client the server registers (all logged).
const std::vector<uint16_t>& TestServerRequestIds();
