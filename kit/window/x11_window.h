// Desktop fullscreen on X11 is a window manager's work: SDL asks for it through _NET_WM_STATE, and with no
// window manager running the window keeps its place and size while SDL takes it to cover the screen. There
// the window is moved over the screen by hand; SDL hears of it as it would from a window manager.
#pragma once

#include <SDL.h>

#include <functional>

namespace kit {

// True when the window is an X11 window and no window manager runs on its display.
bool OnX11WithoutWindowManager(SDL_Window* window);
// Moves and sizes the window's X11 window to `bounds` (root coordinates).
void MoveX11Window(SDL_Window* window, const SDL_Rect& bounds);

// When the X server goes away under the game (it ended, or the session did), Xlib ends the process from
// inside whatever call found out. Its own way runs the process's exit handlers, and closing the window
// there waits forever for a reply that cannot come: the game would spin on. This ends the process at
// once instead, with one line on stderr and exit code 1, as Xlib's own way would have, once `lastWords`
// (when set) has written what must not be lost.
void EndAtOnceWhenTheDisplayGoes(std::function<void()> lastWords);

}  // namespace kit
