// A file the programs write: a recording, a trace, a sound file, a frame.
//
// It is opened without truncating it and without waiting, so that a file that turns out to be the script
// or another output, or a pipe that nobody reads, is refused before a byte of it is lost: a pipe (or a
// process substitution, >(gzip >t.gz)) must have its reader when it is opened. Only then does Start empty
// a regular file; a pipe or a device is written as it is. A failed write stops the file for good and keeps
// its reason; a regular file can then be cut back to its last whole unit (a line, a sample frame), where a
// pipe cannot. Writing into a pipe whose reader has gone is such a failure (the programs ignore SIGPIPE).
//
// A regular file is locked while it is written (Lock, before Start empties it): two copies of the game,
// whatever lock folders they were given, never write one file; the second is refused and the first's
// file is untouched. A pipe or a device is not locked: it keeps nothing that a second writer could spoil.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// Which file a descriptor is: two names for one file have the same device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class OutputFile {
 public:
  // Opens `path` to write. On refusal returns nothing, with the reason in `why`: the system's, or "no one
  // reads from it" for a pipe without a reader.
  static std::optional<OutputFile> Open(const std::string& path, std::string* why);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  const std::string& Path() const { return path_; }
  FileIdentity Identity() const { return identity_; }
  // A regular file: it can be emptied, cut back and written at any place.
  bool Regular() const { return regular_; }
  // A file that keeps what is written, so that two outputs (or an output and the script) must not be it:
  // anything but a device such as /dev/null, whose writes go nowhere or to a terminal.
  bool KeepsData() const { return keepsData_; }

  // Takes a regular file for this process alone, with an advisory lock (flock) that every program of the
  // game takes before it empties a file and keeps until it closes it. False, with the reason in `why`
  // ("another copy of Yokero is writing it"), when another holds it. A pipe or a device is not locked,
  // nor a file on a file system that keeps no locks.
  bool Lock(std::string* why);
  // Empties a regular file. False when that fails (see Reason).
  bool Start();
  // Writes all of `size` bytes at the end. False when any part could not be written: nothing more is
  // written then. Size counts what did reach the file, a part of the last write included.
  bool Write(const void* data, size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Writes over bytes already written, in a regular file.
  bool WriteAt(int64_t offset, const void* data, size_t size);
  // Cuts a regular file back to `size` bytes; what is written next follows them.
  bool CutBack(int64_t size);
  int64_t Size() const { return size_; }
  bool Failed() const { return error_ != 0; }
  // Why the first failure happened, in the system's words ("No space left on device").
  std::string Reason() const;
  // Closes the file. False when it was failed already or the close reports a failure.
  bool Close();
  // Removes again a file that this Open made (a start that failed leaves no empty file behind), unless
  // another copy took it first.
  void Discard();

 private:
  OutputFile() = default;
  bool Fail(int error);

  int fd_ = -1;
  std::string path_;
  FileIdentity identity_;
  bool regular_ = false;
  bool keepsData_ = false;
  bool made_ = false;
  bool takenByAnother_ = false;  // Lock found it held: what this Open made is another copy's now
  int64_t size_ = 0;
  int error_ = 0;
};

// Writes into an OutputFile through a buffer, a whole buffer at a time (the trace's: writing costs a frame
// nothing to speak of). After a failed write nothing more is written, and a regular file is cut back to
// its last whole line.
class LineBuffer final : public std::streambuf {
 public:
  LineBuffer(OutputFile& file, size_t size);
  ~LineBuffer() override;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  // Writes what is buffered, then cuts a regular file back to `size` bytes, the end of a whole line.
  bool CutBack(int64_t size);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();

  OutputFile& file_;
  std::vector<char> buffer_;
  int64_t wholeLines_ = 0;  // the bytes of the file up to and with its last newline
};

}  // namespace replay
