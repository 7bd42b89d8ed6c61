// Writes the seed files of the fuzz corpora: small valid pictures and sounds of every kind the decoders
// meet, and broken ones (cut short, damaged, lying headers). Run once as `fuzz_make_seeds fuzz/corpus`;
// the files are kept in the repository, so this program is only needed to make them again.
#include <ogg/ogg.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/asset_maker/ogg_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Save(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A picture of the given colour type and depth with a simple gradient; palettes get a tRNS entry.
Bytes MakePng(int width, int height, int colourType, int depth, bool interlaced) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToBytes, nullptr);
  png_set_IHDR(png, info, width, height, depth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    png_byte alpha[2] = {0, 128};
    png_set_PLTE(png, info, palette, 4);
    png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<Bytes> rows(height, Bytes(rowBytes));
  for (int y = 0; y < height; ++y)
    for (size_t i = 0; i < rowBytes; ++i) rows[y][i] = static_cast<uint8_t>((y * 37 + i * 11) & 0x33);
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

uint32_t Crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBig32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Declares another size in IHDR (the first chunk) and mends its CRC, so only the size lies.
Bytes WithDeclaredSize(Bytes png, uint32_t width, uint32_t height) {
  PutBig32(&png[16], width);
  PutBig32(&png[20], height);
  PutBig32(&png[29], Crc(&png[12], 17));
  return png;
}

// An Ogg Vorbis stream of a quiet sine.
Bytes MakeOgg(int64_t frames, int rate, int channels) {
  sound::OggSettings settings;
  settings.channels = channels;
  settings.rate = rate;
  settings.quality = 0.0f;
  settings.serial = 7;
  const auto sine = [channels](int64_t first, int count, float** out) {
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < channels; ++c)
        out[c][i] = 0.2f * std::sin(0.05f * static_cast<float>((first + i) * (c + 1)));
  };
  Bytes out = sound::EncodeOggBytes(frames, settings, sine);
  if (out.empty()) std::fprintf(stderr, "cannot encode %d channels at %d Hz\n", channels, rate);
  return out;
}

// Calls `change` on every page of an Ogg stream and mends the page's checksum afterwards.
template <typename Change>
Bytes ChangePages(Bytes ogg, Change change) {
  size_t at = 0;
  int index = 0;
  while (at + 27 <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
    const int segments = ogg[at + 26];
    size_t body = 0;
    for (int i = 0; i < segments; ++i) body += ogg[at + 27 + i];
    const bool last = at + 27 + segments + body >= ogg.size();
    ogg_page page{&ogg[at], 27 + segments, &ogg[at + 27 + segments], static_cast<long>(body)};
    change(page, index++, last);
    ogg_page_checksum_set(&page);
    at += 27 + segments + body;
  }
  return ogg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path png = root / "png", ogg = root / "ogg";
  std::filesystem::create_directories(png);
  std::filesystem::create_directories(ogg);

  const Bytes rgba = MakePng(3, 2, PNG_COLOR_TYPE_RGBA, 8, false);
  Save(png / "rgba_3x2.png", rgba);
  Save(png / "rgb_4x4.png", MakePng(4, 4, PNG_COLOR_TYPE_RGB, 8, false));
  Save(png / "grey16_5x3.png", MakePng(5, 3, PNG_COLOR_TYPE_GRAY, 16, false));
  Save(png / "grey2_9x2.png", MakePng(9, 2, PNG_COLOR_TYPE_GRAY, 2, false));
  Save(png / "grey_alpha_2x2.png", MakePng(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false));
  Save(png / "palette_trns_3x3.png", MakePng(3, 3, PNG_COLOR_TYPE_PALETTE, 4, false));
  Save(png / "interlaced_rgba16_9x9.png", MakePng(9, 9, PNG_COLOR_TYPE_RGBA, 16, true));
  Save(png / "cut_short.png", Bytes(rgba.begin(), rgba.begin() + rgba.size() / 2));
  Bytes damaged = rgba;
  damaged[damaged.size() - 20] ^= 0x5A;
  Save(png / "damaged_data.png", damaged);
  Save(png / "declared_5000x5000.png", WithDeclaredSize(rgba, 5000, 5000));
  Save(png / "declared_4096x4097.png", WithDeclaredSize(rgba, 4096, 4097));
  Save(png / "declared_0x2.png", WithDeclaredSize(rgba, 0, 2));
  Save(png / "signature_only.png", Bytes(rgba.begin(), rgba.begin() + 8));
  Save(png / "empty.png", {});

  const Bytes stereo = MakeOgg(2205, 44100, 2);
  Save(ogg / "stereo_44100.ogg", stereo);
  Save(ogg / "mono_8000.ogg", MakeOgg(400, 8000, 1));
  Save(ogg / "mono_96000.ogg", MakeOgg(1000, 96000, 1));
  Save(ogg / "three_channels.ogg", MakeOgg(500, 22050, 3));
  Save(ogg / "cut_short.ogg", Bytes(stereo.begin(), stereo.begin() + stereo.size() * 3 / 4));
  Bytes noisy = stereo;
  for (size_t i = noisy.size() - 200; i < noisy.size() - 100; i += 7) noisy[i] ^= 0xA5;
  Save(ogg / "damaged_audio.ogg", noisy);
  // The first page carries the identification header: rate at byte 12 of the packet, channels at 11.
  Save(ogg / "declared_rate_7000.ogg", ChangePages(stereo, [](ogg_page& p, int i, bool) {
         if (i == 0) std::memcpy(p.body + 12, "\x58\x1b\x00\x00", 4);
       }));
  Save(ogg / "declared_rate_200000.ogg", ChangePages(stereo, [](ogg_page& p, int i, bool) {
         if (i == 0) std::memcpy(p.body + 12, "\x40\x0d\x03\x00", 4);
       }));
  // A last granule position of 2^40 frames declares a sound of about eight months. The sound needs more
  // than one page of audio: the decoder takes the first audio page's granule as the start, so a lone
  // audio page would declare nothing.
  Save(ogg / "declared_endless.ogg", ChangePages(MakeOgg(88200, 44100, 2), [](ogg_page& p, int, bool last) {
         if (last) std::memcpy(p.header + 6, "\x00\x00\x00\x00\x00\x01\x00\x00", 8);
       }));
  Bytes capture(stereo.begin(), stereo.begin() + 4);
  for (int i = 0; i < 300; ++i) capture.push_back(static_cast<uint8_t>(i * 73 + 11));
  Save(ogg / "capture_then_garbage.ogg", capture);
  Save(ogg / "empty.ogg", {});
  return 0;
}
