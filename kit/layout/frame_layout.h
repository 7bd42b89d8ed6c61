// How the 640 x 480 frame fills a desktop window, a whole screen or the page's room for it, of any size:
// plain arithmetic on the drawable size in device pixels, with nothing of SDL in it, so that it is tested
// without a display, and the window and the page lay out their pictures by the same rule.
#pragma once

#include "kit/kit.h"

namespace kit {

enum class ScaleMode {
  kWhole,  // every frame pixel becomes scale x scale output pixels (nearest neighbour)
  kSharp,  // drawn at `scale` (nearest neighbour), then one linear step to the picture's size
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct FrameLayout {
  ScaleMode mode = ScaleMode::kWhole;
  int scale = 1;      // the whole-number scale the frame is first drawn at
  PixelRect picture;  // where the picture lies in the output, centred, in drawable pixels; black around it
  bool operator==(const FrameLayout&) const = default;
};

// The layout for a drawable area of `width` x `height` pixels. The largest whole-number scale that fits,
// unless that would leave more than a quarter of a fullscreen display's height unused (or the area is
// smaller than the frame): then the largest 4:3 picture that fits, made sharp by drawing it at the
// smallest whole-number scale at least that large and stepping down once, linearly.
FrameLayout LayOutFrame(int width, int height, bool fullscreen);

// The scale of a new window: the largest whole number whose client area plus kWindowMargin fits in the
// display's usable area (at least 1).
constexpr int kWindowMargin = 64;
int FittingWindowScale(int usableWidth, int usableHeight);

}  // namespace kit
