#pragma once
// The replay store of the process. A live match records every input the
// game mode applies, frame by frame, plus the match generator's state at
// world creation and at scene link; Save writes them with the match set-up
// and the tuning values as a ".kjp" file, Load reads one back for playback.
// The file format is documented in Source/game/FORMATS.md.
//
// The command records go through deflate as the match records them (a
// frame's once the next frame's come), so a save only finishes the stream:
// a file is written in milliseconds at the moment the player asks for it.
//
// Replay files are untrusted input: Load checks every count, size, inflate
// result and record length and rejects a bad file as a whole (the store is
// left as it was) with a message in LastError().
#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"
#include "game/FrameRecordMap.h"
#include "game/MatchInput.h"
#include "game/MatchRecord.h"
#include "game/MatchWorld.h"
#include "net/lockstep/CommandRecord.h"

namespace replayfile {
constexpr int32_t kHeaderSize = 58;
constexpr int32_t kVersionSize = 16;
constexpr int32_t kDateSize = 14;
constexpr int32_t kSectionCount = 4;
constexpr int32_t kNamesBlockSize = 1424;
constexpr int32_t kNamesCompressedCapacity = 1438;
constexpr int32_t kNameSlotBytes = 62;  // 30 characters and the terminator
constexpr int32_t kNameSlots = 6;
constexpr int32_t kNamesRoomOffset = 434;
constexpr int32_t kNamesRoomBytes = 986;
constexpr int32_t kNamesMapIdOffset = 1420;
constexpr int32_t kPlayerRecordSize = 560;
constexpr int32_t kPlayerSlotSize = 564;
constexpr int32_t kSetupPlayersOffset = 28;
constexpr int32_t kSetupTailSize = 436;
constexpr int32_t kSetupBlockSize = 352;
constexpr int32_t kSetupRoomNameBytes = 48;
constexpr int32_t kMaxPlayers = 6;
constexpr int32_t kCommandRecordSize = 33;
constexpr int32_t kActionRecordSize = 14;
constexpr int32_t kTuningPairSize = 8;
constexpr int32_t kWorkBufferSize = 16 * 1024 * 1024;
constexpr const char* kVersionText = "1.5.3.0";
constexpr const char* kFolder = "./Replay/";
constexpr const char* kResourceFolder = "./Resource/Replay/";

// How the frame records name their players (set-up word B at b + 32).
// kRecordsByLowByte, in files saved before the word was kept: every record
// by the low byte of the player's id, and a pass to a player or a call for
// the ball (kinds 11 and 14) by the named player's id in its point.
// kRecordsByKey: a command record by the player's key (his id), an item use
// or a special action by his match index (its byte holds no id), kinds 11
// and 14 by the named player's match index in the point. Load turns an
// older file's records into the current form, or refuses the file when
// its players share the low byte of their ids.
constexpr int32_t kRecordsByLowByte = 0;
constexpr int32_t kRecordsByKey = 1;

// Length of section 2 before compression for n players.
constexpr int32_t SetupLength(int32_t players) { return kSetupPlayersOffset + kPlayerSlotSize * players + kSetupTailSize; }
// "1V1" ... "3V3" by the number of players in the match ("1V1" for 0 to 2).
const char* SidesText(int32_t players);
// The data build a version text asks for: -1 for the current text, else
// the number after its last '.'; false when there is no such number.
bool BuildFromVersion(const char (&version)[kVersionSize], int32_t& build);
}  // namespace replayfile

enum ReplayState : int32_t {
  REPLAY_IDLE = -1,
  REPLAY_LOADING = 0,
  REPLAY_RECORDING = 2,
  REPLAY_PLAYING = 3,
  REPLAY_RECORDED = 4,
  REPLAY_DESTROYED = 5,
};

struct SReplayPlayer {
  int32_t key = 0;
  // The player's match record, with the values the game mode saved when it
  // linked the scene in place of the ones that changed during the match.
  std::array<uint8_t, replayfile::kPlayerRecordSize> record{};
  std::u16string name;  // for the browser's names block only
};

