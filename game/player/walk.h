// Walking: the arrow keys move the player 4 px per axis a tick and drive a twelve-picture walk cycle.
#pragma once

#include "game/state/game_state.h"

constexpr int32_t kPlayerHomeX = 100;
constexpr int32_t kPlayerHomeY = 100;
constexpr int32_t kWalkStep = 4;

// Picture slots: the normal figure is the slot of its walk cycle's first picture plus playerFrame (0 to
// 11); that first picture also stands on the Title screen.
constexpr int kNormalFigureFirstSlot = PictureSlotOf("chara1.png");
static_assert(PictureSlotOf("chara1l.png") == kNormalFigureFirstSlot + 11,
              "the walk cycle's pictures follow each other");
constexpr int kTitleFigureSlot = kNormalFigureFirstSlot;

// Step 4: move, step the walk counters and pick the walk picture (skipped while the Beam runs).
void MovePlayer(GameState& s, const KeySnapshot& keys);
// Step 6: a counter whose keys are both up goes back to 0 (also while the Beam runs).
void ReleaseWalkCounters(GameState& s, const KeySnapshot& keys);
// Step 8, the player's part: pull the centre back inside the field; the top is waived during a jump.
void ClampPlayer(GameState& s);
// Step 15b, the drawing: the normal figure when neither the Super form nor the Beam stands in for it.
void DrawNormalPlayer(const GameState& s, const PictureTable& pictures);
