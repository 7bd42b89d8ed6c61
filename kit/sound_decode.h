// Ogg Vorbis clips, decoded with libvorbisfile and converted with SDL's converter into the mixer's
// format (44.1 kHz interleaved stereo int16).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/mixer.h"

namespace kit {

constexpr int kMaxClipMinutes = 60;

// Opens and decodes `path`. The length is known from the file (ov_pcm_total). On failure returns null and
// sets `why`.
std::shared_ptr<ClipSource> DecodeOggFile(const std::string& path, std::string* why);
std::shared_ptr<ClipSource> DecodeOggMemory(const uint8_t* data, size_t size, std::string* why);

}  // namespace kit
