// Ogg Vorbis encoding with libvorbisenc, shared by the asset generator, the test fixtures, the fuzzing
// seeds and the benchmarks. The samples come from a callback, piece by piece, so an hour of sound never
// sits in memory, and a fixed stream serial number makes the same samples give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sound {

struct OggSettings {
  int channels = 2;
  int rate = 44100;
  float quality = 0.3f;  // libvorbisenc's VBR quality, -0.1 to 1
  int serial = 1;
};

// Fills `count` frames from frame `first` on: out[channel][i], full scale -1 to 1.
using SampleSource = std::function<void(int64_t first, int count, float** out)>;
// Receives the encoded stream, page by page; false stops the encoding.
using PageSink = std::function<bool(const unsigned char* data, long size)>;

// Encodes `frames` frames. False, with `error` set, when the settings are refused or the sink fails.
bool EncodeOgg(int64_t frames, const OggSettings& settings, const SampleSource& source, const PageSink& sink,
               std::string* error);

// The same, into a file or into memory.
bool EncodeOggFile(const std::string& path, int64_t frames, const OggSettings& settings,
                   const SampleSource& source, std::string* error);
std::vector<uint8_t> EncodeOggBytes(int64_t frames, const OggSettings& settings, const SampleSource& source);

}  // namespace sound
