#include "kit/clock/script_clock.h"

#include <algorithm>

#include "kit/kit.h"
#include "kit/sound/mixer.h"

namespace kit {
namespace {

int64_t MillisecondsToTicks(int64_t ms) { return ms * kTicksPerSecond / 1000; }

// One clock runs at a time; its time stays readable after the run, for traces and tests.
int64_t& Time() {
  static int64_t time = 0;
  return time;
}

}  // namespace

ScriptClock::ScriptClock(int64_t epoch, Script script, bool live)
    : epoch_(epoch), script_(std::move(script)), live_(live), closeAt_(kNever) {}

int64_t ScriptClock::Now() const { return Time(); }

void ScriptClock::Start(Mixer& mixer, PassHook hook) {
  mixer_ = &mixer;
  mixer_->UseGameClock();
  hook_ = std::move(hook);
  Time() = 0;
  lastRead_ = 0;
  TakeFollowingLines();
}

void ScriptClock::Pass(int64_t ticks, bool inactive) {
  if (ticks <= 0) return;
  if (!inactive && mixer_) mixer_->MoveGameClock(ticks);
  if (hook_) hook_(ticks, inactive);
  Time() += ticks;
}

int ScriptClock::Present() {
  if (Closed()) return -1;
  Pass(kTicksPerFrame);
  return 0;
}

// The window stays inactive: the game waits and the sound pauses; a close still gets through.
void ScriptClock::PassInactiveSpell() {
  if (inactiveTicks_ <= 0) return;
  const int64_t until = std::min(Now() + inactiveTicks_, std::max(Now(), closeAt_));
  inactiveTicks_ = 0;
  Pass(until - Now(), true);
}

int ScriptClock::Pump() {
  PassInactiveSpell();
  return Closed() ? -1 : 0;
}

int ScriptClock::Read(unsigned char keys[256]) {
  // A spell first seen by this read, after the pump, counts before it, as if the pump had held it.
  PassInactiveSpell();
  if (Closed()) return -1;
  if (!live_) {
    std::fill(keys, keys + 256, 0);
    if (step_ < script_.size() && script_.KindAt(step_) == ScriptLine::Kind::Keys) {
      script_.ForEachKey(step_, [keys](int code) { keys[code] = 1; });
      if (played_) {
        ScriptLine frame{ScriptLine::Kind::Keys, 1, {}, -1};
        script_.ForEachKey(step_, [&frame](int code) { frame.keys.push_back(code); });
        played_(frame);
      }
      if (++framesUsed_ >= script_.FramesAt(step_)) {
        ++step_;
        framesUsed_ = 0;
      }
    }
  }
  lastRead_ = Now();
  TakeFollowingLines();
  return 0;
}

void ScriptClock::Sleep(int milliseconds) { Pass(MillisecondsToTicks(milliseconds)); }

void ScriptClock::WaitForVoice(Mixer& mixer, int64_t voice) {
  if (Closed()) return;
  int64_t remaining = mixer.VoiceRemaining(voice);
  if (remaining < 0) remaining = kNever;  // a loop never ends by itself: only a close ends the wait
  if (closeAt_ - Now() < remaining) remaining = closeAt_ - Now();
  if (remaining == kNever) return;
  Pass(remaining);
}

void ScriptClock::Take(const ScriptLine& line) {
  if (line.kind == ScriptLine::Kind::Close) {
    const int64_t at = lastRead_ + (line.milliseconds < 0 ? 0 : MillisecondsToTicks(line.milliseconds));
    closeAt_ = std::min(closeAt_, at);
  } else if (line.kind == ScriptLine::Kind::Inactive) {
    inactiveTicks_ += MillisecondsToTicks(std::max<int64_t>(line.milliseconds, 0));
  }
}

// Takes the close and inactive lines that follow the frame just read. A script that runs out of frames
// without a close of its own closes the window right after its last frame.
void ScriptClock::TakeFollowingLines() {
  if (live_) return;
  while (step_ < script_.size() && script_.KindAt(step_) != ScriptLine::Kind::Keys) {
    const ScriptLine line = script_[step_++];
    if (played_) played_(line);
    Take(line);
  }
  if (step_ >= script_.size() && closeAt_ == kNever) closeAt_ = Now();
}

void ScriptClock::TakeOver() {
  script_.clear();
  step_ = 0;
  framesUsed_ = 0;
  closeAt_ = kNever;
  inactiveTicks_ = 0;
  live_ = true;
}

ScriptLine ScriptClock::CloseLine(int64_t sinceNow) const {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Close;
  line.milliseconds = std::max<int64_t>(Now() + sinceNow - lastRead_, 0) * 1000 / kTicksPerSecond;
  return line;
}

}  // namespace kit

int64_t GameTime() { return kit::Time(); }
