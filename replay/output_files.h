// What yokero-sim writes besides the trace: the presented frames as PNG and the run's sound as WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// A WAV file counts its data in 32 bits: at 44.1 kHz stereo 16-bit that is about 6 h 45 min of sound.
constexpr int64_t kMaxWavSampleFrames = (int64_t{0xFFFFFFFF} - 36) / 4;

// A frame of `width` x `height` 0xAARRGGBB pixels as a PNG file. False when it cannot be written.
bool WritePng(const std::string& path, const uint32_t* argb, int width, int height);
// The headless run's sound (interleaved stereo int16 at 44.1 kHz) as a WAV file. False when it cannot be
// written or holds more than kMaxWavSampleFrames.
bool WriteWav(const std::string& path, const std::vector<int16_t>& stereo);

}  // namespace replay
