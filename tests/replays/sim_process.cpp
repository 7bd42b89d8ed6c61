/*
 * Starts yokero-sim as a child process, waits for it to end and hands back its exit status and
 * what it wrote to stderr. RunSimArgs does the running, with stderr sent to a temporary file named
 * by this process's id; RunSim adds the usual arguments and then reads the trace the child left.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/test_paths.h"

extern char** environ;

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SimResult RunSimArgs(const std::vector<std::string>& args) {
  const std::string errPath = test_paths::OutputDir("replays") + "/stderr_" + std::to_string(getpid());
  std::vector<std::string> all = {test_paths::SimProgram()};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers lead into the strings of `all`, which must stay unchanged until the spawn; the
  // null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  SimResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // A child that a signal ended, or that did not start, leaves the status at -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.stderrText = ReadWholeFile(errPath);
  unlink(errPath.c_str());
  return result;
}

SimResult RunSim(const std::string& script, const std::string& trace, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {script, "--trace", trace, "--assets", test_paths::AssetsDir()};
  args.insert(args.end(), extra.begin(), extra.end());
  SimResult result = RunSimArgs(args);
  result.trace = ReadWholeFile(trace);
  return result;
}
