// The headless stage: the same kit core with the window's edges replaced by a script and a virtual
// clock, so that a whole game runs deterministically and as fast as the machine allows.
//
// Virtual time counts 1/44100 s. A successful PresentFrame adds 735 (1/60 s); a failing one adds 0.
// Sleep(ms) adds ms * 44100 / 1000. A waiting play adds the clip's remaining length, or less when the
// window is closed meanwhile. The calendar second is epoch + time / 44100.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

constexpr int64_t kTicksPerSecond = 44100;
constexpr int64_t kTicksPerFrame = 735;
constexpr int64_t kDefaultEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC

// One instruction of the input script.
struct HeadlessStep {
  enum class Kind { Keys, Close, Inactive };
  Kind kind = Kind::Keys;
  int64_t frames = 0;         // Keys: how many keyboard reads return `keys`
  std::vector<int> keys;      // Keys: DirectInput codes held down
  int64_t milliseconds = -1;  // Close: virtual ms after the previous read (-1: right after it);
                              // Inactive: how long the window stays inactive after the previous read
};

struct HeadlessOptions {
  int64_t epoch = kDefaultEpoch;
  std::vector<HeadlessStep> script;  // once it runs out, the window is closed
  bool drawPixels = true;            // false: nothing looks at the frames, so drawing is skipped
  bool recordAudio = false;          // keep the mixed sound of the whole run
  bool openFails = false;            // KitInit fails, as when no display is there
  // Called at every successful PresentFrame with the frame being shown (640 x 480, 0xAARRGGBB).
  std::function<void(int64_t presentIndex, const uint32_t* pixels)> onPresent;
};

// The next KitInit opens the headless stage with these options.
void UseHeadless(HeadlessOptions options);

// Virtual time now, in 1/44100 s.
int64_t HeadlessTime();
// The mixed sound so far (interleaved stereo int16 at 44.1 kHz), when recordAudio was set.
const std::vector<int16_t>& HeadlessAudio();

}  // namespace kit
