// The real window: SDL2 for the window, key, pad and window events, pacing and the audio device. The
// window's size, fullscreen and scaling are in kit/window_screen.cpp, the pads in kit/gamepads.cpp.
//
// The game's time is the script clock's (kit/script_clock.h), as in yokero-sim: what happens in the window
// (a key snapshot read, an inactive spell, the close) becomes a line of a script, and only those lines and
// the game's own waits move the clock. The dice, IsClipPlaying and the waits follow that clock, so a game
// played here replays exactly from its lines; real time only paces it.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <utility>

#include "kit/backend.h"
#include "kit/decoder_thread.h"
#include "kit/gamepads.h"
#include "kit/keymap.h"
#include "kit/kit.h"
#include "kit/mixer.h"
#include "kit/pacer.h"
#include "kit/script_clock.h"
#include "kit/settings.h"
#include "kit/single_instance.h"
#include "kit/warn.h"
#include "kit/window.h"
#include "kit/window_screen.h"
#include "kit/x11_window.h"

namespace kit {
namespace {

// Audio device buffer: small enough for a prompt start, large enough that the device paces true.
constexpr int kAudioFrames = 1024;
// How often a waiting play looks at its voice and the clock.
constexpr int kVoicePollMs = 5;
// KitEnd lets the fade-out reach the device before closing it: two buffers, but never longer than this.
constexpr Uint32 kFadeOutWaitMs = 200;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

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

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(WindowOptions options)
      : options_(std::move(options)),
        watching_(options_.watch.has_value()),
        clock_(options_.epoch >= 0 ? options_.epoch : static_cast<int64_t>(std::time(nullptr)),
               options_.watch.value_or(std::vector<HeadlessStep>{}), !watching_),
        pacer_(SystemPacerClock()) {}
  ~WindowBackend() override { Close(); }

  int Open(Mixer& mixer) override;
  void Close() override;
  int Present(SDL_Surface* frame) override;
  int Pump() override;
  int ReadKeys(unsigned char keys[256]) override;
  void WaitWhileInactive() override;
  void Sleep(int milliseconds) override;
  int64_t CalendarSeconds() override { return clock_.CalendarSeconds(); }
  void WaitForVoice(Mixer& mixer, int64_t voice) override;

