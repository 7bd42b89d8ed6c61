// Loading all of the game's pictures and sounds (every file of its asset table) through the kit,
// headless, as start-up does.
//
//   load_bench ASSETS_DIR [RUNS]   prints the median load time in ms
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_util.h"
#include "game/state/asset_table.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"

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
    for (const PictureRow& row : kPictureRows) failed += LoadPicture(row.path, 0) < 0;
    for (const SoundRow& row : kSoundRows) failed += LoadSoundClip(row.path, 3, -1) < 0;
    times.push_back(bench::MillisecondsSince(start));
    KitEnd();
  }
  if (failed) std::fprintf(stderr, "load_bench: %d files did not load\n", failed / runs);
  std::printf("%.2f\n", bench::Median(times));
  return 0;
}
