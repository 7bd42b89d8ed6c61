// The signals that close the game: a hang-up (SIGHUP: the terminal the game was started from was closed),
// SIGTERM and SIGINT. From the program's first instruction on each only notes that a close is due, so that
// the recording and the trace are written to their end whenever it comes; once SDL runs, SDL's own
// handlers take SIGTERM and SIGINT (its event pump then sends the close), a hang-up is passed on as a
// SIGTERM, and a close noted before is passed on to SDL as well. After SDL has ended they only note again.
// The program takes them first of all by TakeClosingSignals (kit/window/window.h).
#pragma once

#include <functional>

namespace kit {

// Starts SDL by `start` with the closing signals held back, so that SDL takes SIGTERM and SIGINT as its
// own; then a hang-up closes the window too, and a close noted before reaches the window's first message
// pump. `start`'s answer.
bool StartWithClosingSignals(const std::function<bool()>& start);

}  // namespace kit
