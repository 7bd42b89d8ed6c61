// The settings file's text, line by line: what the game reads from it, and the same text with the
// window's own lines brought up to date. The file is the player's as much as the game's: the game writes
// only width=, height= and fullscreen= (the window as it was left); lang=, outline=, volume=, the [keys]
// section, comments, and lines it cannot read stay as the player wrote them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/settings/settings.h"

namespace kit {

// Takes what it can of `text` into `settings`. Each line it cannot take adds one phrase to `problems`
// ("line 3 has an unknown key "colour""), up to kMostProblems; past them, one more phrase counts the rest
// ("and 12 more lines it cannot read"), so that no line goes uncounted.
constexpr size_t kMostProblems = 10;
void ReadSettingsText(std::string_view text, PlayerSettings& settings, std::vector<std::string>& problems);

// `text` with the window's lines set to `settings`: each where the file has it (a second one of the same
// key is dropped), the others after the last line of the part before the first [section]; width and
// height only when known. Every other line is kept as it stands. An empty `text` gets a comment first.
std::string WithWindowLines(std::string_view text, const PlayerSettings& settings);

}  // namespace kit
