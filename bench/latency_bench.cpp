// Sound latency in the real window with SDL's disk audio driver: the time from PlaySoundClip to the
// first sample of the clip in the driver's output file.
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=OUT latency_bench CLIP.ogg OUT [TRIES]   prints: median_ms max_ms
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "bench_util.h"
#include "kit/kit.h"

namespace {

// True once OUT holds a non-zero sample at or after byte `from`.
bool SoundAfter(const char* out, long from) {
  std::ifstream in(out, std::ios::binary);
  in.seekg(from);
  int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
    if (s != 0) return true;
  }
  return false;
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
  std::vector<double> latencies;
  for (int i = 0; i < tries; ++i) {
    for (int f = 0; f < 10; ++f) PresentFrame();  // let the device run on silence for a while
    const long from = FileSize(argv[2]) & ~3L;
    const auto start = bench::Clock::now();
    PlaySoundClip(clip, 1, 1);
    while (!SoundAfter(argv[2], from) && bench::MillisecondsSince(start) < 1000) {
    }
    latencies.push_back(bench::MillisecondsSince(start));
    StopSoundClip(clip);
  }
  KitEnd();
  double worst = 0;
  for (double l : latencies) worst = std::max(worst, l);
  std::printf("%.2f %.2f\n", bench::Median(latencies), worst);
  return 0;
}
