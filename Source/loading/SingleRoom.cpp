/*
 * Runs a one-player room as an engine state, from the room request to the hand-over to the loading
 * state. EntryCB sends the request or the leave command, depending on the step. On the way in the
 * handlers carry the work: room information, self join answered with ready, own slot, then the
 * game start that fills the match set-up. Meanwhile MainCB watches the room flags and the waiting
 * time. Leaving is guarded by m_bExiting, and ExitCB schedules the loading state, whose type must
 * have been prepared by then.
 */
#include "loading/SingleRoom.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelTask.h"
#include "Platform/ByteOrder.h"
#include "loading/LoadingHost.h"
#include "loading/SingleRoomHost.h"

CSingleRoom* g_pSingleRoom = nullptr;

CSingleRoom::CSingleRoom()
    : BREL_CState(0, "CSingleRoom"),
      CSingleton<CSingleRoom>(g_pSingleRoom, this),
      m_upDefaultHost(MakeProgramSingleRoomHost()) {
  // m_pHost is declared before the owning pointer and so initialised first; it can take the
  // address only here. A host given later through SetHost is not owned by this class.
  m_pHost = m_upDefaultHost.get();
}

CSingleRoom::~CSingleRoom() = default;

int CSingleRoom::Schedule() {
  ResetStep();
  return BREL_ScheduleTaskS(2, this, 0, 0, 1, nullptr);
}

int CSingleRoom::LoadingTypeOf(int mode, int step) {
  // Steps 3 and 4 share the return type: mode 2 gives 6 at step 1 and 7 at step 3 or 4. Other
  // modes or steps give -1.
  const bool back = step == 3 || step == 4;
  if (step != 1 && !back) return -1;
  switch (mode) {
    case 1: return back ? 5 : 4;
    case 2: return back ? 7 : 6;
    case 3: return back ? 11 : 10;
    default: return -1;
  }
}

// The exit step, with the way back to the menus; the step counts once
// however many reasons arrive in one frame.
void CSingleRoom::GoToExit(const char* why) {
  BREL_Print("CSingleRoom: %s, back to the menus\n", why);
  m_nStep = 3;
  const int type = LoadingTypeOf(m_nMode, 3);
  // Replaces the type prepared on entry, so that ExitCB schedules the way back and not the way
  // into a match.
  if (type >= 0 && m_pHost) m_pHost->PrepareLoading(type);
  m_bRequestInProgress = 0;
  if (!m_bExiting && CheckStep() < 4) {
    m_bExiting = true;
    NextStep();
    NextStep();
  }
}

void CSingleRoom::EntryCB() {
  // The state can be scheduled again, so what an earlier run left is cleared first. GoToExit,
  // which may be called further down, depends on m_bExiting being false.
  m_bActive = true;
  m_bJoinFailed = false;
  m_bExiting = false;
  m_bRoomRequested = false;
  m_nWaitFrames = 0;
  const int type = LoadingTypeOf(m_nMode, m_nStep);
  if (m_pHost) m_pHost->PrepareLoading(type);
  if (m_pHost) m_pHost->EnterScene();
  BREL_Print(1, "CSingleRoom: mode %d, step %d\n", m_nMode, m_nStep);
  if (m_pHost == nullptr) return;
  // Step 4 has no branch here; MainCB ends it.
  if (m_nStep == 1) {
    if (!m_pHost->Connected()) {
      GoToExit("no connection to ask for the room");
      return;
    }
    CreateRoom();
  } else if (m_nStep == 3) {
    // The server's answer arrives in OnMSG_Room_ExitOK, which moves the state on.
    m_pHost->ClearMatchRunning();
    if (m_pHost->Connected()) m_pHost->SendLeaveRoom();
  }
}

void CSingleRoom::CreateRoom() {
  // The starting values are those of practice, so mode 1 only has to find its map. FirstMapId
  // takes the mode kind, which is the mode plus one.
  const char16_t* name = u"Practice";
  uint16_t mapId = 0;
  uint16_t gameType = 5;
  switch (m_nMode) {
    case 1:
      mapId = m_pHost->FirstMapId(2);
      break;
    case 2:
      name = u"Mission";
      mapId = m_pHost->FirstMapId(3);
      gameType = 7;
      break;
    case 3:
      name = u"Quest";
      // Fills the map id and the game type by reference. On failure the exit is taken before
      // anything is sent.
      if (!m_pHost->SelectedQuest(mapId, gameType)) {
        GoToExit("no quest selected");
        return;
      }
      break;
    default:
      GoToExit("unknown single-play mode");
      return;
  }
  // The handlers test m_room.valid, so a record from an earlier room must not survive: a self join
  // could then be answered before the new room's information came.
  m_room.Reset();
  m_own = SRoomAiSlot(0);
  // Must come before the request. MainCB leaves on any set flag, and one left from an earlier room
  // would end the new one at once.
  m_pHost->ClearRoomFlags();
  m_pHost->SendRoomRequest(name, mapId, gameType);
  m_bRoomRequested = true;
  m_bRequestInProgress = 1;
}

void CSingleRoom::MainCB() {
  if (m_bExiting) {
    // An exit decided before the state ran (on entry, or by a handler).
    if (CheckStep() == 2) {
      NextStep();
      NextStep();
    }
    return;
  }
  // The return type was already prepared in EntryCB, so GoToExit is not needed.
  if (m_nStep == 4) {
    if (m_pHost) m_pHost->ResetRoomSlots();
    m_bExiting = true;
    NextStep();
    NextStep();
    return;
  }
  // Kicked, room left, connection lost, a player left: the exit, once.
  if (m_pHost && m_pHost->RoomFlagsSet() > 0) {
    GoToExit("the room ended");
    return;
  }
  // A server that never starts the game would keep the player here.
  if (m_bRoomRequested && ++m_nWaitFrames > kAnswerFrames) GoToExit("the server did not start the game");
}

