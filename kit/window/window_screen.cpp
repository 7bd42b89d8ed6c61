#include "kit/window/window_screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "kit/warn.h"
#include "kit/window/pause_mark.h"
#include "kit/window/x11_window.h"

namespace kit {
namespace {

// How long a new size must stand before it counts as the player's: window managers resize in many small
// steps while a border is dragged, and leaving fullscreen passes through the screen's size.
constexpr uint64_t kSettleMs = 500;

uint64_t Now() { return SDL_GetPerformanceCounter(); }

bool Elapsed(uint64_t since, uint64_t ms) {
  return Now() - since >= ms * SDL_GetPerformanceFrequency() / 1000;
}

// The windowed size for a new window, in window points.
void ChooseSize(int scale, const PlayerSettings& remembered, int& width, int& height) {
  SDL_Rect usable{0, 0, kFrameWidth + kWindowMargin, kFrameHeight + kWindowMargin};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int fitting = FittingWindowScale(usable.w, usable.h);
  if (scale > 0) {
    if (scale > fitting) {
      WarnOnce("scale", "--scale " + std::to_string(scale) + " is more than this screen can hold; using " +
                            std::to_string(fitting));
    }
    scale = std::min(scale, fitting);
  } else if (remembered.width > 0 && remembered.height > 0) {
    // A size left on a larger screen than this one (or written by hand) is cut down to what this one can
    // show, with the margin a new window has for its frame and title bar, so that none of it lies past the
    // screen's edge.
    width = std::max(kFrameWidth, std::min(remembered.width, usable.w - kWindowMargin));
    height = std::max(kFrameHeight, std::min(remembered.height, usable.h - kWindowMargin));
    return;
  } else {
    scale = fitting;
  }
  width = scale * kFrameWidth;
  height = scale * kFrameHeight;
}

}  // namespace

bool WindowScreen::Open(int scale, const PlayerSettings& remembered, bool fullscreen) {
  ChooseSize(scale, remembered, windowedWidth_, windowedHeight_);
  fullscreen_ = fullscreen;
  // Hidden until its renderer is made: a renderer may make the window anew, and a window shown before
  // that would show and vanish again.
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Yokero", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth_,
                             windowedHeight_, flags);
  if (!window_) {
    WarnOnce("open", std::string("cannot open the window: ") + SDL_GetError());
    return false;
  }
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
  // A display refreshing at 60 Hz paces the frames itself; any other rate (120, 144, or 0 = unknown, as
  // on a virtual display) would make the game run at the wrong speed, so there our own timer paces.
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  vsync_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 59 &&
           mode.refresh_rate <= 61;
  const Uint32 sync = vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | sync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | sync);
  if (!renderer_) {
    WarnOnce("open", std::string("cannot draw in the window: ") + SDL_GetError());
    return false;
  }
  // Making the renderer may make the X window anew, without the size hints given to the old one: the
  // smallest size is set on the window that stays.
  SDL_SetWindowMinimumSize(window_, kFrameWidth, kFrameHeight);
  // A renderer that cannot wait for the retrace (the software one) would run unpaced: our timer paces.
  SDL_RendererInfo info{};
  if (vsync_ && (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC))) {
    vsync_ = false;
  }
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kFrameWidth,
                             kFrameHeight);
  if (!frame_) {
    WarnOnce("open", std::string("cannot draw in the window: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  SDL_ShowWindow(window_);
  if (fullscreen) CoverScreenAlone();
  lastSizeEvent_ = 0;
  lastToggle_ = 0;
  return true;
}

void WindowScreen::Close() {
  overlay_.Close();
  if (sharp_) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  sharpScale_ = 0;
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

bool WindowScreen::Draw(SDL_Surface* frame) {
  if (!renderer_ || SDL_UpdateTexture(frame_, nullptr, frame->pixels, frame->pitch) != 0) return false;
  const std::optional<SDL_Rect> picture = Compose();
  if (picture) overlay_.Render(renderer_, *picture, content_);
  return picture.has_value();
}

// The frame last drawn, at its layout, with black bars around it; the picture's rectangle, or none.
std::optional<SDL_Rect> WindowScreen::Compose() {
  int width = 0;
  int height = 0;
  // Drawable pixels, not window points: on a high-density screen they are more.
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return std::nullopt;
  const FrameLayout layout = LayOutFrame(width, height, fullscreen_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect to{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
  if (layout.mode == ScaleMode::kSharp && DrawSharp(frame_, layout)) return to;
  if (SDL_RenderCopy(renderer_, frame_, nullptr, &to) != 0) return std::nullopt;
  return to;
}

// Window points to drawable pixels (more of them on a high-density screen), then through the layout.
std::optional<std::pair<int, int>> WindowScreen::FramePoint(int x, int y) const {
  int pointsWide = 0;
  int pointsHigh = 0;
  int width = 0;
  int height = 0;
  if (!window_ || !renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
    return std::nullopt;
  SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  if (pointsWide <= 0 || pointsHigh <= 0) return std::nullopt;
  const FrameLayout layout = LayOutFrame(width, height, fullscreen_);
  const PixelRect& picture = layout.picture;
  if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
  const int64_t px = int64_t{x} * width / pointsWide - picture.x;
  const int64_t py = int64_t{y} * height / pointsHigh - picture.y;
  // Rounded down on both sides of the picture's edge, so that a point left of it is never column 0.
  auto down = [](int64_t n, int64_t d) { return static_cast<int>(n >= 0 ? n / d : (n - d + 1) / d); };
  return std::pair{down(px * kFrameWidth, picture.w), down(py * kFrameHeight, picture.h)};
}

void WindowScreen::ShowAgain(bool paused) {
  const std::optional<SDL_Rect> picture = Compose();
  if (!picture) return;
  if (paused) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 128);
    SDL_RenderFillRect(renderer_, &*picture);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    // The help panel, when it shows, says what the bars would.
    for (const SDL_Rect& bar : kPauseBars) {
      if (!content_.help.rows.empty()) break;
      const SDL_Rect scaled{picture->x + bar.x * picture->w / kFrameWidth,
                            picture->y + bar.y * picture->h / kFrameHeight, bar.w * picture->w / kFrameWidth,
                            bar.h * picture->h / kFrameHeight};
      SDL_RenderFillRect(renderer_, &scaled);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  }
  overlay_.Render(renderer_, *picture, content_);
  SDL_RenderPresent(renderer_);
}

// The frame drawn at a whole-number scale into a texture of its own, then that texture stepped down to the
// picture's size in one linear step: edges blur by at most a pixel, and every frame pixel keeps its area.
bool WindowScreen::DrawSharp(SDL_Texture* frame, const FrameLayout& layout) {
  if (sharpScale_ != layout.scale) {
    if (sharp_) SDL_DestroyTexture(sharp_);
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               layout.scale * kFrameWidth, layout.scale * kFrameHeight);
    sharpScale_ = sharp_ ? layout.scale : 0;
    // Without render targets, the frame goes straight to the picture, nearest neighbour: uneven, not blurred.
    if (!sharp_) return false;
    SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
  }
  if (!sharp_ || SDL_SetRenderTarget(renderer_, sharp_) != 0) return false;
  const bool drawn = SDL_RenderCopy(renderer_, frame, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  const SDL_Rect to{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
  return drawn && SDL_RenderCopy(renderer_, sharp_, nullptr, &to) == 0;
}

void WindowScreen::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

void WindowScreen::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  // A maximised window comes back maximised; its windowed size stays the one it is restored to.
  if (fullscreen_) maximisedBefore_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  if (fullscreen_) {
    CoverScreenAlone();
  } else if (maximisedBefore_) {
    SDL_MaximizeWindow(window_);
  } else {
    // A window manager gives the window its size and place back by itself; without one it stays as large
    // as the screen, so it is told again.
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    if (OnX11WithoutWindowManager(window_)) {
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  lastToggle_ = Now();
}

void WindowScreen::CoverScreenAlone() {
  SDL_Rect screen{};
  if (OnX11WithoutWindowManager(window_) &&
      SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
    MoveX11Window(window_, screen);
  }
}

void WindowScreen::Handle(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) lastSizeEvent_ = Now();
}

bool WindowScreen::TakeResize(bool closing) {
  if (!window_ || lastSizeEvent_ == 0 || fullscreen_) return false;
  if (lastToggle_ != 0 && !Elapsed(lastToggle_, kSettleMs)) return false;
  if (!closing && !Elapsed(lastSizeEvent_, kSettleMs)) return false;
  lastSizeEvent_ = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width == windowedWidth_ && height == windowedHeight_) return false;
  // A window manager that ignores the smallest size may still shrink the window: such a size is not kept.
  if (width < kFrameWidth || height < kFrameHeight) return false;
  // A maximised window keeps its own size and gives the remembered one back when it is restored.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) return false;
  windowedWidth_ = width;
  windowedHeight_ = height;
  return true;
}

}  // namespace kit
