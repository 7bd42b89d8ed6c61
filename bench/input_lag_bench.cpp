// Input lag in the real window: from the moment a key is sent to the end of the present of the frame
// whose tick read it. The old order (the pacer waits before it presents) and the new one (present at
// once, wait before the key read) take turns in the same run, in blocks, so both meet the same load.
//
//   input_lag_bench ASSETS [PRESSES]   prints: old_median old_p95 new_median new_p95 (ms), then how many
//                                       presses each order timed (of PRESSES each)
//
// SDL stamps an event when it pumps it, not when the key went down, so the sender stamps its own sends:
// an XTest client on its own connection, with CLOCK_MONOTONIC_RAW, the clock behind SDL's performance
// counter here, which the game's side reads too. Presses come at random moments, so they meet every phase
// of the frame. Each tick draws what a play tick draws: the figures, a label and a full-screen picture.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "kit/window/window.h"

namespace {

constexpr int kSpace = 57;
constexpr int kBlocks = 4;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_RAW, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void SleepMs(double ms) {
  std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(ms * 1000)));
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Presses Space `count` times at random moments, stamping each send just before it goes out. `stamped`
// counts the sends stamped so far; `finished` is set once all are sent and released.
void Send(int count, std::vector<std::atomic<double>>& sent, std::atomic<int>& stamped,
          std::atomic<bool>& finished, unsigned seed) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    finished = true;
    return;
  }
  const KeyCode space = XKeysymToKeycode(display, XK_space);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> gap(60.0, 140.0);
  SleepMs(500);  // the window shows and takes its first frames
  for (int i = 0; i < count; ++i) {
    SleepMs(gap(random));
    sent[static_cast<size_t>(i)] = NowMs();
    stamped = i + 1;
    XTestFakeKeyEvent(display, space, True, CurrentTime);
    XFlush(display);
    SleepMs(40);  // held for a few frames, as a finger does
    XTestFakeKeyEvent(display, space, False, CurrentTime);
    XFlush(display);
  }
  XCloseDisplay(display);
  finished = true;
}

// One block of `count` presses in a window with the given pacing order; appends the lags in ms. A press
// is timed from the read that first sees it down. Should the loop stall for longer than the gap between
// two presses, the second one is read as the first still held and is not timed.
bool RunBlock(kit::PacingOrder order, const std::string& assets, int count, unsigned seed,
              std::vector<double>& lags) {
  kit::WindowOptions options;
  options.pacing = order;
  kit::UseWindow(options);
  if (KitInit() != 0) return false;
  SetBackgroundColour(255, 255, 255);
  SelectDrawTarget(kBackBuffer);
  const int figure = LoadPicture((assets + "/画像/chara1.png").c_str(), 0);
  const int enemy = LoadPicture((assets + "/画像/chara2.png").c_str(), 0);
  const int screen = LoadPicture((assets + "/画像/gameover.png").c_str(), 0);
  std::vector<std::atomic<double>> sent(static_cast<size_t>(count));
  std::atomic<int> stamped{0};
  std::atomic<bool> finished{false};
  std::thread sender(Send, count, std::ref(sent), std::ref(stamped), std::ref(finished), seed);
  unsigned char keys[256] = {};
  bool wasDown = false;
  int pending = -1;  // the press whose tick's frame the next present shows
  const size_t before = lags.size();
  const double deadline = NowMs() + 2000 + count * 300.0;
  while ((!finished || pending >= 0) && NowMs() < deadline) {
    if (PresentFrame() != 0) break;
    if (pending >= 0) lags.push_back(NowMs() - sent[static_cast<size_t>(pending)]);
    pending = -1;
    if (PumpMessages() != 0 || ClearFrame() != 0 || ReadKeyboard(keys) != 0) break;
    if (keys[kSpace] && !wasDown && stamped > 0) pending = stamped - 1;
    wasDown = keys[kSpace] != 0;
    DrawPicture(0, 0, screen, 1);
    for (int i = 0; i < 4; ++i) DrawPicture(100 + 100 * i, 100, i % 2 ? enemy : figure, 1);
    DrawLabel(20, 240, "input lag", 0xFF000000u, 0);
  }
  sender.join();
  KitEnd();
  // Most presses must be timed, or the keys did not reach the window.
  return finished && lags.size() - before >= static_cast<size_t>(count) * 9 / 10;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : "assets";
  const int presses = argc > 2 ? std::max(kBlocks, std::atoi(argv[2])) : 240;
  std::vector<double> before;
  std::vector<double> now;
  for (int block = 0; block < kBlocks; ++block) {
    const int count = presses / kBlocks;
    const unsigned seed = static_cast<unsigned>(block) * 2 + 1;
    if (!RunBlock(kit::PacingOrder::kWaitBeforePresent, assets, count, seed, before) ||
        !RunBlock(kit::PacingOrder::kWaitInPump, assets, count, seed + 1, now)) {
      std::fprintf(stderr, "input_lag_bench: a block did not finish (no display, or keys did not arrive)\n");
      return 1;
    }
  }
  std::printf("%.2f %.2f %.2f %.2f %zu %zu\n", Percentile(before, 0.5), Percentile(before, 0.95),
              Percentile(now, 0.5), Percentile(now, 0.95), before.size(), now.size());
  return 0;
}
