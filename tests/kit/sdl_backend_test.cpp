// Practice from a recording, without a display: the SDL layer watches a script while SDL's event queue
// alone carries what the player does (a key, Escape, the close box), and writes the game's lines as it
// goes. Those lines, played again by the script clock as yokero-sim plays them, must give the game the
// very answers the watched window gave it: every call's result, the clock after it, and the keys read.
#include "kit/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kit/clock/script_clock.h"
#include "kit/input/key_bindings.h"
#include "kit/kit.h"
#include "kit/sound/mixer.h"

namespace kit {
namespace {

using Kind = ScriptLine::Kind;

// What the player does, as SDL's events.
SDL_Event Key(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event CloseBox() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  return event;
}

// The SDL layer over no window: frames go nowhere and are not paced, so a watched script's frames come
// as fast as the test asks for them; its inactive spells still pass in real time, as they are watched.
// Without a script to watch, the player plays.
class WatchedWindow final : public SdlBackend {
 public:
  WatchedWindow(std::optional<Script> watch, std::vector<ScriptLine>& lines, bool takeOver = true,
                KeyBindings keys = {})
      : SdlBackend(
            0, std::move(watch), [&lines](const ScriptLine& line) { lines.push_back(line); }, takeOver),
        keys_(std::move(keys)) {}

  // Runs once, at the `n`th wait for events (counted from 1) in a spell, a hold or a waiting play.
  void AtWait(int n, std::function<void()> what) { atWait_.emplace_back(n, std::move(what)); }
  int Waits() const { return waits_; }

 private:
  bool InitSdl() override { return SDL_Init(SDL_INIT_EVENTS) == 0; }
  std::string WhatOpens() const override { return "no window"; }
  // The player's keys, as the window binds them when it opens.
  bool OpenPlatform(Mixer&) override {
    Events().Bind(keys_);
    return true;
  }
  void ClosePlatform() override {}
  bool Show(SDL_Surface*) override { return true; }
  void PaceFrame() override {}
  void RestartPacing() override {}
  void Delay(int) override {}
  // Each wait lasts at least what it asks for, so that some of a spell has gone by when the player acts.
  void WaitForEvent(int milliseconds) override {
    ++waits_;
    for (auto& [n, what] : atWait_) {
      if (n == waits_ && what) std::exchange(what, nullptr)();
    }
    SDL_Delay(static_cast<Uint32>(milliseconds));
  }

