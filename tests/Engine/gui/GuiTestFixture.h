/*
 * Gives GUI tests a clean start on the shared GUI and scheme singletons, a root widget to build
 * under and a log they can search.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiSystem.h"

// Every test starts with an empty widget tree and captures the log.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BRELGUI::CGuiSystem::Get().Reset();
    BRELGUI::CSchemeManager::Get().Clear();
    // The callback holds this fixture's address, so TearDown has to remove it before the object
    // dies.
    BREL_SetPrintCapture([this](int, const std::string& line) { log.push_back(line); });
    // The root is made after Reset, which would otherwise empty the tree it belongs to.
    root = BRELGUIX::CWidget("DefaultWindow", "test_root");
    root.SetRoot();
  }
  void TearDown() override {
    BREL_SetPrintCapture(nullptr);
    BRELGUI::CGuiSystem::Get().Reset();
  }
  // Matches any part of a line, case included.
  bool Logged(const std::string& part) const {
    for (const auto& l : log) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  BRELGUIX::CWidget Make(const char* type, const char* name, BRELGUIX::CWidget& parent, float x, float y, float w,
                         float h) {
    BRELGUIX::CWidget c(type, name);
    parent.AddChild(c);
    c.SetPosition(x, y);
    c.SetSize(w, h);
    return c;
  }
  std::vector<std::string> log;
  BRELGUIX::CWidget root;
};
