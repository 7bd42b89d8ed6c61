// What yokero does with its command line: the game in a real window.
#pragma once

namespace cli {

// The exit code: the game's own (0 closed, 1 Escape, 255 the kit could not start), 0 after --help or
// --version, 2 for a bad command line.
int RunYokero(int argc, const char* const* argv);

}  // namespace cli