  KeyBindings keys_;
  int waits_ = 0;
  std::vector<std::pair<int, std::function<void()>>> atWait_;
};

// What the game saw of one frame: the results of its calls, the clock after each, the keys it read.
struct Frame {
  std::vector<int> results;
  std::vector<int64_t> times;
  std::vector<int> keys;
  bool operator==(const Frame&) const = default;
};

void PrintTo(const Frame& frame, std::ostream* out) {
  for (size_t i = 0; i < frame.results.size(); ++i) *out << frame.results[i] << "@" << frame.times[i] << " ";
  *out << "keys";
  for (int code : frame.keys) *out << " " << code;
}

// The game's frame, as the kit makes it of the backend's calls: present, pump, read. `ask` calls one of
// them (0 present, 1 pump, 2 read), filling the keys on a read. Ends with the first call that fails, or
// by itself after `limit` frames.
template <typename Ask>
std::vector<Frame> Play(int limit, Ask ask, const std::function<void(int frame)>& beforeFrame = {}) {
  std::vector<Frame> frames;
  for (int n = 0; n < limit; ++n) {
    if (beforeFrame) beforeFrame(n);
    Frame frame;
    unsigned char keys[256] = {};
    for (int call = 0; call < 3; ++call) {
      frame.results.push_back(ask(call, keys));
      frame.times.push_back(GameTime());
      if (frame.results.back() != 0) break;
    }
    for (int code = 0; code < 256; ++code) {
      if (keys[code]) frame.keys.push_back(code);
    }
    frames.push_back(frame);
    if (frame.results.back() != 0) break;
  }
  return frames;
}

// What happens to the watched game, and when.
struct PlayerEvent {
  int frame;        // before this frame's calls; -1: during the first spell, at its `wait`th wait
  SDL_Event event;  // pushed onto SDL's queue
  int wait = 0;
};

struct TakeOverCase {
  const char* name;
  std::vector<ScriptLine> watched;
  std::vector<PlayerEvent> events;
  bool takesOver;       // the recording holds frames of the player's (Right held)
  int frames = 100000;  // the game ends by itself after so many frames
  std::vector<std::pair<const char*, const char*>> bound = {};  // [keys] entries: action, keys
};

void PrintTo(const TakeOverCase& c, std::ostream* out) { *out << c.name; }

// A script's lines as text, to compare two of them: `N codes`, `inactive MS`, `close MS`.
std::string Text(const Script& script) {
  std::string text;
  for (const ScriptLine& line : script) {
    if (line.kind == Kind::Keys) {
      text += std::to_string(line.frames);
      for (int code : line.keys) text += " " + std::to_string(code);
    } else {
      text += (line.kind == Kind::Close ? "close " : "inactive ") + std::to_string(line.milliseconds);
    }
    text += "\n";
  }
  return text;
}

const TakeOverCase kTakeOverCases[] = {
    // The player takes over with an arrow a few frames into the script, holds it, then closes the window.
    {"ArrowDuringTheFrames",
     {{Kind::Keys, 10, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 5000}},
     {{4, Key(SDL_SCANCODE_RIGHT, true)}, {8, Key(SDL_SCANCODE_RIGHT, false)}, {12, CloseBox()}},
     true},
    // The script's frames are over and its close is 20 s away: the game goes on reading no keys until the
    // arrow, and the player's frames follow those.
    {"ArrowWhileALateCloseIsAwaited",
     {{Kind::Keys, 10, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 20000}},
     {{200, Key(SDL_SCANCODE_RIGHT, true)}, {205, Key(SDL_SCANCODE_RIGHT, false)}, {210, CloseBox()}},
     true},
    // ... and the close box instead of a key: the window closes there, not at the script's close.
    {"CloseBoxWhileALateCloseIsAwaited",
     {{Kind::Keys, 10, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 20000}},
     {{200, CloseBox()}},
     false},
    // Watched to its late close: the recording is the script.
    {"ALateCloseReached", {{Kind::Keys, 10, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 1000}}, {}, false},
    // ... and so it is when the game ends by itself before that close: the close bounded its waits.
    {"TheGameEndsWhileALateCloseIsAwaited",
     {{Kind::Keys, 10, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 20000}},
     {},
     false,
     50},
    // An arrow during a long spell takes over at once: the spell lasts until the arrow.
    {"ArrowDuringASpell",
     {{Kind::Keys, 3, {kKeyLeft}, -1},
      {Kind::Inactive, 0, {}, 60000},
      {Kind::Keys, 10, {kKeyUp}, -1},
      {Kind::Close, 0, {}, 1000}},
     {{-1, Key(SDL_SCANCODE_RIGHT, true), 4}, {8, Key(SDL_SCANCODE_RIGHT, false)}, {10, CloseBox()}},
     true},
    // Escape during a spell ends the game there.
    {"EscapeDuringASpell",
     {{Kind::Keys, 3, {kKeyLeft}, -1},
      {Kind::Inactive, 0, {}, 60000},
      {Kind::Keys, 10, {kKeyUp}, -1},
      {Kind::Close, 0, {}, 1000}},
     {{-1, Key(SDL_SCANCODE_ESCAPE, true), 4}},
     false},
    // ... and so does the close box.
    {"CloseBoxDuringASpell",
     {{Kind::Keys, 3, {kKeyLeft}, -1},
      {Kind::Inactive, 0, {}, 60000},
      {Kind::Keys, 10, {kKeyUp}, -1},
      {Kind::Close, 0, {}, 1000}},
     {{-1, CloseBox(), 4}},
     false},
    // A key the player bound to walking right takes over as the arrow does ...
    {"BoundKeyDuringTheFrames",
     {{Kind::Keys, 10, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 5000}},
     {{4, Key(SDL_SCANCODE_D, true)}, {8, Key(SDL_SCANCODE_D, false)}, {12, CloseBox()}},
     true,
     100000,
     {{"right", "D"}}},
    // ... and the arrow it replaced, which plays nothing now, takes over nothing.
    {"AKeyWithoutItsActionTakesOverNothing",
     {{Kind::Keys, 10, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 1000}},
     {{4, Key(SDL_SCANCODE_RIGHT, true)}, {8, Key(SDL_SCANCODE_RIGHT, false)}},
     false,
     100000,
     {{"right", "D"}}},
    // A spell while the script's late close is awaited, and an arrow during it.
    {"ArrowDuringASpellWhileALateCloseIsAwaited",
     {{Kind::Keys, 3, {kKeyLeft}, -1}, {Kind::Inactive, 0, {}, 60000}, {Kind::Close, 0, {}, 90000}},
     {{-1, Key(SDL_SCANCODE_RIGHT, true), 4}, {8, Key(SDL_SCANCODE_RIGHT, false)}, {10, CloseBox()}},
     true},
};

class TakeOver : public testing::TestWithParam<TakeOverCase> {};

TEST_P(TakeOver, TheRecordingGivesTheGameWhatTheWindowGaveIt) {
  const TakeOverCase& c = GetParam();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr) << SDL_GetError();

