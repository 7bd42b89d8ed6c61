// A defeat at clock 1000, then Game over, R, the Title screen, Space and a second game.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "scenario_routes.h"

namespace {

constexpr int kDefeatTick = 1001;  // the Wanderer's contact sees clock 1000: no music is stopped

// After the defeat come five idle Game-over reads, R, one read for the Screen cycle's test and
// Space on the Title screen.
Script UpToTheSecondGame() {
  Script script = CaughtByTheWandererIn(kDefeatTick);
  script.Hold(5, {}).Hold(1, {kKeyR}).Hold(1, {}).Hold(1, {kKeySpace});
  return script;
}

class NextGameScenarioTest : public testing::Test {
 protected:
  // Runs the game twice: the probe finds the time of the second game's first tick, then the full
  // run adds a route planned from that time. Both share the same opening script, so the time found
  // in the probe holds for the full run.
  static void SetUpTestSuite() {
    // The defeat sound's length moves the calendar on, so the second game's dice are known only once a
    // first run has shown when its first tick rolls.
    const RunRecord probe = RunHeadless(kScenarioEpoch, UpToTheSecondGame());
    const auto first = probe.FrameOf(Screen::Play, 1, 2);
    ASSERT_TRUE(first);
    RouteRequest request;
    request.epoch = kScenarioEpoch;
    // The recorded time is that of the evaluation's start; the tick rolls one frame later.
    request.firstRollTime = probe.frames[*first].time + kit::kTicksPerFrame;
    // The tests below look at tick 1001 of the second game, so the route has to keep the player
    // alive until then.
    request.lastTick = 1001;
    // Any end position will do, since this game need not reach the gate.
    request.goal = [](Point) { return true; };
    Script script = UpToTheSecondGame();
    AppendRoute(script, request);
    run = new RunRecord(RunHeadless(kScenarioEpoch, script));
  }
  static void TearDownTestSuite() { delete run; }
  static RunRecord* run;
};
RunRecord* NextGameScenarioTest::run = nullptr;

TEST_F(NextGameScenarioTest, SecondGameStartsFromClockZeroThroughTheTitleScreen) {
  ASSERT_EQ(run->TickCount(Screen::Play, 1), kDefeatTick);
  EXPECT_EQ(run->TickCount(Screen::GameOver, 1), 6);  // five, then R
  EXPECT_EQ(run->TickCount(Screen::Title, 2), 1);
  const GameState& first = run->frames[*run->FrameOf(Screen::Play, 1, 2)].state;
  EXPECT_EQ(first.stageClock, 0);
  EXPECT_EQ(first.playerX, 100);
  EXPECT_EQ(first.missileX, 640);
  // The reset's height; the first game started with 420.
  EXPECT_EQ(first.missileY, 480);
  EXPECT_EQ(run->exitCode, 0);
}

TEST_F(NextGameScenarioTest, MissileEntersSixtyPixelsLowerWithItsKeptPicture) {
  const auto drawnAt = [&](int game, int tick) {
    std::vector<kit::KitCall> missile;
    for (const auto& call : run->CallsIn(*run->FrameOf(Screen::Play, tick, game), "DrawPicture")) {
      // The missile is picked out by its left edge: it enters at x 640 and is drawn 48 to the
      // left, at 592.
      if (std::get<int64_t>(call.args[0]) == 592) missile.push_back(call);
    }
    return missile;
  };
  EXPECT_TRUE(drawnAt(2, 1000).empty());
  const auto entered = drawnAt(2, 1001);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(std::get<int64_t>(entered[0].args[1]), 480 - 48);
  // Picture 19 is the start-up one. The reset leaves it alone, and the first game ended before the
  // missile took a homing step.
  EXPECT_EQ(std::get<int64_t>(entered[0].args[2]), run->pictures[19]);
}

// The first game starts music2 in its last tick, and a defeat at clock 1000 stops nothing, so the
// clip plays on into the second game. There the cue of tick 1 still starts music1, but the one of
// tick 1001 must make no play call.
TEST_F(NextGameScenarioTest, MusicLeftPlayingByTheDefeatIsNotRestartedByItsCue) {
  // Both clips must have loaded, or the handles compared below would mean nothing.
  ASSERT_GE(run->sounds.music1, 0) << "music1 did not load from the assets folder";
  ASSERT_GE(run->sounds.music2, 0) << "music2 did not load from the assets folder";
  const auto played = [&](int game, int tick) {
    std::vector<int64_t> handles;
    for (const auto& call : run->CallsIn(*run->FrameOf(Screen::Play, tick, game), "PlaySoundClip")) {
      handles.push_back(std::get<int64_t>(call.args[0]));
    }
    return handles;
  };
  EXPECT_EQ(played(1, 1001), std::vector<int64_t>{run->sounds.music2});
  EXPECT_EQ(played(2, 1), std::vector<int64_t>{run->sounds.music1});
  EXPECT_TRUE(played(2, 1001).empty());
}

}  // namespace
