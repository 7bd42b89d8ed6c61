// A golden script of tests/replays read as yokero-sim reads it, for the suites that play it themselves.
#pragma once

#include <string>

#include "programs/replay/script_reader.h"

namespace golden {

// tests/replays/NAME.script, read; throws with the reader's reason when it cannot be.
replay::ScriptInput ReadGolden(const std::string& name);

}  // namespace golden
