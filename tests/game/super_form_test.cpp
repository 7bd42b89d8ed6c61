#include "game/player/super_form.h"

#include <gtest/gtest.h>

#include "game/player/beam.h"
#include "game/player/walk.h"
#include "test_support.h"

namespace {

// Steps 4, 5, 8, 12, 13 and 15a of one tick; returns the pictures the Super form drew.
std::vector<DrawnPicture> SuperTick(GameState& s, const KeySnapshot& keys, CallRecorder& recorder) {
  static const PictureTable pictures = NumberedPictures();
  MovePlayer(s, keys);
  DrawSuperForm(s, pictures);
  ClampPlayer(s);
  TickSuperForm(s);
  StartSuperForm(s, keys);
  if (BeamStartRequested(s, keys)) StartBeam(s);
  return recorder.TakePictures();
}

TEST(SuperFormTest, ShieldsFor501TicksAndShowsItsFigureFor501Ticks) {
  CallRecorder recorder;
  GameState s = StartUpState();
  const KeySnapshot holdS = Keys({kKeyS});
  EXPECT_TRUE(SuperTick(s, holdS, recorder).empty());  // tick A: switched on after the figure's step
  EXPECT_TRUE(s.superActive);
  EXPECT_EQ(s.superTimer, 0);
  for (int n = 1; n <= 500; ++n) {
    ASSERT_EQ(SuperTick(s, holdS, recorder).size(), 1u) << "tick A+" << n;
    ASSERT_TRUE(s.superActive) << "tick A+" << n;
    ASSERT_EQ(s.superTimer, n);
  }
  EXPECT_EQ(SuperTick(s, holdS, recorder), (std::vector<DrawnPicture>{{52, 52, 29}}));  // A+501
  EXPECT_FALSE(s.superActive);
  EXPECT_EQ(s.superTimer, 501);
  // Once per game: held S does nothing more.
  EXPECT_TRUE(SuperTick(s, holdS, recorder).empty());
  EXPECT_FALSE(s.superActive);
}

TEST(SuperFormTest, FigureStandsOutsideTheFieldAtAnEdge) {
  CallRecorder recorder;
  GameState s = StartUpState();
  s.playerX = 592;
  s.playerY = 432;
  s.superActive = 1;
  s.playerFrame = 0;
  const auto drawn = SuperTick(s, Keys({kKeyRight, kKeyDown}), recorder);
  // Right and Down walk the figure to (596, 436) and pick frame 6 + 0 before it is drawn.
  EXPECT_EQ(drawn, (std::vector<DrawnPicture>{{548, 388, 35}}));
  EXPECT_EQ(s.playerX, 592);
  EXPECT_EQ(s.playerY, 432);
}

struct StartCase {
  const char* name;
  std::initializer_list<int> keys;
  uint8_t superActive;
  int32_t superTimer;
  uint8_t beamActive;
  int32_t beamTimer;
  uint8_t expectSuper;
  uint8_t expectBeam;
};

TEST(SuperFormTest, WhoWinsBetweenSuperFormAndBeam) {
  const StartCase cases[] = {
      {"S and K, neither used: the Super form", {kKeyS, kKeyK}, 0, 0, 0, 0, 1, 0},
      {"S and K, Super form used: the Beam", {kKeyS, kKeyK}, 0, 501, 0, 0, 0, 1},
      {"S while the Beam runs: refused", {kKeyS}, 0, 0, 1, 20, 0, 1},
      {"S after the Beam: accepted", {kKeyS}, 0, 0, 0, 251, 1, 0},
      {"K in the form's last tick: accepted", {kKeyK}, 1, 500, 0, 0, 0, 1},
      {"K while the form lasts: refused", {kKeyK}, 1, 10, 0, 0, 1, 0},
  };
  for (const StartCase& c : cases) {
    CallRecorder recorder;
    GameState s = StartUpState();
    s.superActive = c.superActive;
    s.superTimer = c.superTimer;
    s.beamActive = c.beamActive;
    s.beamTimer = c.beamTimer;
    SuperTick(s, Keys(c.keys), recorder);
    EXPECT_EQ(s.superActive, c.expectSuper) << c.name;
    EXPECT_EQ(s.beamActive, c.expectBeam) << c.name;
  }
}

}  // namespace
