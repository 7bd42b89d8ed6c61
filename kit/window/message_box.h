// A message box for a game started from the desktop's menu, where no one reads stderr.
#pragma once

#include <string>

namespace kit {

// Shows `line` in a modal message box titled "Yokero" and returns when the player has closed it. Without
// a display to show it on, nothing happens: the line went to stderr already. The game's one-copy lock is
// let go first (single_instance.h): a game that shows a box does not play any more.
void ShowMessageBox(const std::string& line);

}  // namespace kit
