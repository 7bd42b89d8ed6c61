// The Wanderer: the first enemy, moving by time-seeded rolls in a small first phase and, from clock 2301,
// a wilder second phase.
#pragma once

#include "game/state/field.h"
#include "game/state/game_state.h"

constexpr int32_t kWandererHomeX = 500;
constexpr int32_t kWandererHomeY = 360;
// The Wanderer's picture, also the Phantom's and the Title screen's enemy's.
constexpr int kWandererSlot = PictureSlotOf("chara2.png");

constexpr int32_t kFirstPhaseBefore = 2800;  // step 9 runs while the clock (before the tick) is below this
constexpr int32_t kSecondPhaseAfter = 2300;  // step 21 runs while the clock (after the tick) is above this

extern const FigureStep kWandererFirstPhase[9];
extern const FigureStep kWandererSecondPhase[15];

// Step 2 (and the Title screen): drawn where it stands.
void DrawWanderer(const GameState& s, const PictureTable& pictures);
// Step 8, the Wanderer's part.
void ClampWanderer(GameState& s);
// Step 9: one first-phase step while stageClock < 2800.
void StepWandererFirstPhase(GameState& s);
// Step 21: one second-phase step while stageClock > 2300.
void StepWandererSecondPhase(GameState& s);
