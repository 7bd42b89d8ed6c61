#include "programs/replay/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace replay {
namespace {

// Puts all of `size` bytes with `put` (a write or a pwrite at `offset`), however many calls it takes; a call
// that takes nothing and says nothing is a full disk by another name. 0, or the system's reason.
template <typename Put>
int PutAll(const void* data, size_t size, int64_t& offset, Put put) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = put(bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return 0;
}

}  // namespace

std::optional<OutputFile> OutputFile::Open(const std::string& path, std::string* why) {
  auto refuse = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // O_NONBLOCK: a pipe without a reader refuses at once (ENXIO) instead of waiting for one. No O_TRUNC:
  // nothing is lost before the file is known to be a right one.
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  OutputFile file;
  file.path_ = path;
  file.fd_ = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  file.made_ = file.fd_ >= 0;
  if (file.fd_ < 0 && errno == EEXIST) file.fd_ = open(path.c_str(), kFlags);
  if (file.fd_ < 0) return refuse(errno == ENXIO ? "no one reads from it" : std::strerror(errno));
  struct stat st {};
  if (fstat(file.fd_, &st) != 0) return refuse(std::strerror(errno));
  file.identity_ = {st.st_dev, st.st_ino};
  file.regular_ = S_ISREG(st.st_mode);
  file.keepsData_ = !S_ISCHR(st.st_mode);
  // From here on a write waits for a slow reader, as a write to a pipe should.
  const int flags = fcntl(file.fd_, F_GETFL);
  if (flags < 0 || fcntl(file.fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    file.Discard();
    return refuse(std::strerror(error));
  }
  return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      identity_(other.identity_),
      regular_(other.regular_),
      keepsData_(other.keepsData_),
      made_(std::exchange(other.made_, false)),
      takenByAnother_(other.takenByAnother_),
      size_(other.size_),
      error_(other.error_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    identity_ = other.identity_;
    regular_ = other.regular_;
    keepsData_ = other.keepsData_;
    made_ = std::exchange(other.made_, false);
    takenByAnother_ = other.takenByAnother_;
    size_ = other.size_;
    error_ = other.error_;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
}

bool OutputFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  return false;
}

bool OutputFile::Lock(std::string* why) {
  if (fd_ < 0 || !regular_) return true;
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      takenByAnother_ = true;
      if (why) *why = "another copy of Yokero is writing it";
      return false;
    }
    // A file system that keeps no locks (EINVAL, EOPNOTSUPP, ENOLCK) still takes the file, unlocked.
    return true;
  }
  // The holder before this one may have removed the file while this one waited to open it: the lock is
  // then on a file no name leads to, and the copy that makes the name again would not meet it.
  struct stat st {};
  if (stat(path_.c_str(), &st) != 0 || FileIdentity{st.st_dev, st.st_ino} != identity_) {
    takenByAnother_ = true;
    if (why) *why = "another copy of Yokero removed it while it was opened";
    return false;
  }
  return true;
}

bool OutputFile::Start() {
  if (Failed() || fd_ < 0) return Fail(EBADF);
  if (regular_ && ftruncate(fd_, 0) != 0) return Fail(errno);
  size_ = 0;
  return true;
}

bool OutputFile::Write(const void* data, size_t size) {
  if (Failed() || fd_ < 0) return Fail(EBADF);
  const int error = PutAll(data, size, size_, [this](const char* bytes, size_t count, int64_t) {
    return write(fd_, bytes, count);
  });
  return error == 0 || Fail(error);
}

bool OutputFile::WriteAt(int64_t offset, const void* data, size_t size) {
  if (fd_ < 0 || !regular_) return Fail(ESPIPE);
  const int error = PutAll(data, size, offset, [this](const char* bytes, size_t count, int64_t at) {
    return pwrite(fd_, bytes, count, static_cast<off_t>(at));
  });
  return error == 0 || Fail(error);
}

bool OutputFile::CutBack(int64_t size) {
  if (fd_ < 0 || !regular_ || ftruncate(fd_, static_cast<off_t>(size)) != 0) return false;
  // What is written next goes on from the cut, not where the file ended.
  if (lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0) return false;
  size_ = size;
  return true;
}

std::string OutputFile::Reason() const { return std::strerror(error_ != 0 ? error_ : EIO); }

bool OutputFile::Close() {
  if (fd_ < 0) return !Failed();
  const int result = close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR) Fail(errno);
  return !Failed();
}

void OutputFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (made_ && !takenByAnother_) unlink(path_.c_str());
  made_ = false;
}

LineBuffer::LineBuffer(OutputFile& file, size_t size) : file_(file), buffer_(size) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

LineBuffer::~LineBuffer() { Drain(); }

LineBuffer::int_type LineBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int LineBuffer::sync() { return Drain() ? 0 : -1; }

bool LineBuffer::CutBack(int64_t size) {
  if (!Drain() || !file_.CutBack(size)) return false;
  wholeLines_ = size;
  return true;
}

bool LineBuffer::Drain() {
  const size_t count = static_cast<size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (count == 0) return !file_.Failed();
  if (file_.Failed()) return false;
  const int64_t before = file_.Size();
  const bool written = file_.Write(buffer_.data(), count);
  // Up to its last newline, what reached the file holds whole lines.
  const auto reached = static_cast<size_t>(file_.Size() - before);
  for (size_t i = reached; i > 0; --i) {
    if (buffer_[i - 1] == '\n') {
      wholeLines_ = before + static_cast<int64_t>(i);
      break;
    }
  }
  // A reader finds whole lines only, however much of the last one had reached the file.
  if (!written) file_.CutBack(wholeLines_);
  return written;
}

}  // namespace replay
