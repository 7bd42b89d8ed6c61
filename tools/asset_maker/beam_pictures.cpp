// The Beam: the charge (the player gathering a ball of light), the glow at the beam's mouth, the beam.
#include "tools/asset_maker/art.h"
#include "tools/asset_maker/figures.h"

namespace art {
namespace {

// The ball of light: white core, cyan and blue rings, a soft halo.
void DrawBall(Canvas& c, int cx, int cy, int r) {
  c.BlendEllipse(cx, cy, r + 2, r + 2, WithAlpha(kBeamCyan, 80));
  c.BlendEllipse(cx, cy, r + 1, r + 1, WithAlpha(kBeamCyan, 150));
  c.FillEllipse(cx, cy, r, r, kBeamBlue);
  if (r >= 1) c.FillEllipse(cx, cy, r - 1, r - 1, kBeamCyan);
  const int core = (r + 1) / 2;
  c.FillEllipse(cx, cy, core, core, kBeamCore);
}

// The beam's pictures use a grid of 4-pixel art pixels: 160 × 72, its middle row on the player's line.
constexpr int kBeamScale = 4;
constexpr int kBeamW = 160, kBeamH = 72, kBeamMid = 36;
// A wave of the beam's edge, in art pixels, one cycle over 16 columns.
constexpr int kWave[16] = {0, 1, 1, 2, 2, 2, 1, 1, 0, -1, -1, -2, -2, -2, -1, -1};

}  // namespace

Canvas ChargePicture(int stage) {
  Canvas c = DrawPerson(Facing::kRight, Pose::kCharge, kPlayerOutfit);
  Outline(c, kInk);
  constexpr int kRadius[7] = {0, 1, 2, 3, 4, 5, 6};
  const int r = kRadius[stage];
  DrawBall(c, 24 + (r + 1) / 2, 17, r);
  if (stage == 6) {
    // The full ball sparkles.
    for (const Point p :
         {Point{27, 7}, Point{27, 27}, Point{20, 9}, Point{20, 25}, Point{31, 9}, Point{31, 25}}) {
      c.Set(p.x, p.y, kBeamCore);
      c.Set(p.x - 1, p.y, WithAlpha(kBeamCyan, 200));
      c.Set(p.x + 1, p.y, WithAlpha(kBeamCyan, 200));
      c.Set(p.x, p.y - 1, WithAlpha(kBeamCyan, 200));
      c.Set(p.x, p.y + 1, WithAlpha(kBeamCyan, 200));
    }
  }
  return ScaleUp(c, kFigureScale);
}

Canvas BeamMouthPicture() {
  Canvas c(kBeamW, kBeamH);
  // Rays first, then rings of light over them.
  for (const Point tip :
       {Point{2, 2}, Point{2, 70}, Point{22, 8}, Point{22, 64}, Point{38, 22}, Point{38, 50}, Point{44, 36},
        Point{12, 4}, Point{12, 68}, Point{32, 13}, Point{32, 59}}) {
    c.FillPolygon({{4, kBeamMid - 2}, tip, {4, kBeamMid + 2}}, WithAlpha(kBeamCyan, 150));
  }
  // Rings pressed flat, like a wave leaving the mouth towards the right.
  c.BlendEllipse(0, kBeamMid, 22, 30, WithAlpha(kBeamBlue, 60));
  c.BlendEllipse(0, kBeamMid, 17, 24, WithAlpha(kBeamCyan, 110));
  c.FillEllipse(0, kBeamMid, 12, 18, kBeamBlue);
  c.FillEllipse(0, kBeamMid, 10, 15, kBeamCyan);
  c.FillEllipse(0, kBeamMid, 7, 10, kBeamCore);
  for (const Point p : {Point{30, 30}, Point{26, 46}, Point{40, 40}, Point{16, 12}, Point{14, 58}})
    c.Set(p.x, p.y, kBeamCore);
  return ScaleUp(c, kBeamScale);
}

Canvas BeamPicture() {
  Canvas c(kBeamW, kBeamH);
  for (int x = 2; x < kBeamW; ++x) {
    const int w = kWave[x % 16];
    const int halo = 17 + w, blue = 13 + w, cyan = 9 - w / 2, core = 5;
    for (int y = -halo; y <= halo; ++y) {
      const int d = y < 0 ? -y : y;
      Colour col = d <= core   ? kBeamCore
                   : d <= cyan ? kBeamCyan
                   : d <= blue ? kBeamBlue
                               : WithAlpha(kBeamCyan, 110);
      c.Set(x, kBeamMid + y, col);
    }
  }
  // A rounded mouth and sparks streaming along the edges.
  for (int y = -12; y <= 12; ++y)
    for (int x = 0; x < 2; ++x) c.Set(x, kBeamMid + y, y * y < 100 ? kBeamCyan : kBeamBlue);
  for (int x = 8; x < kBeamW; x += 13) {
    c.Set(x, kBeamMid - 20 - kWave[x % 16], WithAlpha(kBeamCore, 200));
    c.Set(x + 6, kBeamMid + 20 + kWave[(x + 6) % 16], WithAlpha(kBeamCore, 200));
  }
  return ScaleUp(c, kBeamScale);
}

}  // namespace art
