#include "game/player/walk.h"

#include <cstdlib>

#include "game/state/counters.h"
#include "game/state/field.h"
#include "kit/kit.h"

namespace {

// The twelve walk pictures come in rows of three phases: right, up, down, left.
constexpr int32_t kRightRow = 0;
constexpr int32_t kUpRow = 3;
constexpr int32_t kDownRow = 6;
constexpr int32_t kLeftRow = 9;
constexpr int32_t kTicksPerPhase = 10;
constexpr int32_t kPhaseCount = 3;

// 1 to 9 ticks of walking give phase 0, then each phase lasts 10 ticks: 1, 2, 0, 1, 2, ...
int32_t WalkPhase(int32_t count) {
  return (std::abs(count) % (kTicksPerPhase * kPhaseCount)) / kTicksPerPhase;
}

}  // namespace

void MovePlayer(GameState& s, const KeySnapshot& keys) {
  if (s.beamActive) return;
  const bool left = KeyDown(keys, kKeyLeft);
  const bool right = KeyDown(keys, kKeyRight);
  const bool up = KeyDown(keys, kKeyUp);
  const bool down = KeyDown(keys, kKeyDown);

  if (left) s.playerX -= kWalkStep;
  if (right) s.playerX += kWalkStep;
  if (up && !s.jumping) s.playerY -= kWalkStep;
  if (down && !s.jumping) s.playerY += kWalkStep;

  // A reversal restarts the count; the vertical counter steps even in the air.
  if (left) s.walkCountX = CountedDown(s.walkCountX > 0 ? 0 : s.walkCountX);
  if (right) s.walkCountX = CountedUp(s.walkCountX < 0 ? 0 : s.walkCountX);
  if (up) s.walkCountY = CountedDown(s.walkCountY > 0 ? 0 : s.walkCountY);
  if (down) s.walkCountY = CountedUp(s.walkCountY < 0 ? 0 : s.walkCountY);

  // The vertical direction wins; with both counters at 0 the figure keeps its last picture.
  if (s.walkCountX < 0) s.playerFrame = kLeftRow + WalkPhase(s.walkCountX);
  if (s.walkCountX > 0) s.playerFrame = kRightRow + WalkPhase(s.walkCountX);
  if (s.walkCountY > 0) s.playerFrame = kDownRow + WalkPhase(s.walkCountY);
  if (s.walkCountY < 0) s.playerFrame = kUpRow + WalkPhase(s.walkCountY);
}

void ReleaseWalkCounters(GameState& s, const KeySnapshot& keys) {
  if (!KeyDown(keys, kKeyLeft) && !KeyDown(keys, kKeyRight)) s.walkCountX = 0;
  if (!KeyDown(keys, kKeyUp) && !KeyDown(keys, kKeyDown)) s.walkCountY = 0;
}

void ClampPlayer(GameState& s) {
  s.playerX = ClampedX(s.playerX);
  if (s.playerY > kFieldBottom) {
    s.playerY = kFieldBottom;
  } else if (s.playerY < kFieldTop && !s.jumping) {
    s.playerY = kFieldTop;
  }
}

void DrawNormalPlayer(const GameState& s, const PictureTable& pictures) {
  if (s.superActive || s.beamActive) return;
  DrawPicture(s.playerX - kFigureHalf, s.playerY - kFigureHalf,
              pictures[kNormalFigureFirstSlot + s.playerFrame], 1);
}
