#pragma once
// Floating-point mode of the lockstep simulation. Every client must compute
// bit-identical float results, so start-up puts the SSE unit (the one the
// build uses for float math) into one fixed mode: round to nearest, every
// exception masked, no flush-to-zero. Precision is fixed by the type on SSE.
//
// The SSE control word in that mode.
constexpr unsigned kFpuMode = 0x1F80;

// Reads the control word, logs "fpu:%d" with the value read and loads the
// fixed mode. With loadFirst the mode is loaded before reading, so the first
// report shows the fixed mode itself. Returns the value read.
unsigned FpuCheckpoint(bool loadFirst = false);

unsigned FpuReadMode();
void FpuLoadMode(unsigned mode);
