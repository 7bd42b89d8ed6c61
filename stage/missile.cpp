#include "stage/missile.h"

#include "kit/kit.h"
#include "state/field.h"

void ReviveMissile(GameState& s) { s.missileAlive = 1; }

void HomeMissile(GameState& s) {
  const int32_t px = s.playerX;
  const int32_t py = s.playerY;
  int32_t& mx = s.missileX;
  int32_t& my = s.missileY;
  // Each test reads what the tests before it left, so a diagonal and a straight step can add up.
  if (px < mx && py < my) mx -= kMissileStep, my -= kMissileStep, s.missileFrame = kMissileUpLeft;
  if (px < mx && py > my) mx -= kMissileStep, my += kMissileStep, s.missileFrame = kMissileDownLeft;
  if (px > mx && py < my) mx += kMissileStep, my -= kMissileStep, s.missileFrame = kMissileUpRight;
  if (px > mx && py > my) mx += kMissileStep, my += kMissileStep, s.missileFrame = kMissileDownRight;
  if (px < mx && py == my) mx -= kMissileStep, s.missileFrame = kMissileLeft;
  if (px > mx && py == my) mx += kMissileStep, s.missileFrame = kMissileRight;
  if (px == mx && py < my) my -= kMissileStep, s.missileFrame = kMissileUp;
  if (px == mx && py > my) my += kMissileStep, s.missileFrame = kMissileDown;
}

void StepMissile(GameState& s, const PictureTable& pictures) {
  if (s.stageClock <= kMissileAfter || !s.missileAlive) return;
  // It moves only on even clock values, and the Super form holds it still; an active Beam does not.
  if (!s.superActive && s.stageClock % 2 == 0) HomeMissile(s);
  DrawPicture(s.missileX - kFigureHalf, s.missileY - kFigureHalf, pictures[s.missileFrame], 1);
}
