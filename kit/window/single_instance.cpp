/*
 * Keeps one exclusive flock for the process. HoldGameLock asks GameLockPath for a lock file in a
 * folder that passes OwnFolder, then has the shared SingleInstance open and lock it; the open
 * descriptor carries the lock, which lasts until Release closes it or the process ends. gHolding
 * goes with that object, and both change in HoldGameLock and ReleaseGameLock.
 */
#include "kit/window/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kit {
namespace {

constexpr const char* kLockName = "yokero.lock";

// A folder of the user's own that no one else may write: nobody else can make, swap or hold a file in it.
bool OwnFolder(const std::string& folder) {
  // lstat does not follow links, so a link to a folder is refused as not being a folder itself.
  struct stat st {};
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string Absolute(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : "";
}

std::string Home() {
  std::string home = Absolute("HOME");
  if (home.empty()) {
    const passwd* user = getpwuid(geteuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/') home = user->pw_dir;
  }
  return home;
}

// Makes `folder` and its missing parents, each new one 0700.
bool MakeFolders(const std::string& folder, std::string& error) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

bool SingleInstance::Acquire(const std::string& path, std::string& error) {
  // Whatever this object held goes first, so after a failed Acquire it holds nothing.
  Release();
  // O_NOFOLLOW: the file is the folder's own, never somewhere a link points. O_NONBLOCK: nothing in its
  // place can make the open wait.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    error = "cannot take the lock " + path + ": " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may change errno; the message below depends on it.
    const int code = errno;
    close(fd);
    error =
        code == EWOULDBLOCK ? kAlreadyRunning : "cannot take the lock " + path + ": " + std::strerror(code);
    return false;
  }
  fd_ = fd;
  return true;
}

void SingleInstance::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

std::string GameLockPath(std::string& error) {
  const std::string runtime = Absolute("XDG_RUNTIME_DIR");
  // A runtime folder that fails the check is not an error: the search goes on to the state folder.
  if (!runtime.empty() && OwnFolder(runtime)) return runtime + "/" + kLockName;
  std::string state = Absolute("XDG_STATE_HOME");
  if (state.empty()) {
    const std::string home = Home();
    if (home.empty()) {
      error = "cannot take the lock: neither XDG_RUNTIME_DIR nor HOME names a folder";
      return "";
    }
    state = home + "/.local/state";
  }
  const std::string folder = state + "/yokero";
  if (!MakeFolders(folder, error)) {
    error = "cannot take the lock: " + error;
    return "";
  }
  // MakeFolders accepts a folder that is already there, whatever its owner or mode, so both are
  // checked here.
  if (!OwnFolder(folder)) {
    error = "cannot take the lock: " + folder + " is not a folder that only you can write";
    return "";
  }
  return folder + "/" + kLockName;
}

namespace {

SingleInstance& GameLock() {
  static SingleInstance held;
  return held;
}
bool gHolding = false;

}  // namespace

bool HoldGameLock(std::string& error) {
  if (gHolding) return true;
  const std::string path = GameLockPath(error);
  // An empty path stops before Acquire, so the error from GameLockPath stays. A failure leaves
  // gHolding false, and a later call tries again.
  gHolding = !path.empty() && GameLock().Acquire(path, error);
  return gHolding;
}

void ReleaseGameLock() {
  GameLock().Release();
  gHolding = false;
}

}  // namespace kit
