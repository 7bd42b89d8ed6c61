// A line of a script: what moves the game's clock besides the game's own waits. The headless stage reads
// its lines from a script; the window and the page write theirs as they happen, and a recording keeps
// them, so that either replays the same game.
//
// The clock counts 1/44100 s: a frame is 735 of them (1/60 s), and the calendar second the dice read is
// the epoch plus the clock's whole seconds.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace kit {

constexpr int64_t kTicksPerSecond = 44100;
constexpr int64_t kTicksPerFrame = 735;
constexpr int64_t kDefaultEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC
// A time on the clock that never comes: no close is known, or a looped voice never ends.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

struct ScriptLine {
  enum class Kind { Keys, Close, Inactive };
  Kind kind = Kind::Keys;
  int64_t frames = 0;         // Keys: how many keyboard reads return `keys`
  std::vector<int> keys;      // Keys: DirectInput codes held down
  int64_t milliseconds = -1;  // Close: ms of the clock after the previous read (-1: right after it);
                              // Inactive: how long the window stays inactive after the previous read
};

}  // namespace kit
