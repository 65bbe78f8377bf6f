/*
 * Reads and loads the calling thread's floating-point mode, through the SSE control register on
 * x86 and through the standard floating-point environment elsewhere.
 */
#include "common/FpuMode.h"

#include "Engine/app/BrelOutput.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>

unsigned FpuReadMode() { return _mm_getcsr(); }
void FpuLoadMode(unsigned mode) { _mm_setcsr(mode); }
#else
#include <cfenv>

// Without SSE: the rounding mode stands for the whole control word.
unsigned FpuReadMode() { return fegetround() == FE_TONEAREST ? kFpuMode : 0u; }
void FpuLoadMode(unsigned) {
  fesetround(FE_TONEAREST);
  feclearexcept(FE_ALL_EXCEPT);
}
#endif

unsigned FpuCheckpoint(bool loadFirst) {
  if (loadFirst) FpuLoadMode(kFpuMode);
  const unsigned mode = FpuReadMode();
  BREL_Print("fpu:%d\n", static_cast<int>(mode));
  // The register also collects exception flags, so the value read can differ from kFpuMode after
  // ordinary arithmetic; this load clears them.
  FpuLoadMode(kFpuMode);
  return mode;
}