// The game mode's match set-up as a replay stores it (section 2), plus the
// texts of the names block and of the file name.
struct SReplaySetup {
  int32_t ownKey = 0;
  int32_t savedMapId = 0;
  int32_t roomValue = 0;
  int32_t mapId = 0;
  std::vector<SReplayPlayer> players;  // written in ascending key order
  int32_t roomType = 0;
  int32_t ruleValue = 0;
  int32_t matchLength = 0;
  int32_t setupWord = 0;
  uint8_t intro = 0;
  uint8_t countdown = 0;
  uint8_t singlePeriod = 0;
  int32_t ruleParam = -1;
  int32_t timedMatch = 0;
  uint8_t halfTime = 0;
  int32_t wordA = 0;
  // Set-up word B: how the frame records name their players (always the
  // current form in memory; a recording is saved in it).
  int32_t recordNaming = replayfile::kRecordsByKey;
  std::array<uint8_t, replayfile::kSetupBlockSize> block{};
  std::u16string roomName;  // 23 characters in the set-up, 492 in the names block
  // Not read back by Load:
  std::u16string recorderName;  // the recording player's character name
  std::u16string mapName;       // the map's name for the automatic file name

  bool operator==(const SReplaySetup& o) const;
};

// A match record as the file stores it (560 bytes, little-endian): present
// (byte) at 0, team 4, slot 8, player id 12, position 16, the attack-zone
// bytes 20 and 21, its height 24 and angle 36 (float), the character block
// 40 to 503, rank icon 504, emblem ids 508, item slots 520, four words from
// 524, computer (byte) 540, special flag (byte) 541, special count 544 and
// action id 548; the rest zero. The first of the four words, which a room's
// record leaves 0, holds the player's world slot index.
constexpr int32_t kRecordWorldSlotOffset = 524;
void PackMatchPlayerRecord(const SMatchPlayerInfo& player, int32_t worldSlot, uint8_t* out);
SMatchPlayerInfo UnpackMatchPlayerRecord(const uint8_t* in);

// The set-up of a match given by its slots, as the file stores it: slot
// i's player under its world id, his record `records[i]` (null: a default
// record) with the slot's team and index. SlotsFromReplay reads the slots
// back in slot order; false (with a console line) when a team is not 0 or
// 1 or the slot indexes are not 0 to n-1 once each. A file saved before
// the world slot had its word (0 there for every player) kept the old
// record: player id at 0, team 4, world slot 8; its slots are read from
// there, with a console line.
SReplaySetup ReplaySetupFromSlots(int32_t ownId, int32_t mapId, const SMatchSlot* slots, int count,
                                  int32_t matchFrames, bool intro, bool halfTime, bool countdown, bool singlePeriod,
                                  const SMatchPlayerInfo* records = nullptr);
bool SlotsFromReplay(const SReplaySetup& setup, std::vector<SMatchSlot>& out);

using ReplayCommandMap = CFrameRecordMap<CCommandRecord>;
using ReplayActionMap = CFrameRecordMap<SActionRecord>;

class CReplay;
extern CReplay* g_pReplay;

class CReplay : public CSingleton<CReplay>, public IMatchPlaybackSource {
 public:
  CReplay();
  ~CReplay() override;

  int32_t GetState() const { return m_nState; }

  // Starts a recording (not during playback, when `playback` is true): an
  // unsaved recording is dropped, then from idle the maps are cleared.
  // Without an argument the data manager's replay flag decides.
  int32_t BeginRecording();
  int32_t BeginRecording(bool playback);
  int32_t SetHeaderValue(int32_t index, int32_t value);
  int32_t GetHeaderValue(int32_t index) const;
  // The set-up the file will hold; the game mode stores it when it links
  // the scene of a live match (recording only).
  int32_t SetMatchSetup(const SReplaySetup& setup);
  // The set-up of the loaded replay (playback), or of the recording.
  const SReplaySetup& GetMatchSetup() const { return m_setup; }

  int32_t AddCommandRecord(int32_t frame, const CCommandRecord& record);
  int32_t AddItemRecord(int32_t frame, const SActionRecord& record);
  int32_t AddSpecialActionRecord(int32_t frame, const SActionRecord& record);
  // The frame's records in recording order; null outside playback or when
  // the frame has none.
  const std::vector<CCommandRecord>* GetCommandRecords(int32_t frame) const;
  const std::vector<SActionRecord>* GetItemRecords(int32_t frame) const;
  const std::vector<SActionRecord>* GetSpecialActionRecords(int32_t frame) const;

