/*
 * Both writers overwrite the target and return true only when the write and the fclose both
 * succeed, since buffered bytes can still fail to reach the disk at the close. WritePng lets
 * libpng encode the caller's pixels straight into the open file. WriteWav builds header and
 * samples in memory first, so a recording over the limit is refused before the path is touched. A
 * failure after the open leaves an incomplete file behind.
 */
#include "replay/output_files.h"

#include <png.h>

#include <cstdio>

#include "kit/clock/script_line.h"

namespace replay {
namespace {

// The headless run's sound: one stereo sample frame per tick of virtual time.
constexpr uint16_t kChannels = 2;
constexpr uint32_t kRate = kit::kTicksPerSecond;

}  // namespace

bool WritePng(const std::string& path, const uint32_t* argb, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in little-endian memory order
  const int ok = png_image_write_to_stdio(&image, file, 0, argb, width * 4, nullptr);
  // fclose stands first so that the file is closed even when libpng failed.
  return std::fclose(file) == 0 && ok != 0;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& stereo) {
  // A WAV file states its sizes in 32 bits: a longer recording cannot be written truthfully.
  if (static_cast<int64_t>(stereo.size() / kChannels) > kMaxWavSampleFrames) return false;
  const uint64_t bytes = static_cast<uint64_t>(stereo.size()) * sizeof(int16_t);
  // The limit above keeps this cast and the 36 added below within 32 bits: 1073741814 frames make
  // 4294967256 bytes, and 4294967292 with the 36.
  const auto dataBytes = static_cast<uint32_t>(bytes);
  std::vector<unsigned char> out;
  out.reserve(44 + bytes);
  auto put = [&](const char* text) { out.insert(out.end(), text, text + 4); };
  // Low byte first whatever the host's byte order: 44100 (0xAC44) goes out as 44 AC 00 00.
  auto put32 = [&](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(v >> shift));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  };
  put("RIFF");
  put32(36 + dataBytes);
  put("WAVE");
  put("fmt ");
  put32(16);
  put16(1);
  put16(kChannels);
  put32(kRate);
  put32(kRate * kChannels * 2);
  put16(kChannels * 2);
  put16(16);
  put("data");
  put32(dataBytes);
  for (int16_t s : stereo) put16(static_cast<uint16_t>(s));
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return (std::fclose(file) == 0) && written;
}

}  // namespace replay
