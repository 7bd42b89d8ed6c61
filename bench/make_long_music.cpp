// Writes a long Ogg Vorbis file (a slow chord, 44.1 kHz stereo) for the start-up and growth benchmarks.
//
//   make_long_music FILE SECONDS
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/asset_maker/ogg_encoder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_long_music FILE SECONDS\n");
    return 2;
  }
  sound::OggSettings settings;
  settings.quality = 0.0f;
  settings.serial = 7;
  const auto chord = [](int64_t first, int count, float** out) {
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(first + i) / 44100.0;
      const auto v =
          static_cast<float>(0.2 * std::sin(2 * M_PI * 220 * t) + 0.1 * std::sin(2 * M_PI * 277 * t));
      out[0][i] = v;
      out[1][i] = v;
    }
  };
  std::string error;
  if (!sound::EncodeOggFile(argv[1], std::atol(argv[2]) * 44100L, settings, chord, &error)) {
    std::fprintf(stderr, "make_long_music: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
