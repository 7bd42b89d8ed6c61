// The real window: SDL2 for the window, key, pad and window events, pacing and the audio device. The
// window's size, fullscreen and scaling are in kit/window/window_screen.cpp, the pads in
// kit/input/gamepads.cpp. The game's time in the window (frames, waits, the clock's lines) is in
// kit/window/window_time.cpp.
#include "kit/window/window_backend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "kit/sdl/audio_device.h"
#include "kit/sound/mixer.h"
#include "kit/warn.h"
#include "kit/window/x11_window.h"

namespace kit {
namespace {

// Audio device buffer: small enough for a prompt start, large enough that the device paces true.
constexpr int kAudioFrames = 1024;
// KitEnd lets the fade-out reach the device before closing it: two buffers, but never longer than this.
constexpr Uint32 kFadeOutWaitMs = 200;

// ALSA reports a missing sound card in nine lines of its own on stderr before SDL can say so in one.
// Its error handler is process-wide, so it is set once on the same library that SDL loads.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&QuietAlsaError);
    return true;  // the library stays loaded for the process: the handler must outlive every use
  }();
  (void)done;
}

// A window needs a display. Without one SDL would fall back to an invisible off-screen window, so the
// game checks first, and names the cause in one line.
bool DisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    WarnOnce("open", "cannot open the window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return false;
  }
  // Without Wayland, probing for it only adds its own complaint to stderr; a choice made through
  // SDL_VIDEODRIVER still wins over this hint.
  if (!wayland || !*wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return true;
}

}  // namespace

int WindowBackend::Open(Mixer& mixer) {
  mixer_ = &mixer;
  std::string why;
  if (!lock_.Acquire(GameInstanceName(), why)) {
    WarnOnce("open", "cannot start: " + why);
    return -1;
  }
  if (!OpenWindow()) {
    Close();
    return -1;
  }
  OpenAudio();
  clock_.Start(mixer, [this](int64_t ticks, bool inactive) {
    if (watching_ && inactive) HoldForScript(ticks);
  });
  return 0;
}

bool WindowBackend::OpenWindow() {
  // The X window class names the program for the desktop (its launcher matches StartupWMClass=yokero);
  // SDL takes it from this variable and otherwise from the binary's name. A value set by the user wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "yokero", 0);
  if (!DisplayPresent()) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* x11 = std::getenv("DISPLAY");
    WarnOnce("open", std::string("cannot open the window on display ") + (x11 ? x11 : "(none)") + ": " +
                         SDL_GetError());
    return false;
  }
  sdlUp_ = true;
  EndAtOnceWhenTheDisplayGoes();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    WarnOnce("open", "cannot open the window: no display could be reached");
    return false;
  }
  LoadSettings();
  if (!screen_.Open(options_.scale, settings_, options_.fullscreen.value_or(settings_.fullscreen))) {
    return false;
  }
  windowOpen_ = true;
  pads_.Open();
  closed_ = false;
  closeTaken_ = false;
  active_ = true;
  keys_.Reset();
  pacer_.Restart();
  return true;
}

// Missing: the defaults, silently. Anything wrong in it: one line, and the defaults for what could not be
// read; the next change writes a good file.
void WindowBackend::LoadSettings() {
  settings_ = WindowSettings{};
  if (options_.settingsFile.empty()) return;
  std::string problem;
  kit::LoadSettings(options_.settingsFile, settings_, problem);
  if (!problem.empty()) {
    WarnOnce("settings", "settings " + options_.settingsFile + ": " + problem +
                             "; the defaults stand for what could not be read");
  }
}

void WindowBackend::SaveSettings() {
  std::string error;
  if (!options_.settingsFile.empty() && !kit::SaveSettings(options_.settingsFile, settings_, error)) {
    WarnOnce("settings-save", "the window's settings are not kept: " + error);
  }
}

