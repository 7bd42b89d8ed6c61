/*
 * Supplies the kit's tests with folders, PNG, Ogg and raw files of known content, and with samples
 * drawn from a mixer. TempDir notes each folder in gMade, whose destructor deletes them at exit. A
 * folder, PNG or Ogg that cannot be made throws std::runtime_error.
 */
#include "fixtures.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kit/sound/mixer.h"
#include "tools/asset_maker/ogg_encoder.h"

namespace fixtures {

namespace {
// Removes the folders the tests made when the test program ends.
struct MadeFolders {
  std::vector<std::string> paths;
  ~MadeFolders() {
    // With an error_code, remove_all reports a failed deletion without throwing; an exception
    // leaving this destructor would end the program.
    std::error_code ignored;
    for (const auto& p : paths) std::filesystem::remove_all(p, ignored);
  }
};
MadeFolders gMade;
}  // namespace

std::string TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "yokero-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  gMade.paths.push_back(pattern);
  return pattern;
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb, bool alpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes;
  for (uint32_t p : argb) {
    // Shifts give R, G, B, A on any byte order: 0x80112233 becomes 11 22 33 80, without alpha 11
    // 22 33.
    bytes.push_back(static_cast<uint8_t>(p >> 16));
    bytes.push_back(static_cast<uint8_t>(p >> 8));
    bytes.push_back(static_cast<uint8_t>(p));
    if (alpha) bytes.push_back(static_cast<uint8_t>(p >> 24));
  }
  if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path);
  }
}

void WriteOgg(const std::string& path, int64_t frames, int rate, int channels) {
  sound::OggSettings settings;
  settings.channels = channels;
  settings.rate = rate;
  settings.quality = 0.1f;
  settings.serial = 1234;
  // A sine at a quarter of full scale.
  const auto sine = [rate, channels](int64_t first, int count, float** out) {
    for (int i = 0; i < count; ++i) {
      // The phase follows the absolute frame number, so the wave continues unbroken between
      // blocks.
      const float v = 0.25f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(first + i) / rate);
      for (int c = 0; c < channels; ++c) out[c][i] = v;
    }
  };
  std::string error;
  if (!sound::EncodeOggFile(path, frames, settings, sine, &error)) throw std::runtime_error(error);
}

std::vector<int16_t> Pull(kit::Mixer& mixer, int64_t frames, int piece) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * kit::kMixChannels);
  for (int64_t done = 0; done < frames;) {
    // 2500 frames in pieces of 1024 come as 1024, 1024 and 452; piece must be above 0, or done
    // never advances.
    const int n = static_cast<int>(std::min<int64_t>(piece, frames - done));
    mixer.Refill();
    mixer.Mix(out.data() + done * kit::kMixChannels, n);
    done += n;
  }
  return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace fixtures
