#include "kit/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/assets/asset_file.h"
#include "kit/settings/make_folders.h"
#include "kit/settings/settings_lines.h"

namespace kit {
namespace {

// A settings file is a few short lines: of a longer one, only the whole lines of its first 4 KiB are
// read. Anything over a MiB is not even read.
constexpr size_t kLargestFile = 4096;
constexpr int64_t kLargestReadable = int64_t{1} << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How ReadInputFile says that there is no file, or no folder for it: nothing was kept yet.
std::string NoSuchFile() { return std::string("cannot open the file: ") + std::strerror(ENOENT); }
std::string NotAFolder() { return std::string("cannot open the file: ") + std::strerror(ENOTDIR); }

// How a file over the limit begins to be named.
constexpr std::string_view kTooLong = "it is longer than a settings file can be";

// The file's text, a byte-order mark before its first line passed over. False, with `problem` set, when
// it cannot be read; a missing file (or folder) is no problem and no text. Read as the game reads every
// file: a pipe, a device or a folder in its place holds nothing up. A file longer than a settings file
// can be gives the whole lines within the limit (a line the limit cuts in two would be read as another
// one), `cut` set and `problem` naming the lines that were not read; such a file is never written over,
// since the lines it was not read for would be lost.
bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem, bool& cut) {
  text.clear();
  cut = false;
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = ReadInputFile(path, kLargestReadable, &why);
  if (!bytes) {
    // No file, or no folder for it: nothing was kept yet.
    if (why != NoSuchFile() && why != NotAFolder()) problem = "cannot read it: " + why;
    return problem.empty();
  }
  const std::string_view whole(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (whole.size() > kLargestFile) {
    const std::string_view read = whole.substr(0, whole.substr(0, kLargestFile).rfind('\n') + 1);
    const size_t first = static_cast<size_t>(std::count(read.begin(), read.end(), '\n')) + 1;
    const size_t last =
        static_cast<size_t>(std::count(whole.begin(), whole.end(), '\n')) + (whole.back() == '\n' ? 0 : 1);
    problem = std::string(kTooLong) + " (" + std::to_string(kLargestFile / 1024) + " KiB): " +
              (first == last ? "line " + std::to_string(first) + " was"
                             : "lines " + std::to_string(first) + " to " + std::to_string(last) + " were") +
              " not read, and it is left as it is (the window's size is not kept)";
    cut = true;
    text = read;
  } else {
    text = whole;
  }
  // Editors on some systems begin a text file with a byte-order mark.
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return true;
}

// The file that the link (or chain of links) at `path` leads to, or `path` itself when it is no link;
// empty for a loop of links.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char buffer[4096];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0 || static_cast<size_t>(length) == sizeof buffer) return path;
    std::string next(buffer, static_cast<size_t>(length));
    if (next.front() != '/') next = path.substr(0, path.rfind('/') + 1) + next;
    path = std::move(next);
  }
  return "";
}

// Whether the file `old` describes, at `target`, is one the player could write in place: the player's
// own (the game's effective user's), with a write bit set, that the player may open for writing.
// Replacing a file makes the new one the writer's, so another user's file is never replaced, not even
// by root (who may write any), nor one its owner made read-only. False, with `error` set, when it is
// not. (A folder the player may not write in stops the new file before anything changes.)
bool MayReplace(const std::string& target, const struct stat& old, std::string& error) {
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    error = target + " is read-only, so it is left as it is";
    return false;
  }
  if (old.st_uid != geteuid()) {
    error = target + " belongs to another user, so it is left as it is";
    return false;
  }
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = target + " cannot be written (" + std::strerror(errno) + "), so it is left as it is";
    return false;
  }
  return true;
}

// Writes `text` as the file `target`, with `mode` and `group`: whole into a new file in the same folder
// that then takes the old one's place, so that a crash or a full disk never leaves half a file. The new
// file has no name (O_TMPFILE) until it is whole, so a crash before that leaves nothing behind; only
// where the file system cannot make such a file does it start as target.XXXXXX. A group the new file
// cannot have leaves the old one as it is.
bool WriteWhole(const std::string& target, const std::string& text, mode_t mode, std::optional<gid_t> group,
                std::string& error) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string temporary;
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    temporary = target + ".XXXXXX";
    fd = mkostemp(temporary.data(), O_CLOEXEC);
  }
  if (fd < 0) {
    error = "cannot write in " + folder + ": " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  bool groupKept = true;
  struct stat made {};
  // The group first: a new group takes the set-group-ID bit away, which the mode then gives back.
  if (group &&
      (fstat(fd, &made) != 0 || (made.st_gid != *group && fchown(fd, static_cast<uid_t>(-1), *group) != 0))) {
    failure = errno;
    groupKept = false;
  } else if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
             fchmod(fd, mode) != 0 || fsync(fd) != 0) {
    failure = errno != 0 ? errno : EIO;
  }
  if (failure == 0 && temporary.empty()) {
    // The whole file gets a name of its own beside the old one, then takes the old one's place.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; temporary.empty() && attempt < 100; ++attempt) {
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, ".%d-%u", static_cast<int>(getpid()), attempt);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, (target + suffix).c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary = target + suffix;
      } else if (errno != EEXIST) {
        failure = errno;
        break;
      }
    }
    if (temporary.empty() && failure == 0) failure = EEXIST;
  }
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  error = groupKept
              ? "cannot write " + target + ": " + std::strerror(failure != 0 ? failure : errno)
              : target + " cannot keep its group (" + std::strerror(failure) + "), so it is left as it is";
  if (!temporary.empty()) unlink(temporary.c_str());
  return false;
}

}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/yokero/settings.ini";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/yokero/settings.ini";
  return "";
}

void LoadSettings(const std::string& path, PlayerSettings& settings, std::vector<std::string>& problems) {
  problems.clear();
  std::string text;
  std::string problem;
  bool cut = false;
  if (!ReadSettingsFile(path, text, problem, cut)) {
    problems.push_back(problem);
    return;
  }
  ReadSettingsText(text, settings, problems);
  if (cut) problems.push_back(problem);
}

SettingsAsRead ReadSettings(const std::string& path) {
  SettingsAsRead read;
  read.path = path;
  if (!path.empty()) LoadSettings(path, read.settings, read.problems);
  return read;
}

bool SaveSettings(const std::string& path, const PlayerSettings& settings, std::string& error) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), 0700, error))
    return false;
  // A settings file kept elsewhere through a link (as dotfile managers keep them) is written where it
  // lies, and the link stays a link.
  const std::string target = FollowLinks(path);
  if (target.empty()) {
    error = "cannot write " + path + ": " + std::strerror(ELOOP);
    return false;
  }
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !MayReplace(target, old, error)) return false;
  // The player's own lines stay: a file that cannot be read whole is left as it is, not written afresh.
  std::string kept;
  std::string unreadable;
  bool cut = false;
  if (!ReadSettingsFile(target, kept, unreadable, cut)) {
    error = target + ": " + unreadable;
    return false;
  }
  if (cut) {
    error = target + ": " + std::string(kTooLong);
    return false;
  }
  // Nor is one made too long to be read whole the next time.
  const std::string text = WithWindowLines(kept, settings);
  if (text.size() > kLargestFile) {
    error = target +
            ": the window's lines would make it longer than a settings file can be, so it is left as it is";
    return false;
  }
  return WriteWhole(target, text, exists ? old.st_mode & 07777 : 0600,
                    exists ? std::optional<gid_t>(old.st_gid) : std::nullopt, error);
}

}  // namespace kit
