#pragma once
// The practice and tutorial mode. One global object built at start-up;
// the running one is chosen by the game-mode kind (2). The local player
// practises with two partners (slot 1 for team 1, slot 2 for team 0), who
// are neither present nor computer-controlled, on the real field players
// and ball.
#include <cstdint>
#include <functional>

#include "mode/AIWorldBuilder.h"
#include "common/Singleton.h"
#include "mode/GameModeBase.h"
#include "mode/MatchKeys.h"
#include "net/client/GameScreenInterfaces.h"

class CPracticeMode;
extern CPracticeMode* g_pPracticeMode;

class CPracticeMode : public CGameModeBase, public CSingleton<CPracticeMode>, public IGameModeView {
 public:
  CPracticeMode();
  ~CPracticeMode() override;

  // ---- IGameModeView (the client's replies while the practice runs) ----
  void OnDisconnected(int kind) override { CGameModeBase::OnDisconnected(kind); }
  void OnExpUpdate(uint32_t, uint32_t, uint32_t) override {}
  void RequestSelfCharacterData() override {}

  IMatchWorldBuilder* WorldBuilder() override { return &m_builder; }
  // The partners' starting positions (0 to 2), drawn at the build.
  int32_t PartnerPosition(int i) const { return m_partnerPosition[i & 1]; }

  // The practice's own key (R, scan code 19): new random items for the
  // self player. The press only queues the random-items record; the draw
  // happens in the step every client runs.
  static constexpr int kScanR = 19;
  void SetKeyTrigger(std::function<uint8_t(int code)> trigger) { m_trigger = std::move(trigger); }
  // The normal match's keys (the cameras, their focus, the top view, the
  // switches), read before R; the program gives them no chat key.
  CMatchKeys& Keys() { return m_keys; }
  void Update() override;
  // Queues the own random-items record; false when the queue is full.
  bool TriggerRandomItems();

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;

 protected:
  void AdjustSetup(SMatchSetup& setup) override;
  // Practice plays at once: no camera fly-over, no kick-off wait.
  void StartKickOff() override { EnablePlayInput(); }
  void OnActiveChanged(bool active) override {
    m_bActive = active ? 1 : 0;
    if (active) m_keys.Reset();
  }

 private:
  // Mixed into the match seed for the partners' looks, so their draws are
  // not the match's first ones.
  static constexpr uint32_t kDressSeedMix = 0x9E3779B9u;
  // A partner's sex (1 or 2) and the six worn parts of that sex's costume,
  // one of six tops: two draws.
  static void DressPartner(CMatchRandom& dress, SMatchPlayerLook& look);
  CAIWorldBuilder m_builder{2};
  int32_t m_partnerPosition[2] = {0, 0};
  std::function<uint8_t(int code)> m_trigger;  // keyboard trigger buffer
  CMatchKeys m_keys;
};
