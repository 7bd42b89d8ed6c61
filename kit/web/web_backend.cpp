// The page in a browser, in place of the desktop window, over what every SDL backend shares
// (kit/sdl/sdl_backend.h): the canvas (with the pause shown over it), the browser's animation frames, the
// page's sound once the browser lets it start. One copy per page, no display to look for, and the font comes
// with the page (kit/web/font_file.cpp). The game runs on the page's one thread: every wait below hands the
// browser its turn (the program is built with Asyncify), and the sound is mixed when the page asks.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/backend.h"
#include "kit/sdl/pause_mark.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/warn.h"
#include "kit/web/animation_frame_pacer.h"
#include "kit/web/page.h"

namespace kit {
namespace {

// The page mixes its sound on the same thread as the game, so a larger buffer rides out a busy frame.
constexpr int kAudioFrames = 2048;
// The page has no thread to decode the music ahead: the game's own waits feed the mixer at least this
// often (a voice's ring holds half a second).
constexpr int kFeedMs = 100;

// The JavaScript below is the page's side of the kit; clang-format would take its operators apart.
// clang-format off

// Resolves at the browser's next animation frame with its time stamp in ms, or with -1 when the page is
// or becomes hidden: a hidden page gets no animation frames, and the game must see it go inactive.
EM_ASYNC_JS(double, NextAnimationFrame, (), {
  if (document.hidden) return -1;
  return await new Promise((resolve) => {
    let frame = 0;
    const done = (time) => {
      document.removeEventListener('visibilitychange', hidden);
      resolve(time);
    };
    const hidden = () => {
      cancelAnimationFrame(frame);
      done(-1);
    };
    document.addEventListener('visibilitychange', hidden);
    frame = requestAnimationFrame(done);
  });
});

// The page's sound runs only once the browser lets it (after the first key, by its autoplay rule).
EM_JS(int, PageSoundRunning, (), {
  const sdl = Module['SDL2'];
  return sdl && sdl.audioContext && sdl.audioContext.state === 'running' ? 1 : 0;
});

// Tells the page each presented frame: how many so far, the milliseconds the game worked on it (from its
// animation frame to its present: the tick and the drawing, without the time it waited) and those spent
// showing it on the canvas.
EM_JS(void, TellPagePresented, (double frames, double workMs, double presentMs), {
  if (Module['onFramePresented']) Module['onFramePresented'](frames, workMs, presentMs);
});

// Shows `width` x `height` RGBA pixels on the page's canvas. 0, or -1 when the canvas has no 2D context.
EM_JS(int, PutOnCanvas, (const void* rgba, int width, int height), {
  if (!Module['canvasContext']) Module['canvasContext'] = Module['canvas'].getContext('2d');
  const context = Module['canvasContext'];
  if (!context) return -1;
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  context.putImageData(new ImageData(bytes, width, height), 0, 0);
  return 0;
});

// Puts the frame back on the canvas once SDL has let it go (SDL leaves a canvas of no size behind), so
// that the page shows how the game ended.
EM_JS(void, KeepOnCanvas, (const void* rgba, int width, int height), {
  const canvas = Module['canvas'];
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (context) context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height), 0, 0);
});

// clang-format on

class WebBackend final : public SdlBackend {
 public:
  explicit WebBackend(PageOptions options)
      : SdlBackend(options.epoch >= 0 ? options.epoch : static_cast<int64_t>(std::time(nullptr)),
                   std::nullopt, std::move(options.onLine), false) {}
  ~WebBackend() override { Close(); }

 private:
  bool OpenPlatform(Mixer& mixer) override;
  void ClosePlatform() override;
  bool Show(SDL_Surface* frame) override;
  void PaceFrame() override;
  void RestartPacing() override { pacer_.Restart(); }
  void Delay(int milliseconds) override;
  // Events reach the page only while it has handed the browser its turn.
  void WaitForEvent(int milliseconds) override { Delay(milliseconds); }
  void OnEvent(const SDL_Event& event) override;
  void ShowPaused(bool paused) override;

  bool sdlUp_ = false;
  SDL_Window* window_ = nullptr;
  std::vector<uint32_t> canvas_;  // the frame as the canvas takes it: R, G, B, A bytes
  AnimationFramePacer pacer_;
  bool soundTried_ = false;
  bool pauseShown_ = false;
  double presented_ = 0;
  double workStart_ = 0;  // when the game's work on the next frame began
  double waitedMs_ = 0;   // how much of that it spent waiting (pauses, waiting plays, an inactive page)
};

