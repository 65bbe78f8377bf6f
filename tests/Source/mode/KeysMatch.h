#pragma once
// A normal match on the shipped default pitch as the room sets it up: two
// people, one per team, each in his team's front row, one of them at this
// keyboard (its own control host), played a frame at a time through the
// mode's own input map with the fake input's keys.
#include <gtest/gtest.h>

#include <memory>

#include "InSourceDir.h"
#include "Source/net/lockstep/FakeInput.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "loading/MatchStart.h"
#include "mode/GameMode.h"
#include "mode/OwnControl.h"
#include "Source/mode/GameModeBaseAccess.h"

class KeysMatch : public InSourceDir {
 protected:
  // `ownId` 1 (team 0) or 2 (team 1); the host reads the frame.
  bool Start(int32_t ownId, IOwnControlHost& host) {
    CMatchSetup room;
    room.mapId = 1;
    for (int32_t slot = 0; slot < 2; ++slot) {
      SMatchPlayerInfo& p = room.Player(slot);
      p.playerId = slot + 1;
      p.team = slot;
      p.slot = slot;
      p.position = 0;
    }
    SMatchTiming timing;
    timing.matchFrames = 24 * 60;
    timing.halfTimeSeconds = 2;
    own = nullptr;
    ball = nullptr;
    m = nullptr;  // one normal mode at a time
    m = std::make_unique<CGameMode>();
    m->EnterMatch();
    if (!m->CreateWorld(ToWorldSetup(room, {}, ownId, 9, timing), *m->WorldBuilder())) return false;
    m->LinkScene();
    m->SetControlHost(&host);
    if (m->InputMap() == nullptr) return false;
    m->InputMap()->SetBuffers(input.Buffers());
    own = dynamic_cast<CPlayer*>(m->World().FindPlayer(ownId));
    ball = dynamic_cast<CBall*>(const_cast<IMatchActor*>(m->World().Ball()));
    ownSlot = -1;
    for (int i = 0; i < m->World().SlotCount(); ++i)
      if (m->World().Slot(i).playerId == ownId) ownSlot = i;
    return own != nullptr && ball != nullptr && ownSlot >= 0;
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      m->UpdateOwnControl();
      m->SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
        EXPECT_TRUE(m->OnChannelData(ownSlot, channel, data, size));
      });
      input.NextFrame();
      StepFrame(*m, nullptr, true);
    }
  }
  // Plays on until play input is handed out in `phase`.
  bool PlayUntilInput(int32_t phase) {
    for (int i = 0; i < 60 * 120; ++i) {
      const SMatchFlowState& f = m->World().Flow();
      if (f.phase == phase && f.playInput) return true;
      if (f.phase == kPhaseEnded) return false;
      Play(1);
    }
    return false;
  }
  void End() {
    if (m) m->ExitMatch();
    m = nullptr;
  }
  void TearDown() override {
    End();
    InSourceDir::TearDown();
  }

  std::unique_ptr<CGameMode> m;
  SFakeInput input;
  CPlayer* own = nullptr;
  int ownSlot = -1;
  CBall* ball = nullptr;
};
