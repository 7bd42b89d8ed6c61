#include "kit/pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit {
namespace {

// Microsecond ticks. Reading the clock costs a little time, so a busy wait ends; a sleep may overshoot.
class FakeClock final : public PacerClock {
 public:
  uint64_t Now() override { return now += 3; }
  uint64_t Frequency() override { return 1'000'000; }
  void SleepFor(uint64_t ticks) override {
    now += ticks + oversleep;
    slept += ticks;
  }
  uint64_t now = 5'000'000;
  uint64_t oversleep = 0;
  uint64_t slept = 0;
};

// The times at which `count` frames are released, with `work` microseconds spent between frames.
std::vector<uint64_t> RunFrames(FakeClock& clock, Pacer& pacer, int count, uint64_t work) {
  std::vector<uint64_t> times;
  for (int i = 0; i < count; ++i) {
    pacer.WaitForFrame();
    times.push_back(clock.now);
    clock.now += work;
  }
  return times;
}

struct RateCase {
  const char* name;
  uint64_t work;
  uint64_t oversleep;
};

const RateCase kRates[] = {
    {"IdleLoop", 0, 0},
    {"BusyLoop", 12'000, 0},
    {"SleepsOvershoot", 2'000, 400},
};

class PacerRateTest : public testing::TestWithParam<RateCase> {};

TEST_P(PacerRateTest, SixtyFramesASecondWithoutDrift) {
  FakeClock clock;
  clock.oversleep = GetParam().oversleep;
  Pacer pacer(clock);
  const auto times = RunFrames(clock, pacer, 601, GetParam().work);
  // 600 periods take 10 s, within a fraction of a millisecond, and no frame comes early.
  EXPECT_NEAR(static_cast<double>(times.back() - times.front()), 10'000'000.0, 200.0);
  for (size_t i = 1; i < times.size(); ++i) {
    const uint64_t due = times.front() + i * 1'000'000 / 60;
    EXPECT_GE(times[i], due) << "frame " << i;
    EXPECT_LT(times[i], due + 1'000) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, PacerRateTest, testing::ValuesIn(kRates),
                         [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST(Pacer, SleepsMostOfTheWaitInsteadOfSpinning) {
  FakeClock clock;
  Pacer pacer(clock);
  RunFrames(clock, pacer, 61, 0);
  // One second of frames: all but about a millisecond per frame is spent asleep.
  EXPECT_GT(clock.slept, 900'000u);
}

struct StallCase {
  const char* name;
  bool restart;    // the window was inactive: the backend restarts pacing
  uint64_t stall;  // microseconds lost after frame 10
};

const StallCase kStalls[] = {
    {"MachineBusy", false, 500'000},
    {"WindowInactive", true, 3'000'000},
    {"InactiveBriefly", true, 5'000},
};

class PacerStallTest : public testing::TestWithParam<StallCase> {};

TEST_P(PacerStallTest, NoCatchUpBurstAfterAStall) {
  FakeClock clock;
  Pacer pacer(clock);
  RunFrames(clock, pacer, 10, 0);
  clock.now += GetParam().stall;
  if (GetParam().restart) pacer.Restart();
  const uint64_t resumed = clock.now;
  const auto times = RunFrames(clock, pacer, 31, 0);
  // The first frame goes out at once, and the rest keep a steady 1/60 s from there.
  EXPECT_LT(times.front() - resumed, 100u);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 16'000u) << "frame " << i << " came in a burst";
  }
  EXPECT_NEAR(static_cast<double>(times.back() - times.front()), 500'000.0, 200.0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, PacerStallTest, testing::ValuesIn(kStalls),
                         [](const testing::TestParamInfo<StallCase>& info) { return info.param.name; });

TEST(Pacer, ASlowFrameIsMadeUpWithoutRestarting) {
  // A frame a few milliseconds late keeps the schedule: the next one is due on time, so the rate holds.
  FakeClock clock;
  Pacer pacer(clock);
  auto times = RunFrames(clock, pacer, 5, 0);
  clock.now += 20'000;
  const auto after = RunFrames(clock, pacer, 56, 0);
  EXPECT_NEAR(static_cast<double>(after.back() - times.front()), 1'000'000.0, 200.0);
}

}  // namespace
}  // namespace kit
