// The Rescue gate: from clock 5001 a wall stands in the lower right, is broken open with bangs, and from
// 5201 the open gate makes the lower-right corner the goal.
#pragma once

#include <array>

#include "game/state/game_state.h"

constexpr int32_t kGateLeft = 444;
constexpr int32_t kGateTop = 284;
constexpr int32_t kGoalOpenAfter = 5200;
constexpr int32_t kGoalAfterX = 550;
constexpr int32_t kGoalAfterY = 420;

constexpr int kWallSlot = PictureSlotOf("hei.png");
constexpr int kFirstBangSlot = PictureSlotOf("don.png");
constexpr int kSecondBangSlot = PictureSlotOf("don2.png");
constexpr int kGateCrackSlot = PictureSlotOf("paka1.png");
constexpr int kGateOpeningSlot = PictureSlotOf("paka2.png");
constexpr int kGateOpenSlot = PictureSlotOf("paka3.png");

// The gate pictures of one clock value, bottom to top; unused entries are -1.
std::array<int, 2> GatePictures(int32_t clock);
// Step 25: draw them at the gate's place, over everything else of the tick.
void DrawRescueGate(const GameState& s, const PictureTable& pictures);
// Step 26's test: the gate is open and the player's centre is in the lower-right corner.
bool GoalReached(const GameState& s);
