#include "kit/assets/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kit {

AssetFile::AssetFile(AssetFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

AssetFile& AssetFile::operator=(AssetFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

AssetFile::~AssetFile() {
  if (fd_ >= 0) close(fd_);
}

int AssetFile::Release() {
  size_ = 0;
  return std::exchange(fd_, -1);
}

std::optional<AssetFile> OpenInputFile(const std::string& path, int64_t maxBytes, std::string* why) {
  auto refuse = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // O_NONBLOCK: opening a pipe waits for a writer, and a device may wait for its hardware. What is not a
  // regular file is refused below before a single byte is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return refuse(std::string("cannot open the file: ") + std::strerror(errno));
  AssetFile file(fd, 0);
  struct stat st {};
  if (fstat(fd, &st) != 0) return refuse(std::string("cannot open the file: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (st.st_size > maxBytes) {
    return refuse("the file is larger than " + std::to_string(maxBytes >> 20) + " MiB");
  }
  // A regular file never makes a read wait on anyone; the descriptor goes back to ordinary reads.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return refuse(std::string("cannot open the file: ") + std::strerror(errno));
  }
  return AssetFile(file.Release(), static_cast<int64_t>(st.st_size));
}

std::optional<std::vector<uint8_t>> ReadInputFile(const std::string& path, int64_t maxBytes,
                                                  std::string* why) {
  std::optional<AssetFile> file = OpenInputFile(path, maxBytes, why);
  if (!file) return std::nullopt;
  return ReadWhole(*file, why);
}

std::optional<std::vector<uint8_t>> ReadWhole(const AssetFile& file, std::string* why) {
  std::vector<uint8_t> bytes(static_cast<size_t>(file.size()));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(file.fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (why) *why = std::string("cannot read the file: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;  // the file was cut short since it was opened: the reader sees what is there
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<AssetFile> OpenAssetFile(const std::string& path, int64_t maxBytes, std::string* why) {
  std::optional<AssetFile> file = OpenInputFile(path, maxBytes, why);
  if (file && file->size() == 0) {
    if (why) *why = "the file is empty";
    return std::nullopt;
  }
  return file;
}

std::optional<std::vector<uint8_t>> ReadAssetFile(const std::string& path, int64_t maxBytes,
                                                  std::string* why) {
  std::optional<std::vector<uint8_t>> bytes = ReadInputFile(path, maxBytes, why);
  if (bytes && bytes->empty()) {
    if (why) *why = "the file is empty";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace kit
