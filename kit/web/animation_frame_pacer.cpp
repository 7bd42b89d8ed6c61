#include "kit/web/animation_frame_pacer.h"

#include <algorithm>

namespace kit {
namespace {

// Intervals longer than this are a stall (a busy machine, a hidden page), not the display's rate.
constexpr double kLongestInterval = 100.0;
// The refresh rates that pace alone, in frames a second, as on the desktop.
constexpr double kVsyncLow = 59.0;
constexpr double kVsyncHigh = 61.0;
// How many intervals make a measurement.
constexpr size_t kEnoughSamples = 8;

}  // namespace

AnimationFramePacer::AnimationFramePacer(int ticksPerSecond) : period_(1000.0 / ticksPerSecond) {}

void AnimationFramePacer::Restart() { started_ = false; }

void AnimationFramePacer::Measure(double now) {
  if (last_ >= 0 && now > last_ && now - last_ < kLongestInterval) {
    intervals_[next_] = now - last_;
    next_ = (next_ + 1) % kSamples;
    count_ = std::min(count_ + 1, kSamples);
  }
  last_ = now;
}

double AnimationFramePacer::FrameInterval() const {
  if (count_ < kEnoughSamples) return 0;
  std::array<double, kSamples> sorted = intervals_;
  std::nth_element(sorted.begin(), sorted.begin() + count_ / 2, sorted.begin() + count_);
  return sorted[count_ / 2];
}

bool AnimationFramePacer::Due(double now) {
  Measure(now);
  const double interval = FrameInterval();
  const bool paceAlone = interval > 0 && 1000.0 / interval >= kVsyncLow && 1000.0 / interval <= kVsyncHigh;
  if (!started_ || paceAlone) {
    // Counting from every frame keeps the switch to deadlines seamless should the rate change.
    started_ = true;
    origin_ = now;
    ticks_ = 0;
    return true;
  }
  const double deadline = origin_ + static_cast<double>(ticks_ + 1) * period_;
  // The frame nearest the deadline takes the tick: one up to half a frame early takes it.
  const double early = (interval > 0 ? interval : period_) / 2;
  if (now < deadline - early) return false;
  if (now > deadline + period_) {
    origin_ = now;
    ticks_ = 0;
  } else {
    ++ticks_;
  }
  return true;
}

}  // namespace kit
