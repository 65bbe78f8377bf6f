/*
 * Checks that a named semaphore opens only while its name exists, that handles share one count,
 * and that unusable names are refused.
 */
#include "Platform/NamedSemaphore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

TEST(NamedSemaphore, OpenSucceedsOnlyWhileTheLauncherHoldsIt) {
  // The process id keeps parallel runs apart; the Unlink below clears a name left by a run that
  // died.
  const std::string name = "yb_test_sem_" + std::to_string(::getpid());
  yb::NamedSemaphore::Unlink(name);
  yb::NamedSemaphore client;
  EXPECT_FALSE(client.Open(name));
  EXPECT_FALSE(yb::NamedSemaphore::Exists(name));
  {
    yb::NamedSemaphore launcher;
    ASSERT_TRUE(launcher.Create(name, 0));
    ASSERT_TRUE(client.Open(name));
    EXPECT_TRUE(client.Release(1));
    EXPECT_TRUE(launcher.TryWait());  // the release is seen across handles
    // One release allows one wait, after which the count is zero again.
    EXPECT_FALSE(launcher.TryWait());
  }
  // Closing the creator's handle does not remove the name.
  EXPECT_TRUE(yb::NamedSemaphore::Exists(name));
  EXPECT_TRUE(yb::NamedSemaphore::Unlink(name));
  yb::NamedSemaphore again;
  EXPECT_FALSE(again.Open(name));
  EXPECT_FALSE(again.Release());
}

TEST(NamedSemaphore, BadNamesAreRefused) {
  yb::NamedSemaphore s;
  EXPECT_FALSE(s.Create("", 0));
  EXPECT_FALSE(s.Create("a/b", 0));
  // 300 characters is over Linux's limit of 255 bytes for a file name.
  EXPECT_FALSE(s.Open(std::string(300, 'a')));
}

}  // namespace
