#include "kit/window/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

#include "kit/assets/picture.h"
#include "kit/settings/make_folders.h"

namespace kit {
namespace {

constexpr int kMostNames = 1000;

// The value of `name` in a user-dirs.dirs file: NAME="$HOME/path" or NAME="/path". Empty when absent.
std::string UserDir(const std::string& file, const std::string& name, const std::string& home) {
  std::ifstream in(file);
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    const std::string prefix = name + "=\"";
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
    const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.rfind("$HOME", 0) == 0 && !home.empty()) {
      found = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      found = value;
    }
  }
  return found;
}

}  // namespace

std::string PicturesFolder(const std::function<const char*(const char*)>& variable) {
  const char* homeValue = variable("HOME");
  const std::string home = homeValue && homeValue[0] == '/' ? homeValue : "";
  const char* config = variable("XDG_CONFIG_HOME");
  const std::string configFolder = config && config[0] == '/' ? std::string(config)
                                   : home.empty()             ? ""
                                                              : home + "/.config";
  if (!configFolder.empty()) {
    const std::string named = UserDir(configFolder + "/user-dirs.dirs", "XDG_PICTURES_DIR", home);
    if (!named.empty()) return named;
  }
  return home.empty() ? "" : home + "/Pictures";
}

std::string SaveScreenshot(const std::string& folder, const uint32_t* argb, int width, int height,
                           int64_t when, std::string& error) {
  if (folder.empty()) {
    error = "no pictures folder: neither XDG_PICTURES_DIR nor HOME names one";
    return "";
  }
  if (!MakeFolders(folder, 0755, error)) return "";
  std::vector<uint8_t> png;
  std::string why;
  if (!EncodePng(argb, width, height, png, &why)) {
    error = "cannot make the picture: " + why;
    return "";
  }
  const auto seconds = static_cast<std::time_t>(when);
  std::tm local{};
  char stamp[32] = "0";
  if (localtime_r(&seconds, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  // A new file of its own, never one that is there already nor what a link there points to.
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string path = folder + "/yokero-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return "";
    }
    const bool written = write(fd, png.data(), png.size()) == static_cast<ssize_t>(png.size());
    const int code = errno;
    if (close(fd) == 0 && written) return path;
    error = "cannot write " + path + ": " + std::strerror(written ? errno : code);
    unlink(path.c_str());
    return "";
  }
  error = "cannot find a free name in " + folder;
  return "";
}

}  // namespace kit
