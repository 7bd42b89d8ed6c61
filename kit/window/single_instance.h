// One copy of the game at a time.
//
// The lock is a Linux abstract-namespace unix socket: binding a name that another process holds fails,
// the name is freed by the kernel when its holder ends in any way (even killed), and no file exists
// that another user could create first or that a crash could leave behind. The name carries the user
// id, so two users on one machine each run their own copy. The game reads no setting to change the
// name: tests that need two copies at once run each in its own network namespace (`unshare -n`), where
// abstract names are separate; otherwise they run one after another.
#pragma once

#include <string>

namespace kit {

class SingleInstance {
 public:
  SingleInstance() = default;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance() { Release(); }

  // Takes the lock called `name`. False when another holder has it (or no socket could be made);
  // `error` then says why.
  bool Acquire(const std::string& name, std::string& error);
  void Release();

 private:
  int fd_ = -1;
};

// The game's lock name for the current user.
std::string GameInstanceName();

}  // namespace kit
