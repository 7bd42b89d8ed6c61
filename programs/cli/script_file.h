// A script named on a command line: the game to replay (yokero-sim) or to watch (yokero --replay).
#pragma once

#include <cstdint>
#include <string>

#include "programs/replay/output_file.h"
#include "programs/replay/script_reader.h"

namespace cli {

// Reads and checks the script at `path`, as every file the game reads is read (kit/assets/asset_file.h:
// a regular file, opened without waiting, of at most replay::kMaxScriptBytes), and tells which file it is
// in `identity`, so that no output can be it. False, with one line in `error` ("cannot read the script
// PATH: why" or "PATH: line N: what is wrong"), when it cannot be read or is not valid.
bool LoadScript(const std::string& path, replay::ScriptInput& input, replay::FileIdentity& identity,
                std::string& error);

// Why --start `start` cannot start `script` (named `name`): empty when it lies before the script's end.
std::string StartPastTheEnd(int64_t start, const kit::Script& script, const std::string& name);

}  // namespace cli
