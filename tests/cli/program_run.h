// Runs yokero or yokero-sim as a process, as a user would from a shell: without a display, with settings
// and a runtime folder of its own (so that a game the user plays on this machine never meets it).
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;  // the exit code, or -1 when the process did not exit by itself
  std::string out;
  std::string err;
  long peakKb = 0;  // the process's peak resident memory
};

// Runs `program` with `args`; `env` adds VAR=value settings to the few it always has, or takes their place.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});

std::string ReadAll(const std::string& path);
