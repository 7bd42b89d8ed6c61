#include "kit/window/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "kit/assets/asset_file.h"
#include "kit/assets/picture.h"
#include "kit/settings/make_folders.h"
#include "kit/warn.h"

namespace kit {
namespace {

constexpr int kMostNames = 1000;
// A user-dirs.dirs file is a dozen short lines; one that is larger is not one.
constexpr int64_t kMostUserDirsBytes = int64_t{1} << 20;

// The value of `name` in a user-dirs.dirs file: NAME="$HOME/path" or NAME="/path". Empty when absent, or
// when the file cannot be read: then `warning` says why, unless the file is simply not there.
std::string UserDir(const std::string& file, const std::string& name, const std::string& home,
                    std::string* warning) {
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = ReadInputFile(file, kMostUserDirsBytes, &why);
  if (!bytes) {
    if (warning && access(file.c_str(), F_OK) == 0) *warning = file + ": " + why;
    return "";
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::string prefix = name + "=\"";
  std::string found;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.substr(0, prefix.size()) != prefix || line.size() < prefix.size() + 1 || line.back() != '"')
      continue;
    const std::string value(line.substr(prefix.size(), line.size() - prefix.size() - 1));
    if (value.rfind("$HOME", 0) == 0 && !home.empty()) {
      found = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      found = value;
    }
  }
  return found;
}

// Writes all of `bytes` to `fd`. False with `code` set to the system's reason: a write that stops short
// is asked again, so a full disk answers with its own reason (ENOSPC), never an older one.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, int& code) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      code = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string PicturesFolder(const std::function<const char*(const char*)>& variable, std::string* warning) {
  const char* homeValue = variable("HOME");
  const std::string home = homeValue && homeValue[0] == '/' ? homeValue : "";
  const char* config = variable("XDG_CONFIG_HOME");
  const std::string configFolder = config && config[0] == '/' ? std::string(config)
                                   : home.empty()             ? ""
                                                              : home + "/.config";
  if (!configFolder.empty()) {
    const std::string named = UserDir(configFolder + "/user-dirs.dirs", "XDG_PICTURES_DIR", home, warning);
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
    int code = 0;
    const bool written = WriteAll(fd, png, code);
    if (close(fd) != 0 && written) code = errno;
    if (written && code == 0) return path;
    error = "cannot write " + path + ": " + std::strerror(code);
    unlink(path.c_str());
    return "";
  }
  error = "cannot find a free name in " + folder;
  return "";
}

FrameSaver::FrameSaver()
    : FrameSaver(nullptr, [](const std::string& line, bool fault) {
        std::fprintf(fault ? stderr : stdout, "yokero: %s\n", line.c_str());
        std::fflush(fault ? stderr : stdout);
      }) {
  // The folder is looked up again for each frame, as the user may have named another since; what is
  // wrong with the user's folders file is said once.
  save_ = [this, said = false](const Frame& frame, std::string& error) mutable {
    std::string warning;
    const std::string folder = PicturesFolder([](const char* name) { return std::getenv(name); }, &warning);
    if (!warning.empty() && !said) {
      say_("cannot read the user's folders " + Printable(warning) + "; frames go to " + Printable(folder),
           true);
      said = true;
    }
    return SaveScreenshot(folder, frame.argb.data(), frame.width, frame.height, frame.when, error);
  };
}

FrameSaver::FrameSaver(Save save, Say say) : save_(std::move(save)), say_(std::move(say)) {}

bool FrameSaver::Take(Frame frame) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (pending_ >= kMostPending) {
    const bool first = !dropping_;
    dropping_ = true;
    lock.unlock();
    if (first) {
      say_("frame " + std::to_string(frame.number) + " not saved: " + std::to_string(kMostPending) +
               " frames before it are still being written",
           true);
    }
    return false;
  }
  dropping_ = false;
  if (!thread_.joinable()) {
    stopping_ = false;
    try {
      thread_ = std::thread(&FrameSaver::Run, this);
    } catch (const std::system_error& e) {
      lock.unlock();
      say_("frame " + std::to_string(frame.number) + " not saved: no thread to write it: " + e.what(), true);
      return false;
    }
  }
  ++pending_;
  waiting_.push_back(std::move(frame));
  lock.unlock();
  wake_.notify_one();
  return true;
}

void FrameSaver::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void FrameSaver::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    Frame frame = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    std::string error;
    const std::string path = save_(frame, error);
    if (path.empty()) {
      say_("cannot save the frame: " + Printable(error), true);
    } else {
      say_("frame " + std::to_string(frame.number) + " saved as " + Printable(path), false);
    }
    if (written_) written_(path);
    frame = Frame{};  // its pixels go before the next frame's are taken
    lock.lock();
    --pending_;
  }
}

}  // namespace kit
