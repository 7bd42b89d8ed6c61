// The Missile: from clock 1001 it homes in on the player by 2 px steps every second tick, turning its
// picture to its last heading.
#pragma once

#include "game/state/game_state.h"

constexpr int32_t kMissileHomeX = 640;
constexpr int32_t kMissileFirstGameY = 420;  // where it waits in the first game
constexpr int32_t kMissileLaterGameY = 480;  // and, after a game-over reset, in every later game
constexpr int32_t kMissileStep = 2;
constexpr int32_t kMissileAfter = 1000;  // step 18 runs while the clock (after the tick) is above this

// Its pictures, one per heading.
constexpr int kMissileUp = PictureSlotOf("misa1.png");
constexpr int kMissileDown = PictureSlotOf("misa2.png");
constexpr int kMissileLeft = PictureSlotOf("misa3.png");
constexpr int kMissileRight = PictureSlotOf("misa4.png");
constexpr int kMissileUpRight = PictureSlotOf("misa5.png");
constexpr int kMissileUpLeft = PictureSlotOf("misa6.png");
constexpr int kMissileDownRight = PictureSlotOf("misa7.png");
constexpr int kMissileDownLeft = PictureSlotOf("misa8.png");
constexpr int kMissileFirstFrame = kMissileUpLeft;

// Step 17, with announcement 1: a Missile destroyed before the clock reaches 1000 comes back.
void ReviveMissile(GameState& s);
// The eight homing tests, in order, each seeing the position the ones before it left.
void HomeMissile(GameState& s);
// Step 18: above clock 1000, while it exists: home on even clocks unless the Super form is on, then draw.
void StepMissile(GameState& s, const PictureTable& pictures);
