// The game's clock, the same code in the headless stage and in the real window: it moves only by the
// lines of a script (the frames read, inactive spells, the close) and by the game's own waits, so a game
// played in the window is the same game when its lines are played again by yokero-sim.
//
// Time counts 1/44100 s. A successful present adds 735 (1/60 s), a failing one nothing; Sleep(ms) adds
// ms * 44100 / 1000; a waiting play adds what is left of its clip, or less when the close comes first.
// An `inactive MS` line taken after a read holds the next message pump (or the next read, when the spell
// was seen there) for MS ms with the sound paused; a `close +MS` line closes the window MS ms after the
// last read (or after time 0 before any read). The calendar second is epoch + time / 44100.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/clock/script_line.h"

namespace kit {

class Mixer;

class ScriptClock {
 public:
  // Time passing, for whoever renders the sound: `inactive` while the window is inactive. The clock
  // itself has already moved the mixer's game clock (not while inactive).
  using PassHook = std::function<void(int64_t ticks, bool inactive)>;

  // `script`: the lines to play, whose end is a close. `live`: no script; the lines come one by one
  // through Take as they happen, and the keys from whoever reads them.
  ScriptClock(int64_t epoch, Script script, bool live);

  // The window (or stage) opens: time starts at 0 and the lines before the first frame are taken.
  void Start(Mixer& mixer, PassHook hook);
  // Each line of the script as it plays: one frame of keys at each read, and every inactive and close
  // line as it is taken. Set before Start.
  void OnPlayed(std::function<void(const ScriptLine&)> played) { played_ = std::move(played); }
  // The player takes over from the script: what is left of it (its frames, a spell not yet held, its
  // close) is dropped, the time stays, and the clock goes on live from here.
  void TakeOver();

  int Present();
  int Pump();
  // A keyboard read. From a script, fills `keys`; live, leaves them as the caller read them.
  int Read(unsigned char keys[256]);
  void Sleep(int milliseconds);
  void WaitForVoice(Mixer& mixer, int64_t voice);
  int64_t CalendarSeconds() const { return epoch_ + Now() / kTicksPerSecond; }

  // Takes a close or inactive line that follows the last read (live lines, as they happen).
  void Take(const ScriptLine& line);
  // The line `close +MS` for a close seen `sinceNow` ticks from now (a wait in progress): measured from
  // the last read, in whole milliseconds, rounded down.
  ScriptLine CloseLine(int64_t sinceNow) const;

  bool Closed() const { return Now() >= closeAt_; }
  // Ticks until the script's close; a large number when none is known.
  int64_t UntilClose() const { return closeAt_ - Now(); }

 private:
  int64_t Now() const;
  void Pass(int64_t ticks, bool inactive = false);
  void PassInactiveSpell();
  void TakeFollowingLines();

  int64_t epoch_;
  Script script_;
  bool live_;
  Mixer* mixer_ = nullptr;
  PassHook hook_;
  std::function<void(const ScriptLine&)> played_;
  size_t step_ = 0;
  int64_t framesUsed_ = 0;
  int64_t closeAt_;
  int64_t inactiveTicks_ = 0;
  int64_t lastRead_ = 0;
};

}  // namespace kit