void CSingleRoom::ExitCB() {
  // From here on the handlers ignore late messages, since they test this flag.
  m_bActive = false;
  m_bRequestInProgress = 0;
  if (m_pHost) m_pHost->LeaveScene();
  if (m_pHost) m_pHost->ScheduleLoading();
}

void CSingleRoom::Abort() {
  if (!m_bActive) return;
  BREL_Print("CSingleRoom::Abort\n");
  GoToExit("connection lost");
}

void CSingleRoom::OnMSG_Room_DataInfo(const SBrelRoomInfo* info) {
  BREL_Print("CSingleRoom::OnMSG_Room_DataInfo\n");
  if (!m_bActive || info == nullptr) return;
  // Cleared before the size check, so a refused record leaves no valid room behind.
  m_room.Reset();
  // The settings block carries the map id and the game type index first;
  // a shorter one cannot start a match: a failed join.
  if (info->data.data == nullptr || info->data.size < 4) {
    BREL_Print("CSingleRoom: room information with a %u-byte settings block\n",
               static_cast<unsigned>(info->data.size));
    OnMSG_Room_JoinFailed(0, 0);
    return;
  }
  m_room.name = info->name;
  m_room.value32 = info->f48;
  m_room.valid = 1;
  m_room.playerJoined = 0;
  m_room.value8 = info->f44;
  m_room.value16 = info->f46;
  // Little-endian fields at bytes 0 and 2, hence the minimum of 4 bytes asked for above.
  yb::ReadFieldLE(info->data.data, info->data.size, 0, m_room.mapId);
  yb::ReadFieldLE(info->data.data, info->data.size, 2, m_room.gameTypeIndex);
}

void CSingleRoom::OnGameRoomSelfJoinOK(uint32_t /*room*/) {
  BREL_Print("CSingleRoom::OnGameRoomSelfJoinOK\n");
  // A self join before the room information changes nothing.
  if (!m_bActive || !m_room.valid || m_pHost == nullptr) return;
  m_pHost->SendReady();
}

void CSingleRoom::OnGamePlayerAfterJoinRoom(int32_t slot) {
  BREL_Print("CSingleRoom::OnGamePlayerAfterJoinRoom\n");
  if (!m_bActive || m_pHost == nullptr) return;
  SSingleRoomNetSlot net;
  if (!m_pHost->NetSlot(slot, net) || !net.occupied) return;
  m_own.occupied = 1;
  // A missing or refused block empties the character, so no data of an earlier one remains. The
  // level, rank icon and emblems below are read from it and must come after.
  if (!net.hasBlock || !m_own.character.Assign(net.block, net.blockSize)) m_own.character.Clear();
  m_own.networkId = static_cast<int32_t>(net.networkId);
  m_own.playerId = net.slotByte;
  m_own.stateByte = net.stateByte;
  const int32_t level = m_pHost->LevelOfExperience(m_own.character.Experience());
  m_own.rankIcon = m_pHost->RankIconOfLevel(level);
  // Level 14 gives 2 item slots, level 15 gives 3.
  m_own.itemSlots = level > 14 ? 3 : 2;
  for (int k = 0; k < 3; ++k) m_own.emblemIds[k] = m_pHost->EmblemId(k + 1, m_own.character.bytes);
  // 0xFF means that the member has no seat; the slot byte then keeps its value.
  if (net.teamByte != 0xFF) m_own.slotByte = m_pHost->SlotByteOfTeam(net.teamByte);
  m_room.playerJoined = 1;
}

void CSingleRoom::OnGameInit(uint32_t value) {
  BREL_Print("CSingleRoom::OnGameInit\n");
  // The m_bExiting test also drops a second game start, which would fill the set-up and step
  // again.
  if (!m_bActive || m_pHost == nullptr || m_bExiting) return;
  m_bJoinFailed = false;
  const int kind = ModeKindOf(m_nMode);
  if (kind == 0) return;
  FillSinglePlaySetup(MatchSetupOfKind(kind), kind, m_room, m_own, m_pHost->LocalTeam(),
                      static_cast<int32_t>(value), m_pHost->AttackZone());
  // GoToExit is not used because it would prepare the way back; the type from entry leads into the
  // match.
  m_bExiting = true;
  NextStep();
  NextStep();
  m_pHost->StartGameWhenPeersReady();
}

void CSingleRoom::OnMSG_Room_ExitOK(uint16_t /*record*/) {
  BREL_Print("CSingleRoom::OnMSG_Room_ExitOK\n");
  if (!m_bActive || m_pHost == nullptr) return;
  // The slots are reset even when an exit is already under way; just the stepping is held to once.
  m_pHost->ResetRoomSlots();
  if (!m_bExiting) {
    m_bExiting = true;
    NextStep();
    NextStep();
  }
}

void CSingleRoom::OnMSG_Room_JoinFailed(uint16_t code, uint8_t value) {
  BREL_Print("CSingleRoom::OnMSG_Room_JoinFailed,frameIndex:%d\n", m_pHost ? m_pHost->FrameIndex() : 0);
  if (!m_bActive) return;
  m_bJoinFailed = true;
  m_nFailCode = code;
  m_nFailValue = value;
  GoToExit("the room could not be joined");
}
