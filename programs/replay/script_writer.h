// Writes a game as a script while it is played (yokero --record): the header, then each line as soon as
// it is complete, in one write of its own, so that a crash loses at most the run of key snapshots in
// progress. Equal snapshots in a row make one `N KEYS` line; keys are written by their names where the
// script has them, by their codes otherwise.
//
// The file stays a valid script whatever happens: should a write fail or fall short (a full disk, a
// reader that went away), a regular file is cut back to its last whole line (a pipe cannot be, and is
// left as it is), one line on stderr says so, and the game goes on unrecorded.
//
// A rewound game is cut back (CutBack): the file loses the lines after the frame the game went back to, a
// run that spans that frame is written shorter, and a comment says a rewind happened there. Each line
// written is remembered for that by where it begins, the frames and time before it and its keys (as an
// index into the sets of keys met): about 32 bytes a line.
//
// A recording runs at most as long as the reader reads (kMaxScriptTicks, counted line by line as the
// reader counts): a line that would take it past ends it with a close at the limit (the frames that fit
// written first), one line on stderr says so, and the game goes on unrecorded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/assets/language.h"
#include "kit/clock/script_line.h"
#include "programs/replay/output_file.h"

namespace replay {

class ScriptWriter {
 public:
  // Writes into `file`, which stays the caller's and is started already.
  explicit ScriptWriter(OutputFile& file) : file_(file) {}

  // A comment with the program's version and the date of `epoch`, then `epoch SECOND` and the labels'
  // lines (LabelLines). False when it cannot be written (the file's Reason says why).
  bool WriteHeader(const std::string& program, int64_t epoch, const kit::LabelStyle& labels);
  // The next line of the game: a frame's keys (one frame), an inactive spell or the close.
  void Take(const kit::ScriptLine& line);
  // Writes the run in progress. Call once, when the game has ended.
  void Finish();
  // The game was rewound from frame `from` to frame `to`: the recording is cut back to its lines as they
  // stand at `to` (its first `to` frames, a run that spans `to` written shorter, the lines among them; a
  // spell or close after the last of them goes too), then `# rewound from frame FROM to frame TO`. False
  // when it cannot be (a pipe, a recording that has ended), and then nothing is changed.
  bool CutBack(int64_t from, int64_t to);
  // Whether CutBack can work on this file: a regular file, or one that keeps nothing (/dev/null).
  bool CanCutBack() const { return file_.Regular() || !file_.KeepsData(); }
  // The same when the program must end at once (out of memory): allocates nothing and says nothing.
  void FinishAtOnce() noexcept;

 private:
  void WriteRun();
  // Writes `line`, newline and all, in one write; `keys`: the index of a run's keys in keySets_, -1 for
  // any other line.
  void Write(const std::string& line, int64_t frames = 0, int keys = -1);
  int KeySet(const std::vector<int>& keys);
  // Whether `line` still fits in the time a script may run; when not, ends the recording at the limit.
  bool Fits(const kit::ScriptLine& line);

  OutputFile& file_;
  std::vector<int> keys_;
  int64_t frames_ = 0;
  int64_t ticks_ = 0;  // the game time of the lines written, as the reader counts it
  bool failed_ = false;
  // Each line written since the header, for CutBack.
  struct Written {
    int64_t start;         // where it begins in the file
    int64_t framesBefore;  // the frames of the lines before it
    int64_t ticksAfter;    // ticks_ once it was written
    int keys;              // a run's keys in keySets_; -1: no run
  };
  std::vector<Written> written_;
  int64_t framesWritten_ = 0;
  std::vector<std::vector<int>> keySets_;
  std::map<std::vector<int>, int> keySetIndex_;
};

// The header lines that name how the labels were drawn: `lang ja` or `lang en`, then `outline` when they
// had an edge, each with its newline.
std::string LabelLines(const kit::LabelStyle& labels);
// One line of a script as the reader reads it back, without its newline.
std::string LineText(const kit::ScriptLine& line);

}  // namespace replay
