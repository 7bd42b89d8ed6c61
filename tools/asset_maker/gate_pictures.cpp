// The Rescue gate in the lower-right corner: the wall, two bangs, and the wall breaking open in three stages.
#include <string>

#include "tools/asset_maker/art.h"
#include "tools/asset_maker/palette.h"

namespace art {
namespace {

constexpr int kGateScale = 4;
constexpr int kGateGrid = 49;  // 196 / 4
// Column 2 is left for the coping's overhang. To the right and at the bottom the wall runs to the
// edge of the grid.
constexpr int kWallLeft = 3, kWallTop = 5;

// Sixteen directions (every 22.5 degrees), as integer vectors of length 100.
constexpr Point kCompass[16] = {{100, 0},  {92, 38},  {71, 71},  {38, 92},   {0, 100},   {-38, 92},
                                {-71, 71}, {-92, 38}, {-100, 0}, {-92, -38}, {-71, -71}, {-38, -92},
                                {0, -100}, {38, -92}, {71, -71}, {92, -38}};

void DrawWall(Canvas& c) {
  c.FillRect(kWallLeft, kWallTop, kGateGrid - kWallLeft, kGateGrid - kWallTop, kMortar);
  for (int row = 0; kWallTop + 3 + row * 4 < kGateGrid; ++row) {
    const int y = kWallTop + 3 + row * 4;
    // Odd rows start 4 columns further left, at x = -1, to stagger the joints. Their first brick
    // is cut at the wall's edge: left is 3 and the width -1 + 7 - 3 = 3. Full bricks take 7 of 8
    // columns and 3 of 4 rows, and the mortar shows in the gaps.
    for (int x = kWallLeft - (row % 2) * 4; x < kGateGrid; x += 8) {
      const int left = x < kWallLeft ? kWallLeft : x;
      c.FillRect(left, y, x + 7 - left, 3, kBrick);
      c.FillRect(left, y + 2, x + 7 - left, 1, kBrickShade);
    }
  }
  c.FillRect(kWallLeft - 1, kWallTop, kGateGrid - kWallLeft + 1, 3, kStone);  // the coping on top
  c.FillRect(kWallLeft - 1, kWallTop + 2, kGateGrid - kWallLeft + 1, 1, kSteelShade);
}

// A star of `points` spikes around (cx, cy); `turn` rotates it by a sixteenth of a circle.
void DrawStar(Canvas& c, int cx, int cy, int outer, int inner, int turn, Colour col) {
  // Sixteen corners alternate between the two radii, which always gives eight spikes. With outer
  // 21, the direction (71, 71) gives an offset of 71 * 21 / 100 = 14 both ways. The multiplication
  // must come before the division, or integer arithmetic would turn 71 / 100 into 0.
  std::vector<Point> star;
  for (int k = 0; k < 16; ++k) {
    const Point d = kCompass[(k + turn) % 16];
    const int r = k % 2 == 0 ? outer : inner;
    star.push_back({cx + d.x * r / 100, cy + d.y * r / 100});
  }
  c.FillPolygon(star, col);
}

// Paints from the largest layer to the smallest, so each leaves a border of the one below. Size 21
// gives outer radii of 21, 15 and 10 and a white core of radius 3.
void DrawBurst(Canvas& c, int cx, int cy, int size, int turn) {
  DrawStar(c, cx, cy, size, size * 9 / 20, turn, kRed);
  DrawStar(c, cx, cy, size * 3 / 4, size * 7 / 20, turn, kFlameOrange);
  DrawStar(c, cx, cy, size / 2, size / 4, turn, kFlameYellow);
  c.FillEllipse(cx, cy, size / 6, size / 6, kWhite);
}

void DrawCracks(Canvas& c, int cx, int cy, int reach) {
  // Each point is an offset from the centre, not from the point before it, in tenths of `reach`.
  // With reach 13, (-9, -12) becomes (-11, -15), so around (26, 30) that crack ends at (15, 15).
  const Point arms[6][3] = {{{-3, -4}, {-5, -9}, {-9, -12}}, {{4, -3}, {7, -8}, {12, -10}},
                            {{5, 2}, {10, 3}, {14, 7}},      {{-4, 3}, {-9, 4}, {-13, 8}},
                            {{1, 5}, {-1, 9}, {2, 13}},      {{-1, -5}, {1, -10}, {-1, -14}}};
  for (const auto& arm : arms) {
    Point from{cx, cy};
    for (const Point& step : arm) {
      const Point to{cx + step.x * reach / 10, cy + step.y * reach / 10};
      c.Line(from.x, from.y, to.x, to.y, kInk);
      from = to;
    }
  }
}

void DrawSmoke(Canvas& c, int cx, int cy) {
  c.BlendEllipse(cx, cy, 4, 3, WithAlpha(kSmoke, 170));
  c.BlendEllipse(cx + 3, cy - 2, 3, 3, WithAlpha(kSmoke, 150));
  c.BlendEllipse(cx - 3, cy - 1, 2, 2, WithAlpha(kWhite, 140));
}

// The world outside, seen through the broken wall: sky, sun and grass.
Colour Outside(int x, int y) {
  if (y >= 40) return (x + y) % 5 == 0 ? kGrassShade : kGrass;
  // The sun is a disc of radius 3 around (40, 16). Of the holes cut below, just the one of paka3
  // reaches it.
  if ((x - 40) * (x - 40) + (y - 16) * (y - 16) <= 9) return kFlameYellow;
  return y < 24 ? kSky : kSkyLight;
}

// The small friend in the opening, waving with one arm up.
void DrawFriend(Canvas& c, int x, int y) {
  // `x` is the middle column of the body and `y` lies two rows above the centre of the head. The
  // colours match kFriendOutfit but are named here directly, so a change to that outfit does not
  // carry over.
  c.FillRect(x - 2, y + 5, 5, 5, kShirtGreen);
  c.FillRect(x + 1, y + 5, 2, 5, kShirtGreenShade);
  c.FillRect(x - 2, y + 10, 2, 4, kPantsNavy);
  c.FillRect(x + 1, y + 10, 2, 4, kPantsNavy);
  c.Line(x + 3, y + 6, x + 5, y + 2, kShirtGreen);
  c.Set(x + 5, y + 1, kSkin);
  c.Line(x - 3, y + 6, x - 4, y + 9, kShirtGreen);
  c.FillEllipse(x, y + 2, 3, 3, kSkin);
  c.FillRect(x - 3, y - 1, 7, 2, kHairPink);
  c.Set(x - 3, y + 1, kHairPink);
  c.Set(x + 3, y + 1, kHairPink);
  c.Set(x - 1, y + 2, kInk);
  c.Set(x + 1, y + 2, kInk);
}

// Breaks a hole of the given outline into the wall, with a dark rim of broken brick.
void BreakHole(Canvas& c, const std::vector<Point>& outline, bool friendInside) {
  Canvas mask(kGateGrid, kGateGrid);
  mask.FillPolygon(outline, kWhite);
  Canvas hole(kGateGrid, kGateGrid);
  for (int y = 0; y < kGateGrid; ++y)
    for (int x = 0; x < kGateGrid; ++x)
      if (mask.Get(x, y) != kClear) hole.Set(x, y, Outside(x, y));
  // The friend is drawn without regard to the hole's shape; the next loop then clears whatever
  // falls outside the mask.
  if (friendInside) DrawFriend(hole, 28, 27);
  for (int y = 0; y < kGateGrid; ++y)
    for (int x = 0; x < kGateGrid; ++x)
      if (mask.Get(x, y) == kClear) hole.Set(x, y, kClear);
  // This writes the rim into the mask itself, so it must follow the loops that read the hole's
  // shape from it. kBrickShade serves as a marker for the loop below; the wall receives kInk in
  // those places.
  Outline(mask, kBrickShade);
  for (int y = 0; y < kGateGrid; ++y)
    for (int x = 0; x < kGateGrid; ++x)
      if (mask.Get(x, y) == kBrickShade) c.Set(x, y, kInk);
  Compose(c, hole, 0, 0);
}

}  // namespace

Canvas GatePicture(const std::string& stage) { return ScaleUp(GateArt(stage, true), kGateScale); }

// An unknown stage name, like "hei", gives the unbroken wall. `friendInside` matters for paka2 and
// paka3 alone, as the hole of paka1 is too small for the figure.
Canvas GateArt(const std::string& stage, bool friendInside) {
  Canvas c(kGateGrid, kGateGrid);
  DrawWall(c);
  if (stage == "don") {
    DrawBurst(c, 26, 26, 21, 0);
    c.FillRect(6, 8, 3, 2, kBrick);
    c.FillRect(42, 12, 3, 2, kBrick);
    c.FillRect(8, 40, 2, 2, kBrickShade);
  } else if (stage == "don2") {
    DrawCracks(c, 26, 30, 13);
    DrawSmoke(c, 14, 20);
    DrawSmoke(c, 37, 38);
    DrawBurst(c, 30, 26, 14, 1);
  } else if (stage == "paka1") {
    // Cracks come before the hole, which covers their inner parts and leaves the ends showing.
    // Their reach grows from 13 in don2 to 15 here and 17 in paka2.
    DrawCracks(c, 26, 30, 15);
    BreakHole(c, {{22, 26}, {26, 23}, {31, 25}, {32, 31}, {28, 35}, {22, 33}}, false);
    DrawSmoke(c, 18, 38);
  } else if (stage == "paka2") {
    DrawCracks(c, 26, 30, 17);
    BreakHole(c, {{16, 28}, {19, 20}, {26, 17}, {34, 20}, {38, 27}, {37, 38}, {29, 41}, {18, 39}},
              friendInside);
    c.FillRect(10, 42, 4, 2, kBrick);  // bricks falling out
    c.FillRect(40, 44, 3, 2, kBrick);
    c.FillRect(13, 12, 3, 2, kBrick);
    DrawSmoke(c, 40, 40);
  } else if (stage == "paka3") {
    // The outline ends at row 49, one past the last row, so the opening has no sill.
    BreakHole(c,
              {{10, 49},
               {10, 26},
               {13, 20},
               {12, 16},
               {18, 13},
               {23, 10},
               {29, 12},
               {35, 10},
               {40, 15},
               {43, 19},
               {45, 26},
               {44, 34},
               {46, 40},
               {46, 49}},
              friendInside);
    // Rubble on the ground of the way out.
    c.FillRect(8, 45, 5, 3, kBrick);
    c.FillRect(14, 46, 4, 3, kBrickShade);
    c.FillRect(38, 45, 5, 3, kBrick);
    c.FillRect(44, 47, 3, 2, kBrickShade);
  }
  Outline(c, kInk);
  return c;
}

}  // namespace art