  std::vector<ScriptLine> recorded;
  Mixer mixer;
  KeyBindings keys;
  for (const auto& [action, names] : c.bound) ASSERT_EQ(keys.Bind(action, names), "");
  WatchedWindow window(Script(c.watched), recorded, true, keys);
  ASSERT_EQ(window.Open(mixer), 0);
  for (const PlayerEvent& e : c.events) {
    if (e.frame < 0) {
      SDL_Event event = e.event;
      window.AtWait(e.wait, [event]() mutable { SDL_PushEvent(&event); });
    }
  }
  const std::vector<Frame> watched = Play(
      c.frames,
      [&](int call, unsigned char keys[256]) {
        switch (call) {
          case 0:
            window.Update();
            return window.Present(surface);
          case 1:
            return window.Pump();
          default:
            window.Update();
            return window.ReadKeys(keys);
        }
      },
      [&](int frame) {
        for (const PlayerEvent& e : c.events) {
          SDL_Event event = e.event;
          if (e.frame == frame) SDL_PushEvent(&event);
        }
      });
  window.Close();
  SDL_FreeSurface(surface);

  ScriptClock replay(0, Script(recorded), false);
  Mixer again;
  replay.Start(again, nullptr);
  const std::vector<Frame> replayed = Play(c.frames, [&](int call, unsigned char keys[256]) {
    return call == 0 ? replay.Present() : call == 1 ? replay.Pump() : replay.Read(keys);
  });
  EXPECT_EQ(replayed, watched) << "the recording:\n" << Text(Script(recorded));

  // The player's frames are in the recording, or none are.
  bool played = false;
  for (const ScriptLine& line : recorded) {
    played = played || (line.kind == Kind::Keys && line.keys == std::vector<int>{kKeyRight});
  }
  EXPECT_EQ(played, c.takesOver);
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back().kind, Kind::Close) << "the recording ends with the close";
  // A spell the player cut short is in the recording as what passed of it, and no longer.
  for (const ScriptLine& line : recorded) {
    if (line.kind == Kind::Inactive) {
      EXPECT_LT(line.milliseconds, 60000);
    }
  }
  // Watched to its end, untouched: the recording is the script.
  if (c.events.empty()) {
    EXPECT_EQ(Text(Script(recorded)), Text(Script(c.watched)));
  }
}

INSTANTIATE_TEST_SUITE_P(Watched, TakeOver, testing::ValuesIn(kTakeOverCases),
                         [](const testing::TestParamInfo<TakeOverCase>& info) { return info.param.name; });

