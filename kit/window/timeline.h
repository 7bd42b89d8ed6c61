// The timeline the window lays over the bottom of the frame while a recording is watched: the moment and
// the length (m:ss), a bar filled to the moment, the speed when it is not 100 %, and how far a seek has
// come. It is plain arithmetic in the frame's own 640 x 480 pixels, apart from how it is drawn
// (kit/window/overlay.h), so that a click on the bar maps to a frame without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

// The box along the bottom of the frame, and the bar inside it.
inline constexpr int kTimelineLeft = 8;
inline constexpr int kTimelineTop = 448;
inline constexpr int kTimelineWidth = 624;
inline constexpr int kTimelineHeight = 28;
inline constexpr int kTimelineBarLeft = 132;
inline constexpr int kTimelineBarWidth = 432;
inline constexpr int kTimelineBarTop = 458;
inline constexpr int kTimelineBarHeight = 8;

// What the timeline shows, at the grain it is drawn at: it changes when a pixel or a second does.
struct TimelineContent {
  std::string clock;  // "0:42 / 1:27"; empty: no timeline
  std::string speed;  // "×2", "×1/4"; empty at 100 %
  int filled = 0;     // the bar's pixels up to the moment shown
  int sought = -1;    // the pixels up to where a seek goes; -1: no seek under way
  bool operator==(const TimelineContent&) const = default;
};

// `frames` at 60 a second as m:ss (h:mm:ss from an hour on), rounded down.
std::string MinutesSeconds(int64_t frames);
// The timeline for the frame `frame` of a recording of `length` frames at `speedPercent`; `target`, the
// frame a seek under way goes to.
TimelineContent MakeTimeline(int64_t frame, int64_t length, int speedPercent, std::optional<int64_t> target);
// The frame a point of the frame's pixels stands for: on the timeline's box, the frame under it on the
// bar (the bar's ends stand for the first and the last frame, beyond them too); none elsewhere.
// `dragging`: the pointer holds the bar, so any height does.
std::optional<int64_t> TimelineFrameAt(int x, int y, int64_t length, bool dragging);

}  // namespace kit
