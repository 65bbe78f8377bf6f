#pragma once
// What the in-match screens ask of the running match: the mode's flags and
// commands, the local player's items, the frame stepper and cameras of a
// replay, the client's item requests and the options. The program's host
// (MatchPresentation.cpp) answers from the running game mode, the client
// and the data tables; tests give recording fakes. Every operation has a
// harmless default.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/MatchRecord.h"

struct SInventoryEntry {
  int32_t objectId = 0;
  int32_t itemId = 0;
  int32_t position = 0;
};

// Position map and item map of one item kind (14 special actions, 13 the
// ultra action) of a character record.
struct SSkillSet {
  std::map<int32_t, int32_t> positions;  // position -> object id
  std::map<int32_t, SInventoryEntry> items;  // object id -> entry
  const SInventoryEntry* At(int32_t position) const {
    auto p = positions.find(position);
    if (p == positions.end()) return nullptr;
    auto i = items.find(p->second);
    return i == items.end() ? nullptr : &i->second;
  }
};

struct SSkillInfo {
  std::string name;
  uint32_t icon = 0;  // 0: no icon
  float furyCost = 0.0f;
  int32_t ballRule = -1;  // -1 any, 0 only without the ball, else the hold state it needs
};

class IInMatchHost {
 public:
  virtual ~IInMatchHost() = default;
  virtual int ModeKind() const { return 1; }
  virtual bool IsReplay() const { return false; }
  virtual int32_t Fps() const { return 60; }
  virtual int32_t GameTypeCode() const { return 0; }
  virtual std::u16string Text(int32_t id) const { (void)id; return {}; }
  virtual std::string Font() const { return "times_12"; }
  // The match's HUD 2D view, under which the screens hang pictures of
  // their own (the ultra action's); null: none.
  virtual class Brel2DView* HudView() { return nullptr; }

  // ---- The mode ----
  virtual void SetWorldInput(bool on) { (void)on; }
  // Whether Esc may open the in-match options now (a mission allows it
  // only with no process or while one runs), and that they opened or
  // closed (a mission's running process pauses while they show).
  virtual bool OptionsMayOpen() const { return true; }
  virtual void OptionsShown(bool shown) { (void)shown; }
  virtual void EndGame(int32_t code) { (void)code; }
  // The person leaves a room match (the options' quit answered yes): the
  // room's leave goes to the server, whose answer ends the match for him
  // as a room left.
  virtual void LeaveRoomMatch() {}
  // The replay's Exit answered yes: the replay ends and the menus follow.
  virtual void QuitReplay() { EndGame(1); }
  virtual void ProceedAfterEnd() {}
  // A replay played to its end waits in its after-match phase, which the
  // viewer's click or key ends at once.
  virtual bool PlaybackEnded() const { return false; }
  virtual void SaveReplay() {}
  virtual void EndQuest() {}
  virtual void ShowTutorial(bool on) { (void)on; }
  virtual uint32_t MatchFrame() const { return 0; }
  // The match's set-up records (the broadcast's names and career counts);
  // null without one.
  virtual const CMatchSetup* MatchSetup() const { return nullptr; }
  // The match's computer players' records by slot; null without any.
  virtual const MatchPlayerMap* ComputerPlayers() const { return nullptr; }
  virtual int32_t CurrentCharacterNumber() const { return 0; }
  virtual std::u16string CurrentCharacterName() const { return {}; }
  // The current character's career counter (8 goals, 9 assists).
  virtual int32_t CareerCounter(int index) const { (void)index; return 0; }
  // The local player reached an achievement in this match: the menus
  // announce it once the player is back (the GUI state's new-achievement
  // flag).
  virtual void NoteNewAchievement() {}
  virtual void PlayNoticeSound() {}
  virtual int32_t CountdownFrames() const { return 0; }

