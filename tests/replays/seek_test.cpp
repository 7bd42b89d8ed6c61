// Seeking on the headless stage: a golden script played to frame N quietly and then shown gives the
// same state and the same pixels at N as the script played and shown from its first frame, whatever the
// order of the seeks (back ones start the game again in the same run), and the run then ends as the
// whole script's does.
#include "kit/seek.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/game_observer.h"
#include "game/shell/run_game.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "kit/watch.h"
#include "programs/replay/script_reader.h"
#include "tests/replays/golden_script.h"
#include "tests/support/test_paths.h"

namespace {

// What the trace says of one frame: its screen, its time and every GameState field.
struct Seen {
  Screen screen = Screen::Cycle;
  int64_t time = 0;
  std::vector<int64_t> fields;
  uint64_t pixels = 0;  // FNV-1a of the frame shown
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << "screen " << static_cast<int>(seen.screen) << " t " << seen.time << " pixels " << seen.pixels
      << " state";
  for (int64_t field : seen.fields) out << " " << field;
  return out;
}

uint64_t Fnv(const uint32_t* pixels) {
  uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
  return hash;
}

// Each evaluation of the Frame protocol of the run in progress; a game started again starts them afresh.
class Watcher final : public GameObserver {
 public:
  void OnFrameProtocol(Screen screen, const GameState& state) override {
    Seen seen;
    seen.screen = screen;
    seen.time = GameTime();
    ForEachField(state, [&seen](const char*, int64_t value) { seen.fields.push_back(value); });
    frames.push_back(std::move(seen));
  }
  void OnTablesLoaded(const PictureTable&, const SoundTable&) override { frames.clear(); }
  std::vector<Seen> frames;
};

using golden::ReadGolden;

// How a run reaches its frames: by SeekToFrame at once, or by the watch's requests (kit/watch.h), acted
// on at the next message pump; at a speed.
struct Way {
  bool requests = false;
  int speedPercent = 100;
};

struct Run {
  int exitCode = 0;
  std::map<int64_t, Seen> shown;  // by frame: every frame shown, or those sought
  std::vector<Seen> played;       // every evaluation of the last game started, shown or not
  std::vector<Seen> reached;      // the frames sought, in the order sought, as they were reached
  Seen last;                      // the run's last evaluation (the failing one)
  int64_t endTime = 0;
};

// Plays `name` on the headless stage. Without `seeks`, every frame is shown; with them, the run seeks to
// the first before it starts and to each next one as it shows the one before.
Run Play(const std::string& name, const std::vector<int64_t>& seeks = {}, Way way = {}) {
  replay::ScriptInput input = ReadGolden(name);
  Run run;
  Watcher watcher;
  size_t next = 0;
  kit::HeadlessOptions options;
  options.epoch = input.epoch;
  options.script = std::move(input.steps);
  options.onPresent = [&](int64_t index, const uint32_t* pixels) {
    EXPECT_EQ(index, kit::CurrentFrame());
    EXPECT_FALSE(kit::SeekingQuietly());  // a frame played quietly is never shown
    EXPECT_EQ(static_cast<size_t>(index) + 1, watcher.frames.size());
    Seen seen = watcher.frames.back();
    seen.pixels = Fnv(pixels);
    if (seeks.empty()) {
      run.shown[index] = seen;
      return;
    }
    if (next >= seeks.size() || index != seeks[next]) return;
    run.reached.push_back(seen);
    if (++next >= seeks.size()) return;
    if (way.requests) {
      kit::RequestSeek(seeks[next]);
    } else {
      kit::SeekToFrame(seeks[next]);
    }
  };
  kit::UseHeadless(std::move(options));
  SetGameObserver(&watcher);
  if (!seeks.empty()) kit::SeekToFrame(seeks[0]);
  if (way.speedPercent != 100) kit::RequestSpeed(way.speedPercent);
  char previous[4096];
  if (getcwd(previous, sizeof previous) == nullptr) throw std::runtime_error("getcwd");
  if (chdir(test_paths::AssetsDir().c_str()) != 0) throw std::runtime_error("chdir to the assets");
  run.exitCode = KitRun(&RunGame);
  if (chdir(previous) != 0) throw std::runtime_error("chdir back");
  SetGameObserver(nullptr);
  run.played = watcher.frames;
  run.last = watcher.frames.back();
  run.endTime = GameTime();
  return run;
}

// The whole script played and shown, once per script.
const Run& Whole(const std::string& name) {
  static std::map<std::string, Run> runs;
  auto found = runs.find(name);
  if (found == runs.end()) found = runs.emplace(name, Play(name)).first;
  return found->second;
}

// The frames worth seeking to in a script, by what happens there.
std::map<std::string, int64_t> Targets(const Run& whole) {
  const int64_t count = static_cast<int64_t>(whole.shown.size());
  std::map<std::string, int64_t> targets{
      {"first", 0}, {"second", 1}, {"middle", count / 2}, {"last", count - 1}, {"past the end", count + 50}};
  for (const auto& [frame, seen] : whole.shown) {
    const auto before = whole.shown.find(frame - 1);
    if (before == whole.shown.end()) continue;
    // A defeat: the first frame of Game over.
    if (seen.screen == Screen::GameOver && before->second.screen == Screen::Play &&
        !targets.count("after a defeat")) {
      targets["before a defeat"] = frame - 1;
      targets["after a defeat"] = frame;
    }
    // A spell or a wait: more time between two frames than one frame's.
    if (seen.time - before->second.time > 735 && !targets.count("after a spell or a wait")) {
      targets["before a spell or a wait"] = frame - 1;
      targets["after a spell or a wait"] = frame;
    }
  }
  return targets;
}

// What the whole run shows at `frame`; nothing past its end.
std::optional<Seen> ShownAt(const Run& whole, int64_t frame) {
  const auto found = whole.shown.find(frame);
  if (found == whole.shown.end()) return std::nullopt;
  return found->second;
}

void ExpectSameRun(const std::string& name, const std::vector<int64_t>& seeks, Way way = {}) {
  const Run& whole = Whole(name);
  const Run sought = Play(name, seeks, way);
  size_t reached = 0;
  for (size_t i = 0; i < seeks.size(); ++i) {
    const std::optional<Seen> expected = ShownAt(whole, seeks[i]);
    if (!expected) break;  // past the end: the run ended there
    ASSERT_LT(reached, sought.reached.size()) << "frame " << seeks[i] << " was never shown";
    EXPECT_EQ(sought.reached[reached], *expected) << "frame " << seeks[i] << ", seek " << i;
    ++reached;
  }
  EXPECT_EQ(sought.reached.size(), reached);
  EXPECT_EQ(sought.exitCode, whole.exitCode);
  EXPECT_EQ(sought.last, whole.last);
  EXPECT_EQ(sought.endTime, whole.endTime);
}

const char* const kScripts[] = {"win", "missile", "close_during_wait", "dodge", "wanderer"};

class SeekTest : public testing::TestWithParam<const char*> {};

// Each frame worth seeking to, sought alone from the start.
TEST_P(SeekTest, EachFrameSoughtFromTheStartIsTheFramePlayed) {
  for (const auto& [what, frame] : Targets(Whole(GetParam()))) {
    SCOPED_TRACE(what);
    ExpectSameRun(GetParam(), {frame});
  }
}

// All of them in one run, forward, backward and mixed: a seek back starts the game again in the run.
TEST_P(SeekTest, SeeksInAnyOrderShowTheFramesPlayed) {
  std::vector<int64_t> frames;
  std::optional<int64_t> pastTheEnd;
  for (const auto& [what, frame] : Targets(Whole(GetParam()))) {
    if (what == "past the end") {
      pastTheEnd = frame;
    } else {
      frames.push_back(frame);
    }
  }
  std::sort(frames.begin(), frames.end());
  std::vector<int64_t> backward(frames.rbegin(), frames.rend());
  std::vector<int64_t> mixed;
  for (size_t i = 0; i < frames.size(); ++i) mixed.push_back(frames[(i * 5 + 3) % frames.size()]);
  for (const std::vector<int64_t>& order : {frames, backward, mixed}) {
    std::vector<int64_t> seeks = order;
    seeks.push_back(seeks.front());  // the same frame again
    seeks.push_back(*pastTheEnd);
    std::ostringstream named;
    for (int64_t frame : seeks) named << frame << " ";
    SCOPED_TRACE(named.str());
    ExpectSameRun(GetParam(), seeks);
  }
}

// The same through the watch's requests, as the window's keys and timeline ask: each is acted on at the
// next message pump, a frame past the end going to the last one.
TEST_P(SeekTest, RequestedSeeksInAnyOrderShowTheFramesPlayed) {
  std::vector<int64_t> frames;
  for (const auto& [what, frame] : Targets(Whole(GetParam()))) {
    if (what != "past the end") frames.push_back(frame);
  }
  std::sort(frames.begin(), frames.end());
  std::vector<int64_t> mixed;
  for (size_t i = 0; i < frames.size(); ++i) mixed.push_back(frames[(i * 5 + 3) % frames.size()]);
  for (std::vector<int64_t> order : {frames, std::vector<int64_t>(frames.rbegin(), frames.rend()), mixed}) {
    // A seek to the frame shown has nothing to do: no frame is shown again.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    std::ostringstream named;
    for (int64_t frame : order) named << frame << " ";
    SCOPED_TRACE(named.str());
    ExpectSameRun(GetParam(), order, {.requests = true});
  }
}

// Faster or slower, the game plays the same frames, each with the same state and time, to the same end;
// above 100 % only every (speed / 100)th frame is drawn and shown, with the pixels it has played straight.
TEST_P(SeekTest, SpeedsChangeNoFrame) {
  const ::Run& whole = Whole(GetParam());
  for (int speed : {25, 50, 200, 400, 800}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    const ::Run run = Play(GetParam(), {}, {.requests = false, .speedPercent = speed});
    EXPECT_EQ(run.played, whole.played);
    const int every = std::max(speed / 100, 1);
    std::vector<int64_t> expected;
    std::vector<int64_t> shown;
    for (const auto& [frame, seen] : whole.shown) {
      if (frame == 0 || frame % every == every - 1) expected.push_back(frame);
    }
    for (const auto& [frame, seen] : run.shown) {
      shown.push_back(frame);
      EXPECT_EQ(seen, whole.shown.at(frame)) << "frame " << frame;
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(run.exitCode, whole.exitCode);
    EXPECT_EQ(run.endTime, whole.endTime);
  }
}

INSTANTIATE_TEST_SUITE_P(GoldenScripts, SeekTest, testing::ValuesIn(kScripts));

}  // namespace
