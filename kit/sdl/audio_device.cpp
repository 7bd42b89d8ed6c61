/*
 * Opens one SDL output device in the mixer's own format and has SDL call back for each buffer it
 * needs; on any failure it warns once and returns 0.
 */
#include "kit/sdl/audio_device.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "kit/warn.h"

namespace kit {
namespace {

void PullMixer(void* mixer, Uint8* stream, int bytes) {
  // SDL counts bytes and the mixer counts frames: in 16-bit stereo a frame is 4 bytes, so 4096
  // bytes ask for 1024 frames.
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                  bytes / static_cast<int>(sizeof(int16_t) * kMixChannels));
}

SDL_AudioDeviceID NoDevice() {
  WarnOnce("audio", std::string("no sound device (") + SDL_GetError() + "); playing silently");
  return 0;
}

}  // namespace

SDL_AudioDeviceID OpenMixerDevice(Mixer& mixer, int bufferFrames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return NoDevice();
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &PullMixer;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts whatever the device wants from the mixer's own format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    // Warns before the subsystem is shut down, while SDL's error text is still that of the failed
    // open.
    NoDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  // SDL opens a device paused, so the callback is not called until this.
  SDL_PauseAudioDevice(device, 0);
  return device;
}

}  // namespace kit
