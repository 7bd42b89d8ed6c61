// Rewinds in a played game, without a display: the window's own layer over SDL's event queue plays the
// real game, keys and rewinds come as the player gives them, and the recording and the trace follow the
// cuts as yokero's do. The recording, played straight on the headless stage as yokero-sim plays it, must
// give the very same trace, byte for byte: every frame's state, time, keys and calls.
#include "kit/rewind.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/run_game.h"
#include "kit/headless/headless.h"
#include "kit/input/key_bindings.h"
#include "kit/kit.h"
#include "kit/sdl/sdl_backend.h"
#include "programs/cli/trace_file.h"
#include "programs/replay/output_file.h"
#include "programs/replay/script_reader.h"
#include "programs/replay/script_writer.h"
#include "tests/support/test_paths.h"

namespace {

// What the player does before the `at`th pump that shows a frame (counted from 1, rewinds and all).
struct Act {
  enum What { kPress, kRelease, kTap, kRewind, kLoseFocus, kCloseBox };
  int at;
  What what;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
};

SDL_Event Key(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event Window(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

// The SDL layer over no window: frames go nowhere and are not paced, so the game runs as fast as it
// can; an inactive spell lasts a few real milliseconds, until the focus comes back at the next wait.
class NoWindow final : public kit::SdlBackend {
 public:
  NoWindow(int64_t epoch, std::optional<kit::Script> watch, LineHook onLine, std::vector<Act> acts,
           kit::KeyBindings keys)
      : SdlBackend(epoch, std::move(watch), std::move(onLine), true),
        acts_(std::move(acts)),
        keys_(std::move(keys)) {}

 private:
  bool InitSdl() override { return SDL_Init(SDL_INIT_EVENTS) == 0; }
  std::string WhatOpens() const override { return "no window"; }
  bool OpenPlatform(kit::Mixer&) override {
    Events().Bind(keys_);
    return true;
  }
  void ClosePlatform() override {}
  bool Show(SDL_Surface*) override { return true; }
  void PaceFrame() override {}
  void RestartPacing() override {}
  void Delay(int) override {}
  void WaitForEvent(int milliseconds) override {
    SDL_Delay(static_cast<Uint32>(std::min(milliseconds, 5)));
    if (!std::exchange(unfocused_, false)) return;
    SDL_Event gained = Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
  }
  // Each pump that shows a frame: what the player does now is seen by this frame's read, and a rewind
  // asked for is made at the next pump.
  void AfterPump() override {
    ++pumps_;
    for (const Act& act : acts_) {
      if (act.at != pumps_) continue;
      SDL_Event event{};
      switch (act.what) {
        case Act::kPress:
        case Act::kRelease:
          event = Key(act.key, act.what == Act::kPress);
          SDL_PushEvent(&event);
          break;
        case Act::kTap:
          event = Key(act.key, true);
          SDL_PushEvent(&event);
          event = Key(act.key, false);
          SDL_PushEvent(&event);
          break;
        case Act::kRewind:
          kit::RequestRewind();
          break;
        case Act::kLoseFocus:
          event = Window(SDL_WINDOWEVENT_FOCUS_LOST);
          SDL_PushEvent(&event);
          unfocused_ = true;
          break;
        case Act::kCloseBox:
          event = Window(SDL_WINDOWEVENT_CLOSE);
          SDL_PushEvent(&event);
          break;
      }
    }
  }

  std::vector<Act> acts_;
  kit::KeyBindings keys_;
  int pumps_ = 0;
  bool unfocused_ = false;
};

struct RewindCase {
  const char* name;
  const char* watched;  // a golden replay taken over, or none: played from the start
  std::vector<Act> acts;
  int exitCode;
  bool rewound;  // the recording says a rewind happened
  std::vector<std::pair<const char*, const char*>> bound = {};
};

void PrintTo(const RewindCase& c, std::ostream* out) { *out << c.name; }

constexpr SDL_Scancode kBackspace = SDL_SCANCODE_BACKSPACE;

const RewindCase kCases[] = {
    // Back to the first frame on the title, then a game with spells and steps back: one over a spell
    // (which stays), one past a spell (which goes), one to about where a spell was. Escape ends it.
    // After each step back the game's frame is the pump's less the frames gone back so far.
    {"PlayedLive",
     "",
     {{3, Act::kRewind},
      {10, Act::kTap, SDL_SCANCODE_SPACE},
      {20, Act::kPress, SDL_SCANCODE_RIGHT},
      {60, Act::kLoseFocus},
      {100, Act::kRelease, SDL_SCANCODE_RIGHT},
      {100, Act::kPress, SDL_SCANCODE_UP},
      {150, Act::kRewind},
      {160, Act::kRelease, SDL_SCANCODE_UP},
      {160, Act::kPress, SDL_SCANCODE_LEFT},
      {200, Act::kLoseFocus},
      {230, Act::kTap, kBackspace},
      {240, Act::kRewind},
      {250, Act::kRelease, SDL_SCANCODE_LEFT},
      {300, Act::kTap, SDL_SCANCODE_ESCAPE}},
     1,
     true},
    // A recording taken over, then a step back to before the take-over: its lines are the game's up to
    // there, and the player's from there on. The close box ends it.
    {"TakenOverFromARecording",
     "win",
     {{200, Act::kPress, SDL_SCANCODE_RIGHT},
      {230, Act::kRelease, SDL_SCANCODE_RIGHT},
      {240, Act::kRewind},
      {260, Act::kPress, SDL_SCANCODE_UP},
      {290, Act::kTap, kBackspace},
      {300, Act::kRelease, SDL_SCANCODE_UP},
      {330, Act::kCloseBox}},
     0,
     true},
    // Backspace given to jump plays jump (it starts the game) and rewinds nothing.
    {"BackspaceBoundToAnAction",
     "",
     {{10, Act::kTap, kBackspace}, {60, Act::kTap, kBackspace}, {90, Act::kTap, SDL_SCANCODE_ESCAPE}},
     1,
     false,
     {{"jump", "Backspace, Space"}}},
};

std::string ReadFile(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + path);
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

replay::OutputFile Started(const std::string& path) {
  std::string why;
  std::optional<replay::OutputFile> file = replay::OutputFile::Open(path, &why);
  if (!file || !file->Start()) throw std::runtime_error("cannot write " + path + ": " + why);
  return std::move(*file);
}

// Runs the game in the assets folder, as the programs do.
int RunInAssets() {
  char previous[4096];
  if (getcwd(previous, sizeof previous) == nullptr) throw std::runtime_error("getcwd");
  if (chdir(test_paths::AssetsDir().c_str()) != 0) throw std::runtime_error("chdir to the assets");
  const int code = KitRun(&RunGame);
  if (chdir(previous) != 0) throw std::runtime_error("chdir back");
  return code;
}

class Rewinds : public testing::TestWithParam<RewindCase> {};

TEST_P(Rewinds, TheRecordingReplaysTheWindowsTrace) {
  const RewindCase& c = GetParam();
  const std::string dir = test_paths::OutputDir("replays") + "/rewind_" + c.name;
  const std::string record = dir + ".script";
  const std::string windowTrace = dir + ".window.jsonl";
  const std::string simTrace = dir + ".sim.jsonl";

  int64_t epoch = kit::kDefaultEpoch;
  std::optional<kit::Script> watch;
  if (*c.watched) {
    replay::ScriptInput input;
    std::string error;
    ASSERT_TRUE(
        replay::ReadScript(ReadFile(test_paths::ReplaysDir() + "/" + c.watched + ".script"), &input, &error))
        << error;
    epoch = input.epoch;
    watch = std::move(input.steps);
  }
  kit::KeyBindings keys;
  for (const auto& [action, key] : c.bound) ASSERT_EQ(keys.Bind(action, key), "");

  // The game played, recorded and traced as yokero records and traces it.
  {
    replay::OutputFile recordFile = Started(record);
    replay::ScriptWriter recorder(recordFile);
    ASSERT_TRUE(recorder.WriteHeader("yokero 1.1.0", epoch, {}));
    replay::OutputFile traceFile = Started(windowTrace);
    cli::TraceFile trace(traceFile);
    ASSERT_TRUE(trace.Start());
    ASSERT_TRUE(recorder.CanCutBack() && trace.FollowRewinds());
    kit::OnRewindCut([&](int64_t from, int64_t to) {
      EXPECT_TRUE(recorder.CutBack(from, to));
      EXPECT_TRUE(trace.CutBack(to));
    });
    kit::UseBackend(std::make_unique<NoWindow>(
        epoch, std::move(watch), [&recorder](const kit::ScriptLine& line) { recorder.Take(line); }, c.acts,
        keys));
    trace.Attach();
    const int code = RunInAssets();
    trace.Detach();
    kit::OnRewindCut(nullptr);
    recorder.Finish();
    std::string error;
    ASSERT_TRUE(trace.Finish(code, error)) << error;
    EXPECT_EQ(code, c.exitCode);
  }

  // The recording played straight.
  const std::string recording = ReadFile(record);
  EXPECT_EQ(recording.find("# rewound from frame ") != std::string::npos, c.rewound) << recording;
  replay::ScriptInput input;
  std::string error;
  ASSERT_TRUE(replay::ReadScript(recording, &input, &error)) << error;
  {
    replay::OutputFile traceFile = Started(simTrace);
    cli::TraceFile trace(traceFile);
    ASSERT_TRUE(trace.Start());
    kit::HeadlessOptions options;
    options.epoch = input.epoch;
    options.script = std::move(input.steps);
    kit::UseHeadless(std::move(options));
    trace.Attach();
    const int code = RunInAssets();
    trace.Detach();
    ASSERT_TRUE(trace.Finish(code, error)) << error;
    EXPECT_EQ(code, c.exitCode);
  }
  // Compared whole, and kept for a look when they differ.
  EXPECT_TRUE(ReadFile(windowTrace) == ReadFile(simTrace))
      << "the traces differ: " << windowTrace << " " << simTrace << "\n"
      << recording;
}

INSTANTIATE_TEST_SUITE_P(Games, Rewinds, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RewindCase>& info) { return info.param.name; });

}  // namespace
