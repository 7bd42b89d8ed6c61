// The Ending: the clear jingle, a pause, then the ending picture sliding away under five lines of thanks,
// until Escape or the close box.
#pragma once

#include "game/shell/game.h"

// The Ending screen's picture, which rises away under the lines.
constexpr int kEndingSlot = PictureSlotOf("kuria.png");
constexpr int32_t kEndingPictureRise = 100;  // px per tick once the first line shows

// Runs inside step 26 of the goal tick; returns only when a Frame protocol call failed.
void RunEnding(Game& game);
// One tick of the Ending loop.
void EndingTick(Game& game);
// The picture's rise: 100 px a tick, held where it stands once another rise would leave the int32 range.
void RaiseEndingPicture(GameState& s);
