// Loading all of the game's pictures and sounds through the kit, headless, as start-up does.
//
//   load_bench ASSETS_DIR [RUNS]   prints the median load time in ms
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"

namespace {

const char* const kPictures[] = {
    "chara1",   "chara1b",  "chara1c",  "chara1d",  "chara1e",  "chara1f",  "chara1g",
    "chara1h",  "chara1i",  "chara1j",  "chara1k",  "chara1l",  "chara2",   "gameover",
    "misa1",    "misa2",    "misa3",    "misa4",    "misa5",    "misa6",    "misa7",
    "misa8",    "hei",      "don",      "don2",     "paka1",    "paka2",    "paka3",
    "kuria",    "schara1",  "schara1b", "schara1c", "schara1d", "schara1e", "schara1f",
    "schara1g", "schara1h", "schara1i", "schara1j", "schara1k", "schara1l", "kame1",
    "kame2",    "kame3",    "kame4",    "kame5",    "kame6",    "kame7",    "kame10"};
const char* const kSounds[] = {"bgm", "bgm2", "bgm3", "bgm4", "bgm5", "pinpon", "kuria", "se"};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: load_bench ASSETS_DIR [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  std::vector<double> times;
  int failed = 0;
  for (int r = 0; r < runs; ++r) {
    kit::UseHeadless({});
    if (KitInit() != 0) return 1;
    const auto start = bench::Clock::now();
    for (const char* name : kPictures)
      failed += LoadPicture((std::string("画像/") + name + ".png").c_str(), 0) < 0;
    for (const char* name : kSounds)
      failed += LoadSoundClip((std::string("音楽/") + name + ".ogg").c_str(), 3, -1) < 0;
    times.push_back(bench::MillisecondsSince(start));
    KitEnd();
  }
  if (failed) std::fprintf(stderr, "load_bench: %d files did not load\n", failed / runs);
  std::printf("%.2f\n", bench::Median(times));
  return 0;
}
