#include "game/stage/rescue_gate.h"

#include <gtest/gtest.h>

#include "game/shell/run_game.h"

namespace {

struct GateCase {
  int32_t first, last;
  std::array<int, 2> slots;
};

TEST(RescueGateTest, PicturesByClock) {
  constexpr int kNone = -1;
  const GateCase cases[] = {
      {0, 5000, {kNone, kNone}},
      {5001, 5099, {kWallSlot, kNone}},
      {5100, 5125, {kNone, kNone}},
      {5126, 5149, {kFirstBangSlot, kNone}},
      {5150, 5150, {kNone, kNone}},
      {5151, 5174, {kSecondBangSlot, kGateCrackSlot}},
      {5175, 5175, {kNone, kNone}},
      {5176, 5199, {kFirstBangSlot, kGateOpeningSlot}},
      {5200, 5200, {kNone, kNone}},
      {5201, 5224, {kSecondBangSlot, kGateOpenSlot}},
      {5225, 6000, {kGateOpenSlot, kNone}},
      {INT32_MAX, INT32_MAX, {kGateOpenSlot, kNone}},
  };
  for (const GateCase& c : cases) {
    for (int32_t clock = c.first; clock <= c.last && clock >= c.first; ++clock) {
      ASSERT_EQ(GatePictures(clock), c.slots) << "clock " << clock;
      if (clock == INT32_MAX) break;
    }
  }
}

struct GoalCase {
  int32_t clock, x, y;
  bool reached;
};

TEST(RescueGateTest, GoalOpensAfter5200InTheLowerRightCorner) {
  const GoalCase cases[] = {
      {5200, 592, 432, false}, {5201, 592, 432, true}, {5201, 552, 424, true}, {5201, 550, 432, false},
      {5201, 592, 420, false}, {5201, 551, 421, true}, {9000, 560, 428, true}, {9000, 560, 412, false},
  };
  for (const GoalCase& c : cases) {
    GameState s = StartUpState();
    s.stageClock = c.clock;
    s.playerX = c.x;
    s.playerY = c.y;
    EXPECT_EQ(GoalReached(s), c.reached) << c.clock << " " << c.x << "," << c.y;
  }
}

}  // namespace
