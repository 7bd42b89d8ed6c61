// The files a program writes, named on its command line: the recording, the trace, the sound file and
// the frames' folder with its files (see replay/output_file.h). Each is opened without truncating it and
// refused, with one line, when it is the script, another output or a file the game keeps (its settings,
// its lock), a pipe that no one reads, or a file another copy of the game is writing; only when all are
// opened, and each regular one locked, is any of them started. Should the start fail after that, the
// files made here are removed again, so that it leaves no empty file behind.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "programs/replay/output_file.h"

namespace cli {

class Outputs {
 public:
  Outputs() = default;
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // The script, which no output may be.
  void KeepOff(const replay::FileIdentity& script, const std::string& path);
  // A file the game keeps at `path` (called `what`: "the settings file"), which no output may be. It is
  // looked at when each output is opened, so an output that makes it where it was missing is refused too.
  void KeepOff(const std::string& what, const std::string& path);
  // Opens `path`, called `what` in messages ("the trace"). Null, with one line in `error` ("cannot write
  // the trace PATH: why"), when it is refused; the file stays open as long as this object.
  replay::OutputFile* Open(const std::string& what, const std::string& path, std::string& error);
  // Makes the folder `path` (called `what`) when it is missing. False, with one line in `error`.
  bool MakeFolder(const std::string& what, const std::string& path, std::string& error);
  // Opens a file while the program runs (a frame), checked as every output is.
  std::optional<replay::OutputFile> OpenMore(const std::string& what, const std::string& path,
                                             std::string& error);
  // A start that failed: every file and folder made here is removed again.
  void Discard();

  // The one line for an output that cannot be written: "cannot write WHAT PATH: why".
  static std::string CannotWrite(const std::string& what, const replay::OutputFile& file);

 private:
  struct Kept {
    std::string what;
    std::string path;
    replay::FileIdentity identity;
  };
  // Why `file` may not be written: it is the script, another output or a file the game keeps. Empty when
  // it may.
  std::string Clash(const replay::OutputFile& file) const;

  std::vector<Kept> kept_;                // the script and every output, which no other output may be
  std::vector<Kept> keptByPath_;          // the game's own files, known by their paths
  std::deque<replay::OutputFile> files_;  // a deque: the pointers Open gives out stay good
  std::vector<std::string> madeFolders_;
};

}  // namespace cli
