// Where the mixer's sound goes on SDL, the same for the desktop window and the page: SDL's audio device,
// pulling 44.1 kHz stereo in buffers of a given size, when there is one and it runs; otherwise the real
// clock pulls the mixer, so that clips last their length in silence as they would aloud.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <functional>

namespace kit {

class Mixer;

class SoundOutput {
 public:
  // Whether an open device runs: always on the desktop; on the page only once the browser lets it.
  using RunningCheck = std::function<bool()>;

  SoundOutput() = default;
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // From now on the real clock pulls `mixer` (a device can follow).
  void Start(Mixer& mixer);
  // Opens the device and starts it pulling the mixer. Without one, after one line on stderr, the game
  // plays silently. `running` tells whether it really runs (none: it does once open).
  bool OpenDevice(int bufferFrames, RunningCheck running = {});
  // A thread of the caller's decodes ahead for the device: Feed leaves that to it.
  void DecodesOnItsOwnThread(bool decodes) { decoderThread_ = decodes; }

  // Keeps the mixer going from the game thread, at every frame and wait: beside a running device it
  // decodes ahead of it (a voice's ring holds half a second); with none running, it moves the mixer on
  // by the real clock.
  void Feed();

  // What still plays fades out instead of being cut: waits, `delay` a millisecond at a time, until the
  // device has taken the fade and the buffer after it (never longer than 200 ms), then closes it.
  void Close(const std::function<void(int milliseconds)>& delay);

 private:
  bool Running() const;

  Mixer* mixer_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  RunningCheck running_;
  bool decoderThread_ = false;
  uint64_t pulledFrom_ = 0;  // the performance counter when the clock began to pull the mixer
  int64_t pulled_ = 0;       // the frames it has pulled since
};

}  // namespace kit
