#pragma once
// Thread priority: "above normal" is one nice step below the thread's
// current value (setpriority on the thread id). Ordinary users may not
// lower their niceness, so this usually reports false, honestly; the caller
// prints its failure line and goes on.
namespace yb {

bool SetCurrentThreadPriorityAboveNormal();
// The calling thread's nice value.
int GetCurrentThreadNice();

}  // namespace yb