void WindowBackend::OpenAudio() {
  silentStart_ = SDL_GetPerformanceCounter();
  silentFrames_ = 0;
  QuietAlsa();
  audio_ = OpenMixerDevice(*mixer_, kAudioFrames);
  if (audio_ != 0) decoding_ = decoder_.Start(*mixer_);
}

void WindowBackend::Close() {
  if (audio_ != 0) {
    // What still plays fades out instead of being cut: wait until the device has taken the fade and
    // the buffer after it.
    mixer_->StopAll();
    const int64_t calls = mixer_->MixCalls();
    const Uint32 start = SDL_GetTicks();
    while (mixer_->MixCalls() < calls + 2 && SDL_GetTicks() - start < kFadeOutWaitMs) SDL_Delay(1);
    SDL_CloseAudioDevice(audio_);
  }
  audio_ = 0;
  // A size the player set just before leaving is still theirs.
  if (screen_.TakeResize(true)) {
    settings_.width = screen_.WindowedWidth();
    settings_.height = screen_.WindowedHeight();
    SaveSettings();
  }
  decoder_.Stop();
  decoding_ = false;
  pads_.Close();
  screen_.Close();
  windowOpen_ = false;
  if (sdlUp_) SDL_Quit();
  sdlUp_ = false;
  if (mixer_) mixer_->SetPaused(false);
  mixer_ = nullptr;
  closed_ = true;
  lock_.Release();
}

// Keeps the mixer going from the game thread, at every frame and wait: without a device, time moves on
// by the clock; beside one, the long clips' rings are refilled here when no decoder thread could be
// started (a ring holds half a second, a frame lasts 1/60 s).
void WindowBackend::AdvanceSilentMixer() {
  if (audio_ != 0 && mixer_ && !decoding_) mixer_->Refill();
  if (audio_ != 0 || !mixer_) return;
  const uint64_t elapsed = SDL_GetPerformanceCounter() - silentStart_;
  const auto frames = static_cast<int64_t>(elapsed / SDL_GetPerformanceFrequency() * kMixRate +
                                           elapsed % SDL_GetPerformanceFrequency() * kMixRate /
                                               SDL_GetPerformanceFrequency());
  if (frames > silentFrames_) mixer_->Advance(frames - silentFrames_);
  silentFrames_ = frames;
}

void WindowBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          active_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          active_ = true;
          break;
        default:
          break;
      }
      screen_.Handle(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    default:
      pads_.Handle(event, keys_);
      break;
  }
}

void WindowBackend::HandleKey(const SDL_KeyboardEvent& key) {
  const int code = DirectInputCode(key.keysym.scancode);
  if (key.type == SDL_KEYUP) {
    keys_.KeyUp(code);
    return;
  }
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  // Alt+F4 closes the window like the close box; a window manager would do it, but there may be none.
  if (key.keysym.scancode == SDL_SCANCODE_F4 && alt) closed_ = true;
  // F11 and Alt+Enter switch between the window and the whole screen. The stage goes on as it was: the
  // pacer starts its count afresh rather than catch up the time the switch took. The keys still reach
  // the snapshot, where no screen reads them.
  const bool enter =
      key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
  if (key.repeat == 0 && (key.keysym.scancode == SDL_SCANCODE_F11 || (enter && alt))) {
    screen_.ToggleFullscreen();
    settings_.fullscreen = screen_.Fullscreen();
    SaveSettings();
    RestartPacing();
  }
  keys_.KeyDown(code, key.repeat != 0);
}

void WindowBackend::HandlePending() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  if (watching_) {
    // The keyboard and the pads do not steer a watched game, but Escape (or a pad's Back) ends it.
    unsigned char keys[256];
    keys_.Read(keys);
    if (keys[kKeyEscape]) closed_ = true;
  }
}

int64_t WindowBackend::StartSecond() { return static_cast<int64_t>(std::time(nullptr)); }

std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WindowBackend>(WindowOptions{}); }

void UseWindow(WindowOptions options) { UseBackend(std::make_unique<WindowBackend>(std::move(options))); }

}  // namespace kit
