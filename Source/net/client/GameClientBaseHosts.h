#pragma once
// The game client's hosts of the room-command stream, the frame pacer and
// the default game side of the match link (private to the client's files).
#include "net/client/GameClientBase.h"
#include "common/SystemHooks.h"

// The room events of the room data go back to the client's own handlers, so
// a test or a derived client sees them as it sees decoded messages.
class CGameClientBase::CRoomStreamHost : public IRoomCommandHost {
 public:
  explicit CRoomStreamHost(CGameClientBase& client) : m_client(client) {}
  void SendRoomData(const uint8_t* data, uint32_t length) override { m_client.SendRoomData(data, length); }
  void OnRoomMessage(int8_t sender, const uint8_t* text, uint8_t length) override {
    m_client.OnRoomMessage(sender, text, length);
  }
  void OnGameInit(uint32_t value) override { m_client.OnGameInit(value); }
  void OnGameStart(uint8_t peerToPeer) override { m_client.OnGameStart(peerToPeer); }
  void OnGameResult(const uint8_t* result, uint32_t length) override { m_client.OnGameResult(result, length); }
  void OnGamePlayerLoaded(int8_t slot) override { m_client.OnGamePlayerLoaded(slot); }
  void UpdateSeats(const uint8_t* entries) override { m_client.UpdateSeats(entries, 48); }
  void NotifyRoomJoined() override { m_client.NotifyRoomJoined(); }
  bool IsSeatFree(int seat) override { return m_client.IsSeatFree(seat); }

 private:
  CGameClientBase& m_client;
};

class CGameClientBase::CPacingHost : public IFramePacingHost {
 public:
  explicit CPacingHost(CGameClientBase& client) : m_client(client) {}
  void OnSyncBegin() override { m_client.OnSyncBegin(); }
  void OnFrameConfirm(bool confirmed) override { m_client.OnFrameConfirm(confirmed); }
  void OnSceneUpdate() override { m_client.OnSceneUpdate(); }
  void OnSyncEnd() override { m_client.OnSyncEnd(); }
  void RaiseFrameRate() override { m_client.RaiseFrameRate(); }
  void LowerFrameRate() override { m_client.LowerFrameRate(); }
  void ResetFrameRate() override { m_client.ResetFrameRate(); }
  uint32_t CountReceivedFrames() override { return m_client.m_upStream->CountReceivedFrames(); }
  void DispatchFrameCommands() override { m_client.m_upStream->DispatchFrameCommands(); }
  void FlushRoomCommands() override { m_client.m_upStream->FlushRoomCommands(); }
  void MarkFrame() override { m_client.m_upStream->MarkFrame(); }
  void UpdateNetwork() override { m_client.UpdateNetwork(); }
  bool IsMatchRunning() override { return m_client.m_upStream->IsMatchRunning(); }
  bool IsPeerToPeer() override { return m_client.m_upStream->IsPeerToPeer(); }

 private:
  CGameClientBase& m_client;
};

// Until the game installs its side: frames and frame rates go to the game
// system when it exists and the network tasks run; the scene step and the
// modes are the game's and are skipped.
class CGameClientBase::CDefaultLinkGame : public IMatchLinkGame {
 public:
  explicit CDefaultLinkGame(CGameClientBase& client) : m_client(client) {}
  void PostGameFrames(int kind) override {
    if (ISystemHooks* hooks = SystemHooks()) hooks->PostGameFrames(kind);
  }
  void StepScene() override {}
  // The network tasks are the client's own list.
  void UpdateTasks(bool confirmed) override { m_client.UpdateTasks(confirmed); }
  void RaiseFrameRate() override {
    if (ISystemHooks* hooks = SystemHooks()) hooks->RaiseFrameRate();
  }
  void LowerFrameRate() override {
    if (ISystemHooks* hooks = SystemHooks()) hooks->LowerFrameRate();
  }
  void ResetFrameRate() override {
    if (ISystemHooks* hooks = SystemHooks()) hooks->ResetFrameRate();
  }

 private:
  CGameClientBase& m_client;
};

