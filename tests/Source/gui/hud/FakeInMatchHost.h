/*
 * Lets the in-match panels run without a match. The fake host answers their questions from public
 * fields that a test sets, and writes most of their requests as short strings into one list, so a
 * test can compare both the actions and their order. The fixture builds the panels on that host
 * with a fresh GUI and collects the printed lines. A test calls Build first, then acts on the
 * panels, then reads the requests with TakeCalls.
 */
#pragma once
// A recording in-match host and a fixture that builds the in-match panels
// with their shipped layouts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/GuiServices.h"
#include "Engine/scene/Brel2DView.h"
#include "gui/hud/InMatchPanels.h"

struct CFakeInMatchHost : IInMatchHost {
  int kind = 1;
  bool replay = false;
  int32_t gameType = 0;
  std::vector<std::string> calls;
  bool worldInput = true;
  bool optionsMayOpen = true;
  std::vector<bool> optionsShown;  // each OptionsShown call
  // Items.
  bool self = true;
  int32_t itemLimit = 3;
  std::vector<int32_t> items;
  bool canUse = true, itemUse = true;
  std::vector<int32_t> noIcon;  // items whose icon cannot be acquired
  std::map<int32_t, int> refs;  // held icon references by item
  // Special actions.
  SSkillSet sa, ua;
  SSkillSet lentSa, lentUa;
  bool lent = false;
  std::map<int32_t, SSkillInfo> info;
  float fury = 0;
  int32_t hold = 0;
  bool usable = true;
  int32_t smallerTeam = 3;
  int32_t controlType = 0;
  int32_t team = 0;
  Brel2DView* view = nullptr;  // the HUD view, when a test gives one
  bool equipRequest = false;
  // Replay.
  int32_t cameraKind = 0;
  bool camera = true;
  uint32_t frame = 0;
  int32_t length = 0;
  int32_t countdown = 0;
  bool ended = false;  // a replay waiting at its end
  std::map<int, int32_t> options;

