// How the window shows that the game is paused: the last frame dimmed to half, and two white bars in its
// middle, as a player's pause sign (kit/window/window_screen.h draws them). Drawn over what is on the
// screen, never into the game's frame, so a trace, a recording and F12's picture are the same paused or
// not. The page says it in a line of its own.
#pragma once

#include <SDL_rect.h>

#include <array>

namespace kit {

// The bars, in the frame's own 640 x 480 pixels.
constexpr std::array<SDL_Rect, 2> kPauseBars = {{{298, 208, 14, 64}, {328, 208, 14, 64}}};

}  // namespace kit
