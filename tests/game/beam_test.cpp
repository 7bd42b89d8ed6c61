/*
 * Steps the Beam through its ticks and checks what it draws, what it hits and when it may start.
 * The tests write the GameState fields directly, and StepBeam first advances beamTimer, then acts
 * on the new value, so a timer set to 199 is tested at tick 200. At 251 the Beam goes inactive but
 * the timer stays there, and that leftover value is what refuses a second start.
 */
#include "game/player/beam.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

struct BeamFrame {
  int32_t t;
  std::vector<int64_t> slots;  // in drawing order
};

// The rows are the ticks around each change: slot 41 is drawn at 49, nothing at 50, slot 42 from
// 51. From 176 slot 47 joins 46, and from 201 slot 48 joins both.
TEST(BeamTest, PicturesByBeamTick) {
  // Charge pictures stand in the figure's place; kame7 and the beam at the corner 48 right, 144 up.
  const BeamFrame frames[] = {
      {1, {41}},   {49, {41}},      {50, {}},        {51, {42}},          {74, {42}},
      {75, {}},    {76, {43}},      {99, {43}},      {100, {}},           {101, {44}},
      {125, {}},   {126, {45}},     {149, {45}},     {150, {}},           {151, {46}},
      {175, {46}}, {176, {46, 47}}, {200, {46, 47}}, {201, {46, 47, 48}}, {251, {46, 47, 48}},
  };
  CallRecorder recorder;
  const PictureTable pictures = NumberedPictures();
  GameState s = StartUpState();
  s.playerX = 300;
  s.playerY = 200;
  s.beamActive = 1;
  // Index of the next row to compare. The rows must rise by tick, since one that is passed over
  // would hold up all later ones; the check after the loop catches that.
  size_t next = 0;
  for (int32_t t = 1; t <= 251; ++t) {
    StepBeam(s, pictures);
    ASSERT_EQ(s.beamTimer, t);
    // Taken on every tick, compared or not, so that a row sees the pictures of its own tick alone.
    const auto drawn = recorder.TakePictures();
    if (next < std::size(frames) && frames[next].t == t) {
      std::vector<int64_t> slots;
      for (const DrawnPicture& d : drawn) {
        slots.push_back(d.slot);
        const bool atCorner = d.slot == 47 || d.slot == 48;
        // With the player at (300, 200), the figure's place is (300 - 48, 200 - 48) = (252, 152)
        // and the corner is (300 + 48, 200 - 144) = (348, 56).
        EXPECT_EQ(d.x, atCorner ? 348 : 252) << "t " << t;
        EXPECT_EQ(d.y, atCorner ? 56 : 152) << "t " << t;
      }
      EXPECT_EQ(slots, frames[next].slots) << "t " << t;
      ++next;
    }
    EXPECT_EQ(s.beamActive, t < 251 ? 1 : 0) << "t " << t;
  }
  EXPECT_EQ(next, std::size(frames));
  // A step of the finished Beam must leave the timer alone.
  StepBeam(s, pictures);
  EXPECT_EQ(s.beamTimer, 251);
}

struct RegionCase {
  int32_t dx, dy;
  bool hit;
};

TEST(BeamTest, RegionHasStrictEdges) {
  // Offsets from a player at (100, 200): a hit needs dx from 1 to 639 and dy from -239 to 239.
  const RegionCase cases[] = {
      {1, 0, true},     {639, 0, true},    {640, 0, false},   {0, 0, false},      {-1, 0, false},
      {100, 239, true}, {100, -239, true}, {100, 240, false}, {100, -240, false},
  };
  for (const RegionCase& c : cases) {
    EXPECT_EQ(InBeamRegion(100, 200, 100 + c.dx, 200 + c.dy), c.hit) << c.dx << "," << c.dy;
  }
}

TEST(BeamTest, HitsOnlyOnceTheBeamFiresAndLooksAtNeitherFlag) {
  CallRecorder recorder;
  const PictureTable pictures = NumberedPictures();
  GameState s = StartUpState();
  s.playerX = 100;
  s.playerY = 300;
  s.phantomX = 400;
  s.phantomY = 300;
  s.beamActive = 1;
  s.beamTimer = 199;
  StepBeam(s, pictures);  // t 200: still charging
  EXPECT_TRUE(s.missileAlive);
  EXPECT_TRUE(s.phantomAlive);
  // From the player at (100, 300) the missile is 540 right and 120 down, the Phantom 300 right and
  // level.
  StepBeam(s, pictures);  // t 201: the missile waiting at (640, 420) and the Phantom are both in reach
  EXPECT_FALSE(s.missileAlive);
  EXPECT_FALSE(s.phantomAlive);
}

TEST(BeamTest, PhantomAtItsWaitingPlaceIsNeverHit) {
  CallRecorder recorder;
  const PictureTable pictures = NumberedPictures();
  GameState s = StartUpState();
  s.playerX = 48;
  s.playerY = 48;
  s.beamActive = 1;
  s.beamTimer = 220;
  // Tick 221, when the Beam is already firing, so only the Phantom's start-up position keeps it
  // alive.
  StepBeam(s, pictures);
  EXPECT_TRUE(s.phantomAlive);
}

TEST(BeamTest, StartNeedsKAnIdleUnusedBeamAndNoSuperForm) {
  GameState s = StartUpState();
  EXPECT_FALSE(BeamStartRequested(s, Keys({})));
  EXPECT_TRUE(BeamStartRequested(s, Keys({kKeyK})));
  // The value a finished Beam leaves behind, with beamActive still 0.
  s.beamTimer = 251;
  EXPECT_FALSE(BeamStartRequested(s, Keys({kKeyK})));
  s.beamTimer = 0;
  s.superActive = 1;
  // Requested, so step 15b is skipped, but the Super form keeps the Beam from starting.
  EXPECT_TRUE(BeamStartRequested(s, Keys({kKeyK})));
  StartBeam(s);
  EXPECT_FALSE(s.beamActive);
}

}  // namespace
