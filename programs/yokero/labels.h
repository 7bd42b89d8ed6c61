// How the labels look in the window: the language and the edge the viewer chose, or a watched script's.
#pragma once

#include <optional>

#include "kit/assets/language.h"
#include "kit/settings/settings.h"
#include "programs/cli/command_line.h"

namespace cli {

// What a watched script says its player saw: its lang line (nullopt without one) and its outline line.
struct WatchedLabels {
  std::optional<kit::Language> language;
  bool outline = false;
};

// The language: the command line's, else the settings' (lang=), else the user's locale when one of its
// variables is set; else a watched script's lang line, Japanese without one, or, playing, English. The
// edge: the command line's, the settings' or the watched script's (an edge is never taken away). What is
// wrong with the settings the window says as it opens.
kit::LabelStyle ChooseLabels(const YokeroCommand& command, const kit::PlayerSettings& settings,
                             const std::optional<WatchedLabels>& watched);

}  // namespace cli
