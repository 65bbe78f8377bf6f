#pragma once
// What one game step did that only the presentation shows: the ball's
// impacts, a field player's kick and attack, a failed steal, a
// goalkeeper's save sounds and effects, a car exploding on a player, a
// mission NPC's screen effect. The actors note them while they step; the
// list is emptied when the next step begins and is neither saved nor
// hashed, so noting changes nothing the lockstep compares. The
// presentation plays the events of confirmed steps only, so a predicted
// step that is rolled back and stepped again is never heard twice.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelVec3.h"

enum class EMatchEvent : uint8_t {
  kBallImpact,    // name: the first contact's surface; material: the bounce's
  kStealMissed,   // at: the ball; other: the holder who kept it
  kKeeperSound,   // name: the keeper group's sound; at: the keeper
  kKeeperPunch,   // at: the ball where the keeper punched it
  kKeeperRelease,  // at: the keeper where it threw or kicked the ball out
  kCarExplosion,   // at: the car where it ran into a player (actorId)
  kScriptEffect,   // name: a script's screen effect; the mode's effect roots are emptied first (empty: only that)
  kKick,           // at: the contact effect's place; other: the kicker (the sound's place); name: the
                   // effect; material: the action group's sound
  kAttack          // at: the player who starts an attack (its dash sound's place)
};

struct SMatchEvent {
  static constexpr size_t kNameSize = 32;
  EMatchEvent kind = EMatchEvent::kBallImpact;
  int32_t actorId = -1;  // the keeper, or the player concerned
  BrelVec3 at;           // where it happened
  BrelVec3 other;        // a second place (see the kinds)
  BrelVec3 normal;       // an impact's summed contact normal (not unit)
  bool loud = false;     // an impact fast enough to be heard
  char name[kNameSize] = {};
  char material[kNameSize] = {};
  void SetName(const char* text) { Copy(name, text); }
  void SetMaterial(const char* text) { Copy(material, text); }

 private:
  static void Copy(char (&out)[kNameSize], const char* text);
};

class CMatchEvents {
 public:
  CMatchEvents() { m_events.reserve(kReserve); }
  // A step begins: the list is emptied and names that step.
  void Begin(bool confirmed) {
    m_events.clear();
    m_confirmed = confirmed;
    ++m_step;
  }
  // Nothing noted since a state was restored or the world emptied.
  void Clear() {
    m_events.clear();
    m_confirmed = false;
  }
  // Whether the list is a confirmed step's, and which step it is (a count
  // that only grows, so a reader can tell a list it has already played).
  bool Confirmed() const { return m_confirmed; }
  uint64_t Step() const { return m_step; }
  // Past the reserved room the oldest stay and the rest are dropped: a
  // step never allocates for its presentation.
  void Add(const SMatchEvent& e) {
    if (m_events.size() < kReserve) m_events.push_back(e);
  }
  size_t Size() const { return m_events.size(); }
  const SMatchEvent& operator[](size_t i) const { return m_events[i]; }
  std::vector<SMatchEvent>::const_iterator begin() const { return m_events.begin(); }
  std::vector<SMatchEvent>::const_iterator end() const { return m_events.end(); }

 private:
  static constexpr size_t kReserve = 64;
  std::vector<SMatchEvent> m_events;
  bool m_confirmed = false;
  uint64_t m_step = 0;
};