bool WebBackend::OpenPlatform(Mixer&) {
  // SDL hands the browser its turn in its own waits unless told not to: the waits here do that, once per
  // frame.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // The window is the canvas (its size, and the page's key, focus and visibility events).
  sdlUp_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  window_ = sdlUp_ ? SDL_CreateWindow("Yokero", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kFrameWidth,
                                      kFrameHeight, 0)
                   : nullptr;
  if (!window_) {
    WarnOnce("open", std::string("cannot open the canvas: ") + SDL_GetError());
    return false;
  }
  canvas_.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
  // Space and the letters are game keys here, not typing: the page must not scroll or type with them.
  SDL_StopTextInput();
  soundTried_ = false;
  presented_ = 0;
  pacer_.Restart();
  workStart_ = emscripten_get_now();
  waitedMs_ = 0;
  return true;
}

void WebBackend::ClosePlatform() {
  if (window_) {
    SDL_DestroyWindow(window_);
    if (presented_ > 0) KeepOnCanvas(canvas_.data(), kFrameWidth, kFrameHeight);
  }
  window_ = nullptr;
  if (sdlUp_) SDL_Quit();
  sdlUp_ = false;
}

// The browser lets a page start its sound only after the player has pressed something, so the device
// opens at the first key or button (whether a button counts is the browser's own rule). A page without
// sound plays silently, its clips still lasting their length.
void WebBackend::OnEvent(const SDL_Event& event) {
  if (soundTried_ || (event.type != SDL_KEYDOWN && event.type != SDL_CONTROLLERBUTTONDOWN)) return;
  soundTried_ = true;
  Sound().OpenDevice(kAudioFrames, [] { return PageSoundRunning() != 0; });
}

// Waits for the animation frame that is due for the next tick. The canvas shows what was drawn at the
// browser's next paint, which follows that frame.
void WebBackend::PaceFrame() {
  for (;;) {
    const double now = NextAnimationFrame();
    if (now < 0) {
      // Hidden: the pump sees it and holds the game.
      pacer_.Restart();
      break;
    }
    if (pacer_.Due(now)) break;
  }
  workStart_ = emscripten_get_now();
  waitedMs_ = 0;
}

// Hands the browser its turn for a while; the time is not the game's work.
void WebBackend::Delay(int milliseconds) {
  const double start = emscripten_get_now();
  int slept = 0;
  do {
    Sound().Feed();
    const int piece = std::min(kFeedMs, milliseconds - slept);
    emscripten_sleep(static_cast<unsigned>(std::max(piece, 0)));
    slept += piece;
  } while (slept < milliseconds);
  waitedMs_ += emscripten_get_now() - start;
}

// Shows the 0xAARRGGBB frame on the canvas, which takes R, G, B, A bytes, always opaque. The page puts
// the pixels there itself: SDL's window surface would convert them through its general path and copy
// them once more in JavaScript, several times the cost.
bool ShowOnCanvas(const SDL_Surface* frame, std::vector<uint32_t>& canvas) {
  if (frame->w != kFrameWidth || frame->h != kFrameHeight) return false;
  for (int y = 0; y < kFrameHeight; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                                         static_cast<ptrdiff_t>(y) * frame->pitch);
    uint32_t* to = canvas.data() + static_cast<ptrdiff_t>(y) * kFrameWidth;
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint32_t p = from[x];
      to[x] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  return PutOnCanvas(canvas.data(), kFrameWidth, kFrameHeight) == 0;
}

// The canvas shows the pause over the last frame, and that frame again once the game plays on.
void WebBackend::ShowPaused(bool paused) {
  if (paused == pauseShown_ || presented_ == 0) return;
  pauseShown_ = paused;
  if (!paused) {
    PutOnCanvas(canvas_.data(), kFrameWidth, kFrameHeight);
    return;
  }
  std::vector<uint32_t> marked = canvas_;
  MarkPaused(marked.data());
  PutOnCanvas(marked.data(), kFrameWidth, kFrameHeight);
}

bool WebBackend::Show(SDL_Surface* frame) {
  const double presentStart = emscripten_get_now();
  if (!ShowOnCanvas(frame, canvas_)) return false;
  presented_ += 1;
  TellPagePresented(presented_, presentStart - workStart_ - waitedMs_, emscripten_get_now() - presentStart);
  return true;
}

}  // namespace

std::unique_ptr<Backend> MakeDefaultBackend() { return std::make_unique<WebBackend>(PageOptions{}); }

void UsePage(PageOptions options) { UseBackend(std::make_unique<WebBackend>(std::move(options))); }

}  // namespace kit
