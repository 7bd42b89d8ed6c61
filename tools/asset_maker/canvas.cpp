/*
 * Draws shapes into a grid of straight-alpha pixels and derives new pictures from finished ones.
 * Shapes and whole-picture operations alike write through Set, which replaces a pixel, or Blend,
 * which mixes into it; both drop positions outside the grid, and Get reads clear there, so callers
 * can run past an edge. Scaling, mirroring and turning build a new canvas, while Outline, Glow and
 * Recolour change the one they are given. The arithmetic is all in integers, with doubled
 * coordinates where pixel centres matter.
 */
#include "tools/asset_maker/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace art {

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// Replaces the pixel, alpha included: a translucent colour overwrites what was there, and a clear
// one erases it.
void Canvas::Set(int x, int y, Colour c) {
  if (Inside(x, y)) pixels_[y * width_ + x] = c;
}

void Canvas::Blend(int x, int y, Colour c) {
  if (!Inside(x, y)) return;
  const int sa = AlphaOf(c);
  if (sa == 255) {
    pixels_[y * width_ + x] = c;
    return;
  }
  if (sa == 0) return;
  const Colour d = pixels_[y * width_ + x];
  const int da = AlphaOf(d);
  const int keep = da * (255 - sa);  // the share of the old colour, times 255
  // The resulting alpha times 255, kept unrounded as the divisor for the channels. Alpha 128 over
  // an opaque pixel gives 32640 + 32385 = 65025, which is 255 again. It can't be zero, since sa is
  // at least 1 here.
  const int outA255 = sa * 255 + keep;
  Colour out = static_cast<Colour>((outA255 + 127) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int s = (c >> shift) & 0xFF;
    const int o = (d >> shift) & 0xFF;
    const int v = (s * sa * 255 + o * keep + outA255 / 2) / outA255;
    out |= static_cast<Colour>(v) << shift;
  }
  pixels_[y * width_ + x] = out;
}

void Canvas::FillRect(int x, int y, int w, int h, Colour c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

// A radius r spans 2r + 1 pixels, so radius 0 is still one pixel. Radius 1 fills the whole 3 × 3
// square (72 <= 81 at the corner); radius 2 loses its four corners (800 > 625).
static bool InEllipse(int dx, int dy, int rx, int ry) {
  // Pixel centres inside the ellipse, in doubled coordinates so that integer radii stay exact.
  const int64_t a = 2 * rx + 1, b = 2 * ry + 1;
  const int64_t x = 2 * dx, y = 2 * dy;
  return x * x * b * b + y * y * a * a <= a * a * b * b;
}

void Canvas::FillEllipse(int cx, int cy, int rx, int ry, Colour c) {
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i)
      if (InEllipse(i, j, rx, ry)) Set(cx + i, cy + j, c);
}

void Canvas::BlendEllipse(int cx, int cy, int rx, int ry, Colour c) {
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i)
      if (InEllipse(i, j, rx, ry)) Blend(cx + i, cy + j, c);
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour c, int thickness) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // An even brush has no middle pixel and reaches one further right and down: thickness 2 covers 0
  // to 1, thickness 3 covers -1 to 1.
  const int lo = -(thickness - 1) / 2, hi = thickness / 2;
  int err = dx + dy;
  for (;;) {
    for (int j = lo; j <= hi; ++j)
      for (int i = lo; i <= hi; ++i) Set(x0 + i, y0 + j, c);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before either step; when both pass, the line moves diagonally.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// Points are pixel corners, not centres: a square from (0, 0) to (2, 2) fills pixels 0 and 1 each
// way. Overlapping polygons replace each other instead of building up alpha, because the fill uses
// Set.
void Canvas::FillPolygon(const std::vector<Point>& points, Colour c) {
  const size_t n = points.size();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Doubled coordinates: the pixel centre is (2x + 1, 2y + 1).
      const int64_t px = 2 * x + 1, py = 2 * y + 1;
      bool inside = false;
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const int64_t xi = 2 * points[i].x, yi = 2 * points[i].y;
        const int64_t xj = 2 * points[j].x, yj = 2 * points[j].y;
        // Corners have even doubled coordinates and centres odd ones, so no corner lies on the
        // tested row. Level edges are skipped here too, which leaves yj - yi nonzero below.
        if ((yi > py) == (yj > py)) continue;
        // Is the crossing of edge (j, i) with the row to the right of the centre?
        const int64_t lhs = (px - xi) * (yj - yi), rhs = (xj - xi) * (py - yi);
        // Multiplying out the division by yj - yi turns the comparison round when that is
        // negative.
        if ((yj > yi) ? lhs < rhs : lhs > rhs) inside = !inside;
      }
      if (inside) Set(x, y, c);
    }
  }
}

