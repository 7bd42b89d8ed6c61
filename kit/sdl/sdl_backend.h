// What the desktop window and the page share as backends. The game's time is the script clock's
// (kit/clock/script_clock.h), as in yokero-sim: what happens (a key snapshot read, an inactive spell,
// the close) becomes a line of a script, and only those lines and the game's own waits move the clock.
// The dice, IsClipPlaying and the waits follow that clock, so a game replays exactly from its lines;
// real time only paces it. Watching a script, its lines move the clock and the game follows them at
// real speed, unless the player may take over (practice from a recording): then the first game key
// pressed takes over at the frame that reads it (one pressed during a watched spell ends the spell
// there), and the game goes on live from there. Events come through the one pump
// (kit/sdl/event_pump.h), the sound goes out through kit/sdl/sound_output.h, and an inactive or paused
// window holds the game here; M switches the sound off and on.
//
// SDL starts here as the window or the page opens (its video, on which the events, the pads and the sound
// build), and stops here as it closes, after everything of the platform's. A platform adds what comes
// before SDL starts, where the frame goes, how frames are paced and how real time is waited for.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/clock/script_clock.h"
#include "kit/input/actions.h"
#include "kit/sdl/event_pump.h"
#include "kit/sdl/sound_output.h"

namespace kit {

class SdlBackend : public Backend {
 public:
  using LineHook = std::function<void(const ScriptLine&)>;

  // `epoch`: the calendar second at the game's time 0; negative: the second the backend is made. `watch`:
  // a script to watch instead of a player.
  // `onLine`: each line of the game as soon as it happens (not while watching, unless `takeOver`).
  // `takeOver`: the player may take over the watched game, and its lines go to onLine as they play.
  SdlBackend(int64_t epoch, std::optional<Script> watch, LineHook onLine, bool takeOver);
  ~SdlBackend() override = default;

  int Open(Mixer& mixer) final;
  void Close() final;
  int Present(SDL_Surface* frame) final;
  int Pump() final;
  int ReadKeys(unsigned char keys[256]) final;
  void Update() final;
  void Sleep(int milliseconds) final;
  int64_t CalendarSeconds() final { return clock_.CalendarSeconds(); }
  void WaitForVoice(Mixer& mixer, int64_t voice) final;
  // A watched script plays again from its start (a seek back), watched as at first, taken over or not.
  bool CanRestart() const final { return script_ != nullptr || rewound_ != nullptr; }
  void Restart(Mixer& mixer) final;
  void SetQuiet(bool quiet, int64_t frame) final;
  bool Watched() const final { return open_ && watching_; }
  int64_t WatchLength() const final { return scriptFrames_; }
  bool WatchPaused() const final { return events_.Paused(); }

 protected:
  // What must come before SDL starts: its hints, and what may refuse the game before it does. False
  // after one line on stderr; Close follows.
  virtual bool BeforeSdl() { return true; }
  // What the platform opens on SDL, for the line on stderr should SDL not start: "the canvas".
  virtual std::string WhatOpens() const = 0;
  // With SDL up: the window or the canvas open, the pacing started, and the sound where it may start now.
  // False after one line on stderr; Close follows.
  virtual bool OpenPlatform(Mixer& mixer) = 0;
  // Everything OpenPlatform opened, after the sound has faded out and before SDL stops; more than once is
  // harmless.
  virtual void ClosePlatform() = 0;
  // SDL's own start, for a platform that must hold something back while SDL takes it (the desktop's
  // closing signals), and what the platform takes back once SDL has stopped.
  virtual bool InitSdl() { return SDL_Init(SDL_INIT_VIDEO) == 0; }
  virtual void AfterSdl() {}
  // Puts the frame on the screen. False when it cannot.
  virtual bool Show(SDL_Surface* frame) = 0;
  // Returns when the next frame is due; called as each message pump begins.
  virtual void PaceFrame() = 0;
  // Counts frames afresh from now, without catching up the time a hold or a switch took.
  virtual void RestartPacing() = 0;
  // Hands the platform `milliseconds` of real time; WaitForEvent returns early when an event comes.
  virtual void Delay(int milliseconds) = 0;
  virtual void WaitForEvent(int milliseconds) = 0;
  // What only this platform handles: sees every event before the pump does.
  virtual void OnEvent(const SDL_Event&) {}
  // While the game is paused, shows that it is (`paused`) over the last frame shown, again and again as
  // the hold waits; at its end, the last frame as it was. Nothing of it goes into the game's frame.
  virtual void ShowPaused(bool /*paused*/) {}
  // After the events of a message pump have been handled, while the window is open.
  virtual void AfterPump() {}
  // The game is held because the window is inactive (true), or goes on again (false).
  virtual void ShowHold(bool /*held*/) {}
  // M has switched the sound off (`muted`) or on again.
  virtual void ShowMuted(bool /*muted*/) {}
  // The player has taken over the watched game: from this frame on it is played.
  virtual void ShowTakeOver() {}
  // The game is played quietly to a later frame (`quiet`), or shows again from frame `frame` on.
  virtual void ShowQuiet(bool /*quiet*/, int64_t /*frame*/) {}
  // A long seek goes on (kit/watch.h tells how far): the last frame shown once more, with its progress.
  virtual void ShowSeeking() {}
  // Below 100 % a frame is shown for more than one paced frame: it is shown again, paced as a frame is.
  virtual void ShowFrameAgain() {}
  // One of the watching's keys was acted on.
  virtual void ShowWatchKey() {}
  // The game has started again from its first line (a seek back): watched again, not taken over.
  virtual void ShowRestarted() {}
  // A rewind was asked for in a run that cannot rewind (kit/rewind.h's TurnRewindOff).
  virtual void ShowRewindOff() {}

