// The game's time in the real window. It is the script clock's (kit/clock/script_clock.h), as in yokero-sim:
// what happens in the window (a key snapshot read, an inactive spell, the close) becomes a line of a script,
// and only those lines and the game's own waits move the clock. The dice, IsClipPlaying and the waits follow
// that clock, so a game played here replays exactly from its lines; real time only paces it. Watching a
// script, its lines move the clock and the window follows them at real speed.
#include <SDL.h>

#include <algorithm>
#include <limits>

#include "kit/sound/mixer.h"
#include "kit/window/window_backend.h"

namespace kit {
namespace {

// How often a waiting play looks at the clock and the window's events.
constexpr int kVoicePollMs = 5;

}  // namespace

void WindowBackend::Emit(const ScriptLine& line) {
  if (options_.onLine) options_.onLine(line);
}

// The close becomes a line when the clock is next asked about it: measured from the last read on the
// clock, `sinceNow` ticks of a wait in progress included. A close first seen by a read counts right
// after it.
void WindowBackend::TakeClose(int64_t sinceNow) {
  if (watching_ || !closed_ || closeTaken_) return;
  closeTaken_ = true;
  const ScriptLine line = clock_.CloseLine(sinceNow);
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
  ScriptLine line;
  line.kind = ScriptLine::Kind::Inactive;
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
    const int64_t leftMs = std::min(ticks - passed, kTicksPerSecond) * 1000 / kTicksPerSecond + 1;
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
  ScriptLine line;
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

}  // namespace kit
