/*
 * Runs a program to its end and hands back its exit code, output and peak memory. The child gets
 * an environment built from scratch, and its stdout and stderr go to files that are read back once
 * it has ended, then removed.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/test_paths.h"

// A file that is missing or cannot be opened reads as an empty string, the same as an empty one.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env) {
  static int runs = 0;
  // The process id keeps test processes running side by side apart, and the counter keeps the
  // calls within one apart.
  const std::string base =
      test_paths::OutputDir("cli") + "/run_" + std::to_string(getpid()) + "_" + std::to_string(runs++);
  mkdir((base + "_runtime").c_str(), 0700);
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must stay unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars = {"XDG_CONFIG_HOME=" + base + "_config",
                                   "XDG_RUNTIME_DIR=" + base + "_runtime", "PATH=/usr/bin:/bin",
                                   "SDL_AUDIODRIVER=dummy"};
  // A setting of `env` takes the place of the same variable's here.
  for (const std::string& v : env) {
    // The "=" stays in the name, so that "PATH=/x" replaces "PATH=/usr/bin:/bin" but would leave a
    // "PATHS=" alone; every setting therefore needs one.
    const std::string name = v.substr(0, v.find('=') + 1);
    std::erase_if(vars, [&name](const std::string& kept) { return kept.starts_with(name); });
    vars.push_back(v);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (base + "_out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (base + "_err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    // A child ended by a signal leaves the status at -1, though its peak memory is still taken.
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.peakKb = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(base + "_out");
  run.err = ReadAll(base + "_err");
  // The lock goes before its folder, because remove() deletes a folder only when it is empty.
  for (const char* made : {"_out", "_err", "_runtime/yokero.lock", "_runtime"}) remove((base + made).c_str());
  return run;
}
