// The sound device that plays the mixer, shared by the desktop window and the page: SDL's audio subsystem
// and one device that pulls the mixer's 44.1 kHz stereo in buffers of a given size.
#pragma once

#include <SDL_audio.h>

#include "kit/sound/mixer.h"

namespace kit {

// Opens the device and starts it pulling `mixer`. 0 when there is none, after one line on stderr: the
// game then plays silently, its clips still lasting their length.
SDL_AudioDeviceID OpenMixerDevice(Mixer& mixer, int bufferFrames);

}  // namespace kit
