// Runs the yokero-sim program as a player of replays would, and reads what it wrote.
#pragma once

#include <string>
#include <vector>

struct SimResult {
  int status = -1;  // the process's exit status (0 .. 255), or -1 when it did not exit normally
  std::string trace;
  std::string stderrText;
};

// yokero-sim SCRIPT --trace TRACE --assets <the assets folder> plus `extra`, with stderr captured.
SimResult RunSim(const std::string& script, const std::string& trace,
                 const std::vector<std::string>& extra = {});
// yokero-sim with exactly these arguments (no --assets added).
SimResult RunSimArgs(const std::vector<std::string>& args);

std::string ReadWholeFile(const std::string& path);
