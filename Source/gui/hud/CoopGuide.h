#pragma once
// The coop guide as a co-op normal match runs it: the guide screen in the
// in-match panel slot 4, its host over the running mode (control type, the
// half-time break, the local player's chat bubble) and the players'
// statistics turned into the guide's events. Presentation only: it reads
// the match world and changes nothing in it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/hud/StageGameGuide.h"

class CGameModeBase;
class CInMatchPanels;

// Where the guide's words go (the program: a chat bubble over the player).
class CCoopGuideSpeech {
 public:
  virtual ~CCoopGuideSpeech() = default;
  virtual void Say(int32_t playerId, const std::u16string& text, int32_t delay) = 0;
};

class CCoopGuideHost : public ICoopGuideHost {
 public:
  CCoopGuideHost(CGameModeBase& mode, CCoopGuideSpeech* speech) : m_mode(mode), m_speech(speech) {}
  int32_t ControlType() override;
  bool InHalfTimeBreak() override;
  int32_t Rand() override;
  uint32_t Statistic(int k) override;
  void Say(const std::u16string& text, int32_t delay) override;
  // The middle guide stands over the kick gauge: the running match's HUD
  // hides the gauge while it shows.
  void ShowIndicator0(bool on) override;
  const std::vector<std::u16string>& Said() const { return m_said; }

 private:
  CGameModeBase& m_mode;
  CCoopGuideSpeech* m_speech;
  std::vector<std::u16string> m_said;
};

// The host comes first so that it exists before the screen that keeps it.
struct SCoopGuideHostHolder {
  SCoopGuideHostHolder(CGameModeBase& mode, CCoopGuideSpeech* speech) : host(mode, speech) {}
  CCoopGuideHost host;
};

class CCoopGuide : private SCoopGuideHostHolder, public CStageGameGuide {
 public:
  CCoopGuide(CGameModeBase& mode, CCoopGuideSpeech* speech = nullptr,
             std::string tableFolder = "Resource/xml/Export/");
  // Every game frame while shown: the events of the statistics that rose
  // since the last frame, then the screen's own update.
  void Update() override;
  const CCoopGuideHost& Host() const { return host; }

 private:
  void ReportRises();
  CGameModeBase& m_mode;
  std::map<int32_t, std::array<int32_t, 9>> m_seen;  // statistics by player id
};

// A co-op normal match that is not a replay (the room's co-op flag).
bool IsCoopMatch(const CGameModeBase& mode);
// Puts the guide into slot 4 and shows it, once per match; false when it
// is not a co-op match or the slot is taken.
bool InstallCoopGuide(CInMatchPanels& panels, CGameModeBase& mode, CCoopGuideSpeech* speech);
// The program's speech: a chat bubble over the player in the match HUD.
CCoopGuideSpeech& MatchBubbleSpeech();
