#include "game/stage/missile.h"

#include "game/state/field.h"
#include "kit/kit.h"

namespace {

// Where the player stands as seen from the Missile: -1 left of it (or above), 0 level with it, 1 right
// of it (or below).
struct Bearing {
  int x;
  int y;
};

int Side(int32_t missile, int32_t player) { return (player > missile) - (player < missile); }

struct HomingRow {
  Bearing test;
  int32_t dx;
  int32_t dy;
  int heading;
};
// Each test reads what the rows before it left, so a diagonal and a straight step can add up.
constexpr HomingRow kHoming[] = {
    {{-1, -1}, -kMissileStep, -kMissileStep, kMissileUpLeft},
    {{-1, 1}, -kMissileStep, kMissileStep, kMissileDownLeft},
    {{1, -1}, kMissileStep, -kMissileStep, kMissileUpRight},
    {{1, 1}, kMissileStep, kMissileStep, kMissileDownRight},
    {{-1, 0}, -kMissileStep, 0, kMissileLeft},
    {{1, 0}, kMissileStep, 0, kMissileRight},
    {{0, -1}, 0, -kMissileStep, kMissileUp},
    {{0, 1}, 0, kMissileStep, kMissileDown},
};

}  // namespace

void ReviveMissile(GameState& s) { s.missileAlive = 1; }

void HomeMissile(GameState& s) {
  for (const HomingRow& row : kHoming) {
    if (Side(s.missileX, s.playerX) != row.test.x || Side(s.missileY, s.playerY) != row.test.y) continue;
    s.missileX += row.dx;
    s.missileY += row.dy;
    s.missileFrame = row.heading;
  }
}

void StepMissile(GameState& s, const PictureTable& pictures) {
  if (s.stageClock <= kMissileAfter || !s.missileAlive) return;
  // It moves only on even clock values, and the Super form holds it still; an active Beam does not.
  if (!s.superActive && s.stageClock % 2 == 0) HomeMissile(s);
  DrawPicture(s.missileX - kFigureHalf, s.missileY - kFigureHalf, pictures[s.missileFrame], 1);
}
