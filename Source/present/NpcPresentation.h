#pragma once
// What the crowds and map NPCs show and sound like: a spectator's catch
// and throw calls by its type, the dog's chase (its start, dust clouds,
// bite and the mark over the chased player) and its half-time play; the
// map NPCs' hit, skateboard and old-monk sounds as their states start, and
// the camera following BigMama and the shakes of her hit; a spectator's
// hit call when the ball bounces off him, the hit flash of an NPC the
// ball runs into, the effects the NPC types carry in their states (a
// kissing couple's heart, the boat's wake, the monks' cloud, kick and
// sleep, the gang's item glow and strike, BigMama's entrance, the leading
// passer's crowd) and the name labels over the mission NPCs.
//
// Presentation only: read from the world after a step and kept under the
// presentation's own node, so the match state, its hash and its snapshot
// never see it. The chase mark follows each step (a rollback takes it
// along); sounds and one-shots come from confirmed steps only, so a
// predicted step never plays one twice.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/scene/BrelNode.h"
#include "game/MatchPool.h"
#include "present/RecentNames.h"

class CBall;
class CCharacter;
class CMatchWorld;
class CSpectatorBase;
class CHudText;
class CSpeechBubble;
class CThrottledEffectNode;
class CNpcFigures;

// A mission NPC's speech broken into lines of at most `width` characters
// at its spaces, for its bubble (a longer word keeps a line of its own; its
// own line feeds stay).
std::u16string WrapSpeech(const std::u16string& text, size_t width = 24);

// The match HUD's view the mission NPCs' labels hang under when the
// presentation has no HUD root of its own: the match presentation sets it
// for its life (null: the labels wait unattached).
void SetNpcHudParent(BrelNode* parent);
BrelNode* NpcHudParent();

class CNpcPresentation {
 public:
  // `parent`: the node the figures and effects hang under (the scene root
  // in a match: their places are world places).
  CNpcPresentation(BrelHierarchy* parent, int32_t fps);
  ~CNpcPresentation();
  CNpcPresentation(const CNpcPresentation&) = delete;
  CNpcPresentation& operator=(const CNpcPresentation&) = delete;

  // The node the figures and effects hang under (render switches go on it).
  BrelNode& Root() { return m_anchor; }

  // Shakes the current camera (frames, amplitude); none when unset.
  void SetCameraShake(std::function<void(int32_t, float)> f) { m_shake = std::move(f); }

  // Points the current camera at an NPC, or back to the mode's own target
  // (null); none when unset.
  void SetCameraFollow(std::function<void(const CCharacter*)> f) { m_follow = std::move(f); }

  // Finds a node of the shown map by name (the temple gate); unset, the
  // map under the scene this presentation hangs in.
  void SetMapNodeFinder(std::function<BrelNode*(const char*)> f) { m_findMapNode = std::move(f); }

  // Where the NPCs' name labels hang (a HUD view); unset, the match HUD's.
  void SetHudRoot(BrelHierarchy* root);

  // Once the world is built, before its first step: the NPCs' figures and
  // what the steps keep for each NPC and player, made now.
  void Prepare(const CMatchWorld& world);
  // After each step: the chase mark over the dog's target, the effects the
  // NPCs carry and their labels.
  void AfterStep(const CMatchWorld& world);
  // After each confirmed step: sounds, one-shot effects and the screen
  // effect of a mission NPC's EFFECT command.
  void AfterConfirmedStep(const CMatchWorld& world);

