// Play: one Play tick per displayed frame, from Space on the Title screen until a defeat.
#pragma once

#include <optional>

#include "game/shell/game.h"

// One Play tick (steps 2 to 26). Returns the clock value a defeat sees, or nothing when play goes on.
std::optional<int32_t> PlayTick(Game& game);
// The Play loop. Returns the defeat's clock value, or nothing when a Frame protocol call failed.
std::optional<int32_t> PlayLoop(Game& game);
