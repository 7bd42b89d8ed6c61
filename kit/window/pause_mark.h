// How the window and the page show that the game is paused: the last frame dimmed to half, and two white
// bars in its middle, as a player's pause sign. Drawn over what is on the screen, never into the game's
// frame, so a trace, a recording and F12's picture are the same paused or not.
#pragma once

#include <SDL_rect.h>

#include <array>

namespace kit {

// The bars, in the frame's own 640 x 480 pixels.
constexpr std::array<SDL_Rect, 2> kPauseBars = {{{298, 208, 14, 64}, {328, 208, 14, 64}}};

// Dims `argb` (the frame, 640 x 480, 0x..RRGGBB) to half and draws the bars into it.
void MarkPaused(uint32_t* argb);

}  // namespace kit
