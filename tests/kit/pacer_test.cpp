#include "kit/window/pacer.h"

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

// The window's frame loop with the wait before the key read: present as soon as the frame is drawn, then
// the message pump waits for the deadline, then the keys are read and the tick works.
struct LoopTimes {
  std::vector<uint64_t> reads;
  std::vector<uint64_t> presents;
};

LoopTimes RunLoop(FakeClock& clock, Pacer& pacer, int count, uint64_t work) {
  LoopTimes times;
  for (int i = 0; i < count; ++i) {
    times.presents.push_back(clock.now);  // PresentFrame: no wait
    pacer.WaitForFrame();                 // PumpMessages
    times.reads.push_back(clock.now);     // ReadKeyboard
    clock.now += work;                    // the tick
  }
  return times;
}

TEST(PacerWaitingBeforeTheRead, ReadsOnTheDeadlinesPresentsRightAfterTheWork) {
  FakeClock clock;
  Pacer pacer(clock);
  const uint64_t work = 3'000;
  const LoopTimes times = RunLoop(clock, pacer, 601, work);
  const uint64_t origin = times.reads.front();
  for (size_t i = 1; i < times.reads.size(); ++i) {
    // The same deadlines from the same origin as when the present waited: frame i at origin + i/60 s.
    const uint64_t due = origin + i * 1'000'000 / 60;
    EXPECT_GE(times.reads[i], due) << "read " << i;
    EXPECT_LT(times.reads[i], due + 20) << "read " << i;
    // The frame drawn from read i - 1 is shown as soon as the tick's work is done.
    EXPECT_LT(times.presents[i] - times.reads[i - 1], work + 20) << "present " << i;
  }
  EXPECT_NEAR(static_cast<double>(times.reads.back() - origin), 10'000'000.0, 20.0);
}

TEST(PacerWaitingBeforeTheRead, ARestartCountsAWholePeriodFromItsMoment) {
  // A fullscreen switch or a return from an inactive window, inside a message pump after its wait: the
  // count starts again there, so the next read comes a full period later, neither at once nor in a burst.
  FakeClock clock;
  Pacer pacer(clock);
  RunLoop(clock, pacer, 10, 2'000);
  clock.now += 40'000;  // the switch took its time
  pacer.Restart();
  pacer.WaitForFrame();
  const uint64_t restarted = clock.now;
  clock.now += 2'000;
  const LoopTimes after = RunLoop(clock, pacer, 31, 2'000);
  for (size_t i = 0; i < after.reads.size(); ++i) {
    const uint64_t due = restarted + (i + 1) * 1'000'000 / 60;
    EXPECT_GE(after.reads[i], due) << "read " << i;
    EXPECT_LT(after.reads[i], due + 20) << "read " << i;
  }
}

}  // namespace
}  // namespace kit
