// The Ending screen left open for months: both of its counters reach the end of their range and stay
// there, the picture stays above the window and all five lines keep being drawn.
#include <gtest/gtest.h>

#include <limits>

#include "../game/test_support.h"
#include "game/shell/ending.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(EndingLimits, CountersHoldAtTheirLimitsTickAfterTick) {
  struct Case {
    const char* name;
    int32_t endingTicks, endingPictureY;
  };
  const Case cases[] = {
      {"both a few ticks from the limit", kMax - 3, kMin + 350},
      {"picture exactly one rise from the limit", 1000, kMin + 100},
      {"both already at the limit", kMax, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallRecorder recorder;
    Game game;
    game.state = StartUpState();
    game.pictures = NumberedPictures();
    game.state.endingTicks = c.endingTicks;
    game.state.endingPictureY = c.endingPictureY;
    int32_t previousY = c.endingPictureY;
    for (int tick = 0; tick < 8; ++tick) {
      EndingTick(game);
      const GameState& s = game.state;
      EXPECT_GE(s.endingTicks, c.endingTicks);
      EXPECT_LE(s.endingPictureY, previousY);  // a wrap round would bring the picture back down
      previousY = s.endingPictureY;
      int lines = 0;
      for (const kit::KitCall& call : recorder.calls) lines += call.op == kit::KitOp::DrawLabel;
      const auto drawn = recorder.TakePictures();
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_LT(drawn[0].y, -480);  // the 480-pixel picture is wholly above the window
      EXPECT_EQ(lines, 5);
    }
    EXPECT_EQ(game.state.endingTicks, c.endingTicks > kMax - 8 ? kMax : c.endingTicks + 8);
    EXPECT_LT(game.state.endingPictureY, kMin + kEndingPictureRise);
  }
}

}  // namespace
