#include <gtest/gtest.h>

#include "headless_run.h"
#include "route_planner.h"
#include "stage/wanderer.h"

namespace {

constexpr int64_t kEpoch = kit::kDefaultEpoch;

TEST(WandererPathTest, GameFollowsTheDiceOfEachCalendarSecond) {
  // Standing still at the start, the player is caught some time; until then the Wanderer's path is the
  // dice's, one row per calendar second, the second phase joining at clock 2301.
  constexpr int kTicks = 3000;
  Script script = StartGame();
  script.Hold(kTicks, {kKeyS});
  const RunRecord run = RunHeadless(kEpoch, script);
  const auto first = run.FrameOf(Screen::Play, 1);
  ASSERT_TRUE(first);
  const int64_t firstRollTime = run.frames[*first].time + kit::kTicksPerFrame;
  EXPECT_EQ(firstRollTime, 3 * kit::kTicksPerFrame + 500 * kit::kTicksPerSecond / 1000);
  const std::vector<Point> path = WandererPath(kEpoch, firstRollTime, kTicks);
  const int ticks = run.TickCount(Screen::Play);
  ASSERT_GT(ticks, 10);
  for (int tick = 1; tick + 1 <= ticks && tick < 2300; ++tick) {
    const GameState& after = run.frames[*run.FrameOf(Screen::Play, tick + 1)].state;
    ASSERT_EQ(after.wandererX, path[tick].x) << "tick " << tick;
    ASSERT_EQ(after.wandererY, path[tick].y) << "tick " << tick;
  }
}

}  // namespace
