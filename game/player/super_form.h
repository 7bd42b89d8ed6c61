// The Super form: S makes the player untouchable for 500 ticks, once per game, with its own pictures.
#pragma once

#include "game/state/game_state.h"

constexpr int32_t kSuperFormTicks = 500;
// The Super form figure is the slot of its walk cycle's first picture plus playerFrame (0 to 11).
constexpr int kSuperFigureFirstSlot = PictureSlotOf("schara1.png");
static_assert(PictureSlotOf("schara1l.png") == kSuperFigureFirstSlot + 11,
              "the walk cycle's pictures follow each other");

// Step 5: the Super form figure, drawn where the arrow keys just moved it, before the bounds pull it back.
void DrawSuperForm(const GameState& s, const PictureTable& pictures);
// Step 12: count the form's ticks; it ends once the count passes 500.
void TickSuperForm(GameState& s);
// Step 13: S starts the form if it is unused in this game and the Beam is not running.
void StartSuperForm(GameState& s, const KeySnapshot& keys);
