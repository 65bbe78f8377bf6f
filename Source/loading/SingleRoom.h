#pragma once
// The single-player room: practice, mission and quest matches are one-player
// rooms on the server. Entered from the menus (step 1) it asks the server for
// the room, answers the self join with the ready command, keeps its own slot
// and, on the game start, fills the mode's set-up and hands over to the
// loading state. Entered after such a match (step 3: leave the room, 4: the
// room is already gone) it returns through the loading state to the menus.
//
// A failed join, a lost connection or a removal from the room ends at the
// exit step with the return loading type (5, 7, 11); none of them sends a new
// room request. A short room-information record is a failed join.
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/app/BrelState.h"
#include "common/Singleton.h"
#include "game/MatchRecord.h"
#include "net/client/RoomScreenInterfaces.h"

class CSingleRoom;
extern CSingleRoom* g_pSingleRoom;

// The network room slot the own slot is filled from.
struct SSingleRoomNetSlot {
  bool occupied = false;
  bool hasBlock = false;
  const uint8_t* block = nullptr;
  size_t blockSize = 0;
  uint32_t networkId = 0;
  int8_t slotByte = 0;
  uint8_t stateByte = 0;
  uint8_t teamByte = 0xFF;
};

class ISingleRoomHost {
 public:
  virtual ~ISingleRoomHost() = default;
  virtual bool Connected() = 0;
  // The room request (name, empty password, one player, map id, game type).
  virtual void SendRoomRequest(const char16_t* name, uint16_t mapId, uint16_t gameTypeIndex) = 0;
  virtual void SendReady() = 0;
  virtual void SendLeaveRoom() = 0;
  // Clears the client's room-progress flags (kicked, player left and its
  // value, everyone loaded, room left), the game-init guard and, on leaving,
  // the match-running flags.
  virtual void ClearRoomFlags() = 0;
  virtual void ClearMatchRunning() = 0;
  // The client's four room flags (kicked, room left, connection lost, a
  // player left) that are set.
  virtual int RoomFlagsSet() = 0;
  virtual void ResetRoomSlots() = 0;
  // The network room slot of that index (0..5) as the room's member
  // messages filled it; false outside the slots.
  virtual bool NetSlot(int32_t slot, SSingleRoomNetSlot& out) = 0;
  virtual int32_t LocalTeam() = 0;
  virtual uint8_t SlotByteOfTeam(uint8_t teamByte) = 0;
  // Level of an experience and the rank icon of a level.
  virtual int32_t LevelOfExperience(int32_t experience) = 0;
  virtual int32_t RankIconOfLevel(int32_t level) = 0;
  virtual int32_t EmblemId(int kind, const uint8_t* block) = 0;
  // First map id of the game data's map list for a mode kind (0 none).
  virtual uint16_t FirstMapId(int modeKind) = 0;
  // The quest selected on the quest screen: map id and game type index.
  virtual bool SelectedQuest(uint16_t& mapId, uint16_t& gameTypeIndex) = 0;
  virtual int ModeKind() = 0;
  virtual int32_t FrameIndex() = 0;
  virtual void StartGameWhenPeersReady() = 0;
  // The loading state's type, prepared scene and schedule.
  virtual void PrepareLoading(int type) = 0;
  virtual void ScheduleLoading() = 0;
  virtual SAttackZoneSettings AttackZone() = 0;
  // The room's own scene while it is up (current from entry to exit).
  virtual void EnterScene() {}
  virtual void LeaveScene() {}
};

class CSingleRoom : public BREL_CState, public CSingleton<CSingleRoom>, public ISingleRoomView {
 public:
  // Game frames the room request may go unanswered (no game start) before
  // the room gives up and goes back to the menus: 30 s at 60 frames.
  static constexpr int kAnswerFrames = 1800;

  CSingleRoom();
  ~CSingleRoom() override;

  void SetHost(ISingleRoomHost* host) { m_pHost = host; }

  // 1 create the room and start, 3 leave it, 4 just return.
  void SetState(int step) { m_nStep = step; }
  // 1 practice, 2 mission, 3 quest.
  void SetMode(int mode) { m_nMode = mode; }
  int Step() const { return m_nStep; }
  int Mode() const { return m_nMode; }
  bool IsActive() const { return m_bActive; }
  // Resets and schedules the state as an engine state (type 2).
  int Schedule();

  // Set while a room request of this state is under way (the room handlers
  // pass the single room's messages only then).
  std::uint8_t m_bRequestInProgress = 0;
  // The connection was lost: the room ends at its exit step.
  void Abort();

  // ---- Network handlers (ISingleRoomView) ----
  void OnMSG_Room_JoinFailed(uint16_t code, uint8_t value) override;
  void OnMSG_Room_DataInfo(const SBrelRoomInfo* info) override;
  void OnGameRoomSelfJoinOK(uint32_t room) override;
  // The room's member messages name the member by its room slot.
  void OnGamePlayerAfterJoinRoom(int32_t slot) override;
  void OnMSG_Room_ExitOK(uint16_t record) override;
  void OnGameInit(uint32_t value) override;

  // ---- Reading ----
  const SSingleRoomRecord& RoomRecord() const { return m_room; }
  const SRoomAiSlot& OwnSlot() const { return m_own; }
  bool JoinFailed() const { return m_bJoinFailed; }
  uint16_t JoinFailCode() const { return m_nFailCode; }
  uint8_t JoinFailValue() const { return m_nFailValue; }
  bool RoomRequested() const { return m_bRoomRequested; }
  // The loading type of a mode and step: 4/6/10 on the way in, 5/7/11 back.
  static int LoadingTypeOf(int mode, int step);
  // The mode kind (2 practice, 3 mission, 4 quest) of a single-play mode.
  static int ModeKindOf(int mode) { return mode >= 1 && mode <= 3 ? mode + 1 : 0; }

 protected:
  void EntryCB() override;
  void MainCB() override;
  void ExitCB() override;

 private:
  void CreateRoom();
  void GoToExit(const char* why);

  ISingleRoomHost* m_pHost = nullptr;
  std::unique_ptr<ISingleRoomHost> m_upDefaultHost;
  bool m_bActive = false;
  int m_nStep = 0;
  int m_nMode = 0;
  SSingleRoomRecord m_room;
  SRoomAiSlot m_own{0};
  bool m_bJoinFailed = false;
  uint16_t m_nFailCode = 0;
  uint8_t m_nFailValue = 0;
  bool m_bRoomRequested = false;
  bool m_bExiting = false;
  int m_nWaitFrames = 0;
};
