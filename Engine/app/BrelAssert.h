#pragma once
// The engine's assertion hook. Engine and game code check invariants with
// BREL_ASSERT; a failed one goes to the installed BrelAssert's BlueScreen
// (the game installs its assertion reporter there at start-up). Without an
// installed handler the failure is only written to the console log.
class BrelAssert {
 public:
  virtual ~BrelAssert() = default;
  virtual void BlueScreen(const char* expression, const char* description, const char* file, const char* function,
                          unsigned line) = 0;

  // The handler that receives failed assertions; null removes it.
  static void Install(BrelAssert* handler);
  static BrelAssert* Installed();
  static void Fail(const char* expression, const char* description, const char* file, const char* function,
                   unsigned line);
};

#define BREL_ASSERT(expr, description) \
  ((expr) ? (void)0 : BrelAssert::Fail(#expr, description, __FILE__, __func__, static_cast<unsigned>(__LINE__)))
