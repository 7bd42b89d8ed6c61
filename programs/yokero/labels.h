// How the labels look in the window: the language and the edge the player chose.
#pragma once

#include "kit/assets/language.h"
#include "kit/settings/settings.h"
#include "programs/cli/command_line.h"

namespace cli {

// The command line's choice, else the settings' (lang=, outline=), else the user's locale, without an
// edge. What is wrong with the settings the window says as it opens.
kit::LabelStyle ChooseLabels(const YokeroCommand& command, const kit::PlayerSettings& settings);

}  // namespace cli
