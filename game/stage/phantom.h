// The Phantom: a harmless double of the Wanderer that roams the field from clock 3701.
#pragma once

#include "game/stage/wanderer.h"
#include "game/state/game_state.h"

constexpr int32_t kPhantomHomeX = 48;
constexpr int32_t kPhantomHomeY = 48;
// The Phantom wears the Wanderer's picture.
constexpr int kPhantomSlot = kWandererSlot;
constexpr int32_t kPhantomAfter = 3700;  // step 23 runs while the clock (after the tick) is above this

// Step 8, the Phantom's part (in every tick, also before it shows).
void ClampPhantom(GameState& s);
// Step 23: drawn while alive, then moved by its own table whether alive or not.
void StepPhantom(GameState& s, const PictureTable& pictures);
