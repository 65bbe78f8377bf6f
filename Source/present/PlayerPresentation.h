#pragma once
// What a field player shows around itself: the name label, the speech
// bubble (emotes and say texts), the chat icon, the item icons above the
// head, the teammate arrow at the local player's feet, the fury foot
// effect, the max-fury effect, the pass-target marker, the foot ring and the
// face expression. Presentation only: it reads the player's state once per
// frame and nothing of it is in the match snapshot or the hash, so a
// rollback or a replay cannot be changed by it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelBubble.h"
#include "Engine/scene/BrelEffectNode.h"
#include "Engine/scene/BrelModelNode.h"
#include "data/ExpressionTable.h"

class CPlayer;

// A team's colour for the labels over its players and keeper: its jersey's
// hue at full brightness (the jersey's own deep shade, inside the labels'
// dark rim, does not read over the pitch at the follow camera's distance).
BrelColor TeamLabelColour(int32_t team);

// A player's state as the presentation reads it each frame.

struct SPlayerLook {
  int32_t id = -1;
  int32_t team = 0;
  std::string name;
  BrelVec3 position;
  float yaw = 0.0f;
  float fury = 0.0f;
  int32_t emoteText = -1;  // string id of the emote shown, -1 none
  bool passTarget = false;
  bool holdsBall = false;  // holds the ball or has just received it
  std::vector<int32_t> items;  // carried item ids, first first
  std::string animation;
  float animationTime = 0.0f;
  int32_t simExpressionFrame = 0;  // 8 while fury is full
  bool maxFury = false;
  // The attribute arrows the player shows: the source that raised them,
  // their kinds (bit 0 item, 1 body, 2..5 a body part) and their way.
  int32_t arrowSource = 0;
  uint32_t arrowKinds = 0;
  bool arrowsUp = false;
  // An item hides the figure from this client (an invisible opponent off
  // his flash frames): his display parts go with it.
  bool hidden = false;
};
SPlayerLook LookOf(const CPlayer& player);
// The same into `out`, reusing its buffers (no allocation once warm).
void LookOf(const CPlayer& player, SPlayerLook& out);

// What the presentation needs of the match around it.
struct SPresentationContext {
  int modeKind = 1;
  int32_t missionState = 0;
  int32_t modeState = 0;  // 4 ended
  int32_t fps = 60;
  float furyMax = 1000.0f;
  bool replay = false;
  const CGrowArray<SExpression>* expressions = nullptr;
  // A string-table text (the emotes' 3701..3709).
  std::function<std::string(int32_t)> text;
  // A sound at a place: group, name.
  std::function<void(const char*, const char*, const BrelVec3&)> sound;
};

// A new effect node under `root`, rendered and updated when `shown` (the
// display parts of players, keepers and the ball).
BrelEffectNode* AttachEffect(BrelNode& root, const char* name, bool shown);
// Rendering and updating of an optional node on or off.
void ShowNode(BrelNode* node, bool on);
// A model node of the resource `name` (the match's model groups), or of
// the file at `path` when the groups have no model with the bone `bone`
// (a match whose groups were not set up still shows the embedded data).
BrelModelNode* ModelOrFile(const char* name, const char* path, const char* bone);

// The frame of a face for an animation at a time: the last key of the
// animation's row whose time is not above `time`; no row, or every key
// later than `time`: `current` (the frame stays).
int32_t ExpressionFrameAt(const CGrowArray<SExpression>& table, const std::string& animation, float time,
                          int32_t current);

class CPlayerPresentation {
 public:
  // worldParent: where the 3D effects hang (the match world node); hudView:
  // where the 2D parts go, on render layer 790. chatState 0..2 builds a
  // chat icon.
  CPlayerPresentation(const SPlayerLook& look, BrelNode* worldParent, Brel2DView* hudView, int chatState = -1);
  ~CPlayerPresentation();
  CPlayerPresentation(const CPlayerPresentation&) = delete;
  CPlayerPresentation& operator=(const CPlayerPresentation&) = delete;

  // One frame from the player's state; `local` is the local player's (null
  // without one).
  void Update(const SPlayerLook& look, const SPlayerLook* local, const SPresentationContext& ctx);
  // The parts that stand at the player (label, rings, foot and fury
  // effects, pass marker) moved to where his figure is now, between frames
  // whose several steps moved it on.
  void Follow(const BrelVec3& position, float yaw);
  // Script and coach texts: appended, shown for `frames` (0: until hidden).
  void Say(const std::string& text, int32_t frames);
  void HideBubble();
  void SetFootEffect(const std::string& name);
  void ShowChatIcon(bool on);

  BrelNode* Anchor() { return &m_anchor; }
  CHudText* NameLabel() const { return m_label; }
  CSpeechBubble* Bubble() const { return m_bubble; }
  CChatIcon* ChatIcon() const { return m_chat; }
  const std::vector<CCharacterMarker*>& ItemMarkers() const { return m_markers; }
  BrelEffectNode* FootArrow() const { return m_footArrow; }
  BrelEffectNode* FuryFoot() const { return m_furyFoot; }
  BrelEffectNode* MaxFury() const { return m_maxFury; }
  BrelEffectNode* PassMarker() const { return m_passMarker; }
  BrelEffectNode* FootRing() const { return m_footRing; }
  // The attribute arrows: two item arrows, two body arrows, one body-part
  // effect (null where none shows).
  BrelEffectNode* ArrowEffect(int i) const { return i >= 0 && i < 5 ? m_arrows[i] : nullptr; }
  int32_t ExpressionFrame() const { return m_expression; }

 private:
  void RebuildMarkers(const std::vector<int32_t>& items);
  void ShowArrows(const SPlayerLook& look);
  void PlaceArrows(const SPlayerLook& look);
  // The anchor follows the player; the two roots hold the 3D effects and
  // the 2D parts and hang (not owned by them) under the world node and the
  // HUD view, so the presentation can go before or after them.
  BrelNode m_anchor{"PlayerPresentation"};
  BrelNode m_effectRoot{"PlayerEffects"};
  BrelNode m_2dRoot{"PlayerHud"};
  CHudText* m_label = nullptr;
  CSpeechBubble* m_bubble = nullptr;
  CChatIcon* m_chat = nullptr;
  std::vector<CCharacterMarker*> m_markers;
  std::vector<int32_t> m_markerItems;
  BrelEffectNode* m_footArrow = nullptr;
  BrelEffectNode* m_furyFoot = nullptr;
  BrelEffectNode* m_maxFury = nullptr;
  BrelEffectNode* m_passMarker = nullptr;
  BrelEffectNode* m_footRing = nullptr;
  BrelEffectNode* m_arrows[5] = {};
  int32_t m_arrowSource = 0;
  uint32_t m_arrowKinds = 0;
  bool m_arrowsUp = false;
  int32_t m_shownEmote = -1;
  int32_t m_sayFrames = 0;
  int32_t m_expression = 0;
};
