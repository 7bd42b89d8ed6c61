// How the program opens the real window: what its command line asks for and where the window's settings
// are kept. Without UseWindow, KitInit opens the window at its fitting size and keeps no settings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/clock/script_line.h"
#include "kit/settings/settings.h"

namespace kit {

// When a frame's pacing wait happens, with the timer that paces on a display that does not refresh at
// 60 Hz. Both keep the same deadlines; they differ in what waits for them, and so in how long a key
// takes to reach the screen (bench/input_lag_bench.cpp measures the one against the other).
enum class PacingOrder {
  kWaitInPump,         // present as soon as the frame is drawn; wait before the next key read
  kWaitBeforePresent,  // wait, then present
};

struct WindowOptions {
  std::optional<bool> fullscreen;  // for this run only; otherwise as the settings say (windowed at first)
  int scale = 0;                   // 1 to 8 for this run only; 0: the settings' size, or the fitting one
  // The settings file as read at start-up: the player's choices, and where the window's size and
  // fullscreen state are kept (an empty path: nowhere).
  SettingsAsRead settings;
  PacingOrder pacing = PacingOrder::kWaitInPump;
  // The calendar second at the game's time 0, which the dice count from; -1: the second the window opens.
  int64_t epoch = -1;
  // Watches a script instead of a player: its keys, inactive spells and close play out at real speed;
  // the keyboard and the pads do not steer, and the close box or Escape end the watching at once.
  std::optional<Script> watch;
  // With `watch`: the first game key the player presses takes over at that frame (a watched spell ends
  // there), and the player plays on from there. The lines watched up to there go to onLine as the game
  // reaches them, a close not reached never, and the close box or Escape end the game as in play.
  bool takeOver = false;
  // Starts without sound (M brings it back); the settings' volume applies either way.
  bool mute = false;
  // Each line of the game as a script, as soon as it happens: the key snapshot of every read (one frame
  // each), every inactive spell and the close.
  std::function<void(const ScriptLine&)> onLine;
  // Called when the display goes away under the game, just before the process ends (exit code 1): what
  // must not be lost is written here.
  std::function<void()> onDisplayLost;
};

// The next KitInit opens the real window with these options.
void UseWindow(WindowOptions options);

// From now on SIGHUP, SIGTERM and SIGINT close the window (kit/window/hang_up.h): the program's first
// instruction, so that none of them, however early, ends it before its files are written.
void TakeClosingSignals();
// From now on they end the program at once, as they do by default, and one that came already ends it
// now: its files are written, and nothing else (a message box) may keep it from ending.
void EndOnClosingSignals();

}  // namespace kit
