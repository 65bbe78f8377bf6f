/*
 * Merges the sampled trigger edges into at most two per code, then replays them through one or two
 * passes of buffers. Edges pile up over Sample calls until Clear, so a reader takes Passes, then
 * that many Pass results, and clears last.
 */
#include "mode/OwnControlInput.h"

#include <algorithm>
#include <cstring>

void CInputLatch::SampleDevice(SDevice& d, const SInputDevice& live) {
  // A device without buffers keeps its earlier size, state and edges.
  if (live.state == nullptr || live.trigger == nullptr) return;
  d.size = std::min(live.size, kMax);
  for (uint32_t i = 0; i < d.size; ++i) {
    d.state[i] = live.state[i];
    const uint8_t t = live.trigger[i];
    if (t == 0) continue;
    // Triggers 2, 1, 2 store first = 2, second = 1, then zero second, leaving one press.
    const uint8_t last = d.second[i] ? d.second[i] : d.first[i];
    if (t == last) continue;  // a repeat of the held edge
    if (d.first[i] == 0)
      d.first[i] = t;
    else if (d.second[i] == 0)
      d.second[i] = t;
    else
      d.second[i] = 0;  // back where the first edge left it
  }
}

void CInputLatch::Sample(const SInputBuffers& live) {
  SampleDevice(m_mouse, live.mouse);
  SampleDevice(m_keyboard, live.keyboard);
  SampleDevice(m_joystick, live.joystick);
  m_bSampled = true;
}

int CInputLatch::Passes() const {
  for (const SDevice* d : {&m_mouse, &m_keyboard, &m_joystick})
    for (uint32_t i = 0; i < d->size; ++i)
      if (d->second[i]) return 2;
  return 1;
}

SInputDevice CInputLatch::PassOf(SDevice& d, int pass) {
  for (uint32_t i = 0; i < d.size; ++i) {
    if (pass == 0) {
      d.passTrigger[i] = d.first[i];
      // With a second edge to come, the state the first one left.
      d.passState[i] = d.second[i] ? (d.first[i] == 2 ? 0x80 : 0) : d.state[i];
    } else {
      // Zero for a code with a single edge, so pass 1 does not deliver it again.
      d.passTrigger[i] = d.second[i];
      d.passState[i] = d.state[i];
    }
  }
  return SInputDevice{d.passState, d.passTrigger, d.size};
}

SInputBuffers CInputLatch::Pass(int pass) {
  SInputBuffers b;
  b.mouse = PassOf(m_mouse, pass);
  b.keyboard = PassOf(m_keyboard, pass);
  b.joystick = PassOf(m_joystick, pass);
  return b;
}

void CInputLatch::Clear() {
  for (SDevice* d : {&m_mouse, &m_keyboard, &m_joystick}) {
    // State and size survive, so a held key still reads as held, without an edge.
    std::memset(d->first, 0, sizeof d->first);
    std::memset(d->second, 0, sizeof d->second);
  }
  m_bSampled = false;
}
