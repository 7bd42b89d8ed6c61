/*
 * Checks when the wanderer and the missile count as touching the player: Touches judges the
 * distance alone, and the two functions built around the game state also heed the shields and
 * whether the missile is alive.
 */
#include "game/stage/contact.h"

#include <gtest/gtest.h>

#include "game/shell/run_game.h"

namespace {

struct DistanceCase {
  int32_t dx, dy;
  bool touch;
};

TEST(ContactTest, DistanceEdges) {
  // The edge is a straight-line distance of 48, itself no touch: 33² + 33² = 2178 is below 48² =
  // 2304, while 34² + 34² = 2312 is above it.
  const DistanceCase cases[] = {
      {47, 0, true},  {48, 0, false},  {0, -47, true},  {0, -48, false},
      {33, 33, true}, {34, 34, false}, {-33, 33, true}, {0, 0, true},
  };
  for (const DistanceCase& c : cases) {
    EXPECT_EQ(Touches(200, 200, 200 + c.dx, 200 + c.dy), c.touch) << c.dx << "," << c.dy;
  }
}

struct ShieldCase {
  const char* name;
  uint8_t superActive, beamActive, missileAlive;
  bool wanderer, missile;
};

TEST(ContactTest, ShieldsAndADestroyedMissile) {
  const ShieldCase cases[] = {
      {"unshielded", 0, 0, 1, true, true},
      {"Super form", 1, 0, 1, false, false},
      {"Beam", 0, 1, 1, false, false},
      {"Missile destroyed", 0, 0, 0, true, false},
  };
  // Both stand 10 from the player, well within reach, so the flags alone decide.
  for (const ShieldCase& c : cases) {
    GameState s = StartUpState();
    s.wandererX = s.playerX + 10;
    s.wandererY = s.playerY;
    s.missileX = s.playerX;
    s.missileY = s.playerY + 10;
    s.superActive = c.superActive;
    s.beamActive = c.beamActive;
    s.missileAlive = c.missileAlive;
    EXPECT_EQ(WandererTouchesPlayer(s), c.wanderer) << c.name;
    EXPECT_EQ(MissileTouchesPlayer(s), c.missile) << c.name;
  }
}

TEST(ContactTest, WaitingMissileIsOutOfReachOfAnyPlayerInsideTheField) {
  GameState s = StartUpState();
  // The missile waits at (640, 420), exactly 48 to the right, the nearest distance that does not
  // touch.
  s.playerX = 592;
  s.playerY = 420;
  EXPECT_FALSE(MissileTouchesPlayer(s));
}

}  // namespace