  EventPump& Events() { return events_; }
  SoundOutput& Sound() { return sound_; }
  bool Watching() const { return watching_; }

 private:
  void HandleEvents();
  void HandleWatchKey(const SDL_KeyboardEvent& key);
  bool Acts(WindowCommand command, const SDL_KeyboardEvent& key) const;
  void FollowSpeed();
  void PumpDuringSeek();
  void WatchForTakeOver(const unsigned char keys[256]);
  void TakeOver();
  bool Held() const;
  bool StartSdl();
  void HoldWhileInactiveOrPaused();
  int64_t HoldWatchedSpell(int64_t ticks);
  int64_t WaitReal(int64_t ticks, bool untilTakeOver);
  void Emit(const ScriptLine& line);
  void WatchClock();
  void TakeClose(int64_t sinceNow);
  bool Usable() const { return open_ && !events_.Closed(); }
  // Whether a close ends a watched game at once, off the clock: while watching, unless the player may
  // take over (then a close is a line of the game's, as in play).
  bool WatchedClose() const { return watching_ && !takeOver_; }

  // Rewind while playing (kit/rewind.h), in sdl_rewind.cpp: the game's lines are kept as they happen, and
  // a step back cuts them and starts the game again from them, to be taken over where they end.
  void KeepLine(const ScriptLine& line) { kept_.Add(line); }
  void WatchForRewind(const SDL_Event& event);
  void ActOnRewind();
  bool HoldWhileRewinding();
  void Rewind();
  void RestartRewound(Mixer& mixer);
  bool ReplayingRewound();
  void DropRewindKey(unsigned char keys[256]) const;
  void NoteRewind() const;

  int64_t epoch_;
  // The watched script as it came, shared with the clock, to play again from its start; null: none.
  std::shared_ptr<const Script> script_;
  ScriptClock clock_;
  LineHook onLine_;
  bool watching_;
  bool takeOver_;
  bool takingOver_ = false;                     // a game key was pressed: the next read is the player's
  std::array<unsigned char, 256> firstKeys_{};  // ... and the keys seen then
  bool open_ = false;
  bool sdlUp_ = false;
  bool closeTaken_ = false;       // the close is a line of the clock's
  bool quiet_ = false;            // played quietly to a later frame: nothing shown, paced, pumped or waited
  bool soughtQuietly_ = false;    // ... and a seek is among those frames, not only the speed's
  int64_t quietFrames_ = 0;       // frames of the seek so far
  uint64_t quietSince_ = 0;       // the performance counter as the seek began
  bool escapeCancelled_ = false;  // Escape cancelled a seek: it ends nothing until it is let go
  int64_t scriptFrames_ = 0;      // the watched script's frames
  int64_t handOnFrom_ = 0;  // after a seek back: the lines of the frames before this one are not handed on
  int speed_ = 100;         // the speed the sound and the spells follow now
  EventPump events_;
  SoundOutput sound_;
  Mixer* mixer_ = nullptr;
  Script kept_;                            // the game's lines so far, to be cut back by a rewind
  std::shared_ptr<const Script> rewound_;  // the kept lines cut back, until the game starts again from them
  bool replaying_ = false;                 // ... and while it plays them again, to the rewind's frame
  bool rewindHeld_ = false;                // the rewind's key is held: a step back about every 250 ms
  uint64_t rewindStepAt_ = 0;              // when the frame of the last step back showed; 0: not yet
};

}  // namespace kit
