#include "kit/window/message_box.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "kit/window/single_instance.h"

extern char** environ;

namespace kit {
namespace {

// The box's text, in the environment of the process that shows it.
constexpr const char* kBoxText = "YOKERO_MESSAGE_BOX_TEXT";

}  // namespace

void ShowMessageBox(const std::string& line) {
  // SDL shows the box from a child process, which shares every descriptor the game has open and may
  // outlive it: the game lets its lock go first, so that the box never keeps another copy from starting.
  ReleaseGameLock();
  // SDL shows a message box before SDL_Init and after SDL_Quit alike: the game may not have got that far.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Yokero", line.c_str(), nullptr);
}

void ShowMessageBoxBeside(const std::string& text) {
  // A process started afresh, not a fork: a fork of the playing game would share its connection to the
  // display and the state of its threads.
  std::vector<std::string> vars;
  for (char** v = environ; *v; ++v) vars.emplace_back(*v);
  std::erase_if(vars, [](const std::string& v) { return v.starts_with(std::string(kBoxText) + "="); });
  vars.push_back(std::string(kBoxText) + "=" + text);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe";
  char* argv[] = {program.data(), nullptr};

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Nothing of the game's stays open in the box: every descriptor past stderr is closed (the lock's, the
  // recording's, the trace's, the display's), and its output goes nowhere, so that whoever reads the
  // game's stdout or stderr to their end does not wait for the box as well.
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  // The game ignores SIGPIPE and may hold signals blocked: the box starts with every signal as a new
  // program has it.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  posix_spawn(&pid, argv[0], &files, &attributes, argv, envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
}

bool ShowBoxAskedFor() {
  const char* text = std::getenv(kBoxText);
  if (!text) return false;
  const std::string line = text;
  unsetenv(kBoxText);
  ShowMessageBox(line);
  return true;
}

}  // namespace kit
