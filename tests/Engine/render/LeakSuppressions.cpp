// The GL driver's own lifetime allocations are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libglapi\nleak:libdbus-1\n";
}
