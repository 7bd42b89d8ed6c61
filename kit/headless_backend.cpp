// The headless stage: keys and the window's life come from a script, time is virtual.
#include <SDL.h>

#include <algorithm>
#include <limits>

#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/mixer.h"
#include "kit/warn.h"

namespace kit {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
// Frames mixed between two refills of the long clips' rings: far less than a ring holds, so the sound
// never waits on the decoder and a run gives the same samples every time.
constexpr int kMixPiece = 1024;

int64_t MillisecondsToTicks(int64_t ms) { return ms * kTicksPerSecond / 1000; }

struct HeadlessRecord {
  int64_t time = 0;
  std::vector<int16_t> audio;
};

HeadlessRecord& Record() {
  static HeadlessRecord record;
  return record;
}

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

  int Open(Mixer& mixer) override {
    if (options_.openFails) {
      WarnOnce("display", "cannot open the window: no display");
      return -1;
    }
    mixer_ = &mixer;
    Record() = HeadlessRecord{};
    // Instructions before the first frame (a close, an inactive spell) apply from the start.
    TakeWindowEvents();
    return 0;
  }

  // KitEnd: what still plays fades out, and the recording ends with that fade, as the window's sound
  // does. Virtual time has stopped: the fade comes after it.
  void Close() override {
    if (options_.recordAudio && mixer_) {
      mixer_->StopAll();
      RecordSound(Mixer::kFadeFrames);
    }
    mixer_ = nullptr;
  }

  int Present(SDL_Surface* frame) override {
    if (Closed()) return -1;
    if (options_.onPresent) options_.onPresent(presents_, static_cast<const uint32_t*>(frame->pixels));
    ++presents_;
    Pass(kTicksPerFrame);
    return 0;
  }

  int Pump() override {
    if (inactiveTicks_ > 0) {
      // The window stays inactive: the game waits and the sound pauses; a close still gets through.
      const int64_t until = std::min(Now() + inactiveTicks_, std::max(Now(), closeAt_));
      inactiveTicks_ = 0;
      mixer_->SetPaused(true);
      Pass(until - Now());
      mixer_->SetPaused(false);
    }
    return Closed() ? -1 : 0;
  }

  int ReadKeys(unsigned char keys[256]) override {
    if (Closed()) return -1;
    std::fill(keys, keys + 256, 0);
    if (step_ < options_.script.size() && options_.script[step_].kind == HeadlessStep::Kind::Keys) {
      const HeadlessStep& s = options_.script[step_];
      for (int code : s.keys) {
        if (code >= 0 && code < 256) keys[code] = 1;
      }
      if (++framesUsed_ >= s.frames) {
        ++step_;
        framesUsed_ = 0;
      }
    }
    TakeWindowEvents();
    return 0;
  }

  void Sleep(int milliseconds) override { Pass(MillisecondsToTicks(milliseconds)); }

  int64_t CalendarSeconds() override { return options_.epoch + Now() / kTicksPerSecond; }

  void WaitForVoice(Mixer& mixer, int64_t voice) override {
    if (Closed()) return;
    int64_t remaining = mixer.VoiceRemaining(voice);
    if (remaining < 0) remaining = kNever;  // a loop never ends by itself: only a close ends the wait
    if (closeAt_ - Now() < remaining) remaining = closeAt_ - Now();
    if (remaining == kNever) return;
    Pass(remaining);
  }

  bool WantsPixels() const override { return options_.drawPixels; }

 private:
  int64_t Now() const { return Record().time; }
  bool Closed() const { return Now() >= closeAt_; }

  // Moves virtual time on, and the sound with it.
  void Pass(int64_t ticks) {
    if (ticks <= 0) return;
    if (options_.recordAudio && mixer_) {
      RecordSound(ticks);
    } else if (mixer_) {
      mixer_->Advance(ticks);
    }
    Record().time += ticks;
  }

  // Mixes `frames` more frames onto the recording, decoding in step with them.
  void RecordSound(int64_t frames) {
    auto& audio = Record().audio;
    const size_t start = audio.size();
    audio.resize(start + static_cast<size_t>(frames) * kMixChannels);
    for (int64_t done = 0; done < frames;) {
      const int n = static_cast<int>(std::min<int64_t>(frames - done, kMixPiece));
      mixer_->Refill();
      mixer_->Mix(audio.data() + start + done * kMixChannels, n);
      done += n;
    }
  }

  // Takes the close and inactive instructions that follow the frame just read. A script that runs out
  // of frames without a close of its own closes the window right after its last frame.
  void TakeWindowEvents() {
    const auto& script = options_.script;
    while (step_ < script.size() && script[step_].kind != HeadlessStep::Kind::Keys) {
      const HeadlessStep& s = script[step_++];
      if (s.kind == HeadlessStep::Kind::Close) {
        const int64_t at = Now() + (s.milliseconds < 0 ? 0 : MillisecondsToTicks(s.milliseconds));
        closeAt_ = std::min(closeAt_, at);
      } else {
        inactiveTicks_ += MillisecondsToTicks(std::max<int64_t>(s.milliseconds, 0));
      }
    }
    if (step_ >= script.size() && closeAt_ == kNever) closeAt_ = Now();
  }

  HeadlessOptions options_;
  Mixer* mixer_ = nullptr;
  size_t step_ = 0;
  int64_t framesUsed_ = 0;
  int64_t closeAt_ = kNever;
  int64_t inactiveTicks_ = 0;
  int64_t presents_ = 0;
};

}  // namespace

void UseHeadless(HeadlessOptions options) {
  UseBackend(std::make_unique<HeadlessBackend>(std::move(options)));
}

int64_t HeadlessTime() { return Record().time; }

const std::vector<int16_t>& HeadlessAudio() { return Record().audio; }

}  // namespace kit
