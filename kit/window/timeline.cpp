/*
 * Turns frame counts into the timeline's text and bar pixels, and a point back into a frame. All
 * of it is integer arithmetic that rounds down and keeps no state.
 */
#include "kit/window/timeline.h"

#include <algorithm>

namespace kit {
namespace {

constexpr int64_t kFramesPerSecond = 60;

int BarPixels(int64_t frame, int64_t length) {
  if (length <= 1) return kTimelineBarWidth;
  // Dividing by the last frame's index lets the last frame fill the bar: frame 2700 of 5401 gives
  // 2700 * 432 / 5400 = 216, half of it.
  const int64_t last = length - 1;
  return static_cast<int>(std::clamp<int64_t>(frame, 0, last) * kTimelineBarWidth / last);
}

std::string TwoDigits(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string MinutesSeconds(int64_t frames) {
  const int64_t seconds = std::max<int64_t>(frames, 0) / kFramesPerSecond;
  if (seconds >= 3600) {
    return std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
  }
  return std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

TimelineContent MakeTimeline(int64_t frame, int64_t length, int speedPercent, std::optional<int64_t> target) {
  TimelineContent content;
  content.clock = MinutesSeconds(frame) + " / " + MinutesSeconds(length);
  if (speedPercent > 100) content.speed = "\u00D7" + std::to_string(speedPercent / 100);
  if (speedPercent < 100 && speedPercent > 0) content.speed = "\u00D71/" + std::to_string(100 / speedPercent);
  content.filled = BarPixels(frame, length);
  if (target) content.sought = BarPixels(*target, length);
  return content;
}

std::optional<int64_t> TimelineFrameAt(int x, int y, int64_t length, bool dragging) {
  if (length <= 0) return std::nullopt;
  const bool onBox = x >= kTimelineLeft && x < kTimelineLeft + kTimelineWidth && y >= kTimelineTop &&
                     y < kTimelineTop + kTimelineHeight;
  if (!onBox && !dragging) return std::nullopt;
  const int64_t along = std::clamp(x - kTimelineBarLeft, 0, kTimelineBarWidth - 1);
  // The bar's 432 pixels are numbered 0 to 431, so the last one gives the last frame: at x = 563 a
  // length of 5400 gives 431 * 5399 / 431 = 5399.
  return along * (length - 1) / (kTimelineBarWidth - 1);
}

}  // namespace kit
