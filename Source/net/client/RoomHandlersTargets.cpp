/*
 * Carries the room handlers' match requests to the lockstep manager, the system hooks, the string
 * table and the game window. Manager calls go through Comm() and frame-rate calls through
 * SystemHooks(), each checked for null on every call. Void requests are then dropped silently,
 * while those with a result return a failure value.
 */
#include "net/client/RoomHandlersTargets.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Platform/FileVersion.h"
#include "Platform/TextConvert.h"
#include "net/lockstep/MatchComm.h"
#include "data/AppResources.h"
#include "common/SystemHooks.h"

// A manager given at construction takes precedence; otherwise the global is read afresh, so one
// created or replaced later is picked up.
CMatchComm* CGameMatchStartTargets::Comm() const { return m_pComm ? m_pComm : g_pMatchComm; }

bool CGameMatchStartTargets::BindMatchComm() {
  CMatchComm* comm = Comm();
  // False covers both a missing manager and a failed Init.
  return comm && comm->Init(m_pClient, m_pHost);
}

int CGameMatchStartTargets::SetMatchPlayers(uint32_t count, const int32_t* ids) {
  CMatchComm* comm = Comm();
  return comm ? comm->SetPlayers(count, ids) : CMatchComm::kNotBound;
}

void CGameMatchStartTargets::RegisterChannels() {
  CMatchComm* comm = Comm();
  ISystemHooks* hooks = SystemHooks();
  if (comm && hooks) hooks->RegisterMatchChannels(comm);
}

int CGameMatchStartTargets::StartMatchComm(uint32_t ruleCategory, int playback) {
  CMatchComm* comm = Comm();
  return comm ? comm->Start(ruleCategory, playback) : CMatchComm::kNotBound;
}

void CGameMatchStartTargets::SetMatchFrameParam(uint32_t p) {
  if (CMatchComm* comm = Comm()) comm->SetFrameParam(p);
}

int CGameMatchStartTargets::RequestMatchFinish() {
  CMatchComm* comm = Comm();
  // With no manager this yields kNotRunning, unlike SetMatchPlayers and StartMatchComm, which
  // yield kNotBound.
  return comm ? comm->RequestFinish() : CMatchComm::kNotRunning;
}

void CGameMatchStartTargets::StopMatchComm() {
  if (CMatchComm* comm = Comm()) comm->Stop();
}

void CGameMatchStartTargets::SetFrameRateControl(bool on) {
  if (ISystemHooks* hooks = SystemHooks()) hooks->SetFrameRateControl(on);
}

void CGameMatchStartTargets::SetRenderRateTarget(float fps) {
  if (ISystemHooks* hooks = SystemHooks()) hooks->SetRenderRateTarget(fps);
}

std::u16string CGameMatchStartTargets::ResString(int id) {
  const char16_t* text = GetResString(id);
  // Building a u16string from a null pointer is undefined, so a missing text becomes an empty
  // string.
  return text ? std::u16string(text) : std::u16string();
}

void CGameMatchStartTargets::FileVersion(unsigned (&parts)[4]) {
  parts[0] = yb::GetFileVersionMajor();
  parts[1] = yb::GetFileVersionMinor();
  parts[2] = yb::GetFileVersionBuild();
  parts[3] = yb::GetFileVersionRevision();
}

void CGameMatchStartTargets::SetWindowTitle(const std::u16string& title) {
  BREL_SetGameWinTitle(yb::Utf16ToUtf8(title).c_str());
}

void CGameMatchStartTargets::FatalError(int textId, int captionId, int exitCode) {
  BREL_ShowMessageBoxW(ResString(textId), ResString(captionId), BREL_MB_OK | BREL_MB_ICONERROR);
  // Flushes all open output streams before exit handlers and static destructors run, so buffered
  // output survives a crash there.
  std::fflush(nullptr);
  std::exit(exitCode);
}
