// Rewind while playing, in the backend the window and the page share (kit/rewind.h). The game's lines are
// kept as they happen (Emit), as compact as a script keeps them. A step back from frame N cuts them at
// F = N - 60 (0 at least), tells the program to cut its recording and its trace there too, and starts the
// game again from the cut lines: played quietly to F, where they end and the player takes over, live.
// Nothing of the rewind itself becomes a line: its key never reaches the Key snapshot, and the time it
// holds the game is no spell.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "kit/input/actions.h"
#include "kit/input/key_table.h"
#include "kit/rewind.h"
#include "kit/sdl/sdl_backend.h"
#include "kit/seek.h"
#include "kit/sound/mixer.h"
#include "kit/warn.h"

namespace kit {
namespace {

// Held, the key steps back about four times a second, each step a second of the game.
constexpr uint64_t kRewindRepeatMs = 250;
constexpr int kRewindPollMs = 10;

static_assert(OwnerOf(WindowCommand::kRewind) == KeyOwner::kSdlBackend,
              "the backend handles the rewind's keys");

uint64_t RealMs() { return SDL_GetPerformanceCounter() * 1000 / SDL_GetPerformanceFrequency(); }

}  // namespace

// The rewind's key, unless the player gave it to an action: a press asks for a step at once (however
// short, one step at least), and while it is held the pump steps on.
void SdlBackend::WatchForRewind(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  const SDL_Keysym& key = event.key.keysym;
  if (!IsWindowKey(WindowCommand::kRewind, key.scancode, key.mod) || events_.BindsKey(key.scancode)) return;
  if (event.type == SDL_KEYUP) {
    rewindHeld_ = false;
    return;
  }
  if (event.key.repeat != 0) return;
  rewindHeld_ = true;
  rewindStepAt_ = 0;
  RequestRewind();
}

void SdlBackend::NoteRewind() const { NoteRewindable(open_ && !watching_); }

// At the pump, between two frames: a step asked for (the key, the page's button), or the next one of a
// held key. In a run that cannot rewind, the player is told why, once on stderr and by the window.
void SdlBackend::ActOnRewind() {
  bool asked = TakeRewindRequest();
  if (!asked && rewindHeld_) asked = HoldWhileRewinding();
  if (!asked || events_.Closed()) return;
  const RewindView view = CurrentRewind();
  if (view.off) {
    rewindHeld_ = false;
    WarnOnce("rewind", std::string("rewind is off: ") + view.whyOff);
    ShowRewindOff();
    return;
  }
  if (view.available) Rewind();
}

// The frame a step reached stays on the screen while the key is held, the game and its sound standing
// still, off the game's clock; true when the next step is due, false once the key is let go (play goes
// on live), the window closes or quit comes.
bool SdlBackend::HoldWhileRewinding() {
  if (!CurrentRewind().available) {
    rewindHeld_ = false;
    return false;
  }
  if (rewindStepAt_ == 0) rewindStepAt_ = RealMs();
  const bool wasPaused = mixer_->Paused();
  sound_.Feed();
  mixer_->SetPaused(true);
  bool due = false;
  while (rewindHeld_ && Usable() && !events_.QuitWaiting()) {
    const uint64_t now = RealMs();
    // At frame 0 there is nothing further back: the first frame stays until the key is let go.
    if (now >= rewindStepAt_ + kRewindRepeatMs && CurrentFrame() > 0) {
      due = true;
      break;
    }
    WaitForEvent(static_cast<int>(std::min<uint64_t>(rewindStepAt_ + kRewindRepeatMs - now, kRewindPollMs)));
    events_.Poll();
  }
  sound_.Feed();
  mixer_->SetPaused(wasPaused);
  RestartPacing();
  return due;
}

// One step back from the frame shown: the kept lines are cut, the program cuts what it keeps, and the game
// starts again (this call does not return). At the first frame there is nothing to go back to.
void SdlBackend::Rewind() {
  const int64_t from = CurrentFrame();
  if (from <= 0) return;
  const int64_t to = std::max<int64_t>(from - kRewindStepFrames, 0);
  kept_.CutAtFrame(to);
  CutForRewind(from, to);
  rewound_ = std::make_shared<const Script>(kept_);
  rewindStepAt_ = 0;
  SeekToFrame(to);
}

// The game from its first line again, its own lines played as a script without a close, which the player
// takes over where they end; nothing of them is handed on again (the program has them, cut).
void SdlBackend::RestartRewound(Mixer& mixer) {
  clock_ = ScriptClock::Sharing(epoch_, std::exchange(rewound_, nullptr), false);
  clock_.TakeOverAtEnd();
  watching_ = false;
  replaying_ = true;
  takingOver_ = false;
  firstKeys_.fill(0);
  closeTaken_ = false;
  clock_.Start(mixer, nullptr);
  NoteRewind();
}

// Whether this read is one of the kept lines played again; at their end the clock goes live, and the
// read is the player's.
bool SdlBackend::ReplayingRewound() {
  if (!replaying_) return false;
  if (!clock_.Over()) return true;
  clock_.TakeOver();
  replaying_ = false;
  return false;
}

// The rewind's key is the window's, not the game's: it never reaches the Key snapshot (a key the player
// gave to an action plays that action's key instead).
void SdlBackend::DropRewindKey(unsigned char keys[256]) const {
  for (const WindowKey& k : kWindowKeys) {
    const int code = DirectInputCode(k.key.scancode);
    if (k.command == WindowCommand::kRewind && code > 0 && code < 256) keys[code] = 0;
  }
}

}  // namespace kit
