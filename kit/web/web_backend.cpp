// The page in a browser, in place of the desktop window: the canvas, the browser's animation frames, the
// page's keyboard and sound, its visibility. One copy per page, no display to look for, and
// the font comes with the page. The game runs on the page's one thread: every wait below hands the
// browser its turn (the program is built with Asyncify), and the sound is mixed when the page asks.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/clock/animation_frame_pacer.h"
#include "kit/input/gamepads.h"
#include "kit/input/key_latch.h"
#include "kit/input/key_table.h"
#include "kit/sdl/audio_device.h"
#include "kit/sound/mixer.h"
#include "kit/warn.h"

namespace kit {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The page mixes its sound on the same thread as the game, so a larger buffer rides out a busy frame.
constexpr int kAudioFrames = 2048;
// How often a waiting play looks at its voice, and a hidden page at its visibility.
constexpr int kVoicePollMs = 5;
constexpr int kInactivePollMs = 50;
// The page has no thread to decode the music ahead: the game's own waits refill the mixer at least this
// often (a voice's ring holds half a second).
constexpr unsigned kRefillMs = 100;
// KitEnd lets the fade-out reach the page's sound before closing it: two buffers, but never longer.
constexpr double kFadeOutWaitMs = 200;
// Where the page's preloaded files put the font.
constexpr const char* kFontFile = "/font/ipag.ttf";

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

// clang-format on

class WebBackend final : public Backend {
 public:
  ~WebBackend() override { Close(); }

  int Open(Mixer& mixer) override;
  void Close() override;
  int Present(SDL_Surface* frame) override;
  int Pump() override;
  int ReadKeys(unsigned char keys[256]) override;
  void WaitWhileInactive() override;
  void Sleep(int milliseconds) override;
  int64_t CalendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  void WaitForVoice(Mixer& mixer, int64_t voice) override;

 private:
  void OpenAudio();
  void Handle(const SDL_Event& event);
  void HandlePending();
  void HoldWhileInactive();
  void AdvanceClockMixer();
  void WaitForTick();
  bool Active() const { return visible_ && focused_; }
  void Wait(unsigned milliseconds);

  Mixer* mixer_ = nullptr;
  bool sdlUp_ = false;
  SDL_Window* window_ = nullptr;
  std::vector<uint32_t> canvas_;  // the frame as the canvas takes it: R, G, B, A bytes
  AnimationFramePacer pacer_;
  KeyLatch keys_;
  Gamepads pads_;
  bool closed_ = false;
  bool visible_ = true;
  bool focused_ = true;
  bool audioTried_ = false;
  SDL_AudioDeviceID audio_ = 0;
  // Until the page's sound runs, the mixer is pulled by the clock, so clips last their length.
  double clockStart_ = 0;
  int64_t clockFrames_ = 0;
  double presented_ = 0;
  double workStart_ = 0;  // when the game's work on the next frame began
  double waitedMs_ = 0;   // how much of that it spent waiting (pauses, waiting plays, an inactive page)
};

int WebBackend::Open(Mixer& mixer) {
  mixer_ = &mixer;
  // SDL hands the browser its turn in its own waits unless told not to: the waits here do that, once per
  // frame.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // The window is the canvas (its size, and the page's key, focus and visibility events).
  sdlUp_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  window_ = sdlUp_ ? SDL_CreateWindow("Yokero", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                      kHeight, 0)
                   : nullptr;
  if (!window_) {
    WarnOnce("open", std::string("cannot open the canvas: ") + SDL_GetError());
    Close();
    return -1;
  }
  // Pads the browser offers play as on the desktop (the browser shows a pad to a page once one of its
  // buttons has been pressed).
  pads_.Open();
  canvas_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  // Space and the letters are game keys here, not typing: the page must not scroll or type with them.
  SDL_StopTextInput();
  closed_ = false;
  visible_ = focused_ = true;
  keys_.Reset();
  pacer_.Restart();
  clockStart_ = emscripten_get_now();
  clockFrames_ = 0;
  workStart_ = clockStart_;
  return 0;
}

// The browser lets a page start its sound only after the player has pressed something, so the device
// opens at the first key. A page without sound plays silently, its clips still lasting their length.
void WebBackend::OpenAudio() {
  audioTried_ = true;
  audio_ = OpenMixerDevice(*mixer_, kAudioFrames);
}

void WebBackend::Close() {
  if (audio_ != 0 && mixer_ && PageSoundRunning()) {
    // What still plays fades out instead of being cut.
    mixer_->StopAll();
    const int64_t calls = mixer_->MixCalls();
    const double start = emscripten_get_now();
    while (mixer_->MixCalls() < calls + 2 && emscripten_get_now() - start < kFadeOutWaitMs)
      Wait(kVoicePollMs);
  }
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  pads_.Close();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlUp_) SDL_Quit();
  sdlUp_ = false;
  if (mixer_) mixer_->SetPaused(false);
  mixer_ = nullptr;
  closed_ = true;
}

