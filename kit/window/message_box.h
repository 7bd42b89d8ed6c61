// A message box for a game started from the desktop's menu, where no one reads stderr.
#pragma once

#include <string>

namespace kit {

// Shows `line` in a modal message box titled "Yokero" and returns when the player has closed it. Without
// a display to show it on, nothing happens: the line went to stderr already. The game's one-copy lock is
// let go first (single_instance.h): a game that shows a box does not play any more.
void ShowMessageBox(const std::string& line);

// Shows `text` in a box while the game plays on: the box is a process of its own, the game's program
// started again with the text to show, which the game does not wait for. It shares nothing with the game:
// no open file (the one-copy lock, a recording, a trace, stdout and stderr included), no signal handler,
// no window. Nothing happens when it cannot start: the lines went to stderr already.
void ShowMessageBoxBeside(const std::string& text);

// In the process ShowMessageBoxBeside starts, shows its box and answers true: the process then ends.
// False in any other process, at once.
bool ShowBoxAskedFor();

}  // namespace kit
