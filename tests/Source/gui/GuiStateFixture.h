/*
 * Builds a complete menu GUI for each test and replaces its outside services with closures that
 * read and write one shared record. SetUp installs the closures before it creates the global
 * panels and the GUI state, then runs the staged scene build and enters the state; TearDown undoes
 * this in reverse. Tests steer the GUI by setting fields of the record or by calling handlers with
 * made-up events, then check the record, the captured print lines or a spy screen's journal. The
 * text helpers swap only the string lookup and leave the other services as they are.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Platform/ResourceLibrary.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/Stage.h"

// What the GUI state asked of its neighbours.
struct SServiceLog {
  std::vector<int> whereabouts;
  std::vector<std::string> calls;
  int modeKind = 0;
  bool replay = false;
  // One-shot: TakeDisconnection clears it when it reports, so one setting gives one disconnection
  // however many frames follow.
  bool disconnected = false;
  int disconnectKind = 0;
  bool requestPending = false;
  int quits = 0;
  // Trigger value returned for key code 63; other codes read 0. It stays set until the test
  // changes it, so each frame that asks sees the same trigger again.
  uint8_t f5 = 0;
};

// A GUI state with its scene built, global panels attached and entered, as
// the client has it after the logo state; neighbours are recorded.
class GuiStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here ends SetUp early; TearDown still runs and then deletes null
    // pointers, which does nothing.
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
    BRELGUI::CSchemeManager::Get().Clear();
    BREL_SetPrintCapture([this](int, const std::string& line) { log.push_back(line); });
    SGuiServices s;
    s.SendPlayerState = [this](int st) { svc.whereabouts.push_back(st); };
    s.GetGameModeKind = [this] { return svc.modeKind; };
    s.SetGameModeKind = [this](int k) { svc.modeKind = k; };
    s.GetReplayFlag = [this] { return svc.replay; };
    s.SetReplayFlag = [this](bool on) { svc.replay = on; };
    // kind is written only when the answer is true; otherwise the caller's value stays untouched.
    s.TakeDisconnection = [this](int& kind) {
      if (!svc.disconnected) return false;
      svc.disconnected = false;
      kind = svc.disconnectKind;
      return true;
    };
    s.IsRequestPending = [this] { return svc.requestPending; };
    // Code 8 with build set is logged as "loading 8 build", code -1 without it as "loading -1".
    s.ScheduleLoadingState = [this](int code, bool build) {
      svc.calls.push_back("loading " + std::to_string(code) + (build ? " build" : ""));
    };
    s.ScheduleSingleRoom = [this](int mode) { svc.calls.push_back("single " + std::to_string(mode)); };
    s.QuitApplication = [this] { ++svc.quits; };
    s.LoadSettingTable = [this] { svc.calls.push_back("settings"); };
    s.GetKeyTrigger = [this](int code) -> uint8_t { return code == 63 ? svc.f5 : 0; };
    s.GetOption = [](int) { return 0; };
    s.ApplyGraphicOption = [this](int i, int v) { svc.calls.push_back("option " + std::to_string(i) + "=" + std::to_string(v)); };
    s.ReplaceOptionBits = [](int, int, int) {};
    SetGuiServices(s);
    global = new CGlobalGUI;
    global->CreateRoot();
    gui = new CGUISystem;
    // BuildScene returns its step number and -1 once done. A full build takes 102 calls (0 to 100,
    // then -1), so the limit of 200 only keeps a build that never ends from hanging the test.
    for (int guard = 0; guard < 200 && gui->BuildScene() != -1; ++guard) {
    }
    gui->EntryCB();
  }
  void TearDown() override {
    delete gui;
    g_pGUISystem = nullptr;
    delete global;
    g_pGlobalGUI = nullptr;
    // The service closures and the print capture hold this fixture's address, so both are removed
    // before it dies, but only after the GUI objects they serve are deleted.
    ResetGuiServices();
    BREL_SetPrintCapture(nullptr);
    BRELGUI::CGuiSystem::Get().Reset();
    BRELGUI::CSchemeManager::Get().Clear();
    BrelResourceGroupManager::GetSingleton().Reset();
  }
  bool Logged(const std::string& part) const {
    for (const auto& l : log) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  static BREL_UEvent Key(int kind, int code) {
    BREL_UEvent e;
    e.kind = static_cast<uint8_t>(kind);
    e.code = static_cast<uint8_t>(code);
    return e;
  }
  static BREL_UEvent Mouse(int kind, int button, int x, int y) {
    BREL_UEvent e;
    e.kind = static_cast<uint8_t>(kind);
    e.code = static_cast<uint8_t>(button);
    e.x = x;
    e.y = y;
    return e;
  }
  // The string table answers these texts (others empty) and an in-match
  // GUI root "gui_root" exists, as the game modes' panels expect.
  static void UseTextsAndMatchRoot(std::map<int, std::u16string> texts) {
    // Starts from a copy of the installed services, so the recording closures from SetUp survive.
    SGuiServices s = GuiServices();
    s.GetResString = [texts = std::move(texts)](int id) {
      auto it = texts.find(id);
      return it == texts.end() ? std::u16string() : it->second;
    };
    SetGuiServices(s);
    BRELGUIX::CWidget root("DefaultWindow", "gui_root");
  }
  // The string table answers with the shipped English table's texts.
  static void UseShippedTexts() {
    auto table = std::make_shared<yb::ResourceLibrary>();
    // A failure returns from this helper only: the test goes on with the earlier string lookup.
    ASSERT_TRUE(table->LoadFile(std::string(YB_SOURCE_DIR) + "/Resource/language/Lang_english.dll"));
    SGuiServices s = GuiServices();
    // The closure shares ownership of the table, which keeps it loaded after this function
    // returns.
    s.GetResString = [table](int id) {
      char16_t buf[512] = {};
      table->LoadStringW(static_cast<uint32_t>(id), buf, 512);
      return std::u16string(buf);
    };
    SetGuiServices(s);
  }
  // Replaces a slot's screen (the GUI state owns and deletes it).
  template <class T>
  T* Put(int slot, T* stage) {
    // The old screen is deleted first, so the new one must be a different object. The slot's open
    // flag is not touched here; tests set it themselves.
    delete gui->m_aStages[slot].pStage;
    gui->m_aStages[slot].pStage = stage;
    return stage;
  }

  CGUISystem* gui = nullptr;
  CGlobalGUI* global = nullptr;
  SServiceLog svc;
  std::vector<std::string> log;
};

// A screen that records what reaches it and answers as told.
class CSpyStage : public CStage {
 public:
  // An answer of 1 lets an event go on to the screens below, 0 consumes it.
  CSpyStage(std::vector<std::string>* journal, std::string tag, int answer = 1)
      : m_answer(answer), m_journal(journal), m_tag(std::move(tag)) {}
  int OnKeyboardKeyUp(const BREL_UEvent&) override { return Note("keyup"); }
  int OnKeyboardKeyDown(const BREL_UEvent&) override { return Note("keydown"); }
  int OnKeyboardChar(const BREL_UEvent&) override { return Note("char"); }
  int OnMouseClick(const BREL_UEvent&) override { return Note("click"); }
  int OnMouseMove(const BREL_UEvent&) override { return Note("move"); }
  int OnMouseDoubleClick(const BREL_UEvent&) override { return Note("dblclick"); }
  int OnMouseDragStart(const BREL_UEvent&) override { return Note("dragstart"); }
  int OnMouseDragMove(const BREL_UEvent&) override { return Note("dragmove"); }
  int OnMouseDragEnd(const BREL_UEvent&) override { return Note("dragend"); }
  void SetState(int s) override {
    CStage::SetState(s);
    m_journal->push_back(m_tag + " state " + std::to_string(s));
  }
  int m_answer;

 private:
  int Note(const char* what) {
    m_journal->push_back(m_tag + " " + what);
    return m_answer;
  }
  // Borrowed, not owned: the vector must outlive the last event or state change sent to this
  // screen.
  std::vector<std::string>* m_journal;
  std::string m_tag;
};

// A scene part root holding one empty node of the given name; the screen
// owns the root from then on.
inline BrelNode* GiveSceneNode(CStage& stage, const char* name) {
  auto* root = new BrelNode(BrelString("scene_root"));
  auto* at = new BrelNode(BrelString(name));
  root->AddChild(at);
  // A reference to the screen's own pointer, so the assignment below changes the screen itself.
  BrelNode*& part = stage.GetScenePart(0).root;
  // A root that has a parent belongs to that parent's tree; deleting it here would leave the
  // parent with a dangling child.
  if (part && !part->GetParent()) delete part;
  part = root;
  return at;
}
