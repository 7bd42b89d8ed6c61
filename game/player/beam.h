// The Beam: K charges for 200 ticks, then fires to the right for 51 ticks, once per game.
#pragma once

#include "game/state/game_state.h"

constexpr int32_t kBeamChargeTicks = 200;
constexpr int32_t kBeamEndTick = 250;  // the Beam ends in the tick its timer passes this

// The charge's seven pictures, one slot after another from the first, and the beam itself.
constexpr int kBeamFirstChargeSlot = PictureSlotOf("kame1.png");
constexpr int kBeamSlot = PictureSlotOf("kame10.png");
static_assert(PictureSlotOf("kame7.png") == kBeamFirstChargeSlot + 6,
              "the charge's pictures follow each other");

// Step 14: while the Beam runs, count its tick, draw its pictures, hit what lies in its region, end it.
void StepBeam(GameState& s, const PictureTable& pictures);
// Step 15a's test: K down, the Beam idle and unused. When true, step 15b does not run in this tick.
bool BeamStartRequested(const GameState& s, const KeySnapshot& keys);
// Step 15a: the Beam starts unless the Super form is on.
void StartBeam(GameState& s);
// A target centre lies in the beam's region: 1 to 639 px right of the player, under 240 px above or below.
bool InBeamRegion(int32_t playerX, int32_t playerY, int32_t targetX, int32_t targetY);
