// Reads a replay script: the keys of each frame and the window's life, as text, one instruction a line.
//
//   # a comment runs to the end of the line
//   epoch 1767225600     the calendar second at virtual time 0 (optional; only before any other line)
//   120 -                the next 120 frames read no key
//   30 up,left           the next 30 frames read Up and Left; names esc r s k space up down left right,
//   5 57,200             or DirectInput codes 0 .. 255
//   inactive 2000        after the previous frame the window is inactive for 2000 ms
//   close                the close box is pressed right after the previous frame
//   close +250           ... or 250 ms of virtual time after it
//
// A frame is one successful evaluation of the Frame protocol, on any screen. Frame counts are kept as
// counts, never expanded, so a script's size in memory follows its length in text. The script as a
// whole must fit the virtual clock: its frames and its millisecond spells together stay far below
// 2^63 ticks of 1/44100 s, so that the headless clock cannot overflow while it plays them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/clock/script_line.h"

namespace replay {

struct ScriptInput {
  int64_t epoch = kit::kDefaultEpoch;
  std::vector<kit::ScriptLine> steps;
};

// Fills `out` from `text` and returns true, or returns false with "line N: what is wrong" in `error`.
// Pure: no I/O, no exceptions.
bool ReadScript(std::string_view text, ScriptInput* out, std::string* error);

// The DirectInput code of a key name of the script ("esc", "up", ...), or -1.
int KeyCodeOfName(std::string_view name);
// The script's name of a DirectInput code, or "" for a key without one (written as its code).
std::string_view KeyNameOfCode(int code);

}  // namespace replay
