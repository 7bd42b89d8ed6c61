// Peak resident memory while the mixer plays a music file through to its end, twice (a loop), pulled in
// device-sized buffers as fast as it can, not in real time. The long clips' rings are refilled before
// every buffer, as the headless run does, so nothing is skipped.
//
//   stream_memory_bench FILE      prints "peak_kb seconds_of_music wall_seconds"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_decode.h"

namespace {

long PeakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stream_memory_bench FILE\n");
    return 2;
  }
  std::string why;
  auto clip = kit::LoadOggClip(argv[1], &why);
  if (!clip) {
    std::fprintf(stderr, "stream_memory_bench: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  const int64_t frames = clip->Frames();
  kit::Mixer mixer;
  mixer.Play(mixer.AddClip(std::move(clip), 3), true);  // three voices, as the game loads its music
  constexpr int kBuffer = 1024;
  std::vector<int16_t> out(kBuffer * kit::kMixChannels);
  const auto start = bench::Clock::now();
  for (int64_t done = 0; done < 2 * frames; done += kBuffer) {
    mixer.Refill();
    mixer.Mix(out.data(), kBuffer);
  }
  std::printf("%ld %.0f %.1f\n", PeakKb(), static_cast<double>(frames) / kit::kMixRate,
              bench::MillisecondsSince(start) / 1000);
  return 0;
}
