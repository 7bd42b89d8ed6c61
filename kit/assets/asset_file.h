// The one way the programs open a file they read (a picture, a sound, a script, the window's settings):
// without waiting (a pipe with no writer must not hold the game), checked to be a regular file before
// anything is read, and limited in size. Whatever is refused gets its true reason, for the one line
// written about the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// An open asset file: a descriptor in blocking mode, closed with the object, and its size when opened.
class AssetFile {
 public:
  AssetFile() = default;
  AssetFile(int fd, int64_t size) : fd_(fd), size_(size) {}
  AssetFile(AssetFile&& other) noexcept;
  AssetFile& operator=(AssetFile&& other) noexcept;
  AssetFile(const AssetFile&) = delete;
  AssetFile& operator=(const AssetFile&) = delete;
  ~AssetFile();

  int fd() const { return fd_; }
  int64_t size() const { return size_; }
  // Gives up the descriptor without closing it.
  int Release();

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// Opens `path` as a file of at most `maxBytes` bytes (a whole number of MiB). On refusal returns nothing
// and sets `why`: "cannot open the file: <the system's reason>", "not a regular file" or "the file is
// larger than N MiB".
std::optional<AssetFile> OpenInputFile(const std::string& path, int64_t maxBytes, std::string* why);
// Reads an open file whole, up to the size it had when it was opened.
std::optional<std::vector<uint8_t>> ReadWhole(const AssetFile& file, std::string* why);
// Opens `path` as above and reads it whole.
std::optional<std::vector<uint8_t>> ReadInputFile(const std::string& path, int64_t maxBytes,
                                                  std::string* why);

// The same for an asset, which cannot be empty: that is refused as "the file is empty".
std::optional<AssetFile> OpenAssetFile(const std::string& path, int64_t maxBytes, std::string* why);
std::optional<std::vector<uint8_t>> ReadAssetFile(const std::string& path, int64_t maxBytes,
                                                  std::string* why);

}  // namespace kit
