#pragma once
// Game and render frame rates.
// - Expected rates are the values set here (default 60 each).
// - Average rates are measured on the engine clock: rendered frames of the
//   loop and game frames (runs of BREL_CApp::FrameRoutine) of the last
//   second: the frames after the oldest one in that second, over the time
//   from the oldest to the newest. While that cannot be measured (fewer
//   than two distinct instants in the last second) the expected rate is
//   reported.
// - With render frame control on (the default) the loop paces rendered
//   frames to the expected render rate: it waits on the clock until the
//   next frame is due (a manual clock simply moves there). Off, it runs
//   frames back to back.
// Game frames are not paced by the engine: the application's FrameRoutine
// decides how many run in each rendered frame.
void BREL_SetFrmPerSec(float fps);
void BREL_SetRenderFrmPerSec(float fps);
float BREL_GetExpectedFrmPerSec();
float BREL_GetExpectedRenderFrmPerSec();
float BREL_GetAveFrmPerSec();
float BREL_GetAveRenderFrmPerSec();
bool BREL_IsEnabledRenderFrmCtl();
void BREL_EnableRenderFrmCtl(bool on);
// Counts since the loop began (tests, diagnostics).
long long BREL_GetRenderFrameCount();
long long BREL_GetGameFrameCount();
