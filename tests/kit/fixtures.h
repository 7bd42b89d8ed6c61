// Small files written by the tests themselves: pictures and sounds of known content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
class Mixer;
}

namespace fixtures {

// A fresh empty folder under the system's temporary folder, removed at exit.
std::string TempDir();

// Writes a PNG of `width` x `height` from 0xAARRGGBB pixels; with `alpha` false the file has no alpha
// channel (RGB only).
void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb, bool alpha);
// Writes an Ogg Vorbis file of `frames` sample frames of a quiet sine at `rate` with `channels`.
void WriteOgg(const std::string& path, int64_t frames, int rate, int channels);
void WriteBytes(const std::string& path, const std::string& bytes);
// Pulls `frames` frames out of `mixer` in pieces of `piece` frames, refilling the long clips' rings
// before each piece, as the headless run does.
std::vector<int16_t> Pull(kit::Mixer& mixer, int64_t frames, int piece = 1024);
std::string ReadBytes(const std::string& path);

}  // namespace fixtures