  // Tests compare these strings, so their wording and argument order are a contract: SendEquip(2,
  // 5) gives "equip 2 5".
  void Note(std::string s) { calls.push_back(std::move(s)); }
  int ModeKind() const override { return kind; }
  bool IsReplay() const override { return replay; }
  Brel2DView* HudView() override { return view; }
  int32_t SelfTeam() const override { return team; }
  int32_t GameTypeCode() const override { return gameType; }
  std::map<int32_t, std::u16string> texts;  // ids with a text of their own, else "#id"
  std::u16string Text(int32_t id) const override {
    if (const auto it = texts.find(id); it != texts.end()) return it->second;
    // The digits are widened one by one because to_string gives narrow characters; id 12 becomes
    // "#12".
    std::u16string t = u"#";
    for (char c : std::to_string(id)) t += static_cast<char16_t>(c);
    return t;
  }
  void SetWorldInput(bool on) override { worldInput = on; }
  bool OptionsMayOpen() const override { return optionsMayOpen; }
  void OptionsShown(bool shown) override { optionsShown.push_back(shown); }
  void EndGame(int32_t code) override { Note("end " + std::to_string(code)); }
  void ProceedAfterEnd() override { Note("proceed"); }
  bool PlaybackEnded() const override { return ended; }
  void SaveReplay() override { Note("save replay"); }
  void EndQuest() override { Note("end quest"); }
  void ShowTutorial(bool on) override { Note(on ? "tutorial on" : "tutorial off"); }
  uint32_t MatchFrame() const override { return frame; }
  int32_t CountdownFrames() const override { return countdown; }
  bool HasSelf() const override { return self; }
  int32_t SelfItemLimit() const override { return itemLimit; }
  std::vector<int32_t> SelfItems() const override { return items; }
  bool SelfCanUseItem() const override { return canUse; }
  bool ItemUseAllowed() const override { return itemUse; }
  void TriggerUseItem() override { Note("use item"); }
  bool AcquireIcon(int32_t id, uint32_t& icon) override {
    // A refused icon leaves both the output and the reference counts untouched.
    for (int32_t n : noIcon)
      if (n == id) return false;
    icon = static_cast<uint32_t>(id);
    ++refs[id];
    return true;
  }
  void ReleaseIcon(int32_t id) override {
    // The entry vanishes at zero, so an empty map means that every icon was given back. A release
    // without an acquire leaves -1 behind and stays visible to the test.
    if (--refs[id] == 0) refs.erase(id);
  }
  int32_t CharacterId() const override { return 77; }
  // Only 13 selects the ultimate set; any other k gives the special actions. The pointer leads
  // into this object, so what a panel writes lands in the set the test reads, the lent one while
  // lent is true.
  SSkillSet* Skills(int k) override { return lent ? (k == 13 ? &lentUa : &lentSa) : (k == 13 ? &ua : &sa); }
  bool SkillsLent() const override { return lent; }
  bool SkillInfo(int32_t id, SSkillInfo& out) const override {
    auto it = info.find(id);
    if (it == info.end()) return false;
    out = it->second;
    return true;
  }
  float SelfFury() const override { return fury; }
  int32_t SelfHoldState() const override { return hold; }
  bool SkillsUsable() const override { return usable; }
  int32_t SmallerTeamSize() const override { return smallerTeam; }
  int32_t ControlType() const override { return controlType; }
  void SetEquipRequest(bool on) override { equipRequest = on; }
  void SendEquip(int32_t p, int32_t o) override { Note("equip " + std::to_string(p) + " " + std::to_string(o)); }
  void SendUnload(int32_t p, int32_t n) override { Note("unload " + std::to_string(p) + " " + std::to_string(n)); }
  void SendMove(int32_t o, int32_t p) override { Note("move " + std::to_string(o) + " " + std::to_string(p)); }
  bool TriggerSpecialAction(int32_t id) override {
    // Accepts every id without looking at usable or fury, so a test sees exactly what the panel
    // asked for.
    Note("sa " + std::to_string(id));
    return true;
  }
  bool TriggerUltimateAction() override {
    Note("ua");
    return true;
  }
  void SetSpeed(int m) override {
    Note("speed " + std::to_string(m));
    // The request is recorded even when the stepper refuses it; only the mode then keeps its old
    // value.
    if (stepperTakesSpeed) speedMode = m;
  }
  int SpeedMode() const override { return speedMode; }
  // The frame stepper's speed mode (-1: none runs) and whether it takes a
  // speed that is asked (it does only while it runs).
  int speedMode = -1;
  bool stepperTakesSpeed = true;
  void Pause() override { Note("pause"); }
  void Resume() override { Note("resume"); }
  bool HasCamera() const override { return camera; }
  int32_t CameraKind() const override { return cameraKind; }
  void SelectCamera(int32_t k) override { Note("camera " + std::to_string(k)); }
  void SetCameraFocus(int f) override { Note("focus " + std::to_string(f)); }
  int32_t ReplayLength() const override { return length; }
  void TakeScreenshot(const char* p) override { Note(std::string("shot ") + p); }
  int32_t GetOption(int k) const override {
    auto it = options.find(k);
    // An option that was never set reads 0, not its DefaultOption value.
    return it == options.end() ? 0 : it->second;
  }
  void SetOption(int k, int32_t v) override {
    options[k] = v;
    Note("option " + std::to_string(k) + "=" + std::to_string(v));
  }
  int32_t DefaultOption(const char* name) const override {
    const std::string n = name;
    return n == "BGMSound" || n == "SESound" ? 7 : n == "GraphicAntialiasing" ? 2 : 1;
  }
  void ApplyVolumes(int32_t b, int32_t s) override { Note("volumes " + std::to_string(b) + " " + std::to_string(s)); }
  void Quit() override { Note("quit"); }
  void LeaveRoomMatch() override { Note("leave room"); }
};

class InMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
    // The capture refers to this fixture, so TearDown has to remove it before the fixture dies. It
    // is installed after the reset, so lines printed by the reset stay out of the log.
    BREL_SetPrintCapture([this](int, const std::string& l) { log.push_back(l); });
  }
  void TearDown() override {
    // The panels go first, while the GUI they were built in and the log still exist.
    panels.reset();
    BREL_SetPrintCapture(nullptr);
    BRELGUI::CGuiSystem::Get().Reset();
  }
  CInMatchPanels& Build() {
    // On a second call the new panels are constructed before the old ones are destroyed, and
    // references from the first call become invalid.
    panels = std::make_unique<CInMatchPanels>(host);
    panels->Build();
    return *panels;
  }
  bool Logged(const std::string& part) const {
    for (const auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static BREL_UEvent Key(int kind, int code) {
    BREL_UEvent e;
    // Kind and code are cut to 8 bits, so a code of 256 would arrive as 0.
    e.kind = static_cast<uint8_t>(kind);
    e.code = static_cast<uint8_t>(code);
    return e;
  }
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> c;
    // Swapping empties the host's list, so each call returns only what was recorded since the last
    // one.
    c.swap(host.calls);
    return c;
  }

  // Declared before the panels, which are built on it, so it is destroyed after them.
  CFakeInMatchHost host;
  std::unique_ptr<CInMatchPanels> panels;
  std::vector<std::string> log;
};
