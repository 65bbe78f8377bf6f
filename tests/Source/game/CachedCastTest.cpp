// The memoised cast answers as dynamic_cast does, object after object:
// through a second base (a non-zero offset), a cross cast, a type that is
// not one, a null pointer, and more types than the memo has places.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/CachedCast.h"

namespace {

struct SBase {
  virtual ~SBase() = default;
  int base = 1;
};
struct SOther {
  virtual ~SOther() = default;
  int other = 2;
};
struct SBoth : SBase, SOther {
  int both = 3;
};
struct SPlain : SBase {};
template <int N>
struct SMany : SBoth {
  int many = N;
};

template <int... N>
void PushMany(std::vector<std::unique_ptr<SBase>>& out, std::integer_sequence<int, N...>) {
  (out.push_back(std::make_unique<SMany<N + 1>>()), ...);
}

template <class To, class From>
void ExpectSame(From* p) {
  EXPECT_EQ(CachedCast<To>(p), dynamic_cast<To*>(p));
}

TEST(CachedCast, AnswersAsDynamicCast) {
  std::vector<std::unique_ptr<SBase>> objects;
  for (int round = 0; round < 3; ++round) {
    objects.push_back(std::make_unique<SBoth>());
    objects.push_back(std::make_unique<SPlain>());
    PushMany(objects, std::make_integer_sequence<int, 40>());  // more types than the memo's 32 places
  }
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& o : objects) {
      const SBase* c = o.get();
      ExpectSame<const SOther>(c);  // cross cast to the second base
      ExpectSame<const SBoth>(c);
      ExpectSame<SOther>(o.get());
      ExpectSame<const SMany<4>>(c);
      if (const SOther* other = dynamic_cast<const SOther*>(c)) {
        ExpectSame<const SBase>(other);  // back, with the opposite offset
        ASSERT_NE(CachedCast<const SBoth>(other), nullptr);
        EXPECT_EQ(CachedCast<const SBoth>(other)->both, 3);
      }
    }
  EXPECT_EQ(CachedCast<const SOther>(static_cast<const SBase*>(nullptr)), nullptr);
}

}  // namespace
