#pragma once
// A four-player match of real actors with the mode's presentation built,
// stepped as the program steps it (world, presentation, scene).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Engine/scene/BrelScene.h"
#include "mode/ActorWorldBuilder.h"
#include "actor/Character.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "present/GameModePresentation.h"

// The base mode with its per-step keys (Update, as StepKeys runs it on each
// latched pass) handed to the test.
struct KeyedTestMode : CGameModeBase {
  using CGameModeBase::CGameModeBase;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;
};

struct PresentedMatch : ::testing::Test {
  // Two against two, the own player 2 of team 0; a fixture may change it
  // before SetUp.
  static SMatchSetup FourPlayers() {
    SMatchSetup s;
    s.ownId = 2;
    s.slots = {{1, 0}, {2, 0}, {3, 1}, {4, 1}};
    s.fps = 30;
    s.matchFrames = 60 * 30;
    s.seed = 5;
    return s;
  }
  void SetUp() override {
    std::filesystem::current_path(YB_SOURCE_DIR);
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(setup, builder));
    p = mode.BuildPresentation();
    mode.LinkScene();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      StepFrame(mode, &input, true);
      p->AfterStep();
      p->AfterConfirmedFrame();
      p->Scene()->Update(1.0f / 30.0f, false, true);
    }
  }
  int Characters() const {
    int n = 0;
    for (int i = 0; i < p->WorldNode()->GetChildCount(); ++i)
      n += dynamic_cast<CCharacter*>(p->WorldNode()->GetChild(i)) != nullptr;
    return n;
  }
  CActorWorldBuilder builder;
  KeyedTestMode mode{1};
  SMatchSetup setup = FourPlayers();
  SMatchFrameInput input;
  CModePresentation* p = nullptr;
};
