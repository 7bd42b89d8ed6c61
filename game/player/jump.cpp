#include "game/player/jump.h"

#include "kit/kit.h"

void UpdateJump(GameState& s) {
  if (!s.jumping) return;
  // Each update rises one pixel less than the one before, so the arc needs no table.
  const int32_t oldY = s.playerY;
  s.playerY = 2 * s.playerY - s.jumpPrevY + 1;
  s.jumpPrevY = oldY;
  if (s.playerY == s.jumpStartY) s.jumping = 0;
}

void StartJump(GameState& s, const KeySnapshot& keys) {
  if (!KeyDown(keys, kKeySpace) || s.jumping || s.beamActive) return;
  s.jumpStartY = s.playerY;
  s.jumpPrevY = s.playerY;
  s.jumping = 1;
  s.playerY -= kJumpKick;
}
