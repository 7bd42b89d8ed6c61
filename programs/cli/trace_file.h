// A trace named on a command line, as both programs write it: through a buffer of 1 MiB, at no cost a
// frame would notice, into a file opened as every output is (cli/outputs.h).
#pragma once

#include <ostream>
#include <string>

#include "programs/replay/output_file.h"
#include "programs/replay/trace_writer.h"

namespace cli {

class TraceFile {
 public:
  explicit TraceFile(replay::OutputFile& file);
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Empties the file and writes its first byte at once. False when that cannot be written.
  bool Start();
  // Watches the game and the kit from the next run on; Detach stops both.
  void Attach() { writer_.Attach(); }
  void Detach() { writer_.Detach(); }
  // Writes the final object with `exitCode` and all that is buffered. False, with one line in `error`,
  // when the trace could not be written whole.
  bool Finish(int exitCode, std::string& error);
  // When the program must end at once (out of memory): what is buffered and the final object with
  // `exitCode`, allocating nothing and saying nothing.
  void FinishAtOnce(int exitCode) noexcept { writer_.FinishAtOnce(exitCode); }
  // Whether the trace can follow a rewind: a regular file (or one that keeps nothing, /dev/null). Then it
  // keeps where its frames begin from now on.
  bool FollowRewinds();
  // The game was rewound to frame `frame`: the trace is cut back to the frames before it, which are not
  // written again. False when the file could not be cut.
  bool CutBack(int64_t frame);

 private:
  replay::OutputFile& file_;
  replay::LineBuffer buffer_;
  std::ostream stream_;
  replay::TraceWriter writer_;
};

}  // namespace cli
