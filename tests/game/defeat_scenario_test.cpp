// Defeats in the first game: which clock each sees and which music each stops.
#include <gtest/gtest.h>

#include "scenario_routes.h"

namespace {

struct DefeatCase {
  const char* name;
  bool byMissile;
  int tick;
  int32_t SoundTable::*stopped;
};

// Names the case in test listings (the default would print its bytes, pointers included).
void PrintTo(const DefeatCase& c, std::ostream* os) { *os << c.name; }

class DefeatScenarioTest : public testing::TestWithParam<DefeatCase> {};

TEST_P(DefeatScenarioTest, StopsTheMusicOfTheClockItSees) {
  const DefeatCase& c = GetParam();
  Script script = c.byMissile ? CaughtByTheMissileIn1002() : CaughtByTheWandererIn(c.tick);
  script.Hold(3, {});
  const RunRecord run = RunHeadless(kScenarioEpoch, script);

  ASSERT_EQ(run.TickCount(Screen::Play), c.tick);
  const int defeatTick = *run.FrameOf(Screen::Play, c.tick);
  EXPECT_EQ(run.frames[defeatTick].state.stageClock, c.tick - 1);

  // The defeat sequence, after the tick's own frame protocol: clear, the stop, the defeat sound.
  std::vector<std::string> ops;
  std::vector<int64_t> stoppedHandles;
  for (const CallRecord& call : run.calls) {
    if (call.frame != defeatTick) continue;
    const std::string op = kit::OpName(call.call.op);
    if (op == "ClearFrame" || op == "StopSoundClip" || op == "PlaySoundFileOnce") ops.push_back(op);
    if (op == "StopSoundClip") stoppedHandles.push_back(std::get<int64_t>(call.call.args[0]));
    if (op == "PlaySoundFileOnce") {
      EXPECT_EQ(std::get<std::string>(call.call.args[0]), "音楽/se.ogg");
      EXPECT_EQ(std::get<int64_t>(call.call.args[1]), 0);
    }
  }
  std::vector<std::string> expectedOps = {"ClearFrame", "ClearFrame"};
  if (c.stopped) expectedOps.push_back("StopSoundClip");
  expectedOps.push_back("PlaySoundFileOnce");
  EXPECT_EQ(ops, expectedOps);
  if (c.stopped) {
    EXPECT_EQ(stoppedHandles, std::vector<int64_t>{run.sounds.*c.stopped});
  }

  // The clock is back at 0 before the Game-over screen, which then shows and resets on every tick.
  const auto gameOver = run.FrameOf(Screen::GameOver, 1);
  ASSERT_TRUE(gameOver);
  EXPECT_EQ(run.frames[*gameOver].state.stageClock, 0);
  EXPECT_EQ(run.frames[*gameOver + 1].state.missileY, 480);
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Defeats, DefeatScenarioTest,
                         testing::Values(DefeatCase{"WandererAt899", false, 900, &SoundTable::music1},
                                         DefeatCase{"WandererAt900", false, 901, nullptr},
                                         DefeatCase{"WandererAt1000", false, 1001, nullptr},
                                         DefeatCase{"WandererAt1001", false, 1002, &SoundTable::music2},
                                         DefeatCase{"MissileAt1002", true, 1002, &SoundTable::music2}),
                         [](const testing::TestParamInfo<DefeatCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
