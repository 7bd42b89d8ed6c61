// The two fatal contacts: the player against the Wanderer (step 15b) and against the Missile (step 19).
#pragma once

#include "game/state/game_state.h"

constexpr int64_t kContactDistanceSquared = 2304;  // 48 squared: centres 48 px apart do not touch

// Two centres touch when their squared distance is below 2304.
bool Touches(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Step 15b's check: off while the Super form or the Beam shields the player.
bool WandererTouchesPlayer(const GameState& s);
// Step 19: off while the Super form or the Beam shields the player, or once the Missile is destroyed.
bool MissileTouchesPlayer(const GameState& s);
