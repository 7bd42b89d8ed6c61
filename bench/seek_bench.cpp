// Seeking in a watched recording and watching it faster, as the window's controls do (kit/watch.h).
//
//   seek_bench seek ASSETS SCRIPT         the time each seek takes, from the request to the frame shown,
//                                         over seeks back to frames all along the recording (each starts
//                                         the game again): prints the longest and the median in ms
//   seek_bench memory ASSETS SCRIPT N     watches SCRIPT headless with a trace written nowhere, seeking back
//                                         and forth N times (back ones start the game again) up to 100,000
//                                         frames in: prints the peak resident memory in kB
//   seek_bench speed ASSETS SCRIPT        watches SCRIPT in the real window at x8: prints the frames shown a
//                                         second, the mean and the largest interval between two shown frames
//                                         in ms (leaving out those that hold one of the game's own waits, 8
//                                         times shorter), how many frames were shown that x8 passes over, and
//                                         how many were shown
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "bench_util.h"
#include "game/shell/game_observer.h"
#include "game/shell/run_game.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "kit/seek.h"
#include "kit/watch.h"
#include "kit/window/window.h"
#include "programs/replay/script_reader.h"
#include "programs/replay/trace_writer.h"

namespace {

replay::ScriptInput Read(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  replay::ScriptInput input;
  std::string error;
  if (!replay::ReadScript(text.str(), &input, &error)) {
    std::fprintf(stderr, "seek_bench: %s: %s\n", path, error.c_str());
    std::exit(2);
  }
  return input;
}

int64_t Frames(const kit::Script& script) {
  int64_t frames = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script.KindAt(i) == kit::ScriptLine::Kind::Keys) frames += script.FramesAt(i);
  }
  return frames;
}

// Seeks back from the last frame to frames all along the recording, each from the one before: every one
// starts the game again and plays quietly to its frame.
int Seek(replay::ScriptInput input) {
  const int64_t last = Frames(input.steps) - 1;
  std::vector<int64_t> targets{last};
  for (int64_t frame = last - 1; frame >= 0; frame -= 250) targets.push_back(frame);
  targets.push_back(0);
  std::vector<double> times;
  size_t next = 0;
  auto asked = bench::Clock::now();
  kit::HeadlessOptions options;
  options.epoch = input.epoch;
  options.script = std::move(input.steps);
  options.onPresent = [&](int64_t index, const uint32_t*) {
    if (next >= targets.size() || index != targets[next]) return;
    if (next > 0) times.push_back(bench::MillisecondsSince(asked));
    if (++next >= targets.size()) return;
    asked = bench::Clock::now();
    kit::RequestSeek(targets[next]);
  };
  kit::UseHeadless(std::move(options));
  kit::SeekToFrame(targets[0]);
  KitRun(&RunGame);
  if (times.size() + 1 != targets.size()) {
    std::fprintf(stderr, "seek_bench: %zu of %zu seeks reached\n", times.size(), targets.size() - 1);
    return 1;
  }
  std::printf("%.1f %.1f\n", *std::max_element(times.begin(), times.end()), bench::Median(times));
  return 0;
}

// A trace that goes nowhere: the writer does all its work, and nothing is kept.
class Nowhere final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

int Memory(replay::ScriptInput input, int seeks) {
  const int64_t length = Frames(input.steps);
  const int64_t reach = std::min<int64_t>(length - 1, 100000);
  std::vector<int64_t> targets;
  for (int i = 0; i < seeks; ++i)
    targets.push_back(i % 2 == 0 ? reach - i * 7 : (i * 997) % std::max<int64_t>(reach, 1));
  size_t next = 0;
  kit::HeadlessOptions options;
  options.epoch = input.epoch;
  options.script = std::move(input.steps);
  options.drawPixels = false;
  options.onPresent = [&](int64_t index, const uint32_t*) {
    if (next < targets.size() && index == targets[next] && ++next < targets.size()) {
      kit::RequestSeek(targets[next]);
    } else if (next >= targets.size()) {
      kit::RequestSeek(length);  // the last frame: the run then ends
    }
  };
  Nowhere nowhere;
  std::ostream out(&nowhere);
  replay::TraceWriter trace(out);
  kit::UseHeadless(std::move(options));
  kit::SeekToFrame(targets.empty() ? 0 : targets[0]);
  trace.Attach();
  const int code = KitRun(&RunGame);
  trace.Detach();
  trace.Finish(code);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld %zu\n", usage.ru_maxrss, next);
  return 0;
}

// Each evaluation's start in real time: a frame shown is one the pacer waited for.
class Times final : public GameObserver {
 public:
  void OnFrameProtocol(Screen, const GameState&) override { at.push_back(bench::Clock::now()); }
  void OnTablesLoaded(const PictureTable&, const SoundTable&) override {}
  std::vector<bench::Clock::time_point> at;
};

int Speed(replay::ScriptInput input) {
  kit::WindowOptions window;
  window.epoch = input.epoch;
  window.watch = std::move(input.steps);
  window.mute = true;
  kit::UseWindow(std::move(window));
  Times times;
  SetGameObserver(&times);
  kit::RequestSpeed(800);
  // The speed asked for before the window opens is the watching's from its first frame.
  KitRun(&RunGame);
  SetGameObserver(nullptr);
  // Frame f is shown between the starts of evaluations f and f + 1.
  std::vector<double> intervals;
  int64_t wrong = 0;
  int64_t shown = 0;
  auto previous = times.at.empty() ? bench::Clock::now() : times.at.front();
  for (size_t f = 0; f + 1 < times.at.size(); ++f) {
    const double took = std::chrono::duration<double, std::milli>(times.at[f + 1] - times.at[f]).count();
    // A shown frame waits for its turn; one that waits much longer holds a wait of the game's, sped up.
    const bool paced = took > 5.0 && took < 40.0;
    if (!paced) continue;
    ++shown;
    if (f != 0 && f % 8 != 7) {
      ++wrong;
      std::fprintf(stderr, "frame %zu took %.3f ms\n", f, took);
    }
    intervals.push_back(std::chrono::duration<double, std::milli>(times.at[f + 1] - previous).count());
    previous = times.at[f + 1];
  }
  if (intervals.size() < 2) return 1;
  intervals.erase(intervals.begin());  // the first, from the start
  // Between two shown frames with none of the game's own waits between them: the screen's pace.
  std::vector<double> steady;
  for (double i : intervals) {
    if (i < 40.0) steady.push_back(i);
  }
  double sum = 0;
  for (double i : steady) sum += i;
  const double mean = sum / static_cast<double>(steady.size());
  std::printf("%.2f %.3f %.3f %lld %lld\n", 1000.0 / mean, mean,
              *std::max_element(steady.begin(), steady.end()), static_cast<long long>(wrong),
              static_cast<long long>(shown));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: seek_bench seek|memory|speed ASSETS SCRIPT [SEEKS]\n");
    return 2;
  }
  const std::string mode = argv[1];
  // The script is read from where the bench was started, then the game runs in its assets folder.
  replay::ScriptInput input = Read(argv[3]);
  if (chdir(argv[2]) != 0) {
    std::fprintf(stderr, "seek_bench: no folder %s\n", argv[2]);
    return 2;
  }
  if (mode == "seek") return Seek(std::move(input));
  if (mode == "memory") return Memory(std::move(input), argc > 4 ? std::atoi(argv[4]) : 20);
  if (mode == "speed") return Speed(std::move(input));
  return 2;
}
