// Sound latency in the real window with SDL's disk audio driver: the time from PlaySoundClip to the
// moment the mixer hands the clip's first sample to the device.
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=OUT latency_bench CLIP.ogg OUT [TRIES]
//   prints: median_ms max_ms median_file_ms
//
// The disk driver asks the mixer for one device buffer (1024 frames, 4096 bytes) per period and writes it
// through a stdio stream whose buffer is as large: the first buffer goes straight to the file, the next
// stays in the stream until the one after it pushes it out. So buffers 1, 3, 5, ... reach the file one
// period after the mixer made them, and 0, 2, 4, ... at once. The bench watches the file, finds the
// buffer that holds the clip's first sample and takes that period off where it applies. The last figure
// is the raw time until the sample could be seen in the file.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "bench_util.h"
#include "kit/kit.h"

namespace {

constexpr long kBufferBytes = 1024 * 4;  // the device buffer: 1024 frames of 16-bit stereo
constexpr double kPeriodMs = 1024 * 1000.0 / 44100;

// Byte offset of the first non-zero sample at or after `from`, or -1.
long SoundAt(const char* out, long from) {
  std::ifstream in(out, std::ios::binary);
  in.seekg(from);
  int16_t s = 0;
  for (long at = from; in.read(reinterpret_cast<char*>(&s), sizeof s); at += sizeof s) {
    if (s != 0) return at;
  }
  return -1;
}

long FileSize(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: latency_bench CLIP.ogg OUT [TRIES]\n");
    return 2;
  }
  const int tries = argc > 3 ? std::atoi(argv[3]) : 20;
  if (KitInit() != 0) return 255;
  const int clip = LoadSoundClip(argv[1], 3, -1);
  if (clip < 0) return 1;
  std::vector<double> latencies, seen;
  for (int i = 0; i < tries; ++i) {
    for (int f = 0; f < 10; ++f) PresentFrame();  // let the device run on silence for a while
    const long from = FileSize(argv[2]) & ~3L;
    const auto start = bench::Clock::now();
    PlaySoundClip(clip, 1, 1);
    long size = from;
    while (bench::MillisecondsSince(start) < 1000) {
      const long now = FileSize(argv[2]);
      if (now == size) continue;
      const double grownAt = bench::MillisecondsSince(start);
      size = now;
      const long at = SoundAt(argv[2], from);
      if (at < 0) continue;
      const bool heldBack = (at / kBufferBytes) % 2 == 1;
      latencies.push_back(std::max(0.0, grownAt - (heldBack ? kPeriodMs : 0.0)));
      seen.push_back(grownAt);
      break;
    }
    StopSoundClip(clip);
  }
  KitEnd();
  double worst = 0;
  for (double l : latencies) worst = std::max(worst, l);
  std::printf("%.2f %.2f %.2f\n", bench::Median(latencies), worst, bench::Median(seen));
  return 0;
}
