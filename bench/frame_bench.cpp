// One frame's kit work, headless: clear, eight 96 x 96 figures, one 640 x 480 picture, three labels, and
// the conversion a presentation makes; beside a bare loop that only clears and converts a frame with SDL.
// Prints the median of several runs of each and their ratio.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"

namespace {

constexpr int kFramesPerRun = 2000;
constexpr int kRuns = 7;

// Microseconds per frame of `work`, the median of kRuns runs.
template <typename Work>
double Measure(Work work) {
  std::vector<double> runs;
  for (int r = 0; r < kRuns; ++r) {
    const auto start = bench::Clock::now();
    for (int i = 0; i < kFramesPerRun; ++i) work();
    runs.push_back(bench::MillisecondsSince(start) * 1000.0 / kFramesPerRun);
  }
  return bench::Median(runs);
}

std::string Asset(const char* dir, const char* name) { return std::string(dir) + "/" + name; }

}  // namespace

int main(int argc, char** argv) {
  const char* assets = argc > 1 ? argv[1] : "assets";
  std::vector<uint32_t> converted(640 * 480);

  SDL_Surface* bare = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  const double bareUs = Measure([&] {
    SDL_FillRect(bare, nullptr, 0xFFFFFFFF);
    SDL_ConvertPixels(640, 480, SDL_PIXELFORMAT_ARGB8888, bare->pixels, bare->pitch, SDL_PIXELFORMAT_ABGR8888,
                      converted.data(), 640 * 4);
  });
  SDL_FreeSurface(bare);

  kit::HeadlessOptions options;
  options.script = {{kit::ScriptLine::Kind::Keys, 1LL << 40, {}, -1}};
  options.onPresent = [&](int64_t, const uint32_t* pixels) {
    SDL_ConvertPixels(640, 480, SDL_PIXELFORMAT_ARGB8888, pixels, 640 * 4, SDL_PIXELFORMAT_ABGR8888,
                      converted.data(), 640 * 4);
  };
  kit::UseHeadless(options);
  if (KitInit() != 0) return 1;
  SetBackgroundColour(255, 255, 255);
  SelectDrawTarget(-2);
  const int figure = LoadPicture(Asset(assets, "画像/chara1.png").c_str(), 0);
  const int enemy = LoadPicture(Asset(assets, "画像/chara2.png").c_str(), 0);
  const int screen = LoadPicture(Asset(assets, "画像/kuria.png").c_str(), 0);
  if (figure < 0 || enemy < 0 || screen < 0) {
    std::fprintf(stderr, "frame_bench: run it with the assets folder as its argument\n");
    return 1;
  }
  DrawLabel(0, 0, "あ", 0, 0);  // the font is opened on first use, not inside the measurement
  const double kitUs = Measure([&] {
    ClearFrame();
    DrawPicture(0, 0, screen, 1);
    for (int i = 0; i < 8; ++i) DrawPicture(40 + 64 * i, 100 + 20 * i, i % 2 ? enemy : figure, 1);
    DrawLabel(20, 240, "左があなたで右が敵です。敵を避けましょう。スペースキーでスタート", 0xFF000000, 0);
    DrawLabel(200, 240, "右下から何か来ています。", 0xFF00FF00, 0);
    DrawLabel(10, 400, "ESCAPEキーか右上の×で終了してください。", 0xFF000000, 0);
    PresentFrame();
  });
  // How the cost grows with the number of 96 x 96 pictures drawn in a frame.
  std::vector<std::pair<int, double>> growth;
  for (int count : {1, 10, 50, 200}) {
    growth.emplace_back(count, Measure([&] {
                          ClearFrame();
                          for (int i = 0; i < count; ++i)
                            DrawPicture((i * 37) % 560, (i * 53) % 400, enemy, 1);
                          PresentFrame();
                        }));
  }
  KitEnd();

  std::printf("frame work (headless)   %8.1f us/frame\n", kitUs);
  std::printf("bare clear + convert    %8.1f us/frame\n", bareUs);
  std::printf("ratio                   %8.2f x\n", kitUs / bareUs);
  for (const auto& [count, us] : growth) std::printf("pictures %-4d           %8.1f us/frame\n", count, us);
  return 0;
}
