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

ScriptClock::ScriptClock(int64_t epoch, std::shared_ptr<const Script> script, bool live, int)
    : epoch_(epoch),
      script_(script ? std::move(script) : std::make_shared<const Script>()),
      live_(live),
      closeAt_(kNever) {}

ScriptClock::ScriptClock(int64_t epoch, Script script, bool live)
    : ScriptClock(epoch, std::make_shared<const Script>(std::move(script)), live, 0) {}

ScriptClock ScriptClock::Sharing(int64_t epoch, std::shared_ptr<const Script> script, bool live) {
  return ScriptClock(epoch, std::move(script), live, 0);
}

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
  if (Reached()) return -1;
  Pass(kTicksPerFrame);
  return 0;
}

// The window stays inactive: the game waits and the sound pauses; a close still gets through. A watched
// spell is held first, and may be cut short there: by the player taking over, when what passed of it in
// whole milliseconds passes; by a close, when it lasts until that close.
void ScriptClock::PassInactiveSpell() {
  if (inactiveTicks_ <= 0 && spells_.empty()) return;
  const int64_t ticks = std::min(inactiveTicks_, std::max<int64_t>(closeAt_ - Now(), 0));
  inactiveTicks_ = 0;
  std::vector<ScriptLine> spells;
  spells.swap(spells_);
  int64_t held = ticks;
  if (hold_ && !live_ && ticks > 0) held = std::clamp<int64_t>(hold_(ticks), 0, ticks);
  if (held < ticks) {
    const bool closing = closeAt_ <= Now() + held;
    int64_t ms = 0;
    if (closing) {
      held = std::max<int64_t>(closeAt_ - Now(), 0);
      ms = (held * 1000 + kTicksPerSecond - 1) / kTicksPerSecond;
    } else {
      ms = held * 1000 / kTicksPerSecond;
      held = MillisecondsToTicks(ms);
    }
    spells.clear();
    if (ms > 0) spells.push_back({ScriptLine::Kind::Inactive, 0, {}, ms});
  }
  // A close taken while the spell was held, right at its end: the spell ends there too.
  held = std::min(held, std::max<int64_t>(closeAt_ - Now(), 0));
  for (const ScriptLine& spell : spells) Play(spell);
  Pass(held, true);
}

int ScriptClock::Pump() {
  PassInactiveSpell();
  return Reached() ? -1 : 0;
}

int ScriptClock::Read(unsigned char keys[256]) {
  // A spell first seen by this read, after the pump, counts before it, as if the pump had held it.
  PassInactiveSpell();
  if (Reached()) return -1;
  if (!live_) {
    std::fill(keys, keys + 256, 0);
    if (step_ < script_->size() && script_->KindAt(step_) == ScriptLine::Kind::Keys) {
      script_->ForEachKey(step_, [keys](int code) { keys[code] = 1; });
      if (played_) {
        ScriptLine frame{ScriptLine::Kind::Keys, 1, {}, -1};
        script_->ForEachKey(step_, [&frame](int code) { frame.keys.push_back(code); });
        Play(frame);
      }
      if (++framesUsed_ >= script_->FramesAt(step_)) {
        ++step_;
        framesUsed_ = 0;
      }
    } else if (played_) {
      // The script's frames are over: the game reads no keys until its close comes.
      ++idleFrames_;
    }
  }
  lastRead_ = Now();
  TakeFollowingLines();
  return 0;
}

void ScriptClock::Sleep(int milliseconds) { Pass(MillisecondsToTicks(milliseconds)); }

void ScriptClock::WaitForVoice(Mixer& mixer, int64_t voice) {
  if (Reached()) return;
  int64_t remaining = mixer.VoiceRemaining(voice);
  if (remaining < 0) remaining = kNever;  // a loop never ends by itself: only a close ends the wait
  if (closeAt_ - Now() < remaining) remaining = closeAt_ - Now();
  if (remaining == kNever) return;
  Pass(remaining);
}