// Quit while the game is held: the pause (P), the window without the focus, a watched game paused. The
// hold ends at the wait that brings quit; a later wait would play on, so that a hold quit did not end
// still ends.
struct QuitCase {
  const char* name;
  bool watched;
  bool takeOver;
  SDL_Event hold;     // before frame 3
  SDL_Event playOn;   // at the 10th wait, should the hold still be there
  bool readsQuit;     // the game reads Escape (and then ends itself); else the watching ends at once
  bool quits = true;  // false: no quit comes; the hold ends by playOn at its 3rd wait
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }

const QuitCase kQuitCases[] = {
    {"PausedInPlay", false, false, Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, true), true},
    {"InactiveInPlay", false, false,
     [] {
       SDL_Event e{};
       e.type = SDL_WINDOWEVENT;
       e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
       return e;
     }(),
     [] {
       SDL_Event e{};
       e.type = SDL_WINDOWEVENT;
       e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
       return e;
     }(),
     true},
    {"PausedWhileWatching", true, false, Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, true), false},
    {"PausedWhileWatchingToTakeOver", true, true, Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, true),
     false},
    // P alone plays on, and no quit is read.
    {"PausedThenPlayedOn", false, false, Key(SDL_SCANCODE_P, true), Key(SDL_SCANCODE_P, true), false, false},
};

class QuitWhileHeld : public testing::TestWithParam<QuitCase> {};

TEST_P(QuitWhileHeld, EndsTheHoldAtOnce) {
  const QuitCase& c = GetParam();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  std::vector<ScriptLine> recorded;
  std::optional<Script> watch;
  if (c.watched) watch = Script({{Kind::Keys, 1000, {kKeyLeft}, -1}, {Kind::Close, 0, {}, 60000}});
  Mixer mixer;
  WatchedWindow window(std::move(watch), recorded, c.takeOver);
  ASSERT_EQ(window.Open(mixer), 0);
  SDL_Event escape = Key(SDL_SCANCODE_ESCAPE, true);
  if (c.quits) window.AtWait(2, [escape]() mutable { SDL_PushEvent(&escape); });
  SDL_Event playOn = c.playOn;
  window.AtWait(c.quits ? 10 : 3, [playOn]() mutable { SDL_PushEvent(&playOn); });
  const std::vector<Frame> frames = Play(
      8,
      [&](int call, unsigned char keys[256]) {
        window.Update();
        return call == 0 ? window.Present(surface) : call == 1 ? window.Pump() : window.ReadKeys(keys);
      },
      [&](int frame) {
        SDL_Event hold = c.hold;
        if (frame == 3) SDL_PushEvent(&hold);
      });
  window.Close();
  SDL_FreeSurface(surface);

  EXPECT_EQ(window.Waits(), c.quits ? 2 : 3) << "the hold ended at the wait that ended it";
  bool readQuit = false;
  for (const Frame& frame : frames) {
    for (int code : frame.keys) readQuit = readQuit || code == kKeyEscape;
  }
  EXPECT_EQ(readQuit, c.readsQuit);
  if (c.watched) {
    EXPECT_EQ(frames.size() < 8, c.quits) << "the watching ended";
    return;
  }
  // A played game's hold is an inactive spell, and the frame after it reads quit.
  const auto spell = std::find_if(recorded.begin(), recorded.end(),
                                  [](const ScriptLine& line) { return line.kind == Kind::Inactive; });
  ASSERT_NE(spell, recorded.end()) << Text(Script(recorded));
  ASSERT_NE(spell + 1, recorded.end());
  const std::vector<int>& next = (spell + 1)->keys;
  EXPECT_EQ(std::find(next.begin(), next.end(), kKeyEscape) != next.end(), c.readsQuit)
      << Text(Script(recorded));
}

INSTANTIATE_TEST_SUITE_P(Held, QuitWhileHeld, testing::ValuesIn(kQuitCases),
                         [](const testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kit
