// How the program ends from each screen: Escape gives 1, the close box 0, a kit that cannot start -1.
#include <gtest/gtest.h>

#include "scenario_routes.h"

namespace {

constexpr int kDefeatTick = 900;

struct ExitCase {
  const char* name;
  Script (*script)();
  int code;
  Screen lastFrame;  // Escape: the screen it was pressed on; a close: the Screen cycle, end of the cascade
};

Script TitleEscape() { return Script().Hold(1, {}).Hold(1, {kKeyEscape, kKeySpace}); }  // Escape wins
Script TitleClose() { return Script().Hold(1, {}).Hold(1, {}); }
Script PlayEscape() { return StartGame().Hold(10, {}).Hold(1, {kKeyEscape}); }
Script PlayClose() { return StartGame().Hold(10, {}); }
Script GameOverEscape() { return CaughtByTheWandererIn(kDefeatTick).Hold(2, {}).Hold(1, {kKeyEscape}); }
Script GameOverClose() { return CaughtByTheWandererIn(kDefeatTick).Hold(2, {}); }
// R wins over Escape on the Game-over screen; Escape still down on the Title screen then ends it.
Script GameOverRAndEscape() {
  return CaughtByTheWandererIn(kDefeatTick).Hold(1, {kKeyR, kKeyEscape}).Hold(1, {}).Hold(1, {kKeyEscape});
}

// Names the case in test listings (the default would print its bytes, pointers included).
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitCodeTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodeTest, EndsWithItsCodeAfterKitEnd) {
  const ExitCase& c = GetParam();
  const RunRecord run = RunHeadless(kScenarioEpoch, c.script());
  EXPECT_EQ(run.exitCode, c.code);
  ASSERT_FALSE(run.calls.empty());
  EXPECT_EQ(run.calls.back().call.op, kit::KitOp::KitEnd);
  int kitEnds = 0;
  for (const CallRecord& call : run.calls) kitEnds += call.call.op == kit::KitOp::KitEnd;
  EXPECT_EQ(kitEnds, 1);
  EXPECT_EQ(run.frames.back().screen, c.lastFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ExitCodeTest,
    testing::Values(ExitCase{"TitleEscape", TitleEscape, 1, Screen::Title},
                    ExitCase{"TitleClose", TitleClose, 0, Screen::Cycle},
                    ExitCase{"PlayEscape", PlayEscape, 1, Screen::Play},
                    ExitCase{"PlayClose", PlayClose, 0, Screen::Cycle},
                    ExitCase{"GameOverEscape", GameOverEscape, 1, Screen::GameOver},
                    ExitCase{"GameOverClose", GameOverClose, 0, Screen::Cycle},
                    ExitCase{"GameOverRAndEscape", GameOverRAndEscape, 1, Screen::Title}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST(ExitCodeTest, ClosingOnTheTitleScreenPlaysNoTick) {
  const RunRecord run = RunHeadless(kScenarioEpoch, TitleClose());
  EXPECT_EQ(run.exitCode, 0);
  // Each loop's test fails in turn: Title, Play, Game over, the Screen cycle.
  std::vector<Screen> screens;
  for (const FrameRecord& f : run.frames) screens.push_back(f.screen);
  EXPECT_EQ(screens, (std::vector<Screen>{Screen::Cycle, Screen::Title, Screen::Title, Screen::Play,
                                          Screen::GameOver, Screen::Cycle}));
  EXPECT_EQ(run.frames.back().state.stageClock, 0);
}

TEST(ExitCodeTest, KitThatCannotStartGivesMinusOneAndLoadsNothing) {
  const RunRecord run = RunHeadless(kScenarioEpoch, TitleClose(), /*openFails=*/true);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_TRUE(run.frames.empty());
  EXPECT_TRUE(run.calls.empty());
}

}  // namespace
