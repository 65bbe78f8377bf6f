#pragma once
// The match-start targets of the room handlers in the running game: the
// lockstep manager, the game system's in-match session and frame-rate
// control, the render-rate state, the string table, the file version and
// the game window. Each global is looked up when it is needed, so a piece
// that does not exist yet is skipped (the manager's results then say "not
// bound").
#include "net/client/RoomScreenInterfaces.h"

class CGameClient;
class CMatchComm;
class IMatchCommHost;

class CGameMatchStartTargets : public IMatchStartTargets {
 public:
  // comm null: the process's manager (g_pMatchComm) at each call. host,
  // when given, is bound with the client (else the manager keeps its own).
  explicit CGameMatchStartTargets(CGameClient* client, CMatchComm* comm = nullptr, IMatchCommHost* host = nullptr)
      : m_pClient(client), m_pComm(comm), m_pHost(host) {}

  bool BindMatchComm() override;
  int SetMatchPlayers(uint32_t count, const int32_t* ids) override;
  void RegisterChannels() override;
  int StartMatchComm(uint32_t ruleCategory, int playback) override;
  void SetMatchFrameParam(uint32_t p) override;
  int RequestMatchFinish() override;
  void StopMatchComm() override;
  void SetFrameRateControl(bool on) override;
  void SetRenderRateTarget(float fps) override;
  std::u16string ResString(int id) override;
  void FileVersion(unsigned (&parts)[4]) override;
  void SetWindowTitle(const std::u16string& title) override;
  // Text and caption from the string table, error icon, then the exit.
  void FatalError(int textId, int captionId, int exitCode) override;

 private:
  CMatchComm* Comm() const;
  CGameClient* m_pClient;
  CMatchComm* m_pComm;
  IMatchCommHost* m_pHost;
};
