// The headless stage: the same kit core with the window's edges replaced by a script and a virtual
// clock, so that a whole game runs deterministically and as fast as the machine allows.
//
// Virtual time counts 1/44100 s. A successful PresentFrame adds 735 (1/60 s); a failing one adds 0.
// Sleep(ms) adds ms * 44100 / 1000. A waiting play adds the clip's remaining length, or less when the
// window is closed meanwhile. The calendar second is epoch + time / 44100.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/clock/script_line.h"

namespace kit {

struct HeadlessOptions {
  int64_t epoch = kDefaultEpoch;
  Script script;             // once it runs out, the window is closed
  bool drawPixels = true;    // false: nothing looks at the frames, so drawing is skipped
  bool recordAudio = false;  // keep the mixed sound of the whole run
  // When set, the run's sound is mixed as with recordAudio but handed here piece by piece (interleaved
  // stereo int16 at 44.1 kHz) instead of being kept, so memory stays flat however long the run.
  std::function<void(const int16_t* stereo, int64_t frames)> onSound;
  bool openFails = false;  // KitInit fails, as when no display is there
  // Sound files that come while the game runs, as the page's music does: each loads as a clip that only
  // loops, silent until SoundFileArrived names it.
  std::vector<std::string> soundsComing;
  // Called at every successful PresentFrame with the frame being shown (640 x 480, 0xAARRGGBB).
  std::function<void(int64_t presentIndex, const uint32_t* pixels)> onPresent;
  // Asked at every message pump: true closes the window there, as the close box would (yokero-sim's
  // SIGTERM, SIGINT and SIGHUP).
  std::function<bool()> closeAsked;
};

// The next KitInit opens the headless stage with these options.
void UseHeadless(HeadlessOptions options);

// The mixed sound so far (interleaved stereo int16 at 44.1 kHz), when recordAudio was set.
const std::vector<int16_t>& HeadlessAudio();

}  // namespace kit
