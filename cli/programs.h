// What each program does with its command line; app/ holds only their main()s.
#pragma once

namespace cli {

// yokero: the game in a real window. The exit code: the game's own (0 closed, 1 Escape, 255 the kit could
// not start), 0 after --help or --version, 2 for a bad command line.
int RunYokero(int argc, const char* const* argv);

// yokero-sim: the same game on the kit's headless stage, driven by a script (see the README's "Replays").
int RunSim(int argc, const char* const* argv);

}  // namespace cli
