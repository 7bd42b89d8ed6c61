// The game's clock, the same code in the headless stage and in the real window: it moves only by the
// lines of a script (the frames read, inactive spells, the close) and by the game's own waits, so a game
// played in the window is the same game when its lines are played again by yokero-sim.
//
// Time counts 1/44100 s. A successful present adds 735 (1/60 s), a failing one nothing; Sleep(ms) adds
// ms * 44100 / 1000; a waiting play adds what is left of its clip, or less when the close comes first.
// An `inactive MS` line taken after a read holds the next message pump (or the next read, when the spell
// was seen there) for MS ms with the sound paused; a `close +MS` line closes the window MS ms after the
// last read (or after time 0 before any read). The calendar second is epoch + time / 44100.
//
// A script watched in the window, which the player may take over, is handed on line by line as the game
// reaches each: a frame as it is read, a spell as it passes, the close once the game gets there. A close
// that the game waits for stays back until it comes, and so does all that follows it meanwhile (the frames
// read with no keys once the script's are over): should the player take over first, the close is dropped
// and what followed it is handed on, so that those lines bring the game to the very point the player
// took it from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/clock/script_line.h"

namespace kit {

class Mixer;

class ScriptClock {
 public:
  // Time passing, for whoever renders the sound: `inactive` while the window is inactive. The clock
  // itself has already moved the mixer's game clock (not while inactive).
  using PassHook = std::function<void(int64_t ticks, bool inactive)>;
  // A spell of the script, held in real time by whoever watches it: returns the ticks it was held, fewer
  // when it was cut short (the player took over, or closed the window: that close is taken first).
  using HoldHook = std::function<int64_t(int64_t ticks)>;

  // `script`: the lines to play, whose end is a close. `live`: no script; the lines come one by one
  // through Take as they happen, and the keys from whoever reads them.
  ScriptClock(int64_t epoch, Script script, bool live);
  // The same, over a script that others may share and play again: the clock only reads it.
  static ScriptClock Sharing(int64_t epoch, std::shared_ptr<const Script> script, bool live);

  // The window (or stage) opens: time starts at 0 and the lines before the first frame are taken.
  void Start(Mixer& mixer, PassHook hook);
  // Each line of the script as the game reaches it: one frame of keys at each read, a spell as it passes,
  // the close once it comes. A spell cut short is handed on as what passed of it: `inactive MS` of the
  // whole milliseconds held, or, cut by a close, of as many as reach that close. A close taken from
  // outside while the script plays (the close box) is handed on too, once reached. Set before Start.
  void OnPlayed(std::function<void(const ScriptLine&)> played) { played_ = std::move(played); }
  // Each spell of the script is held by `hold` before the clock passes it. Set before Start.
  void OnSpell(HoldHook hold) { hold_ = std::move(hold); }
  // The player takes over from the script: what is left of it (its frames, a spell not yet held, its
  // close) is dropped, the time stays, and the clock goes on live from here. What followed a close not
  // reached is handed on first. What was taken from outside stays: a spell still to pass, and a close,
  // which is handed on after what the game read before it. Once live, a take-over changes nothing.
  void TakeOver();
  // The script ends where the player takes over, not in a close (a rewind plays the game's own lines
  // again up to a frame, and the player goes on from there). Set before Start.
  void TakeOverAtEnd() { takeOverAtEnd_ = true; }
  // Whether such a script has been played to its end: the next read is the player's.
  bool Over() const;
  bool Live() const { return live_; }
  // The game has ended. A close it was waiting for, or one taken and not yet asked about, is handed on
  // all the same, with what followed it: the game's waits were bounded by it.
  void Finish();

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
  ScriptClock(int64_t epoch, std::shared_ptr<const Script> script, bool live, int shared);
  int64_t Now() const;
  void Pass(int64_t ticks, bool inactive = false);
  void PassInactiveSpell();
  void TakeFollowingLines();
  void TakeLine(const ScriptLine& line);
  // Whether the window is closed; hands the close on when it is first found so.
  bool Reached();
  // Hands `line` on, or keeps it back behind a close not yet reached.
  void Play(const ScriptLine& line);
  // Hands on what was kept back behind the close, less any close (a close not reached is dropped).
  void PlayKeptBack();
  // Forgets the closes not handed on and what was kept back behind them.
  void ForgetKeptBack();
  int64_t CloseAt(const ScriptLine& close) const;

  int64_t epoch_;
  std::shared_ptr<const Script> script_;
  bool live_;
  Mixer* mixer_ = nullptr;
  PassHook hook_;
  std::function<void(const ScriptLine&)> played_;
  HoldHook hold_;
  std::vector<ScriptLine> spells_;  // the script's spells taken and not yet passed, as they were written
  // The script's first close, once taken, until it is handed on; where it closes; what came after it.
  std::optional<ScriptLine> scriptClose_;
  int64_t scriptCloseAt_ = kNever;
  Script keptBack_;
  int64_t idleFrames_ = 0;  // read after the script's frames, with no keys, while its close is awaited
  // A close taken from outside while the script plays, until it is handed on; where it closes.
  std::optional<ScriptLine> outsideClose_;
  int64_t outsideCloseAt_ = kNever;
  size_t step_ = 0;
  int64_t framesUsed_ = 0;
  int64_t closeAt_;
  int64_t inactiveTicks_ = 0;
  int64_t lastRead_ = 0;
  bool takeOverAtEnd_ = false;
  int64_t takenCloseAt_ = kNever;  // the first close taken from outside, which a take-over keeps
};

}  // namespace kit
