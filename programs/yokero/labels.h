// How the labels look in the window: the language and the edge the player chose.
#pragma once

#include <string>

#include "kit/assets/language.h"
#include "programs/cli/command_line.h"

namespace cli {

// The command line's choice, else the settings' (lang=, outline=), else the user's locale, without an
// edge. The settings are only peeked at here: the window reads them again as it opens, and says there
// what is wrong with them.
kit::LabelStyle ChooseLabels(const YokeroCommand& command, const std::string& settingsFile);

}  // namespace cli
