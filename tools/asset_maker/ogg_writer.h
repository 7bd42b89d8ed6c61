// Encodes 44.1 kHz stereo samples as Ogg Vorbis with libvorbisenc. The stream serial number is fixed by
// the caller, so the same samples always give the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

// `interleaved` holds left and right samples in turn. Throws std::runtime_error when it cannot write.
void WriteOgg(const std::string& path, const std::vector<int16_t>& interleaved, int serial);

}  // namespace sound
