// The game's window on the desktop and how the frame fills it: a resizable window (never smaller than the
// frame), desktop fullscreen and back, and a renderer that shows the 640 x 480 frame at the layout of
// kit/layout/frame_layout.h, with black bars around it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "kit/layout/frame_layout.h"
#include "kit/settings/settings.h"
#include "kit/window/overlay.h"

namespace kit {

class WindowScreen {
 public:
  WindowScreen() = default;
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;
  ~WindowScreen() { Close(); }

  // Opens the window on the video subsystem that is up. Its windowed size: `scale` x the frame when a
  // scale is asked for (at most what the display holds, with one line on stderr when it was more), else
  // the remembered size when there is one, else the largest whole-number scale that fits the display with
  // a margin. False, after one line on stderr, when it cannot.
  bool Open(int scale, const PlayerSettings& remembered, bool fullscreen);
  void Close();

  // Draws `frame` (640 x 480 ARGB8888) into the window's back buffer, with the overlay's words over it;
  // Present shows it.
  bool Draw(SDL_Surface* frame);
  void Present();
  // Shows the frame last drawn once more, at the window's size now, with the pause shown over it when
  // `paused` (kit/window/pause_mark.h; the help panel in the bars' place when it shows), and the
  // overlay's words over all.
  void ShowAgain(bool paused);
  // The point of the frame's own 640 x 480 pixels under the window's point (x, y), in window points as
  // the mouse's events give them; outside the picture it lies outside the frame. None without a window.
  std::optional<std::pair<int, int>> FramePoint(int x, int y) const;
  // The words over the frame from the next Draw or ShowAgain on (kit/window/overlay.h).
  void SetOverlay(OverlayContent content) { content_ = std::move(content); }

  // True when the display refreshes at about 60 Hz and the renderer waits for it: the present paces.
  bool Vsync() const { return vsync_; }
  bool Fullscreen() const { return fullscreen_; }
  // The size the window has, or gets back, when it is not fullscreen.
  int WindowedWidth() const { return windowedWidth_; }
  int WindowedHeight() const { return windowedHeight_; }

  void ToggleFullscreen();
  // A window event of this window: notes size changes.
  void Handle(const SDL_WindowEvent& event);
  // True once the player has resized the window and it has kept its new size for a moment (`closing`: no
  // need to wait for that moment); WindowedWidth/Height then hold the new size.
  bool TakeResize(bool closing);

 private:
  std::optional<SDL_Rect> Compose();
  bool DrawSharp(SDL_Texture* frame, const FrameLayout& layout);
  // Fullscreen with no window manager to do it: the window is moved over the screen by hand.
  void CoverScreenAlone();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  Overlay overlay_;
  OverlayContent content_;
  SDL_Texture* sharp_ = nullptr;  // the frame at a whole-number scale, stepped down linearly from there
  int sharpScale_ = 0;
  bool vsync_ = false;
  bool fullscreen_ = false;
  int windowedWidth_ = kFrameWidth;
  int windowedHeight_ = kFrameHeight;
  bool maximisedBefore_ = false;  // the window was maximised when it last went to the whole screen
  uint64_t lastSizeEvent_ = 0;    // performance counter; 0: no size change waits to be looked at
  uint64_t lastToggle_ = 0;
};

}  // namespace kit
