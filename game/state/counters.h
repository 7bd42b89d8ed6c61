// Counts of ticks: the counters and the clock windows that run on them.
#pragma once

#include <cstdint>
#include <limits>

// The end of a count's range. A window of ticks that ends here never closes.
constexpr int32_t kForever = std::numeric_limits<int32_t>::max();

// Counters that grow for as long as a key is held or a screen stays open stop at the end of their range
// instead of overflowing; nothing in the game ever reaches it before the player gives up.
inline int32_t CountedUp(int32_t n) { return n < kForever ? n + 1 : n; }
inline int32_t CountedDown(int32_t n) { return n > -kForever ? n - 1 : n; }
