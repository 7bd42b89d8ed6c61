#include "game/player/jump.h"

#include <gtest/gtest.h>

#include "game/player/walk.h"
#include "test_support.h"

namespace {

// Steps 8, 10 and 11 of one tick.
void JumpTick(GameState& s, const KeySnapshot& keys) {
  ClampPlayer(s);
  UpdateJump(s);
  StartJump(s, keys);
}

TEST(JumpTest, ArcRisesTo210AndLandsAfter40Updates) {
  GameState s = StartUpState();
  s.playerY = 300;
  JumpTick(s, Keys({kKeySpace}));
  ASSERT_EQ(s.playerY, 280);
  for (int k = 1; k <= 40; ++k) {
    ASSERT_TRUE(s.jumping) << "update " << k;
    JumpTick(s, Keys({}));
    EXPECT_EQ(300 - s.playerY, (k + 1) * (40 - k) / 2) << "update " << k;
  }
  EXPECT_FALSE(s.jumping);
  EXPECT_EQ(s.playerY, 300);
}

struct ArcCase {
  int32_t startY;
  int32_t apex;
};

TEST(JumpTest, ArcAtTheEdgesOfTheField) {
  // At the top the upper limit is waived, so the figure leaves the window and still lands on 48.
  for (const ArcCase c : {ArcCase{432, 222}, ArcCase{48, -162}}) {
    GameState s = StartUpState();
    s.playerY = c.startY;
    JumpTick(s, Keys({kKeySpace}));
    int32_t highest = s.playerY;
    while (s.jumping) {
      JumpTick(s, Keys({}));
      highest = std::min(highest, s.playerY);
    }
    EXPECT_EQ(highest, c.apex);
    EXPECT_EQ(s.playerY, c.startY);
  }
}

TEST(JumpTest, HeldSpaceStartsTheNextJumpInTheLandingTick) {
  GameState s = StartUpState();
  s.playerY = 300;
  for (int tick = 0; tick <= 40; ++tick) JumpTick(s, Keys({kKeySpace}));
  // Tick 40 landed on 300 and jumped again at once: never drawn at the start height.
  EXPECT_TRUE(s.jumping);
  EXPECT_EQ(s.playerY, 280);
  EXPECT_EQ(s.jumpStartY, 300);
}

TEST(JumpTest, BeamRefusesTheStartButNotAJumpUnderWay) {
  GameState s = StartUpState();
  s.beamActive = 1;
  JumpTick(s, Keys({kKeySpace}));
  EXPECT_FALSE(s.jumping);
  EXPECT_EQ(s.playerY, 100);

  s.beamActive = 0;
  JumpTick(s, Keys({kKeySpace}));
  s.beamActive = 1;
  JumpTick(s, Keys({kKeySpace}));
  EXPECT_EQ(s.playerY, 100 - 39);
}

}  // namespace
