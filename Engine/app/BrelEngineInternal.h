#pragma once
// Internal joints between the engine's parts (scheduler, events, rates,
// loop). Not for callers outside Engine/app.
#include <cstdint>

namespace brel_internal {

// Scheduler (BrelTask.cpp).
void ActivatePending();
void RunFrameTasks(int type);
void RunTimeTasks(int64_t nowUs);
void ResetScheduler();  // every task ends (Final)

// Frame routines and listeners (BrelEvents.cpp).
void RunFrameRoutines();
void ResetFrameRoutines();  // Final for each
void ResetEvents();         // listeners, click group, input buffers, source, mailboxes

// Rates (BrelRate.cpp).
void NoteRenderFrame(int64_t nowUs);
void NoteGameFrame(int64_t nowUs);
void ResetRates();
// Pacing of the next rendered frame on the engine clock.
void PaceRenderFrame();

// Window record, GUI hooks, scenes, sound (BrelWindow.cpp).
void ResetWindow();
void NoteAppInit(int width, int height);

// Sound service (BrelSound.cpp).
void ResetSound();

}  // namespace brel_internal
