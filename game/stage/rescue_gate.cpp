#include "game/stage/rescue_gate.h"

#include <cstddef>

#include "game/state/counters.h"
#include "kit/kit.h"

namespace {

struct GateWindow {
  int32_t first;
  int32_t last;
  int slot;
};
// Tested in this order every tick; the crack shows over the second bang, so the gate opens in three
// stages: cracked over the second bang, opening over the first, then open.
constexpr GateWindow kGateWindows[] = {
    {5001, 5099, kWallSlot},        {5126, 5149, kFirstBangSlot},    {5151, 5174, kSecondBangSlot},
    {5176, 5199, kFirstBangSlot},   {5201, 5224, kSecondBangSlot},   {5151, 5174, kGateCrackSlot},
    {5176, 5199, kGateOpeningSlot}, {5201, kForever, kGateOpenSlot},
};

}  // namespace

std::array<int, 2> GatePictures(int32_t clock) {
  std::array<int, 2> slots = {-1, -1};
  std::size_t n = 0;
  for (const GateWindow& w : kGateWindows) {
    if (clock >= w.first && clock <= w.last && n < slots.size()) slots[n++] = w.slot;
  }
  return slots;
}

void DrawRescueGate(const GameState& s, const PictureTable& pictures) {
  for (int slot : GatePictures(s.stageClock)) {
    if (slot >= 0) DrawPicture(kGateLeft, kGateTop, pictures[slot], 1);
  }
}

bool GoalReached(const GameState& s) {
  return s.stageClock > kGoalOpenAfter && s.playerX > kGoalAfterX && s.playerY > kGoalAfterY;
}