  // ---- Items (the item bar) ----
  virtual bool HasSelf() const { return true; }
  virtual int32_t SelfItemLimit() const { return 3; }
  virtual std::vector<int32_t> SelfItems() const { return {}; }
  virtual bool SelfCanUseItem() const { return true; }
  virtual bool ItemUseAllowed() const { return true; }
  virtual void TriggerUseItem() {}
  // An item's icon image set: acquire (false: it has none) and release.
  virtual bool AcquireIcon(int32_t itemId, uint32_t& icon) { icon = static_cast<uint32_t>(itemId); return true; }
  virtual void ReleaseIcon(int32_t itemId) { (void)itemId; }

  // ---- Special actions (the special-action bar) ----
  virtual int32_t CharacterId() const { return 0; }
  virtual SSkillSet* Skills(int kind) { (void)kind; return nullptr; }
  virtual bool SkillsLent() const { return false; }
  virtual bool SkillInfo(int32_t itemId, SSkillInfo& out) const { (void)itemId; (void)out; return false; }
  virtual float SelfFury() const { return 0.0f; }
  virtual float FuryMax() const { return 1000.0f; }
  virtual int32_t SelfHoldState() const { return 0; }
  virtual bool SkillsUsable() const { return true; }  // play is running
  virtual uint32_t SelfActionMask() const { return 0; }
  virtual uint32_t SelfEffectFlags() const { return 0; }
  // The body animation is neither looping nor stopped (an action plays).
  virtual bool SelfAnimationBusy() const { return false; }
  virtual int32_t SelfTeam() const { return 0; }
  virtual int32_t SmallerTeamSize() const { return 3; }
  virtual int32_t ControlType() const { return 0; }
  virtual void SetEquipRequest(bool on) { (void)on; }
  virtual void SendEquip(int32_t position, int32_t objectId) { (void)position; (void)objectId; }
  virtual void SendUnload(int32_t position, int32_t newPosition) { (void)position; (void)newPosition; }
  virtual void SendMove(int32_t objectId, int32_t position) { (void)objectId; (void)position; }
  virtual bool TriggerSpecialAction(int32_t actionId) { (void)actionId; return false; }
  virtual bool TriggerUltimateAction() { return false; }

  // ---- Replay (the camcorder) ----
  virtual void SetSpeed(int mode) { (void)mode; }
  // The frame stepper's speed mode in force, -1 when no stepper runs.
  virtual int SpeedMode() const { return -1; }
  virtual void Pause() {}
  virtual void Resume() {}
  virtual bool HasCamera() const { return true; }
  virtual int32_t CameraKind() const { return 0; }
  virtual void SelectCamera(int32_t kind) { (void)kind; }
  // Focus 0 automatic, 1 the local player, 2 the ball.
  virtual void SetCameraFocus(int focus) { (void)focus; }
  virtual int32_t ReplayLength() const { return 0; }
  virtual void TakeScreenshot(const char* prefix) { (void)prefix; }

  // ---- Options ----
  virtual int32_t GetOption(int kind) const { (void)kind; return 0; }
  virtual void SetOption(int kind, int32_t value) { (void)kind; (void)value; }
  // The settings' defaults by name ("ControlType", "BGMSound", ...).
  virtual int32_t DefaultOption(const char* name) const { (void)name; return 0; }
  virtual void ApplyVolumes(int32_t bgm, int32_t se) { (void)bgm; (void)se; }
  virtual void ApplyGraphics(int32_t shadow, bool toon) { (void)shadow; (void)toon; }
  // The quick-chat texts of the short-message file, key 1..9 ("" missing).
  virtual std::u16string ShortMessage(int key) const { (void)key; return {}; }
  virtual bool SaveShortMessage(int key, const std::u16string& text) { (void)key; (void)text; return true; }
  // Replaces forbidden words with '*'; false when one was found.
  virtual bool FilterText(std::u16string& text) const { (void)text; return true; }
  virtual void Quit() {}
};
