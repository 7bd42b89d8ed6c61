#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "kit/window/single_instance.h"

namespace kit {
namespace {

// A name of this test run's own, so the test never meets a game that runs on the same machine.
std::string TestName() { return "yokero-test-" + std::to_string(getpid()); }

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  SingleInstance first;
  SingleInstance second;
  std::string why;
  ASSERT_TRUE(first.Acquire(TestName(), why)) << why;
  EXPECT_FALSE(second.Acquire(TestName(), why));
  EXPECT_EQ(why, "another copy of Yokero is already running");
  first.Release();
  EXPECT_TRUE(second.Acquire(TestName(), why)) << why;
}

TEST(SingleInstance, EndingTheHolderFreesTheName) {
  std::string why;
  {
    SingleInstance held;
    ASSERT_TRUE(held.Acquire(TestName(), why)) << why;
  }
  SingleInstance again;
  EXPECT_TRUE(again.Acquire(TestName(), why)) << why;
}

TEST(SingleInstance, GameNameCarriesTheUser) {
  EXPECT_EQ(GameInstanceName(), "yokero-" + std::to_string(getuid()));
}

}  // namespace
}  // namespace kit
