#include "kit/layout/frame_layout.h"

#include <algorithm>

namespace kit {
namespace {

PixelRect Centred(int width, int height, int w, int h) { return {(width - w) / 2, (height - h) / 2, w, h}; }

}  // namespace

FrameLayout LayOutFrame(int width, int height, bool fullscreen) {
  if (width <= 0 || height <= 0) return {ScaleMode::kWhole, 1, {}};
  const int whole = std::min(width / kFrameWidth, height / kFrameHeight);
  // A 1366 x 768 laptop at 1 x would show the game in the middle third of its screen.
  const bool wastesScreen = fullscreen && 4 * (height - whole * kFrameHeight) > height;
  if (whole >= 1 && !wastesScreen) {
    return {ScaleMode::kWhole, whole, Centred(width, height, whole * kFrameWidth, whole * kFrameHeight)};
  }
  // The largest 4:3 picture that fits, by whichever side is the tighter.
  int w = width;
  int h = width * kFrameHeight / kFrameWidth;
  if (h > height) {
    h = height;
    w = height * kFrameWidth / kFrameHeight;
  }
  const int prescale =
      std::max({1, (w + kFrameWidth - 1) / kFrameWidth, (h + kFrameHeight - 1) / kFrameHeight});
  return {ScaleMode::kSharp, prescale, Centred(width, height, w, h)};
}

int FittingWindowScale(int usableWidth, int usableHeight) {
  const int scale =
      std::min((usableWidth - kWindowMargin) / kFrameWidth, (usableHeight - kWindowMargin) / kFrameHeight);
  return std::max(1, scale);
}

}  // namespace kit
