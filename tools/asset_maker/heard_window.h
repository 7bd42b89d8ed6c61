// How long the stage lets each music loop play, read from the Stage clock's own cues, so that each loop
// can be written for the time a player hears it.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"

namespace sound {

// The ticks (1/60 s) from the tick that starts `clip` to the tick that stops it, or 0 for a clip the stage
// does not start (the ending music).
int32_t HeardTicks(int32_t SoundTable::*clip);
// The same in sample frames at 44.1 kHz: 735 a tick.
int64_t HeardFrames(int32_t SoundTable::*clip);

}  // namespace sound
