// The files both programs share: a script to play, and a trace to write.
#pragma once

#include <fstream>
#include <string>

#include "replay/script_reader.h"

namespace cli {

// Reads and checks the script at `path`. False, with one line in `error` ("cannot read the script PATH:
// why" or "PATH: line N: what is wrong"), when it cannot be read or is not valid.
bool LoadScript(const std::string& path, replay::ScriptInput& input, std::string& error);

// Opens `path` for a trace, with a buffer large enough that writing costs a frame nothing to speak of.
// False, with one line in `error`, when it cannot be created.
bool OpenTrace(const std::string& path, std::ofstream& file, std::string& error);

}  // namespace cli
