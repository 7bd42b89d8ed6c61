// The window's own lines over the frame (kit/window/overlay.h), each in Japanese and in English: the
// notices, the pause's words, the corner's mark, the Title screen's hint and the help panel. They are
// drawn in the labels' language (kit/assets/language.h), in the labels' font, never into the game's frame.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "kit/assets/language.h"

namespace kit {

// The lines' places in the frame's own 640 x 480 pixels, which the overlay draws by and the table's test
// checks each line against.
inline constexpr int kOverlayPad = 6;     // between a box's edge and its text
inline constexpr int kNoticeWidth = 600;  // the widest notice's box, centred
inline constexpr int kMarkWidth = 200;    // the corner's mark, top right
inline constexpr int kTitleHintX = 20;    // under the game's instruction line at (20, 240)
inline constexpr int kTitleHintY = 272;
inline constexpr int kHelpLeft = 40;  // the help panel
inline constexpr int kHelpTop = 16;
inline constexpr int kHelpWidth = 560;
inline constexpr int kHelpLabelWidth = 150;  // the left column: what a key does
inline constexpr int kHelpKeysWidth = 180;   // the middle one: its keys; then its pad buttons
inline constexpr int kHelpRowHeight = 17;

// One of the window's lines. `width`: the widest box it must fit in, its padding included; `{}` in a line
// stands for a value filled in as it is shown (a number, a file's name).
struct OverlayLine {
  std::string_view key;
  std::string_view japanese;
  std::string_view english;
  int width;
};

std::span<const OverlayLine> OverlayLines();

// The line named `key` in `language`; the key itself when there is no such line.
std::string_view OverlayText(std::string_view key, Language language);
// The line named `key` in `language`, with its `{}` replaced by `value`.
std::string OverlayText(std::string_view key, Language language, std::string_view value);

}  // namespace kit