// A close from outside while the script plays is handed on once reached, after what was kept back.
void ScriptClock::Take(const ScriptLine& line) {
  if (line.kind == ScriptLine::Kind::Close) {
    takenCloseAt_ = std::min(takenCloseAt_, CloseAt(line));
    if (played_ && !live_ && !outsideClose_) {
      outsideClose_ = line;
      outsideCloseAt_ = CloseAt(line);
    }
  }
  TakeLine(line);
}

int64_t ScriptClock::CloseAt(const ScriptLine& close) const {
  return lastRead_ + (close.milliseconds < 0 ? 0 : MillisecondsToTicks(close.milliseconds));
}

void ScriptClock::TakeLine(const ScriptLine& line) {
  if (line.kind == ScriptLine::Kind::Close) {
    closeAt_ = std::min(closeAt_, CloseAt(line));
  } else if (line.kind == ScriptLine::Kind::Inactive) {
    inactiveTicks_ += MillisecondsToTicks(std::max<int64_t>(line.milliseconds, 0));
  }
}

// Takes the close and inactive lines that follow the frame just read. A script that runs out of frames
// without a close of its own closes the window right after its last frame. A spell is handed on as it
// passes, the first close once it comes.
void ScriptClock::TakeFollowingLines() {
  if (live_) return;
  while (step_ < script_->size() && script_->KindAt(step_) != ScriptLine::Kind::Keys) {
    const ScriptLine line = (*script_)[step_++];
    if (line.kind == ScriptLine::Kind::Inactive) {
      spells_.push_back(line);
    } else {
      scriptCloseAt_ = std::min(scriptCloseAt_, CloseAt(line));
      if (played_ && !scriptClose_) {
        scriptClose_ = line;
      } else {
        Play(line);
      }
    }
    TakeLine(line);
  }
  if (step_ >= script_->size() && closeAt_ == kNever && !takeOverAtEnd_) closeAt_ = Now();
}

bool ScriptClock::Over() const {
  return !live_ && takeOverAtEnd_ && step_ >= script_->size() && spells_.empty();
}

bool ScriptClock::Reached() {
  if (!Closed()) return false;
  Finish();
  return true;
}

void ScriptClock::Play(const ScriptLine& line) {
  if (!played_ || live_) return;
  if (scriptClose_) {
    keptBack_.Add(line);
  } else {
    played_(line);
  }
}

void ScriptClock::PlayKeptBack() {
  for (const ScriptLine& line : keptBack_) {
    if (line.kind != ScriptLine::Kind::Close) played_(line);
  }
  if (idleFrames_ > 0) played_({ScriptLine::Kind::Keys, idleFrames_, {}, -1});
}

void ScriptClock::ForgetKeptBack() {
  scriptClose_.reset();
  scriptCloseAt_ = kNever;
  outsideClose_.reset();
  outsideCloseAt_ = kNever;
  keptBack_.clear();
  idleFrames_ = 0;
}

// The close that came first is handed on: the script's, with the script's lines that followed it (the
// frames read with no keys after them are its waiting, which it stands for), or one from outside, after
// all that the game read before it.
void ScriptClock::Finish() {
  if (played_ && !live_) {
    if (scriptClose_ && scriptCloseAt_ <= outsideCloseAt_) {
      played_(*scriptClose_);
      for (const ScriptLine& line : keptBack_) played_(line);
    } else if (outsideClose_) {
      PlayKeptBack();
      played_(*outsideClose_);
    }
  }
  ForgetKeptBack();
}

void ScriptClock::TakeOver() {
  if (live_) return;
  if (played_) {
    PlayKeptBack();
    if (outsideClose_) played_(*outsideClose_);
  }
  ForgetKeptBack();
  // The script's spells not yet held are dropped; one taken from outside still passes.
  for (const ScriptLine& spell : spells_) {
    inactiveTicks_ -= MillisecondsToTicks(std::max<int64_t>(spell.milliseconds, 0));
  }
  inactiveTicks_ = std::max<int64_t>(inactiveTicks_, 0);
  spells_.clear();
  script_ = std::make_shared<const Script>();
  step_ = 0;
  framesUsed_ = 0;
  closeAt_ = takenCloseAt_;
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
