// Pacing in the real window: present FRAMES frames through the kit and report the intervals between
// the returns of PresentFrame.
//
//   pacing_bench [FRAMES]   prints: mean_ms stddev_ms max_ms
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_util.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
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
  std::printf("%.3f %.3f %.3f\n", mean, gaps.empty() ? 0 : std::sqrt(var / gaps.size()), worst);
  return 0;
}
