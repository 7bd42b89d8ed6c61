/*
 * Checks the missile in two layers: the homing step alone, from set positions of player and
 * missile, and then the whole step, where clock, life and forms decide whether it homes and
 * whether it is drawn. The second test reads the drawing from a recorder.
 */
#include "game/stage/missile.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

struct HomingCase {
  const char* name;
  int32_t px, py, mx, my;
  int32_t expectX, expectY, expectFrame;
};

// In "1 then 2" the missile goes from (200, 102) to (198, 100), which puts it above the player's
// 101, so the down-left test fires too and leaves (196, 102). In "4, 7 and 8" the height runs 100,
// 102, 100, 102 around the same 101.
TEST(MissileTest, HomingTestsInOrder) {
  const HomingCase cases[] = {
      {"1 up-left", 100, 100, 200, 200, 198, 198, kMissileUpLeft},
      {"2 down-left", 100, 300, 200, 200, 198, 202, kMissileDownLeft},
      {"3 up-right", 300, 100, 200, 200, 202, 198, kMissileUpRight},
      {"4 down-right", 300, 300, 200, 200, 202, 202, kMissileDownRight},
      {"5 left", 100, 200, 200, 200, 198, 200, kMissileLeft},
      {"6 right", 300, 200, 200, 200, 202, 200, kMissileRight},
      {"7 up", 200, 100, 200, 200, 200, 198, kMissileUp},
      {"8 down", 200, 300, 200, 200, 200, 202, kMissileDown},
      // Several tests can fire in one tick, each seeing what the ones before it left.
      {"1 then 2", 100, 101, 200, 102, 196, 102, kMissileDownLeft},
      {"1 then 7", 100, 100, 102, 200, 100, 196, kMissileUp},
      {"4, 7 and 8", 202, 101, 200, 100, 202, 102, kMissileDown},
      {"on the player: stays, keeps its picture", 150, 150, 150, 150, 150, 150, 99},
  };
  for (const HomingCase& c : cases) {
    GameState s = StartUpState();
    s.playerX = c.px;
    s.playerY = c.py;
    s.missileX = c.mx;
    s.missileY = c.my;
    s.missileFrame = 99;
    HomeMissile(s);
    EXPECT_EQ(s.missileX, c.expectX) << c.name;
    EXPECT_EQ(s.missileY, c.expectY) << c.name;
    EXPECT_EQ(s.missileFrame, c.expectFrame) << c.name;
  }
}

struct StepCase {
  const char* name;
  int32_t clock;
  uint8_t alive;
  uint8_t superActive;
  uint8_t beamActive;
  bool moves;
  bool drawn;
};

// Drawing and moving are separate: at 1001 the missile is shown without a step, and under the
// Super form it is still drawn while it stands still.
TEST(MissileTest, WhenItMovesAndWhenItIsDrawn) {
  const StepCase cases[] = {
      {"waiting at 1000", 1000, 1, 0, 0, false, false},
      {"first shown at 1001, odd", 1001, 1, 0, 0, false, true},
      {"first step at 1002", 1002, 1, 0, 0, true, true},
      {"held by the Super form", 1002, 1, 1, 0, false, true},
      {"not held by the Beam", 1002, 1, 0, 1, true, true},
      {"destroyed", 1002, 0, 0, 0, false, false},
  };
  for (const StepCase& c : cases) {
    CallRecorder recorder;
    const PictureTable pictures = NumberedPictures();
    GameState s = StartUpState();
    s.stageClock = c.clock;
    s.missileAlive = c.alive;
    s.superActive = c.superActive;
    s.beamActive = c.beamActive;
    StepMissile(s, pictures);
    // The player starts to the left at x 100, so any homing step changes x, here from 640 to 638.
    EXPECT_EQ(s.missileX != kMissileHomeX, c.moves) << c.name;
    const auto drawn = recorder.TakePictures();
    ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u) << c.name;
    if (c.drawn) {
      // The position is read after the step, so the picture must follow the move in the same tick:
      // x 638 is drawn at 590.
      EXPECT_EQ(drawn[0], (DrawnPicture{s.missileX - 48, s.missileY - 48, s.missileFrame})) << c.name;
    }
  }
}

}  // namespace
