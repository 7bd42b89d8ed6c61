#include "kit/window/pacer.h"

#include <SDL_timer.h>
#include <time.h>

namespace kit {
namespace {

class SystemClock final : public PacerClock {
 public:
  uint64_t Now() override { return SDL_GetPerformanceCounter(); }
  uint64_t Frequency() override { return SDL_GetPerformanceFrequency(); }
  void SleepFor(uint64_t ticks) override {
    const uint64_t ns = ticks * 1'000'000'000ull / Frequency();
    timespec request{static_cast<time_t>(ns / 1'000'000'000ull), static_cast<long>(ns % 1'000'000'000ull)};
    timespec rest{};
    while (nanosleep(&request, &rest) != 0) request = rest;
  }
};

}  // namespace

PacerClock& SystemPacerClock() {
  static SystemClock clock;
  return clock;
}

Pacer::Pacer(PacerClock& clock, int framesPerSecond)
    : clock_(clock), frequency_(clock.Frequency()), framesPerSecond_(framesPerSecond) {}

void Pacer::Restart() { started_ = false; }

void Pacer::WaitForFrame() {
  const uint64_t now = clock_.Now();
  if (!started_) {
    started_ = true;
    origin_ = now;
    frame_ = 0;
    return;
  }
  // Deadlines are counted from the origin, not from the previous frame, so rounding never drifts.
  ++frame_;
  const uint64_t deadline = origin_ + frame_ * frequency_ / static_cast<uint64_t>(framesPerSecond_);
  const uint64_t period = frequency_ / static_cast<uint64_t>(framesPerSecond_);
  if (now > deadline + period) {
    origin_ = now;
    frame_ = 0;
    return;
  }
  // Sleep to a millisecond before the deadline (a sleep may overshoot a little), then spin the rest.
  const uint64_t margin = frequency_ / 1000;
  if (now + margin < deadline) clock_.SleepFor(deadline - margin - now);
  while (clock_.Now() < deadline) {
  }
}

}  // namespace kit