 private:
  bool OpenWindow();
  void OpenAudio();
  void Handle(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandlePending();
  bool TimerPaces(PacingOrder order) const { return !screen_.Vsync() && options_.pacing == order; }
  void RestartPacing();
  void LoadSettings();
  void SaveSettings();
  void HoldWhileInactive();
  void AdvanceSilentMixer();
  int64_t WaitReal(int64_t ticks);
  void HoldForScript(int64_t ticks);
  void Emit(const HeadlessStep& line);
  void TakeClose(int64_t sinceNow);
  static void AudioCallback(void* mixer, Uint8* stream, int bytes);

  WindowOptions options_;
  bool watching_;
  ScriptClock clock_;
  bool closeTaken_ = false;  // the close is a line of the clock's
  WindowSettings settings_;  // as the file has them: what this run's command line asks is not among them
  SingleInstance lock_;
  Mixer* mixer_ = nullptr;
  bool sdlUp_ = false;
  WindowScreen screen_;
  bool windowOpen_ = false;
  Pacer pacer_;
  KeyLatch keys_;
  Gamepads pads_;
  bool closed_ = false;
  bool active_ = true;
  SDL_AudioDeviceID audio_ = 0;
  DecoderThread decoder_;  // decodes long clips ahead, so that the device's thread only mixes
  bool decoding_ = false;  // the decoder thread runs; without it the game thread refills the mixer
  // Without an audio device the mixer is pulled by the monotonic clock, so clips last their length.
  uint64_t silentStart_ = 0;
  int64_t silentFrames_ = 0;
};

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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    WarnOnce("audio", std::string("no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = kAudioFrames;
  want.callback = &WindowBackend::AudioCallback;
  want.userdata = mixer_;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts whatever the device wants from the mixer's own format.
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_ == 0) {
    WarnOnce("audio", std::string("no sound device (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  decoding_ = decoder_.Start(*mixer_);
  SDL_PauseAudioDevice(audio_, 0);
}

void WindowBackend::AudioCallback(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                  bytes / static_cast<int>(sizeof(int16_t) * kMixChannels));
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

void WindowBackend::Emit(const HeadlessStep& line) {
  if (options_.onLine) options_.onLine(line);
}

// The close becomes a line when the clock is next asked about it: measured from the last read on the
// clock, `sinceNow` ticks of a wait in progress included. A close first seen by a read counts right
// after it.
void WindowBackend::TakeClose(int64_t sinceNow) {
  if (watching_ || !closed_ || closeTaken_) return;
  closeTaken_ = true;
  const HeadlessStep line = CloseLine(clock_.Now() + sinceNow, clock_.LastRead());
  Emit(line);
  clock_.Take(line);
}

// Holds the game while the window is inactive: waits on events without spinning, keeps the sound paused
// and still honours the close box. Pacing then starts afresh, without catching up the lost frames.
void WindowBackend::HoldWhileInactive() {
  if (watching_ || active_ || closed_) return;
  const uint64_t from = SDL_GetPerformanceCounter();
  const bool wasPaused = mixer_->Paused();
  AdvanceSilentMixer();
  mixer_->SetPaused(true);
  SDL_Event event;
  while (!active_ && !closed_) {
    if (SDL_WaitEvent(&event)) Handle(event);
  }
  HandlePending();
  // Time spent inactive passes while paused, so the clock-pulled mixer does not skip ahead afterwards.
  AdvanceSilentMixer();
  mixer_->SetPaused(wasPaused);
  RestartPacing();
  // The spell, in whole milliseconds: the clock holds it at the next pump or read.
  HeadlessStep line;
  line.kind = HeadlessStep::Kind::Inactive;
  line.milliseconds =
      static_cast<int64_t>((SDL_GetPerformanceCounter() - from) * 1000 / SDL_GetPerformanceFrequency());
  Emit(line);
  clock_.Take(line);
}

// A watched script's inactive spell: the game and its sound stand still for that long.
void WindowBackend::HoldForScript(int64_t ticks) {
  AdvanceSilentMixer();
  mixer_->SetPaused(true);
  WaitReal(ticks);
  AdvanceSilentMixer();
  mixer_->SetPaused(false);
  RestartPacing();
}

// Lets `ticks` of the game's time pass in real time, handling events meanwhile; time the window spends
// inactive does not count. Returns how much passed: less when the window was closed first.
int64_t WindowBackend::WaitReal(int64_t ticks) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  uint64_t counted = 0;
  int64_t passed = 0;
  uint64_t last = SDL_GetPerformanceCounter();
  SDL_Event event;
  while (!closed_ && windowOpen_ && passed < ticks) {
    AdvanceSilentMixer();
    const int64_t leftMs = (ticks - passed) * 1000 / kTicksPerSecond + 1;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<int64_t>(leftMs, kVoicePollMs)))) {
      Handle(event);
      HandlePending();
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    counted += now - last;
    passed = static_cast<int64_t>(counted / frequency * kTicksPerSecond +
                                  counted % frequency * kTicksPerSecond / frequency);
    HoldWhileInactive();
    last = SDL_GetPerformanceCounter();
  }
  return std::min(passed, ticks);
}

// The count of frames starts again from now. With the wait before the key read, this is the moment a
// wait would have ended, so the next frame is due a whole period later; with the wait before the
// present, the next present goes out at once.
void WindowBackend::RestartPacing() {
  pacer_.Restart();
  if (TimerPaces(PacingOrder::kWaitInPump)) pacer_.WaitForFrame();
}

// With the timer pacing, the frame is shown as soon as it is drawn and the wait for the next deadline
// comes at the start of the next message pump, before the keys are read: a tick's picture then reaches
// the screen right after its own work, not a period later. The deadlines stay those of the same count.
int WindowBackend::Present(SDL_Surface* frame) {
  TakeClose(0);
  if (closed_ || !windowOpen_ || !frame || clock_.Present() != 0) return -1;
  AdvanceSilentMixer();
  if (!screen_.Draw(frame)) return -1;
  if (TimerPaces(PacingOrder::kWaitBeforePresent)) pacer_.WaitForFrame();
  screen_.Present();
  return 0;
}

// A spell seen here is held by the clock at once, so it counts before the next read; a close seen here
// is measured before that.
int WindowBackend::Pump() {
  if (!windowOpen_) return -1;
  if (!closed_) {
    if (TimerPaces(PacingOrder::kWaitInPump)) pacer_.WaitForFrame();
    AdvanceSilentMixer();
    HandlePending();
    HoldWhileInactive();
    if (screen_.TakeResize(false)) {
      settings_.width = screen_.WindowedWidth();
      settings_.height = screen_.WindowedHeight();
      SaveSettings();
    }
  }
  if (watching_ && closed_) return -1;
  TakeClose(0);
  return clock_.Pump() != 0 || closed_ ? -1 : 0;
}

int WindowBackend::ReadKeys(unsigned char keys[256]) {
  if (!windowOpen_ || (watching_ && closed_)) return -1;
  if (!closed_) {
    HandlePending();
    HoldWhileInactive();
  }
  if (watching_) return closed_ ? -1 : clock_.Read(keys);
  keys_.Read(keys);
  if (clock_.Read(keys) != 0) return -1;
  HeadlessStep line;
  line.frames = 1;
  for (int code = 0; code < 256; ++code) {
    if (keys[code]) line.keys.push_back(code);
  }
  Emit(line);
  TakeClose(0);
  return 0;
}

// Draws and plays pass here first. A spell seen here is held by the clock at the next pump or read, and a
// close is measured at the next question to the clock.
void WindowBackend::WaitWhileInactive() {
  if (closed_ || !windowOpen_) return;
  // Every play passes here first: time that went by since the last call must reach the clock-pulled
  // mixer now, before a new voice starts, or the new voice would lose it from its length.
  AdvanceSilentMixer();
  HandlePending();
  HoldWhileInactive();
}

// A close that comes during the sleep is seen at the pump after the next present, and measured there.
void WindowBackend::Sleep(int milliseconds) {
  TakeClose(0);
  if (milliseconds > 0 && !closed_) SDL_Delay(static_cast<Uint32>(milliseconds));
  if (!watching_ || !closed_) clock_.Sleep(milliseconds);
}

// A waiting play lasts what is left of its clip on the game's clock, whatever the device did; a close
// during it is measured where it came, at most the clip's length on. A watched script's close ends it
// at the script's time.
void WindowBackend::WaitForVoice(Mixer& mixer, int64_t voice) {
  TakeClose(0);
  if (closed_ || !windowOpen_) {
    if (!watching_) clock_.WaitForVoice(mixer, voice);
    return;
  }
  int64_t ticks = mixer.VoiceRemaining(voice);
  if (ticks < 0) ticks = kNever;
  const int64_t passed = WaitReal(std::min(ticks, clock_.UntilClose()));
  TakeClose(passed);
  if (!watching_ || !closed_) clock_.WaitForVoice(mixer, voice);
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WindowBackend>(WindowOptions{}); }

void UseWindow(WindowOptions options) { UseBackend(std::make_unique<WindowBackend>(std::move(options))); }

}  // namespace kit
