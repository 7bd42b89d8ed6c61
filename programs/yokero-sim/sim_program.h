// What yokero-sim does with its command line: the same game on the kit's headless stage, driven by a
// script (see the README's "Replays").
#pragma once

namespace cli {

int RunSim(int argc, const char* const* argv);

}  // namespace cli