  // The NPCs' bodies, the props on their bones, the mission NPCs' items
  // and team rings.
  const CNpcFigures& Figures() const { return *m_figures; }
  CNpcFigures& Figures() { return *m_figures; }
 private:
  // The tests look at what was asked for (sounds, one-shots, shakes), the
  // marks, labels and effects shown and the goal board's picture in place.
  friend struct CNpcPresentationTestAccess;
  struct SSeen {
    static constexpr size_t kStateRoom = 48;
    std::string state;
    float timer = 0.0f;
    int32_t hold = 0;
    bool armed = false;
    bool touched = false;
    int8_t gate = -1;  // the chief monk's gate as last seen (-1: not yet)
    uint32_t step = 0;       // the last confirmed step that saw the map NPC
    bool kindTaken = false;  // `passing` asked of it
    bool passing = false;    // a car: dropped once gone
  };
  // Figures made ahead for each car model.
  static constexpr size_t kCarFiguresEach = 6;
  void Spectator(const CSpectatorBase& s, SSeen& seen);
  void MapNpc(const CCharacter& npc, SSeen& seen);
  int NpcGroup() const;
  int NpcSe(const char* sound) const;
  void Sound(std::string_view name, int group, int handle, const BrelVec3& at, bool loop);
  void StopSound(int group, int handle);
  void OneShot(const char* effect, const BrelVec3& at);
  void Carry(const CCharacter& npc, const char* effect, const BrelVec3& offset, const char* bone);
  void PrepareCarried(const CCharacter& npc);
  void Label(const CCharacter& npc);
  void SwingGate(bool open, const BrelVec3& at);
  BrelNode* FindMapNode(const char* name) const;
  bool Touched(const CMatchWorld& world, int32_t kind, int32_t id) const;
  static bool Touched(const CBall* ball, int32_t kind, int32_t id);

  BrelNode m_anchor{"NpcPresentation"};
  BrelNode m_2dRoot{"NpcHud"};
  std::unique_ptr<CNpcFigures> m_figures;
  bool m_ownHudRoot = false;
  struct SCarried {
    CThrottledEffectNode* node;
    uint32_t seen;  // the last step that wanted it
  };
  std::map<std::pair<int32_t, std::string>, SCarried> m_carried;  // NPC id, effect
  struct SLabel {
    BrelNode anchor{"NpcLabel"};
    CHudText* text = nullptr;
    CSpeechBubble* speech = nullptr;  // what the NPC's TALK says without the panel
    uint32_t seen = 0;
  };
  std::map<int32_t, std::unique_ptr<SLabel>> m_labels;  // mission NPC id
  // Where the match's players stand this step: a mission NPC's speech
  // bubble covers none of them.
  std::vector<std::unique_ptr<BrelNode>> m_playerAnchors;
  void PlacePlayerAnchors(const CMatchWorld& world);
  uint32_t m_step = 0;
  std::function<BrelNode*(const char*)> m_findMapNode;
  std::string m_boardPicture;  // the goal board shader's picture now (empty: none set)
  int32_t m_fps;
  // Actor kind, group id; the cars' come and go in the match pool's blocks.
  using SeenKey = std::pair<int32_t, int32_t>;
  std::map<SeenKey, SSeen, std::less<>, SMatchPoolAllocator<std::pair<const SeenKey, SSeen>>> m_seen;
  struct SOneShot {
    CThrottledEffectNode* node;
    int32_t frames;
  };
  std::vector<SOneShot> m_oneShots;
  std::vector<CThrottledEffectNode*> m_spareShots;  // spent, hidden, for the next of their effect
  static constexpr size_t kSpareShots = 16;
  void SpareShot(CThrottledEffectNode* node);
  CThrottledEffectNode* m_chaseMark = nullptr;
  CThrottledEffectNode* m_scriptEffect = nullptr;  // the mission NPC's EFFECT on the HUD
  int32_t m_playing = 0;  // dogs playing with the ball (their loop runs)
  std::map<std::string, int, std::less<>> m_npcSe;  // sound name: handle
  // NPC: its running loop (loops start and stop all match).
  std::map<SeenKey, int, std::less<>, SMatchPoolAllocator<std::pair<const SeenKey, int>>> m_loops;
  std::function<void(int32_t, float)> m_shake;
  std::function<void(const CCharacter*)> m_follow;
  // What was asked for: camera shakes, sound names and one-shot effects.
  int m_shakes = 0;
  CRecentNames m_sounds;
  CRecentNames m_made;
};
