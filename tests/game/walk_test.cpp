#include "game/player/walk.h"

#include <gtest/gtest.h>

#include "game/state/game_state.h"
#include "test_support.h"

namespace {

// Steps 4 and 6 of one tick, as the Play tick runs them.
void Walk(GameState& s, const KeySnapshot& keys) {
  MovePlayer(s, keys);
  ReleaseWalkCounters(s, keys);
}

TEST(WalkTest, WalkingRightFromRestCyclesThePhasesEveryTenTicks) {
  GameState s = StartUpState();
  const KeySnapshot right = Keys({kKeyRight});
  for (int tick = 1; tick <= 45; ++tick) {
    Walk(s, right);
    const int32_t expected = tick <= 9 ? 0 : tick <= 19 ? 1 : tick <= 29 ? 2 : tick <= 39 ? 0 : 1;
    ASSERT_EQ(s.playerFrame, expected) << "tick " << tick;
    ASSERT_EQ(s.walkCountX, tick);
    ASSERT_EQ(s.playerX, 100 + 4 * tick);
  }
}

struct KeysCase {
  const char* name;
  std::initializer_list<int> keys;
  int ticks;
  int32_t dx, dy, walkCountX, walkCountY, frame;
};

TEST(WalkTest, KeyCombinations) {
  const KeysCase cases[] = {
      {"left and right cancel", {kKeyLeft, kKeyRight}, 5, 0, 0, 1, 0, 0},
      {"up and down cancel", {kKeyUp, kKeyDown}, 5, 0, 0, 0, 1, 6},
      {"left and up: diagonal, up pictures", {kKeyLeft, kKeyUp}, 12, -48, -48, -12, -12, 4},
      {"down wins over right", {kKeyRight, kKeyDown}, 25, 100, 100, 25, 25, 8},
      {"left only", {kKeyLeft}, 20, -80, 0, -20, 0, 11},
  };
  for (const KeysCase& c : cases) {
    GameState s = StartUpState();
    s.playerX = 300;
    s.playerY = 300;
    s.playerFrame = 7;
    for (int i = 0; i < c.ticks; ++i) Walk(s, Keys(c.keys));
    EXPECT_EQ(s.playerX, 300 + c.dx) << c.name;
    EXPECT_EQ(s.playerY, 300 + c.dy) << c.name;
    EXPECT_EQ(s.walkCountX, c.walkCountX) << c.name;
    EXPECT_EQ(s.walkCountY, c.walkCountY) << c.name;
    EXPECT_EQ(s.playerFrame, c.frame) << c.name;
  }
}

TEST(WalkTest, ReversingRestartsTheCount) {
  GameState s = StartUpState();
  for (int i = 0; i < 15; ++i) Walk(s, Keys({kKeyLeft}));
  ASSERT_EQ(s.playerFrame, 10);
  Walk(s, Keys({kKeyRight}));
  EXPECT_EQ(s.walkCountX, 1);
  EXPECT_EQ(s.playerFrame, 0);
}

TEST(WalkTest, ReleasedUpStillShowsForOneTickThenLeftTakesOver) {
  GameState s = StartUpState();
  for (int i = 0; i < 5; ++i) Walk(s, Keys({kKeyLeft, kKeyUp}));
  ASSERT_EQ(s.playerFrame, 3);
  // The released counter is zeroed only after step 4 has used it.
  MovePlayer(s, Keys({kKeyLeft}));
  EXPECT_EQ(s.playerFrame, 3);
  ReleaseWalkCounters(s, Keys({kKeyLeft}));
  Walk(s, Keys({kKeyLeft}));
  EXPECT_EQ(s.playerFrame, 9);
}

TEST(WalkTest, StandingStillKeepsTheLastPicture) {
  GameState s = StartUpState();
  for (int i = 0; i < 12; ++i) Walk(s, Keys({kKeyLeft}));
  Walk(s, Keys({}));
  Walk(s, Keys({}));
  EXPECT_EQ(s.playerFrame, 10);
  EXPECT_EQ(s.walkCountX, 0);
}

TEST(WalkTest, JumpingUpAndDownStepTheCounterWithoutMoving) {
  GameState s = StartUpState();
  s.jumping = 1;
  for (int i = 0; i < 3; ++i) Walk(s, Keys({kKeyDown}));
  EXPECT_EQ(s.playerY, 100);
  EXPECT_EQ(s.walkCountY, 3);
  EXPECT_EQ(s.playerFrame, 6);
}

TEST(WalkTest, BeamFreezesMovementButIdleCountersStillClear) {
  GameState s = StartUpState();
  for (int i = 0; i < 5; ++i) Walk(s, Keys({kKeyRight, kKeyUp}));
  s.beamActive = 1;
  const GameState before = s;
  MovePlayer(s, Keys({kKeyLeft, kKeyDown}));
  EXPECT_EQ(s.playerX, before.playerX);
  EXPECT_EQ(s.playerY, before.playerY);
  EXPECT_EQ(s.walkCountX, before.walkCountX);
  EXPECT_EQ(s.playerFrame, before.playerFrame);
  ReleaseWalkCounters(s, Keys({kKeyLeft}));
  EXPECT_EQ(s.walkCountX, 5);
  EXPECT_EQ(s.walkCountY, 0);
}

TEST(WalkTest, CountersStopAtTheEndOfTheirRange) {
  GameState s = StartUpState();
  s.walkCountX = INT32_MAX;
  s.walkCountY = -INT32_MAX;
  MovePlayer(s, Keys({kKeyRight, kKeyUp}));
  EXPECT_EQ(s.walkCountX, INT32_MAX);
  EXPECT_EQ(s.walkCountY, -INT32_MAX);
  EXPECT_EQ(s.playerFrame, 3 + (INT32_MAX % 30) / 10);
}

struct BoundsCase {
  int32_t x, y;
  uint8_t jumping;
  int32_t expectedX, expectedY;
};

TEST(BoundsTest, PlayerIsPulledBackInsideTheField) {
  const BoundsCase cases[] = {
      {596, 436, 0, 592, 432}, {592, 432, 0, 592, 432},   {44, 44, 0, 48, 48},     {48, 48, 0, 48, 48},
      {100, 44, 1, 100, 44},   {100, -162, 1, 100, -162}, {100, 436, 1, 100, 432}, {300, 200, 0, 300, 200},
  };
  for (const BoundsCase& c : cases) {
    GameState s = StartUpState();
    s.playerX = c.x;
    s.playerY = c.y;
    s.jumping = c.jumping;
    ClampPlayer(s);
    EXPECT_EQ(s.playerX, c.expectedX) << c.x << "," << c.y << " jumping " << int{c.jumping};
    EXPECT_EQ(s.playerY, c.expectedY) << c.x << "," << c.y << " jumping " << int{c.jumping};
  }
}

TEST(BoundsTest, HoldingRightAtTheEdgeDrawsTheFigureAt592) {
  CallRecorder recorder;
  const PictureTable pictures = NumberedPictures();
  GameState s = StartUpState();
  s.playerX = 592;
  MovePlayer(s, Keys({kKeyRight}));
  EXPECT_EQ(s.playerX, 596);
  ClampPlayer(s);
  DrawNormalPlayer(s, pictures);
  EXPECT_EQ(recorder.TakePictures(), (std::vector<DrawnPicture>{{544, 52, 0}}));
}

}  // namespace
