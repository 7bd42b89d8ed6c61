// The real window's backend, shared by its two files: kit/window/window_backend.cpp opens the window and the
// sound device and handles the window's events; kit/window/window_time.cpp holds the game's time in the
// window (frames, pacing, waits, inactive spells and the close, all of them moving the game's clock by its
// lines).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "kit/backend.h"
#include "kit/clock/pacer.h"
#include "kit/clock/script_clock.h"
#include "kit/input/gamepads.h"
#include "kit/input/key_latch.h"
#include "kit/input/key_table.h"
#include "kit/sound/decoder_thread.h"
#include "kit/window/settings.h"
#include "kit/window/single_instance.h"
#include "kit/window/window.h"
#include "kit/window/window_screen.h"

namespace kit {

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(WindowOptions options)
      : options_(std::move(options)),
        watching_(options_.watch.has_value()),
        clock_(options_.epoch >= 0 ? options_.epoch : StartSecond(),
               options_.watch.value_or(std::vector<ScriptLine>{}), !watching_),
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
  void Emit(const ScriptLine& line);
  void TakeClose(int64_t sinceNow);
  static int64_t StartSecond();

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

}  // namespace kit
