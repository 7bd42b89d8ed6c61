// The headless stage: keys and the window's life come from a script, time is virtual.
#include <SDL.h>

#include <algorithm>

#include "kit/backend.h"
#include "kit/clock/script_clock.h"
#include "kit/headless/headless.h"
#include "kit/sound/mixer.h"
#include "kit/warn.h"

namespace kit {
namespace {

// Frames mixed between two refills of the long clips' rings: far less than a ring holds, so the sound
// never waits on the decoder and a run gives the same samples every time.
constexpr int kMixPiece = 1024;

int64_t Frames(const Script& script) {
  int64_t frames = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script.KindAt(i) == ScriptLine::Kind::Keys) frames += script.FramesAt(i);
  }
  return frames;
}

std::vector<int16_t>& Audio() {
  static std::vector<int16_t> audio;
  return audio;
}

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options)
      : options_(std::move(options)),
        script_(std::make_shared<const Script>(std::move(options_.script))),
        clock_(ScriptClock::Sharing(options_.epoch, script_, false)),
        scriptFrames_(Frames(*script_)) {}

  int Open(Mixer& mixer) override {
    if (options_.openFails) {
      WarnOnce("display", "cannot open the window: no display");
      return -1;
    }
    mixer_ = &mixer;
    Audio().clear();
    // Instructions before the first frame (a close, an inactive spell) apply from the start.
    clock_.Start(mixer, [this](int64_t ticks, bool inactive) { Render(ticks, inactive); });
    return 0;
  }

  // KitEnd: what still plays fades out, and the recording ends with that fade, as the window's sound
  // does. Virtual time has stopped: the fade comes after it.
  void Close() override {
    if (RecordsSound() && mixer_ && !quiet_) {
      mixer_->StopAll();
      RecordSound(Mixer::kFadeFrames);
    }
    mixer_ = nullptr;
  }

  // The script is kept, shared with the clock, to play again from its start.
  bool CanRestart() const override { return true; }
  void Restart(Mixer& mixer) override {
    restarted_ = true;
    clock_ = ScriptClock::Sharing(options_.epoch, script_, false);
    presents_ = 0;
    quiet_ = false;
    mixer_ = &mixer;
    clock_.Start(mixer, [this](int64_t ticks, bool inactive) { Render(ticks, inactive); });
  }
  // Played quietly, no frame is handed on and no sound kept: the mixer only moves on.
  void SetQuiet(bool quiet, int64_t) override { quiet_ = quiet; }

  int Present(SDL_Surface* frame) override {
    if (clock_.Closed()) return -1;
    if (options_.onPresent && !quiet_) {
      options_.onPresent(presents_, static_cast<const uint32_t*>(frame->pixels));
    }
    ++presents_;
    return clock_.Present();
  }

  // The watch's requests are acted on here, between two frames, as the window's pump does.
  int Pump() override {
    if (options_.closeAsked && !clock_.Closed() && options_.closeAsked()) clock_.Take(clock_.CloseLine(0));
    if (clock_.Pump() != 0) return -1;
    ActOnWatchRequests();
    return 0;
  }
  // The stage always plays a script, as a watched recording.
  bool Watched() const override { return true; }
  int64_t WatchLength() const override { return scriptFrames_; }
  int ReadKeys(unsigned char keys[256]) override { return clock_.Read(keys); }
  void Sleep(int milliseconds) override { clock_.Sleep(milliseconds); }
  int64_t CalendarSeconds() override { return clock_.CalendarSeconds(); }
  void WaitForVoice(Mixer& mixer, int64_t voice) override { clock_.WaitForVoice(mixer, voice); }
  bool WantsPixels() const override { return options_.drawPixels; }
  bool SoundFileComing(const char* path) const override {
    return std::find(options_.soundsComing.begin(), options_.soundsComing.end(), path) !=
           options_.soundsComing.end();
  }

 private:
  // Virtual time moves the sound with it; while the window is inactive the sound pauses.
  void Render(int64_t ticks, bool inactive) {
    if (!mixer_) return;
    if (inactive) mixer_->SetPaused(true);
    if (RecordsSound() && !quiet_) {
      KeepFromNow();
      RecordSound(ticks);
    } else {
      mixer_->Advance(ticks);
    }
    if (inactive) mixer_->SetPaused(false);
  }

  // The sound kept follows the game's time from where it was first shown: after a seek back, what was
  // kept from the moment it shows again goes, and the sound goes on from there, as if played straight.
  void KeepFromNow() {
    if (options_.onSound) return;
    const auto kept = static_cast<size_t>(std::max<int64_t>(GameTime() - audioFrom_, 0)) * kMixChannels;
    if (restarted_ && kept < Audio().size()) Audio().resize(kept);
    restarted_ = false;
    if (Audio().empty()) audioFrom_ = GameTime();
  }

  bool RecordsSound() const { return options_.recordAudio || options_.onSound; }

  // Mixes `frames` more frames onto the recording, decoding in step with them: each piece is handed on,
  // or kept.
  void RecordSound(int64_t frames) {
    int16_t piece[kMixPiece * kMixChannels];
    for (int64_t done = 0; done < frames;) {
      const int n = static_cast<int>(std::min<int64_t>(frames - done, kMixPiece));
      mixer_->Refill();
      mixer_->Mix(piece, n);
      if (options_.onSound) {
        options_.onSound(piece, n);
      } else {
        Audio().insert(Audio().end(), piece, piece + n * kMixChannels);
      }
      done += n;
    }
  }

  HeadlessOptions options_;
  std::shared_ptr<const Script> script_;  // the script's lines, which each clock plays from the start
  ScriptClock clock_;
  Mixer* mixer_ = nullptr;
  int64_t presents_ = 0;
  bool quiet_ = false;
  int64_t scriptFrames_ = 0;
  int64_t audioFrom_ = 0;   // the game time of the sound kept's first sample
  bool restarted_ = false;  // the game started again: the sound kept is cut back as it shows again
};

}  // namespace

void UseHeadless(HeadlessOptions options) {
  UseBackend(std::make_unique<HeadlessBackend>(std::move(options)));
}

const std::vector<int16_t>& HeadlessAudio() { return Audio(); }

}  // namespace kit
