// One copy of the game at a time, for each user.
//
// The lock is flock() on a file in a folder that only the user can write: $XDG_RUNTIME_DIR when it is set
// and is the user's own folder that no one else may write (as the session makes it, 0700), otherwise
// $XDG_STATE_HOME/yokero (~/.local/state/yokero), made 0700 when missing. No other user can create,
// replace or hold that file, so no one else can keep the game from starting; the kernel lets go of the
// lock when its holder ends in any way (even killed), so it is never left stale. The process takes it
// once, before it opens any file it writes, and keeps it to its end (or until it shows a message box); the
// window then finds it held.
// Tests give each copy that may run beside another its own runtime folder.
#pragma once

#include <string>

namespace kit {

// What Acquire and HoldGameLock say when another copy holds the lock.
inline constexpr const char* kAlreadyRunning = "Yokero is already running.";

class SingleInstance {
 public:
  SingleInstance() = default;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance() { Release(); }

  // Takes the lock on the file at `path`, making the file when missing. False when another holder has it
  // (kAlreadyRunning) or the file cannot be opened; `error` then says why.
  bool Acquire(const std::string& path, std::string& error);
  void Release();

 private:
  int fd_ = -1;
};

// The game's lock file for the current user (see above), its folder made when missing. Empty, with
// `error` set, when no safe folder can be had.
std::string GameLockPath(std::string& error);

// Takes the game's lock for the rest of the process; true at once when this process holds it already.
// False, with one phrase in `error`, when another copy runs or no lock can be had.
bool HoldGameLock(std::string& error);
// Lets the game's lock go, before anything that may outlive the game (a message box shown by a process of
// its own): a game that will not play any more keeps no other copy from starting.
void ReleaseGameLock();

}  // namespace kit
