#include "kit/web/animation_frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit {
namespace {

// Animation frames of a display at `hertz`, each time stamp off by up to `jitter` ms (a fixed pattern,
// as a busy compositor delivers them), from an arbitrary page time on.
std::vector<double> Frames(double hertz, double seconds, double jitter = 0) {
  std::vector<double> times;
  const double start = 1234.5;
  const auto count = static_cast<long>(seconds * hertz);
  for (long i = 0; i < count; ++i) {
    const double wobble = jitter * (((i * 7) % 5) - 2) / 2.0;
    times.push_back(start + static_cast<double>(i) * 1000.0 / hertz + wobble);
  }
  return times;
}

// The frames at which ticks are presented.
std::vector<double> Ticks(AnimationFramePacer& pacer, const std::vector<double>& frames) {
  std::vector<double> ticks;
  for (double t : frames) {
    if (pacer.Due(t)) ticks.push_back(t);
  }
  return ticks;
}

struct DisplayCase {
  const char* name;
  double hertz;
  double jitter;
  long ticksIn60s;      // expected, within one
  double longestGapMs;  // no two ticks further apart than this (after the first second)
};

const DisplayCase kDisplays[] = {
    {"Display60Hz", 60, 0, 3600, 16.7},       {"Display60HzJittery", 60, 1.5, 3600, 19.7},
    {"Display59_94Hz", 59.94, 0, 3596, 16.7}, {"Display60_05Hz", 60.05, 0, 3603, 16.7},
    {"Display75Hz", 75, 0, 3600, 26.7},       {"Display120Hz", 120, 0, 3600, 16.7},
    {"Display144Hz", 144, 0, 3600, 20.9},     {"Display144HzJittery", 144, 1, 3600, 23.0},
    {"Display165Hz", 165, 0, 3600, 24.3},     {"Display240Hz", 240, 0, 3600, 16.7},
    {"Display50Hz", 50, 0, 3000, 20.1},       {"Display30Hz", 30, 0, 1800, 33.4},
};

class AnimationFramePacerTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(AnimationFramePacerTest, SixtyTicksASecondOrOnePerFrameOnASlowerDisplay) {
  AnimationFramePacer pacer;
  const auto ticks = Ticks(pacer, Frames(GetParam().hertz, 60, GetParam().jitter));
  EXPECT_NEAR(static_cast<double>(ticks.size()), static_cast<double>(GetParam().ticksIn60s), 1.0);
  for (size_t i = 61; i < ticks.size(); ++i) {
    ASSERT_LE(ticks[i] - ticks[i - 1], GetParam().longestGapMs) << "tick " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, AnimationFramePacerTest, testing::ValuesIn(kDisplays),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST(AnimationFramePacer, NoBurstAfterAStall) {
  // A 144 Hz display whose page stalls for half a second: ticks resume at the first frame after it,
  // one per deadline from there, never several frames in a row to catch up.
  AnimationFramePacer pacer;
  auto frames = Frames(144, 2);
  const double stallEnd = frames.back() + 500;
  for (double t : Frames(144, 2)) frames.push_back(t - frames.front() + stallEnd);
  const auto ticks = Ticks(pacer, frames);
  size_t resumed = 0;
  while (ticks[resumed] < stallEnd) ++resumed;
  EXPECT_DOUBLE_EQ(ticks[resumed], stallEnd);
  for (size_t i = resumed + 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 13.8) << i;
  EXPECT_NEAR(static_cast<double>(ticks.size() - resumed), 120.0, 1.0);
}

TEST(AnimationFramePacer, RestartMakesTheNextFrameDue) {
  AnimationFramePacer pacer;
  EXPECT_TRUE(pacer.Due(100.0));
  EXPECT_FALSE(pacer.Due(101.0));
  pacer.Restart();
  EXPECT_TRUE(pacer.Due(102.0));
}

}  // namespace
}  // namespace kit
