/*
 * Moves the mixer on from one of two sources: the device's callback while a device runs, the
 * performance counter otherwise. Feed chooses between them afresh at each call, so a device may
 * start or stop midway. Start must come first, as OpenDevice and Feed do nothing without a mixer,
 * and Close forgets it again.
 */
#include "kit/sdl/sound_output.h"

#include <SDL.h>

#include <string>

#include "kit/sound/mixer.h"
#include "kit/warn.h"

namespace kit {
namespace {

constexpr uint64_t kFadeOutWaitMs = 200;

// SDL gives the length in bytes, the mixer counts in frames: 4096 bytes of 16-bit stereo are 1024
// frames.
void PullMixer(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                  bytes / static_cast<int>(sizeof(int16_t) * kMixChannels));
}

void NoDevice() {
  WarnOnce("audio", std::string("no sound device (") + SDL_GetError() + "); playing silently");
}

}  // namespace

void SoundOutput::Start(Mixer& mixer) {
  mixer_ = &mixer;
  device_ = 0;
  running_ = {};
  decoderThread_ = false;
  pulledFrom_ = SDL_GetPerformanceCounter();
  pulled_ = 0;
}

bool SoundOutput::OpenDevice(int bufferFrames, RunningCheck running) {
  if (!mixer_ || device_ != 0) return device_ != 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    NoDevice();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &PullMixer;
  want.userdata = mixer_;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts whatever the device wants from the mixer's own format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    NoDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  running_ = std::move(running);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SoundOutput::Running() const { return device_ != 0 && (!running_ || running_()); }

void SoundOutput::Feed() {
  if (!mixer_) return;
  const uint64_t now = SDL_GetPerformanceCounter();
  if (Running()) {
    if (!decoderThread_) mixer_->Refill();
    // Should the device stop, the clock takes over from here.
    pulledFrom_ = now;
    pulled_ = 0;
    return;
  }
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t elapsed = now - pulledFrom_;
  // Whole seconds and the rest are scaled apart to keep the products small: 1.5 s of a 1 GHz
  // counter is 44100 + 22050 frames.
  const auto frames =
      static_cast<int64_t>(elapsed / frequency * kMixRate + elapsed % frequency * kMixRate / frequency);
  // Subtracting the total so far carries part frames over to the next call instead of losing them.
  if (frames > pulled_) mixer_->Advance(frames - pulled_);
  pulled_ = frames;
}

void SoundOutput::Close(const std::function<void(int milliseconds)>& delay) {
  if (Running()) {
    mixer_->StopAll();
    const int64_t calls = mixer_->MixCalls();
    const uint64_t start = SDL_GetTicks64();
    while (mixer_->MixCalls() < calls + 2 && SDL_GetTicks64() - start < kFadeOutWaitMs) delay(1);
  }
  // Once this returns, SDL no longer calls PullMixer, so the mixer may go.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  running_ = {};
  mixer_ = nullptr;
}

}  // namespace kit
