/*
 * Drives the ending screen without a window: one test checks a single rise of the picture at the
 * int32_t limit, the other runs 401 ticks and compares the recorded drawing calls with a table.
 */
#include "game/shell/ending.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

TEST(EndingTest, PictureRisesUntilAnotherRiseWouldLeaveTheRange) {
  struct Case {
    int32_t before, after;
  };
  const Case cases[] = {
      {0, -100},
      {INT32_MIN + 100, INT32_MIN + 100 - 100},
      {INT32_MIN + 99, INT32_MIN + 99},
      {INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    GameState s = StartUpState();
    s.endingPictureY = c.before;
    RaiseEndingPicture(s);
    EXPECT_EQ(s.endingPictureY, c.after) << c.before;
  }
}

// From tick 202 the picture is drawn at -100 * (tick - 201), so tick 250 gives -4900.
TEST(EndingTest, LinesAndPictureByEndingTick) {
  CallRecorder recorder;
  Game game;
  game.state = StartUpState();
  game.pictures = NumberedPictures();
  struct Seen {
    int32_t tick;
    int lines;
    int64_t pictureY;
  };
  const Seen seen[] = {{1, 0, 0},        {200, 0, 0},     {201, 1, 0},      {202, 1, -100},
                       {250, 1, -4900},  {251, 2, -5000}, {301, 3, -10000}, {351, 4, -15000},
                       {400, 4, -19900}, {401, 5, -20000}};
  size_t next = 0;
  for (int32_t tick = 1; tick <= 401; ++tick) {
    EndingTick(game);
    ASSERT_EQ(game.state.endingTicks, tick);
    // Rows must ascend by tick, and the last must be the loop's last tick, or this would read past
    // the table.
    if (seen[next].tick != tick) {
      recorder.calls.clear();
      continue;
    }
    int lines = 0;
    // No row expects 1, so a tick that draws no picture fails.
    int64_t pictureY = 1;
    for (const kit::KitCall& call : recorder.calls) {
      if (call.op == kit::KitOp::DrawPicture) pictureY = std::get<int64_t>(call.args[1]);
      if (call.op != kit::KitOp::DrawLabel) continue;
      ++lines;
      EXPECT_EQ(std::get<int64_t>(call.args[0]), 10);
      // The count is already raised, so the first line sits at 200 and the fifth at 400.
      EXPECT_EQ(std::get<int64_t>(call.args[1]), 150 + 50 * lines);
    }
    EXPECT_EQ(lines, seen[next].lines) << "ending tick " << tick;
    EXPECT_EQ(pictureY, seen[next].pictureY) << "ending tick " << tick;
    recorder.calls.clear();
    ++next;
  }
  EXPECT_EQ(next, std::size(seen));
}

}  // namespace
