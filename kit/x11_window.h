// Desktop fullscreen on X11 is a window manager's work: SDL asks for it through _NET_WM_STATE, and with no
// window manager running the window keeps its place and size while SDL takes it to cover the screen. There
// the window is moved over the screen by hand; SDL hears of it as it would from a window manager.
#pragma once

#include <SDL.h>

namespace kit {

// True when the window is an X11 window and no window manager runs on its display.
bool OnX11WithoutWindowManager(SDL_Window* window);
// Moves and sizes the window's X11 window to `bounds` (root coordinates).
void MoveX11Window(SDL_Window* window, const SDL_Rect& bounds);

}  // namespace kit
