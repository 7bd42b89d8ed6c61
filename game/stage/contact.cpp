/*
 * Compares squared distances, so no root is needed, once the shielding flags allow a contact.
 */
#include "game/stage/contact.h"

bool Touches(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Widened before subtracting, so the difference cannot overflow int32.
  const int64_t dx = int64_t{x1} - x2;
  const int64_t dy = int64_t{y1} - y2;
  // Offsets 33 and 34 give 2245 and touch; 34 and 34 give 2312 and do not.
  return dx * dx + dy * dy < kContactDistanceSquared;
}

bool WandererTouchesPlayer(const GameState& s) {
  return !s.superActive && !s.beamActive && Touches(s.playerX, s.playerY, s.wandererX, s.wandererY);
}

bool MissileTouchesPlayer(const GameState& s) {
  return !s.superActive && s.missileAlive && !s.beamActive &&
         Touches(s.playerX, s.playerY, s.missileX, s.missileY);
}
