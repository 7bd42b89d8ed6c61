// Writes a game as a script while it is played (yokero --record): the header, then each line as soon as
// it is complete, flushed at once, so that a crash loses at most the run of key snapshots in progress.
// Equal snapshots in a row make one `N KEYS` line; keys are written by their names where the script has
// them, by their codes otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/clock/script_line.h"

namespace replay {

class ScriptWriter {
 public:
  // Writes into `file`, which stays the caller's. `name` names it in the one line written to stderr
  // should a write fail mid-game (the game then goes on unrecorded).
  ScriptWriter(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

  // A comment with the program's version and the date of `epoch`, then `epoch SECOND`. False when it
  // cannot be written.
  bool WriteHeader(const std::string& program, int64_t epoch);
  // The next line of the game: a frame's keys (one frame), an inactive spell or the close.
  void Take(const kit::ScriptLine& line);
  // Writes the run in progress. Call once, when the game has ended.
  void Finish();

 private:
  void WriteRun();
  void Write(const std::string& text);

  std::FILE* file_;
  std::string name_;
  std::vector<int> keys_;
  int64_t frames_ = 0;
  bool failed_ = false;
};

// One line of a script as the reader reads it back, without its newline.
std::string LineText(const kit::ScriptLine& line);

}  // namespace replay
