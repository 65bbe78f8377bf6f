#pragma once
// The one-shot sounds and effects of the ball, the kicks and the
// goalkeepers: the ball's impact on each surface (the material's ball sound
// when it struck fast enough, the material's ball effects turned to the
// contact), a field player's kick or pass (its contact effect where the
// foot met the ball and its strong or weak kick sound; a dead straight
// shot's surprise over the kicker), the dash of a kick or pass command
// that attacks, the exclamation and surprise of a failed steal, the
// keepers' catch, dive, punch, throw and kick sounds, the punch's flash
// and the burst of a throw or kick out. The simulation notes them in the world's event list;
// this plays the events of confirmed steps, each once, so a predicted step
// that is rolled back and stepped again is never heard or shown twice.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelNode.h"
#include "game/MatchSound.h"
#include "game/MaterialTable.h"

class BrelEffectNode;
class CMatchWorld;
struct SMatchEvent;

class CImpactPresentation {
 public:
  // `parent`: where the effects hang (the match's world node; null: none
  // shown). `materialSound`: the material sound group (null: silent).
  CImpactPresentation(BrelNode* parent, int32_t fps, MatchSoundSink sound,
                      IMaterialSound* materialSound = &SoundManagerMaterialSound());
  ~CImpactPresentation();
  CImpactPresentation(const CImpactPresentation&) = delete;
  CImpactPresentation& operator=(const CImpactPresentation&) = delete;

  // The map's ground materials (their ball sounds and effects); false when
  // the file cannot be read (impacts then show and sound nothing).
  bool LoadMaterials(const char* path);
  // After each confirmed step: plays what the step noted; effects placed
  // earlier go once they have run two seconds of steps.
  void AfterConfirmedStep(const CMatchWorld& world);
  // The mode's effect roots emptied (a script's EFFECT): the effects
  // showing go (kept for reuse).
  void ClearOneShots();

  int LiveEffects() const { return static_cast<int>(m_live.size()); }

 private:
  // The tests read the effects played, in order.
  friend struct CImpactPresentationTestAccess;
  void Play(const SMatchEvent& e);
  void Effect(const char* name, const BrelVec3& at, float yaw);

  static constexpr size_t kMadeKept = 256;
  static constexpr size_t kLiveKept = 64;  // room for the effects showing at once
  struct SLive {
    BrelEffectNode* node;
    int32_t steps;
  };
  // The index of `name` among the names played so far (added when new).
  uint16_t NameIndex(const char* name);
  BrelNode m_anchor{"ImpactPresentation"};
  int32_t m_fps;
  MatchSoundSink m_sound;
  CMaterialTable m_materials;
  std::vector<SLive> m_live;
  // Effects that have run out, kept for the next of their name: a match
  // frame with an impact then allocates nothing.
  std::vector<BrelEffectNode*> m_spare;
  std::vector<std::string> m_names;
  std::vector<uint16_t> m_made;  // the first kMadeKept effects played, as name indices
  uint64_t m_playedStep = 0;  // the event list last played
};
