// The enemy (the Wanderer, also the Phantom) and the Missile.
#include "tools/asset_maker/art.h"
#include "tools/asset_maker/palette.h"

namespace art {

Canvas EnemyPicture() {
  Canvas c(kFigureGrid, kFigureGrid);
  // Horns, then the body over their roots.
  c.FillPolygon({{7, 13}, {4, 2}, {13, 9}}, kBone);
  c.FillPolygon({{25, 13}, {28, 2}, {19, 9}}, kBone);
  c.FillRect(4, 17, 3, 5, kEnemyPurpleShade);  // claws
  c.FillRect(26, 17, 3, 5, kEnemyPurpleShade);
  c.FillRect(3, 21, 2, 2, kBone);
  c.FillRect(28, 21, 2, 2, kBone);
  c.FillEllipse(16, 18, 11, 10, kEnemyPurple);
  c.FillEllipse(16, 23, 7, 4, kEnemyBelly);
  c.FillRect(9, 27, 4, 2, kEnemyPurpleShade);  // feet
  c.FillRect(20, 27, 4, 2, kEnemyPurpleShade);
  // Slanted, glaring eyes under heavy brows.
  c.FillRect(9, 14, 5, 3, kEyeYellow);
  c.FillRect(19, 14, 5, 3, kEyeYellow);
  c.FillRect(12, 15, 2, 2, kRed);
  c.FillRect(19, 15, 2, 2, kRed);
  c.Line(8, 11, 14, 13, kInk, 2);
  c.Line(24, 11, 18, 13, kInk, 2);
  // A wide mouth full of teeth.
  c.FillRect(10, 20, 13, 4, kRedDark);
  for (int x = 10; x < 23; x += 3) {
    c.FillPolygon({{x, 20}, {x + 3, 20}, {x + 1, 22}}, kWhite);
    c.FillPolygon({{x + 1, 24}, {x + 3, 22}, {x + 4, 24}}, kWhite);
  }
  Outline(c, kInk);
  return ScaleUp(c, kFigureScale);
}

namespace {

// The Missile pointing right, symmetric about the grid's middle line so that it turns about its centre.
Canvas MissilePointingRight() {
  Canvas c(kFigureGrid, kFigureGrid);
  c.FillRect(2, 14, 5, 4, kFlameOrange);
  c.FillRect(4, 15, 3, 2, kFlameYellow);
  c.FillPolygon({{6, 13}, {12, 13}, {8, 8}, {5, 8}}, kRed);
  c.FillPolygon({{6, 19}, {12, 19}, {8, 24}, {5, 24}}, kRed);
  c.FillRect(7, 13, 15, 6, kSteel);
  c.FillRect(7, 13, 15, 1, kWhite);
  c.FillRect(7, 18, 15, 1, kSteelShade);
  c.FillRect(10, 13, 2, 6, kRed);
  c.FillRect(17, 15, 2, 2, kShirtBlueShade);
  c.FillPolygon({{22, 13}, {26, 14}, {28, 16}, {26, 18}, {22, 19}}, kRed);
  return c;
}

}  // namespace

Canvas MissilePicture(Heading heading) {
  Canvas c = Turn(MissilePointingRight(), heading);
  Outline(c, kInk);
  return ScaleUp(c, kFigureScale);
}

}  // namespace art
