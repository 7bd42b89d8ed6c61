// Reads a replay script: the keys of each frame and the window's life, as text, one instruction a line.
//
//   # a comment runs to the end of the line
//   epoch 1767225600     the calendar second at virtual time 0 (optional; only before any other line)
//   lang en              the labels in English (optional, before the frames): what its player saw
//   outline              the labels with a dark edge (optional, before the frames)
//   120 -                the next 120 frames read no key
//   30 up,left           the next 30 frames read Up and Left; names esc r s k space up down left right,
//   5 57,200             or DirectInput codes 0 .. 255
//   inactive 2000        after the previous frame the window is inactive for 2000 ms
//   close                the close box is pressed right after the previous frame
//   close +250           ... or 250 ms of virtual time after it
//
// A frame is one successful evaluation of the Frame protocol, on any screen. Frame counts are kept as
// counts, never expanded, so a script's size in memory follows its length in text. The script as a whole
// may run at most kMaxScriptHours of game time (its frames, inactive spells and close delays together),
// which keeps the virtual clock far from overflow and a run's trace from growing for ever. A UTF-8
// byte-order mark before the first line is passed over, and a line may end in CR LF.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/assets/language.h"
#include "kit/clock/script_line.h"

namespace replay {

// Far beyond any real game (the longest run the tests make, a thousand games lost one after another, is
// 11.6 hours) and far short of for ever.
constexpr int64_t kMaxScriptHours = 72;
constexpr int64_t kMaxScriptTicks = kMaxScriptHours * 3600 * kit::kTicksPerSecond;
// The game time one line of a script takes against kMaxScriptTicks: a run's frames, an inactive spell's
// or a close's milliseconds (a close right after a frame takes none); kit::kNever when it is beyond
// counting. The reader counts a script's time by it, and the writer a recording's, so that a recording
// never holds what the reader refuses.
int64_t LineTicks(const kit::ScriptLine& line);
// The most a script file may hold: an hour of play with a new key every frame is about 2 MB.
constexpr int64_t kMaxScriptBytes = int64_t{16} << 20;

struct ScriptInput {
  int64_t epoch = kit::kDefaultEpoch;
  // What the player saw: the lines' language (nullopt without a lang line) and their edge. A viewer who
  // names a language sees the game in it all the same.
  std::optional<kit::Language> language;
  bool outline = false;
  kit::Script steps;
};

// Reads a script piece by piece, as it comes from its file: the text is never held whole, only the line
// in progress, so a script takes little more memory than its steps.
class ScriptReader {
 public:
  ScriptReader();
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // Reads the next piece of the text. False on a fault, with Error() saying what (and every later call is
  // false too).
  bool Feed(std::string_view piece);
  // The text has ended (its last line may have no newline): fills `out` and returns true, or false.
  bool End(ScriptInput* out);
  // "line N: what is wrong", or "out of memory while reading the script".
  const std::string& Error() const { return error_; }

 private:
  class Lines;
  bool Line(std::string_view line);

  std::unique_ptr<Lines> lines_;
  std::string carry_;  // the line in progress, begun in an earlier piece
  int64_t lineNumber_ = 0;
  std::string error_;
};

// Fills `out` from `text` and returns true, or returns false with "line N: what is wrong" in `error`.
// Pure: no I/O, no exceptions.
bool ReadScript(std::string_view text, ScriptInput* out, std::string* error);

// The DirectInput code of a key name of the script ("esc", "up", ...), or -1.
int KeyCodeOfName(std::string_view name);
// The script's name of a DirectInput code, or "" for a key without one (written as its code).
std::string_view KeyNameOfCode(int code);

}  // namespace replay
