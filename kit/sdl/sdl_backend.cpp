#include "kit/sdl/sdl_backend.h"

#include <algorithm>
#include <ctime>

#include "kit/input/actions.h"
#include "kit/kit.h"
#include "kit/rewind.h"
#include "kit/seek.h"
#include "kit/sound/mixer.h"
#include "kit/warn.h"
#include "kit/watch.h"

namespace kit {
namespace {

// How often a waiting play looks at the clock and the events, and an inactive window at its events.
constexpr int kVoicePollMs = 5;
constexpr int kInactivePollMs = 50;
// A long seek looks at the events this often, in frames played quietly, and shows how far it has come
// once it has lasted this long.
constexpr int64_t kSeekPumpFrames = 1000;
constexpr uint64_t kSeekShownAfterMs = 250;
// J and L: 5 s of frames.
constexpr int64_t kSeekStepFrames = 5 * 60;

static_assert(OwnerOf(WindowCommand::kSeekBack) == KeyOwner::kSdlBackend &&
                  OwnerOf(WindowCommand::kSeekOn) == KeyOwner::kSdlBackend &&
                  OwnerOf(WindowCommand::kSeekStart) == KeyOwner::kSdlBackend &&
                  OwnerOf(WindowCommand::kSeekEnd) == KeyOwner::kSdlBackend &&
                  OwnerOf(WindowCommand::kFrameStep) == KeyOwner::kSdlBackend &&
                  OwnerOf(WindowCommand::kSlower) == KeyOwner::kSdlBackend &&
                  OwnerOf(WindowCommand::kFaster) == KeyOwner::kSdlBackend,
              "the backend handles the watching's keys");

int64_t Frames(const Script* script) {
  int64_t frames = 0;
  for (size_t i = 0; script && i < script->size(); ++i) {
    if (script->KindAt(i) == ScriptLine::Kind::Keys) frames += script->FramesAt(i);
  }
  return frames;
}

static_assert(OwnerOf(WindowCommand::kMute) == KeyOwner::kSdlBackend, "the backend handles the mute's keys");

// The calendar second at the game's time 0: the one asked for, else this second.
int64_t StartSecond(int64_t epoch) { return epoch >= 0 ? epoch : static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

// A watched script goes to the clock whole, moved rather than copied (a long one takes much memory), and
// is kept there for a seek back to play it again.
SdlBackend::SdlBackend(int64_t epoch, std::optional<Script> watch, LineHook onLine, bool takeOver)
    : epoch_(StartSecond(epoch)),
      script_(watch ? std::make_shared<const Script>(std::move(*watch)) : nullptr),
      clock_(ScriptClock::Sharing(epoch_, script_, script_ == nullptr)),
      onLine_(std::move(onLine)),
      watching_(script_ != nullptr),
      takeOver_(script_ != nullptr && takeOver),
      events_([this](const SDL_Event& event) {
        // M switches the sound off and on, on every screen, watching too.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && Acts(WindowCommand::kMute, event.key) &&
            mixer_) {
          mixer_->SetMuted(!mixer_->Muted());
          ShowMuted(mixer_->Muted());
        }
        if (event.type == SDL_KEYDOWN) HandleWatchKey(event.key);
        WatchForRewind(event);
        OnEvent(event);
      }) {
  scriptFrames_ = Frames(script_.get());
  WatchClock();
}

// Whether `key` acts as one of `command`'s keys: not when the player gave it to a game action and the
// command yields to that.
bool SdlBackend::Acts(WindowCommand command, const SDL_KeyboardEvent& key) const {
  return IsWindowKey(command, key.keysym.scancode, key.keysym.mod) &&
         !(GivesWayToBoundKeys(command) && events_.BindsKey(key.keysym.scancode));
}

// The watching's keys, while a recording is watched: J and L 5 s back and on (held, again and again),
// Home and End to the first and the last frame, Period one frame on while paused, Minus and Equals (and
// the keypad's) slower and faster. Each is acted on at the next message pump.
void SdlBackend::HandleWatchKey(const SDL_KeyboardEvent& key) {
  if (!watching_) return;
  const bool first = key.repeat == 0;
  if (Acts(WindowCommand::kSeekBack, key)) {
    RequestSeekBy(-kSeekStepFrames);
  } else if (Acts(WindowCommand::kSeekOn, key)) {
    RequestSeekBy(kSeekStepFrames);
  } else if (first && Acts(WindowCommand::kSeekStart, key)) {
    RequestSeek(0);
  } else if (first && Acts(WindowCommand::kSeekEnd, key)) {
    RequestSeek(scriptFrames_ - 1);
  } else if (Acts(WindowCommand::kFrameStep, key)) {
    if (events_.Paused()) RequestFrameStep();
  } else if (first && Acts(WindowCommand::kSlower, key)) {
    RequestSpeed(NextSpeed(WatchSpeed(), -1));
  } else if (first && Acts(WindowCommand::kFaster, key)) {
    RequestSpeed(NextSpeed(WatchSpeed(), 1));
  } else {
    return;
  }
  ShowWatchKey();
}

void SdlBackend::WatchClock() {
  // The watched lines are the game's own until the player takes over.
  if (takeOver_) clock_.OnPlayed([this](const ScriptLine& line) { Emit(line); });
  if (watching_) clock_.OnSpell([this](int64_t ticks) { return HoldWatchedSpell(ticks); });
}

// The watched script from its start, the player not yet taking over; time starts again at 0.
void SdlBackend::Restart(Mixer& mixer) {
  handOnFrom_ = 0;
  if (rewound_) return RestartRewound(mixer);
  if (!script_) return;
  clock_ = ScriptClock::Sharing(epoch_, script_, false);
  watching_ = true;
  takingOver_ = false;
  firstKeys_.fill(0);
  closeTaken_ = false;
  // The watched lines are kept again from the start; those before the frame sought, which the program
  // has already (its recording was cut back to that frame), are not handed on again.
  kept_.clear();
  replaying_ = false;
  handOnFrom_ = SoughtFrame();
  WatchClock();
  clock_.Start(mixer, nullptr);
  ShowRestarted();
  NoteRewind();
}

// The quiet part ends with the pacing counted afresh: the frames it played took no real time.
// Frames passed over for a speed above 100 % are paced as the frames shown: only a seek starts the
// count afresh, and brings the sound to where the game is.
void SdlBackend::SetQuiet(bool quiet, int64_t frame) {
  if (quiet == quiet_) return;
  quiet_ = quiet;
  if (quiet) {
    soughtQuietly_ = false;
    quietFrames_ = 0;
    quietSince_ = SDL_GetPerformanceCounter();
  } else if (open_ && soughtQuietly_) {
    RestartPacing();
    if (WatchSpeed() == 100) mixer_->CatchUpWithGame();
  }
  ShowQuiet(quiet, frame);
}

// The sound plays at 100 % only: faster or slower it is silent, its clock moving as the game's says, and
// back at 100 % it is where the game is.
void SdlBackend::FollowSpeed() {
  const int speed = WatchSpeed();
  if (speed == speed_ || !mixer_) return;
  speed_ = speed;
  mixer_->SetSilenced(speed != 100);
  if (speed == 100) mixer_->CatchUpWithGame();
}

// A long seek looks at the events every so often: the close, Escape (which cancels the seek, not the
// watching), the controls; and it shows how far it has come once it has taken a moment. Nothing of the
// game is touched.
void SdlBackend::PumpDuringSeek() {
  if (!Usable()) return;
  HandleEvents();
  sound_.Feed();
  const uint64_t since = SDL_GetPerformanceCounter() - quietSince_;
  if (since * 1000 / SDL_GetPerformanceFrequency() >= kSeekShownAfterMs) ShowSeeking();
  ActOnWatchRequests();
}

int SdlBackend::Open(Mixer& mixer) {
  mixer_ = &mixer;
  sound_.Start(mixer);
  closeTaken_ = false;
  if (!BeforeSdl() || !StartSdl() || !OpenPlatform(mixer)) {
    Close();
    return -1;
  }
  events_.Open();
  open_ = true;
  clock_.Start(mixer, nullptr);
  TakeRewindRequest();
  NoteRewind();
  return 0;
}

// A close the watched game waited for and did not reach is a line of the game's all the same.
void SdlBackend::Close() {
  clock_.Finish();
  ResetRewind();
  sound_.Close([this](int milliseconds) { Delay(milliseconds); });
  events_.Close();
  ClosePlatform();
  if (sdlUp_) {
    SDL_Quit();
    AfterSdl();
  }
  sdlUp_ = false;
  if (mixer_) mixer_->SetPaused(false);
  mixer_ = nullptr;
  open_ = false;
}

bool SdlBackend::StartSdl() {
  sdlUp_ = InitSdl();
  if (!sdlUp_) WarnOnce("open", "cannot open " + WhatOpens() + ": " + SDL_GetError());
  return sdlUp_;
}

void SdlBackend::Emit(const ScriptLine& line) {
  KeepLine(line);
  if (onLine_ && (handOnFrom_ == 0 || CurrentFrame() >= handOnFrom_)) onLine_(line);
}

// The close becomes a line when the clock is next asked about it: measured from the last read on the
// clock, `sinceNow` ticks of a wait in progress included. A close first seen by a read counts right
// after it. While a script is watched, the clock hands the line on, after what the game read before it.
void SdlBackend::TakeClose(int64_t sinceNow) {
  if (WatchedClose() || !events_.Closed() || closeTaken_) return;
  closeTaken_ = true;
  const ScriptLine line = clock_.CloseLine(sinceNow);
  if (!watching_) Emit(line);
  clock_.Take(line);
}

void SdlBackend::HandleEvents() {
  events_.Poll();
  if (watching_) {
    // The keyboard and the pads do not steer a watched game, but Escape (or a pad's Back) ends it.
    // During a seek, Escape cancels the seek, and ends nothing else until it is let go.
    unsigned char keys[256];
    events_.ReadKeys(keys);
    if (keys[kKeyEscape] && SeekingQuietly()) {
      CancelSeek();
      escapeCancelled_ = true;
    } else if (keys[kKeyEscape] && !escapeCancelled_) {
      events_.MarkClosed();
    } else if (takeOver_ && !SeekingQuietly()) {
      WatchForTakeOver(keys);
    }
    escapeCancelled_ = escapeCancelled_ && keys[kKeyEscape];
  }
}

// A game key pressed while the player may take over (any action's but quit's, which ends the watching;
// the window's own keys take over nothing): the next read takes over, and reads what was pressed since.
void SdlBackend::WatchForTakeOver(const unsigned char keys[256]) {
  for (const Action& action : kActions) {
    takingOver_ = takingOver_ || (action.code != kKeyEscape && keys[action.code] != 0);
  }
  if (!takingOver_) return;
  for (int code = 0; code < 256; ++code) firstKeys_[static_cast<size_t>(code)] |= keys[code];
}

// The rest of the watched script is dropped and the game goes on live, at the same time on its clock.
void SdlBackend::TakeOver() {
  clock_.TakeOver();
  watching_ = false;
  takingOver_ = false;
  NoteRewind();
  ShowTakeOver();
}

// Whether the game is held now: a watched game only by the pause (its script's spells hold it
// otherwise), a played one also while the window is inactive, until quit comes (a pad's Back can come to
// a window without the focus): the game then reads it at once and ends. A seek asked for while paused
// plays on to its frame, which then shows, paused.
bool SdlBackend::Held() const {
  return watching_ ? events_.Paused() && !WatchRequestWaiting() && !SeekingQuietly()
                   : !events_.Active() && !events_.QuitWaiting();
}

// Holds the game while the window is inactive or paused: waits on events without spinning, keeps the
// sound paused and still honours the close box. Pacing then starts afresh, without catching up the lost
// frames. A played game's hold is a line of its script; a watched one's is not, as the script's time
// does not move meanwhile.
void SdlBackend::HoldWhileInactiveOrPaused() {
  if (events_.Closed() || !Held()) return;
  const uint64_t from = SDL_GetPerformanceCounter();
  const bool wasPaused = mixer_->Paused();
  sound_.Feed();
  mixer_->SetPaused(true);
  ShowHold(true);
  bool showedPause = false;
  while (Held() && !events_.Closed()) {
    if (events_.Paused()) ShowPaused(true);
    showedPause = showedPause || events_.Paused();
    WaitForEvent(kInactivePollMs);
    HandleEvents();
  }
  if (showedPause) ShowPaused(false);
  ShowHold(false);
  // Time spent inactive passes while paused, so the clock-pulled mixer does not skip ahead afterwards.
  sound_.Feed();
  mixer_->SetPaused(wasPaused);
  RestartPacing();
  if (watching_) return;
  // The spell, in whole milliseconds: the clock holds it at the next pump or read.
  ScriptLine line;
  line.kind = ScriptLine::Kind::Inactive;
  line.milliseconds =
      static_cast<int64_t>((SDL_GetPerformanceCounter() - from) * 1000 / SDL_GetPerformanceFrequency());
  Emit(line);
  clock_.Take(line);
}

// A watched script's inactive spell: the game and its sound stand still for that long. When the player
// may take over, a game key ends the spell at once, and so does the close, which is taken where it came.
// Returns the ticks held; watching alone, the whole spell (a close ends the watching off the clock).
int64_t SdlBackend::HoldWatchedSpell(int64_t ticks) {
  if (quiet_ && SeekingQuietly()) return ticks;
  sound_.Feed();
  mixer_->SetPaused(true);
  // Faster or slower, a spell lasts as much less or more real time.
  const int speed = WatchSpeed();
  const int64_t passed = std::min(WaitReal(ticks * 100 / speed, takeOver_) * speed / 100, ticks);
  sound_.Feed();
  mixer_->SetPaused(false);
  RestartPacing();
  if (!takeOver_) return ticks;
  TakeClose(passed);
  return passed;
}

// Lets `ticks` of the game's time pass in real time, handling events meanwhile; time the window spends
// inactive does not count. Returns how much passed: less when the window was closed first, or, with
// `untilTakeOver`, when a game key takes over.
int64_t SdlBackend::WaitReal(int64_t ticks, bool untilTakeOver) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  uint64_t counted = 0;
  int64_t passed = 0;
  uint64_t last = SDL_GetPerformanceCounter();
  while (Usable() && passed < ticks && !(untilTakeOver && takingOver_)) {
    sound_.Feed();
    const int64_t leftMs = std::min(ticks - passed, kTicksPerSecond) * 1000 / kTicksPerSecond + 1;
    WaitForEvent(static_cast<int>(std::min<int64_t>(leftMs, kVoicePollMs)));
    HandleEvents();
    const uint64_t now = SDL_GetPerformanceCounter();
    counted += now - last;
    passed = static_cast<int64_t>(counted / frequency * kTicksPerSecond +
                                  counted % frequency * kTicksPerSecond / frequency);
    HoldWhileInactiveOrPaused();
    last = SDL_GetPerformanceCounter();
  }
  return std::min(passed, ticks);
}

// Below 100 % a frame is shown again, paced, for as many frames as the speed is short of 100 %: 2 at
// 50 %, 4 at 25 %; the events are handled meanwhile, and a request or the close ends it.
int SdlBackend::Present(SDL_Surface* frame) {
  if (quiet_) {
    if (!open_ || clock_.Present() != 0) return -1;
    if (SeekingQuietly()) {
      soughtQuietly_ = true;
      if (++quietFrames_ % kSeekPumpFrames == 0) PumpDuringSeek();
    }
    return 0;
  }
  TakeClose(0);
  if (!Usable() || !frame || clock_.Present() != 0) return -1;
  sound_.Feed();
  if (!Show(frame)) return -1;
  if (FrameStepWaiting()) FrameStepDone();
  const int times = watching_ ? 100 / std::min(WatchSpeed(), 100) : 1;
  for (int shown = 1; shown < times && Usable() && !WatchRequestWaiting(); ++shown) {
    PaceFrame();
    sound_.Feed();
    HandleEvents();
    HoldWhileInactiveOrPaused();
    if (Usable()) ShowFrameAgain();
  }
  return 0;
}

// A spell seen here is held by the clock at once, so it counts before the next read; a close seen here
// is measured before that.
int SdlBackend::Pump() {
  if (!open_) return -1;
  if (quiet_) return clock_.Pump() != 0 || (WatchedClose() && events_.Closed()) ? -1 : 0;
  if (!events_.Closed()) {
    PaceFrame();
    sound_.Feed();
    HandleEvents();
    HoldWhileInactiveOrPaused();
    ActOnRewind();
    AfterPump();
  }
  if (WatchedClose() && events_.Closed()) return -1;
  TakeClose(0);
  if (clock_.Pump() != 0 || events_.Closed()) return -1;
  // Between two frames: the speed followed, and a seek asked for made (one back does not return). The
  // recording ends right after its last frame: a seek there pauses, so that the frame stays to be seen.
  FollowSpeed();
  ActOnWatchRequests();
  if (watching_ && SeekingQuietly() && SoughtFrame() >= scriptFrames_ - 1) events_.SetPaused(true);
  return 0;
}

int SdlBackend::ReadKeys(unsigned char keys[256]) {
  if (!open_ || (WatchedClose() && events_.Closed())) return -1;
  if (!events_.Closed() && !quiet_) {
    HandleEvents();
    HoldWhileInactiveOrPaused();
  }
  if (ReplayingRewound()) return clock_.Read(keys);
  // A window closed meanwhile is not taken over: the close ends the watched game where it came.
  if (takingOver_ && !events_.Closed()) TakeOver();
  if (watching_ && !takeOver_) return events_.Closed() ? -1 : clock_.Read(keys);
  if (watching_) {
    // The script's frame, which the clock hands on as a line; a close seen meanwhile follows it.
    if (clock_.Read(keys) != 0) return -1;
    TakeClose(0);
    return 0;
  }
  events_.ReadKeys(keys);
  DropRewindKey(keys);
  // The frame that takes over reads the keys that took over, however short their press.
  for (int code = 0; code < 256; ++code) keys[code] |= firstKeys_[static_cast<size_t>(code)];
  firstKeys_.fill(0);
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

// Draws, plays and reads pass here first. Time that went by since the last call reaches the
// clock-pulled mixer before a new voice starts, or the new voice would lose it from its length. A spell
// seen here is held by the clock at the next pump or read, and a close is measured at the next question
// to the clock.
void SdlBackend::Update() {
  if (!Usable() || quiet_) return;
  sound_.Feed();
  HandleEvents();
  HoldWhileInactiveOrPaused();
}

// A close that comes during the sleep is seen at the pump after the next present, and measured there.
// Watched faster or slower, the game's waits last as much less or more real time, in the frames passed
// over for the speed too; a seek waits for nothing.
void SdlBackend::Sleep(int milliseconds) {
  if (quiet_ && SeekingQuietly()) return clock_.Sleep(milliseconds);
  TakeClose(0);
  const auto real = static_cast<int>(int64_t{milliseconds} * 100 / WatchSpeed());
  if (real > 0 && !events_.Closed()) Delay(real);
  if (!WatchedClose() || !events_.Closed()) clock_.Sleep(milliseconds);
}

// A waiting play lasts what is left of its clip on the game's clock, whatever the device did; a close
// during it is measured where it came, at most the clip's length on. A watched script's close ends it
// at the script's time.
void SdlBackend::WaitForVoice(Mixer& mixer, int64_t voice) {
  if (quiet_ && SeekingQuietly()) return clock_.WaitForVoice(mixer, voice);
  TakeClose(0);
  if (!Usable()) {
    if (!WatchedClose()) clock_.WaitForVoice(mixer, voice);
    return;
  }
  int64_t ticks = mixer.VoiceRemaining(voice);
  if (ticks < 0) ticks = kNever;
  const int64_t bound = std::min(ticks, clock_.UntilClose());
  const int speed = WatchSpeed();
  const int64_t passed = bound > kNever / 100
                             ? WaitReal(bound, false)
                             : std::min(WaitReal(bound * 100 / speed, false) * speed / 100, bound);
  TakeClose(passed);
  if (!WatchedClose() || !events_.Closed()) clock_.WaitForVoice(mixer, voice);
}

}  // namespace kit
