// Pacing in the real window: present FRAMES frames through the kit and report the intervals between
// the returns of PresentFrame.
//
//   pacing_bench [FRAMES]   prints: mean_ms stddev_ms max_ms sleep_worst_ms sleep_late_percent
//
// The last two are the machine's own baseline: how far a plain 15 ms sleep overshoots (its worst, and how
// often by more than the 1 ms the pacer spins), measured before the window opens.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "bench_util.h"
#include "kit/kit.h"

namespace {

// Sleeps 15 ms `count` times; returns the worst overshoot (ms) and the share over 1 ms (percent).
std::pair<double, double> SleepOvershoot(int count) {
  double worst = 0;
  int late = 0;
  for (int i = 0; i < count; ++i) {
    const auto start = bench::Clock::now();
    timespec request{0, 15'000'000};
    nanosleep(&request, nullptr);
    const double over = bench::MillisecondsSince(start) - 15.0;
    worst = std::max(worst, over);
    late += over > 1.0 ? 1 : 0;
  }
  return {worst, 100.0 * late / count};
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
  const auto [sleepWorst, sleepLate] = SleepOvershoot(frames / 5);
  if (KitInit() != 0) return 255;
  SetBackgroundColour(255, 255, 255);
  SelectDrawTarget(-2);
  std::vector<double> at;
  const auto start = bench::Clock::now();
  unsigned char keys[256];
  for (int i = 0; i <= frames; ++i) {
    if (PresentFrame() != 0 || PumpMessages() != 0) break;
    at.push_back(bench::MillisecondsSince(start));
    ClearFrame();
    ReadKeyboard(keys);
  }
  KitEnd();
  std::vector<double> gaps;
  for (size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
  double sum = 0, worst = 0;
  for (double g : gaps) {
    sum += g;
    worst = std::max(worst, g);
  }
  const double mean = gaps.empty() ? 0 : sum / gaps.size();
  double var = 0;
  for (double g : gaps) var += (g - mean) * (g - mean);
  std::printf("%.3f %.3f %.3f %.3f %.1f\n", mean, gaps.empty() ? 0 : std::sqrt(var / gaps.size()), worst,
              sleepWorst, sleepLate);
  return 0;
}
