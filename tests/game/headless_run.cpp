/*
 * Runs the game to its end under a key script and gathers a record that tests can query. The
 * observer adds a frame at each evaluation of the Frame protocol, and the kit's call observer tags
 * each call with the newest frame, which is how calls are later matched to ticks. Both observers
 * point at locals of the run, so they are removed before it returns.
 */
#include "headless_run.h"

#include <unistd.h>

#include <stdexcept>

#include "kit/kit.h"
#include "tests/support/test_paths.h"

namespace {

class Recorder final : public GameObserver {
 public:
  explicit Recorder(RunRecord& record) : record_(record) {}
  void OnFrameProtocol(Screen screen, const GameState& state) override {
    // Counting before the frame is stored makes the first game 1. The Cycle evaluation that ends
    // the program counts too, so it belongs to a game of its own.
    if (screen == Screen::Cycle) ++game_;
    record_.frames.push_back({game_, screen, state, GameTime()});
  }
  void OnTablesLoaded(const PictureTable& pictures, const SoundTable& sounds) override {
    record_.pictures = pictures;
    record_.sounds = sounds;
  }

 private:
  RunRecord& record_;
  int game_ = 0;
};

}  // namespace

// Empty when the game has fewer such ticks, and also for tick 0, since the count is 1 at the first
// match.
std::optional<int> RunRecord::FrameOf(Screen screen, int tick, int game) const {
  int seen = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].screen != screen || frames[i].game != game) continue;
    if (++seen == tick) return static_cast<int>(i);
  }
  return std::nullopt;
}

int RunRecord::TickCount(Screen screen, int game) const {
  int seen = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].screen == screen && frames[i].game == game) ++seen;
  }
  return seen;
}

std::vector<kit::KitCall> RunRecord::CallsIn(int frame, const std::string& op) const {
  std::vector<kit::KitCall> found;
  for (const CallRecord& c : calls) {
    if (c.frame == frame && kit::OpName(c.call.op) == op) found.push_back(c.call);
  }
  return found;
}

Script& Script::Hold(int64_t frames, std::initializer_list<int> keys) {
  // The explicit vector picks the other overload; passing the list on would call this one again.
  return Hold(frames, std::vector<int>(keys));
}

Script& Script::Hold(int64_t frames, const std::vector<int>& keys) {
  if (frames <= 0) return *this;
  kit::ScriptLine step;
  step.kind = kit::ScriptLine::Kind::Keys;
  step.frames = frames;
  step.keys = keys;
  steps.push_back(step);
  return *this;
}

Script& Script::Close() {
  kit::ScriptLine step;
  step.kind = kit::ScriptLine::Kind::Close;
  steps.push_back(step);
  return *this;
}

Script StartGame() {
  Script script;
  script.Hold(1, {}).Hold(1, {kKeySpace});
  return script;
}

RunRecord RunHeadless(int64_t epoch, const Script& script, bool openFails) {
  RunRecord record;
  Recorder recorder(record);
  kit::HeadlessOptions options;
  options.epoch = epoch;
  options.script = script.steps;
  options.drawPixels = false;
  options.openFails = openFails;
  kit::UseHeadless(options);
  kit::SetCallObserver([&record](const kit::KitCall& call) {
    // The cast comes before the subtraction, so a call made before the first frame gets -1 instead
    // of a wrapped unsigned value.
    record.calls.push_back({static_cast<int>(record.frames.size()) - 1, call});
  });
  SetGameObserver(&recorder);

  // The game loads 画像/ and 音楽/ from the working directory.
  char previous[4096];
  if (getcwd(previous, sizeof previous) == nullptr) throw std::runtime_error("getcwd");
  const std::string assets = test_paths::AssetsDir();
  if (chdir(assets.c_str()) != 0) throw std::runtime_error("chdir " + assets);
  record.exitCode = KitRun(&RunGame);
  // Going back keeps relative paths valid for whatever runs next in this process.
  if (chdir(previous) != 0) throw std::runtime_error("chdir back");

  SetGameObserver(nullptr);
  kit::SetCallObserver(nullptr);
  return record;
}