Canvas ScaleUp(const Canvas& src, int factor) {
  Canvas out(src.width() * factor, src.height() * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.Set(x, y, src.Get(x / factor, y / factor));
  return out;
}

Canvas ScaleDown(const Canvas& src, int factor) {
  Canvas out(src.width() / factor, src.height() / factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.Set(x, y, src.Get(x * factor, y * factor));
  return out;
}

// Weighting by alpha keeps clear pixels from darkening the edges: one opaque white pixel among
// three clear ones gives white at alpha 64. Rows and columns left over after the division are
// dropped.
Canvas BoxShrink(const Canvas& src, int factor) {
  Canvas out(src.width() / factor, src.height() / factor);
  const int n = factor * factor;
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      int64_t a = 0, r = 0, g = 0, b = 0;
      for (int j = 0; j < factor; ++j) {
        for (int i = 0; i < factor; ++i) {
          const Colour c = src.Get(x * factor + i, y * factor + j);
          const int ca = AlphaOf(c);
          a += ca;
          r += ca * ((c >> 16) & 0xFF);
          g += ca * ((c >> 8) & 0xFF);
          b += ca * (c & 0xFF);
        }
      }
      // A wholly clear block stays clear, and the divisions by a below need it nonzero.
      if (a == 0) continue;
      const Colour outA = static_cast<Colour>((a + n / 2) / n);
      out.Set(x, y,
              (outA << 24) | static_cast<Colour>((r + a / 2) / a) << 16 |
                  static_cast<Colour>((g + a / 2) / a) << 8 | static_cast<Colour>((b + a / 2) / a));
    }
  }
  return out;
}

void Compose(Canvas& dst, const Canvas& src, int x, int y) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) dst.Blend(x + i, y + j, src.Get(i, j));
}

Canvas MirrorX(const Canvas& src) {
  Canvas out(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) out.Set(src.width() - 1 - x, y, src.Get(x, y));
  return out;
}

void Outline(Canvas& canvas, Colour c) {
  // Neighbours are read from a copy, so that fresh rim pixels don't grow a rim of their own.
  const Canvas before = canvas;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (AlphaOf(before.Get(x, y)) != 0) continue;
      if (AlphaOf(before.Get(x - 1, y)) == 255 || AlphaOf(before.Get(x + 1, y)) == 255 ||
          AlphaOf(before.Get(x, y - 1)) == 255 || AlphaOf(before.Get(x, y + 1)) == 255)
        canvas.Set(x, y, c);
    }
  }
}

void Glow(Canvas& canvas, Colour c, int radius, int innerAlpha) {
  const Canvas before = canvas;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (AlphaOf(before.Get(x, y)) != 0) continue;
      int best = radius + 1;  // Chebyshev distance to the nearest opaque pixel
      for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
          if (AlphaOf(before.Get(x + i, y + j)) == 255)
            best = std::min(best, std::max(std::abs(i), std::abs(j)));
      // With radius 4 and innerAlpha 200, the alpha falls from 200 beside the figure to 50 at
      // distance 4. Radius 0 never reaches the division, as best stays 1.
      if (best <= radius) canvas.Set(x, y, WithAlpha(c, innerAlpha * (radius + 1 - best) / radius));
    }
  }
}

void Recolour(Canvas& canvas, Colour from, Colour to) {
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.Get(x, y) == from) canvas.Set(x, y, to);
}

Canvas Turn(const Canvas& src, Heading heading) {
  // 46341 / 65536 is 1/sqrt(2) to five places.
  const bool diagonal = heading.dx != 0 && heading.dy != 0;
  const int64_t unit = diagonal ? 46341 : 65536;
  const int64_t c = heading.dx * unit, s = heading.dy * unit;
  const int w = src.width(), h = src.height();
  Canvas out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Offsets from the centre in half pixels; the source point is the output point turned back.
      const int64_t dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
      // Offsets are doubled and the factors scaled by 65536, hence the shift by 17. Heading up on
      // a 32-pixel canvas, the top row has dy = -31 and reads source column 63 >> 1 = 31, the
      // drawing's right edge. The shift rounds down, so a point just left of the source becomes -1
      // and reads clear, where a division would round it to column 0.
      const int64_t sx = c * dx + s * dy + int64_t{w} * 65536;
      const int64_t sy = -s * dx + c * dy + int64_t{h} * 65536;
      out.Set(x, y, src.Get(static_cast<int>(sx >> 17), static_cast<int>(sy >> 17)));
    }
  }
  return out;
}

}  // namespace art
