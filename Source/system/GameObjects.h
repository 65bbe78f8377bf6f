#pragma once
// The routines that fix the order in which the global managers come and
// go: the logo state builds them in steps 0 to 2, start-up destroys them
// after the run loop.
#include <functional>
#include <string>

// Logo step 0: resource groups, the assertion handler, the game setting,
// the packed-list holder, the mouse cursor, the game system, the network
// sessions and channels.
void CreateSystemObjects();
// Logo step 1: sound, game data, replay store, global panels, chat bubbles,
// GUI state, loading state, single-player room, the four modes, scene
// updater.
void CreateGameObjects();
// Logo step 2.
void InitSound();
// After the run loop: every object that exists, in the fixed order.
void DestroyGameObjects();

// Tests and diagnostics: each built object reports "+Name", each deleted
// object "-Name", in the order it happens.
void SetObjectJournal(std::function<void(const std::string&)> journal);
