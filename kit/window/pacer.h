// Paces presented frames to a steady rate on a display that does not (a virtual display, or one that
// refreshes at 120 or 144 Hz): a tick must last 1/60 s everywhere.
#pragma once

#include <cstdint>

namespace kit {

// Where the pacer reads time and sleeps; the window uses the performance counter, tests a fake clock.
class PacerClock {
 public:
  virtual ~PacerClock() = default;
  virtual uint64_t Now() = 0;        // ticks of a monotonic counter
  virtual uint64_t Frequency() = 0;  // ticks per second
  virtual void SleepFor(uint64_t ticks) = 0;
};

// The performance counter, with a sleep of sub-millisecond precision.
PacerClock& SystemPacerClock();

class Pacer {
 public:
  explicit Pacer(PacerClock& clock, int framesPerSecond = 60);

  // Returns when the next frame is due. The first call after construction or Restart returns at once
  // and starts the count. A frame that comes more than a whole period late (the machine stalled, the
  // window was inactive) also restarts the count from now, so no burst of catch-up frames follows.
  void WaitForFrame();
  void Restart();

 private:
  PacerClock& clock_;
  uint64_t frequency_;
  int framesPerSecond_;
  bool started_ = false;
  uint64_t origin_ = 0;  // time of frame 0 of the current count
  uint64_t frame_ = 0;   // frames since origin_
};

}  // namespace kit
