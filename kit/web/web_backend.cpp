// The page in a browser, in place of the desktop window, over what every SDL backend shares
// (kit/sdl/sdl_backend.h): the page's screen, the browser's animation frames, the page's sound once the
// browser lets it start, its touch controls, its sign of a held or paused game, and its music arriving
// while the game runs. One copy per page, no display to look for, and the font comes with the page
// (kit/web/font_file.cpp). The game runs on the page's one thread: every wait below hands the browser its
// turn (the program is built with Asyncify), and the sound is mixed when the page asks.
//
// SDL's window is a canvas of its own that the page keeps out of sight: SDL takes the page's keys, focus
// and visibility from it, and nothing else. The page shows the frames on its screen itself
// (programs/page/site/).
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kit/backend.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/warn.h"
#include "kit/web/animation_frame_pacer.h"
#include "kit/web/page.h"
#include "kit/web/touch_controls.h"

namespace kit {
namespace {

// The page mixes its sound on the same thread as the game, so a larger buffer rides out a busy frame.
constexpr int kAudioFrames = 2048;
// The page has no thread to decode the music ahead: the game's own waits feed the mixer at least this
// often (a voice's ring holds half a second).
constexpr int kFeedMs = 100;
constexpr int kPathBytes = 512;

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

// The page's sound runs only once the browser lets it (after the player's first key or tap, by its
// autoplay rule).
EM_JS(int, PageSoundRunning, (), {
  const sdl = Module['SDL2'];
  return sdl && sdl.audioContext && sdl.audioContext.state === 'running' ? 1 : 0;
});

// Whether the player has pressed a key, tapped or clicked on the page: from then on the browser lets
// the page's sound start.
EM_JS(int, PlayerHasActed, (), {
  return Module['playerActed'] ? 1 : 0;
});

// Hands the page SDL's sound output once it is open, so that the page can route it (its mute).
EM_JS(void, TellPageSoundOpened, (), {
  const sdl = Module['SDL2'];
  if (Module['onSoundOpened'] && sdl && sdl.audio) Module['onSoundOpened'](sdl.audioContext, sdl.audio.scriptProcessorNode);
});

// Tells the page each presented frame: how many so far, the milliseconds the game worked on it (from its
// animation frame to its present: the tick and the drawing, without the time it waited) and those spent
// showing it.
EM_JS(void, TellPagePresented, (double frames, double workMs, double presentMs), {
  if (Module['onFramePresented']) Module['onFramePresented'](frames, workMs, presentMs);
});

// Hands the page `width` x `height` R, G, B, A pixels to show: a view of the program's memory, which the
// page copies onto its screen at once. 0, or -1 when the page cannot show it.
EM_JS(int, ShowOnPage, (const void* rgba, int width, int height), {
  if (!Module['showFrame']) return -1;
  return Module['showFrame'](new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height) ? 0 : -1;
});

// The frame shown last stays on the page's screen after the game has ended, so that the page shows how
// the game ended: the page keeps a copy of it now.
EM_JS(void, KeepLastFrame, (), {
  if (Module['keepFrame']) Module['keepFrame']();
});

// 0: the game plays; 1: held because the page is hidden or has lost the focus; 2: paused by the player (P).
EM_JS(void, TellPageHeld, (int held), {
  if (Module['onHeld']) Module['onHeld'](held);
});

// M has switched the sound off (1) or on again (0).
EM_JS(void, TellPageMuted, (int muted), {
  if (Module['onMuted']) Module['onMuted'](muted !== 0);
});

// The player has taken over the watched recording: the game is the player's from now on.
EM_JS(void, TellPageTookOver, (), {
  if (Module['onTookOver']) Module['onTookOver']();
});

// Whether the frame about to be shown holds the Title screen's instruction line (1) or not (0), so that
// the page shows its own hint under it.
EM_JS(void, TellPageTitleLine, (int shown), {
  if (Module['onTitleLine']) Module['onTitleLine'](shown !== 0);
});

// The buttons the page's touch controls hold now, or pressed since the previous call (see
// touch_controls.h), as bits.
EM_JS(int, ReadTouchButtons, (), {
  return Module['readTouch'] ? Module['readTouch']() | 0 : 0;
});

// The next file the page has put in place since the previous call, as the game names it, into `buffer`:
// its length in bytes, or -1 when none has come.
EM_JS(int, TakeArrivedFile, (char* buffer, int size), {
  const arrived = Module['arrivedFiles'];
  if (!arrived || arrived.length === 0) return -1;
  const path = arrived.shift();
  stringToUTF8(path, buffer, size);
  return lengthBytesUTF8(path);
});

// clang-format on

class WebBackend;

// The page open now, for what the page asks of it between frames (the pause of its list of keys).
WebBackend* gOpenPage = nullptr;

class WebBackend final : public SdlBackend {
 public:
  explicit WebBackend(PageOptions options)
      : SdlBackend(options.epoch, std::move(options.watch), std::move(options.onLine), options.takeOver),
        soundsComing_(std::move(options.soundsComing)) {}
  ~WebBackend() override { Close(); }

  // The page pauses the game as P does (`paused`), or lets it play on.
  void PauseFromPage(bool paused) { Events().SetPaused(paused); }
  // Only when the frame's line comes or goes: the page's hint follows it.
  void NoteTitleLine(bool shown) override {
    if (shown != titleLine_) TellPageTitleLine(shown ? 1 : 0);
    titleLine_ = shown;
  }