void WebBackend::AdvanceClockMixer() {
  if (!mixer_) return;
  const double now = emscripten_get_now();
  if (audio_ != 0 && PageSoundRunning()) {
    // The page pulls the mixer itself, and the game decodes ahead for it here, at every frame and wait;
    // the clock takes over from here should the page's sound stop.
    mixer_->Refill();
    clockStart_ = now;
    clockFrames_ = 0;
    return;
  }
  const auto frames = static_cast<int64_t>((now - clockStart_) * kMixRate / 1000.0);
  if (frames > clockFrames_) mixer_->Advance(frames - clockFrames_);
  clockFrames_ = frames;
}

void WebBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          visible_ = false;
          break;
        case SDL_WINDOWEVENT_SHOWN:
          visible_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (!audioTried_) OpenAudio();
      keys_.KeyDown(DirectInputCode(event.key.keysym.scancode), event.key.repeat != 0);
      break;
    case SDL_KEYUP:
      keys_.KeyUp(DirectInputCode(event.key.keysym.scancode));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // A button asks for the sound as a key does; whether the browser lets it start is its own rule.
      if (!audioTried_) OpenAudio();
      pads_.Handle(event, keys_);
      break;
    default:
      pads_.Handle(event, keys_);
      break;
  }
}

void WebBackend::HandlePending() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

// Holds the game while the page is hidden or has lost the focus: its sound pauses, and pacing starts
// afresh afterwards, without catching up the lost frames.
void WebBackend::HoldWhileInactive() {
  if (Active() || closed_) return;
  const bool wasPaused = mixer_->Paused();
  AdvanceClockMixer();
  mixer_->SetPaused(true);
  while (!Active() && !closed_) {
    Wait(kInactivePollMs);
    HandlePending();
  }
  // The time spent inactive passes while paused, so a clock-pulled mixer does not skip ahead afterwards.
  AdvanceClockMixer();
  mixer_->SetPaused(wasPaused);
  pacer_.Restart();
}

// Waits for the animation frame that is due for the next tick. The canvas shows what was drawn at the
// browser's next paint, which follows that frame.
void WebBackend::WaitForTick() {
  for (;;) {
    const double now = NextAnimationFrame();
    if (now < 0) {
      // Hidden: the next message pump sees it and holds the game.
      pacer_.Restart();
      break;
    }
    if (pacer_.Due(now)) break;
  }
  workStart_ = emscripten_get_now();
  waitedMs_ = 0;
}

// Hands the browser its turn for a while; the time is not the game's work.
void WebBackend::Wait(unsigned milliseconds) {
  const double start = emscripten_get_now();
  unsigned slept = 0;
  do {
    if (audio_ != 0 && mixer_) mixer_->Refill();
    const unsigned piece = std::min(kRefillMs, milliseconds - slept);
    emscripten_sleep(piece);
    slept += piece;
  } while (slept < milliseconds);
  waitedMs_ += emscripten_get_now() - start;
}

// Shows the 0xAARRGGBB frame on the canvas, which takes R, G, B, A bytes, always opaque. The page puts
// the pixels there itself: SDL's window surface would convert them through its general path and copy
// them once more in JavaScript, several times the cost.
bool ShowOnCanvas(const SDL_Surface* frame, std::vector<uint32_t>& canvas) {
  if (frame->w != kWidth || frame->h != kHeight) return false;
  for (int y = 0; y < kHeight; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                                         static_cast<ptrdiff_t>(y) * frame->pitch);
    uint32_t* to = canvas.data() + static_cast<ptrdiff_t>(y) * kWidth;
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = from[x];
      to[x] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  return PutOnCanvas(canvas.data(), kWidth, kHeight) == 0;
}

int WebBackend::Present(SDL_Surface* frame) {
  if (closed_ || !window_ || !frame) return -1;
  AdvanceClockMixer();
  const double presentStart = emscripten_get_now();
  if (!ShowOnCanvas(frame, canvas_)) return -1;
  presented_ += 1;
  TellPagePresented(presented_, presentStart - workStart_ - waitedMs_, emscripten_get_now() - presentStart);
  WaitForTick();
  return 0;
}

int WebBackend::Pump() {
  if (closed_ || !window_) return -1;
  AdvanceClockMixer();
  HandlePending();
  HoldWhileInactive();
  return closed_ ? -1 : 0;
}

int WebBackend::ReadKeys(unsigned char keys[256]) {
  if (closed_ || !window_) return -1;
  HandlePending();
  HoldWhileInactive();
  if (closed_) return -1;
  keys_.Read(keys);
  return 0;
}

void WebBackend::WaitWhileInactive() {
  if (closed_ || !window_) return;
  // Every play passes here first: time that went by must reach a clock-pulled mixer before a new voice
  // starts, or the new voice would lose it from its length.
  AdvanceClockMixer();
  HandlePending();
  HoldWhileInactive();
}

void WebBackend::Sleep(int milliseconds) {
  if (milliseconds > 0) Wait(static_cast<unsigned>(milliseconds));
}

void WebBackend::WaitForVoice(Mixer& mixer, int64_t voice) {
  while (!closed_ && window_) {
    AdvanceClockMixer();
    if (!mixer.VoiceActive(voice)) return;
    Wait(kVoicePollMs);
    HandlePending();
    HoldWhileInactive();
  }
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WebBackend>(); }

std::string FindFontFile() { return kFontFile; }

}  // namespace kit
