// A small RGBA raster for drawing the game's pixel art. Pictures are drawn on a coarse grid of "art
// pixels" and scaled up by a whole factor, so every picture shares one chunky look.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

// Colours are 0xAARRGGBB with straight alpha.
using Colour = uint32_t;
constexpr Colour kClear = 0x00000000;

constexpr uint8_t AlphaOf(Colour c) { return static_cast<uint8_t>(c >> 24); }
constexpr Colour WithAlpha(Colour c, int alpha) {
  return (static_cast<Colour>(alpha & 0xFF) << 24) | (c & 0x00FFFFFF);
}

struct Point {
  int x = 0;
  int y = 0;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Colour fill = kClear);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Colour Get(int x, int y) const { return Inside(x, y) ? pixels_[y * width_ + x] : kClear; }
  void Set(int x, int y, Colour c);
  // Lays `c` over the pixel with its alpha ("over" compositing, integer arithmetic).
  void Blend(int x, int y, Colour c);
  const std::vector<Colour>& pixels() const { return pixels_; }

  void FillRect(int x, int y, int w, int h, Colour c);
  void FillEllipse(int cx, int cy, int rx, int ry, Colour c);  // centre and radii in art pixels
  void BlendEllipse(int cx, int cy, int rx, int ry, Colour c);
  // A line `thickness` art pixels wide (a square brush walked along Bresenham's line).
  void Line(int x0, int y0, int x1, int y1, Colour c, int thickness = 1);
  // Fills a simple polygon (even-odd rule, tested at pixel centres).
  void FillPolygon(const std::vector<Point>& points, Colour c);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

// Every pixel repeated `factor` times in both directions.
Canvas ScaleUp(const Canvas& src, int factor);
// Every `factor`-th pixel: undoes ScaleUp exactly, and thumbnails the large pictures.
Canvas ScaleDown(const Canvas& src, int factor);
// Averages `factor` × `factor` blocks (alpha-weighted), for small icons.
Canvas BoxShrink(const Canvas& src, int factor);
// Lays `src` over `dst` with its top-left corner at (x, y).
void Compose(Canvas& dst, const Canvas& src, int x, int y);
Canvas MirrorX(const Canvas& src);
// Transparent pixels that touch an opaque one (4-neighbourhood) take `c`: the dark rim every figure has.
void Outline(Canvas& canvas, Colour c);
// A soft halo: transparent pixels within `radius` art pixels of the figure get `c` with an alpha that falls
// off with the distance.
void Glow(Canvas& canvas, Colour c, int radius, int innerAlpha);
// Replaces every pixel of colour `from` by `to` (palette swaps).
void Recolour(Canvas& canvas, Colour from, Colour to);

// One of the eight headings, as a unit step: (1, 0) right, (0, -1) up, (1, -1) up-right, ...
struct Heading {
  int dx;
  int dy;
};
// Turns a square drawing that points right so that it points along `heading`, about its centre.
// Diagonals use a fixed-point 1/sqrt(2), so the result is the same on every machine.
Canvas Turn(const Canvas& src, Heading heading);

}  // namespace art
