#include "programs/cli/script_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/assets/asset_file.h"
#include "programs/replay/moment.h"

namespace cli {

bool LoadScript(const std::string& path, replay::ScriptInput& input, replay::FileIdentity& identity,
                std::string& error) {
  std::string why;
  std::optional<kit::AssetFile> file = kit::OpenInputFile(path, replay::kMaxScriptBytes, &why);
  if (!file) {
    error = "cannot read the script " + path + ": " + why;
    return false;
  }
  struct stat st {};
  if (fstat(file->fd(), &st) == 0) identity = {st.st_dev, st.st_ino};
  // Read a piece at a time, up to the size the file had when it was opened: only the steps and the line
  // in progress are held, never the whole text.
  replay::ScriptReader reader;
  std::vector<char> piece(size_t{1} << 16);
  int64_t left = file->size();
  while (left > 0) {
    const ssize_t n = read(file->fd(), piece.data(), static_cast<size_t>(std::min<int64_t>(left, 1 << 16)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read the script " + path + ": cannot read the file: " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;  // the file was cut short since it was opened: the reader sees what is there
    left -= n;
    if (!reader.Feed(std::string_view(piece.data(), static_cast<size_t>(n)))) break;
  }
  if (!reader.End(&input)) {
    error = path + ": " + reader.Error();
    return false;
  }
  return true;
}

std::string StartPastTheEnd(int64_t start, const kit::Script& script, const std::string& name) {
  const int64_t frames = replay::ScriptFrames(script);
  if (start == 0 || start < frames) return "";
  const std::string seconds = std::to_string(frames / 60) + "." +
                              std::to_string(frames % 60 * 100 / 60 / 10) +
                              std::to_string(frames % 60 * 100 / 60 % 10);
  return "--start: frame " + std::to_string(start) + " is past the end of " + name + ", which has " +
         std::to_string(frames) + " frames (" + seconds + " s at 60 frames a second; the last is frame " +
         std::to_string(std::max<int64_t>(frames - 1, 0)) + ")";
}

}  // namespace cli