  // The match world's side. RecordFrameInput stores (recording only) the
  // records of a confirmed frame that the world accepts: those of the
  // player its slot controls, with command kinds the input layer issues;
  // the rest would be dropped live and must not reach a player in playback.
  // A command record keeps the player's id as its key, an item use or a
  // special action his match index (replayfile::kRecordsByKey).
  // PlaybackFrameInput fills a frame's input from the store (playback
  // only; false when nothing is recorded for that frame): each record goes
  // to the slot that controls the player it names, in recording order, with
  // the wire's id byte that slot's records carry live. The second form
  // takes the match index of each slot's player as its rank by id among
  // the slots' players.
  void RecordFrameInput(const CMatchWorld& world, const SMatchFrameInput& input);
  bool PlaybackFrameInput(const CMatchWorld& world, uint32_t frame, SMatchFrameInput& out) const;
  bool PlaybackFrameInput(const int32_t* slotPlayerIds, int slotCount, uint32_t frame, SMatchFrameInput& out) const;

  // The game mode's moments. World creation: in playback the generator
  // takes header value 0, live a recording starts and stores the
  // generator's state. Scene link: header value 1 the same way; live the
  // set-up is kept for the file, in playback the world's slot table is
  // kept to hand each record to its player's slot (ReadFrame). Release:
  // EndSession.
  bool IsPlayback() const { return m_nState == REPLAY_PLAYING; }
  void OnWorldCreated(CMatchRandom& random);
  void OnSceneLinked(CMatchWorld& world, const SReplaySetup& setup);
  // Playback source of the game mode: the records of a frame, false when
  // none are recorded for it (or outside playback).
  bool ReadFrame(uint32_t frame, SMatchFrameInput& out) override;

  int32_t EndSession();

  // Writes the recording (state 4 only). An empty name makes the automatic
  // name under "./Replay/" from the local time. The file is written beside
  // its name and moved over it, so a failed save never leaves a truncated
  // replay. False (state unchanged, message in LastError) on any failure.
  bool Save(const std::u16string& fileName);
  bool SaveAt(const std::u16string& fileName, const std::tm& localTime);
  // The file's bytes without touching the disk (tests, benchmarks).
  bool BuildFile(const std::tm& localTime, std::vector<uint8_t>& out);
  // The path Save uses for an empty name at that time.
  std::string MakeFileName(const std::tm& localTime) const;
  std::u16string LastFileName() const { return m_lastFileName; }

  bool Load(const std::string& path);
  bool LoadFromMemory(const uint8_t* data, size_t size);
  // The data build of the loaded file (-1 the current one).
  int32_t GetLoadedBuild() const { return m_nLoadedBuild; }
  const std::string& LastError() const { return m_lastError; }

  const ReplayCommandMap& CommandMap() const { return m_commands; }
  const ReplayActionMap& ItemMap() const { return m_items; }
  const ReplayActionMap& SpecialActionMap() const { return m_specials; }

 private:
  bool Fail(std::string message);
  // The recording's command records so far into the record stream.
  void StreamCommandsBefore(int32_t frame);

  struct SRecordStream;
  std::unique_ptr<SRecordStream> m_stream;
  std::unique_ptr<uint8_t[]> m_work;  // the inflate buffers, kept from one load to the next
  struct SRecordPieces;
  std::unique_ptr<SRecordPieces> m_pieces;  // kept from one load to the next
  ReplayCommandMap m_commands;
  ReplayActionMap m_items;
  ReplayActionMap m_specials;
  // What a load reads the frame records into before the store takes them:
  // the replay loaded before, whose storage the next load reuses.
  ReplayCommandMap m_spareCommands;
  ReplayActionMap m_spareItems;
  ReplayActionMap m_spareSpecials;
  int32_t m_aHeader[2] = {0, 0};
  int32_t m_nState = REPLAY_IDLE;
  SReplaySetup m_setup;
  int32_t m_nLoadedBuild = -1;
  std::string m_lastError;
  std::u16string m_lastFileName;
  struct SPlaybackSlot {
    int32_t playerId;
    int32_t index;  // his match index
  };
  std::vector<SPlaybackSlot> m_playbackSlots;  // in slot order
  bool Playback(const SPlaybackSlot* slots, int slotCount, uint32_t frame, SMatchFrameInput& out) const;
};
