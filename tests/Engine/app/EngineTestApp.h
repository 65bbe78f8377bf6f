#pragma once
// A test application on a manual clock: each rendered frame runs the number
// of game frames the test asks for, and the engine is ended after each test.
#include <functional>
#include <string>
#include <vector>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelRate.h"

class TestApp : public BREL_CApp {
 public:
  TestApp() {
    BREL_SetClock(&clock);
    Init(false, false, 2, false, 800, 600, nullptr);
  }
  ~TestApp() override { Term(); }

  int OnEntry(BREL_UEvent* e) override {
    log.push_back("entry");
    if (onEntry) onEntry();
    return BREL_CApp::OnEntry(e);
  }
  int OnQuit(BREL_UEvent* e) override {
    log.push_back("quit");
    return BREL_CApp::OnQuit(e);
  }
  void FrameRoutine() override {
    log.push_back("render");
    if (beforeGameFrames) beforeGameFrames();
    for (int i = 0; i < gameFramesPerRender; ++i) BREL_CApp::FrameRoutine();
  }

  BrelManualClock clock;
  int gameFramesPerRender = 1;
  std::function<void()> onEntry;
  std::function<void()> beforeGameFrames;
  std::vector<std::string> log;
};