  PixelOrder FrameOrder() const override { return PixelOrder::kRgbaBytes; }
  // The page names the files it brings later as the game names them ("音楽/bgm.ogg"), as the headless
  // stage is told them: a path is coming when it is written the same.
  bool SoundFileComing(const char* path) const override {
    return std::find(soundsComing_.begin(), soundsComing_.end(), path) != soundsComing_.end();
  }

 private:
  bool BeforeSdl() override;
  std::string WhatOpens() const override { return "the canvas"; }
  bool OpenPlatform(Mixer& mixer) override;
  void ClosePlatform() override;
  bool Show(SDL_Surface* frame) override;
  void PaceFrame() override;
  void RestartPacing() override { pacer_.Restart(); }
  void Delay(int milliseconds) override;
  // Events reach the page only while it has handed the browser its turn.
  void WaitForEvent(int milliseconds) override { Delay(milliseconds); }
  void OnEvent(const SDL_Event& event) override;
  void AfterPump() override;
  void ShowHold(bool held) override { TellPageHeld(!held ? 0 : Events().Paused() ? 2 : 1); }
  void ShowMuted(bool muted) override { TellPageMuted(muted ? 1 : 0); }
  void ShowTakeOver() override { TellPageTookOver(); }
  // A long seek hands the browser an animation frame now and then, so that the page shows how far it has
  // come (site/watch.js reads kit/watch.h's view each animation frame) and its cancel can be pressed.
  void ShowSeeking() override { NextAnimationFrame(); }
  void OpenSound();

  std::vector<std::string> soundsComing_;
  SDL_Window* window_ = nullptr;
  AnimationFramePacer pacer_;
  bool soundTried_ = false;
  bool titleLine_ = false;  // the page's hint shows
  double presented_ = 0;
  double workStart_ = 0;  // when the game's work on the next frame began
  double waitedMs_ = 0;   // how much of that it spent waiting (pauses, waiting plays, an inactive page)
};

// SDL hands the browser its turn in its own waits unless told not to: the waits here do that, once per
// frame.
bool WebBackend::BeforeSdl() {
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  return true;
}

bool WebBackend::OpenPlatform(Mixer&) {
  // The window is SDL's canvas (the page's key, focus and visibility events).
  window_ = SDL_CreateWindow("Yokero", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kFrameWidth,
                             kFrameHeight, 0);
  if (!window_) {
    WarnOnce("open", "cannot open " + WhatOpens() + ": " + SDL_GetError());
    return false;
  }
  // Space and the letters are game keys here, not typing: the page must not scroll or type with them.
  SDL_StopTextInput();
  soundTried_ = false;
  titleLine_ = false;
  presented_ = 0;
  pacer_.Restart();
  workStart_ = emscripten_get_now();
  waitedMs_ = 0;
  gOpenPage = this;
  return true;
}

void WebBackend::ClosePlatform() {
  if (gOpenPage == this) gOpenPage = nullptr;
  if (window_) {
    if (presented_ > 0) KeepLastFrame();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
}

// The browser lets a page start its sound only after the player has pressed a key, tapped or clicked
// (a tap counts when the finger lifts), so the device opens then, or at a pad's first button (whether
// that counts is the browser's own rule; the page starts a waiting sound at the next tap). A page without
// sound plays silently, its clips still lasting their length.
void WebBackend::OpenSound() {
  if (soundTried_) return;
  soundTried_ = true;
  if (Sound().OpenDevice(kAudioFrames, [] { return PageSoundRunning() != 0; })) TellPageSoundOpened();
}

void WebBackend::OnEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_CONTROLLERBUTTONDOWN) OpenSound();
}

// What the page brought since the previous frame: the player's first tap, its touch controls as one
// more source of the Key snapshot, and the files that have come (the music).
void WebBackend::AfterPump() {
  if (!soundTried_ && PlayerHasActed() != 0) OpenSound();
  Events().SetHeld(KeySource::kTouchControls, TouchCodes(ReadTouchButtons()));
  char path[kPathBytes];
  int length = 0;
  while ((length = TakeArrivedFile(path, kPathBytes)) >= 0) {
    if (length < kPathBytes) SoundFileArrived(path);
  }
}

// Waits for the animation frame that is due for the next tick. The page shows what was drawn at the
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

// The back buffer is in the canvas's own byte order (FrameOrder), so the page copies it as it is.
bool WebBackend::Show(SDL_Surface* frame) {
  if (frame->w != kFrameWidth || frame->h != kFrameHeight || frame->pitch != kFrameWidth * 4) return false;
  const double presentStart = emscripten_get_now();
  if (ShowOnPage(frame->pixels, kFrameWidth, kFrameHeight) != 0) {
    WarnOnce("show", "the page cannot show the frame");
    return false;
  }
  presented_ += 1;
  TellPagePresented(presented_, presentStart - workStart_ - waitedMs_, emscripten_get_now() - presentStart);
  return true;
}

}  // namespace

std::unique_ptr<Backend> MakeDefaultBackend() { return std::make_unique<WebBackend>(PageOptions{}); }

void UsePage(PageOptions options) { UseBackend(std::make_unique<WebBackend>(std::move(options))); }

}  // namespace kit

// The page's list of keys pauses the game while it shows (1), as P does, and lets it play on (0): the same
// pause, held by the game's next pump or read. Nothing happens while no game is open.
extern "C" EMSCRIPTEN_KEEPALIVE void yokero_pause(int paused) {
  if (kit::gOpenPage) kit::gOpenPage->PauseFromPage(paused != 0);
}
