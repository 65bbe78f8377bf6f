#include "common/Singleton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CManager;
CManager* g_pManager = nullptr;

class CManager : public CSingleton<CManager> {
 public:
  CManager() : CSingleton<CManager>(g_pManager, this) {}
};

}  // namespace

// A manager's global never names a destroyed object; a replacement made
// before the old manager went stays the global.
TEST(Singleton, TheGlobalGoesWithItsManagerButAReplacementStays) {
  {
    CManager m;
    EXPECT_EQ(g_pManager, &m);
  }
  EXPECT_EQ(g_pManager, nullptr);

  auto first = std::make_unique<CManager>();
  auto second = std::make_unique<CManager>();
  EXPECT_EQ(g_pManager, second.get());
  first.reset();
  EXPECT_EQ(g_pManager, second.get());
  second.reset();
  EXPECT_EQ(g_pManager, nullptr);
}
