#pragma once
// The game system's six input buffers, as the engine fills them: a press
// sets the state and trigger 2, a release clears the state and sets
// trigger 1; triggers last one frame.
#include <cstdint>
#include <cstring>

#include "net/lockstep/InputMap.h"

struct SFakeInput {
  uint8_t kbState[256] = {}, kbTrig[256] = {};
  uint8_t mState[8] = {}, mTrig[8] = {};
  uint8_t jState[176] = {}, jTrig[176] = {};

  SInputBuffers Buffers() {
    SInputBuffers b;
    b.keyboard = {kbState, kbTrig, 256};
    b.mouse = {mState, mTrig, 8};
    b.joystick = {jState, jTrig, 176};
    return b;
  }
  void NextFrame() {
    std::memset(kbTrig, 0, sizeof kbTrig);
    std::memset(mTrig, 0, sizeof mTrig);
    std::memset(jTrig, 0, sizeof jTrig);
  }
  // device: 'm' mouse, 'k' keyboard, 'j' joystick.
  void Set(char device, int code, bool down) {
    uint8_t* s = device == 'm' ? mState : device == 'k' ? kbState : jState;
    uint8_t* t = device == 'm' ? mTrig : device == 'k' ? kbTrig : jTrig;
    s[code] = down ? 1 : 0;
    t[code] = down ? 2 : 1;
  }
};
