/*
 * Finds, reads and writes a small key=value text that holds the window's size and fullscreen
 * state. LoadSettings reads a bounded amount, cuts it into lines and lets TakeLine put good values
 * into a working copy, so the caller's settings change only after the whole text has been gone
 * through. SaveSettings makes the folder, writes a temporary file beside the target and renames it
 * over the target, so a reader finds either the old text or the new.
 */
#include "kit/window/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kit {
namespace {

constexpr int kLargestSide = 16384;
// A settings file is three short lines; anything much longer is not one.
constexpr size_t kLargestFile = 4096;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Leaves value untouched unless the whole text is a number in range: from_chars stops at the first
// foreign character, so "1280px" fails on end, and a number too big for int fails on error.
bool ReadNumber(std::string_view text, int lowest, int highest, int& value) {
  int v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size() || v < lowest || v > highest) return false;
  value = v;
  return true;
}

// Takes one key=value line; an empty string when it was good, else what is wrong with it.
std::string TakeLine(std::string_view line, WindowSettings& read, bool& sawWidth, bool& sawHeight) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "is not key=value";
  const std::string_view key = Trim(line.substr(0, equals));
  const std::string_view value = Trim(line.substr(equals + 1));
  if (key == "width" || key == "height") {
    const bool width = key == "width";
    // A refused value leaves its saw flag false, so LoadSettings does not take the size:
    // width=1280 with height=100 fails the 480 limit and changes neither side.
    if (!ReadNumber(value, width ? 640 : 480, kLargestSide, width ? read.width : read.height)) {
      return std::string(key) + " must be a whole number from " + (width ? "640" : "480") + " to 16384";
    }
    (width ? sawWidth : sawHeight) = true;
    return "";
  }
  if (key == "fullscreen") {
    int on = 0;
    if (!ReadNumber(value, 0, 1, on)) return "fullscreen must be 0 or 1";
    read.fullscreen = on == 1;
    return "";
  }
  return "has an unknown key \"" + std::string(key) + "\"";
}

bool MakeFolders(const std::string& folder, std::string& error) {
  // Starting at 1 skips the root slash, and each turn makes one level more: for /a/b it makes /a,
  // then /a/b when find gives npos and substr takes the whole path.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/yokero/settings.ini";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/yokero/settings.ini";
  return "";
}

void LoadSettings(const std::string& path, WindowSettings& settings, std::string& problem) {
  problem.clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    // No file, or no folder for it: nothing was kept yet.
    if (errno != ENOENT && errno != ENOTDIR) problem = std::string("cannot read it: ") + std::strerror(errno);
    return;
  }
  // One byte over the limit, so a file of exactly 4096 bytes passes and a longer one shows itself
  // by filling the 4097th.
  std::string text(kLargestFile + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  const int readError = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (readError != 0) {
    problem = std::string("cannot read it: ") + std::strerror(readError);
    return;
  }
  if (text.size() > kLargestFile) {
    problem = "it is longer than a settings file can be";
    return;
  }

  WindowSettings read = settings;
  bool sawWidth = false;
  bool sawHeight = false;
  int bad = 0;
  std::string_view rest = text;
  for (int number = 1; !rest.empty(); ++number) {
    const size_t end = rest.find('\n');
    const std::string_view line = Trim(rest.substr(0, end));
    // Without the npos case, end + 1 would wrap to 0 and the same last line would come round for
    // ever.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::string wrong = TakeLine(line, read, sawWidth, sawHeight);
    // Only the first fault is worded; bad counts them all, so three bad lines add "(and 2 more)".
    if (!wrong.empty() && bad++ == 0) problem = "line " + std::to_string(number) + " " + wrong;
  }
  if (bad > 1) problem += " (and " + std::to_string(bad - 1) + " more)";
  // A size is a pair: half of one is no size at all.
  if (sawWidth && sawHeight) {
    settings.width = read.width;
    settings.height = read.height;
  } else if (sawWidth != sawHeight && problem.empty()) {
    problem = sawWidth ? "it has a width without a height" : "it has a height without a width";
  }
  // Taken even when the size was not; without a good fullscreen line it is still the caller's
  // value.
  settings.fullscreen = read.fullscreen;
}

bool SaveSettings(const std::string& path, const WindowSettings& settings, std::string& error) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), error)) return false;
  std::string text = "# How Yokero's window was left. The game writes this file whenever it changes.\n";
  if (settings.width > 0 && settings.height > 0) {
    text += "width=" + std::to_string(settings.width) + "\nheight=" + std::to_string(settings.height) + "\n";
  }
  text += std::string("fullscreen=") + (settings.fullscreen ? "1" : "0") + "\n";

  // Same folder as the target, since rename cannot cross file systems. mkstemp turns the six X
  // into a unique name in place.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot write in " + path.substr(0, slash) + ": " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || fsync(fd) != 0) {
    failure = errno != 0 ? errno : EIO;
  }
  // close can be the first to report a failed write, but an earlier error is kept as the cause.
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  error = "cannot write " + path + ": " + std::strerror(failure != 0 ? failure : errno);
  unlink(temporary.c_str());
  return false;
}

}  // namespace kit
