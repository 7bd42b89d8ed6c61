// Paces ticks on the browser's animation frames, which come at the display's own rate: 60, 75, 120 or
// 144 a second. A tick must last 1/60 s everywhere, as in the desktop window, so the pacer says at each
// animation frame whether the next tick is due there. A display at 59 to 61 Hz gets a tick at every
// frame (its refresh paces alone, like vsync on the desktop); on any other, tick n goes to the frame
// nearest its deadline, origin + n / 60 s, so a 144 Hz display shows ticks two and three frames apart,
// 60 a second on average. A slower display gets one tick per frame: the game runs slower, never jumps.
#pragma once

#include <array>
#include <cstddef>

namespace kit {

class AnimationFramePacer {
 public:
  explicit AnimationFramePacer(int ticksPerSecond = 60);

  // `now` is the animation frame's time stamp in milliseconds. True when a tick is due at this frame.
  // The first call after construction or Restart is always due and starts the count; a frame more than
  // a whole tick late (a busy machine, a hidden page) also starts it afresh, so no catch-up follows.
  bool Due(double now);
  void Restart();

  // The display's frame interval as measured so far (the median of the recent ones), 0 before enough.
  double FrameInterval() const;

 private:
  void Measure(double now);

  double period_;
  bool started_ = false;
  double origin_ = 0;  // the time of tick 0 of the current count
  long ticks_ = 0;     // ticks since origin_
  double last_ = -1;   // the previous frame's time stamp
  static constexpr size_t kSamples = 31;
  std::array<double, kSamples> intervals_{};
  size_t count_ = 0;  // intervals measured, up to kSamples
  size_t next_ = 0;   // where the next one goes
};

}  // namespace kit
