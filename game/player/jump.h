// The jump: Space lifts the player 210 px above where it stood and brings it back in 40 updates.
#pragma once

#include "game/state/game_state.h"

constexpr int32_t kJumpKick = 20;  // the rise in the tick of the start

// Step 10: one update of the arc while jumping; the jump ends back on its start height.
void UpdateJump(GameState& s);
// Step 11: Space starts a jump unless one is under way or the Beam runs.
void StartJump(GameState& s, const KeySnapshot& keys);
